#include "model/cJobDisk.h"

#include "model/Rules.h"
#include "platform/com/Registry.h"
#include "platform/com/Trail.h"

using namespace Qt::Literals::StringLiterals;

namespace Castowe {

namespace {
const Com::Registration<cJobDisk> registration(u"Castowe.cJobDisk"_s,
                                               [] { return std::make_shared<cJobDisk>(); });
}

Xml::Node cJobDisk::Create()
{
    return Com::trail(u" cJobDisk.Create() ", [&] {
        m_element = Rules::pattern(u"JobDisk"_s);
        return m_element;
    });
}

qint32 cJobDisk::GetAppId() const
{
    return Com::trail(u" cJobDisk.GetAppId() ", [&] { return Rules::number(m_element, u"AppId"_s); });
}

QString cJobDisk::GetDescription() const
{
    return Com::trail(u" cJobDisk.GetDescription() ",
                      [&] { return Rules::text(m_element, u"Description"_s); });
}

QString cJobDisk::GetExeName() const
{
    return Com::trail(u" cJobDisk.GetExeName() ",
                      [&] { return Rules::text(m_element, u"ExeName"_s); });
}

QString cJobDisk::GetInterfaceType() const
{
    return Com::trail(u" cJobDisk.GetInterfaceType() ",
                      [&] { return Rules::text(m_element, u"InterfaceType"_s); });
}

QString cJobDisk::GetPath() const
{
    return Com::trail(u" cJobDisk.GetPath() ", [&] { return Rules::text(m_element, u"Path"_s); });
}

QString cJobDisk::GetIco() const
{
    return Com::trail(u" cJobDisk.GetIco() ",
                      [&] { return Rules::trimmedText(m_element, u"JobIcon"_s); });
}

QString cJobDisk::GetType() const
{
    return Com::trail(u" cJobDisk.GetType() ", [&] { return Rules::text(m_element, u"Type"_s); });
}

Xml::Node cJobDisk::GetXMLNode() const
{
    return m_element;
}

void cJobDisk::SetJobXML(const Xml::Node &pJobXML)
{
    m_element = pJobXML;
}

} // namespace Castowe
