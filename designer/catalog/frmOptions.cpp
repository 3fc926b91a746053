/*
 * A tabbed options dialog over the application settings: folder paths, installed application
 * languages, skins, recently used files, synchronization servers and connection settings.
 * setVisible loads it once, before the first show: skin colours, localized captions, a width that
 * fits every language's tab captions, and then each page, filled from cSettings or
 * OptionsSettings. Choosing a language or skin only bolds its row and records it in a Selected
 * field. The Apply buttons write that choice to the settings at once and announce it through
 * m_oNotifier. OK gathers every page into one OptionsPages for OptionsSettings::accept; Cancel
 * leaves in place whatever Apply has already written.
 */
#include "designer/catalog/frmOptions.h"

#include "designer/shell/AppTitle.h"
#include "designer/shell/ErrorReport.h"
#include "designer/shell/LanguageStep.h"
#include "designer/shell/Pictures.h"
#include "designer/shell/SkinWindow.h"
#include "platform/com/Convert.h"
#include "platform/com/Trail.h"
#include "platform/outside/ApplicationNotifier.h"
#include "platform/outside/Encode.h"
#include "platform/outside/Prompts.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"
#include "settings/cSettings.h"
#include "settings/cSkin.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <climits>

namespace Halvane {

namespace {

// The dialog's object name and the language-file section that its captions, messages and tab texts
// are read from.
const QString Section = QStringLiteral("frmOptions");
// The item data role holding each path node's key, which pathOf and EditLabelPaths compare.
constexpr int KeyRole = Qt::UserRole;

// The tabs of ssOptions in order: key and built-in caption.
struct Tab {
    // Joined to "ssOptionsTab", this gives both the page's object name and the text key
    // widenForTabs looks up.
    const char *key;
    // Used at construction, and whenever a language file has no text for the tab.
    const char *caption;
};
// The order must match the pages list in the constructor, since both are indexed by the same tab
// position.
constexpr Tab Tabs[] = {
    {"Paths", "Paths"},
    {"Languages", "Application Languages"},
    {"Skins", "Skins"},
    {"RecentUsed", "Recent Used Files"},
    {"Servers", "Synchronization Servers"},
    {"Connection", "Connection Settings"},
};

// Sets the object name that the skin lists in ChangeSettings match widgets by, and returns the
// widget so that creating and naming fit one expression.
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The style's own hint leaves a long caption touching the button's edges.
class OptionsButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    QSize sizeHint() const override
    {
        // Adds two average character widths, about one on each side of the caption.
        return QPushButton::sizeHint() + QSize(2 * fontMetrics().averageCharWidth(), 0);
    }
    // The minimum equals the hint, so a layout cannot squeeze the caption back against the edges.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

QPushButton *button(const char *name, const char *caption)
{
    auto *created = named(new OptionsButton(QString::fromLatin1(caption)), name);
    // With autoDefault off on every button made here, only cmdOk acts as the default for Enter.
    created->setAutoDefault(false);
    return created;
}

// A one-column list of entries with a picture each; the grids' rows are not edited in place.
QTableWidget *grid(const char *name)
{
    // Zero rows and one column; rows come from addRow.
    auto *created = named(new QTableWidget(0, 1), name);
    created->horizontalHeader()->setStretchLastSection(true);
    created->horizontalHeader()->hide();
    created->verticalHeader()->hide();
    created->setSelectionBehavior(QAbstractItemView::SelectRows);
    created->setSelectionMode(QAbstractItemView::SingleSelection);
    created->setEditTriggers(QAbstractItemView::NoEditTriggers);
    created->setShowGrid(false);
    // Tab leaves the grid instead of moving between its cells.
    created->setTabKeyNavigation(false);
    return created;
}

QFont rowFont(bool bold)
{
    // Rows use the application font at 8 points; bold marks the selected or current entry.
    QFont font = QApplication::font();
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}

void addRow(QTableWidget *table, const QString &text, const QString &picture, bool bold)
{
    const int row = table->rowCount();
    table->insertRow(row);
    auto *item = new QTableWidgetItem(Pictures::picture(picture), text);
    item->setFont(rowFont(bold));
    // Enabled and selectable but not editable, so a row's text changes only through code.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table->setItem(row, 0, item);
}

void setBold(QTableWidgetItem *item, bool bold)
{
    item->setFont(rowFont(bold));
}

// Returns the first-column text of each row, top to bottom; it expects every row to have an item,
// as addRow gives it.
QStringList rowsOf(const QTableWidget *table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows.append(table->item(row, 0)->text());
    return rows;
}

// A "|"-separated listing: an empty text lists nothing.
QStringList listedIn(const QString &listing)
{
    // Splitting an empty string would give one empty entry, which would then show as a blank row.
    return listing.isEmpty() ? QStringList() : listing.split(QLatin1Char('|'));
}

// The texts of an installed language, or nothing when its file does not load.
std::unique_ptr<Outside::LanguageManager> languageTexts(const QString &language, const QString &folder)
{
    auto texts = std::make_unique<Outside::LanguageManager>();
    // A false return and a ComError both give nullptr; any other exception passes on to the
    // caller.
    try {
        if (texts->LoadLanguage(language, folder))
            return texts;
    } catch (const Com::ComError &) {
        // Applying that language keeps the built-in captions, which the tab bar measures already.
    }
    return nullptr;
}

// Wide enough that every tab caption shows whole in each installed language. Taken before the
// dialog shows: a shown window that grows when another language is applied sends the window
// manager a place with its size, and where Qt has not yet learnt where the window manager put it,
// that place is the screen's corner.
void widenForTabs(QWidget &window, QTabWidget &tabs)
{
    QTabBar *bar = tabs.tabBar();
    // The shown captions are saved so they can be restored after every language has been measured.
    QStringList shown;
    for (int i = 0; i < tabs.count(); ++i)
        shown.append(tabs.tabText(i));
    // Starts from the tab bar's width under the current captions.
    int widest = bar->sizeHint().width();
    const Ilbrand::cSettings settings;
    const QString folder = settings.GetPathLanguages();
    for (const QString &language : listedIn(settings.GetLanguagesInstalled(QStringLiteral("|")))) {
        const std::unique_ptr<Outside::LanguageManager> texts = languageTexts(language, folder);
        if (!texts)
            continue;
        for (int i = 0; i < tabs.count(); ++i) {
            const QString key = QStringLiteral("ssOptionsTab") + QLatin1String(Tabs[i].key);
            // A key missing from the file falls back to the built-in caption, so that tab measures
            // as it does by default.
            bar->setTabText(i, texts->FindText(Section, key).value_or(QLatin1String(Tabs[i].caption)));
        }
        widest = qMax(widest, bar->sizeHint().width());
    }
    for (int i = 0; i < tabs.count(); ++i)
        bar->setTabText(i, shown.at(i));
    // The window needs its own width beyond the tab widget, plus the widest tab bar and 8 pixels.
    // For example, a 660-wide window with a 640-wide tab widget and a widest bar of 700 needs 660
    // - 640 + 700 + 8 = 728. The window only ever grows here.
    const int needed = window.width() - tabs.width() + widest + 8;
    if (window.width() < needed)
        window.resize(needed, window.height());
}

bool isEnter(const QKeyEvent *key)
{
    // Takes both the main Return key and the keypad Enter.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

frmOptions::frmOptions(QWidget *parent) : Widgets::BorderlessDialog(parent)
{
    setObjectName(Section);
    setWindowTitle(QStringLiteral(" Options"));
    // Starting size; widenForTabs may widen it during loading.
    resize(660, 420);

    treePaths = named(new QTreeWidget, "treePaths");
    treePaths->setHeaderHidden(true);
    treePaths->setEditTriggers(QAbstractItemView::NoEditTriggers);

    dtLanguages = grid("dtLanguages");
    cmdSelectLanguage = button("cmdSelectLanguage", "Select &Language");
    cmdApplyLanguage = button("cmdApplyLanguage", "&Apply");
    dtSkins = grid("dtSkins");
    cmdSelectSkin = button("cmdSelectSkin", "Select S&kin");
    cmdApply = button("cmdApply", "A&pply");
    lstvMRU = named(new QListWidget, "lstvMRU");
    cmdDeleteMRU = button("cmdDeleteMRU", "&Delete");
    dtServers = grid("dtServers");
    cmdDeleteServer = button("cmdDeleteServer", "&Delete");

    lblTimeOut = named(new QLabel(QStringLiteral("&Time Out")), "lblTimeOut");
    pvTimeOut = named(new QSpinBox, "pvTimeOut");
    // The only upper bound is the int range; 0 stands for the server's own value, as lblTimeOut2
    // says.
    pvTimeOut->setRange(0, INT_MAX);
    lblTimeOut->setBuddy(pvTimeOut);
    lblTimeOut2 = named(new QLabel(QStringLiteral("(Seconds, 0: Default Server Value)")), "lblTimeOut2");
    chkUseSSL = named(new QCheckBox(QStringLiteral("Use &SSL")), "chkUseSSL");
    chkUseProxy = named(new QCheckBox(QStringLiteral("Use &Proxy")), "chkUseProxy");
    fraProxy = named(new QGroupBox(QStringLiteral("Proxy Settings")), "fraProxy");
    lblProxyServer = named(new QLabel(QStringLiteral("Ser&ver")), "lblProxyServer");
    txtProxyServer = named(new QLineEdit, "txtProxyServer");
    lblProxyPort = named(new QLabel(QStringLiteral("Po&rt")), "lblProxyPort");
    txtProxyPort = named(new QLineEdit, "txtProxyPort");
    lblProxyUser = named(new QLabel(QStringLiteral("&User")), "lblProxyUser");
    txtProxyUser = named(new QLineEdit, "txtProxyUser");
    lblProxyPassword = named(new QLabel(QStringLiteral("Pass&word")), "lblProxyPassword");
    txtProxyPassword = named(new QLineEdit, "txtProxyPassword");
    // The deciphered password is never shown in clear.
    txtProxyPassword->setEchoMode(QLineEdit::Password);
    lblProxyServer->setBuddy(txtProxyServer);
    lblProxyPort->setBuddy(txtProxyPort);
    lblProxyUser->setBuddy(txtProxyUser);
    lblProxyPassword->setBuddy(txtProxyPassword);

    cmdOk = named(new QPushButton(QStringLiteral("&Ok")), "cmdOk");
    // cmdOk is the default button, and eventFilter takes Enter on the lists so that it acts there
    // instead of pressing OK.
    cmdOk->setDefault(true);
    cmdCancel = button("cmdCancel", "&Cancel");

    // The pages, in the order of the tabs.
    auto buttonColumn = [](std::initializer_list<QPushButton *> buttons) {
        auto *column = new QVBoxLayout;
        for (QPushButton *each : buttons)
            column->addWidget(each);
        column->addStretch();
        return column;
    };
    // Puts a list on the left with an optional button column at its right; the list takes all
    // spare width.
    auto page = [](QWidget *list, QLayout *buttons) {
        auto *widget = new QWidget;
        auto *layout = new QHBoxLayout(widget);
        layout->addWidget(list, 1);
        if (buttons)
            layout->addLayout(buttons);
        return widget;
    };
    auto *proxyLayout = new QGridLayout(fraProxy);
    proxyLayout->addWidget(lblProxyServer, 0, 0);
    proxyLayout->addWidget(txtProxyServer, 0, 1);
    proxyLayout->addWidget(lblProxyPort, 1, 0);
    proxyLayout->addWidget(txtProxyPort, 1, 1);
    proxyLayout->addWidget(lblProxyUser, 2, 0);
    proxyLayout->addWidget(txtProxyUser, 2, 1);
    proxyLayout->addWidget(lblProxyPassword, 3, 0);
    proxyLayout->addWidget(txtProxyPassword, 3, 1);
    auto *connectionPage = new QWidget;
    auto *connectionLayout = new QGridLayout(connectionPage);
    connectionLayout->addWidget(lblTimeOut, 0, 0);
    connectionLayout->addWidget(pvTimeOut, 0, 1);
    connectionLayout->addWidget(lblTimeOut2, 0, 2);
    connectionLayout->addWidget(chkUseSSL, 1, 0, 1, 3);
    connectionLayout->addWidget(chkUseProxy, 2, 0, 1, 3);
    connectionLayout->addWidget(fraProxy, 3, 0, 1, 3);
    connectionLayout->setRowStretch(4, 1);
    connectionLayout->setColumnStretch(2, 1);

    ssOptions = named(new QTabWidget, "ssOptions");
    const QList<QWidget *> pages = {
        page(treePaths, nullptr),
        page(dtLanguages, buttonColumn({cmdSelectLanguage, cmdApplyLanguage})),
        page(dtSkins, buttonColumn({cmdSelectSkin, cmdApply})),
        page(lstvMRU, buttonColumn({cmdDeleteMRU})),
        page(dtServers, buttonColumn({cmdDeleteServer})),
        connectionPage,
    };
    // Each page is named "ssOptionsTab" plus its key, the same key that widenForTabs uses to find
    // its text.
    for (int i = 0; i < pages.size(); ++i) {
        pages[i]->setObjectName(QStringLiteral("ssOptionsTab") + QLatin1String(Tabs[i].key));
        ssOptions->addTab(pages[i], QString::fromLatin1(Tabs[i].caption));
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(clientArea());
    layout->addWidget(ssOptions, 1);
    layout->addLayout(buttons);

    setTabOrder(ssOptions, treePaths);
    setTabOrder(treePaths, dtLanguages);
    setTabOrder(dtLanguages, cmdSelectLanguage);
    setTabOrder(cmdSelectLanguage, cmdApplyLanguage);
    setTabOrder(cmdApplyLanguage, dtSkins);
    setTabOrder(dtSkins, cmdSelectSkin);
    setTabOrder(cmdSelectSkin, cmdApply);
    setTabOrder(cmdApply, lstvMRU);
    setTabOrder(lstvMRU, cmdDeleteMRU);
    setTabOrder(cmdDeleteMRU, dtServers);
    setTabOrder(dtServers, cmdDeleteServer);
    setTabOrder(cmdDeleteServer, pvTimeOut);
    setTabOrder(pvTimeOut, chkUseSSL);
    setTabOrder(chkUseSSL, chkUseProxy);
    setTabOrder(chkUseProxy, txtProxyServer);
    setTabOrder(txtProxyServer, txtProxyPort);
    setTabOrder(txtProxyPort, txtProxyUser);
    setTabOrder(txtProxyUser, txtProxyPassword);
    setTabOrder(txtProxyPassword, cmdOk);
    setTabOrder(cmdOk, cmdCancel);

    // Key presses on these five lists go to eventFilter, which handles Enter and Delete.
    for (QWidget *watched : std::initializer_list<QWidget *>{treePaths, dtLanguages, dtSkins, lstvMRU, dtServers})
        watched->installEventFilter(this);

    // A double click goes the same way as Enter: it opens a folder child for editing and leaves
    // roots alone.
    connect(treePaths, &QTreeWidget::itemDoubleClicked, this, [this] {
        General::guard(QStringLiteral(" frmOptions.EditLabelPaths() "), true)([&] { EditLabelPaths(); });
    });
    connect(dtLanguages, &QTableWidget::cellDoubleClicked, this, [this] { SelLanguage(); });
    connect(cmdSelectLanguage, &QPushButton::clicked, this, [this] { SelLanguage(); });
    connect(cmdApplyLanguage, &QPushButton::clicked, this, [this] {
        General::guard(QStringLiteral(" frmOptions.cmdApplyLanguage_Click() "), true)([&] { cmdApplyLanguage_Click(); });
    });
    connect(dtSkins, &QTableWidget::cellDoubleClicked, this, [this] { SelSkin(); });
    connect(cmdSelectSkin, &QPushButton::clicked, this, [this] {
        General::guard(QStringLiteral(" frmOptions.cmdSelectSkin_Click() "), true)([&] { SelSkin(); });
    });
    connect(cmdApply, &QPushButton::clicked, this, [this] {
        General::guard(QStringLiteral(" frmOptions.cmdApply_Click() "), true)([&] { cmdApply_Click(); });
    });
    connect(cmdDeleteMRU, &QPushButton::clicked, this, [this] { DeleteMRU(); });
    connect(cmdDeleteServer, &QPushButton::clicked, this, [this] { DeleteServer(); });
    // The proxy fields are enabled only while Use Proxy is checked.
    connect(chkUseProxy, &QCheckBox::toggled, this, [this](bool checked) { chkUseProxy_Click(checked); });
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        General::guard(QStringLiteral(" frmOptions.cmdOk_Click() "), true)([&] { cmdOk_Click(); });
    });
    // Cancel goes through the reject override below, so the button and any other reject() call
    // take the same path.
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::reject);
}

void frmOptions::setVisible(bool visible)
{
    // Loaded, and so sized, before its window is made and placed: a window resized or moved
    // once it is made may stand elsewhere for the window manager than for Qt.
    if (visible && !m_loaded) {
        // The flag makes loading run once; hiding and showing again keeps the pages as the user
        // left them.
        m_loaded = true;
        Form_Load();
    }
    Widgets::BorderlessDialog::setVisible(visible);
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    // A key that an in-place editor passed on to its list is the editor's.
    if (event->type() != QEvent::KeyPress || !static_cast<QWidget *>(watched)->hasFocus())
        return Widgets::BorderlessDialog::eventFilter(watched, event);
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Enter acts on the tree and the language and skin grids instead of pressing OK.
    if (isEnter(key)) {
        if (watched == treePaths) {
            General::guard(QStringLiteral(" frmOptions.EditLabelPaths() "), true)([&] { EditLabelPaths(); });
            return true;
        }
        if (watched == dtLanguages) {
            SelLanguage();
            return true;
        }
        if (watched == dtSkins) {
            SelSkin();
            return true;
        }
    }
    // Delete counts only without modifiers.
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
        if (watched == lstvMRU) {
            DeleteMRU();
            return true;
        }
        if (watched == dtServers) {
            DeleteServer();
            return true;
        }
    }
    // All other keys, and Enter or Delete on other lists, go on to the base dialog.
    return Widgets::BorderlessDialog::eventFilter(watched, event);
}

