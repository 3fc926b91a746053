/*
 * Runs the modal editor for a rich-text description kept per language in the documentation node
 * m_oNodos, showing one language at a time. The constructor builds the tool bar, the text box and
 * two command tables: one for tool clicks, one for the font and size boxes' close-ups. The first
 * show fills the language box from m_oLanguages, merges it into the documentation and shows the
 * display language's text. Each edit is written back at once as RTF into the current language's
 * Description. bLoading stops that saving while the form loads text; bUpdatingTools stops commands
 * while the form sets tool states.
 */
#include "editors/windows/frmDocumentation.h"

#include "editors/ElementValues.h"
#include "editors/General.h"
#include "editors/LanguageEntries.h"
#include "editors/windows/DialogLook.h"
#include "editors/windows/DocumentationTools.h"
#include "editors/windows/SelectionFormat.h"
#include "platform/com/ComError.h"
#include "platform/com/ShownText.h"
#include "platform/com/Trail.h"
#include "platform/commands/CommandTable.h"
#include "platform/outside/LanguageManager.h"
#include "platform/outside/Prompts.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/BacktabLeaves.h"
#include "platform/widgets/OkCancelRow.h"
#include "platform/widgets/SkinColours.h"
#include "platform/widgets/ToolBarRows.h"
#include "platform/widgets/ToolBarView.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"
#include "settings/cSettings.h"
#include "settings/cSkin.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace Olmeret {

namespace {

// The element under m_oNodos whose language entries hold the descriptions and the default marks.
const QString LanguagesPath = QStringLiteral("Languages");
// The clipboard types for RTF: copy writes only the first, while paste accepts either, trying
// text/rtf first.
const QString RtfMime = QStringLiteral("text/rtf");
const QString RtfMimeAlternative = QStringLiteral("application/rtf");

} // namespace

