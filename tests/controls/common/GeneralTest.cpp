/*
 * Tests the shared helpers of the controls library: path normalising, loading a pattern file's
 * root, making fresh nodes, finding language files, skin colours read through a per-library list
 * of allowed getters, and error reports that go to the log and to a message box. The error tests
 * install an AnsweringPrompts so boxes are recorded instead of shown, and point the General at a
 * temporary data folder so the log lands there. They uninstall the prompts at the end so later
 * tests find none. The colour test needs a TempSystemFolder so that cSettings can hand out a skin.
 */
#include "controls/common/General.h"

#include "platform/outside/AnsweringPrompts.h"
#include "settings/cSettings.h"
#include "settings/cSkin.h"
#include "tests/support/ComErrorTesting.h"
#include "tests/support/TempSystemFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Controls::General;
using Controls::SkinGetter;
using TestSupport::errorOf;

TEST(General, ValidPath)
{
    // The cases follow one rule: a path starting with a drive letter or with two backslashes takes
    // backslashes throughout, and any other path takes forward slashes. Doubled separators are
    // kept, so "/srv//jobs\\x" becomes "/srv//jobs//x". An empty path stays empty.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("C:/jobs/a"), QStringLiteral("C:\\jobs\\a")},
        {QStringLiteral("C:\\jobs/a\\b"), QStringLiteral("C:\\jobs\\a\\b")},
        {QStringLiteral("\\\\srv/share\\x"), QStringLiteral("\\\\srv\\share\\x")},
        {QStringLiteral("jobs\\sensor"), QStringLiteral("jobs/sensor")},
        {QStringLiteral("/srv//jobs\\\\x"), QStringLiteral("/srv//jobs//x")},
        {QString(), QString()},
    };
    // The path is streamed on failure so that the failing case can be told apart from the others.
    for (const auto &[path, valid] : cases)
        EXPECT_EQ(General::GetValidPath(path), valid) << path.toStdString();
}

TEST(General, PatternIsTheLoadedRootItself)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Tressik.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is written with a newline and indenting, but the expected xml below has none, so
    // the loaded root holds no whitespace-only text.
    file.write("<Sensor>\n  <Status>1</Status>\n</Sensor>");
    file.close();

    QString folder = dir.path();
    folder.replace(QLatin1Char('/'), QLatin1Char('\\')); // found in Windows form too
    // The pattern is named without ".xml", and the folder is given with backslashes, yet the file
    // written above is found.
    const Xml::Node root = General::GetPattern(QStringLiteral("Tressik"), folder);
    EXPECT_EQ(root.xml(), QStringLiteral("<Sensor><Status>1</Status></Sensor>"));
    // The root is its document's own element, not a copy placed under some other node.
    EXPECT_EQ(root.ownerDocument().documentElement(), root);

    // A missing folder and an empty one both fail. The description carries the "DOM : " prefix,
    // and the source ends with the GetPattern label twice.
    for (const QString &where : {dir.filePath(QStringLiteral("none")), QString()}) {
        const Com::ComError error = errorOf([&] { General::GetPattern(QStringLiteral("Tressik"), where); });
        EXPECT_NE(error.number(), 0);
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("DOM : "))) << error.description().toStdString();
        EXPECT_EQ(error.source(), QStringLiteral(" General.GetPattern()  General.GetPattern() "));
    }
}

TEST(General, NewNodesAndLanguageFiles)
{
    QString name = QStringLiteral("  FreeDefinition ");
    // GetNewNode takes the name by reference and trims it in place, as the next check shows.
    const Xml::Node a = General::GetNewNode(1, name);
    EXPECT_EQ(name, QStringLiteral("FreeDefinition"));
    const Xml::Node b = General::GetNewNode(1, name);
    EXPECT_EQ(a.xml(), QStringLiteral("<FreeDefinition/>"));
    // Each call builds its node in a document of its own, so two nodes made with the same name
    // share nothing.
    EXPECT_NE(a.ownerDocument(), b.ownerDocument());
    QString none;
    // Type 4 gives a CDATA node, and it needs no name.
    EXPECT_EQ(General::GetNewNode(4, none).nodeType(), Xml::NodeType::CData);

    QTemporaryDir dir;
    // An empty file is enough; only its name counts.
    QFile(dir.filePath(QStringLiteral("ENG.lng"))).open(QIODevice::WriteOnly);
    EXPECT_TRUE(General::CheckLangInDisk(QStringLiteral("ENG"), dir.path()));
    // A folder given with a trailing backslash is found as well.
    EXPECT_TRUE(General::CheckLangInDisk(QStringLiteral("ENG"), dir.path() + QLatin1Char('\\')));
    EXPECT_FALSE(General::CheckLangInDisk(QStringLiteral("ESP"), dir.path()));
    // Only the exact name counts: "eng" is not found although "ENG.lng" exists.
    EXPECT_FALSE(General::CheckLangInDisk(QStringLiteral("eng"), dir.path()));
}