void frmOptions::Form_Load()
{
    // An error ends the opening: the dialog shows what was filled before it.
    General::guard(QStringLiteral(" frmOptions.Form_Load() "), false)([&] {
        ChangeSettings();
        ChangeLanguage();
        // Widening comes after ChangeLanguage, so the captions saved and restored are the current
        // language's ones.
        widenForTabs(*this, *ssOptions);
        FillPaths();
        FillLanguages();
        FillSkins();
        FillMRU();
        FillServers();
        FillConnection();
    });
}

void frmOptions::ChangeLanguage()
{
    Com::trail(u" frmOptions.ChangeLanguage() ", [&] {
        const std::unique_ptr<Outside::LanguageManager> language = General::CurrentLanguage();
        if (!language)
            return;
        const Widgets::TextLookup texts = Widgets::sectionTexts(*language, Section);
        Widgets::applyTexts(this, texts, QStringLiteral(" "));
        // Only the two confirmation messages are read here; the captions come from applyTexts.
        Widgets::readTexts(texts, {{u"MsgDeleteServer", &msgDeleteServer}, {u"MsgDeleteMRU", &msgDeleteMRU}});
    });
}

void frmOptions::ChangeSettings()
{
    using Ilbrand::cSkin;
    using Widgets::Paint;
    // Apart from the form background, every widget that gets a colour is named here by its object
    // name.
    General::skinWindow(this, QStringLiteral(" frmOptions.ChangeSettings() "),
                        {{Paint::Fore, &cSkin::GetColorFont, {u"cmdOk", u"cmdCancel", u"cmdApply", u"cmdSelectSkin",
                                                              u"cmdSelectLanguage", u"cmdDeleteServer",
                                                              u"cmdApplyLanguage", u"ssOptions", u"cmdDeleteMRU",
                                                              u"lblProxyPassword", u"lblProxyServer",
                                                              u"lblProxyPort", u"lblProxyUser", u"lblTimeOut",
                                                              u"lblTimeOut2", u"fraProxy", u"chkUseProxy",
                                                              u"chkUseSSL"}},
                         {Paint::Back, &cSkin::GetFormBackColor, {u""}},
                         {Paint::Back, &cSkin::GetTabBackColor, {u"ssOptions", u"cmdApply", u"cmdSelectSkin",
                                                                 u"cmdSelectLanguage", u"cmdDeleteServer",
                                                                 u"cmdDeleteMRU", u"cmdApplyLanguage",
                                                                 u"lblProxyPassword", u"lblProxyServer",
                                                                 u"lblProxyPort", u"lblProxyUser", u"lblTimeOut",
                                                                 u"lblTimeOut2", u"fraProxy", u"chkUseProxy",
                                                                 u"chkUseSSL"}},
                         {Paint::Back, &cSkin::GetButtonBackColor, {u"cmdOk", u"cmdCancel"}}});
}

