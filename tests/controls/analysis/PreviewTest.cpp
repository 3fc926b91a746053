// The cube preview's window on a recording pivot control: the order of what it is told, its
// failure, the skin's band colours and Escape.
#include "controls/analysis/PivotControl.h"
#include "controls/analysis/cCube.h"
#include "controls/analysis/frmTestCube.h"
#include "controls/common/cJob.h"
#include "platform/com/ComError.h"
#include "platform/com/ShownText.h"
#include "platform/outside/AnsweringPrompts.h"
#include "settings/cSkin.h"
#include "tests/support/Screenshot.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// This connection string carries a password. The pivot must receive it whole, but the error prompt
// must never show it.
const QString secretConnection = QStringLiteral("Provider=SQLite;Data Source=/srv/cube.db;Password=s3cret");

// Logs every call, as "member(arguments)"; a field's calls start with its name.
class RecordingPivot : public Pindrel::PivotControl {
public:
    // Writes each setter call into the owning pivot's log, prefixed with the field's name. Calls
    // from all fields and the pivot then share one sequence, so their order can be compared.
    class Field : public Pindrel::PivotField {
    public:
        // Holds a reference to the pivot's log, so it lives only as long as the pivot that owns it
        // in fields.
        Field(QStringList &log, QString name) : m_log(log), m_name(std::move(name)) {}
        void setNumberFormat(const QString &format) override { record(u"setNumberFormat", format); }
        void setFooterType(qint32 type) override { record(u"setFooterType", QString::number(type)); }
        void setFooterCaption(const QString &caption) override { record(u"setFooterCaption", caption); }
        void setSortOrder(qint32 order) override { record(u"setSortOrder", QString::number(order)); }
        void setAggregate(qint32 function) override { record(u"setAggregate", QString::number(function)); }

    private:
        void record(QStringView member, const QString &value)
        {
            m_log << m_name + QLatin1Char('.') + member.toString() + QLatin1Char('(') + value + QLatin1Char(')');
        }
        QStringList &m_log;
        QString m_name;
    };

    QStringList log;
    // When set, refresh throws after logging, so the log still shows that refresh was reached.
    bool failRefresh = false;

    void setActive(bool active) override { call(u"setActive", active); }
    // Destroys the fields made so far, so a reference from an earlier addField is valid only until
    // the next clearFields.
    void clearFields() override
    {
        fields.clear();
        log << QStringLiteral("clearFields()");
    }
    void setSourceKind(qint32 kind) override { call(u"setSourceKind", kind); }
    void setConnectionString(const QString &text) override { call(u"setConnectionString", text); }
    void setRecordSource(const QString &text) override { call(u"setRecordSource", text); }
    void setRowLimit(qint16 rows) override { call(u"setRowLimit", rows); }
    // Each Field is held by unique_ptr, so the reference returned here stays valid while the
    // vector grows.
    Pindrel::PivotField &addField(const QString &name, const QString &caption, qint32 orientation) override
    {
        log << QStringLiteral("addField(%1,%2,%3)").arg(name, caption).arg(orientation);
        fields.push_back(std::make_unique<Field>(log, name));
        return *fields.back();
    }
    void setBackColor(qint32 color) override { call(u"setBackColor", color); }
    void setGridColor(qint32 color) override { call(u"setGridColor", color); }
    void setForeColor(qint32 color) override { call(u"setForeColor", color); }
    void setFieldBackColor(qint32 color) override { call(u"setFieldBackColor", color); }
    void setFieldForeColor(qint32 color) override { call(u"setFieldForeColor", color); }
    void setHeadingBackColor(qint32 color) override { call(u"setHeadingBackColor", color); }
    void setHeadingForeColor(qint32 color) override { call(u"setHeadingForeColor", color); }
    void setTotalBackColor(qint32 color) override { call(u"setTotalBackColor", color); }
    void setTotalForeColor(qint32 color) override { call(u"setTotalForeColor", color); }
    void setColumnStyle(qint32 style) override { call(u"setColumnStyle", style); }
    void setRowStyle(qint32 style) override { call(u"setRowStyle", style); }
    void setCursorStyle(qint32 style) override { call(u"setCursorStyle", style); }
    void setGridStyle(qint32 style) override { call(u"setGridStyle", style); }
    void setFieldFontBold(bool bold) override { call(u"setFieldFontBold", bold); }
    void setFontBold(bool bold) override { call(u"setFontBold", bold); }
    void setTotalFontBold(bool bold) override { call(u"setTotalFontBold", bold); }
    // The error text embeds the whole connection string, password included, so the failure test
    // can check that the prompt strips it.
    void refresh() override
    {
        log << QStringLiteral("refresh()");
        if (failRefresh)
            throw Com::ComError(3709, QStringLiteral("Cannot open ") + secretConnection, QStringLiteral("ADODB.Connection"));
    }
    void setControlVisible(bool visible) override { call(u"setControlVisible", visible); }
    // Logs the geometry, but the tests pin only the left edge, since the other values depend on
    // the window size.
    void move(int left, int top, int width, int height) override
    {
        log << QStringLiteral("move(%1,%2,%3,%4)").arg(left).arg(top).arg(width).arg(height);
    }

private:
    // setRowLimit passes a qint16, which promotes to the qint32 overload. A bool takes its own
    // overload and is written as true or false.
    void call(QStringView member, const QString &value) { log << member.toString() + QLatin1Char('(') + value + QLatin1Char(')'); }
    void call(QStringView member, qint32 value) { call(member, QString::number(value)); }
    void call(QStringView member, bool value) { call(member, value ? QStringLiteral("true") : QStringLiteral("false")); }

