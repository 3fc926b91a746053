/*
 * A borderless dialog that edits a multilingual description. Each Language entry under the
 * description's Languages element holds one language's text and its default flag. m_oLanguages
 * lists the configured languages. On first show, Form_Load fills the combo with the configured
 * ids, adds any missing language to the description and shows the default language's text. Each
 * edit is written back into m_oNodos as it is typed, not only on Ok. m_busy silences the change
 * handlers during programmatic updates and also marks the first activation for focusing the text.
 */
#include "designer/catalog/frmEditText.h"

#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "designer/shell/Pictures.h"
#include "designer/shell/SkinWindow.h"
#include "model/Languages.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/widgets/LongTextBox.h"
#include "platform/widgets/OkCancelRow.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"
#include "settings/cSettings.h"
#include "settings/cSkin.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace Halvane {

namespace {

const QString Section = QStringLiteral("frmEditText");
const QString LanguagesPath = QStringLiteral("Languages");

// A static shared by every dialog. It is empty until installRunner sets it, and then Edit uses
// exec().
frmEditText::Runner &runner()
{
    static frmEditText::Runner current;
    return current;
}

// Unlike the profile dialog's helper, a missing child gives an empty string here rather than an
// error.
QString childText(const Xml::Node &language, const QString &name)
{
    const Xml::Node child = language.selectSingleNode(name);
    return child ? child.text() : QString();
}

// The Language children of a Languages element, or of the Languages of a description.
QList<Xml::Node> languagesOf(const Xml::Node &list)
{
    QList<Xml::Node> languages;
    for (const Xml::Node &language : list.selectNodes(QStringLiteral("Language")))
        languages.append(language);
    return languages;
}

// The first Language whose Default is "1"; nothing when none is.
Xml::Node defaultLanguage(const Xml::Node &list)
{
    for (const Xml::Node &language : languagesOf(list)) {
        if (childText(language, QStringLiteral("Default")) == QLatin1String("1"))
            return language;
    }
    return {};
}

// Matches LanguageId by exact, case-sensitive text.
bool hasLanguage(const Xml::Node &list, const QString &id)
{
    for (const Xml::Node &language : languagesOf(list)) {
        if (childText(language, QStringLiteral("LanguageId")) == id)
            return true;
    }
    return false;
}

} // namespace

