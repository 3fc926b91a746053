/*
 * Maps each connection setting onto one named child of the bound Connection element. child is the
 * single lookup, and it raises ErrObjectNotSet, with the library as source, when that child is
 * absent. Text settings are read as the element's text. They are written into the element's first
 * child node, or into a new node from the settings' GetNewNode when the element is empty. Numeric
 * settings go through number and setNumber: on read, negative values and stray text become 0, and
 * on write, the value is stored as plain decimal text.
 */
#include "sync/client/cConnectionSettings.h"

#include "platform/com/Convert.h"
#include "platform/com/Registry.h"
#include "platform/com/Trail.h"
#include "settings/cSettings.h"
#include "sync/client/Fields.h"

namespace Gorstel {

namespace {

// The node type passed to GetNewNode for a new text holder; in the DOM, node type 4 is a CDATA
// section.
constexpr qint32 CDataSection = 4;

} // namespace

Xml::Node cConnectionSettings::child(const QString &name) const
{
    const Xml::Node element = m_connection.selectSingleNode(name);
    // A missing child is an error, not a default, so a file without ProxyPort makes both the
    // getter and the setter for that setting fail.
    if (!element)
        throw Com::runtimeError(Com::ErrObjectNotSet, Fields::Library);
    return element;
}

qint32 cConnectionSettings::number(const QString &name) const
{
    const QString text = child(name).text();
    double value = 0;
    // cvDouble is called only to test the text: if it fails, the text is not a number.
    try {
        value = Com::cvDouble(text, Fields::Library);
    } catch (const Com::ComError &) {
        return 0; // not a number, "" included
    }
    // Negative values become 0; otherwise cvLong converts the same text, so "12.5" gives 12 and
    // "13.5" gives 14.
    return value < 0 ? 0 : Com::cvLong(text, Fields::Library);
}

void cConnectionSettings::setNumber(const QString &name, qint32 value)
{
    child(name).setText(QString::number(value));
}

void cConnectionSettings::setText(const QString &name, const QString &value)
{
    Xml::Node element = child(name);
    // When the element already holds content, only its first child node is rewritten, so a stored
    // CDATA section stays one.
    if (element.hasChildNodes()) {
        element.firstChild().setText(value);
        return;
    }
    // An empty element gets a new CDATA section, made by the settings object created through the
    // registry.
    const auto settings = Com::Registry::create<Ilbrand::cSettings>(QStringLiteral("Ilbrand.cSettings"));
    Xml::Node section = settings->GetNewNode(CDataSection);
    section.setText(value);
    // A deep copy of the section is appended, not the section itself.
    element.appendChild(section.cloneNode(true));
}

Xml::Node cConnectionSettings::GetConnectionXML() const
{
    // Returns the bound element itself, so the setters' changes are visible in it.
    return Com::trail(u" cConnectionSettings.GetConnectionXML() ", [&] { return m_connection; });
}

QString cConnectionSettings::GetProxyServer() const
{
    return Com::trail(u" cConnectionSettings.GetProxyServer() ",
                      [&] { return child(QStringLiteral("ProxyServer")).text(); });
}

QString cConnectionSettings::GetProxyPort() const
{
    return Com::trail(u" cConnectionSettings.GetProxyPort() ",
                      [&] { return child(QStringLiteral("ProxyPort")).text(); });
}

QString cConnectionSettings::GetProxyUser() const
{
    return Com::trail(u" cConnectionSettings.GetProxyUser() ",
                      [&] { return child(QStringLiteral("ProxyUser")).text(); });
}

QString cConnectionSettings::GetProxyPassword() const
{
    return Com::trail(u" cConnectionSettings.GetProxyPassword() ",
                      [&] { return child(QStringLiteral("ProxyPassword")).text(); });
}

qint32 cConnectionSettings::GetProxyValue() const
{
    // Blank or non-numeric text also reads as 0, so it cannot be told apart from an explicit 0.
    return Com::trail(u" cConnectionSettings.GetProxyValue() ", [&] { return number(QStringLiteral("UseProxy")); });
}

qint32 cConnectionSettings::GetSSLValue() const
{
    return Com::trail(u" cConnectionSettings.GetSSLValue() ", [&] { return number(QStringLiteral("UseSSL")); });
}

qint32 cConnectionSettings::GetTimeOut() const
{
    return Com::trail(u" cConnectionSettings.GetTimeOut() ", [&] { return number(QStringLiteral("TimeOut")); });
}

void cConnectionSettings::SetConnectionXML(const Xml::Node &pConnectionXML)
{
    Com::trail(u" cConnectionSettings.SetConnectionXML() ", [&] { m_connection = pConnectionXML; });
}

void cConnectionSettings::SetProxyValue(qint32 pValue)
{
    // The value is written as plain decimal, so -3 is stored as "-3", although reading it back
    // gives 0.
    Com::trail(u" cConnectionSettings.SetProxyValue() ", [&] { setNumber(QStringLiteral("UseProxy"), pValue); });
}

void cConnectionSettings::SetProxyServer(const QString &pValue)
{
    Com::trail(u" cConnectionSettings.SetProxyServer() ", [&] { setText(QStringLiteral("ProxyServer"), pValue); });
}

void cConnectionSettings::SetProxyUser(const QString &pValue)
{
    Com::trail(u" cConnectionSettings.SetProxyUser() ", [&] { setText(QStringLiteral("ProxyUser"), pValue); });
}

void cConnectionSettings::SetProxyPort(const QString &pValue)
{
    Com::trail(u" cConnectionSettings.SetProxyPort() ", [&] { setText(QStringLiteral("ProxyPort"), pValue); });
}

void cConnectionSettings::SetProxyPassword(const QString &pValue)
{
    Com::trail(u" cConnectionSettings.SetProxyPassword() ",
               [&] { setText(QStringLiteral("ProxyPassword"), pValue); });
}

void cConnectionSettings::SetSSLValue(qint32 pValue)
{
    Com::trail(u" cConnectionSettings.SetSSLValue() ", [&] { setNumber(QStringLiteral("UseSSL"), pValue); });
}

void cConnectionSettings::SetTimeOut(qint32 pValue)
{
    Com::trail(u" cConnectionSettings.SetTimeOut() ", [&] { setNumber(QStringLiteral("TimeOut"), pValue); });
}

} // namespace Gorstel
