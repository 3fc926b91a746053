// The analysis control's texts (language file), skin colours, style and colour lists.
#include "controls/analysis/ColorCombo.h"
#include "controls/analysis/PindrelModule.h"
#include "controls/analysis/UCAnalyze.h"
#include "platform/com/Trail.h"
#include "platform/outside/LanguageStep.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/LongTextBox.h"
#include "platform/widgets/SkinColours.h"
#include "platform/widgets/ToolBarView.h"
#include "platform/widgets/WindowTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <functional>

namespace Pindrel {

namespace {

// Every lookup in ChangeLanguage reads from this one language-file section, so the keys for tabs,
// tools, grid headings and messages all share it.
const QString section = QStringLiteral("frmJob");

// A step that fails is skipped; the next one runs.
void skipping(const std::function<void()> &step)
{
    // Only std::exception and its subclasses are swallowed here; anything else still leaves the
    // step and reaches the surrounding trail.
    try {
        step();
    } catch (const std::exception &) {
    }
}

} // namespace

// Each group of texts runs in its own skipping step, so a group that fails does not stop the
// groups after it. The readTexts call and nameTreeAreas are not wrapped, so a failure in either
// ends the remaining steps.
void UCAnalyze::ChangeLanguage(const QString &pLanguageId)
{
    Com::trail(u" frmJob.ChangeLanguage() ", [&] {
        // The id is stored before the file is loaded, so later dialogs such as the cube preview
        // and the connection picker use this language even when no file loads.
        sLanguageId = pLanguageId;
        const Outside::LanguageStep step(pLanguageId, contract().sPathData());
        // With no language file loaded, every current text stays as it is.
        if (!step.loaded())
            return;
        skipping([&] {
            for (int index = 0; index < ssTabDatos->count(); ++index) {
                // The key is built from the tab page's tabKey property. A page with tabKey "X"
                // reads "ssTabDatosTabX", and a page without the property reads "ssTabDatosTab".
                const QString key = ssTabDatos->widget(index)->property("tabKey").toString();
                step.apply(section, QStringLiteral("ssTabDatosTab") + key,
                           [&](const QString &text) { ssTabDatos->setTabText(index, text); });
            }
        });
        skipping([&] {
            // Separators have no caption, so they are skipped; every other tool's id is its key.
            for (const Toolbar::ToolPtr &tool : m_toolModel->Tools())
                if (tool->kind() != Toolbar::ToolKind::Separator)
                    step.apply(section, tool->id(), [&](const QString &text) { tool->setCaption(text); });
        });
        // All texts in the section are passed on and applied to this control's widgets.
        skipping([&] { Widgets::applyTexts(this, Widgets::sectionTexts(step, section)); });
        skipping([&] {
            // The heading key is the grid's object name, then "Heading", then the column index.
            // Column 2 of a grid named G reads "GHeading2".
            for (QTableWidget *grid : fieldGrids())
                for (int column = 0; column < grid->columnCount(); ++column)
                    step.apply(section, grid->objectName() + QStringLiteral("Heading") + QString::number(column),
                               [&](const QString &text) { grid->horizontalHeaderItem(column)->setText(text); });
        });
        // The message texts used later by the tests and checks are read into m_texts here.
        Widgets::readTexts(Widgets::sectionTexts(step, section),
                           {{u"ItemsPage", &m_texts.ItemsPage},
                            {u"ItemsColumn", &m_texts.ItemsColumn},
                            {u"ItemsRow", &m_texts.ItemsRow},
                            {u"ItemsData", &m_texts.ItemsData},
                            {u"MsgGetFields", &m_texts.MsgGetFields},
                            {u"MsgOperationIsCancelled", &m_texts.MsgOperationIsCancelled},
                            {u"MsgTestFailed", &m_texts.MsgTestFailed},
                            {u"MsgTestOk", &m_texts.MsgTestOk},
                            {u"MsgCnnString", &m_texts.MsgCnnString},
                            {u"MsgQuery", &m_texts.MsgQuery},
                            {u"MsgMustSelectFields", &m_texts.MsgMustSelectFields},
                            {u"MsgMustSelectRow", &m_texts.MsgMustSelectRow},
                            {u"MsgMustSelectColumn", &m_texts.MsgMustSelectColumn},
                            {u"MsgMustSelectData", &m_texts.MsgMustSelectData}});
        // A tree filled in the language before shows the new names at once.
        nameTreeAreas();
        skipping([&] {
            // One cut-note text is shared by the query box and the description box.
            step.apply(section, QStringLiteral("MsgTextCut"), [&](const QString &text) {
                rtfQuery->setCutNote(text);
                rtfDescription->setCutNote(text);
            });
        });
    });
}

void UCAnalyze::ApplySkin()
{
    // Without a skin, every colour stays as it is.
    const std::shared_ptr<Ilbrand::cSkin> &skin = contract().oSkin();
    if (!skin)
        return;
    // A value of -1 or below means the skin has no colour for that getter, so each colour below is
    // applied only when it is above -1.
    const auto colour = [&](Controls::General::ColourGetter getter) { return general().colourOrNone(getter, skin); };
    QList<QWidget *> captioned;
    // Captioned widgets are the group boxes, labels, push buttons and check boxes among all
    // descendants. They share the tab colours with the field grids' header views.
    for (QWidget *widget : findChildren<QWidget *>())
        if (qobject_cast<QGroupBox *>(widget) || qobject_cast<QLabel *>(widget)
            || qobject_cast<QPushButton *>(widget) || qobject_cast<QCheckBox *>(widget))
            captioned.append(widget);
    QList<QWidget *> headings;
    for (QTableWidget *grid : fieldGrids())
        headings.append(grid->horizontalHeader());

    // The form colour goes to this control itself, and its children may then override it.
    if (const qint32 form = colour(&Controls::General::GetFormBackColor); form > -1)
        Widgets::setBackColor(this, form);
    if (const qint32 tab = colour(&Controls::General::GetTabBackColor); tab > -1) {
        for (QWidget *widget : captioned + headings)
            Widgets::setBackColor(widget, tab);
        // Only the background reaches the splitter; the font colour below skips it.
        for (QWidget *widget : QList<QWidget *>{splitterFields, ssTabDatos, ssTabFieldDetail})
            Widgets::setBackColor(widget, tab);
    }
    if (const qint32 text = colour(&Controls::General::GetColorFont); text > -1) {
        for (QWidget *widget : captioned + headings)
            Widgets::setForeColor(widget, text);
        Widgets::setForeColor(ssTabDatos, text);
        Widgets::setForeColor(ssTabFieldDetail, text);
    }
    // The toolbar takes its own pair of colours instead of the tab ones.
    if (const qint32 back = colour(&Controls::General::GetToolbarBackColor); back > -1)
        Widgets::setBackColor(ssToolBarJob, back);
    if (const qint32 text = colour(&Controls::General::GetToolbarColorFont); text > -1)
        Widgets::setForeColor(ssToolBarJob, text);
}

void UCAnalyze::FillStyleCombos()
{
    // Each item starts with its own index, so the combo's index equals the number before the dash.
    // The column and line combos share this list.
    const QStringList columnAndLine = {QStringLiteral("0 - Flat"), QStringLiteral("1 - Raised Light"),
                                       QStringLiteral("2 - Raised Heavy"), QStringLiteral("3 - Sunken Light"),
                                       QStringLiteral("4 - Sunken Heavy")};
    const std::pair<QComboBox *, QStringList> lists[] = {
        {cmbColumnStyle, columnAndLine},
        {cmbLineStyle, columnAndLine},
        {cmbGridStyle,
         {QStringLiteral("0 - None"), QStringLiteral("1 - Flat"), QStringLiteral("2 - Raised"),
          QStringLiteral("3 - Sunken")}},
        {cmbCursorStyle, {QStringLiteral("0 - Light"), QStringLiteral("1 - Heavy")}},
        {cmbFooterType,
         {QStringLiteral("0 - None"), QStringLiteral("1 - Sum"), QStringLiteral("2 - Average"),
          QStringLiteral("3 - Count")}},
        {cmbAgregationType,
         {QStringLiteral("0 - Sum"), QStringLiteral("1 - Count"), QStringLiteral("2 - Average"),
          QStringLiteral("3 - Max"), QStringLiteral("4 - Min")}},
    };
    for (const auto &[combo, items] : lists) {
        // Clearing first means a repeated call does not append the items a second time.
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(0);
    }
    // These colours are matched by position to colorCombos(), so that list's order decides which
    // combo gets which default. The list must hold at most nine combos.
    const qint32 defaults[] = {0x000000, 0xFFFFFF, 0xC0C0C0, 0xFFFFFF, 0xCC9966,
                               0x000000, 0xFF9A63, 0x80FFFF, 0xFF9A63};
    const QList<ColorCombo *> combos = colorCombos();
    for (qsizetype index = 0; index < combos.size(); ++index)
        combos.at(index)->selectColor(defaults[index]);
}

qint32 UCAnalyze::GetSplitterBackColor(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const
{
    return general().GetSplitterBackColor(pSkin);
}

qint32 UCAnalyze::GetTitleNetColorFont(const std::shared_ptr<Ilbrand::cSkin> &pSkin) const
{
    return general().GetTitleNetColorFont(pSkin);
}

// Each visible tool that is not a separator needs the resource ":/pindrel/<id>.svg". A tool with
// id T uses ":/pindrel/T.svg". Hidden tools need no picture.
void UCAnalyze::setToolPictures()
{
    for (const Toolbar::ToolPtr &tool : m_toolModel->Tools()) {
        if (tool->kind() == Toolbar::ToolKind::Separator || !tool->visible())
            continue;
        const QString path = QStringLiteral(":/pindrel/") + tool->id() + QStringLiteral(".svg");
        // A missing picture throws error 35601 and stops the loop. Tools before it keep their new
        // pictures, and tools after it get none.
        if (!QFile::exists(path))
            throw Com::ComError(35601, QStringLiteral("Element not found: no picture for the tool %1.").arg(tool->id()),
                                QString());
        m_toolView->setPicture(tool->id(), QIcon(path));
    }
}

} // namespace Pindrel