    std::vector<std::unique_ptr<Field>> fields;
};

// Caption and footer caption are the name with " text" and " end" added. Each arg call fills the
// lowest placeholder left: name fills %1 twice, then type %2, footerType %3, aggregate %4 and
// order %5.
QString fieldXml(const char *name, int type, int order, int footerType = 0, int aggregate = 1)
{
    return QStringLiteral("<Field><Name><![CDATA[%1]]></Name><Caption><![CDATA[%1 text]]></Caption>"
                          "<FooterCaption><![CDATA[%1 end]]></FooterCaption><Type>%2</Type><FooterType>%3</FooterType>"
                          "<AgregationType>%4</AgregationType><Order>%5</Order></Field>")
        .arg(QString::fromUtf8(name))
        .arg(type)
        .arg(footerType)
        .arg(aggregate)
        .arg(order);
}

class CubePreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Messages go to the answering prompts, which record them instead of showing them.
        // TearDown removes it again.
        Outside::Prompts::install(prompts);
        // Two fields of no area (in document order), a page, column, row and data field each;
        // the second row field is stored first but placed second.
        const QString fields = fieldXml("Note", 0, 0) + fieldXml("Year", 2, 1) + fieldXml("Product", 1, 0)
                               + fieldXml("Extra", 0, 0) + fieldXml("Region", 2, 0, 1)
                               + fieldXml("Amount", 3, 0, 1, 2) + fieldXml("Month", 4, 0);
        ASSERT_TRUE(cubeDocument.loadXML(
            QStringLiteral("<Analyze><CnnString><![CDATA[%1]]></CnnString><Query><![CDATA[SELECT * FROM sales]]></Query>"
                           "<ScreenProperties><Styles><Column>2</Column><Line>1</Line><Cursor>1</Cursor><Grid>3</Grid>"
                           "</Styles><Colors><ForeColor>1</ForeColor><GridForeColor>2</GridForeColor>"
                           "<FieldForeColor>3</FieldForeColor><HeaderForeColor>4</HeaderForeColor>"
                           "<TotalForeColor>5</TotalForeColor><BackColor>6</BackColor><FieldBackColor>7</FieldBackColor>"
                           "<HeaderBackColor>8</HeaderBackColor><TotalBackColor>9</TotalBackColor></Colors>"
                           "</ScreenProperties><Version><![CDATA[4.5.00.000]]></Version><Fields>%2</Fields>"
                           "<Properties/><Status>1</Status></Analyze>")
                .arg(secretConnection, fields)));
        cube.SetCubeXML(cubeDocument.documentElement());
        ASSERT_TRUE(jobDocument.loadXML(QStringLiteral(
            "<JobDefinition><Definition><Properties><Description><Languages>"
            "<Language><LanguageId>ESP</LanguageId><Default>0</Default><Description>Ventas</Description></Language>"
            "<Language><LanguageId>ENG</LanguageId><Default>1</Default><Description>Sales by region</Description></Language>"
            "</Languages></Description></Properties></Definition></JobDefinition>")));
        // The tests expect the ENG description to be the one shown as the title.
        job.SetJobNodeXML(jobDocument.documentElement());
        window.setOCube(&cube);
        window.setOJob(&job);
    }
    void TearDown() override { Outside::Prompts::install(nullptr); }

    // Each skin document is kept in the fixture until the test ends, because the skin is given
    // only an element of it. unique_ptr keeps earlier documents in place as the vector grows.
    std::shared_ptr<Ilbrand::cSkin> skin(const QString &xml)
    {
        skinDocuments.emplace_back(std::make_unique<Xml::Document>());
        EXPECT_TRUE(skinDocuments.back()->loadXML(xml));
        auto made = std::make_shared<Ilbrand::cSkin>();
        made->SetSkinXML(skinDocuments.back()->documentElement());
        return made;
    }

    std::shared_ptr<Outside::AnsweringPrompts> prompts = std::make_shared<Outside::AnsweringPrompts>();
    Xml::Document cubeDocument;
    Xml::Document jobDocument;
    std::vector<std::unique_ptr<Xml::Document>> skinDocuments;
    Pindrel::cCube cube;
    Controls::cJob job;
    RecordingPivot pivot;
    // Declared after pivot, so the pivot is built before the window and destroyed after it, since
    // members are destroyed in reverse order.
    Pindrel::frmTestCube window{nullptr, &pivot};
};

