#pragma once

#include <QString>

// The file names that the documents' Save As dialogs propose and take back.
namespace Halvane::General {

// The name proposed for a new document's file: the short form of its description (or of its
// caption when the description is blank) that a caption shows, without blanks and folder
// separators (a description may come from a server; it only pre-fills the dialog and never
// points it at another folder).
QString ProposedFileName(const QString &description, const QString &caption);

// The chosen name with "." and the extension appended when its own extension differs (in more
// than letter case) or is missing: "a" and "a.txt" give "a.mjf" and "a.txt.mjf", "a.MJF" stays.
QString WithExtension(const QString &chosen, const QString &extension);

} // namespace Halvane::General
