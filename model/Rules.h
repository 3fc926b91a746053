#pragma once

#include "platform/com/ComError.h"
#include "platform/fs/AtomicWrite.h"
#include "platform/xml/Dom.h"

#include <QString>

#include <optional>

// The rules every element wrapper of the object model follows. A wrapper holds one live element
// (never a copy) and reads and writes its children by relative paths ("Definition/Type"): each
// member names its rule, its path and, for collections, the item name and key.
namespace Castowe::Rules {

// A member's label in the error trail: " cUser.GetUsrId() ".
QString label(QStringView className, QStringView member);

// Error 91 (object not set), raised by the library.
Com::ComError objectNotSet();

// The wrapped element itself; error 91 while the wrapper holds none.
const Xml::Node &wrapped(const Xml::Node &element);

// Element getter: the first element at the path, live, or nothing (91 only when nothing is wrapped).
Xml::Node find(const Xml::Node &element, const QString &path);
// The element at the path; 91 when there is none.
Xml::Node need(const Xml::Node &element, const QString &path);

// Text getters: the descendant text as it stands, or trimmed of blanks (spaces only).
QString text(const Xml::Node &element, const QString &path);
QString trimmedText(const Xml::Node &element, const QString &path);
// Text setter: the value goes into the first child node, whatever its kind, or into a new
// CDATA section when the element has no child. Creates no missing element.
void setText(const Xml::Node &element, const QString &path, const QString &value);

// Number getter (13 for no number, 6 out of range) and setter (the decimal text replaces every
// child of the element).
qint32 number(const Xml::Node &element, const QString &path);
void setNumber(const Xml::Node &element, const QString &path, qint32 value);

// Element replacement: the element at the path leaves its parent and the given one (a deep copy
// of it, or the element itself, which then moves) becomes the parent's last child. The parent
// is the wrapped element for a one-step path, else the element at the path less its last step.
// Nothing is changed when no element is given or the parent is missing (both 91), or when the
// DOM refuses the append (an element put under itself).
void replaceByCopy(const Xml::Node &element, const QString &path, const Xml::Node &given);
void replaceInPlace(const Xml::Node &element, const QString &path, const Xml::Node &given);

// The default text of the multilingual description at basePath + "/Description" (at
// "Description" for an empty basePath): the Description of the first Language of its Languages
// marked Default "1", else of the first child node of Languages. 91 when Languages is missing or
// empty, or the chosen language has no Description.
QString defaultDescription(const Xml::Node &element, const QString &basePath);

// Writes the element as the whole content of the file (no declaration, UTF-8), replacing the
// file atomically, only over the file as the writer expects it (Xml::saveVerified: a failure over
// whatever is there is raised, any other returned); the element is not changed. When the
// element's text would not load again, the parser's error is raised and the file is left
// untouched. What the write gave, with the file as written.
Fs::WriteResult save(const Xml::Node &element, const QString &fileName, const Fs::Expected &expected);

// Creation from a template: a detached copy of the root of the named template, from the
// templates folder of a new settings object.
Xml::Node pattern(const QString &name);

// A bare node attached to no tree, made by a new settings object: an element of that name, or
// an empty CDATA section.
Xml::Node newNode(Xml::NodeType type, const QString &name = {});

} // namespace Castowe::Rules