// Both command tables run their commands through DialogLook::guard, labelled with the handler that
// triggers them.
frmDocumentation::frmDocumentation(QWidget *parent)
    : Widgets::BorderlessDialog(parent),
      MsgTextCut(Com::defaultCutNote()),
      m_tools(DocumentationTools::create()),
      m_commands(new Commands::CommandTable(
          DialogLook::guard(this, QStringLiteral(" frmDocumentation.ToolbarDocumentation_ToolClick() ")), this)),
      m_boxes(new Commands::CommandTable(
          DialogLook::guard(this, QStringLiteral(" frmDocumentation.ToolbarDocumentation_ComboCloseUp() ")), this))
{
    setObjectName(QStringLiteral("frmDocumentation"));
    resize(760, 440);

    ToolbarDocumentation = new Widgets::ToolBarView(m_tools, this);
    ToolbarDocumentation->setObjectName(QStringLiteral("ToolbarDocumentation"));
    QToolBar *bar = ToolbarDocumentation->bar(QStringLiteral("Formato"));
    bar->setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The font box's width is capped now, and the rowsChanged lambda below caps it again each time
    // the bar's rows change.
    limitFontBox(bar);

    panelDoc = new QFrame(clientArea());
    panelDoc->setObjectName(QStringLiteral("panelDoc"));
    panelDoc->setAutoFillBackground(true);
    txtDocumentation = new Widgets::BacktabLeaves<QTextEdit>(panelDoc);
    txtDocumentation->setObjectName(QStringLiteral("txtDocumentation"));
    QFont initial(QStringLiteral("Arial"));
    initial.setPointSizeF(9.75);
    // Properties a character leaves unset take this font, so for plain text the bar shows Arial at
    // size 10, since sizeText rounds 9.75.
    txtDocumentation->document()->setDefaultFont(initial);
    // A custom menu lets a right-click show the tool bar's ID_Popup menu in place of the text
    // box's own menu.
    txtDocumentation->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *panelLayout = new QVBoxLayout(panelDoc);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    panelLayout->addWidget(txtDocumentation);

    const Widgets::OkCancelRow buttons =
        Widgets::okCancelRow(this, clientArea(), QStringLiteral("&Ok"), QStringLiteral("&Cancel"));
    cmdOk = buttons.ok;
    cmdCancel = buttons.cancel;

    auto *layout = new QVBoxLayout(clientArea());
    // The bar goes on in a second row where the dialog is narrower than it.
    auto *rows = new Widgets::ToolBarRows(bar, clientArea());
    connect(rows, &Widgets::ToolBarRows::rowsChanged, this, [rows] { limitFontBox(rows); });
    layout->addWidget(rows);
    layout->addWidget(panelDoc, 1);
    layout->addLayout(buttons.row);

    addCommands();
    connect(ToolbarDocumentation, &Widgets::ToolBarView::ToolClick, this, &frmDocumentation::ToolbarDocumentation_ToolClick);
    connect(ToolbarDocumentation, &Widgets::ToolBarView::ComboCloseUp, this,
            &frmDocumentation::ToolbarDocumentation_ComboCloseUp);
    connect(ToolbarDocumentation, &Widgets::ToolBarView::CtlClick, this, &frmDocumentation::ToolbarDocumentation_CtlClick);
    connect(ToolbarDocumentation, &Widgets::ToolBarView::ToolKeyPress, this,
            &frmDocumentation::ToolbarDocumentation_ToolKeyPress);
    // Each text change saves, unless the form is loading. Caret moves and selection changes both
    // refresh the bar's checks.
    connect(txtDocumentation, &QTextEdit::textChanged, this, &frmDocumentation::txtDocumentation_Change);
    connect(txtDocumentation, &QTextEdit::cursorPositionChanged, this, &frmDocumentation::txtDocumentation_SelChange);
    connect(txtDocumentation, &QTextEdit::selectionChanged, this, &frmDocumentation::txtDocumentation_SelChange);
    connect(txtDocumentation, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        ToolbarDocumentation->menu(QStringLiteral("ID_Popup"))->popup(txtDocumentation->mapToGlobal(position));
    });
    connect(cmdOk, &QPushButton::clicked, this, &frmDocumentation::cmdOk_Click);

    // Form_Load: from the skin on, errors leave the built-in look.
    bLoading = true;
    // bLoading is set before the skin and texts are applied and stays set until LoadLanguages
    // clears it on the first show.
    ChangeSettings();
    try {
        ChangeLanguage();
    } catch (const Com::ComError &) {
        // The built-in captions stay.
    }
    {
        // bUpdatingTools stays set for this block, so filling the font box and setting its text
        // run no command.
        const QScopedValueRollback updating(bUpdatingTools, true);
        const Toolbar::ToolPtr font = m_tools->Tools().Item(QStringLiteral("ID_Font"));
        // The font box lists every family the system reports. Arial matches the default font set
        // above.
        font->setItems(QFontDatabase::families());
        font->setText(QStringLiteral("Arial"));
        ToolbarDocumentation->refresh();
        // An empty current language is what makes showEvent load the languages on the first show.
        sCurrentLanguage.clear();
    }
    txtDocumentation->setFocus();
}

frmDocumentation::~frmDocumentation()
{
    // The bar's boxes report closing while the children go; the text box may be gone by then.
    ToolbarDocumentation->disconnect(this);
}

void frmDocumentation::addTool(const QString &id, const std::function<void()> &work, Commands::CommandTable::Rule rule)
{
    m_commands->add(
        id,
        [this, work] {
            work();
            // Refreshing after the work makes the bar show the result at once. For example, after
            // ID_Bold on plain text the Bold tool is checked.
            UpdateToolStates();
        },
        std::move(rule));
    m_commands->bind(m_tools->Tools().Item(id));
}

