/*
 * Tests a job control's contract with its host. LoadExchange reads a DataExchange given as text or
 * as a DOM element. InitDataToProcess then fills the job in that exchange with the type, subtype
 * and engine the contract was built with. GetData or GetDataNode writes a model back into a new
 * exchange. InitControl must come before ShowData runs its callback once, and before FormModified
 * reaches the notifier.
 */
#include "controls/common/ControlContract.h"

#include "tests/support/ComErrorTesting.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using TestSupport::errorOf;

namespace {

// The same wrapper serves as input and as expected answer, so GetData must reproduce the language,
// path and JobFromFile elements unchanged.
QString exchangeText(const QString &job)
{
    return QStringLiteral("<DataExchange><JobFromFile>0</JobFromFile><Language>ESP</Language>"
                          "<PathData>/srv/exchange</PathData><FreeDefinition>") + job + QStringLiteral("</FreeDefinition></DataExchange>");
}

struct Control {
    // Declared before contract because contract is built from general, and members are initialised
    // in declaration order.
    Controls::General general{{QStringLiteral("Job - Test"), Controls::commonSkinGetters()}};
    Controls::ControlContract contract{general, {QStringLiteral("SENSOR"), QStringLiteral("SCRIPT"), QStringLiteral("SENSOR")}};
};

} // namespace

TEST(ControlContract, DataFlowsFromTheExchangeThroughTheModelBack)
{
    Control control;
    // Before any exchange is loaded, the languages are an empty element.
    EXPECT_EQ(control.contract.oLanguages().xml(), QStringLiteral("<Languages/>"));
    control.contract.LoadExchange(exchangeText(QStringLiteral(
        "<JobDefinition><Definition><Type/><SubType>x</SubType><ExecutionEngine/></Definition><FreeDefinition/></JobDefinition>")));
    // The empty Type and the SubType x are replaced by the SENSOR and SCRIPT given to the
    // contract.
    control.contract.InitDataToProcess();
    EXPECT_EQ(control.general.gPathData(), QStringLiteral("/srv/exchange"));
    EXPECT_EQ(control.contract.oJob().GetType(), QStringLiteral("SENSOR"));
    EXPECT_EQ(control.contract.oJob().GetSubType(), QStringLiteral("SCRIPT"));
    // The job node lies inside the exchange's FreeDefinition, not in a separate document.
    EXPECT_EQ(control.contract.oJob().GetJobNodeXML().parentNode(), control.contract.oExchangeFreeDefinition());

    // A null model is refused with error 91.
    EXPECT_EQ(errorOf([&] { control.contract.GetData(Xml::Node()); }).number(), 91);

    Xml::Document model;
    ASSERT_TRUE(model.loadXML(QStringLiteral("<Sensor><Status>1</Status></Sensor>")));
    const QString text = control.contract.GetData(model.documentElement());
    // Type and ExecutionEngine are written as CDATA, SubType as plain text, and the model becomes
    // the job's free definition.
    EXPECT_EQ(text, exchangeText(QStringLiteral("<JobDefinition><Definition><Type><![CDATA[SENSOR]]></Type>"
                                                "<SubType>SCRIPT</SubType><ExecutionEngine><![CDATA[SENSOR]]>"
                                                "</ExecutionEngine></Definition><FreeDefinition><Sensor><Status>1"
                                                "</Status></Sensor></FreeDefinition></JobDefinition>")));
    // The answer holds copies: later edits of the model wait for the next GetData.
    model.documentElement().firstChild().setText(QStringLiteral("0"));
    EXPECT_EQ(control.contract.oJob().GetFreeDefinition().text(), QStringLiteral("1"));
}

TEST(ControlContract, ShowDataRunsOncePendingAndAgainAfterAFailure)
{
    Control control;
    QStringList shown;
    auto show = [&](const QString &language) { shown.append(language); };
    control.contract.LoadExchange(exchangeText(QStringLiteral("<JobDefinition/>")));
    control.contract.ShowData(show); // before InitControl: nothing
    EXPECT_TRUE(shown.isEmpty());

    JobControl::FormEventNotifier notifier;
    QSignalSpy modified(&notifier, &JobControl::FormEventNotifier::FormModified);
    control.contract.FormModified(); // no notifier yet: nothing
    QStringList steps;
    // The second step throws, yet the third still runs and InitControl itself does not throw.
    control.contract.InitControl(&notifier, Xml::Node(), nullptr, QStringLiteral(" Test.Engine_InitControl() "),
                                 {[&] { steps.append(QStringLiteral("pictures")); },
                                  [&] { throw Com::ComError(5, QStringLiteral("no picture")); },
                                  [&] { steps.append(QStringLiteral("skin")); }});
    EXPECT_EQ(steps, (QStringList{QStringLiteral("pictures"), QStringLiteral("skin")}));
    // The interface language comes from the exchange's Language element.
    EXPECT_EQ(control.contract.sInterfaceLanguage(), QStringLiteral("ESP"));
    EXPECT_TRUE(control.contract.bShowPending());

    // A failing show leaves the show pending, so the next ShowData runs it again. After one
    // success the third call does nothing, and shown holds ESP only once.
    EXPECT_THROW(control.contract.ShowData([](const QString &) { throw Com::ComError(91, QString()); }), Com::ComError);
    EXPECT_TRUE(control.contract.bShowPending());
    control.contract.ShowData(show);
    control.contract.ShowData(show);
    EXPECT_EQ(shown, QStringList{QStringLiteral("ESP")});

    control.contract.FormModified();
    // The spy was made before the earlier call, so this count shows that only the call after
    // InitControl emitted.
    EXPECT_EQ(modified.count(), 1);
}

