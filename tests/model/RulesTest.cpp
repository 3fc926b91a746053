#include "model/Rules.h"
#include "tests/model/ModelTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Castowe;
using namespace ModelTest;
using namespace Qt::Literals::StringLiterals;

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
        Rules::setText(root, u"F"_s, QString::fromUtf8(c.value));
        EXPECT_EQ(root.xml(), QString::fromUtf8(c.after)) << c.before;
        Rules::setText(root, u"F"_s, QString::fromUtf8(c.value));
        EXPECT_EQ(root.xml(), QString::fromUtf8(c.after)) << "second call on " << c.before;
    }
}

TEST(Rules, TextGettersReadAllDescendantTextAndTrimOnlySpaces)
{
    const Xml::Node root = parse(u"<R><C><![CDATA[ a ]]></C><M>x<I>y</I><![CDATA[z]]></M>"
                                 u"<T><![CDATA[\t a \n]]></T></R>"_s);
    EXPECT_EQ(Rules::text(root, u"C"_s), u" a "_s);
    EXPECT_EQ(Rules::trimmedText(root, u"C"_s), u"a"_s);
    EXPECT_EQ(Rules::text(root, u"M"_s), u"xyz"_s);
    EXPECT_EQ(Rules::trimmedText(root, u"T"_s), u"\t a \n"_s);
}

TEST(Rules, MissingElementsAndEmptyWrappersRaise91AndCreateNothing)
{
    const Xml::Node root = parse(u"<R><F>1</F></R>"_s);
    const QString before = root.xml();
    EXPECT_EQ(errorOf([&] { Rules::text(root, u"G"_s); }).number(), 91);
    EXPECT_EQ(errorOf([&] { Rules::setText(root, u"G"_s, u"x"_s); }).number(), 91);
    EXPECT_EQ(errorOf([&] { Rules::setNumber(root, u"F/G"_s, 1); }).number(), 91);
    EXPECT_EQ(errorOf([&] { Rules::number(root, u"G"_s); }).number(), 91);
    EXPECT_EQ(root.xml(), before);
    EXPECT_TRUE(Rules::find(root, u"G"_s).isNull());
    EXPECT_EQ(errorOf([] { Rules::find(Xml::Node(), u"G"_s); }).number(), 91);
    EXPECT_EQ(errorOf([] { Rules::text(Xml::Node(), u"G"_s); }).source(), u"Castowe"_s);
}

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
        const Xml::Node root = parse(u"<R><N><![CDATA[%1]]></N></R>"_s.arg(QString::fromUtf8(r.text)));
        if (r.error == 0)
            EXPECT_EQ(Rules::number(root, u"N"_s), r.value) << r.text;
        else
            EXPECT_EQ(errorOf([&] { Rules::number(root, u"N"_s); }).number(), r.error) << r.text;
    }
    const Xml::Node root = parse(u"<R><N><![CDATA[7]]><X/></N></R>"_s);
    Rules::setNumber(root, u"N"_s, -5);
    EXPECT_EQ(root.xml(), u"<R><N>-5</N></R>"_s);
    Rules::setNumber(root, u"N"_s, 0);
    EXPECT_EQ(root.xml(), u"<R><N>0</N></R>"_s);
}

TEST(Rules, ReplacementByCopyLeavesTheGivenElementWhereItWas)
{
    const Xml::Node root = parse(u"<R><P><S>old</S><T/></P></R>"_s);
    const Xml::Node other = parse(u"<O><S>new</S></O>"_s);
    const Xml::Node given = other.firstChild();
    Rules::replaceByCopy(root, u"P/S"_s, given);
    Rules::replaceByCopy(root, u"P/S"_s, given);
    EXPECT_EQ(root.xml(), u"<R><P><T/><S>new</S></P></R>"_s);
    EXPECT_EQ(other.xml(), u"<O><S>new</S></O>"_s);
    EXPECT_NE(Rules::find(root, u"P/S"_s), given);

    Rules::replaceByCopy(root, u"Q"_s, given); // nothing stood there: only appended
    EXPECT_EQ(root.xml(), u"<R><P><T/><S>new</S></P><S>new</S></R>"_s);
}

