/*
 * Tests how window texts and skin colours are applied to a Qt widget tree. Each test builds a
 * fresh Window whose controls carry object names and built-in captions, runs Widgets::applyTexts
 * or Widgets::applySkin over its root, then checks what each control shows. Texts come through a
 * TextLookup, built either from a QHash by lookupOf or from one section of a language file by
 * sectionTexts. Skin colours come from getter member functions on a shared Skin object, one getter
 * per rule. A dialog owned by root holds a second cmdOk, so the tests can check that neither texts
 * nor colours reach controls of a window the root owns.
 */
#include "platform/outside/LanguageManager.h"
#include "platform/widgets/SkinColours.h"
#include "platform/widgets/WindowSkin.h"
#include "platform/widgets/WindowTexts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// Sets the object name and the parent in one expression, so Window's member initializers can
// create and register a control together; Qt's parent ownership then deletes every control along
// with root.
template <class T>
T *named(T *widget, const char *name, QWidget *parent)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setParent(parent);
    return widget;
}

// A window whose controls are found by name, each with its built-in caption.
struct Window {
    // Declared first because members are initialized in declaration order, and every control below
    // takes &root, or a child of it, as its parent.
    QDialog root;
    QLabel *lblName = named(new QLabel(QStringLiteral("Name")), "lblName", &root);
    QPushButton *cmdOk = named(new QPushButton(QStringLiteral("Ok")), "cmdOk", &root);
    QToolButton *cmdNew = named(new QToolButton, "cmdNew", &root);
    QPushButton *cmdDelete = named(new QPushButton, "cmdDelete", &root);
    QToolButton *cmdCut = named(new QToolButton, "cmdCut", &root);
    QToolButton *cmdCopy = named(new QToolButton, "cmdCopy", &root);
    QCheckBox *chkActive = named(new QCheckBox(QStringLiteral("Active")), "chkActive", &root);
    QCheckBox *chkEmpty = named(new QCheckBox, "chkEmpty", &root);
    QGroupBox *fraData = named(new QGroupBox(QStringLiteral("Data")), "fraData", &root);
    // Its parent is fraData rather than root, so it checks that names are found below a group box
    // and not only among root's direct children.
    QLabel *lblInner = named(new QLabel(QStringLiteral("Inner")), "lblInner", fraData);
    QTabWidget *tabs = named(new QTabWidget, "ssTabs", &root);
    // Its object name is set in the constructor body, which also exercises the case where an
    // action takes a text.
    QAction *mnuAll = new QAction(QStringLiteral("All"), &root);
    // No lookup in any test has the key lblKept, so this label shows the case of a named control
    // with no text.
    QLabel *lblKept = named(new QLabel(QStringLiteral("Kept")), "lblKept", &root);
    QMenu *mnuTree = named(new QMenu, "mnuTree", &root);
    QAction *mnuCheck = mnuTree->addAction(QStringLiteral("Check"));
    // A dialog parented to root whose button reuses the name cmdOk; the tests expect both texts
    // and skin to skip it.
    QDialog *frmOwned = new QDialog(&root);
    QPushButton *ownedOk = named(new QPushButton(QStringLiteral("Ok")), "cmdOk", frmOwned);

    Window()
    {
        // The leading space matches the prefix the first test passes. The title keeps this text
        // unless a prefix and a Caption text are both given.
        root.setWindowTitle(QStringLiteral(" Built in"));
        cmdNew->setToolTip(QStringLiteral("New"));
        cmdDelete->setToolTip(QStringLiteral("Delete"));
        // cmdCut and cmdCopy both have text and an icon but differ in toolButtonStyle: cmdCut
        // keeps Qt's default of icon only, so its translation is expected in the tooltip, while
        // cmdCopy shows text beside the icon and takes the translation as text.
        QPixmap picture(8, 8);
        picture.fill(Qt::red);
        cmdCut->setText(QStringLiteral("Cut"));
        cmdCut->setIcon(QIcon(picture));
        cmdCopy->setText(QStringLiteral("Copy"));
        cmdCopy->setIcon(QIcon(picture));
        cmdCopy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // cmdDelete has an accessible name and cmdNew has none; the tests expect the translation
        // there only for the control that already has one.
        cmdDelete->setAccessibleName(QStringLiteral("Delete"));
        mnuAll->setObjectName(QStringLiteral("mnuAll"));
        mnuCheck->setObjectName(QStringLiteral("mnuCheck"));
        // The first page is named, so its tab label can take a text; the second page has no name
        // and its tab must keep Unnamed.
        tabs->addTab(named(new QWidget, "pageGeneral", nullptr), QStringLiteral("General"));
        tabs->addTab(new QWidget, QStringLiteral("Unnamed"));
    }
};

