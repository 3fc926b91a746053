/*
 * Checks the benchmark report line. format writes one line with ours, baseline and ratio, plus
 * target and verdict when a target is set, and parse reads such a line back. The tests pin the
 * column layout. They check that the verdict follows the ratio as rounded to two places, and that
 * a line without a target reads back as informational. They also check that parse refuses lines
 * with missing, renamed, mislabelled or contradicting fields.
 */
#include "bench/support/ReportLine.h"

#include <gtest/gtest.h>

namespace {

using Bench::ReportLine;

TEST(ReportLine, WritesOneLineThatReadsBack)
{
    // 77.9 / 41.7 is about 1.868, written 1.87. That is above the 1.5 target, so the verdict is
    // OVER.
    const ReportLine line{"cJob 2 MB: open, read every property, save", 77.9, 41.7, "ms", 1.5};
    const std::string text = line.format();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_NE(text.find("| ours     77.90 ms  | baseline     41.70 ms  | ratio  1.87 | target  1.50 | OVER"),
              std::string::npos)
        << text;

    // parse must restore every field, and within() must agree with the OVER verdict.
    const auto read = ReportLine::parse(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, line.name);
    EXPECT_DOUBLE_EQ(read->ours, 77.9);
    EXPECT_DOUBLE_EQ(read->baseline, 41.7);
    EXPECT_EQ(read->unit, "ms");
    EXPECT_EQ(read->target, 1.5);
    EXPECT_FALSE(read->within());
}

// The verdict follows the two figures as written: never "within" over the target.
TEST(ReportLine, VerdictFollowsTheWrittenRatio)
{
    const struct {
        double ours, baseline, target;
        const char *verdict;
    } cases[] = {
        {150.4, 100, 1.5, "within"}, // 1.504 is written 1.50
        {150.6, 100, 1.5, "OVER"},   // 1.506 is written 1.51
        {90, 100, 1.0, "within"},
        {201, 100, 2.0, "OVER"},
        {130, 100, 1.3, "within"},
    };
    for (const auto &c : cases) {
        const std::string text = ReportLine{"memory", c.ours, c.baseline, "MiB", c.target}.format();
        // The verdict is the text after the last "| " separator, compared as a whole.
        EXPECT_EQ(text.substr(text.rfind('|') + 2), c.verdict) << text;
        const auto read = ReportLine::parse(text);
        ASSERT_TRUE(read) << text;
        // Reading back must give the same verdict through within(), so format and parse round the
        // ratio the same way.
        EXPECT_EQ(read->within(), std::string(c.verdict) == "within") << text;
    }
}

// A comparison kept for information reads the same without target and verdict, never "OVER".
TEST(ReportLine, ForInformationHasNeitherTargetNorVerdict)
{
    // std::nullopt as the target marks an informational comparison. within() is true for it even
    // at a ratio of 2.05.
    const ReportLine line{"Publishing: bare requests", 205, 100, "ms", std::nullopt};
    const std::string text = line.format();
    EXPECT_TRUE(text.ends_with("| baseline    100.00 ms  | ratio  2.05")) << text;
    EXPECT_EQ(text.find("target"), std::string::npos) << text;
    EXPECT_EQ(text.find("OVER"), std::string::npos) << text;
    EXPECT_TRUE(line.within());

    const auto read = ReportLine::parse(text);
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(read->name, line.name);
    EXPECT_DOUBLE_EQ(read->ours, 205);
    EXPECT_FALSE(read->target);
}

TEST(ReportLine, RefusesOtherLines)
{
    // Each line must be refused: an empty line, foreign benchmark output, a verdict other than
    // within or OVER, and verdicts contradicting the ratio (2.00 within against 1.50, 1.00 OVER).
    // Also refused are mixed units, missing units, a verdict without a target, a target without a
    // ratio, an empty name and a renamed "ours" field.
    for (const char *text : {
             "",
             "BM_RawSqlite   212 ms   211 ms   3",
             "name | ours 2.00 ms | baseline 1.00 ms | ratio 2.00 | target 1.50 | OK",
             "name | ours 2.00 ms | baseline 1.00 ms | ratio 2.00 | target 1.50 | within",
             "name | ours 1.00 ms | baseline 1.00 ms | ratio 1.00 | target 1.50 | OVER",
             "name | ours 1.00 ms | baseline 1.00 MiB | ratio 1.00 | target 1.50 | within",
             "name | ours 1.00 | baseline 1.00 | ratio 1.00 | target 1.50 | within",
             "name | ours 1.00 ms | baseline 1.00 ms | ratio 1.00 | within",
             "name | ours 1.00 ms | baseline 1.00 ms | target 1.50",
             " | ours 1.00 ms | baseline 1.00 ms | ratio 1.00 | target 1.50 | within",
             "name | mine 1.00 ms | baseline 1.00 ms | ratio 1.00 | target 1.50 | within",
         })
        EXPECT_FALSE(ReportLine::parse(text)) << text;
}

} // namespace