// Expected setter calls for one field. Only the data field gets a number format first and
// setAggregate last. The footer type is 1 for the data field and for Region, as the fixture gave
// them, and 0 otherwise.
QStringList fieldCalls(const char *name, bool data = false)
{
    const QString field = QString::fromUtf8(name);
    QStringList calls;
    if (data)
        calls << field + QStringLiteral(".setNumberFormat(#################0.00)");
    // Every field gets setSortOrder(0), including Year, whose Order is 1. That Order decides
    // Year's place after Region, not its sort.
    calls << field + QStringLiteral(".setFooterType(%1)").arg(data || field == QLatin1String("Region") ? 1 : 0)
          << field + QStringLiteral(".setFooterCaption(%1 end)").arg(field) << field + QStringLiteral(".setSortOrder(0)");
    if (data)
        calls << field + QStringLiteral(".setAggregate(2)");
    return calls;
}

} // namespace

TEST_F(CubePreview, CrearCuboTellsThePivotEverythingInOrder)
{
    window.CrearCubo();
    EXPECT_FALSE(window.CubeFailed());
    // Fields are added by area: the two type 0 fields in document order, then the page, column,
    // row and data fields. Region (Order 0) comes before Year (Order 1).
    QStringList expected{
        QStringLiteral("setActive(false)"),
        QStringLiteral("clearFields()"),
        QStringLiteral("setSourceKind(5)"),
        QStringLiteral("setConnectionString(") + secretConnection + QLatin1Char(')'),
        QStringLiteral("setRecordSource(SELECT * FROM sales)"),
        QStringLiteral("setRowLimit(0)"),
        QStringLiteral("addField(Note,Note text,0)"),
        QStringLiteral("addField(Extra,Extra text,0)"),
        QStringLiteral("addField(Month,Month text,4)"),
    };
    expected << fieldCalls("Month") << QStringLiteral("addField(Product,Product text,1)") << fieldCalls("Product")
             << QStringLiteral("addField(Region,Region text,2)") << fieldCalls("Region")
             << QStringLiteral("addField(Year,Year text,2)") << fieldCalls("Year")
             << QStringLiteral("addField(Amount,Amount text,3)") << fieldCalls("Amount", true);
    expected << QStringLiteral("setBackColor(6)") << QStringLiteral("setGridColor(2)") << QStringLiteral("setForeColor(1)")
             << QStringLiteral("setFieldBackColor(7)") << QStringLiteral("setFieldForeColor(3)")
             << QStringLiteral("setHeadingBackColor(8)") << QStringLiteral("setHeadingForeColor(4)")
             << QStringLiteral("setTotalBackColor(9)") << QStringLiteral("setTotalForeColor(5)")
             << QStringLiteral("setColumnStyle(2)") << QStringLiteral("setRowStyle(1)")
             << QStringLiteral("setCursorStyle(1)") << QStringLiteral("setGridStyle(3)")
             << QStringLiteral("setFieldFontBold(true)") << QStringLiteral("setFontBold(true)")
             << QStringLiteral("setTotalFontBold(true)") << QStringLiteral("refresh()");
    // Exactly one entry follows refresh, the final move.
    ASSERT_EQ(pivot.log.size(), expected.size() + 1);
    EXPECT_EQ(pivot.log.mid(0, expected.size()), expected);
    // Only the left edge is pinned. The other values follow the window's size.
    EXPECT_TRUE(pivot.log.last().startsWith(QStringLiteral("move(0,"))) << pivot.log.last().toStdString();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Sales by region"));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("lblNombre"))->text(), QStringLiteral("Sales by region"));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("lblNombre1"))->text(), QStringLiteral("Sales by region"));
    EXPECT_TRUE(prompts->questions().isEmpty());
}