void frmDocumentation::addCommands()
{
    // A merge sets only the properties the change carries and leaves the other properties of each
    // character as they were.
    const auto merge = [this](const QTextCharFormat &change) { txtDocumentation->mergeCurrentCharFormat(change); };
    const auto selection = [this] { return selectionFormat(txtDocumentation->textCursor()); };
    // A text shown cut is not the stored one: an edit of it could not be kept, so no tool that
    // changes the text runs on it, from the bar, the popup menu or their keys.
    const auto editable = [this] { return !m_textCut; };
    // This rule keeps Cut and Copy disabled while nothing is selected.
    const auto selected = [this] { return txtDocumentation->textCursor().hasSelection(); };
    const auto addEdit = [this, editable](const QString &id, const std::function<void()> &work) {
        addTool(id, work, editable);
    };
    addTool(QStringLiteral("ID_Cut"), [this] { cut(); }, [=] { return editable() && selected(); });
    addTool(QStringLiteral("ID_Copy"), [this] { copy(); }, selected);
    addEdit(QStringLiteral("ID_Paste"), [this] { paste(); });
    addEdit(QStringLiteral("ID_Bold"), [=] {
        QTextCharFormat change;
        // A mixed selection has no bold value and counts as not bold, so the tool bolds all of it.
        // Only a wholly bold selection is made normal.
        change.setFontWeight(selection().bold.value_or(false) ? QFont::Normal : QFont::Bold);
        merge(change);
    });
    addEdit(QStringLiteral("ID_Italic"), [=] {
        QTextCharFormat change;
        // As with bold, a mixed or plain selection is made italic, and only a wholly italic one
        // loses it.
        change.setFontItalic(!selection().italic.value_or(false));
        merge(change);
    });
    addEdit(QStringLiteral("ID_Underline"), [=] {
        QTextCharFormat change;
        change.setFontUnderline(!selection().underline.value_or(false));
        merge(change);
    });
    addEdit(QStringLiteral("ID_Left"), [this] { txtDocumentation->setAlignment(Qt::AlignLeft); });
    addEdit(QStringLiteral("ID_Right"), [this] { txtDocumentation->setAlignment(Qt::AlignRight); });
    addEdit(QStringLiteral("ID_Center"), [this] { txtDocumentation->setAlignment(Qt::AlignHCenter); });
    // Find searches for the text of the ID_FindWhat box, and an empty box does nothing.
    addTool(QStringLiteral("ID_Find"), [this] {
        const QString text = toolText(QStringLiteral("ID_FindWhat"));
        if (!text.isEmpty())
            FindText(text);
    });
    addTool(QStringLiteral("ID_SetDefaultForDisplay"), [this] { SetDefaultForDisplay(); });
    const Toolbar::ToolPtr fontColour = m_tools->Tools().Item(QStringLiteral("ID_FontColor"));
    // The font colour tool re-applies the colour last kept in its tag.
    addEdit(fontColour->id(), [this, fontColour] { setSelectionColour(fontColour->tag().toInt()); });
    // A colour of the menu, or one chosen in the dialog, is kept by the font colour tool.
    const auto keepColour = [this, fontColour](qint32 colour) {
        fontColour->setTag(QString::number(colour));
        setSelectionColour(colour);
    };
    // Each menu colour gets its own command, which captures its value, and each is gated by the
    // editable rule.
    for (const DocumentationTools::ColourEntry &entry : DocumentationTools::colours())
        addEdit(QString::fromLatin1(entry.id), [keepColour, colour = entry.value] { keepColour(colour); });
    addEdit(QStringLiteral("ID_ColorMore..."), [this, keepColour] {
        // -1 means no colour, either because the dialog was cancelled or because it failed.
        const qint32 chosen = ShowColorDialog();
        if (chosen >= 0)
            keepColour(chosen);
    });

    // The boxes' commands sit in their own table and run on close-up. They are added directly, so
    // unlike those from addTool they are not followed by UpdateToolStates.
    m_boxes->add(
        QStringLiteral("ID_Font"),
        [this, merge] {
            QTextCharFormat change;
            change.setFontFamilies({toolText(QStringLiteral("ID_Font"))});
            merge(change);
        },
        editable);
    m_boxes->add(
        QStringLiteral("ID_Size"),
        [this, merge] {
            bool ok = false;
            const double size = toolText(QStringLiteral("ID_Size")).toDouble(&ok);
            // Text that is not a number, and sizes of zero or less, are dropped. "abc" and "0"
            // change nothing, while "12.5" sets 12.5 points.
            if (!ok || size <= 0)
                return;
            QTextCharFormat change;
            change.setFontPointSize(size);
            merge(change);
        },
        editable);
    // Binding applies the editable rule to both boxes as well.
    for (const QString &box : {QStringLiteral("ID_Font"), QStringLiteral("ID_Size")})
        m_boxes->bind(m_tools->Tools().Item(box));
}