void frmOptions::FillPaths()
{
    Com::trail(u" frmOptions.FillPaths() ", [&] {
        const Ilbrand::cSettings settings;
        treePaths->clear();
        auto add = [&](const QString &key, const QString &text, const QString &picture, const QString &childKey,
                       const QString &folder) {
            // Each root holds one editable child showing the folder. The child keys (PATHLANGUAGES
            // and the others) are what pathOf reads, while EditLabelPaths refuses the root keys.
            auto *root = new QTreeWidgetItem(treePaths, {text});
            root->setData(0, KeyRole, key);
            root->setIcon(0, Pictures::picture(picture));
            auto *child = new QTreeWidgetItem(root, {folder});
            child->setData(0, KeyRole, childKey);
            child->setIcon(0, Pictures::picture(QStringLiteral("PATH")));
            // The tree has no edit triggers, so this flag matters only when EditLabelPaths calls
            // editItem.
            child->setFlags(child->flags() | Qt::ItemIsEditable);
        };
        add(QStringLiteral("LANGUAGES"), QStringLiteral("Application Languages"), QStringLiteral("LANGUAGES"),
            QStringLiteral("PATHLANGUAGES"), settings.GetPathLanguages());
        add(QStringLiteral("SKINS"), QStringLiteral("Skins"), QStringLiteral("Skin"), QStringLiteral("PATHSKINS"),
            settings.GetPathSkins());
        add(QStringLiteral("TEMPLATES"), QStringLiteral("Templates"), QStringLiteral("TEMPLATES"),
            QStringLiteral("PATHTEMPLATES"), settings.GetPathTemplates());
    });
}

