/*
 * Exercises the Rules helpers, which read and write fields of an XML element addressed by a
 * slash-separated path. They cover text, numbers, replacing a child by a copy or by a move,
 * choosing a default description, and saving an element to a file. A missing element raises error
 * 91, and the checks compare whole serialized documents to show that nothing was created or
 * changed along the way. Every case parses its own document, so the cases are independent.
 */
#include "model/Rules.h"
#include "tests/model/ModelTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <tuple>

using namespace Castowe;
using namespace ModelTest;

// Text that is empty or already CDATA becomes CDATA. Otherwise the value replaces the first
// child's content: with A first, A keeps only the new text and B is dropped; with a text node
// first, that node takes the value as plain text. The second call shows the result is stable.
TEST(Rules, TextSetterWritesIntoTheFirstChildOrOneNewSection)
{
    const struct {
        const char *before;
        const char *value;
        const char *after;
    } cases[] = {
        {"<R><F><![CDATA[old]]></F></R>", "new", "<R><F><![CDATA[new]]></F></R>"},
        {"<R><F/></R>", "new", "<R><F><![CDATA[new]]></F></R>"},
        {"<R><F/></R>", "", "<R><F><![CDATA[]]></F></R>"},
        {"<R><F><A>x<B/></A><C/></F></R>", "new", "<R><F><A>new</A><C/></F></R>"},
        {"<R><F>old<C/></F></R>", " new ", "<R><F> new <C/></F></R>"},
    };
    for (const auto &c : cases) {
        const Xml::Node root = parse(QString::fromUtf8(c.before));
        Rules::setText(root, QStringLiteral("F"), QString::fromUtf8(c.value));
        EXPECT_EQ(root.xml(), QString::fromUtf8(c.after)) << c.before;
        Rules::setText(root, QStringLiteral("F"), QString::fromUtf8(c.value));
        EXPECT_EQ(root.xml(), QString::fromUtf8(c.after)) << "second call on " << c.before;
    }
}

TEST(Rules, TextGettersReadAllDescendantTextAndTrimOnlySpaces)
{
    // text joins all descendant text, including nested elements and CDATA. trimmedText strips
    // spaces only, so "\t a \n" keeps its tab and newline.
    const Xml::Node root = parse(QStringLiteral("<R><C><![CDATA[ a ]]></C><M>x<I>y</I><![CDATA[z]]></M>"
                                 "<T><![CDATA[\t a \n]]></T></R>"));
    EXPECT_EQ(Rules::text(root, QStringLiteral("C")), QStringLiteral(" a "));
    EXPECT_EQ(Rules::trimmedText(root, QStringLiteral("C")), QStringLiteral("a"));
    EXPECT_EQ(Rules::text(root, QStringLiteral("M")), QStringLiteral("xyz"));
    EXPECT_EQ(Rules::trimmedText(root, QStringLiteral("T")), QStringLiteral("\t a \n"));
}

TEST(Rules, MissingElementsAndEmptyWrappersRaise91AndCreateNothing)
{
    const Xml::Node root = parse(QStringLiteral("<R><F>1</F></R>"));
    const QString before = root.xml();
    EXPECT_EQ(errorOf([&] { Rules::text(root, QStringLiteral("G")); }).number(), 91);
    EXPECT_EQ(errorOf([&] { Rules::setText(root, QStringLiteral("G"), QStringLiteral("x")); }).number(), 91);
    EXPECT_EQ(errorOf([&] { Rules::setNumber(root, QStringLiteral("F/G"), 1); }).number(), 91);
    EXPECT_EQ(errorOf([&] { Rules::number(root, QStringLiteral("G")); }).number(), 91);
    EXPECT_EQ(root.xml(), before);
    // find returns a null node for a missing path, but raises 91 when the root itself is null.
    EXPECT_TRUE(Rules::find(root, QStringLiteral("G")).isNull());
    EXPECT_EQ(errorOf([] { Rules::find(Xml::Node(), QStringLiteral("G")); }).number(), 91);
    EXPECT_EQ(errorOf([] { Rules::text(Xml::Node(), QStringLiteral("G")); }).source(), QStringLiteral("Castowe"));
}

