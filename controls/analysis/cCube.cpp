/*
 * Keeps a job's analysis definition as one XML element and reads or writes its values by element
 * path, each member inside a trail. Create deep-copies a template and SetCubeXML adopts a given
 * element. Both then run MakeCollections, which adds a missing Version and rebuilds the fields
 * object from the Fields child. MakeCollections must run whenever m_cube is replaced, or oFields
 * would still describe the old element. Style and colour sections map an index to a path under
 * ScreenProperties.
 */
#include "controls/analysis/cCube.h"

#include "controls/analysis/ElementValues.h"
#include "controls/common/General.h"
#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"

#include <array>

namespace Pindrel {

namespace Values = ElementValues;

namespace {

// The element of a section, or "" where the section names none.
QString sectionPath(const std::array<const char16_t *, 5> &names, qint32 section, const char16_t *folder)
{
    // A negative index, an index past the end, or a null slot gives an empty path. stylePath(4)
    // and backColorPath(1) give "", while stylePath(1) gives "ScreenProperties/Styles/Line".
    if (section < 0 || section >= static_cast<qint32>(names.size()) || names[section] == nullptr)
        return {};
    return QStringLiteral("ScreenProperties/") + QString::fromUtf16(folder) + QLatin1Char('/')
           + QString::fromUtf16(names[section]);
}

QString stylePath(qint32 section)
{
    return sectionPath({u"Column", u"Line", u"Cursor", u"Grid", nullptr}, section, u"Styles");
}

QString foreColorPath(qint32 section)
{
    return sectionPath({u"ForeColor", u"GridForeColor", u"FieldForeColor", u"HeaderForeColor", u"TotalForeColor"},
                       section, u"Colors");
}

QString backColorPath(qint32 section)
{
    return sectionPath({u"BackColor", nullptr, u"FieldBackColor", u"HeaderBackColor", u"TotalBackColor"}, section,
                       u"Colors");
}

qint32 sectionNumber(const Xml::Node &cube, const QString &path)
{
    // An empty path reads 0 without touching the element.
    return path.isEmpty() ? 0 : Values::number(cube, path);
}

void setSectionNumber(const Xml::Node &cube, const QString &path, qint32 value)
{
    // An empty path drops the write.
    if (!path.isEmpty())
        Values::setNumber(cube, path, value);
}

} // namespace

QString cCube::GetCnnString() const
{
    return Com::trail(u" cCube.GetCnnString() ", [&] { return Values::text(m_cube, QStringLiteral("CnnString")); });
}

QString cCube::GetQuery() const
{
    return Com::trail(u" cCube.GetQuery() ", [&] { return Values::text(m_cube, QStringLiteral("Query")); });
}

qint32 cCube::GetStyle(qint32 pSeccion) const
{
    return Com::trail(u" cCube.GetStyle() ", [&] { return sectionNumber(m_cube, stylePath(pSeccion)); });
}

QString cCube::GetVersion() const
{
    return Com::trail(u" cCube.GetVersion() ", [&] { return Values::text(m_cube, QStringLiteral("Version")); });
}

void cCube::SetStyle(qint32 pSeccion, qint32 pValue)
{
    Com::trail(u" cCube.SetStyle() ", [&] { setSectionNumber(m_cube, stylePath(pSeccion), pValue); });
}

void cCube::SetForeColor(qint32 pSeccion, qint32 pColor)
{
    Com::trail(u" cCube.SetForeColor() ", [&] { setSectionNumber(m_cube, foreColorPath(pSeccion), pColor); });
}

void cCube::SetBackColor(qint32 pSeccion, qint32 pColor)
{
    Com::trail(u" cCube.SetBackColor() ", [&] { setSectionNumber(m_cube, backColorPath(pSeccion), pColor); });
}

qint32 cCube::GetForeColor(qint32 pSeccion) const
{
    return Com::trail(u" cCube.GetForeColor() ", [&] { return sectionNumber(m_cube, foreColorPath(pSeccion)); });
}

qint32 cCube::GetBackColor(qint32 pSeccion) const
{
    return Com::trail(u" cCube.GetBackColor() ", [&] { return sectionNumber(m_cube, backColorPath(pSeccion)); });
}

void cCube::SetQuery(const QString &pData)
{
    Com::trail(u" cCube.SetQuery() ", [&] { Values::setString(m_cube, QStringLiteral("Query"), pData); });
}

void cCube::SetCnnString(const QString &pData)
{
    Com::trail(u" cCube.SetCnnString() ", [&] { Values::setString(m_cube, QStringLiteral("CnnString"), pData); });
}

void cCube::Create(const QString &gPathData)
{
    Com::trail(u" cCube.Create() ", [&] {
        // The deep copy keeps later edits off the shared template.
        m_cube = Controls::General::GetPattern(QStringLiteral("Pindrel"), gPathData).cloneNode(true);
        MakeCollections();
    });
}

Xml::Node cCube::GetProperties() const
{
    return Com::trail(u" cCube.GetProperties() ", [&] {
        // A cube with no element raises ErrObjectNotSet instead of returning a null node.
        if (m_cube.isNull())
            throw Com::runtimeError(Com::ErrObjectNotSet, QString());
        return m_cube.selectSingleNode(QStringLiteral("Properties"));
    });
}

Xml::Node cCube::GetCubeXML() const
{
    return m_cube;
}

qint32 cCube::GetStatus() const
{
    return Com::trail(u" cCube.GetStatus() ", [&] {
        const QString text = Values::text(m_cube, QStringLiteral("Status"));
        double value = 0;
        // Status text that is not a number reads 0. Otherwise the value is rounded, so "2.6" reads
        // 3.
        if (Com::readNumber(text, value) != Com::NumberText::Number)
            return 0;
        return Com::roundToLong(value);
    });
}

void cCube::SetProperties(const Xml::Node &pData)
{
    Com::trail(u" cCube.SetProperties() ", [&] {
        // Both the cube and the new element must be set.
        if (m_cube.isNull() || pData.isNull())
            throw Com::runtimeError(Com::ErrObjectNotSet, QString());
        // The old Properties is removed first so the cube holds only one. The copy then goes to
        // the end of the children.
        if (const Xml::Node old = m_cube.selectSingleNode(QStringLiteral("Properties")))
            m_cube.removeChild(old);
        m_cube.appendChild(pData.cloneNode(true));
    });
}

void cCube::SetCubeXML(const Xml::Node &pData)
{
    Com::trail(u" cCube.SetCubeXML() ", [&] {
        m_cube = pData;
        // MakeCollections may add a Version element to the adopted element itself.
        MakeCollections();
    });
}

void cCube::SetStatus(qint32 pData)
{
    Com::trail(u" cCube.SetStatus() ", [&] { Values::setNumber(m_cube, QStringLiteral("Status"), pData); });
}

void cCube::SetVersion(const QString &Value)
{
    Com::trail(u" cCube.SetVersion() ", [&] { Values::setString(m_cube, QStringLiteral("Version"), Value); });
}

void cCube::MakeCollections()
{
    Com::trail(u" cCube.MakeCollections() ", [&] {
        if (m_cube.isNull())
            throw Com::runtimeError(Com::ErrObjectNotSet, QString());
        if (m_cube.selectSingleNode(QStringLiteral("Version")).isNull()) {
            // The Version element is appended empty before SetVersion writes into it.
            m_cube.appendChild(m_cube.ownerDocument().createElement(QStringLiteral("Version")));
            SetVersion(QStringLiteral("4.5.00.000"));
        }
        // The new fields object is built in full before it replaces m_oFields. A failure in
        // SetFieldsXML therefore keeps the previous one.
        auto fields = std::make_shared<cFields>();
        fields->SetFieldsXML(m_cube.selectSingleNode(QStringLiteral("Fields")));
        m_oFields = fields;
    });
}

} // namespace Pindrel