void frmOptions::EditLabelPaths()
{
    QTreeWidgetItem *node = treePaths->currentItem();
    if (!node || !node->isSelected())
        return;
    const QString key = node->data(0, KeyRole).toString();
    // Roots name a kind of folder and are never edited.
    if (key == QLatin1String("LANGUAGES") || key == QLatin1String("SKINS") || key == QLatin1String("TEMPLATES"))
        return;
    treePaths->editItem(node, 0);
}

QString frmOptions::pathOf(const QString &key) const
{
    // Searches the children of every root and returns the shown text, edited or not. A missing key
    // throws, which stops cmdOk_Click before anything is passed on.
    for (int i = 0; i < treePaths->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *root = treePaths->topLevelItem(i);
        for (int j = 0; j < root->childCount(); ++j) {
            if (root->child(j)->data(0, KeyRole).toString() == key)
                return root->child(j)->text(0);
        }
    }
    throw Com::ComError(Com::ErrInvalidCall, QStringLiteral("The folders tree has no node ") + key + QLatin1Char('.'));
}

void frmOptions::FillLanguages()
{
    Com::trail(u" frmOptions.FillLanguages() ", [&] {
        const Ilbrand::cSettings settings;
        const QString current = settings.GetCurrentLanguage();
        // Selected and applied both start as the current language, so nothing counts as pending
        // when the dialog opens.
        mLanguageSelected = current;
        mLanguageApplied = current;
        dtLanguages->setRowCount(0);
        for (const QString &language : listedIn(settings.GetLanguagesInstalled(QStringLiteral("|"))))
            addRow(dtLanguages, language, QStringLiteral("Language"), language == current);
    });
}

