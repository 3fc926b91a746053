#include "platform/widgets/ToolBarRows.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>
#include <functional>

using Widgets::ToolBarRows;

namespace {

// A box that a move to another row makes anew, as the tool-bar view's boxes are.
class BoxAction : public QWidgetAction {
public:
    using QWidgetAction::QWidgetAction;

protected:
    QWidget *createWidget(QWidget *parent) override
    {
        auto *edit = new QLineEdit(parent);
        edit->setFixedWidth(120);
        return edit;
    }
};

// The rows' tools and separators by text, a row a string ("|" for a separator).
QStringList rowsOf(const ToolBarRows &rows)
{
    QStringList texts;
    for (const QToolBar *row : rows.rows()) {
        QString text;
        for (const QAction *action : row->actions())
            text += action->isSeparator() ? QStringLiteral("|") : action->text();
        texts.append(text);
    }
    return texts;
}

// The tools that do not show in their row (those in an overflow menu).
QStringList hiddenIn(const ToolBarRows &rows)
{
    QStringList hidden;
    for (const QToolBar *row : rows.rows()) {
        for (QAction *action : row->actions()) {
            const QWidget *shown = row->widgetForAction(action);
            if (!(shown && shown->isVisible()))
                hidden.append(action->text());
        }
    }
    return hidden;
}

} // namespace

// A bar shows in one row while it fits and breaks at separators when it does not; every tool
// shows, in its order, and none in an overflow menu while its group fits a row.
class ToolBarRowsTest : public QObject {
    Q_OBJECT

private slots:
    void wrapsAtSeparators()
    {
        QWidget host;
        auto *bar = new QToolBar;
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->setMovable(false);
        for (const QString &text : {QStringLiteral("A"), QStringLiteral("B")})
            bar->addAction(text);
        bar->addSeparator();
        auto *box = new BoxAction(bar);
        box->setText(QStringLiteral("C"));
        bar->addAction(box);
        bar->addAction(QStringLiteral("D"));
        bar->addSeparator();
        bar->addAction(QStringLiteral("Echo echo"));
        auto *rows = new ToolBarRows(bar, &host);
        host.show();

        const int whole = rows->sizeHint().width();
        // Narrower than the first row of two: the last group is wider than "AB".
        const auto belowFirstRow = [&] { return rows->rows().first()->sizeHint().width() - 1; };
        const struct {
            std::function<int()> width;
            QStringList rows;
        } cases[] = {
            {[&] { return whole; }, {QStringLiteral("AB|CD|Echo echo")}},
            {[&] { return whole - 8; }, {QStringLiteral("AB|CD"), QStringLiteral("Echo echo")}},
            {belowFirstRow, {QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("Echo echo")}},
            {[&] { return whole + 40; }, {QStringLiteral("AB|CD|Echo echo")}},
        };
        for (const auto &c : cases) {
            rows->resize(c.width(), rows->height());
            QTRY_COMPARE(rowsOf(*rows), c.rows);
            QTRY_COMPARE(hiddenIn(*rows), QStringList());
        }
    }
};

QTEST_MAIN(ToolBarRowsTest)
#include "ToolBarRowsTest.moc"
