/*
 * Gives the analysis control's tests one fixture. AnalysisControl hosts the plug-in through
 * ControlHost in a fixed-size window and builds a job text from the system folder's JobDefinition
 * template. It wraps that job in a data exchange text and opens the control with it and a
 * one-language list. storedAnalyze assembles a stored Analyze element from fieldText pieces, so a
 * test can vary the fields, connection or query while the screen properties stay fixed. The
 * helpers rows, analyzeOf and screenshotTabs read back grid rows, the Analyze element of an
 * answered exchange, and one picture per visible tab.
 */
#pragma once

// What the analysis control's tests share: the job window's host of the real plug-in, the job
// and exchange texts it opens, and a stored cube.
#include "editors/cProperties.h"
#include "platform/jobcontrol/JobDataExchange.h"
#include "platform/outside/AnsweringPrompts.h"
#include "settings/cSkin.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WhenModal.h"
#include "tests/support/jobcontrol/ControlHost.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

namespace AnalysisTests {

// Default connection for storedAnalyze; it goes into the CnnString CDATA as is, so a test can
// search the control or its answer for this exact text.
inline const QString plainConnection = QStringLiteral("Provider=SQLite;Data Source=/srv/cubes/sales.db;Password=s3cret");

// Builds one Field element. The name sits in CDATA, so apostrophes and double quotes in it need no
// escaping. Type and order are written as plain numbers, and both captions are empty CDATA
// sections.
inline QString fieldText(const QString &name, int type, int order)
{
    return QStringLiteral("<Field><Name><![CDATA[%1]]></Name><Caption><![CDATA[]]></Caption><FooterCaption><![CDATA[]]>"
                          "</FooterCaption><Type>%2</Type><FooterType>1</FooterType><AgregationType>0</AgregationType>"
                          "<Order>%3</Order></Field>")
        .arg(name)
        .arg(type)
        .arg(order);
}

// A stored analysis: rows Region and Year (stored in reverse order), column Product, data
// Amount, a field of no area; a text colour that no list entry has (0x123456).
inline QString storedAnalyze(const QString &fields = {}, const QString &connection = plainConnection,
                      const QString &query = QStringLiteral("SELECT * FROM sales"))
{
    // Only a null fields argument, which is the default, selects the built-in set. An empty but
    // non-null QString yields an Analyze with an empty Fields element, because isNull decides and
    // not isEmpty.
    const QString allFields = fields.isNull()
                                  ? fieldText(QStringLiteral("Year"), 2, 1) + fieldText(QStringLiteral("Region"), 2, 0)
                                        + fieldText(QStringLiteral("Product"), 1, 0)
                                        + fieldText(QStringLiteral("Amount"), 3, 0)
                                        + fieldText(QStringLiteral("Note's \"x\""), 0, 0)
                                  : fields;
    // All three placeholders are filled in a single arg call, so a percent sequence inside the
    // connection or query text is not read again as a placeholder.
    return QStringLiteral("<Analyze><CnnString><![CDATA[%1]]></CnnString><Query><![CDATA[%2]]></Query>"
                          "<ScreenProperties><Styles><Column>2</Column><Line>1</Line><Cursor>1</Cursor><Grid>3</Grid>"
                          "</Styles><Colors><ForeColor>1193046</ForeColor><GridForeColor>12632256</GridForeColor>"
                          "<FieldForeColor>16777215</FieldForeColor><HeaderForeColor>0</HeaderForeColor>"
                          "<TotalForeColor>8454143</TotalForeColor><BackColor>16777215</BackColor>"
                          "<FieldBackColor>13408614</FieldBackColor><HeaderBackColor>16751203</HeaderBackColor>"
                          "<TotalBackColor>16751203</TotalBackColor></Colors></ScreenProperties>"
                          "<Version><![CDATA[4.5.00.000]]></Version><Fields>%3</Fields>"
                          "<Properties><Author><![CDATA[cube]]></Author></Properties><Status>1</Status></Analyze>")
        .arg(connection, query, allFields);
}

// The analysis control in the job window's host, in a window of 900 x 620.
class AnalysisControl : public ::testing::Test, protected TestSupport::ControlHost {
protected:
    // The DataExchange folder is made up front because exchangeText hands it to
    // JobDataExchange::Create on every open.
    AnalysisControl() : ControlHost(QStringLiteral("Pindrel.UCAnalyze"), QStringLiteral("Analysis"), QSize(900, 620))
    {
        QDir(system.path()).mkpath(QStringLiteral("DataExchange"));
    }