void frmDocumentation::ChangeLanguage()
{
    Com::trail(u" frmDocumentation.ChangeLanguage() ", [&] {
        // Setting captions and refreshing the bar must not run any tool's command.
        const QScopedValueRollback updating(bUpdatingTools, true);
        const std::unique_ptr<Outside::LanguageManager> language = DialogLook::currentLanguage();
        // Without a language manager the built-in captions and texts stay.
        if (!language)
            return;
        const Widgets::TextLookup texts = Widgets::sectionTexts(*language, QStringLiteral("frmDocumentation"));
        Widgets::applyTexts(this, texts);
        // The caption is kept to be shown with the document's name.
        Widgets::readTexts(texts, {{u"Caption", &m_myCaption}, {u"MsgTextCut", &MsgTextCut}});
        // Only tools that the section names get new texts. The others keep their built-in captions
        // and tips.
        for (const Toolbar::ToolPtr &tool : m_tools->Tools()) {
            if (const std::optional<QString> text = texts(tool->id()))
                tool->setCaption(*text);
            // A tool's description is its tool tip.
            if (const std::optional<QString> text = texts(tool->id() + QStringLiteral(".Description")))
                tool->setDescription(*text);
        }
        ToolbarDocumentation->refresh();
    });
}

void frmDocumentation::ChangeSettings()
{
    const std::shared_ptr<Ilbrand::cSkin> skin = DialogLook::currentSkin();
    // Without a skin the built-in colours stay.
    if (!skin)
        return;
    using Ilbrand::cSkin;
    using Widgets::Paint;
    // Each row paints one skin colour, as foreground or background, onto the named children.
    // "Formato" is the tool bar's row.
    Widgets::applySkin(this, skin,
                       {{Paint::Back, &cSkin::GetFormBackColor, {u""}},
                        {Paint::Back, &cSkin::GetToolbarBackColor, {u"Formato"}},
                        {Paint::Back, &cSkin::GetTabBackColor, {u"panelDoc"}},
                        {Paint::Back, &cSkin::GetButtonBackColor, {u"cmdOk", u"cmdCancel"}},
                        {Paint::Fore, &cSkin::GetColorFont, {u"cmdOk", u"cmdCancel"}}});
}

void frmDocumentation::ClearDefaultLanguage()
{
    // Called here only right before SetLanguageAsDefault, so the language marked next is the one
    // left marked.
    Com::trail(u" frmDocumentation.ClearDefaultLanguage() ",
               [&] { LanguageEntries::clearDefaults(ElementValues::need(m_oNodos, LanguagesPath)); });
}

void frmDocumentation::SetDescriptionInLanguage(const QString &pLang, const QString &pDescription)
{
    Com::trail(u" frmDocumentation.SetDescriptionInLanguage() ", [&] {
        // The entry found for pLang receives the text as its Description.
        const Xml::Node entry = LanguageEntries::find(ElementValues::need(m_oNodos, LanguagesPath), pLang);
        ElementValues::setText(entry, QStringLiteral("Description"), pDescription);
    });
}

void frmDocumentation::SetLanguageAsDefault(const QString &pLang)
{
    Com::trail(u" frmDocumentation.SetLanguageAsDefault() ",
               [&] { LanguageEntries::markDefault(ElementValues::need(m_oNodos, LanguagesPath), pLang); });
}

// Runs the dialog modally on the stack. The setters run before exec, so the first show finds both
// nodes set. This file sets Cancelado to false only in cmdOk_Click.
bool frmDocumentation::Show(Xml::Node &oNodos, const Xml::Node &oLanguages)
{
    frmDocumentation dialog;
    dialog.setONodos(oNodos);
    dialog.setOLanguages(oLanguages);
    dialog.exec();
    return dialog.Cancelado();
}

void frmDocumentation::limitFontBox(QWidget *bar)
{
    // The font box would otherwise be as wide as the longest font name.
    if (auto *fonts = bar->findChild<QComboBox *>(QStringLiteral("ID_Font")))
        fonts->setMaximumWidth(fonts->fontMetrics().averageCharWidth() * 22);
}

void frmDocumentation::showEvent(QShowEvent *event)
{
    Widgets::BorderlessDialog::showEvent(event);
    // Only the first show loads the languages. LoadLanguages clears bLoading, and the constructor
    // left sCurrentLanguage empty.
    if (bLoading && sCurrentLanguage.isEmpty())
        DialogLook::guard(this, QStringLiteral(" frmDocumentation.Form_Activate() "))([&] { LoadLanguages(); });
}

