/*
 * A dialog for the description languages held in the Languages node. The user can add and delete
 * languages and pick the default one; each change goes both to the tree and, through
 * DocumentationLanguages, to the node. The first show runs Form_Load, which paints the skin, reads
 * the localized captions and messages, and fills the tree from the node. Each tree item carries
 * its upper-cased identifier under KeyRole, and mDefaultLanguage holds that key for the default
 * language or stays empty. Buttons, double clicks and the Insert, Delete and Enter keys all reach
 * the same three actions through act, and OK closes only once a default is set.
 */
#include "designer/catalog/frmLanguageDoc.h"

#include "designer/catalog/DocumentationLanguages.h"
#include "designer/shell/AppTitle.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "designer/shell/Pictures.h"
#include "designer/shell/SkinWindow.h"
#include "designer/shell/frmInputDialog.h"
#include "platform/com/Convert.h"
#include "platform/com/RuntimeError.h"
#include "platform/com/Trail.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/OkCancelRow.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"
#include "settings/cSkin.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Halvane {

namespace {

// The dialog's object name and the section of the language file that its captions and messages
// come from.
const QString Section = QStringLiteral("frmLanguageDoc");
// The item data role holding a language's upper-cased key; every lookup compares this key, never
// the shown text.
constexpr int KeyRole = Qt::UserRole;

// Builds one picture button for the toolbar; autoDefault is off so a focused toolbar button does
// not take over Enter as the dialog's default button.
QPushButton *pictureButton(QWidget *parent, const char *name, const char *picture, const char *tip)
{
    auto *created = new QPushButton(parent);
    created->setObjectName(QLatin1String(name));
    created->setIcon(Pictures::picture(QLatin1String(picture)));
    created->setToolTip(QString::fromLatin1(tip));
    created->setAutoDefault(false);
    return created;
}

} // namespace

frmLanguageDoc::frmLanguageDoc(QWidget *parent) : Widgets::BorderlessDialog(parent)
{
    setObjectName(Section);
    setWindowTitle(QStringLiteral(" Documentation Languages"));
    resize(320, 340);

    panelToolbar = new QFrame(clientArea());
    panelToolbar->setObjectName(QStringLiteral("panelToolbar"));
    cmdNew = pictureButton(panelToolbar, "cmdNew", "NewLanguage", "New language (Insert)");
    cmdDelete = pictureButton(panelToolbar, "cmdDelete", "DeleteLanguage", "Delete language (Delete)");
    cmdSetAsDefault = pictureButton(panelToolbar, "cmdSetAsDefault", "Flag", "Set as default (Enter)");
    auto *tools = new QHBoxLayout(panelToolbar);
    tools->setContentsMargins(2, 2, 2, 2);
    tools->addWidget(cmdNew);
    tools->addWidget(cmdDelete);
    tools->addWidget(cmdSetAsDefault);
    tools->addStretch();

    panelLanguage = new QFrame(clientArea());
    panelLanguage->setObjectName(QStringLiteral("panelLanguage"));
    panelLanguage->setFrameShape(QFrame::StyledPanel);
    TreeLanguages = new QTreeWidget(panelLanguage);
    TreeLanguages->setObjectName(QStringLiteral("TreeLanguages"));
    TreeLanguages->setHeaderHidden(true);
    TreeLanguages->setRootIsDecorated(false);
    TreeLanguages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tree's key presses pass through eventFilter, which maps Insert, Delete and Enter onto
    // the toolbar actions.
    TreeLanguages->installEventFilter(this);
    auto *framed = new QVBoxLayout(panelLanguage);
    framed->setContentsMargins(4, 4, 4, 4);
    framed->addWidget(TreeLanguages);

    const Widgets::OkCancelRow buttons =
        Widgets::okCancelRow(this, clientArea(), QStringLiteral("Ok"), QStringLiteral("Cancel"));
    cmdOk = buttons.ok;
    cmdCancel = buttons.cancel;

    auto *layout = new QVBoxLayout(clientArea());
    layout->addWidget(panelToolbar);
    layout->addWidget(panelLanguage, 1);
    layout->addLayout(buttons.row);
    // Tab runs from the list through the toolbar to OK and Cancel.
    setTabOrder(TreeLanguages, cmdNew);
    setTabOrder(cmdNew, cmdDelete);
    setTabOrder(cmdDelete, cmdSetAsDefault);
    setTabOrder(cmdSetAsDefault, cmdOk);
    setTabOrder(cmdOk, cmdCancel);

    // Every user action goes through act, so an exception thrown by the action is reported instead
    // of escaping the slot.
    connect(cmdNew, &QPushButton::clicked, this, [this] { act(" frmLanguageDoc.cmdNew_Click() ", &frmLanguageDoc::AddLanguage); });
    connect(cmdDelete, &QPushButton::clicked, this,
            [this] { act(" frmLanguageDoc.cmdDelete_Click() ", &frmLanguageDoc::DeleteLanguage); });
    connect(cmdSetAsDefault, &QPushButton::clicked, this,
            [this] { act(" frmLanguageDoc.cmdSetAsDefault_Click() ", &frmLanguageDoc::SetAsDefault); });
    connect(TreeLanguages, &QTreeWidget::itemDoubleClicked, this,
            [this] { act(" frmLanguageDoc.TreeLanguages_DblClick() ", &frmLanguageDoc::SetAsDefault); });
    // OK is connected directly; cmdOk_Click decides whether the dialog may close.
    connect(cmdOk, &QPushButton::clicked, this, &frmLanguageDoc::cmdOk_Click);
}