// Adapts a QHash to the TextLookup callable. A missing key yields std::nullopt, which the tests
// expect to leave a control unchanged, and a present key yields its value. The hash is captured by
// value, so the lookup stays valid after the argument is gone.
Widgets::TextLookup lookupOf(const QHash<QString, QString> &texts)
{
    return [texts](const QString &key) -> std::optional<QString> {
        const auto found = texts.constFind(key);
        if (found == texts.constEnd())
            return std::nullopt;
        return *found;
    };
}

TEST(WindowTexts, EachNamedControlTakesItsTextAsItsKindShowsIt)
{
    Window window;
    Widgets::applyTexts(&window.root, lookupOf({{QStringLiteral("Caption"), QStringLiteral("Title")},
                                                {QStringLiteral("lblName"), QStringLiteral("Nombre")},
                                                {QStringLiteral("cmdOk"), QStringLiteral("Aceptar")},
                                                {QStringLiteral("cmdNew"), QStringLiteral("Nuevo")},
                                                {QStringLiteral("cmdDelete"), QStringLiteral("Borrar")},
                                                {QStringLiteral("cmdCut"), QStringLiteral("Cortar")},
                                                {QStringLiteral("cmdCopy"), QStringLiteral("Copiar")},
                                                {QStringLiteral("chkActive"), QStringLiteral("Activo")},
                                                {QStringLiteral("chkEmpty"), QStringLiteral("Vacio")},
                                                {QStringLiteral("fraData"), QStringLiteral("Datos")},
                                                {QStringLiteral("lblInner"), QStringLiteral("Interior")},
                                                {QStringLiteral("pageGeneral"), QStringLiteral("General ES")},
                                                {QStringLiteral("mnuAll"), QStringLiteral("Todo")},
                                                {QStringLiteral("mnuCheck"), QStringLiteral("Marcar")}}),
                         QStringLiteral(" "));

    // Each value is read right after applyTexts, and the row's description is printed when its
    // expectation fails, so one run reports every case that differs.
    const struct {
        const char *what;
        QString shown;
        QString expected;
    } rows[] = {
        {"window title after the prefix", window.root.windowTitle(), QStringLiteral(" Title")},
        {"label text", window.lblName->text(), QStringLiteral("Nombre")},
        {"captioned button text", window.cmdOk->text(), QStringLiteral("Aceptar")},
        {"picture button tip", window.cmdNew->toolTip(), QStringLiteral("Nuevo")},
        {"picture button keeps no text", window.cmdNew->text(), QString()},
        {"picture button without a spoken name", window.cmdNew->accessibleName(), QString()},
        {"picture button's spoken name", window.cmdDelete->accessibleName(), QStringLiteral("Borrar")},
        {"tool button showing its picture only: tip", window.cmdCut->toolTip(), QStringLiteral("Cortar")},
        {"tool button showing its picture only: text", window.cmdCut->text(), QStringLiteral("Cut")},
        {"tool button showing its text too", window.cmdCopy->text(), QStringLiteral("Copiar")},
        {"check box text", window.chkActive->text(), QStringLiteral("Activo")},
        {"check box without a caption still takes its text", window.chkEmpty->text(), QStringLiteral("Vacio")},
        {"group box title", window.fraData->title(), QStringLiteral("Datos")},
        {"control inside a frame", window.lblInner->text(), QStringLiteral("Interior")},
        {"tab of a named page", window.tabs->tabText(0), QStringLiteral("General ES")},
        {"tab of an unnamed page", window.tabs->tabText(1), QStringLiteral("Unnamed")},
        {"action text", window.mnuAll->text(), QStringLiteral("Todo")},
        {"action of a menu", window.mnuCheck->text(), QStringLiteral("Marcar")},
        {"a window it owns keeps its own", window.ownedOk->text(), QStringLiteral("Ok")},
        {"control without a text", window.lblKept->text(), QStringLiteral("Kept")},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.shown, row.expected) << row.what;
}

// With no prefix argument the Caption text is not put into the title. With an empty prefix and no
// Caption key the title is also left as built.
TEST(WindowTexts, TitleOnlyWithAPrefix)
{
    Window window;
    Widgets::applyTexts(&window.root, lookupOf({{QStringLiteral("Caption"), QStringLiteral("Title")}}));
    EXPECT_EQ(window.root.windowTitle(), QStringLiteral(" Built in"));
    Widgets::applyTexts(&window.root, lookupOf({}), QString());
    EXPECT_EQ(window.root.windowTitle(), QStringLiteral(" Built in")) << "no Caption text keeps the title";
}