QString frmDocumentation::GetDescriptionInLanguage(const QString &pLang) const
{
    return Com::trail(u" frmDocumentation.GetDescriptionInLanguage() ", [&] {
        const Xml::Node entry = LanguageEntries::find(ElementValues::need(m_oNodos, LanguagesPath), pLang);
        // A language without an entry has no description, so the empty string is returned.
        return entry ? ElementValues::text(entry, QStringLiteral("Description")) : QString();
    });
}

void frmDocumentation::FillLanguages()
{
    Com::trail(u" frmDocumentation.FillLanguages() ", [&] {
        QStringList ids;
        // The language box lists the settings' languages from m_oLanguages, not those stored in
        // the documentation.
        for (const Xml::Node &language : LanguageEntries::all(m_oLanguages))
            ids.append(LanguageEntries::idOf(language));
        const Toolbar::ToolPtr box = m_tools->Tools().Item(QStringLiteral("ID_Languages"));
        box->setItems(ids);
        // No language is selected yet; MergeLanguages picks one.
        box->setText(QString());
        ToolbarDocumentation->refresh();
        // Without any configured language there is nowhere to keep a text.
        txtDocumentation->setEnabled(!ids.isEmpty());
    });
}

void frmDocumentation::MergeLanguages()
{
    Com::trail(u" frmDocumentation.MergeLanguages() ", [&] {
        // The box is emptied first, so a display language missing from the language box leaves it
        // empty.
        showText(QString());
        // General::MergeLanguages works on m_oNodos and m_oLanguages, receives the settings'
        // DocLanguage pattern through a callback, and returns the language to display.
        const QString display = General::MergeLanguages(m_oNodos, m_oLanguages, [] {
            return Ilbrand::cSettings().GetPattern(QStringLiteral("DocLanguage"));
        });
        sDisplayLanguage = display;
        // The display language is selected only if the language box lists it.
        if (m_tools->Tools().Item(QStringLiteral("ID_Languages"))->items().contains(display)) {
            setToolText(QStringLiteral("ID_Languages"), display);
            showText(GetDescriptionInLanguage(display));
        }
        // If it is not listed, the box text stays empty, so sCurrentLanguage is empty and
        // SaveDescriptionData saves nothing until a language is picked.
        sCurrentLanguage = toolText(QStringLiteral("ID_Languages"));
    });
}

void frmDocumentation::LoadLanguages()
{
    Com::trail(u" frmDocumentation.LoadLanguages() ", [&] {
        // bLoading spans the fill and the merge, so the text they put in the box is not saved
        // back.
        bLoading = true;
        FillLanguages();
        MergeLanguages();
        bLoading = false;
        // ChangeLanguage reads the caption during construction, but the title is set only here.
        setWindowTitle(m_myCaption);
        UpdateToolStates();
    });
}

void frmDocumentation::SaveDescriptionData()
{
    Com::trail(u" frmDocumentation.SaveDescriptionData() ", [&] {
        // Without a current language the text has nowhere to go.
        if (sCurrentLanguage.isEmpty())
            return;
        // A text shown but never changed keeps its stored form, also what the box cannot show.
        if (txtDocumentation->document()->isModified() && !m_textCut)
            SetDescriptionInLanguage(sCurrentLanguage, Rtf::write(*txtDocumentation->document()));
        // While the shown language is also the display language, each save clears the default
        // marks and marks it again.
        if (sDisplayLanguage == sCurrentLanguage) {
            ClearDefaultLanguage();
            SetLanguageAsDefault(sDisplayLanguage);
        }
    });
}

void frmDocumentation::SetDefaultForDisplay()
{
    Com::trail(u" frmDocumentation.SetDefaultForDisplay() ", [&] {
        // The language box's current language becomes the display language and is marked as
        // default at once.
        sDisplayLanguage = toolText(QStringLiteral("ID_Languages"));
        ClearDefaultLanguage();
        SetLanguageAsDefault(sDisplayLanguage);
    });
}

