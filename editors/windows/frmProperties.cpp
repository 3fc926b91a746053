/*
 * Edits the general properties held in m_oProperties on a fixed layout given in twips: a
 * description per language, plus comments, category, author and process server. Form_Load applies
 * the skin and texts and sets m_busy. Form_Activate, on its first call, loads every field through
 * InitProperties, shrinks the dialog in catalog mode and clears m_busy. The description is written
 * into m_oProperties on each change while m_busy is clear; the other fields are written only by
 * Validate when Ok is pressed.
 */
#include "editors/windows/frmProperties.h"

#include "editors/General.h"
#include "editors/LanguageEntries.h"
#include "editors/cProperties.h"
#include "editors/windows/DialogLook.h"
#include "platform/com/Convert.h"
#include "platform/com/Trail.h"
#include "platform/outside/LanguageManager.h"
#include "platform/widgets/LongTextBox.h"
#include "platform/widgets/LongTextLine.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"
#include "settings/cSkin.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QIcon>

namespace Olmeret {

using DialogLook::twips;

namespace {

// The object name of the dialog and the section name of its language texts.
const QString formName = QStringLiteral("frmProperties");

// The dialog's height in twips, its panel's height and the buttons' top: as designed, and
// 720 twips less in catalog mode, where the process-server row falls below the panel.
constexpr int FormHeight = 5775;
constexpr int PanelHeight = 4995;
constexpr int ButtonsTop = 5340;
// 720 twips is half an inch. In catalog mode the dialog is 5055 twips high and the buttons' top is
// at 4620.
constexpr int CatalogCut = 720;
// Labels run across the panel, so that a longer text of another language is not cut.
constexpr int LabelWidth = 3000;

// Names a widget and reparents it, returning it with its own type for further setup.
template <typename W>
W *named(W *widget, const char *name, QWidget *parent)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setParent(parent);
    return widget;
}

QLabel *label(const char *name, const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *result = named(new QLabel(text), name, parent);
    // The buddy is the field that the label's & key moves focus to.
    result->setBuddy(buddy);
    return result;
}

// Plain text in a box where Tab moves on, as the boxes of the design hold no tabs.
Widgets::LongTextBox *plainBox(const char *name, QWidget *parent)
{
    auto *box = named(new Widgets::LongTextBox, name, parent);
    box->setTabChangesFocus(true);
    return box;
}

} // namespace