// The file names its section frmTest but the lookup asks for FRMTEST, so the test expects section
// names to match regardless of case.
TEST(WindowTexts, ReadsASectionOfALanguageFileAndMessagesIntoVariables)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("ESP.lng")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[frmTest]\nCaption=Prueba\ncmdOk=Aceptar\nMsgGone=Se fue\\nya\n[Other]\nlblName=Otro\n");
    file.close();
    Outside::LanguageManager texts;
    ASSERT_TRUE(texts.LoadLanguage(QStringLiteral("ESP"), folder.path()));

    Window window;
    const Widgets::TextLookup lookup = Widgets::sectionTexts(texts, QStringLiteral("FRMTEST"));
    Widgets::applyTexts(&window.root, lookup, QStringLiteral(" "));
    EXPECT_EQ(window.root.windowTitle(), QStringLiteral(" Prueba"));
    EXPECT_EQ(window.cmdOk->text(), QStringLiteral("Aceptar"));
    // lblName appears only under [Other], so it must keep its built-in caption.
    EXPECT_EQ(window.lblName->text(), QStringLiteral("Name")) << "another section's text";

    QString gone = QStringLiteral("Gone");
    QString missing = QStringLiteral("Built in");
    // readTexts overwrites only the variables whose keys are found. The backslash-n written to the
    // file must come back as a real line break, so "Se fue\nya" holds two lines.
    Widgets::readTexts(lookup, {{u"MsgGone", &gone}, {u"MsgMissing", &missing}});
    EXPECT_EQ(gone, QStringLiteral("Se fue\nya"));
    EXPECT_EQ(missing, QStringLiteral("Built in"));
}

// Getters return colours as plain integers. The tests expect 0x0000FF to paint red and 0xFF0000 to
// paint blue, so red is read from the low byte. GetBroken throws, to test a failing getter.
struct Skin {
    qint32 form = 0x0000FF;
    qint32 button = 0x00FF00;
    qint32 font = 0xFF0000;
    qint32 GetFormBackColor() const { return form; }
    qint32 GetButtonBackColor() const { return button; }
    qint32 GetColorFont() const { return font; }
    qint32 GetBroken() const { throw std::runtime_error("bad colour"); }
};

// Reads the background role, which Paint::Back rules are expected to set.
QColor back(const QWidget *widget)
{
    return widget->palette().color(QPalette::Window);
}

TEST(WindowSkin, RulesPaintTheNamedControlsInOrder)
{
    Window window;
    const QColor keptFont = window.lblName->palette().color(QPalette::WindowText);
    auto skin = std::make_shared<Skin>();
    // -1 marks the font colour as unset, so the Fore rule for lblName below must leave its text
    // colour as it was.
    skin->font = -1;
    // An empty name targets the window itself. cmdOk gets two rules, and the later Back rule must
    // win. noSuchControl matches nothing, so that rule must be skipped without an error.
    Widgets::applySkin(&window.root, skin,
                       {{Widgets::Paint::Back, &Skin::GetFormBackColor, {u"", u"cmdOk", u"lblInner"}},
                        {Widgets::Paint::Fore, &Skin::GetButtonBackColor, {u"cmdOk"}},
                        {Widgets::Paint::Back, &Skin::GetButtonBackColor, {u"cmdOk"}},
                        {Widgets::Paint::Fore, &Skin::GetColorFont, {u"lblName"}},
                        {Widgets::Paint::Back, &Skin::GetFormBackColor, {u"noSuchControl"}}});

    EXPECT_EQ(back(&window.root), QColor(Qt::red)) << "an empty name is the window";
    EXPECT_EQ(back(window.lblInner), QColor(Qt::red)) << "found below a frame";
    EXPECT_EQ(back(window.cmdOk), QColor(Qt::green)) << "the later rule paints over";
    EXPECT_EQ(window.cmdOk->palette().color(QPalette::Button), QColor(Qt::green));
    // Qt sets WA_SetPalette only when a palette is assigned to that widget, so its absence shows
    // that the owned dialog's cmdOk was skipped.
    EXPECT_FALSE(window.ownedOk->testAttribute(Qt::WA_SetPalette)) << "the owned window's control of that name";
    EXPECT_EQ(window.lblName->palette().color(QPalette::WindowText), keptFont) << "an unset colour";
    EXPECT_FALSE(window.lblKept->testAttribute(Qt::WA_SetPalette)) << "a control no rule names";
}

// The failing rule comes first. The test expects the exception to escape only after the later rule
// has painted lblName's text blue, with its background left unchanged.
TEST(WindowSkin, AGetterThatFailsLeavesItsControlsAndRaisesAfterTheOthers)
{
    Window window;
    const QColor before = back(window.lblName);
    auto skin = std::make_shared<Skin>();
    EXPECT_THROW(Widgets::applySkin(&window.root, skin,
                                    {{Widgets::Paint::Back, &Skin::GetBroken, {u"lblName"}},
                                     {Widgets::Paint::Fore, &Skin::GetColorFont, {u"lblName"}}}),
                 std::runtime_error);
    EXPECT_EQ(back(window.lblName), before);
    EXPECT_EQ(window.lblName->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

} // namespace
