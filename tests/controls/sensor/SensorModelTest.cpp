/*
 * Tests cSensor and its level and event wrappers against Sensor XML. LoadedSensor parses a text
 * and wraps its root as a loaded job's sensor. sensorTemplate reads the job type's template file
 * from the test data folder, and several tests edit that text with QString::replace before loading
 * it. Getters read numbers by a rounding rule (a default when the text is no number, error 6 past
 * 32 bits), texts exactly, and reference values with a '.' or a lone ','; setters replace elements
 * and move them last. Create builds a new sensor from the template file in a given folder and
 * fails with a ComError when that file is absent or has another root.
 */
#include "controls/sensor/SensorNodes.h"
#include "controls/sensor/cSensor.h"
#include "platform/xml/Dom.h"
#include "tests/support/ComErrorTesting.h"
#include "tests/support/TempSystemFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using TestSupport::errorOf;
using Tressik::cSensor;

namespace {

// A sensor element of its own document, wrapped by the model as a loaded job's would be.
struct LoadedSensor {
    // Declared before sensor, so the document is built first and outlives the wrapper.
    Xml::Document document;
    cSensor sensor;

    explicit LoadedSensor(const QString &text)
    {
        EXPECT_TRUE(document.loadXML(text)) << text.toStdString();
        // Wrapping can already change the document: a sensor without DataPersistence gets one
        // here.
        sensor.SetSensorXML(document.documentElement());
    }
    // Gives the text of the first node at a path below the root, so a test can read back what a
    // setter wrote.
    QString at(const QString &path) const { return document.documentElement().selectSingleNode(path).text(); }
};

QString sensorTemplate()
{
    QFile file(TestSupport::dataDir() + QStringLiteral("/Jobs/Sensor/Tressik.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // A failed open is reported, but the empty read is still returned, so any parsing that depends
    // on it fails as well.
    return QString::fromUtf8(file.readAll());
}

} // namespace

// A new sensor is the template's root with the default general script; the rest is the template's.
TEST(SensorModel, CreateTakesTheTemplateAndSetsTheDefaultScript)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Tressik.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // QString::replace leaves the text unchanged when a fragment is not found. The expectations
    // below therefore depend on the template containing exactly these fragments: its general
    // script and its Status of 1.
    file.write(sensorTemplate()
                   .replace(QStringLiteral("<Script><Language><![CDATA[VBScript]]></Language><EvalCode></EvalCode></Script><EvaluationData>"),
                            QStringLiteral("<Script><Language>JScript</Language><EvalCode>x</EvalCode></Script><EvaluationData>"))
                   .replace(QStringLiteral("<Status>1</Status>"), QStringLiteral("<Status>0</Status>"))
                   .toUtf8());
    file.close();

    cSensor sensor;
    // Create reads the template from the folder it is given, here the temporary one holding the
    // altered template.
    sensor.Create(folder.path());
    // The JScript code "x" written into the file is replaced by the default VBScript Main, while
    // the Status of 0 shows that the rest came from the file.
    EXPECT_EQ(sensor.GetEvalCode(), QStringLiteral("Function Main()\r\n\tMain=True\r\nEnd Function"));
    EXPECT_EQ(sensor.GetLanguage(), QStringLiteral("VBScript"));
    EXPECT_EQ(sensor.GetStatus(), 0);
    EXPECT_EQ(sensor.GetPersistenceQuantity(), 1);
    // The new sensor is a document's root or a detached node, never an element inside a job.
    EXPECT_TRUE(sensor.GetSensorXML().parentNode().isNull() || sensor.GetSensorXML().parentNode().nodeType() == Xml::NodeType::Document);
    // Each of the level Types 2, 1 and 0 has its EvalData.
    for (qint32 type : {2, 1, 0})
        ASSERT_NE(sensor.GetEvalData(type), nullptr) << type;
}

// A template that is missing, broken or of another root fails Create, naming what is wrong.
TEST(SensorModel, CreateRefusesAMissingOrWrongTemplate)
{
    QTemporaryDir folder;
    cSensor sensor;
    // The folder is still empty here, so there is no template to read.
    const Com::ComError missing = errorOf([&] { sensor.Create(folder.path()); });
    EXPECT_TRUE(missing.description().startsWith(QStringLiteral("DOM : "))) << missing.description().toStdString();
    // Each frame the error passed through adds its name padded with blanks, and GetPattern appears
    // twice. Only the end is checked, because whatever precedes it is not fixed by this test.
    EXPECT_TRUE(missing.source().endsWith(QStringLiteral(" General.GetPattern()  General.GetPattern()  cSensor.Create() ")))
        << missing.source().toStdString();

    QFile file(folder.filePath(QStringLiteral("Tressik.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A well-formed file whose root is Job.
    file.write("<Job/>");
    file.close();
    const Com::ComError wrongRoot = errorOf([&] { sensor.Create(folder.path()); });
    EXPECT_EQ(wrongRoot.number(), 91);
    EXPECT_TRUE(wrongRoot.description().contains(QStringLiteral("Tressik.xml"))) << wrongRoot.description().toStdString();
    // A failed Create leaves the cSensor wrapping nothing.
    EXPECT_TRUE(sensor.GetSensorXML().isNull());
}

// The number rule: no number gives the member's default, halves round to even, beyond 32 bits is 6.
TEST(SensorModel, NumbersReadByTheNumberRule)
{
    struct Case {
        const char *text;
        qint32 status;
        qint32 persistence;
    };
    // Each text goes into both Status and Quantity. Empty and "abc" give each member's default
    // (Status 0, Quantity 1); " 7 " is trimmed; 2.5 rounds to 2 and 3.5 to 4, because halves go to
    // the even neighbour; "1e3" reads as 1000.
    const Case cases[] = {
        {"", 0, 1}, {"abc", 0, 1}, {" 7 ", 7, 7}, {"2.5", 2, 2}, {"3.5", 4, 4}, {"-1", -1, -1}, {"1e3", 1000, 1000},
    };
    for (const Case &c : cases) {
        const QString value = QString::fromUtf8(c.text);
        LoadedSensor loaded(QStringLiteral("<Sensor><Status>%1</Status><DataPersistence><Quantity>%1</Quantity>"
                                           "<UnitTime/></DataPersistence></Sensor>")
                                .arg(value));
        EXPECT_EQ(loaded.sensor.GetStatus(), c.status) << c.text;
        EXPECT_EQ(loaded.sensor.GetPersistenceQuantity(), c.persistence) << c.text;
        // The empty UnitTime element reads as 0.
        EXPECT_EQ(loaded.sensor.GetPersistenceUnitTime(), 0) << c.text;
    }
    // 99999999999 is past the largest 32-bit value, 2147483647.
    LoadedSensor huge(QStringLiteral("<Sensor><Status>99999999999</Status></Sensor>"));
    const Com::ComError overflow = errorOf([&] { huge.sensor.GetStatus(); });
    EXPECT_EQ(overflow.number(), 6);
    EXPECT_EQ(overflow.source(), QStringLiteral(" cSensor.GetStatus() "));

    // The setter writes plain decimal text, sign included.
    huge.sensor.SetStatus(-3);
    EXPECT_EQ(huge.at(QStringLiteral("Status")), QStringLiteral("-3"));
    // This minimal sensor has no node for GetMarquee to read.
    const Com::ComError missing = errorOf([&] { huge.sensor.GetMarquee(); });
    EXPECT_EQ(missing.number(), 91);
    EXPECT_EQ(missing.source(), QStringLiteral(" cSensor.GetMarquee() "));
}

// A loaded sensor without DataPersistence gets it last, once; a sensor that has it keeps it.
TEST(SensorModel, LoadedSensorGetsDataPersistence)
{
    LoadedSensor bare(QStringLiteral("<Sensor><Status>1</Status></Sensor>"));
    // The constructor's SetSensorXML appended DataPersistence, with Quantity 1 and UnitTime 0,
    // after Status.
    EXPECT_EQ(bare.document.documentElement().xml(),
              QStringLiteral("<Sensor><Status>1</Status><DataPersistence><Quantity>1</Quantity><UnitTime>0</UnitTime>"
                             "</DataPersistence></Sensor>"));
    // Wrapping the same element again finds the existing DataPersistence and adds none.
    bare.sensor.SetSensorXML(bare.document.documentElement());
    EXPECT_EQ(bare.document.documentElement().selectNodes(QStringLiteral("DataPersistence")).length(), 1);

    LoadedSensor kept(QStringLiteral("<Sensor><DataPersistence><Quantity>4</Quantity><UnitTime>2</UnitTime>"
                                     "</DataPersistence><Status>1</Status></Sensor>"));
    // An existing DataPersistence stays where it is, so Status is still last.
    EXPECT_EQ(kept.document.documentElement().lastChild().nodeName(), QStringLiteral("Status"));
    EXPECT_EQ(kept.sensor.GetPersistenceQuantity(), 4);
}

// Levels are found by their Type text exactly; reading one with an empty Events adds the default
// event to the job itself; replacing one moves it last.
TEST(SensorModel, LevelsAndTheirEvents)
{
    // The template's Type 1 level becomes " 1" and gets one event whose name contains an
    // apostrophe. The replaced fragment must match the template exactly, or nothing changes.
    LoadedSensor loaded(sensorTemplate().replace(
        QStringLiteral("<EvalData><Type>1</Type><Script><Language><![CDATA[VBScript]]></Language><EvalCode></EvalCode></Script><Events></Events>"),
        QStringLiteral("<EvalData><Type> 1</Type><Script><Language><![CDATA[VBScript]]></Language><EvalCode></EvalCode></Script>"
                       "<Events><Event><Name>it's</Name><Script><Language>JScript</Language><EvalCode>a</EvalCode></Script></Event></Events>")));
    // No level has Type 5.
    EXPECT_EQ(loaded.sensor.GetEvalData(5), nullptr);
    EXPECT_EQ(loaded.sensor.GetEvalData(1), nullptr); // " 1" is not "1"

    // Reading the Danger level, whose Events is empty, adds the default OnReach event to the
    // loaded document itself, as the child count below shows.
    const std::shared_ptr<Tressik::cEvalData> danger = loaded.sensor.GetEvalData(2);
    ASSERT_NE(danger, nullptr);
    const Xml::Node events = loaded.document.documentElement().selectSingleNode(
        QStringLiteral("EvaluationData/Values/EvalData[Type='2']/Events"));
    ASSERT_EQ(events.childNodes().length(), 1);
    const std::shared_ptr<Tressik::cEvent> onReach = danger->oEvents()->GetEvent(QStringLiteral("OnReach"));
    EXPECT_EQ(onReach->GetEvalCode(), QStringLiteral("Function Main(pSsrValue)\r\n\tMain=True\r\nEnd Function"));
    EXPECT_EQ(onReach->GetLanguage(), QStringLiteral("VBScript"));
    // The added event's Name is stored in a CDATA section.
    EXPECT_EQ(events.firstChild().selectSingleNode(QStringLiteral("Name")).firstChild().nodeType(), Xml::NodeType::CData);

    // A name with an apostrophe is found; an unknown one gives an event wrapping nothing.
    Xml::Node warning = loaded.document.documentElement().selectSingleNode(QStringLiteral("EvaluationData/Values/EvalData[2]"));
    Tressik::cEvalData level;
    // Because " 1" no longer matches by Type, the edited level is wrapped by its position instead.
    level.SetEvalDataXML(warning);
    // Events was not empty, so no default event was added beside "it's".
    EXPECT_EQ(level.oEvents()->GetEventsAsCollection().size(), 1);
    // The lookup finds a name that contains an apostrophe.
    EXPECT_EQ(level.oEvents()->GetEvent(QStringLiteral("it's"))->GetLanguage(), QStringLiteral("JScript"));
    // An unknown name gives a cEvent rather than null; calling a method on it fails with 91.
    const Com::ComError none = errorOf([&] { level.oEvents()->GetEvent(QStringLiteral("x"))->GetName(); });
    EXPECT_EQ(none.number(), 91);
    EXPECT_EQ(none.source(), QStringLiteral(" cEvent.GetName() "));

    // A deep copy of the Danger level is edited through a second wrapper, so the loaded document
    // stays untouched until UpdateEvalData.
    Xml::Node copy = danger->GetEvalDataXML().cloneNode(true);
    Tressik::cEvalData edited;
    edited.SetEvalDataXML(copy);
    edited.SetEvalCode(QStringLiteral("Function Main(v)\r\n\tMain = v > 3\r\nEnd Function"));
    // The Type 2 level is replaced by the copy: three levels remain, and the new one is last.
    loaded.sensor.UpdateEvalData(2, copy);
    const Xml::Node values = loaded.document.documentElement().selectSingleNode(QStringLiteral("EvaluationData/Values"));
    EXPECT_EQ(values.selectNodes(QStringLiteral("EvalData")).length(), 3);
    EXPECT_EQ(values.lastChild().selectSingleNode(QStringLiteral("Type")).text(), QStringLiteral("2"));
    EXPECT_EQ(loaded.sensor.GetEvalData(2)->GetEvalCode(), QStringLiteral("Function Main(v)\r\n\tMain = v > 3\r\nEnd Function"));
}

// The text rule keeps a script exactly; reference values are written with "." and read with "."
// or a lone ",".
TEST(SensorModel, TextsAndReferenceValues)
{
    LoadedSensor loaded(sensorTemplate());
    // The script holds '&', '<' and the sequence that ends a CDATA section, which a single CDATA
    // section cannot carry; it must still come back unchanged.
    const QString script = QStringLiteral("Function Main()\r\n\tMain = \"a & <b>\" ' ]]> end\r\nEnd Function");
    loaded.sensor.SetEvalCode(script);
    EXPECT_EQ(loaded.sensor.GetEvalCode(), script);
    // A parser reads a stored CR LF as LF; the control's boxes write CR LF again.
    Xml::Document again;
    ASSERT_TRUE(again.loadXML(loaded.document.documentElement().xml()));
    cSensor reread;
    reread.SetSensorXML(again.documentElement());
    // So the reread text equals the script with every CR removed.
    EXPECT_EQ(reread.GetEvalCode(), QString(script).remove(QLatin1Char('\r')));

    const std::shared_ptr<Tressik::cEvalData> good = loaded.sensor.GetEvalData(0);
    struct Case {
        double value;
        const char *stored;
    };
    // Each value is written as the shortest text that reads back to it, with a '.' separator:
    // 1234.5 becomes "1234.5", 0.1 becomes "0.1", and 3 has no fraction.
    for (const Case &c : {Case{3, "3"}, Case{1234.5, "1234.5"}, Case{-0.25, "-0.25"}, Case{0.1, "0.1"}}) {
        good->SetReferenceValue(c.value);
        EXPECT_EQ(good->GetEvalDataXML().selectSingleNode(QStringLiteral("ReferenceValue")).text(), QString::fromUtf8(c.stored));
        EXPECT_DOUBLE_EQ(good->GetReferenceValue(), c.value);
    }
    // A lone ',' is read as the separator and surrounding blanks are trimmed, so "2,5" gives 2.5.
    for (const auto &[text, value] : {std::pair{"2,5", 2.5}, std::pair{" 7.75 ", 7.75}}) {
        good->GetEvalDataXML().selectSingleNode(QStringLiteral("ReferenceValue")).setText(QString::fromUtf8(text));
        EXPECT_DOUBLE_EQ(good->GetReferenceValue(), value) << text;
    }
    // Empty text, a ',' beside a '.', letters and two commas all fail with 13.
    for (const char *bad : {"", "1,000.5", "x", "1,2,3"}) {
        good->GetEvalDataXML().selectSingleNode(QStringLiteral("ReferenceValue")).setText(QString::fromUtf8(bad));
        const Com::ComError error = errorOf([&] { good->GetReferenceValue(); });
        EXPECT_EQ(error.number(), 13) << bad;
        // Only the end of the source is checked, since outer frames may come before it.
        EXPECT_TRUE(error.source().endsWith(QStringLiteral(" cEvalData.GetReferenceValue() "))) << bad;
    }
}

// Properties are replaced and moved last; a detached new level holds the default event.
TEST(SensorModel, PropertiesAndNewLevels)
{
    LoadedSensor loaded(QStringLiteral("<Sensor><Properties><Author>a</Author></Properties><Status>1</Status></Sensor>"));
    Xml::Document other;
    ASSERT_TRUE(other.loadXML(QStringLiteral("<Properties><Author>b</Author></Properties>")));
    // The new Properties comes from another document.
    loaded.sensor.SetProperties(other.documentElement());
    const Xml::Node sensor = loaded.document.documentElement();
    // The old Properties is gone: exactly one remains, and it is last, after Status.
    EXPECT_EQ(sensor.selectNodes(QStringLiteral("Properties")).length(), 1);
    EXPECT_EQ(sensor.lastChild().xml(), QStringLiteral("<Properties><Author>b</Author></Properties>"));
    EXPECT_EQ(loaded.sensor.GetProperties(), sensor.lastChild());

    Tressik::cEvalData level;
    // Create makes a level outside any document, with Type 0, reference value 0 and the default
    // event.
    level.Create();
    EXPECT_EQ(level.GetType(), 0);
    EXPECT_DOUBLE_EQ(level.GetReferenceValue(), 0);
    EXPECT_EQ(level.oEvents()->GetEventsAsCollection().size(), 1);
    // Setters work on the detached level just as they do on a loaded one.
    level.SetLanguage(QStringLiteral("JScript"));
    level.SetType(1);
    EXPECT_EQ(level.GetLanguage(), QStringLiteral("JScript"));
    EXPECT_EQ(level.GetType(), 1);
}