void frmLanguageDoc::act(const char *label, void (frmLanguageDoc::*action)())
{
    // The label names the event that started the action, and guard reports any error under it.
    General::guard(QLatin1String(label), true)([&] { (this->*action)(); });
}

void frmLanguageDoc::showEvent(QShowEvent *event)
{
    // Form_Load runs only on the first show, so the tree lists what setLanguages gave before
    // show(); later shows keep the tree as the user left it.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    Widgets::BorderlessDialog::showEvent(event);
}

bool frmLanguageDoc::eventFilter(QObject *watched, QEvent *event)
{
    // Only plain or keypad keys on the tree are taken; returning true consumes the key, so neither
    // the tree nor the dialog handles it again.
    if (watched == TreeLanguages && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            switch (key->key()) {
            case Qt::Key_Insert:
                act(" frmLanguageDoc.TreeLanguages_KeyUp() ", &frmLanguageDoc::AddLanguage);
                return true;
            case Qt::Key_Delete:
                act(" frmLanguageDoc.TreeLanguages_KeyUp() ", &frmLanguageDoc::DeleteLanguage);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                act(" frmLanguageDoc.TreeLanguages_KeyUp() ", &frmLanguageDoc::SetAsDefault);
                return true;
            default:
                break;
            }
        }
    }
    // Every other event goes on to the base dialog.
    return Widgets::BorderlessDialog::eventFilter(watched, event);
}

void frmLanguageDoc::Form_Load()
{
    ChangeSettings();
    // A language that cannot be shown ends the filling; the dialog opens with the ones before it.
    General::guard(QStringLiteral(" frmLanguageDoc.Form_Load() "), false)([&] {
        // If ChangeLanguage throws, FillTree never runs and the tree stays empty.
        ChangeLanguage();
        FillTree();
    });
}

void frmLanguageDoc::ChangeSettings()
{
    using Ilbrand::cSkin;
    using Widgets::Paint;
    General::skinWindow(this, QStringLiteral(" frmLanguageDoc.ChangeSettings() "), windowTitle(),
                        {{Paint::Fore, &cSkin::GetColorFont, {u"cmdOk", u"cmdCancel"}},
                         {Paint::Back, &cSkin::GetFormBackColor, {u""}},
                         {Paint::Back, &cSkin::GetToolbarBackColor, {u"panelToolbar", u"cmdSetAsDefault", u"cmdNew",
                                                                     u"cmdDelete"}},
                         {Paint::Back, &cSkin::GetTabBackColor, {u"panelLanguage"}},
                         {Paint::Back, &cSkin::GetButtonBackColor, {u"cmdOk", u"cmdCancel"}}});
}

void frmLanguageDoc::ChangeLanguage()
{
    Com::trail(u" frmLanguageDoc.ChangeLanguage() ", [&] {
        const std::unique_ptr<Outside::LanguageManager> language = General::CurrentLanguage();
        // Without a current language, the built-in captions stay and the message fields stay
        // empty.
        if (!language)
            return;
        const Widgets::TextLookup texts = Widgets::sectionTexts(*language, Section);
        Widgets::applyTexts(this, texts, QStringLiteral(" "));
        // The prompt and message texts come from the same section as the captions.
        Widgets::readTexts(texts, {{u"MsgDeleteLanguage", &msgDeleteLanguage},
                                   {u"MsgMustExistOneLanguage", &msgMustExistOneLanguage},
                                   {u"MsgNoDefaultLanguageSelected", &msgNoDefaultLanguageSelected},
                                   {u"MsgPromptNewLanguage", &msgPromptNewLanguage}});
    });
}

bool frmLanguageDoc::ExistLanguage(const QString &id) const
{
    // The id is upper-cased first, so "en" and "EN" count as one language.
    return nodeOf(Com::vbUCase(id)) != nullptr;
}

// Scans the top-level items in order and compares the key exactly, so callers pass an already
// upper-cased key; returns nullptr when nothing matches.
QTreeWidgetItem *frmLanguageDoc::nodeOf(const QString &key) const
{
    for (int i = 0; i < TreeLanguages->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = TreeLanguages->topLevelItem(i);
        if (node->data(0, KeyRole).toString() == key)
            return node;
    }
    return nullptr;
}

