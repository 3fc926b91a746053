// Damaged and hostile RTF: it reads what it can, never crashes, never loops, and keeps memory
// bounded whatever the nesting.
#include "DocumentDescription.h"
#include "platform/rtf/RtfReader.h"

#include <QRandomGenerator>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Reads the RTF into a fresh document and returns only its plain text, so the hostile cases check
// what text survives and ignore formats.
QString plainOf(const QString &rtf)
{
    QTextDocument document;
    Rtf::read(rtf, document);
    return document.toPlainText();
}

struct HostileCase {
    const char *name;
    QString rtf;
    QString text;
};

class HostileRtf : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileRtf, ReadsWhatItCan)
{
    EXPECT_EQ(plainOf(GetParam().rtf), GetParam().text);
}

// Each row names one kind of damage and the text that must still come out. A truncated escape or
// hex byte keeps the letters already seen, and a bad hex byte keeps its letters as text. A brace
// that closes the outer group ends reading. A huge number or a huge \bin length stops reading
// after "a", and a 100000-letter control word is skipped.
const HostileCase HostileCases[] = {
    {"Truncated", QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\b bold te"), QStringLiteral("bold te")},
    {"TruncatedInsideAWord", QStringLiteral("{\\rtf1 abc\\"), QStringLiteral("abc")},
    {"TruncatedHexByte", QStringLiteral("{\\rtf1 abc\\'e"), QStringLiteral("abce")},
    {"BadHexByte", QStringLiteral("{\\rtf1 a\\'zzb}"), QStringLiteral("azzb")},
    {"ExtraClosingBraces", QStringLiteral("{\\rtf1 a}} b}"), QStringLiteral("a")},
    {"UnclosedGroups", QStringLiteral("{\\rtf1 a{\\b b{\\i c"), QStringLiteral("abc")},
    {"HugeNumbers", QStringLiteral("{\\rtf1\\fs99999999999999999999 a\\uc99999999999\\u99999999999 b\\f-99999999999 c}"),
     QStringLiteral("a")},
    {"HugeBinaryLength", QStringLiteral("{\\rtf1 a\\bin999999999 xyz}"), QStringLiteral("a")},
    {"UnicodeWithoutNumber", QStringLiteral("{\\rtf1 a\\u b}"), QStringLiteral("ab")},
    {"VeryLongWord", QStringLiteral("{\\rtf1 a\\") + QString(100000, u'x') + QStringLiteral(" b}"), QStringLiteral("ab")},
    {"StarAtTheEnd", QStringLiteral("{\\rtf1 a{\\*"), QStringLiteral("a")},
};

// The name field becomes the test's name, so a failure is reported under its row's name.
INSTANTIATE_TEST_SUITE_P(Table, HostileRtf, testing::ValuesIn(HostileCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(HostileRtfInput, DeepNestingReadsTheText)
{
    // The text wraps one bold x in 10000 nested groups; the x inside and the b after all the
    // closing braces must both come out.
    const int depth = 10000;
    const QString rtf = QStringLiteral("{\\rtf1 a") + QString(depth, u'{') + QStringLiteral("\\b x")
                        + QString(depth, u'}') + QStringLiteral("b}");
    QTextDocument document;
    Rtf::read(rtf, document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("axb"));
}

TEST(HostileRtfInput, LargePictureIsSkipped)
{
    // A 50 MiB run of hex digits inside \pict must be dropped, leaving only the text around the
    // group.
    QString rtf = QStringLiteral("{\\rtf1 a{\\pict\\pngblip ");
    rtf += QString(50 * 1024 * 1024, u'f');
    rtf += QStringLiteral("}b}");
    EXPECT_EQ(plainOf(rtf), QStringLiteral("ab"));
}

TEST(HostileRtfInput, RandomTokensNeverCrash)
{
    const QStringList pieces = {
        QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("\\"), QStringLiteral("\\'"),
        QStringLiteral("\\u"), QStringLiteral("-"), QStringLiteral("65"), QStringLiteral("\\b"),
        QStringLiteral("\\par"), QStringLiteral("\\fonttbl"), QStringLiteral("\\colortbl"),
        QStringLiteral(";"), QStringLiteral("\\*"), QStringLiteral("\\pict"), QStringLiteral("\\bin"),
        QStringLiteral("\\f"), QStringLiteral("\\cf"), QStringLiteral("\\uc"), QStringLiteral(" "),
        QStringLiteral("x"), QStringLiteral("e9"), QStringLiteral("\\fcharset"), QStringLiteral("128"),
    };
    // A fixed seed makes every run build the same 2000 inputs, so a failure can be repeated.
    QRandomGenerator random(20261214);
    for (int round = 0; round < 2000; ++round) {
        QString rtf = QStringLiteral("{\\rtf1");
        // The upper bound of bounded is exclusive, so each input has 1 to 59 pieces after the
        // header.
        const int count = int(random.bounded(1, 60));
        for (int i = 0; i < count; ++i)
            rtf += pieces.at(random.bounded(int(pieces.size())));
        QTextDocument document;
        Rtf::read(rtf, document);
        // characterCount includes the closing paragraph separator, hence the + 1, so nothing read
        // may grow beyond its input. A failure prints the input that caused it.
        EXPECT_LE(document.characterCount(), rtf.size() + 1) << rtf.toStdString();
    }
}

} // namespace