void frmOptions::FillSkins()
{
    Com::trail(u" frmOptions.FillSkins() ", [&] {
        QString current;
        // The call returns the listing and writes the current skin's name into current.
        const QString listing = Ilbrand::cSettings().GetSkinsAvailables(current, QStringLiteral("|"));
        mSkinApplied = current;
        mSkinSelected = current;
        const QString selected = Com::vbUCase(Com::vbTrim(mSkinSelected));
        dtSkins->setRowCount(0);
        for (const QString &skin : listedIn(listing))
            addRow(dtSkins, skin, QStringLiteral("Skin"), Com::vbUCase(Com::vbTrim(skin)) == selected);
        dtSkins->viewport()->update();
    });
}

void frmOptions::selectRow(QTableWidget *table, QString &selected)
{
    // With no row selected, nothing changes.
    const QList<QTableWidgetItem *> chosen = table->selectedItems();
    if (chosen.isEmpty())
        return;
    if (!Com::vbTrim(selected).isEmpty()) {
        // The old bold row is found by exact, case-sensitive text, and only the first match is
        // unbolded.
        const QList<QTableWidgetItem *> previous = table->findItems(selected, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!previous.isEmpty())
            setBold(previous.first(), false);
    }
    // The selection becomes the row's shown text, which Apply or OK later write.
    selected = chosen.first()->text();
    setBold(chosen.first(), true);
}