TEST_F(CubePreview, FailingDataMethodHidesThePivotAndReportsWithoutTheConnectionString)
{
    pivot.failRefresh = true;
    window.CrearCubo();
    EXPECT_TRUE(window.CubeFailed());
    // After a failed refresh the pivot is deactivated and then hidden, in that order, as the last
    // two calls.
    EXPECT_EQ(pivot.log.mid(pivot.log.size() - 3),
              QStringList({QStringLiteral("refresh()"), QStringLiteral("setActive(false)"),
                           QStringLiteral("setControlVisible(false)")}));
    ASSERT_EQ(prompts->questions().size(), 1);
    const Outside::AnsweringPrompts::Question &box = prompts->questions().first();
    // The message keeps the error number, the description's start and the source, separated by
    // carriage returns.
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("Error: 3709\rDescription: Cannot open "))) << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.endsWith(QStringLiteral("\rSource: ADODB.Connection")));
    EXPECT_FALSE(box.prompt.contains(QStringLiteral("s3cret")));
    EXPECT_EQ(box.buttons, Outside::vbCritical);
    EXPECT_EQ(box.title, QStringLiteral("Pindrel"));
}

// A skin without the band's colours leaves the band as it is; the preview still opens.
TEST_F(CubePreview, SkinColoursOfTheBandOnlyWhenTheSkinHasThem)
{
    auto *band = window.findChild<QWidget *>(QStringLiteral("Picture1"));
    auto *title = window.findChild<QLabel *>(QStringLiteral("lblNombre"));
    const QColor bandBefore = band->palette().color(QPalette::Window);
    // A null skin and a skin with no elements must both leave the band's colour as it was.
    for (const auto &partial : {std::shared_ptr<Ilbrand::cSkin>(), skin(QStringLiteral("<Skin/>"))}) {
        window.setOSkin(partial);
        window.CrearCubo();
        EXPECT_FALSE(window.CubeFailed());
        EXPECT_EQ(band->palette().color(QPalette::Window), bandBefore);
    }
    EXPECT_TRUE(prompts->questions().isEmpty());

    window.setOSkin(skin(QStringLiteral("<Skin><SplitterBackColor>0000FF</SplitterBackColor>"
                                        "<TitleNetForeColor>00FF00</TitleNetForeColor></Skin>")));
    window.CrearCubo();
    EXPECT_FALSE(window.CubeFailed());
    // The skin's hex is read in blue-green-red order, so 0000FF becomes red (255, 0, 0). 00FF00 is
    // green in either order.
    EXPECT_EQ(band->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(0, 255, 0));
}

TEST_F(CubePreview, EscapeHidesTheWindow)
{
    window.CrearCubo();
    // The window must be exposed first, so the screenshot and the Escape key act on a shown
    // window.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(TestSupport::saveScreenshot(&window, QStringLiteral("frmTestCube_band")));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// A long description of many lines gives the title and both labels one short line, without the
// note of a cut text.
TEST_F(CubePreview, ALongDescriptionIsCaptionedByOneShortLine)
{
    // The text has two CRLF-separated lines and then 1 << 20 = 1048576 'w' characters.
    const QString description = QStringLiteral("Sales by region\r\nand by month\r\n") + QString(1 << 20, QLatin1Char('w'));
    jobDocument.documentElement()
        .selectSingleNode(QStringLiteral("Definition/Properties/Description/Languages/Language[LanguageId='ENG']/Description"))
        .setText(description);
    window.CrearCubo();
    EXPECT_FALSE(window.CubeFailed());
    // The caption comes from the same helper the window uses. The test pins its start, where line
    // breaks have become spaces, and that the title and both labels agree with it.
    const QString caption = Com::shownCaption(description);
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Sales by region and by month w"))) << caption.toStdString();
    EXPECT_EQ(window.windowTitle(), caption);
    for (const char *name : {"lblNombre", "lblNombre1"})
        EXPECT_EQ(window.findChild<QLabel *>(QLatin1String(name))->text(), caption) << name;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(TestSupport::saveScreenshot(&window, QStringLiteral("frmTestCube_long_description")));
}