TEST(General, SkinGettersAreThoseOfTheLibrary)
{
    TestSupport::TempSystemFolder system;
    const std::shared_ptr<Ilbrand::cSkin> skin = Ilbrand::cSettings().GetSkin();
    ASSERT_TRUE(skin);

    // This General allows only five getters; any other getter is refused even though the skin has
    // that colour.
    const General vistrel({QStringLiteral("Job - Vistrel Control Panel"),
                           {SkinGetter::ColorFont, SkinGetter::FormBackColor, SkinGetter::TabBackColor,
                            SkinGetter::ToolbarBackColor, SkinGetter::ToolbarColorFont}});
    EXPECT_EQ(vistrel.GetFormBackColor(skin), skin->GetFormBackColor());
    EXPECT_EQ(vistrel.GetToolbarColorFont(skin), skin->GetToolbarColorFont());
    // A getter outside the allowed list raises 438, and a null skin raises 91.
    EXPECT_EQ(errorOf([&] { vistrel.GetButtonBackColor(skin); }).number(), 438);
    EXPECT_EQ(errorOf([&] { vistrel.GetSplitterBackColor(skin); }).number(), 438);
    EXPECT_EQ(errorOf([&] { vistrel.GetFormBackColor(nullptr); }).number(), 91);
    // A window that applies what it can leaves a colour the getter cannot give as it is.
    EXPECT_EQ(vistrel.colourOrNone(&General::GetFormBackColor, skin), skin->GetFormBackColor());
    // colourOrNone turns both refusals into -1 instead of raising, so a window can skip that
    // colour.
    EXPECT_EQ(vistrel.colourOrNone(&General::GetButtonBackColor, skin), -1);
    EXPECT_EQ(vistrel.colourOrNone(&General::GetFormBackColor, nullptr), -1);

    QList<SkinGetter> analysisGetters = Controls::commonSkinGetters();
    // ButtonBackColor is not added here, so it comes from the common list.
    analysisGetters << SkinGetter::SplitterBackColor << SkinGetter::TitleNetColorFont;
    // An empty title is accepted for a General that only reads colours.
    const General analysis({QString(), analysisGetters});
    EXPECT_EQ(analysis.GetButtonBackColor(skin), skin->GetButtonBackColor());
    EXPECT_EQ(analysis.GetTitleNetColorFont(skin), skin->GetTitleNetColorFont());
    EXPECT_EQ(analysis.GetSplitterBackColor(skin), skin->GetSplitterBackColor());
}

