// The organizations view: the tree it draws from a catalog's organizations, and what it keeps
// when an organization lacks what it reads.
#include "designer/server/frmDisplayProfilesOrgs.h"
#include "designer/shell/AppTitle.h"
#include "platform/outside/AnsweringPrompts.h"
#include "platform/xml/Dom.h"
#include "settings/cSettings.h"
#include "tests/support/KeyboardReach.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempSystemFolder.h"

#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Halvane;

namespace {

// Builds the text of one Organization element in this order: OrgId, then UOId, then the
// description, then one Profile with an empty MenuItems per id, in the order given. UOId is left
// out only for a null unit; an empty unit still writes an empty element. Values go in through arg
// as they are, so they must hold no XML markup.
QString organization(const QString &description, const QString &id, const QString &unit, const QStringList &profiles)
{
    QString text = QStringLiteral("<Organization><OrgId>%1</OrgId>").arg(id);
    if (!unit.isNull())
        text += QStringLiteral("<UOId>%1</UOId>").arg(unit);
    text += QStringLiteral("<OrgDescription>%1</OrgDescription><Profiles>").arg(description);
    for (const QString &profile : profiles)
        text += QStringLiteral("<Profile><PrfId>%1</PrfId><MenuItems/></Profile>").arg(profile);
    return text + QStringLiteral("</Profiles></Organization>");
}

// The tree as lines: organizations, and their profiles indented.
QStringList lines(const QTreeWidget *tree)
{
    QStringList shown;
    // Each top-level node gives one line, with " (closed)" added when it is not expanded, followed
    // by its children indented by two spaces. Deeper levels are not read, and the expected lists
    // below contain no " (closed)", so every organization must be drawn expanded.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *node = tree->topLevelItem(i);
        shown.append(node->text(0) + (node->isExpanded() ? QString() : QStringLiteral(" (closed)")));
        for (int j = 0; j < node->childCount(); ++j)
            shown.append(QStringLiteral("  ") + node->child(j)->text(0));
    }
    return shown;
}

} // namespace

class OrganizationsViewTest : public QObject {
    Q_OBJECT

private:
    // A fresh temporary system folder for each test, made in init and dropped in cleanup.
    std::unique_ptr<TestSupport::TempSystemFolder> m_home;
    // Records the boxes the code raises. Because init installs a new one, questions() holds only
    // the current test's boxes.
    std::shared_ptr<Outside::AnsweringPrompts> m_prompts;

    // Shows the view over the element and gives back its tree's lines.
    QStringList show(const Xml::Node &organizations, const QString &picture = {})
    {
        // The view is local, so it is closed and destroyed before show returns, and nothing from
        // one call carries over to the next.
        frmDisplayProfilesOrgs view;
        view.setONodoOrgs(organizations);
        view.show();
        // Returns a one-element marker instead of failing here, so the caller's QCOMPARE shows
        // what went wrong.
        if (!QTest::qWaitForWindowExposed(&view))
            return {QStringLiteral("not shown")};
        auto *tree = view.findChild<QTreeWidget *>(QStringLiteral("treeOrg"));
        if (!picture.isEmpty())
            TestSupport::saveScreenshot(&view, picture);
        // The lines are read before the Close click, while the tree still holds them.
        const QStringList shown = lines(tree);
        QTest::mouseClick(view.findChild<QPushButton *>(QStringLiteral("cmdClose")), Qt::LeftButton);
        // If Close did not hide the view, the "still open" marker takes the place of the lines, so
        // the comparison fails.
        return view.isVisible() ? QStringList{QStringLiteral("still open")} : shown;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestSupport::TempSystemFolder>();
        m_prompts = std::make_shared<Outside::AnsweringPrompts>();
        Outside::Prompts::install(m_prompts);
        General::SetAppTitle(QStringLiteral("Halvane"));
    }

    void cleanup() { m_home.reset(); }

    // Without a mouse: Tab reaches every control of the organizations view, and no two captions share a mnemonic, in either
    // language.
    void theViewIsUsedFromTheKeyboard_data() { TestSupport::addInterfaceLanguages(); }