// Each slot runs inside General::guard. Tab in the text box moves focus to Ok instead of inserting
// a tab, which keeps the tab order below usable.
frmEditText::frmEditText(QWidget *parent) : Widgets::BorderlessDialog(parent)
{
    setObjectName(QStringLiteral("frmEditText"));
    setWindowTitle(QStringLiteral(" Edit Description"));
    resize(460, 320);

    lblLanguage = new QLabel(QStringLiteral("Description Languages"), clientArea());
    lblLanguage->setObjectName(QStringLiteral("lblLanguage"));
    lblLanguage->setAutoFillBackground(true);
    cmbDescriptionLanguages = new QComboBox(clientArea());
    cmbDescriptionLanguages->setObjectName(QStringLiteral("cmbDescriptionLanguages"));
    lblLanguage->setBuddy(cmbDescriptionLanguages);
    cmdSetAsDefault = new QPushButton(clientArea());
    cmdSetAsDefault->setObjectName(QStringLiteral("cmdSetAsDefault"));
    cmdSetAsDefault->setIcon(Pictures::picture(QStringLiteral("Flag")));
    cmdSetAsDefault->setToolTip(QStringLiteral("Set as default"));
    cmdSetAsDefault->setAutoDefault(false);
    cmdSetAsDefault->setAutoFillBackground(true);
    lblDescription = new QLabel(QStringLiteral("Description"), clientArea());
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setAutoFillBackground(true);
    panelText = new QFrame(clientArea());
    panelText->setObjectName(QStringLiteral("panelText"));
    panelText->setAutoFillBackground(true);
    txtText = new Widgets::LongTextBox(panelText);
    txtText->setObjectName(QStringLiteral("txtText"));
    txtText->setTabChangesFocus(true);
    lblDescription->setBuddy(txtText);
    auto *panelLayout = new QVBoxLayout(panelText);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    panelLayout->addWidget(txtText);

    const Widgets::OkCancelRow buttons =
        Widgets::okCancelRow(this, clientArea(), QStringLiteral("&Ok"), QStringLiteral("&Cancel"));
    cmdOk = buttons.ok;
    cmdCancel = buttons.cancel;

    auto *languageRow = new QHBoxLayout;
    languageRow->addWidget(lblLanguage);
    languageRow->addWidget(cmbDescriptionLanguages, 1);
    languageRow->addWidget(cmdSetAsDefault);
    auto *layout = new QVBoxLayout(clientArea());
    layout->addLayout(languageRow);
    layout->addWidget(lblDescription);
    layout->addWidget(panelText, 1);
    layout->addLayout(buttons.row);
    setTabOrder(cmbDescriptionLanguages, cmdSetAsDefault);
    setTabOrder(cmdSetAsDefault, txtText);
    setTabOrder(txtText, cmdOk);
    setTabOrder(cmdOk, cmdCancel);

    connect(cmbDescriptionLanguages, &QComboBox::currentIndexChanged, this, [this] {
        General::guard(QStringLiteral(" frmEditText.cmbDescriptionLanguages_Change() "), true)(
            [&] { cmbDescriptionLanguages_Change(); });
    });
    connect(txtText, &Widgets::LongTextBox::textChanged, this, [this] {
        General::guard(QStringLiteral(" frmEditText.txtText_Change() "), true)([&] { txtText_Change(); });
    });
    connect(cmdSetAsDefault, &QPushButton::clicked, this, [this] {
        General::guard(QStringLiteral(" frmEditText.cmdSetAsDefault_Click() "), true)([&] { cmdSetAsDefault_Click(); });
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        General::guard(QStringLiteral(" frmEditText.cmdOk_Click() "), true)([&] { cmdOk_Click(); });
    });
}

// Returns true only when Cancelado reports false. cmdOk_Click sets it that way before accepting.
bool frmEditText::Edit(Xml::Node &description, const Xml::Node &languages)
{
    frmEditText dialog;
    dialog.setONodos(description);
    dialog.setOLanguages(languages);
    if (runner())
        runner()(dialog);
    else
        dialog.exec();
    return !dialog.Cancelado();
}

void frmEditText::installRunner(Runner run)
{
    runner() = std::move(run);
}

// m_loaded makes Form_Load run on the first show only. Form_Activate runs on every show.
void frmEditText::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    Widgets::BorderlessDialog::showEvent(event);
    Form_Activate();
}

// Each step runs in its own guard. m_busy is true during the fill and the merge, so the combo's
// index signals and the text box's setText leave the handlers silent. It is then cleared so the
// explicit change handler runs, and raised again for Form_Activate to consume.
void frmEditText::Form_Load()
{
    const auto step = [](const char *label, auto &&work) {
        General::guard(QString::fromLatin1(label), false)(work);
    };
    step(" frmEditText.Form_Load() ", [&] { ChangeSettings(); });
    step(" frmEditText.Form_Load() ", [&] { ChangeLanguage(); });
    m_busy = true;
    step(" frmEditText.Form_Load() ", [&] { FillLanguages(); });
    step(" frmEditText.Form_Load() ", [&] { MergeLanguages(); });
    m_busy = false;
    step(" frmEditText.Form_Load() ", [&] { cmbDescriptionLanguages_Change(); });
    m_busy = true;
}

// m_busy is true here only right after Form_Load, so focus moves to the text on the first show and
// not on later shows.
void frmEditText::Form_Activate()
{
    if (!m_busy)
        return;
    m_busy = false;
    txtText->setFocus();
}