void frmOptions::SelLanguage()
{
    selectRow(dtLanguages, mLanguageSelected);
}

void frmOptions::SelSkin()
{
    selectRow(dtSkins, mSkinSelected);
}

void frmOptions::cmdApplyLanguage_Click()
{
    // Writes the choice to the settings at once, records it as applied, reloads this dialog's own
    // texts, and then tells the application through the notifier if one is set.
    Ilbrand::cSettings().SetCurrentLanguage(mLanguageSelected);
    mLanguageApplied = mLanguageSelected;
    ChangeLanguage();
    update();
    if (m_oNotifier)
        Q_EMIT m_oNotifier->ChangeLanguageNow();
}

void frmOptions::cmdApply_Click()
{
    // Same order as for languages: the settings first, then this dialog's colours through
    // ChangeSettings, then the notifier.
    Ilbrand::cSettings().SetCurrentSkin(mSkinSelected);
    mSkinApplied = mSkinSelected;
    ChangeSettings();
    if (m_oNotifier)
        Q_EMIT m_oNotifier->ChangeSkinNow();
}

void frmOptions::FillMRU()
{
    Com::trail(u" frmOptions.FillMRU() ", [&] {
        lstvMRU->clear();
        // Each file is one item with the File picture, in the order OptionsSettings gives.
        for (const QString &file : OptionsSettings::recentFiles())
            new QListWidgetItem(Pictures::picture(QStringLiteral("File")), file, lstvMRU);
    });
}