TEST(Rules, ReplacementInPlaceMovesTheGivenElement)
{
    const Xml::Node root = parse(u"<R><S>old</S><T/></R>"_s);
    const Xml::Node other = parse(u"<O><S>new</S><K/></O>"_s);
    const Xml::Node given = other.firstChild();
    Rules::replaceInPlace(root, u"S"_s, given);
    EXPECT_EQ(root.xml(), u"<R><T/><S>new</S></R>"_s);
    EXPECT_EQ(other.xml(), u"<O><K/></O>"_s);
    EXPECT_EQ(Rules::find(root, u"S"_s), given);
}

TEST(Rules, FailedReplacementsLeaveTheDocumentUnchanged)
{
    const Xml::Node root = parse(u"<R><S>keep</S><P><Q>keep</Q></P></R>"_s);
    const Xml::Node given = parse(u"<S>new</S>"_s);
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
    const Com::ComError refused = errorOf([&] { Rules::replaceInPlace(root, u"P/Q"_s, root); });
    EXPECT_EQ(refused.number(), 5);
    EXPECT_EQ(root.xml(), before);
}

TEST(Rules, DefaultDescriptionPrefersTheFirstMarkedLanguage)
{
    const auto language = [](const char *id, const char *isDefault) {
        return u"<Language><LanguageId>%1</LanguageId><Default>%2</Default>"
               "<Description>%1 text</Description></Language>"_s.arg(QString::fromUtf8(id), QString::fromUtf8(isDefault));
    };
    const struct {
        QString languages;
        const char *expected;
    } cases[] = {
        {language("ENG", "0") + language("ESP", "1"), "ESP text"},
        {language("ENG", "0") + language("ESP", "0"), "ENG text"},
        {language("ENG", "0") + language("ESP", "1") + language("FRA", "1"), "ESP text"},
        {u"<Other><Description>first node</Description></Other>"_s + language("ESP", "0"),
         "first node"},
    };
    for (const auto &c : cases) {
        const Xml::Node root = parse(u"<R><P><Description><Languages>%1</Languages></Description></P></R>"_s.arg(c.languages));
        EXPECT_EQ(Rules::defaultDescription(root, u"P"_s), QString::fromUtf8(c.expected));
        EXPECT_EQ(Rules::defaultDescription(Rules::find(root, u"P"_s), QString()),
                  QString::fromUtf8(c.expected));
    }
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
    const QString file = folder.filePath(u"job.mjf"_s);
    const Xml::Node root = parse(u"<R><A><![CDATA[a < b & ]]]]><![CDATA[> c]]></A><B>é \"'</B></R>"_s);
    const QString before = root.xml();
    Rules::save(Rules::find(root, u"A"_s), file);
    Rules::save(root, file);
    EXPECT_EQ(root.xml(), before);

    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith("<R>")) << bytes.constData();
    Xml::Document reloaded;
    ASSERT_TRUE(reloaded.load(file));
    EXPECT_EQ(reloaded.documentElement().xml(), before);
    EXPECT_EQ(Rules::text(reloaded.documentElement(), u"A"_s), u"a < b & ]]> c"_s);
}

TEST(Rules, FailedSaveWritesNothing)
{
    QTemporaryDir folder;
    const Xml::Node root = parse(u"<R/>"_s);
    const QString missingFolder = folder.filePath(u"missing/job.mjf"_s);
    errorOf([&] { Rules::save(root, missingFolder); });
    EXPECT_FALSE(QFile::exists(missingFolder));
    EXPECT_EQ(errorOf([&] { Rules::save(Xml::Node(), folder.filePath(u"x.mjf"_s)); }).number(), 91);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}
