#pragma once

#include "platform/xml/Dom.h"

#include <QString>

// The settings library's module procedures.
namespace Ilbrand::General {

// A new document holding the settings file. The outcome of the load is left to the caller's
// first lookup: a missing or broken file gives an empty document.
Xml::Document GetDomSettings();
// The settings file as GetDomSettings gives it, but possibly shared with other readers: for
// reading only, never changed.
Xml::Document ReadDomSettings();

// Writes the text of a whole settings document over the settings file, atomically, keeping the
// file's permissions; a read-only file is not replaced (70). A text that does not parse is
// refused (the parser's code, "DOM : " and its reason) and the file stays as it was.
void SetDomSettings(const QString &text);
// The same for a settings document at hand, serialised once as its text. The document is
// handed over: this thread's next reads share it, so the caller changes it no more.
void SetDomSettings(const Xml::Document &document);

// The system folder (special folder 0), which is the user's own.
QString GetWindowsDirectory();

// A skin colour: hexadecimal digits read as the bit pattern of a signed 32-bit value
// ("0000FF" is 255, "FFFFFFFF" is -1). 13 when the text is no such number, 6 beyond 32 bits.
qint32 GetColor(const QString &text);

// The settings file's path: the system folder and "Ilbrand.xml".
QString settingsFilePath();

} // namespace Ilbrand::General