void frmOptions::DeleteMRU()
{
    General::guard(QStringLiteral(" frmOptions.DeleteMRU() "), true, windowTitle())([&] {
        if (!lstvMRU->selectedItems().isEmpty()) {
            // Asks before deleting, with No as the default answer; the question box is titled with
            // the dialog's own title.
            const qint32 answer = Outside::Prompts::current().MsgBox(
                msgDeleteMRU, Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2, windowTitle());
            if (answer == Outside::vbYes) {
                // Only the first selected entry goes, and the list changes only here; the settings
                // get the list when OK passes it on.
                delete lstvMRU->selectedItems().first();
                if (lstvMRU->count() > 0)
                    lstvMRU->setCurrentRow(0);
            }
        }
        lstvMRU->viewport()->update();
    });
}

void frmOptions::FillServers()
{
    Com::trail(u" frmOptions.FillServers() ", [&] {
        dtServers->setRowCount(0);
        for (const QString &url : OptionsSettings::servers())
            addRow(dtServers, url, QStringLiteral("URL"), false);
    });
}

void frmOptions::DeleteServer()
{
    General::guard(QStringLiteral(" frmOptions.DeleteServer() "), true)([&] {
        const QList<QTableWidgetItem *> chosen = dtServers->selectedItems();
        if (!chosen.isEmpty()) {
            // Same pattern as DeleteMRU, but this box is titled with the application title.
            const qint32 answer = Outside::Prompts::current().MsgBox(
                msgDeleteServer, Outside::vbYesNo + Outside::vbQuestion + Outside::vbDefaultButton2,
                General::AppTitle());
            if (answer == Outside::vbYes) {
                // The row is removed by the position of the selected item.
                dtServers->removeRow(chosen.first()->row());
                if (dtServers->rowCount() > 0)
                    dtServers->selectRow(0);
            }
        }
        dtServers->viewport()->update();
    });
}

