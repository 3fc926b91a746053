/*
 * Reads the skin colours from the element given to SetSkinXML. Each getter names one child element
 * and passes it to colour, which trims that element's text and returns -1 when it is blank, or
 * else the value General::GetColor gives for it. Each public member runs its work inside
 * Com::trail under its own label. The getters read m_skin, so they rely on SetSkinXML having bound
 * an element first.
 */
#include "settings/cSkin.h"

#include "platform/com/Convert.h"
#include "platform/com/Trail.h"
#include "settings/Errors.h"
#include "settings/General.h"

namespace Ilbrand {

// The first direct child of that name, trimmed: -1 when blank, else its colour value.
qint32 cSkin::colour(const QString &elementName) const
{
    // Only the first match is read, and its text is trimmed, so a value made only of spaces counts
    // as unset.
    const QString text = Com::vbTrim(required(required(m_skin).selectSingleNode(elementName)).text());
    if (text.isEmpty())
        return -1;
    // The trimmed text goes to General::GetColor, which decides how it is converted.
    return General::GetColor(text);
}

qint32 cSkin::GetButtonBackColor() const
{
    return Com::trail(u" cSkin.GetButtonBackColor() ",
                      [&] { return colour(QStringLiteral("ButtonBackColor")); });
}

qint32 cSkin::GetColorFont() const
{
    // The font colour is read from FormForeColor, so the getter's name does not match the
    // element's name.
    return Com::trail(u" cSkin.GetColorFont() ", [&] { return colour(QStringLiteral("FormForeColor")); });
}

qint32 cSkin::GetTitleNetColorFont() const
{
    // The element read here is TitleNetForeColor.
    return Com::trail(u" cSkin.GetTitleNetColorFont() ",
                      [&] { return colour(QStringLiteral("TitleNetForeColor")); });
}

qint32 cSkin::GetSplitterBackColor() const
{
    return Com::trail(u" cSkin.GetSplitterBackColor() ",
                      [&] { return colour(QStringLiteral("SplitterBackColor")); });
}

qint32 cSkin::GetFormBackColor() const
{
    return Com::trail(u" cSkin.GetFormBackColor() ", [&] { return colour(QStringLiteral("FormBackColor")); });
}

qint32 cSkin::GetApplicationBackColor() const
{
    return Com::trail(u" cSkin.GetApplicationBackColor() ",
                      [&] { return colour(QStringLiteral("ApplicationBackColor")); });
}

qint32 cSkin::GetTabBackColor() const
{
    return Com::trail(u" cSkin.GetTabBackColor() ", [&] { return colour(QStringLiteral("TabBackColor")); });
}

qint32 cSkin::GetToolbarBackColor() const
{
    return Com::trail(u" cSkin.GetToolbarBackColor() ",
                      [&] { return colour(QStringLiteral("ToolbarBackColor")); });
}

qint32 cSkin::GetToolbarColorFont() const
{
    // The element read here is ToolbarForeColor.
    return Com::trail(u" cSkin.GetToolbarColorFont() ",
                      [&] { return colour(QStringLiteral("ToolbarForeColor")); });
}

void cSkin::SetSkinXML(const Xml::Node &pSkinXML)
{
    // Nothing is cached, so every getter called after this reads the newly bound element.
    Com::trail(u" cSkin.SetSkinXML() ", [&] { m_skin = pSkinXML; });
}

} // namespace Ilbrand