    QString exchangeFolder() const { return system.filePath(QStringLiteral("DataExchange")); }

    // The job template with `analyze` (if any) in its FreeDefinition.
    QString jobText(const QString &analyze = {}) const
    {
        // Reads the template from the temporary system folder. A failed open is recorded as a test
        // failure, but the method still goes on and ends up with an empty text.
        QFile file(system.filePath(QStringLiteral("Templates/JobDefinition.xml")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        // The replacement only matches a self-closed, empty FreeDefinition in the template. An
        // empty analyze leaves the template exactly as it was read.
        if (!analyze.isEmpty())
            text.replace(QStringLiteral("<FreeDefinition/>"),
                         QStringLiteral("<FreeDefinition>") + analyze + QStringLiteral("</FreeDefinition>"));
        return text;
    }

    // Sets fromFile and language on a fresh exchange and then attaches the job. The job is wrapped
    // in a FreeDefinition element before it is parsed, so it only has to be valid element content.
    QString exchangeText(const QString &job, qint32 fromFile, const QString &language) const
    {
        JobControl::JobDataExchange exchange;
        exchange.Create(exchangeFolder());
        exchange.SetJobFromFile(fromFile);
        exchange.SetLanguage(language);
        Xml::Document document;
        EXPECT_TRUE(document.loadXML(QStringLiteral("<FreeDefinition>") + job + QStringLiteral("</FreeDefinition>")));
        exchange.SetFreeDefinition(document.documentElement());
        return exchange.GetDataExchangeXML().xml();
    }

    // Opens the control (in place of an earlier one), with English as the one language.
    JobControl::Engine *open(const QString &job, qint32 fromFile, const QString &language = QStringLiteral("ENG"),
                             const std::shared_ptr<Ilbrand::cSkin> &skin = {})
    {
        // ENG is the one and default language here whatever the language argument is. That
        // argument only reaches the exchange text.
        Xml::Document languages;
        EXPECT_TRUE(languages.loadXML(QStringLiteral("<Languages><Language><LanguageId>ENG</LanguageId>"
                                                     "<Default>1</Default></Language></Languages>")));
        // Returns the address of the engine that ControlHost::open hands back by reference.
        return &ControlHost::open(exchangeText(job, fromFile, language), languages.documentElement(), skin);
    }

    // Lists the column-0 text of each row of the named grid, top to bottom. Every row must hold an
    // item in column 0.
    QStringList rows(const char *grid) const
    {
        QStringList names;
        const auto *table = find<QTableWidget>(grid);
        for (int row = 0; row < table->rowCount(); ++row)
            names << table->item(row, 0)->text();
        return names;
    }

    // The Analyze element of an exchange text that GetData answered.
    static Xml::Node analyzeOf(const QString &data)
    {
        Xml::Document document;
        EXPECT_TRUE(document.loadXML(data));
        // The path goes from the exchange root through its FreeDefinition to the job's own
        // FreeDefinition, which is where jobText placed the Analyze element.
        return document.documentElement().selectSingleNode(QStringLiteral("FreeDefinition/JobDefinition/FreeDefinition/Analyze"));
    }

    void screenshotTabs(const QString &prefix) const
    {
        auto *tabs = find<QTabWidget>("ssTabDatos");
        // Saves one picture of the whole window per tab. Each file is named by the prefix plus the
        // page's object name without its first three characters.
        for (int index = 0; index < tabs->count(); ++index) {
            // Hidden tabs are skipped, so only the pages the control shows for this job are
            // captured.
            if (!tabs->isTabVisible(index))
                continue;
            tabs->setCurrentIndex(index);
            EXPECT_TRUE(TestSupport::saveScreenshot(widget()->window(),
                                                    prefix + tabs->widget(index)->objectName().mid(3)));
        }
        // Returns to the first tab so later checks start on the same page as a freshly opened
        // control.
        tabs->setCurrentIndex(0);
    }
};

} // namespace AnalysisTests