void frmDocumentation::UpdateToolStates()
{
    Com::trail(u" frmDocumentation.UpdateToolStates() ", [&] {
        // The checks and texts set below must run no command and must not refresh again through
        // txtDocumentation_SelChange.
        const QScopedValueRollback updating(bUpdatingTools, true);
        const QTextCursor cursor = txtDocumentation->textCursor();
        Toolbar::ToolCollection &tools = m_tools->Tools();
        // Refreshing the tables re-evaluates every rule. For example, Cut and Copy become enabled
        // once text is selected.
        m_commands->refresh();
        m_boxes->refresh();

        const SelectionFormat format = selectionFormat(cursor);
        // A property that differs across the selection has no value and is shown unchecked.
        tools.Item(QStringLiteral("ID_Bold"))->setChecked(format.bold.value_or(false));
        tools.Item(QStringLiteral("ID_Italic"))->setChecked(format.italic.value_or(false));
        tools.Item(QStringLiteral("ID_Underline"))->setChecked(format.underline.value_or(false));
        // A justified or mixed alignment leaves the three alignment tools as they were.
        if (format.alignment) {
            tools.Item(QStringLiteral("ID_Left"))->setChecked(*format.alignment == 0);
            tools.Item(QStringLiteral("ID_Right"))->setChecked(*format.alignment == 1);
            tools.Item(QStringLiteral("ID_Center"))->setChecked(*format.alignment == 2);
        }
        if (format.fontName)
            tools.Item(QStringLiteral("ID_Font"))->setText(*format.fontName);
        // The size box gets whole numbers: 9.75 shows as 10, 10.5 as 10, and 11.5 as 12.
        if (format.fontSize)
            tools.Item(QStringLiteral("ID_Size"))->setText(sizeText(*format.fontSize));
        ToolbarDocumentation->refresh();
    });
}

void frmDocumentation::FindText(const QString &Textfind)
{
    Com::trail(u" frmDocumentation.FindText() ", [&] {
        const QTextCursor selection = txtDocumentation->textCursor();
        const int start = selection.selectionStart();
        const int length = selection.selectionEnd() - start;
        // The search starts at 0 only for a caret at the very start with nothing selected.
        // Otherwise it starts one past the selection's start, so a match selected at 5..8 searches
        // from 6.
        const int from = start + length == 0 ? start : start + 1;
        const QTextCursor found = txtDocumentation->document()->find(Textfind, from);
        // When nothing is found, the selection stays as it was.
        if (!found.isNull())
            txtDocumentation->setTextCursor(found);
    });
}

qint32 frmDocumentation::ShowColorDialog()
{
    try {
        // A cancelled dialog gives no value. That case and an error both return -1, which the
        // callers take as no colour.
        const std::optional<qint32> colour = Outside::Prompts::current().ShowColor();
        return colour.value_or(-1);
    } catch (const Com::ComError &) {
        return -1;
    }
}

void frmDocumentation::ToolbarDocumentation_ToolClick(const QString &id)
{
    // Tool events raised while the form sets tool states run nothing; only user clicks reach the
    // command table.
    if (!bUpdatingTools)
        m_commands->run(id);
}

void frmDocumentation::ToolbarDocumentation_ComboCloseUp(const QString &id)
{
    // Close-ups are not filtered by bUpdatingTools. The boxes' editable rule still applies through
    // the table.
    m_boxes->run(id);
}

void frmDocumentation::ToolbarDocumentation_CtlClick(const QString &id)
{
    DialogLook::guard(this, QStringLiteral(" frmDocumentation.ToolbarDocumentation_CtlClick() "))([&] {
        // Only a click on the language box counts, and not while the languages are loading.
        if (id != QLatin1String("ID_Languages") || bLoading)
            return;
        {
            // bLoading is held so the text shown next is not saved into the new language. The old
            // language needs no save, because each edit was saved when it was made.
            const QScopedValueRollback loading(bLoading, true);
            sCurrentLanguage = toolText(id);
            showText(QString());
            showText(GetDescriptionInLanguage(sCurrentLanguage));
        }
        // UpdateToolStates runs after bLoading is restored, so the bar reflects the newly shown
        // text.
        UpdateToolStates();
    });
}

void frmDocumentation::ToolbarDocumentation_ToolKeyPress(const QString &id, int &keyCode)
{
    DialogLook::guard(this, QStringLiteral(" frmDocumentation.ToolbarDocumentation_ToolKeyPress() "))([&] {
        // Only Enter, key code 13, in the find box triggers a search.
        if (id != QLatin1String("ID_FindWhat") || keyCode != 13)
            return;
        keyCode = 0;
        txtDocumentation->setFocus();
        // Searching from the text cursor starts after a selected match, so pressing Enter again
        // steps to the next match.
        const QTextCursor found = txtDocumentation->document()->find(toolText(id), txtDocumentation->textCursor());
        if (!found.isNull())
            txtDocumentation->setTextCursor(found);
    });
}