// The DOM form of SetData and GetData: the root element is taken as it is, and the answer is the
// text's exchange in a document of its own that shares nothing with the control.
TEST(ControlContract, DataAsADomIsTheSameExchangeAsTheText)
{
    const QString job = QStringLiteral(
        "<JobDefinition><Definition><Type/><SubType>x</SubType><ExecutionEngine/></Definition><FreeDefinition/></JobDefinition>");
    Xml::Document model;
    ASSERT_TRUE(model.loadXML(QStringLiteral("<Sensor><Status>1</Status></Sensor>")));

    Control byText;
    byText.contract.LoadExchange(exchangeText(job));
    byText.contract.InitDataToProcess();

    Control byNode;
    Xml::Document given;
    ASSERT_TRUE(given.loadXML(exchangeText(job)));
    byNode.contract.LoadExchange(given.documentElement());
    byNode.contract.InitDataToProcess();
    // The DOM form keeps the given element itself rather than a copy.
    EXPECT_EQ(byNode.contract.oDataExchange().GetDataExchangeXML(), given.documentElement());

    // The second round shows that taking the first answer apart left the control able to give the
    // same answer again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Xml::Node answer = byNode.contract.GetDataNode(model.documentElement());
        EXPECT_EQ(answer.xml(), byText.contract.GetData(model.documentElement()));
        // The answer is the document element of a new document.
        EXPECT_EQ(answer.parentNode(), answer.ownerDocument());
        EXPECT_NE(answer.ownerDocument(), given);
        // The host takes the answer apart; the control's exchange and job stay whole.
        const QString before = given.documentElement().xml();
        answer.selectSingleNode(QStringLiteral("FreeDefinition/JobDefinition"))
            .removeChild(answer.selectSingleNode(QStringLiteral("FreeDefinition/JobDefinition/FreeDefinition")));
        EXPECT_EQ(given.documentElement().xml(), before);
        EXPECT_EQ(byNode.contract.oJob().GetFreeDefinition().text(), QStringLiteral("1"));
    }
    EXPECT_EQ(errorOf([&] { byNode.contract.GetDataNode(Xml::Node()); }).number(), 91);
}

// A control whose model is the job's own free definition content edits it where it stands: each
// answer carries the model as it is then, alone in the free definition, as with a separate model.
TEST(ControlContract, AModelInsideTheJobIsAnsweredAsItStands)
{
    const QString job = QStringLiteral("<JobDefinition><Definition><Type/><SubType>x</SubType><ExecutionEngine/>"
                                       "</Definition><FreeDefinition><Sensor><Status>1</Status></Sensor>%1"
                                       "</FreeDefinition></JobDefinition>");
    // The answer must be the same whether or not another element shares the free definition with
    // the model.
    for (const QString &sibling : {QString(), QStringLiteral("<Other/>")}) {
        SCOPED_TRACE(sibling.toStdString());
        Control control;
        Xml::Document given;
        ASSERT_TRUE(given.loadXML(exchangeText(job.arg(sibling))));
        control.contract.LoadExchange(given.documentElement());
        control.contract.InitDataToProcess();
        const Xml::Node model = control.contract.oJob().GetFreeDefinition().firstChild();
        const QString expected = QStringLiteral("<FreeDefinition><Sensor><Status>%1</Status></Sensor></FreeDefinition>");
        for (const QString &status : {QStringLiteral("1"), QStringLiteral("2")}) {
            // The model is edited in place, and each answer must carry its value at that moment.
            model.firstChild().setText(status);
            const Xml::Node answer = control.contract.GetDataNode(model);
            EXPECT_EQ(answer.selectSingleNode(QStringLiteral("FreeDefinition/JobDefinition/FreeDefinition")).xml(),
                      expected.arg(status));
            EXPECT_EQ(answer.xml(), control.contract.GetData(model));
        }
    }
}
