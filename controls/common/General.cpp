/*
 * Serves one control library's helpers from its profile. Skin colours go through one dispatcher
 * that checks the profile's getter list before any skin getter runs. The static DOM and file
 * helpers run their work under Com::trail with their own label. Errors all funnel into one
 * reporter, which logs under gPathData; the contract sets that value when data arrives. guard and
 * skinColour hand out callables that hold this General, so it must outlive them.
 */
#include "controls/common/General.h"

#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/fs/FileSystem.h"
#include "platform/outside/ErrorLogger.h"
#include "platform/outside/Prompts.h"
#include "settings/cSkin.h"

namespace Controls {

QList<SkinGetter> commonSkinGetters()
{
    // The splitter back colour and the title-net font colour are left out, so a library offers
    // them only by adding them to its profile's list.
    return {SkinGetter::ButtonBackColor, SkinGetter::ColorFont,        SkinGetter::FormBackColor,
            SkinGetter::TabBackColor,    SkinGetter::ToolbarBackColor, SkinGetter::ToolbarColorFont};
}

General::General(ControlProfile profile) : m_profile(std::move(profile)) {}

qint32 General::colour(SkinGetter getter, const std::shared_ptr<Ilbrand::cSkin> &skin) const
{
    if (!skin)
        throw Com::runtimeError(Com::ErrObjectNotSet, QString());
    // Checked before the switch, so a getter missing from the profile raises ErrNotSupported even
    // when the skin could answer it.
    if (!m_profile.skinGetters.contains(getter))
        throw Com::runtimeError(Com::ErrNotSupported, QString());
    switch (getter) {
    case SkinGetter::ButtonBackColor: return skin->GetButtonBackColor();
    case SkinGetter::ColorFont: return skin->GetColorFont();
    case SkinGetter::FormBackColor: return skin->GetFormBackColor();
    case SkinGetter::TabBackColor: return skin->GetTabBackColor();
    case SkinGetter::ToolbarBackColor: return skin->GetToolbarBackColor();
    case SkinGetter::ToolbarColorFont: return skin->GetToolbarColorFont();
    case SkinGetter::SplitterBackColor: return skin->GetSplitterBackColor();
    case SkinGetter::TitleNetColorFont: return skin->GetTitleNetColorFont();
    }
    // Reached only for a value outside the enumerators, since every case returns.
    throw Com::runtimeError(Com::ErrNotSupported, QString());
}

qint32 General::GetButtonBackColor(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const
{
    return colour(SkinGetter::ButtonBackColor, pSkin);
}

qint32 General::GetColorFont(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const
{
    return colour(SkinGetter::ColorFont, pSkin);
}

qint32 General::GetFormBackColor(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const
{
    return colour(SkinGetter::FormBackColor, pSkin);
}

qint32 General::GetTabBackColor(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const
{
    return colour(SkinGetter::TabBackColor, pSkin);
}

qint32 General::GetToolbarBackColor(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const
{
    return colour(SkinGetter::ToolbarBackColor, pSkin);
}

qint32 General::GetToolbarColorFont(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const
{
    return colour(SkinGetter::ToolbarColorFont, pSkin);
}

qint32 General::GetSplitterBackColor(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const
{
    return colour(SkinGetter::SplitterBackColor, pSkin);
}

qint32 General::GetTitleNetColorFont(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const
{
    return colour(SkinGetter::TitleNetColorFont, pSkin);
}

qint32 General::colourOrNone(ColourGetter getter, const std::shared_ptr<Ilbrand::cSkin> &pSkin) const
{
    // Not a handler: a colour the skin cannot give leaves that colour as it is, without a report
    // (the controls' skin step), so this one place turns the failure into -1.
    try {
        return (this->*getter)(pSkin);
    } catch (const std::exception &) {
        return -1;
    }
}

std::function<qint32()> General::skinColour(ColourGetter getter, const std::shared_ptr<Ilbrand::cSkin> &pSkin) const
{
    // The lambda holds its own shared_ptr to the skin given here, and each call reads the colour
    // from that skin again.
    return [this, getter, pSkin] { return colourOrNone(getter, pSkin); };
}

Xml::Node General::GetNewNode(qint32 pTypeNode, QString &pNodeName)
{
    return Com::trail(u" General.GetNewNode() ", [&] {
        pNodeName = Com::vbTrim(pNodeName);
        Xml::Document document;
        return document.createNode(pTypeNode, pNodeName);
    });
}

bool General::CheckLangInDisk(const QString &pLanguage, const QString &pFolder)
{
    return Com::trail(u" General.CheckLangInDisk() ", [&] {
        // Example: folder "Lang" and language "en" test "Lang\en.lng"; no separator is added or
        // removed, so a folder ending in a backslash gives a doubled one.
        return Fs::FileExists(pFolder + QLatin1Char('\\') + pLanguage + QStringLiteral(".lng"));
    });
}

QString General::GetValidPath(const QString &pPath)
{
    return Com::trail(u" General.GetValidPath() ", [&] { return Fs::validPath(pPath); });
}

Xml::Node General::GetPattern(const QString &pPatternName, const QString &pPatternPath)
{
    return Com::trail(u" General.GetPattern() ", [&] {
        Xml::Document document;
        // Example: name "Job" in folder "Templates" loads GetValidPath("Templates/Job.xml"), so
        // Fs::validPath settles the mixed separators.
        if (!document.load(GetValidPath(pPatternPath + QLatin1Char('/') + pPatternName + QStringLiteral(".xml")))) {
            const Xml::ParseError &error = document.parseError();
            throw Com::ComError(error.errorCode, QStringLiteral("DOM : ") + error.reason,
                                QStringLiteral(" General.GetPattern() "));
        }
        return document.documentElement();
    });
}

void General::ShowError(const QString &pDescription, const QString &pSource, Com::ComError &pError,
                        QString &pExtra, QString &pTitle, bool &pShow) const
{
    if (pTitle.isEmpty())
        pTitle = m_profile.title;
    Outside::ErrorLogger logger;
    for (qint32 mode : {0, 1})
        logger.RecordError(0, pDescription, pTitle, pSource, pError, mode, m_gPathData, 1000000.0, 0, 0, pExtra, 0);
    if (pShow) {
        const QString cr = QStringLiteral("\r");
        // Example: number 91 with description D and source S shows "Error: 91\rDescription:
        // D\rSource: S".
        Outside::Prompts::current().MsgBox(QStringLiteral("Error: ") + QString::number(pError.number()) + cr
                                               + QStringLiteral("Description: ") + pDescription + cr
                                               + QStringLiteral("Source: ") + pSource,
                                           Outside::vbCritical | Outside::vbOKOnly, pTitle);
    }
}

void General::ShowError(Com::ComError error, const QString &label, QString title, bool show) const
{
    const QString description = error.description();
    // The label comes after the error's own source, so a trail such as " General.GetPattern() " is
    // followed by the handler's " frmJob.EditProperties() ".
    const QString source = error.source() + label;
    QString extra;
    // title and show are this overload's copies, so the title that the reporter fills in never
    // reaches the caller.
    ShowError(description, source, error, extra, title, show);
}

Com::SlotGuard General::guard(const QString &label, const QString &title, bool show) const
{
    // title and show are captured by value when the guard is made, but this is captured as a
    // pointer, so the guard must not outlive this General.
    return Com::SlotGuard(label, [this, title, show](const Com::ComError &error, const QString &handler) {
        ShowError(error, handler, title, show);
    });
}

} // namespace Controls