frmProperties::frmProperties(QWidget *parent)
    : BorderlessDialog(parent)
{
    setObjectName(formName);
    setWindowTitle(QStringLiteral(" General Properties"));

    PanelProperties = named(new QFrame, "PanelProperties", this);
    PanelProperties->setFrameShape(QFrame::StyledPanel);
    PanelProperties->setFrameShadow(QFrame::Raised);
    PanelProperties->setAutoFillBackground(true);
    PanelProperties->setGeometry(twips(45, 330, 6765, PanelHeight));

    cmbDescriptionLanguages = named(new QComboBox, "cmbDescriptionLanguages", PanelProperties);
    lblLanguage = label("lblLanguage", QStringLiteral("Description &Language"), cmbDescriptionLanguages,
                        PanelProperties);
    cmdSetAsDefault = named(new QToolButton, "cmdSetAsDefault", PanelProperties);
    // The flag button marks the selected language as the default description language.
    cmdSetAsDefault->setIcon(DialogLook::flagPicture());
    cmdSetAsDefault->setToolTip(QStringLiteral("Set as default"));
    cmdSetAsDefault->setAutoFillBackground(true);
    rtfDescription = plainBox("rtfDescription", PanelProperties);
    lblDescription = label("lblDescription", QStringLiteral("&Description"), rtfDescription, PanelProperties);
    auto *separator = named(new QFrame, "fraSeparator", PanelProperties);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    rtfComments = plainBox("rtfComments", PanelProperties);
    lblComments = label("lblComments", QStringLiteral("Co&mments"), rtfComments, PanelProperties);
    txtCategory = named(new Widgets::LongTextLine, "txtCategory", PanelProperties);
    lblCategory = label("lblCategory", QStringLiteral("Ca&tegory"), txtCategory, PanelProperties);
    txtAuthor = named(new Widgets::LongTextLine, "txtAuthor", PanelProperties);
    lblAuthor = label("lblAuthor", QStringLiteral("A&uthor"), txtAuthor, PanelProperties);
    auto *secondSeparator = named(new QFrame, "fraSeparator", PanelProperties);
    secondSeparator->setFrameShape(QFrame::HLine);
    secondSeparator->setFrameShadow(QFrame::Sunken);
    txtProcessServer = named(new Widgets::LongTextLine, "txtProcessServer", PanelProperties);
    lblProcessServer = label("lblProcessServer", QStringLiteral("&Process Server"), txtProcessServer,
                             PanelProperties);
    cmdOk = named(new QPushButton(QStringLiteral("&Ok")), "cmdOk", this);
    cmdCancel = named(new QPushButton(QStringLiteral("&Cancel")), "cmdCancel", this);
    cmdOk->setDefault(true);

    lblLanguage->setGeometry(twips(105, 75, LabelWidth, 285));
    cmbDescriptionLanguages->setGeometry(twips(105, 390, 3195, 330));
    cmdSetAsDefault->setGeometry(twips(3285, 390, 345, 315));
    lblDescription->setGeometry(twips(105, 720, LabelWidth, 285));
    rtfDescription->setGeometry(twips(105, 1005, 6525, 765));
    separator->setGeometry(twips(105, 1860, 6525, 30));
    lblComments->setGeometry(twips(105, 1905, LabelWidth, 285));
    rtfComments->setGeometry(twips(105, 2175, 6525, 765));
    lblCategory->setGeometry(twips(105, 3000, LabelWidth, 285));
    txtCategory->setGeometry(twips(105, 3270, 6525, 315));
    lblAuthor->setGeometry(twips(105, 3615, LabelWidth, 285));
    txtAuthor->setGeometry(twips(105, 3870, 6525, 315));
    secondSeparator->setGeometry(twips(105, 4275, 6525, 30));
    lblProcessServer->setGeometry(twips(105, 4305, LabelWidth, 285));
    txtProcessServer->setGeometry(twips(105, 4560, 6510, 315));
    cmdOk->setGeometry(twips(4200, ButtonsTop, 1305, 390));
    cmdCancel->setGeometry(twips(5505, ButtonsTop, 1290, 390));
    setFixedSize(twips(6855), twips(FormHeight));
    // A label filled with the skin's colour would paint over the top edge of the field below it.
    for (QLabel *strip : {lblLanguage, lblDescription, lblComments, lblCategory, lblAuthor, lblProcessServer})
        strip->resize(strip->width(), qMin(strip->height(), strip->buddy()->y() - strip->y()));

    // Tab runs from the language box down the panel to Ok and then Cancel, in the order the fields
    // appear on screen.
    setTabOrder(cmbDescriptionLanguages, cmdSetAsDefault);
    setTabOrder(cmdSetAsDefault, rtfDescription);
    setTabOrder(rtfDescription, rtfComments);
    setTabOrder(rtfComments, txtCategory);
    setTabOrder(txtCategory, txtAuthor);
    setTabOrder(txtAuthor, txtProcessServer);
    setTabOrder(txtProcessServer, cmdOk);
    setTabOrder(cmdOk, cmdCancel);

    // The handlers label their errors themselves.
    connect(cmbDescriptionLanguages, &QComboBox::activated, this,
            [this] { DialogLook::guard(this)([this] { cmbDescriptionLanguages_Click(); }); });
    connect(rtfDescription, &Widgets::LongTextBox::textChanged, this,
            [this] { DialogLook::guard(this)([this] { rtfDescription_Change(); }); });
    connect(cmdSetAsDefault, &QToolButton::clicked, this,
            [this] { DialogLook::guard(this)([this] { cmdSetAsDefault_Click(); }); });
    connect(cmdOk, &QPushButton::clicked, this, &frmProperties::cmdOk_Click);
    // Cancel rejects without Validate, so only description edits, already saved as they happened,
    // reach m_oProperties.
    connect(cmdCancel, &QPushButton::clicked, this, &frmProperties::reject);
}

frmProperties::~frmProperties() = default;

void frmProperties::Form_Load()
{
    // m_busy must be set before Form_Activate: it keeps rtfDescription_Change from saving until
    // activation ends.
    m_busy = true;
    ChangeSettings();
    ChangeLanguage();
}