// Blanks around the number are accepted, 2.5 reads as 2, and non-numeric or empty text raises 13.
// 2147483648 lies one past the qint32 maximum and raises 6.
TEST(Rules, NumbersReadByTheAutomationConversionAndWriteDecimalText)
{
    const struct {
        const char *text;
        qint32 value;
        qint32 error;
    } reads[] = {
        {"12", 12, 0},          {" 7 ", 7, 0},   {"-5", -5, 0}, {"2.5", 2, 0},
        {"abc", 0, 13},         {"", 0, 13},     {"2147483647", 2147483647, 0},
        {"2147483648", 0, 6},
    };
    for (const auto &r : reads) {
        const Xml::Node root = parse(QStringLiteral("<R><N><![CDATA[%1]]></N></R>").arg(QString::fromUtf8(r.text)));
        if (r.error == 0)
            EXPECT_EQ(Rules::number(root, QStringLiteral("N")), r.value) << r.text;
        else
            EXPECT_EQ(errorOf([&] { Rules::number(root, QStringLiteral("N")); }).number(), r.error) << r.text;
    }
    const Xml::Node root = parse(QStringLiteral("<R><N><![CDATA[7]]><X/></N></R>"));
    // The CDATA and the X child are both replaced by plain decimal text.
    Rules::setNumber(root, QStringLiteral("N"), -5);
    EXPECT_EQ(root.xml(), QStringLiteral("<R><N>-5</N></R>"));
    Rules::setNumber(root, QStringLiteral("N"), 0);
    EXPECT_EQ(root.xml(), QStringLiteral("<R><N>0</N></R>"));
}

TEST(Rules, ReplacementByCopyLeavesTheGivenElementWhereItWas)
{
    const Xml::Node root = parse(QStringLiteral("<R><P><S>old</S><T/></P></R>"));
    const Xml::Node other = parse(QStringLiteral("<O><S>new</S></O>"));
    const Xml::Node given = other.firstChild();
    // The old S is removed and a copy is appended to its parent, so it lands after T. The repeat
    // gives the same result.
    Rules::replaceByCopy(root, QStringLiteral("P/S"), given);
    Rules::replaceByCopy(root, QStringLiteral("P/S"), given);
    EXPECT_EQ(root.xml(), QStringLiteral("<R><P><T/><S>new</S></P></R>"));
    // The given element stays in its own document, and the stored node is a different one.
    EXPECT_EQ(other.xml(), QStringLiteral("<O><S>new</S></O>"));
    EXPECT_NE(Rules::find(root, QStringLiteral("P/S")), given);

    Rules::replaceByCopy(root, QStringLiteral("Q"), given); // nothing stood there: only appended
    EXPECT_EQ(root.xml(), QStringLiteral("<R><P><T/><S>new</S></P><S>new</S></R>"));
}

TEST(Rules, ReplacementInPlaceMovesTheGivenElement)
{
    const Xml::Node root = parse(QStringLiteral("<R><S>old</S><T/></R>"));
    const Xml::Node other = parse(QStringLiteral("<O><S>new</S><K/></O>"));
    const Xml::Node given = other.firstChild();
    // The given element is moved out of its document, so only K is left there, and the stored node
    // is the same one.
    Rules::replaceInPlace(root, QStringLiteral("S"), given);
    EXPECT_EQ(root.xml(), QStringLiteral("<R><T/><S>new</S></R>"));
    EXPECT_EQ(other.xml(), QStringLiteral("<O><K/></O>"));
    EXPECT_EQ(Rules::find(root, QStringLiteral("S")), given);
}

TEST(Rules, FailedReplacementsLeaveTheDocumentUnchanged)
{
    const Xml::Node root = parse(QStringLiteral("<R><S>keep</S><P><Q>keep</Q></P></R>"));
    const Xml::Node given = parse(QStringLiteral("<S>new</S>"));
    const QString before = root.xml();
    const struct {
        const char *path;
        Xml::Node element;
    } cases[] = {{"S", Xml::Node()}, {"P/Q", Xml::Node()}, {"X/Q", given}};
    for (const auto &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(errorOf([&] { Rules::replaceByCopy(root, path, c.element); }).number(), 91);
        EXPECT_EQ(errorOf([&] { Rules::replaceInPlace(root, path, c.element); }).number(), 91);
        EXPECT_EQ(root.xml(), before) << c.path;
    }
    // Putting the root in place of its own descendant is refused with 5 before anything changes.
    const Com::ComError refused = errorOf([&] { Rules::replaceInPlace(root, QStringLiteral("P/Q"), root); });
    EXPECT_EQ(refused.number(), 5);
    EXPECT_EQ(root.xml(), before);
}

