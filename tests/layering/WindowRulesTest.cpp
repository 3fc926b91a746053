/*
 * Checks the command rule on small window sources. Each sample runs through checkWindowSource
 * under one fixed file name, and the breaches it gives, turned to text, must equal the expected
 * messages, with file and line. A second test shows that an allowance silences a catch only when
 * its file and function both match. It also shows that readCatchAllowances reads the installed
 * list and rejects a line that has no reason.
 */
#include "tests/layering/WindowRules.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using Layering::CatchAllowance;
using Layering::Violation;

namespace {

// Every sample is checked as editors/frmX.cpp, so the expected texts and the allowances in the
// tests name that file. The default empty allowance list lets every catch count.
QStringList breaches(const QString &source, const QList<CatchAllowance> &allowances = {})
{
    QStringList texts;
    for (const Violation &violation : Layering::checkWindowSource(QStringLiteral("editors/frmX.cpp"), source, allowances))
        texts.append(violation.text());
    return texts;
}

// what labels a sample in a failed expectation; expected is empty when the source must pass.
struct Sample {
    const char *what;
    const char *source;
    QStringList expected;
};

} // namespace

// Each sample is a small window source; what the rule says of it, file and line.
TEST(WindowRules, RefusesChainsOfToolIdsAndCatchesInHandlers)
{
    const Sample samples[] = {
        {"a chain of literal tool IDs", R"(
void frmX::ToolClick(const QString &id)
{
    if (id == QLatin1String("ID_Cut")) cut();
    else if (id == u"ID_Copy") copy();
}
)",
         {QStringLiteral("editors/frmX.cpp:5: ToolClick compares tool IDs in a chain: give each tool its command in "
                         "the window's command table")}},
        {"two ifs, one against a named tool", R"(
void frmX::ToolClick(const QString &id)
{
    if (id == Toolbar::LanguagesTool) { fill(); }
    if ("ID_Find" == id) find();
}
)",
         {QStringLiteral("editors/frmX.cpp:5: ToolClick compares tool IDs in a chain: give each tool its command in "
                         "the window's command table")}},
        {"a switch on the tool", R"(
void frmX::ToolClick(const QString &id)
{
    switch (id) { default: break; }
}
)",
         {QStringLiteral("editors/frmX.cpp:4: ToolClick switches on a tool ID: give each tool its command in the "
                         "window's command table")}},
        {"one comparison per function, comments and texts", R"(
// if (id == "ID_Cut") ... else if (id == "ID_Copy") in a comment
void frmX::CtlClick(const QString &id)
{
    if (id != QLatin1String("ID_Languages")) return;
    show(QStringLiteral("} if (id == \"ID_Cut\") {"));
}
void frmX::KeyPress(const QString &id) { if (id != QLatin1String("ID_FindWhat")) return; }
)",
         {}},
        {"a catch in an event handler", R"(
void frmX::cmdOk_Click()
{
    try { save(); } catch (const std::exception &) { }
}
)",
         {QStringLiteral("editors/frmX.cpp:4: a catch in the handler cmdOk_Click: run its work through the window's "
                         "slot guard")}},
        {"a catch in a function given to connect", R"(
frmX::frmX()
{
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        try { save(); } catch (...) { }
    });
}
)",
         {QStringLiteral("editors/frmX.cpp:5: a catch in the handler given to connect: run its work through the "
                         "window's slot guard")}},
        {"a catch that reports by hand", R"(
void frmX::DeleteItem()
{
    try { remove(); } catch (const std::exception &) {
        General::LogError(error, label, true);
    }
}
)",
         {QStringLiteral("editors/frmX.cpp:4: a catch that reports the error itself: run the work through the "
                         "window's slot guard")}},
        {"a catch that puts back and raises again", R"(
namespace { struct Entry { int id; }; const Entry entries[] = {{1}, {2}}; }
void frmX::writeAs(const QString &target)
{
    try { write(target); } catch (...) { putBack(); throw; }
}
)",
         {}},
    };
    // Whole lists are compared, so an extra or missing breach fails as surely as a wrong text.
    for (const Sample &sample : samples)
        EXPECT_EQ(breaches(QString::fromUtf8(sample.source)), sample.expected) << sample.what;
}

TEST(WindowRules, AnAllowedCatchStandsAndTheListNeedsAReason)
{
    // Form_Load has the <control>_<Event> shape, so its catch counts as a catch in a handler.
    const QString source = QStringLiteral("void frmX::Form_Load()\n{\n    try { texts(); } catch (...) { }\n}\n");
    EXPECT_EQ(breaches(source).size(), 1);
    // The allowance matches only when both the file, relative to the source root, and the function
    // name agree.
    EXPECT_TRUE(breaches(source, {{QStringLiteral("editors/frmX.cpp"), QStringLiteral("Form_Load")}}).isEmpty());
    EXPECT_EQ(breaches(source, {{QStringLiteral("editors/frmY.cpp"), QStringLiteral("Form_Load")}}).size(), 1);

    // The list named by CATCH_ALLOWANCES must read without error and hold at least one entry.
    EXPECT_FALSE(Layering::readCatchAllowances(QStringLiteral(CATCH_ALLOWANCES)).isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("catches.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# comment\neditors/frmX.cpp Form_Load: texts only\neditors/frmX.cpp Form_Load\n");
    file.close();
    try {
        Layering::readCatchAllowances(path);
        FAIL() << "the line was read";
    } catch (const std::runtime_error &error) {
        // The error text joins the path, the line number and the expected shape of a line.
        EXPECT_EQ(QString::fromUtf8(error.what()), path + QStringLiteral(":3: expected \"<file> <function>: <reason>\""));
    }
}
