/*
 * Tests the layering check against a fixture tree and a rules file whose paths come from build
 * macros. The first test compares the check's whole report. The second checks that a malformed
 * rule line raises an error naming its file and line.
 */
#include "tests/layering/Layering.h"

#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

using Layering::Violation;

namespace {

// This is the root of the fixture sources; manifest.txt is read from it too.
const QString Fixture = QStringLiteral(LAYERING_FIXTURE);

} // namespace

// The fixture seeds one breach of each kind beside includes that keep the rules.
TEST(Layering, NamesFileAndLineOfEachBreach)
{
    // Only these three folders are scanned, so files elsewhere in the fixture give no violations.
    const QList<Violation> found = Layering::check(
        Fixture, {QStringLiteral("controls/sensor"), QStringLiteral("editors"), QStringLiteral("connections")},
        Layering::readRules(QStringLiteral(LAYERING_RULES)), Layering::readManifest(Fixture + QStringLiteral("/manifest.txt")),
        QStringLiteral(QT_WIDGETS_HEADERS));
    QStringList texts;
    for (const Violation &violation : found)
        texts.append(violation.text());
    // The expected order follows the sort in check: "connections/Stray.h" comes before
    // "connections/cList.cpp" because uppercase "S" sorts before lowercase "c".
    EXPECT_EQ(texts,
              (QStringList{
                  QStringLiteral("connections/Stray.h:1: belongs to no target: list it in its target's sources"),
                  QStringLiteral("connections/cList.cpp:2: <QTreeWidget> is QtWidgets, and list_core shows no windows"),
                  QStringLiteral("connections/cList.cpp:3: <ui_frmList.h> is QtWidgets, and list_core shows no windows"),
                  QStringLiteral("connections/frmList.cpp:5: \"model/cJob.h\": connections includes only from its own "
                                 "folder and platform/"),
                  QStringLiteral("controls/sensor/cSensor.cpp:3: \"designer/shell/frmMain.h\": controls/* includes only "
                                 "from its own folder and platform/, controls/common/, model/, settings/, editors/"),
                  QStringLiteral("editors/cEditor.cpp:5: \"designer/catalog/frmCatalog.h\": editors never includes designer/"),
              }));
}

TEST(Layering, AnUnreadableRuleNamesItsLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rules.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# comment\nmodel: platform/\nsettings platform/\n");
    file.close();
    try {
        Layering::readRules(path);
        FAIL() << "the rule was read";
    } catch (const std::runtime_error &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), path + QStringLiteral(":3: expected \"<folder>: <folder>/ ...\""));
    }
}