    void theViewIsUsedFromTheKeyboard()
    {
        QFETCH(QString, language);
        // The language is set before the view is built, so its captions come out in that language.
        Ilbrand::cSettings().SetCurrentLanguage(language);
        Xml::Document document;
        QVERIFY(document.loadXML(QStringLiteral("<Organizations>")
                                 + organization(QStringLiteral("North"), QStringLiteral("10"), QStringLiteral("7"),
                                                {QStringLiteral("Alpha")})
                                 + QStringLiteral("</Organizations>")));
        frmDisplayProfilesOrgs view;
        view.setONodoOrgs(document.documentElement());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Each fault is one line of text; they are joined so a failure lists them all.
        const QStringList faults = TestSupport::keyboardFaults(&view);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Organizations keep their document order, and a repeated organization is drawn twice.
    // Profiles are sorted within each organization (Zeta, Alpha, Mid become Alpha, Mid, Zeta). An
    // organization without profiles has no children.
    void showsEachOrganizationWithItsProfilesInTextOrder()
    {
        Xml::Document document;
        QVERIFY(document.loadXML(
            QStringLiteral("<Organizations>") + organization(QStringLiteral("North"), QStringLiteral("10"), QStringLiteral("7"),
                                                              {QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Mid")})
            + organization(QStringLiteral("Empty"), QStringLiteral("30"), QStringLiteral("1"), {})
            + organization(QStringLiteral("North"), QStringLiteral("10"), QStringLiteral("7"), {QStringLiteral("Beta")})
            + QStringLiteral("</Organizations>")));
        // Taken before the view opens, to check that showing the view leaves the element
        // unchanged.
        const QString before = document.documentElement().xml();
        QCOMPARE(show(document.documentElement(), QStringLiteral("designer-frmDisplayProfilesOrgs-tree")),
                 QStringList({QStringLiteral("North - OrgId: 10 - UOId: 7"), QStringLiteral("  Alpha"),
                              QStringLiteral("  Mid"), QStringLiteral("  Zeta"), QStringLiteral("Empty - OrgId: 30 - UOId: 1"),
                              QStringLiteral("North - OrgId: 10 - UOId: 7"), QStringLiteral("  Beta")}));
        QCOMPARE(document.documentElement().xml(), before);
        QVERIFY(m_prompts->questions().isEmpty());

        // An empty Organizations element gives an empty tree.
        QVERIFY(document.loadXML(QStringLiteral("<Organizations/>")));
        QCOMPARE(show(document.documentElement()), QStringList());
    }

    // A description too long to lay out is shown cut after the note; the catalog's element keeps it.
    void aLongDescriptionIsShownCut()
    {
        // 1 << 18 gives 262144 characters, far past what the view lays out.
        const QString whole(1 << 18, QLatin1Char('n'));
        Xml::Document document;
        QVERIFY(document.loadXML(QStringLiteral("<Organizations>")
                                 + organization(whole, QStringLiteral("10"), QStringLiteral("7"), {QStringLiteral("A")})
                                 + QStringLiteral("</Organizations>")));
        const QStringList shown = show(document.documentElement(), QStringLiteral("designer-frmDisplayProfilesOrgs-long"));
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.first().size() < 20000, qPrintable(QString::number(shown.first().size())));
        // The note gives the full length in the current locale's format, for example "262,144" in
        // an English locale, so the expected text is built with the same QLocale.
        QVERIFY(shown.first().startsWith(QStringLiteral("[The text has ") + QLocale().toString(whole.size())));
        // The cut keeps the end of the text, so the caption still ends with its last 'n' and the
        // ids.
        QVERIFY(shown.first().endsWith(QStringLiteral("n - OrgId: 10 - UOId: 7")));
        QVERIFY(document.documentElement().selectSingleNode(QStringLiteral("Organization/OrgDescription")).text() == whole);
    }

    void anOrganizationWithoutItsUnitKeepsTheTreeDrawnBeforeIt()
    {
        Xml::Document document;
        QVERIFY(document.loadXML(
            QStringLiteral("<Organizations>") + organization(QStringLiteral("North"), QStringLiteral("10"), QStringLiteral("7"),
                                                              {QStringLiteral("B"), QStringLiteral("A")})
            + organization(QStringLiteral("Broken"), QStringLiteral("20"), QString(), {QStringLiteral("C")})
            + QStringLiteral("</Organizations>")));
        // Only the organization before the one without UOId is drawn, with profiles B, A sorted to
        // A, B. Neither Broken nor its profile C appears.
        QCOMPARE(show(document.documentElement()),
                 QStringList({QStringLiteral("North - OrgId: 10 - UOId: 7"), QStringLiteral("  A"), QStringLiteral("  B")}));
        // Exactly one critical box is raised. Its prompt ends with the calls that raised it,
        // FillData inside Form_Activate.
        QCOMPARE(m_prompts->questions().size(), 1);
        const auto &box = m_prompts->questions().first();
        QCOMPARE(box.title, QStringLiteral(" Organizations"));
        QCOMPARE(box.buttons, Outside::vbCritical);
        QVERIFY2(box.prompt.endsWith(QStringLiteral(" frmDisplayProfilesOrgs.FillData()  frmDisplayProfilesOrgs.Form_Activate() ")),
                 qPrintable(box.prompt));
    }
};

// The .moc include is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(OrganizationsViewTest)
#include "OrganizationsViewTest.moc"
