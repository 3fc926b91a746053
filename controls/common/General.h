#pragma once

#include "platform/com/ComError.h"
#include "platform/com/SlotGuard.h"
#include "platform/xml/Dom.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace Ilbrand {
class cSkin;
}

namespace Controls {

// The skin object's colour getters that a control library may offer.
enum class SkinGetter {
    ButtonBackColor,
    ColorFont,
    FormBackColor,
    TabBackColor,
    ToolbarBackColor,
    ToolbarColorFont,
    SplitterBackColor,
    TitleNetColorFont,
};

// What sets one control library's helper module apart from another's.
struct ControlProfile {
    // The title of error reports given none ("Job - Sensor Script").
    QString title;
    // The skin getters the library offers; asking another raises 438.
    QList<SkinGetter> skinGetters;
};

// The six skin getters that every job control's module starts from.
QList<SkinGetter> commonSkinGetters();

// The helper module of one job-control library (one instance per library): skin colours by
// getter, detached nodes, the language-file check, template loading and the error reporter.
class General {
public:
    explicit General(ControlProfile profile);

    const ControlProfile &profile() const { return m_profile; }

    // The data-exchange folder of the data the library last received: the log base path of
    // error reports. Empty until then.
    const QString &gPathData() const { return m_gPathData; }
    void setGPathData(const QString &path) { m_gPathData = path; }

    // Skin colours: the skin's getter of the same name, as it answers (-1 for a colour the skin
    // leaves unset). Nothing is trapped: 91 without a skin, 438 for a getter the library does not
    // offer, and the skin's own errors reach the caller, who skips that colour.
    qint32 GetButtonBackColor(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const;
    qint32 GetColorFont(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const;
    qint32 GetFormBackColor(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const;
    qint32 GetTabBackColor(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const;
    qint32 GetToolbarBackColor(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const;
    qint32 GetToolbarColorFont(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const;
    qint32 GetSplitterBackColor(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const;
    qint32 GetTitleNetColorFont(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const;
    // For a window that applies each colour on its own: the getter's answer, or -1 (the colour
    // stays as it is) when the getter fails.
    using ColourGetter = qint32 (General::*)(const std::shared_ptr<Ilbrand::cSkin> &) const;
    qint32 colourOrNone(ColourGetter getter, const std::shared_ptr<Ilbrand::cSkin> &pSkin) const;
    // colourOrNone as the colour of a window's skin rule (platform/widgets/WindowSkin.h).
    std::function<qint32()> skinColour(ColourGetter getter, const std::shared_ptr<Ilbrand::cSkin> &pSkin) const;

    // A new node of a new document: type 1 an element of that name, 4 a CDATA section. The name
    // is trimmed of blanks, also in the caller's variable.
    static Xml::Node GetNewNode(qint32 pTypeNode, QString &pNodeName);
    // True when the file folder + "\" + language + ".lng" exists (joined as given).
    static bool CheckLangInDisk(const QString &pLanguage, const QString &pFolder);
    // The path with its separators made valid for its form (Fs::validPath).
    static QString GetValidPath(const QString &pPath);
    // The root element (itself, not a copy) of the template folder + "/" + name + ".xml". A file
    // that does not load raises the parser's code with "DOM : " and its reason, its source
    // " General.GetPattern() " twice.
    static Xml::Node GetPattern(const QString &pPatternName, const QString &pPatternPath);

    // Reports an error: an empty title becomes the library's (in the caller's variable too); the
    // error logger records it twice (modes 0 and 1) under gPathData; when pShow is true a critical
    // box titled pTitle shows "Error: " and the number, "Description: " and the description,
    // "Source: " and the source, on lines ended by a carriage return.
    void ShowError(const QString &pDescription, const QString &pSource, Com::ComError &pError,
                   QString &pExtra, QString &pTitle, bool &pShow) const;
    // The same for a caught error with a handler's label appended to its source.
    void ShowError(Com::ComError error, const QString &label, QString title, bool show) const;
    // The trap of a handler that starts work: an error that leaves it goes to ShowError with the
    // handler's label, `title` (empty: the library's) and the box when `show`.
    Com::SlotGuard guard(const QString &label, const QString &title, bool show) const;

private:
    qint32 colour(SkinGetter getter, const std::shared_ptr<Ilbrand::cSkin> &skin) const;

    ControlProfile m_profile;
    QString m_gPathData;
};

} // namespace Controls
