/*
 * Qt Test suite for ToolBarView, which shows a Toolbar::ToolBar model in a QMainWindow.
 * sampleModel builds a menu bar, a bar "Formato" with every tool kind and a bar on the left. init
 * makes a fresh model, a 640x240 window and a view on them, gives ID_Open a picture and waits for
 * the window to show; cleanup resets the window, then the model. The slots check where each tool
 * shows and that ToolClick comes after the model has changed. They also check that refresh()
 * pushes model changes out, that boxes write their text back, that rebuild() keeps actions of
 * staying tools, and that a saved layout restores the bars' areas and visibility.
 */
#include "platform/toolbar/ToolBar.h"
#include "platform/widgets/ToolBarView.h"
#include "tests/support/Screenshot.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace Toolbar;
using Widgets::ToolBarView;

namespace {

// A menu bar with a File menu (a separator, a submenu, a hidden tool) and a Format menu, a
// bar "Formato" with every kind of tool, and a second bar on the left.
std::shared_ptr<ToolBar> sampleModel()
{
    auto model = std::make_shared<ToolBar>();
    ToolCollection &tools = model->Tools();
    // The one separator tool is added to several lists, and each use shows as its own separator,
    // as the two "-" in the File menu show.
    auto separator = tools.Add(QStringLiteral("separator"), ToolKind::Separator);
    auto file = tools.Add(QStringLiteral("ID_File"), ToolKind::Menu, QStringLiteral("&File"));
    auto open = tools.Add(QStringLiteral("ID_Open"), ToolKind::Button, QStringLiteral("&Open"));
    auto recent = tools.Add(QStringLiteral("ID_Recent"), ToolKind::Menu, QStringLiteral("Recent"));
    auto mru = tools.Add(QStringLiteral("ID_MRU1"), ToolKind::Button, QStringLiteral("MRU1"));
    // A hidden tool; the test expects its action to be invisible.
    mru->setVisible(false);
    recent->Menu().Tools().Add(mru);
    auto exit = tools.Add(QStringLiteral("ID_Exit"), ToolKind::Button, QStringLiteral("E&xit"));
    // File menu order: Open, separator, Recent, separator, Exit.
    for (const ToolPtr &item : {open, separator, recent, separator, exit})
        file->Menu().Tools().Add(item);

    auto bold = tools.Add(QStringLiteral("ID_Bold"), ToolKind::StateButton, QStringLiteral("&Bold"));
    bold->setDescription(QStringLiteral("Makes the selected text bold."));
    QList<ToolPtr> align;
    for (const char *id : {"ID_Left", "ID_Center", "ID_Right"}) {
        // id + 3 skips "ID_", so the captions are "Left", "Center" and "Right".
        auto tool = tools.Add(QString::fromLatin1(id), ToolKind::StateButton, QString::fromLatin1(id + 3));
        // The Align group: the tests expect checking one of these to uncheck the others.
        tool->setGroup(QStringLiteral("Align"));
        align.append(tool);
    }
    align.first()->setChecked(true);
    auto size = tools.Add(QStringLiteral("ID_Size"), ToolKind::ComboBox, QStringLiteral("Font &Size"));
    size->setItems({QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12")});
    // The text "10" matches the second item; the combo box should show it.
    size->setText(QStringLiteral("10"));
    auto find = tools.Add(QStringLiteral("ID_FindWhat"), ToolKind::TextBox, QStringLiteral("Find &What"));
    // A drop-down with Red in its menu; the test expects a MenuButtonPopup button.
    auto colour = tools.Add(QStringLiteral("ID_FontColor"), ToolKind::DropDownButton, QStringLiteral("Font Color"));
    colour->Menu().Tools().Add(tools.Add(QStringLiteral("ID_ColorRed"), ToolKind::Button, QStringLiteral("Red")));
    auto format = tools.Add(QStringLiteral("ID_Format"), ToolKind::Menu, QStringLiteral("F&ormat"));
    for (const ToolPtr &item : {bold, separator, align[0], align[1], align[2]})
        format->Menu().Tools().Add(item);

    // The bar added with true is the one whose tools the test expects in the window's QMenuBar.
    auto menuBar = model->AddBar(QStringLiteral("Menu Bar"), true);
    menuBar->Tools().Add(file);
    menuBar->Tools().Add(format);
    auto formato = model->AddBar(QStringLiteral("Formato"));
    // Eleven entries, three of them separators; everyToolStandsInItsPlaces expects 11 actions.
    for (const ToolPtr &item : {open, separator, size, bold, colour, separator, align[0], align[1], align[2], separator, find})
        formato->Tools().Add(item);
    auto side = model->AddBar(QStringLiteral("Side"));
    // DockArea::Left should put the bar in Qt::LeftToolBarArea.
    side->setArea(DockArea::Left);
    side->Tools().Add(exit);
    return model;
}

QStringList texts(const QList<QAction *> &actions)
{
    QStringList result;
    for (QAction *action : actions)
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

} // namespace

class ToolBarViewTest : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<ToolBar> m_model;
    std::unique_ptr<QMainWindow> m_window;
    // Not owned by the test; cleanup never deletes it directly.
    ToolBarView *m_view = nullptr;

    // Actions are looked up by object name, which the test expects to be the tool id.
    QAction *action(const char *id) { return m_window->findChild<QAction *>(QLatin1String(id)); }

private slots:
    void init()
    {
        m_model = sampleModel();
        m_window = std::make_unique<QMainWindow>();
        m_window->resize(640, 240);
        m_view = new ToolBarView(m_model, m_window.get());
        const QIcon picture = m_window->style()->standardIcon(QStyle::SP_DialogOpenButton);
        m_view->setPicture(QStringLiteral("ID_Open"), picture);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // The window is reset before the model.
        m_window.reset();
        m_model.reset();
    }

    void everyToolStandsInItsPlaces()
    {
        QCOMPARE(texts(m_window->menuBar()->actions()), QStringList({QStringLiteral("&File"), QStringLiteral("F&ormat")}));
        QCOMPARE(texts(m_view->menu(QStringLiteral("ID_File"))->actions()),
                 QStringList({QStringLiteral("&Open"), QStringLiteral("-"), QStringLiteral("Recent"), QStringLiteral("-"),
                              QStringLiteral("E&xit")}));
        QToolBar *formato = m_view->bar(QStringLiteral("Formato"));
        QCOMPARE(formato, m_window->findChild<QToolBar *>(QStringLiteral("Formato")));
        QCOMPARE(formato->actions().size(), 11);
        QCOMPARE(m_window->toolBarArea(formato), Qt::TopToolBarArea);
        QCOMPARE(m_window->toolBarArea(m_view->bar(QStringLiteral("Side"))), Qt::LeftToolBarArea);

        // One action in every place; its state comes from the tool.
        QCOMPARE(formato->actions().first(), action("ID_Open"));
        QVERIFY(!action("ID_MRU1")->isVisible());
        QVERIFY(!action("ID_Open")->icon().isNull());
        QCOMPARE(action("ID_Bold")->toolTip(), QStringLiteral("Makes the selected text bold."));
        // With no description set, the tooltip is the caption without its &.
        QCOMPARE(action("ID_Open")->toolTip(), QStringLiteral("Open"));
        QVERIFY(action("ID_Left")->isChecked());
        QVERIFY(m_window->findChild<QComboBox *>(QStringLiteral("ID_Size")));
        QCOMPARE(m_window->findChild<QComboBox *>(QStringLiteral("ID_Size"))->currentText(), QStringLiteral("10"));
        auto *colour = qobject_cast<QToolButton *>(formato->widgetForAction(action("ID_FontColor")));
        // A DropDownButton tool shows as a split button with a menu arrow.
        QCOMPARE(colour->popupMode(), QToolButton::MenuButtonPopup);
        QVERIFY(TestSupport::saveScreenshot(m_window.get(), QStringLiteral("platform-ToolBarView")));
        QVERIFY(TestSupport::saveScreenshot(m_view->menu(QStringLiteral("ID_File")), QStringLiteral("platform-ToolBarView-menu")));
    }

    void clicksReachTheModelThenTheReceiver()
    {
        QSignalSpy clicks(m_view, &ToolBarView::ToolClick);
        QString checkedWhenReported;
        // While ID_Right is reported, the handler reads the model; only ID_Right being checked
        // shows the model changed before ToolClick.
        connect(m_view, &ToolBarView::ToolClick, this, [&](const QString &id) {
            if (id == QLatin1String("ID_Right")) {
                for (const char *other : {"ID_Left", "ID_Center", "ID_Right"}) {
                    if (m_model->Tools().Item(QLatin1String(other))->checked())
                        checkedWhenReported += QLatin1String(other);
                }
            }
        });
        action("ID_Open")->trigger();
        action("ID_Right")->trigger();
        action("ID_Bold")->trigger();
        // One ToolClick for each of the three triggers, in order.
        QCOMPARE(clicks.size(), 3);
        QCOMPARE(clicks.at(1).at(0).toString(), QStringLiteral("ID_Right"));
        QCOMPARE(checkedWhenReported, QStringLiteral("ID_Right"));
        QVERIFY(m_model->Tools().Item(QStringLiteral("ID_Bold"))->checked());

        // Checking a tool of a group from code unchecks the others and reports nothing.
        m_model->Tools().Item(QStringLiteral("ID_Center"))->setChecked(true);
        // refresh() brings the model's new check state into the actions without emitting
        // ToolClick.
        m_view->refresh();
        QCOMPARE(clicks.size(), 3);
        QVERIFY(action("ID_Center")->isChecked());
        QVERIFY(!action("ID_Right")->isChecked());
        QVERIFY(!m_model->Tools().Item(QStringLiteral("ID_Right"))->checked());
    }

    void aChangedToolShowsEverywhereOnRefresh()
    {
        const ToolPtr open = m_model->Tools().Item(QStringLiteral("ID_Open"));
        open->setCaption(QStringLiteral("&Abrir"));
        open->setEnabled(false);
        // The tag should become the action's data().
        open->setTag(QStringLiteral("/jobs/a.mjf"));
        m_model->Tools().Item(QStringLiteral("ID_File"))->setCaption(QStringLiteral("&Archivo"));
        m_view->refresh();
        QCOMPARE(action("ID_Open")->text(), QStringLiteral("&Abrir"));
        QVERIFY(!action("ID_Open")->isEnabled());
        QCOMPARE(action("ID_Open")->data().toString(), QStringLiteral("/jobs/a.mjf"));
        // Both the menu bar entry and the menu title follow the renamed caption.
        QCOMPARE(m_window->menuBar()->actions().first()->text(), QStringLiteral("&Archivo"));
        QCOMPARE(m_view->menu(QStringLiteral("ID_File"))->title(), QStringLiteral("&Archivo"));
    }

    void boxesKeepTheirTextInTheModel()
    {
        QSignalSpy chosen(m_view, &ToolBarView::CtlClick);
        auto *size = m_window->findChild<QComboBox *>(QStringLiteral("ID_Size"));
        size->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt only sends for user choices, so it is
        // emitted by hand.
        emit size->activated(2);
        // Index 2 of {"8","10","12"} is "12".
        QCOMPARE(m_model->Tools().Item(QStringLiteral("ID_Size"))->text(), QStringLiteral("12"));
        QCOMPARE(chosen.size(), 1);

        auto *find = m_window->findChild<QLineEdit *>(QStringLiteral("ID_FindWhat"));
        int swallowEnter = 0;
        QList<int> keys;
        // The key code comes by reference; setting it to 0 for 13 (Enter) is counted here as
        // swallowing it.
        connect(m_view, &ToolBarView::ToolKeyPress, this, [&](const QString &, int &code) {
            keys.append(code);
            if (code == 13) {
                ++swallowEnter;
                code = 0;
            }
        });
        QTest::keyClicks(find, QStringLiteral("ab"));
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(keys, QList<int>({'a', 'b', 13}));
        QCOMPARE(swallowEnter, 1);
        // Only "ab" reaches the model; the swallowed Enter adds nothing.
        QCOMPARE(m_model->Tools().Item(QStringLiteral("ID_FindWhat"))->text(), QStringLiteral("ab"));

        m_model->Tools().Item(QStringLiteral("ID_FindWhat"))->setText(QStringLiteral("xyz"));
        m_view->refresh();
        // refresh() pushes the model's text into the line edit.
        QCOMPARE(find->text(), QStringLiteral("xyz"));
    }

    void rebuildingKeepsTheActionsOfToolsThatStay()
    {
        QAction *open = action("ID_Open");
        QAction *exit = action("ID_Exit");
        m_model->Tools().Remove(QStringLiteral("ID_Exit"));
        auto added = m_model->Tools().Add(QStringLiteral("Job1.mjf"), ToolKind::StateButton, QStringLiteral("Job1.mjf"));
        added->setGroup(QStringLiteral("WindowList"));
        added->setChecked(true);
        m_model->Tools().Item(QStringLiteral("ID_File"))->Menu().Tools().Add(added);
        m_view->rebuild();
        // A tool that stays keeps the same QAction after rebuild().
        QCOMPARE(action("ID_Open"), open);
        QVERIFY(action("Job1.mjf"));
        QVERIFY(action("Job1.mjf")->isChecked());
        QCOMPARE(texts(m_view->menu(QStringLiteral("ID_File"))->actions()).last(), QStringLiteral("Job1.mjf"));
        // A removed tool has no action in the view.
        QVERIFY(!m_view->action(QStringLiteral("ID_Exit")));
        QPointer<QAction> gone(exit);
        // The removed action dies only once deferred deletes are processed, so the view releases
        // it with deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(gone.isNull());
    }

    void theArrangementSurvivesALayoutFile()
    {
        QToolBar *formato = m_view->bar(QStringLiteral("Formato"));
        m_window->addToolBar(Qt::BottomToolBarArea, formato);
        m_view->bar(QStringLiteral("Side"))->hide();
        // storeArrangement copies the window's bar areas and visibility into the model before
        // SaveLayout writes them.
        m_view->storeArrangement();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Layout.Atb"));
        m_model->SaveLayout(path);

        auto model = sampleModel();
        QMainWindow window;
        ToolBarView view(model, &window);
        // Taken before LoadLayout and rebuild(), to show that the same action survives both.
        QAction *openBefore = view.action(QStringLiteral("ID_Open"));
        model->LoadLayout(path);
        view.rebuild();
        QCOMPARE(view.action(QStringLiteral("ID_Open")), openBefore);
        QCOMPARE(window.toolBarArea(view.bar(QStringLiteral("Formato"))), Qt::BottomToolBarArea);
        // The Side bar, hidden before saving, stays hidden after loading.
        QVERIFY(view.bar(QStringLiteral("Side"))->isHidden());
    }
};

QTEST_MAIN(ToolBarViewTest)
#include "ToolBarViewTest.moc"