void frmProperties::Form_Activate()
{
    // Only the first activation loads the fields; later activations keep what was typed.
    if (m_activated)
        return;
    InitProperties();
    // In catalog mode the process server row falls below the shortened panel and is disabled. The
    // buttons and the dialog move up by CatalogCut.
    if (m_pCatalog) {
        PanelProperties->resize(PanelProperties->width(), twips(PanelHeight - CatalogCut));
        txtProcessServer->setEnabled(false);
        cmdOk->move(cmdOk->x(), twips(ButtonsTop - CatalogCut));
        cmdCancel->move(cmdCancel->x(), twips(ButtonsTop - CatalogCut));
        setFixedSize(width(), twips(FormHeight - CatalogCut));
    }
    // Only from here on do description edits save.
    m_busy = false;
    m_activated = true;
    // The dialog opens ready for typing the description, or the comments when there is no
    // language to describe in.
    (rtfDescription->isEnabled() ? rtfDescription : rtfComments)->setFocus(Qt::OtherFocusReason);
}

void frmProperties::ChangeSettings()
{
    const std::shared_ptr<Ilbrand::cSkin> skin = DialogLook::currentSkin();
    if (!skin)
        return;
    using Ilbrand::cSkin;
    using Widgets::Paint;
    // Labels take the tab colour as their background, matching the panel they sit on.
    Widgets::applySkin(this, skin,
                       {{Paint::Fore, &cSkin::GetColorFont, {u"lblLanguage", u"lblDescription", u"lblComments",
                                                             u"lblCategory", u"lblAuthor", u"lblProcessServer",
                                                             u"cmdOk", u"cmdCancel"}},
                        {Paint::Back, &cSkin::GetTabBackColor, {u"lblLanguage", u"lblDescription", u"lblComments",
                                                                u"lblCategory", u"lblAuthor", u"lblProcessServer",
                                                                u"PanelProperties", u"cmdSetAsDefault"}},
                        {Paint::Back, &cSkin::GetButtonBackColor, {u"cmdOk", u"cmdCancel"}},
                        {Paint::Back, &cSkin::GetFormBackColor, {u""}}});
}

void frmProperties::ChangeLanguage()
{
    Com::trail(u" frmProperties.ChangeLanguage() ", [&] {
        const std::unique_ptr<Outside::LanguageManager> texts = DialogLook::currentLanguage();
        if (!texts)
            return;
        const Widgets::TextLookup lookup = Widgets::sectionTexts(*texts, formName);
        Widgets::applyTexts(this, lookup, QStringLiteral(" "));
        // When the language gives a cut note, every long-text field receives it alike.
        if (const std::optional<QString> cut = lookup(QStringLiteral("MsgTextCut"))) {
            rtfDescription->setCutNote(*cut);
            rtfComments->setCutNote(*cut);
            for (Widgets::LongTextLine *line : {txtCategory, txtAuthor, txtProcessServer})
                line->setCutNote(*cut);
        }
    });
}

void frmProperties::InitProperties()
{
    // m_busy stays set while the fields are cleared and the languages filled and merged, so none
    // of that text is saved as an edit.
    m_busy = true;
    txtAuthor->setText(QString());
    txtCategory->setText(QString());
    rtfComments->setText(QString());
    rtfDescription->setText(QString());
    cmbDescriptionLanguages->clear();
    FillLanguages();
    MergeLanguages();
    m_busy = false;
    // The other fields do not save on change, so they are filled after m_busy is cleared.
    rtfComments->setText(m_oProperties->GetComments());
    txtAuthor->setText(m_oProperties->GetAuthor());
    txtCategory->setText(m_oProperties->GetCategory());
    txtProcessServer->setText(m_oProperties->GetProcessServer());
    // Re-reads the description of the selected language now that m_busy is clear. With no language
    // selected, the box stays empty.
    cmbDescriptionLanguages_Click();
}

void frmProperties::FillLanguages()
{
    Com::trail(u" frmProperties.FillLanguages() ", [&] {
        cmbDescriptionLanguages->clear();
        for (const Xml::Node &language : LanguageEntries::all(m_oLanguages))
            cmbDescriptionLanguages->addItem(LanguageEntries::idOf(language));
    });
}