// MsgTextCut, when present, becomes the text box's cut note.
void frmEditText::ChangeLanguage()
{
    Com::trail(u" frmEditText.ChangeLanguage() ", [&] {
        const std::unique_ptr<Outside::LanguageManager> language = General::CurrentLanguage();
        if (!language)
            return;
        const Widgets::TextLookup texts = Widgets::sectionTexts(*language, Section);
        Widgets::applyTexts(this, texts, QStringLiteral(" "));
        if (const std::optional<QString> cut = texts(QStringLiteral("MsgTextCut")))
            txtText->setCutNote(*cut);
    });
}

void frmEditText::ChangeSettings()
{
    using Ilbrand::cSkin;
    using Widgets::Paint;
    General::applySettingsSkin(this, {{Paint::Fore, &cSkin::GetColorFont, {u"cmdOk", u"cmdCancel", u"cmdSetAsDefault",
                                                                          u"lblDescription", u"lblLanguage"}},
                                      {Paint::Back, &cSkin::GetFormBackColor, {u""}},
                                      {Paint::Back, &cSkin::GetButtonBackColor, {u"cmdOk", u"cmdCancel"}},
                                      {Paint::Back, &cSkin::GetTabBackColor, {u"cmdSetAsDefault", u"panelText",
                                                                              u"lblLanguage", u"lblDescription"}}});
}

void frmEditText::ClearDefaultLanguage()
{
    Com::trail(u" frmEditText.ClearDefaultLanguage() ",
               [&] { Castowe::Languages::clearDefaults(m_oNodos, LanguagesPath); });
}

void frmEditText::SetDescriptionInLanguage(const QString &pLang, const QString &pDescription)
{
    Com::trail(u" frmEditText.SetDescriptionInLanguage() ",
               [&] { Castowe::Languages::setDescriptionIn(m_oNodos, LanguagesPath, pLang, pDescription); });
}

void frmEditText::SetLanguageAsDefault(const QString &pLang)
{
    Com::trail(u" frmEditText.SetLanguageAsDefault() ",
               [&] { Castowe::Languages::markDefault(m_oNodos, LanguagesPath, pLang); });
}

// The combo lists the configured LanguageIds in document order. A Language without an id adds an
// empty item.
void frmEditText::FillLanguages()
{
    Com::trail(u" frmEditText.FillLanguages() ", [&] {
        cmbDescriptionLanguages->clear();
        for (const Xml::Node &language : languagesOf(m_oLanguages))
            cmbDescriptionLanguages->addItem(childText(language, QStringLiteral("LanguageId")));
    });
}

QString frmEditText::GetDescriptionInLanguage(const QString &lang) const
{
    return Com::trail(u" frmEditText.GetDescriptionInLanguage() ",
                      [&] { return Castowe::Languages::descriptionIn(m_oNodos, LanguagesPath, lang); });
}