// Each report goes to the error logger (one entry in the log of the library's data folder) and,
// when asked, to a critical box.
TEST(General, ShowErrorLogsAndShows)
{
    QTemporaryDir data;
    auto prompts = std::make_shared<Outside::AnsweringPrompts>();
    Outside::Prompts::install(prompts);
    General general({QStringLiteral("Job - Sensor Script"), Controls::commonSkinGetters()});
    // The log is written into this data folder, which is removed with the QTemporaryDir.
    general.setGPathData(data.path());

    Com::ComError error(91, QStringLiteral("Object variable or With block variable not set"),
                        QStringLiteral(" cJob.SetType() "));
    QString extra;
    QString title;
    bool show = true;
    // The six-argument form fills `title` through its reference with the library's title before
    // showing the box.
    general.ShowError(error.description(), error.source() + QStringLiteral(" UCScript.Validate() "), error, extra,
                      title, show);
    EXPECT_EQ(title, QStringLiteral("Job - Sensor Script"));
    ASSERT_EQ(prompts->questions().size(), 1);
    const Outside::AnsweringPrompts::Question &box = prompts->questions().first();
    // The box reads "Error: n", "Description: d" and "Source: s", joined by carriage returns, with
    // the source exactly as it was passed.
    EXPECT_EQ(box.prompt, QStringLiteral("Error: 91\rDescription: Object variable or With block variable not set\r"
                                         "Source:  cJob.SetType()  UCScript.Validate() "));
    EXPECT_EQ(box.title, QStringLiteral("Job - Sensor Script"));
    EXPECT_EQ(box.buttons, Outside::vbCritical | Outside::vbOKOnly);

    // The four-argument form adds the label to the error's own source, and with show false it only
    // logs, so the box count stays at 1.
    general.ShowError(error, QStringLiteral(" UCScript.Engine_InitControl() "), QStringLiteral("Own"), false);
    EXPECT_EQ(prompts->questions().size(), 1);

    // The log is named after the executable's base name plus ".Log", inside the data folder.
    QFile log(QDir(data.path()).filePath(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                                         QStringLiteral(".Log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    // One " -- ERROR --" entry for each of the two reports, the boxed one included.
    EXPECT_EQ(logged.count(" -- ERROR --"), 2);
    EXPECT_TRUE(logged.contains("\tSOURCE :  cJob.SetType()  UCScript.Engine_InitControl() \r\n"));
    Outside::Prompts::install(nullptr);
}

// A handler's trap: what the work did before it failed stays done, and the error goes to
// ShowError with the handler's label, the given title (the library's when empty) and a box only
// when asked.
TEST(General, GuardReportsWhatTheWorkRaises)
{
    QTemporaryDir data;
    auto prompts = std::make_shared<Outside::AnsweringPrompts>();
    Outside::Prompts::install(prompts);
    General general({QStringLiteral("Job - Sensor Script"), Controls::commonSkinGetters()});
    general.setGPathData(data.path());

    int done = 0;
    const auto failing = [&] {
        ++done;
        throw Com::ComError(5, QStringLiteral("Invalid procedure call"), QStringLiteral(" cSensor.Create() "));
    };
    // guard returns a callable that runs the work and answers true when the work returns and false
    // when it throws; the third argument chooses whether a box is shown.
    EXPECT_TRUE(general.guard(QStringLiteral(" frmJob.Copy() "), QString(), true)([&] { ++done; }));
    EXPECT_FALSE(general.guard(QStringLiteral(" frmJob.Copy() "), QString(), true)(failing));
    EXPECT_FALSE(general.guard(QStringLiteral(" frmJob.ssToolBarJob_ToolClick() "), QStringLiteral("Job - Own"), true)(failing));
    EXPECT_FALSE(general.guard(QStringLiteral(" UCScript.Engine_InitControl() "), QString(), false)(failing));
    // All four runs counted, so the increment made before each throw stayed done.
    EXPECT_EQ(done, 4);

    // Only the two failures that asked for a box produced one; the run that succeeded reports
    // nothing.
    ASSERT_EQ(prompts->questions().size(), 2);
    EXPECT_EQ(prompts->questions()[0].title, QStringLiteral("Job - Sensor Script"));
    // The box's source is the error's own source followed by the handler's label.
    EXPECT_TRUE(prompts->questions()[0].prompt.endsWith(QStringLiteral("Source:  cSensor.Create()  frmJob.Copy() ")))
        << prompts->questions()[0].prompt.toStdString();
    // A non-empty title given to guard replaces the library's title.
    EXPECT_EQ(prompts->questions()[1].title, QStringLiteral("Job - Own"));
    QFile log(QDir(data.path()).filePath(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                                         QStringLiteral(".Log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    // Three entries, one for each failure, including the one shown without a box.
    EXPECT_EQ(logged.count(" -- ERROR --"), 3);
    EXPECT_TRUE(logged.contains("\tSOURCE :  cSensor.Create()  UCScript.Engine_InitControl() \r\n"));
    Outside::Prompts::install(nullptr);
}