void frmProperties::MergeLanguages()
{
    Com::trail(u" frmProperties.MergeLanguages() ", [&] {
        // General::MergeLanguages works on the stored description node and the settings'
        // languages, receives the Language pattern of m_sPathPatterns through a callback, and
        // returns the language to show.
        const QString shown = General::MergeLanguages(m_oProperties->GetDescription(), m_oLanguages, [this] {
            return General::GetPattern(QStringLiteral("Language"), m_sPathPatterns);
        });
        // The flag marks the stored default; settings without a default leave none marked.
        const Xml::Node marked =
            LanguageEntries::firstMarked(m_oProperties->GetDescription().selectSingleNode(QStringLiteral("Languages")));
        markItem(marked ? LanguageEntries::idOf(marked) : QString());
        // The match is exact and case-sensitive. A language not in the box gives index -1, so
        // currentText and m_currentLanguage are empty and nothing is saved.
        cmbDescriptionLanguages->setCurrentIndex(cmbDescriptionLanguages->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive));
        // Without any configured language there is no description to edit.
        rtfDescription->setEnabled(cmbDescriptionLanguages->count() > 0);
        cmdSetAsDefault->setEnabled(cmbDescriptionLanguages->count() > 0);
        if (!shown.isEmpty())
            rtfDescription->setText(m_oProperties->GetDescriptionInLanguage(shown));
        m_currentLanguage = cmbDescriptionLanguages->currentText();
    });
}

void frmProperties::cmbDescriptionLanguages_Click()
{
    Com::trail(u" frmProperties.cmbDescriptionLanguages_Click() ", [&] {
        // Ignored while the form loads. Setting m_busy below also stops rtfDescription_Change from
        // saving the text being loaded.
        if (m_busy)
            return;
        m_busy = true;
        m_currentLanguage = cmbDescriptionLanguages->currentText();
        // The box is cleared first, so switching to no language leaves it empty.
        rtfDescription->setText(QString());
        if (!m_currentLanguage.isEmpty())
            rtfDescription->setText(m_oProperties->GetDescriptionInLanguage(m_currentLanguage));
        m_busy = false;
    });
}

void frmProperties::rtfDescription_Change()
{
    Com::trail(u" frmProperties.rtfDescription_Change() ", [&] {
        // Only user edits save; text put in by the form is ignored while m_busy is set.
        if (!m_busy)
            SaveDescriptionData();
    });
}

void frmProperties::cmdSetAsDefault_Click()
{
    Com::trail(u" frmProperties.cmdSetAsDefault_Click() ", [&] {
        // With no language selected there is nothing to mark.
        if (cmbDescriptionLanguages->currentIndex() < 0)
            return;
        // All default marks are cleared before the selected language is marked, and the flag moves
        // to that row.
        m_oProperties->ClearDefaultLanguage();
        m_oProperties->SetLanguageAsDefault(cmbDescriptionLanguages->currentText());
        markItem(cmbDescriptionLanguages->currentText());
    });
}

void frmProperties::cmdOk_Click()
{
    DialogLook::guard(this)([this] {
        // Validate's lambda only returns true, so Ok writes the fields and closes.
        if (Validate()) {
            setCancelado(false);
            accept();
        }
    });
}

void frmProperties::SaveDescriptionData()
{
    Com::trail(u" frmProperties.SaveDescriptionData() ", [&] {
        // Without a current language the description has nowhere to go.
        if (!m_currentLanguage.isEmpty())
            m_oProperties->SetDescriptionInLanguage(m_currentLanguage, rtfDescription->text());
    });
}

void frmProperties::UpdateDescriptionLanguages(const Xml::Node &languages)
{
    Com::trail(u" frmProperties.UpdateDescriptionLanguages() ", [&] {
        // A deep copy, so later changes to the caller's node do not reach the dialog.
        m_oLanguages = languages.cloneNode(true);
        // Reloads every field from m_oProperties. Author, category, comments and process server
        // typed since the last Ok are replaced by their stored values, while the description,
        // saved on each change, keeps its edits.
        InitProperties();
    });
}

bool frmProperties::Validate()
{
    return Com::trail(u" frmProperties.Validate() ", [&] {
        // The description is saved once more before the other fields are written.
        SaveDescriptionData();
        // Each field is trimmed with vbTrim before it is stored.
        m_oProperties->SetAuthor(Com::vbTrim(txtAuthor->text()));
        m_oProperties->SetCategory(Com::vbTrim(txtCategory->text()));
        m_oProperties->SetComments(Com::vbTrim(rtfComments->text()));
        m_oProperties->SetProcessServer(Com::vbTrim(txtProcessServer->text()));
        return true;
    });
}

void frmProperties::markItem(const QString &id)
{
    // Every row whose text equals id gets the flag, and every other row loses it.
    for (int row = 0; row < cmbDescriptionLanguages->count(); ++row)
        cmbDescriptionLanguages->setItemIcon(
            row, cmbDescriptionLanguages->itemText(row) == id ? DialogLook::flagPicture() : QIcon());
}

} // namespace Olmeret