// Several checks run in order. A missing Languages element throws. A description whose own default
// is not configured has its defaults cleared. Each configured language the description lacks is
// added from the DocLanguage template, with its id and an empty description. With "en" configured
// as default, a description defaulting to "es" in the combo shows "es". One with no default gets
// "en" marked.
void frmEditText::MergeLanguages()
{
    Com::trail(u" frmEditText.MergeLanguages() ", [&] {
        txtText->setText(QString());
        Xml::Node list = m_oNodos.selectSingleNode(LanguagesPath);
        if (!list)
            throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("The description has no Languages element."));
        const Xml::Node ownDefault = defaultLanguage(list);
        const QString ownDefaultId = ownDefault ? childText(ownDefault, QStringLiteral("LanguageId")) : QString();
        if (!ownDefaultId.isEmpty() && !hasLanguage(m_oLanguages, ownDefaultId))
            ClearDefaultLanguage();

        const Ilbrand::cSettings settings;
        for (const Xml::Node &language : languagesOf(m_oLanguages)) {
            const QString id = childText(language, QStringLiteral("LanguageId"));
            if (hasLanguage(list, id))
                continue;
            const Xml::Node entry = settings.GetPattern(QStringLiteral("DocLanguage"), QString());
            Xml::Node entryId = entry.selectSingleNode(QStringLiteral("LanguageId"));
            Xml::Node entryText = entry.selectSingleNode(QStringLiteral("Description"));
            // Without both children there is nowhere to put the id and text, so the merge stops
            // rather than adding a malformed entry.
            if (!entryId || !entryText)
                throw Com::ComError(Com::ErrObjectNotSet,
                                    QStringLiteral("The template \"DocLanguage\" lacks LanguageId or Description."));
            Xml::Node idText = settings.GetNewNode(4);
            idText.setText(id);
            entryId.appendChild(idText);
            entryText.appendChild(settings.GetNewNode(4));
            list.appendChild(entry.cloneNode(true));
        }

        const Xml::Node configured = defaultLanguage(m_oLanguages);
        if (!configured)
            throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("No description language is the default."));
        const QString configuredDefault = childText(configured, QStringLiteral("LanguageId"));
        QString show = configuredDefault;
        if (const Xml::Node current = defaultLanguage(list)) {
            const QString currentId = childText(current, QStringLiteral("LanguageId"));
            if (cmbDescriptionLanguages->findText(currentId, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
                show = currentId;
        } else {
            SetLanguageAsDefault(configuredDefault);
        }
        // setCurrentIndex emits currentIndexChanged, but m_busy from Form_Load keeps the handler
        // out. The text is loaded here directly.
        for (int i = 0; i < cmbDescriptionLanguages->count(); ++i) {
            if (cmbDescriptionLanguages->itemText(i) != show)
                continue;
            cmbDescriptionLanguages->setItemIcon(i, Pictures::picture(QStringLiteral("Flag")));
            cmbDescriptionLanguages->setCurrentIndex(i);
            txtText->setText(GetDescriptionInLanguage(show));
        }
        // Taken from the combo, so it is the first item when show matched nothing. It is empty
        // when there are no languages at all.
        m_shownLanguage = cmbDescriptionLanguages->currentText();
    });
}

// An empty m_shownLanguage means there is no language to write into, so nothing is saved.
void frmEditText::SaveDescriptionData()
{
    Com::trail(u" frmEditText.SaveDescriptionData() ", [&] {
        if (!m_shownLanguage.isEmpty())
            SetDescriptionInLanguage(m_shownLanguage, txtText->text());
    });
}

// Clears every default flag before marking the current language, and every icon before flagging
// it. At most one entry ends up flagged in both the XML and the combo.
void frmEditText::SetDefaultForDisplay()
{
    Com::trail(u" frmEditText.SetDefaultForDisplay() ", [&] {
        const QString language = cmbDescriptionLanguages->currentText();
        ClearDefaultLanguage();
        SetLanguageAsDefault(language);
        for (int i = 0; i < cmbDescriptionLanguages->count(); ++i)
            cmbDescriptionLanguages->setItemIcon(i, QIcon());
        cmbDescriptionLanguages->setItemIcon(cmbDescriptionLanguages->currentIndex(),
                                             Pictures::picture(QStringLiteral("Flag")));
    });
}

// m_shownLanguage switches before the text is replaced. Without m_busy, the setText calls would
// fire txtText_Change and write empty or wrong text into the newly chosen language. No save is
// needed for the old language, because each edit was already written. The scope guard resets
// m_busy even when the read throws.
void frmEditText::cmbDescriptionLanguages_Change()
{
    if (m_busy)
        return;
    m_busy = true;
    const auto done = qScopeGuard([this] { m_busy = false; });
    m_shownLanguage = cmbDescriptionLanguages->currentText();
    txtText->setText(QString());
    txtText->setText(GetDescriptionInLanguage(m_shownLanguage));
}

void frmEditText::txtText_Change()
{
    if (!m_busy)
        SaveDescriptionData();
}

// Writes the shown text once more before accepting, so the description matches the box when the
// dialog closes.
void frmEditText::cmdOk_Click()
{
    setCancelado(false);
    SaveDescriptionData();
    accept();
}

void frmEditText::cmdSetAsDefault_Click()
{
    SetDefaultForDisplay();
}

} // namespace Halvane