void frmOptions::FillConnection()
{
    Com::trail(u" frmOptions.FillConnection() ", [&] {
        const ConnectionPage page = OptionsSettings::storedConnection();
        pvTimeOut->setValue(page.timeOut);
        chkUseSSL->setChecked(page.useSSL);
        chkUseProxy->setChecked(page.useProxy);
        // setChecked emits no toggled when the box already has that state, so the proxy frame's
        // enabled state is set directly.
        chkUseProxy_Click(page.useProxy);
        txtProxyServer->setText(page.proxyServer);
        txtProxyPort->setText(page.proxyPort);
        txtProxyUser->setText(page.proxyUser);
        // A stored password that fails authentication ends the opening here.
        txtProxyPassword->setText(page.useProxy ? MORVEXDataEncode::Encode().Decrypt(page.proxyPassword) : QString());
    });
}

bool frmOptions::Validate()
{
    return true;
}

void frmOptions::chkUseProxy_Click(bool checked)
{
    // Disabling the group box also disables every field inside it.
    fraProxy->setEnabled(checked);
}

void frmOptions::reject()
{
    // Every rejection runs cmdCancel_Click under a guard that reports its errors.
    General::guard(QStringLiteral(" frmOptions.cmdCancel_Click() "), true)([&] { cmdCancel_Click(); });
}

void frmOptions::cmdCancel_Click()
{
    // What the apply buttons wrote stays; the application re-applies no skin on closing.
    if (m_oNotifier)
        Q_EMIT m_oNotifier->ChangeSkin(false);
    // The base reject is what actually closes the dialog, leaving Cancelado as it was.
    Widgets::BorderlessDialog::reject();
}

void frmOptions::cmdOk_Click()
{
    if (!Validate())
        return;
    // interpretText commits any text still being typed in the spin box, so value() below returns
    // it.
    pvTimeOut->interpretText();
    OptionsPages pages;
    // Each of these throws if its node is missing, and then nothing below runs and the dialog
    // stays open.
    pages.pathLanguages = pathOf(QStringLiteral("PATHLANGUAGES"));
    pages.pathSkins = pathOf(QStringLiteral("PATHSKINS"));
    pages.pathTemplates = pathOf(QStringLiteral("PATHTEMPLATES"));
    pages.skinSelected = mSkinSelected;
    pages.skinApplied = mSkinApplied;
    pages.languageSelected = mLanguageSelected;
    pages.languageApplied = mLanguageApplied;
    // The lists go in their shown order, after any deletions.
    for (int i = 0; i < lstvMRU->count(); ++i)
        pages.recentFiles.append(lstvMRU->item(i)->text());
    pages.servers = rowsOf(dtServers);
    pages.connection.timeOut = pvTimeOut->value();
    pages.connection.useSSL = chkUseSSL->isChecked();
    pages.connection.useProxy = chkUseProxy->isChecked();
    pages.connection.proxyServer = txtProxyServer->text();
    pages.connection.proxyPort = txtProxyPort->text();
    pages.connection.proxyUser = txtProxyUser->text();
    pages.connection.proxyPassword = txtProxyPassword->text();
    // The pages, the notifier and m_synchronize go to OptionsSettings::accept, which does the
    // saving.
    OptionsSettings::accept(pages, m_oNotifier, m_synchronize);
    // Cancelado is cleared only once accept has returned without throwing.
    setCancelado(false);
    accept();
}

} // namespace Halvane