QTreeWidgetItem *frmLanguageDoc::addNode(const QString &id)
{
    const QString key = Com::vbUCase(id);
    // Keys are unique: two identifiers that differ only in letter case cannot both be listed.
    if (nodeOf(key))
        throw Com::ComError(Com::ErrKeyExists, QStringLiteral("The description language \"") + id
                                                   + QStringLiteral("\" is listed twice."));
    // The shown text keeps the identifier as it was typed or stored; only the key is upper-cased.
    auto *node = new QTreeWidgetItem(TreeLanguages, {id});
    node->setData(0, KeyRole, key);
    return node;
}

void frmLanguageDoc::markDefault(QTreeWidgetItem *node, bool isDefault)
{
    // Bold text together with the SELECTED picture marks the default; passing false removes both.
    QFont font = node->font(0);
    font.setBold(isDefault);
    node->setFont(0, font);
    node->setIcon(0, isDefault ? Pictures::picture(QStringLiteral("SELECTED")) : QIcon());
}

void frmLanguageDoc::FillTree()
{
    Com::trail(u" frmLanguageDoc.FillTree() ", [&] {
        // Both the tree and mDefaultLanguage are cleared, so the default is taken only from the
        // node's entries.
        TreeLanguages->clear();
        mDefaultLanguage.clear();
        // An unset node is an error rather than an empty list.
        if (!m_languages)
            throw Com::ComError(Com::ErrObjectNotSet, QStringLiteral("No description languages were given."));
        for (const Xml::Node &language : DocumentationLanguages::languagesOf(m_languages)) {
            const DocumentationLanguages::Entry entry = DocumentationLanguages::entryOf(language);
            // A duplicate key throws from addNode, and the tree keeps the entries added before it.
            QTreeWidgetItem *node = addNode(entry.id);
            // If several entries are flagged as default, each one is shown bold and
            // mDefaultLanguage ends up with the last.
            if (entry.isDefault) {
                mDefaultLanguage = node->data(0, KeyRole).toString();
                markDefault(node, true);
            }
        }
    });
}

void frmLanguageDoc::AddLanguage()
{
    QString id;
    QString title = General::AppTitle();
    // A cancelled prompt adds nothing.
    if (!General::InputDialog(msgPromptNewLanguage, id, title, QString()))
        return;
    // An identifier already listed, letter case aside, is silently ignored.
    if (ExistLanguage(id))
        return;
    // addNode cannot find a duplicate here, since ExistLanguage has just ruled the key out; the
    // tree item is added before the node changes.
    addNode(id);
    DocumentationLanguages::add(m_languages, id);
}

void frmLanguageDoc::DeleteLanguage()
{
    Outside::Prompts &prompts = Outside::Prompts::current();
    // At least one language must remain, so with fewer than two items the user is told and nothing
    // is deleted.
    if (TreeLanguages->topLevelItemCount() < 2) {
        prompts.MsgBox(msgMustExistOneLanguage, Outside::vbInformation, General::AppTitle());
        return;
    }
    QTreeWidgetItem *node = TreeLanguages->currentItem();
    // Acts only on a current item that is also selected.
    if (!node || !node->isSelected())
        return;
    // The question defaults to No, so pressing Enter keeps the language.
    const qint32 answer = prompts.MsgBox(msgDeleteLanguage + QStringLiteral(" '") + node->text(0) + QStringLiteral("' ?"),
                                         Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2,
                                         General::AppTitle());
    if (answer != Outside::vbYes)
        return;
    DocumentationLanguages::remove(m_languages, node->text(0));
    // Deleting the default leaves no default, and OK then refuses to close until another language
    // is set.
    if (node->data(0, KeyRole).toString() == mDefaultLanguage)
        mDefaultLanguage.clear();
    delete node;
}

void frmLanguageDoc::SetAsDefault()
{
    QTreeWidgetItem *node = TreeLanguages->currentItem();
    if (!node || !node->isSelected())
        return;
    // The old default is cleared in the node and unmarked in the tree before the new one is set,
    // so at most one item shows as default.
    if (!mDefaultLanguage.isEmpty()) {
        DocumentationLanguages::clearDefault(m_languages);
        if (QTreeWidgetItem *previous = nodeOf(mDefaultLanguage))
            markDefault(previous, false);
    }
    mDefaultLanguage = node->data(0, KeyRole).toString();
    DocumentationLanguages::setDefault(m_languages, node->text(0));
    markDefault(node, true);
}

void frmLanguageDoc::cmdOk_Click()
{
    // Without a default the user is told, and the dialog stays open with Cancelado unchanged.
    if (mDefaultLanguage.isEmpty()) {
        Outside::Prompts::current().MsgBox(msgNoDefaultLanguageSelected, Outside::vbInformation, General::AppTitle());
        return;
    }
    setCancelado(false);
    accept();
}

} // namespace Halvane
