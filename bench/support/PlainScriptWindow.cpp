/*
 * Builds, from bare Qt widgets, a window laid out like the sensor control's: a toolbar; a General
 * tab with a description box, a language list, buttons, one plain-text box holding general and
 * check boxes; and an Evaluation Data tab whose three tabbed plain-text boxes each hold level. The
 * window is shown and painted once through grab(). Each box's text is then read back with CRLF
 * line ends and the total length is checked. Every widget ends up owned by the stack window, so
 * all are destroyed on return.
 */
#include "bench/support/PlainScriptWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace Bench {

bool showPlainScripts(const QString &general, const QString &level)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *bar = new QToolBar(&window);
    for (const char *caption : {"General Properties", "Schedule Properties", "Documentation", "Evaluate"})
        bar->addAction(QString::fromLatin1(caption));
    layout->addWidget(bar);
    auto *tabs = new QTabWidget(&window);
    layout->addWidget(tabs);
    // page has no parent until addTab, which reparents it into tabs and so into window; values is
    // adopted the same way.
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    auto *description = new QGroupBox(QStringLiteral("Default Description"));
    (new QVBoxLayout(description))->addWidget(new QTextEdit);
    pageLayout->addWidget(description);
    auto *frame = new QGroupBox(QStringLiteral("Script"));
    auto *frameLayout = new QVBoxLayout(frame);
    auto *list = new QComboBox;
    list->addItems({QStringLiteral("VBScript"), QStringLiteral("JScript")});
    frameLayout->addWidget(list);
    for (int button = 0; button < 6; ++button)
        frameLayout->addWidget(new QToolButton);
    // Each box gets a fixed-width font and no wrapping, and CRLF pairs in the text become LF
    // before the text is set.
    const auto scriptBox = [](const QString &text) {
        auto *box = new QPlainTextEdit;
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->document()->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        box->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return box;
    };
    QList<QPlainTextEdit *> boxes{scriptBox(general)};
    frameLayout->addWidget(boxes.first());
    pageLayout->addWidget(frame);
    for (const char *caption : {"Active", "In Marquee", "Numeric Values"})
        pageLayout->addWidget(new QCheckBox(QString::fromLatin1(caption)));
    pageLayout->addWidget(new QLineEdit(QStringLiteral("1")));
    tabs->addTab(page, QStringLiteral("General"));
    auto *values = new QWidget;
    auto *valuesLayout = new QVBoxLayout(values);
    valuesLayout->addWidget(new QCheckBox(QStringLiteral("Evaluate Data")));
    valuesLayout->addWidget(new QLabel(QStringLiteral("Reference Value:")));
    auto *levels = new QTabWidget;
    for (const char *caption : {"Danger Value", "Warning Value", "Good Value"}) {
        boxes.append(scriptBox(level));
        levels->addTab(boxes.last(), QString::fromLatin1(caption));
        valuesLayout->addWidget(new QLineEdit(QStringLiteral("0")));
        auto *language = new QComboBox;
        language->addItems({QStringLiteral("VBScript"), QStringLiteral("JScript")});
        valuesLayout->addWidget(language);
    }
    for (int button = 0; button < 7; ++button)
        valuesLayout->addWidget(new QToolButton);
    valuesLayout->addWidget(levels);
    tabs->addTab(values, QStringLiteral("Evaluation Data"));
    window.resize(760, 520);
    window.show();
    // grab() renders the window into a pixmap, which forces one paint; DoNotOptimize keeps the
    // pixmap from being discarded.
    benchmark::DoNotOptimize(window.grab());
    qsizetype read = 0;
    for (const QPlainTextEdit *box : boxes)
        read += box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).size();
    // Holds when every box gave back its text at the original length: a general of 10 characters
    // and a level of 4 expect 10 + 3 × 4 = 22. A bare LF in the input comes back as CRLF and makes
    // the check fail.
    return read == general.size() + 3 * level.size();
}

} // namespace Bench