void frmDocumentation::txtDocumentation_Change()
{
    if (bLoading)
        return;
    // Each edit saves at once. While loading, the text being put in is not an edit.
    DialogLook::guard(this, QStringLiteral(" frmDocumentation.txtDocumentation_Change() "))([&] { SaveDescriptionData(); });
}

void frmDocumentation::txtDocumentation_SelChange()
{
    // Selection changes caused by UpdateToolStates itself do not refresh again.
    if (bUpdatingTools)
        return;
    DialogLook::guard(this, QStringLiteral(" frmDocumentation.txtDocumentation_SelChange() "))([&] { UpdateToolStates(); });
}

void frmDocumentation::cmdOk_Click()
{
    DialogLook::guard(this, QStringLiteral(" frmDocumentation.cmdOk_Click() "))([&] {
        // The last text is saved before Cancelado is cleared and the dialog accepted.
        SaveDescriptionData();
        setCancelado(false);
        accept();
    });
}

void frmDocumentation::cut()
{
    QTextCursor cursor = txtDocumentation->textCursor();
    if (!cursor.hasSelection())
        return;
    // Cut copies the selection first and then removes that same selection.
    copy();
    cursor.removeSelectedText();
}

void frmDocumentation::copy()
{
    const QTextCursor cursor = txtDocumentation->textCursor();
    if (!cursor.hasSelection())
        return;
    // The clipboard takes ownership of the mime data.
    auto *data = new QMimeData;
    // The RTF goes out as Latin-1 bytes, with the plain text alongside for targets that cannot
    // read RTF.
    data->setData(RtfMime, Rtf::write(cursor).toLatin1());
    data->setText(cursor.selection().toPlainText());
    QGuiApplication::clipboard()->setMimeData(data);
}

// The clipboard's RTF when it has some, else its plain text; an empty clipboard leaves the
// selection alone.
void frmDocumentation::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    QTextCursor cursor = txtDocumentation->textCursor();
    // The two RTF types are tried in order. The first one present is inserted at the cursor and
    // ends the paste.
    for (const QString &format : {RtfMime, RtfMimeAlternative}) {
        if (data->hasFormat(format)) {
            Rtf::insert(QString::fromLatin1(data->data(format)), cursor);
            // The cursor, now past the inserted text, becomes the box's caret.
            txtDocumentation->setTextCursor(cursor);
            return;
        }
    }
    // Plain text is inserted only when it is not empty.
    if (data->hasText() && !data->text().isEmpty()) {
        cursor.insertText(data->text());
        txtDocumentation->setTextCursor(cursor);
    }
}

void frmDocumentation::setSelectionColour(qint32 colour)
{
    QTextCharFormat change;
    // colorFromLong turns the stored colour number into the foreground colour.
    change.setForeground(Widgets::colorFromLong(colour));
    txtDocumentation->mergeCurrentCharFormat(change);
}

QString frmDocumentation::toolText(const QString &id) const
{
    return m_tools->Tools().Item(id)->text();
}

void frmDocumentation::setToolText(const QString &id, const QString &text)
{
    // Setting a tool's text must not run its command.
    const QScopedValueRollback updating(bUpdatingTools, true);
    m_tools->Tools().Item(id)->setText(text);
    ToolbarDocumentation->refresh();
}

void frmDocumentation::showText(const QString &description)
{
    // Read apart first: a document without a view is not laid out.
    QTextDocument read;
    Rtf::read(description, read);
    const QString plain = read.toPlainText();
    // Com::shownText gives the text as it will be shown, cut with the note MsgTextCut when it is
    // too long. A changed length is how a cut is detected.
    const QString shown = Com::shownText(plain, MsgTextCut);
    m_textCut = shown.size() != plain.size();
    // A cut text is read-only, and the editable rule also disables every tool that changes text.
    txtDocumentation->setReadOnly(m_textCut);
    if (m_textCut)
        txtDocumentation->setPlainText(shown);
    else
        Rtf::read(description, *txtDocumentation->document());
    // The modified flag is cleared so SaveDescriptionData writes nothing until the user edits. The
    // text just loaded keeps its stored form.
    txtDocumentation->document()->setModified(false);
}

} // namespace Olmeret
