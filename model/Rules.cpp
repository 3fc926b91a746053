#include "model/Rules.h"

#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"
#include "platform/xml/VerifiedSave.h"
#include "settings/cSettings.h"


namespace Castowe::Rules {

namespace {

// The parent that a replacement appends to: the wrapped element for a one-step path.
Xml::Node parentOf(const Xml::Node &element, const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? wrapped(element) : need(element, path.left(slash));
}

void replace(const Xml::Node &element, const QString &path, const Xml::Node &replacement)
{
    Xml::Node parent = parentOf(element, path);
    const Xml::Node old = find(element, path);
    // The old element leaves only after the append succeeded, so that an append the DOM
    // refuses (an element put under itself) changes nothing.
    parent.appendChild(replacement);
    if (old && old != replacement)
        old.parentNode().removeChild(old);
}

} // namespace

QString label(QStringView className, QStringView member)
{
    return QStringLiteral(" %1.%2() ").arg(className, member);
}

Com::ComError objectNotSet()
{
    return Com::runtimeError(Com::ErrObjectNotSet, QStringLiteral("Castowe"));
}

const Xml::Node &wrapped(const Xml::Node &element)
{
    if (element.isNull())
        throw objectNotSet();
    return element;
}

Xml::Node find(const Xml::Node &element, const QString &path)
{
    return wrapped(element).selectSingleNode(path);
}

Xml::Node need(const Xml::Node &element, const QString &path)
{
    Xml::Node found = find(element, path);
    if (found.isNull())
        throw objectNotSet();
    return found;
}

QString text(const Xml::Node &element, const QString &path)
{
    return need(element, path).text();
}

QString trimmedText(const Xml::Node &element, const QString &path)
{
    return Com::vbTrim(text(element, path));
}

void setText(const Xml::Node &element, const QString &path, const QString &value)
{
    Xml::Node target = need(element, path);
    if (Xml::Node first = target.firstChild()) {
        first.setText(value);
        return;
    }
    Xml::Node section = newNode(Xml::NodeType::CData);
    section.setText(value);
    target.appendChild(section);
}

qint32 number(const Xml::Node &element, const QString &path)
{
    return Com::cvLong(text(element, path), QStringLiteral("Castowe"));
}

void setNumber(const Xml::Node &element, const QString &path, qint32 value)
{
    need(element, path).setText(QString::number(value));
}

void replaceByCopy(const Xml::Node &element, const QString &path, const Xml::Node &given)
{
    // Checked before anything is removed, so that a missing argument loses no data.
    if (given.isNull())
        throw objectNotSet();
    replace(element, path, given.cloneNode(true));
}

void replaceInPlace(const Xml::Node &element, const QString &path, const Xml::Node &given)
{
    if (given.isNull())
        throw objectNotSet();
    replace(element, path, given);
}

QString defaultDescription(const Xml::Node &element, const QString &basePath)
{
    const QString languagesPath =
        basePath.isEmpty() ? QStringLiteral("Description/Languages") : basePath + QStringLiteral("/Description/Languages");
    const Xml::Node languages = need(element, languagesPath);
    Xml::Node chosen = languages.selectSingleNode(QStringLiteral("Language[Default='1']"));
    if (chosen.isNull())
        chosen = languages.firstChild();
    if (chosen.isNull())
        throw objectNotSet();
    return text(chosen, QStringLiteral("Description"));
}

Fs::WriteResult save(const Xml::Node &element, const QString &fileName, const Fs::Expected &expected)
{
    // A value that the text cannot carry (a control character, a non-character) fails here and
    // leaves the file as it was, instead of replacing it by one that no longer loads.
    return Xml::saveVerified(wrapped(element), fileName, QStringLiteral("Castowe"), expected);
}

Xml::Node pattern(const QString &name)
{
    return Ilbrand::cSettings().GetPattern(name);
}

Xml::Node newNode(Xml::NodeType type, const QString &name)
{
    return Ilbrand::cSettings().GetNewNode(static_cast<qint32>(type), name);
}

} // namespace Castowe::Rules