TEST(Rules, DefaultDescriptionPrefersTheFirstMarkedLanguage)
{
    // Builds a Language whose Description is the id plus " text", so the expected output names the
    // language that was chosen.
    const auto language = [](const char *id, const char *isDefault) {
        return QStringLiteral("<Language><LanguageId>%1</LanguageId><Default>%2</Default>"
               "<Description>%1 text</Description></Language>").arg(QString::fromUtf8(id), QString::fromUtf8(isDefault));
    };
    const struct {
        QString languages;
        const char *expected;
    } cases[] = {
        {language("ENG", "0") + language("ESP", "1"), "ESP text"},
        {language("ENG", "0") + language("ESP", "0"), "ENG text"},
        {language("ENG", "0") + language("ESP", "1") + language("FRA", "1"), "ESP text"},
        {QStringLiteral("<Other><Description>first node</Description></Other>") + language("ESP", "0"),
         "first node"},
    };
    for (const auto &c : cases) {
        const Xml::Node root = parse(QStringLiteral("<R><P><Description><Languages>%1</Languages></Description></P></R>").arg(c.languages));
        EXPECT_EQ(Rules::defaultDescription(root, QStringLiteral("P")), QString::fromUtf8(c.expected));
        // An empty path makes the given element itself the one whose Description is read.
        EXPECT_EQ(Rules::defaultDescription(Rules::find(root, QStringLiteral("P")), QString()),
                  QString::fromUtf8(c.expected));
    }
    // The cases, in order: no Description, empty Languages, a first Language lacking Description,
    // and a text node as the first child.
    const char *failing[] = {
        "<R/>",
        "<R><Description><Languages/></Description></R>",
        "<R><Description><Languages><Language><Default>1</Default></Language></Languages></Description></R>",
        "<R><Description><Languages>text<Language><Description>x</Description></Language></Languages></Description></R>",
    };
    for (const char *xml : failing) {
        const Xml::Node root = parse(QString::fromUtf8(xml));
        EXPECT_EQ(errorOf([&] { Rules::defaultDescription(root, QString()); }).number(), 91) << xml;
    }
}

TEST(Rules, SaveWritesTheElementAloneAndLeavesItUnchanged)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("job.mjf"));
    // The split CDATA joins on reading to "a < b & ]]> c", so the round trip must keep "]]>"
    // intact.
    const Xml::Node root = parse(QStringLiteral("<R><A><![CDATA[a < b & ]]]]><![CDATA[> c]]></A><B>é \"'</B></R>"));
    const QString before = root.xml();
    EXPECT_TRUE(Rules::save(Rules::find(root, QStringLiteral("A")), file, Fs::Expected::confirmed()));
    // The second save overwrites the first, so the file holds only R.
    EXPECT_TRUE(Rules::save(root, file, Fs::Expected::confirmed()));
    EXPECT_EQ(root.xml(), before);

    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The file begins with the element itself, with no declaration before it.
    EXPECT_TRUE(bytes.startsWith("<R>")) << bytes.constData();
    Xml::Document reloaded;
    ASSERT_TRUE(reloaded.load(file));
    EXPECT_EQ(reloaded.documentElement().xml(), before);
    EXPECT_EQ(Rules::text(reloaded.documentElement(), QStringLiteral("A")), QStringLiteral("a < b & ]]> c"));
}

TEST(Rules, FailedSaveWritesNothing)
{
    QTemporaryDir folder;
    const Xml::Node root = parse(QStringLiteral("<R/>"));
    const QString missingFolder = folder.filePath(QStringLiteral("missing/job.mjf"));
    // The save into a missing folder raises. The error is only collected here, and what matters is
    // that no file appears.
    errorOf([&] { std::ignore = Rules::save(root, missingFolder, Fs::Expected::confirmed()); });
    EXPECT_FALSE(QFile::exists(missingFolder));
    // A null element raises 91 and the folder stays empty.
    EXPECT_EQ(errorOf([&] { std::ignore = Rules::save(Xml::Node(), folder.filePath(QStringLiteral("x.mjf")), Fs::Expected::confirmed()); }).number(), 91);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}
