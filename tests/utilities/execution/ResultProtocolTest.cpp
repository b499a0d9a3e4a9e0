// The rules of the result, progress and message files, and what a run makes
// of a sequence of them.
#include "utilities/CResultProtocol.h"
#include "utilities/ResultFileText.h"

#include "tests/shared/AnsiStandIn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ResultCase
{
    const char* content;
    const char* outcome;  // nullptr: no outcome
};

class ResultFileTest : public testing::TestWithParam<ResultCase>
{
};

TEST_P(ResultFileTest, FirstResultLineDecidesTheOutcome)
{
    CResultProtocol run("prog.exe");
    const std::optional<std::string> outcome = run.OnResultFile(GetParam().content);
    if (GetParam().outcome == nullptr)
        EXPECT_FALSE(outcome.has_value()) << *outcome;
    else
        EXPECT_EQ(outcome.value_or("<none>"), GetParam().outcome);
    EXPECT_TRUE(run.IsDone());
}

INSTANTIATE_TEST_SUITE_P(
    Values, ResultFileTest,
    testing::Values(
        ResultCase{"Result: Success\n", "OPERATION COMPLETED"},
        ResultCase{"RESULT:success", "OPERATION COMPLETED"},
        ResultCase{"result :\t Success \r\n", "OPERATION COMPLETED"},
        // CR LF written in text mode: the carriage return before the line end stays.
        ResultCase{"Result: Success\r\r\n", "OPERATION COMPLETED"},
        ResultCase{"Result: Successful\n", "OPERATION ERROR"},
        ResultCase{"Result: FAILED\n", "OPERATION ERROR"},
        ResultCase{"Result Success\n", "OPERATION ERROR"},  // no colon: the whole line is the value
        ResultCase{"Results: Success\n", "OPERATION COMPLETED"},
        ResultCase{"log line\nResult: Success\nResult: FAILED\n", "OPERATION COMPLETED"},
        ResultCase{"Result: a: Success\n", "OPERATION ERROR"},  // only the first colon splits
        ResultCase{" Result: Success\n", nullptr},  // not at the start of the line
        ResultCase{"Result:\n", nullptr},           // empty value
        ResultCase{"", nullptr},
        ResultCase{"no result here\n", nullptr},
        ResultCase{"\x1AResult: Success\n", nullptr},  // Ctrl+Z ends a text file
        ResultCase{"Res\0ult: Success\n", nullptr},
        // A byte-order mark in front of the first line is no part of it.
        ResultCase{"\xEF\xBB\xBFResult: Success\r\n", "OPERATION COMPLETED"},
        ResultCase{"\xEF\xBB\xBFResult: FAILED\r\n", "OPERATION ERROR"}));

TEST(ResultFile, TheFileIsUtf8WhenItIsValidElseTheAnsiCodePageAndItsMarkIsDropped)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string value;
    } cases[] = {
        {"ASCII", "Result: FAILED: no answer\r\n", "FAILED: no answer"},
        {"UTF-8 with a mark", "\xEF\xBB\xBFResult: Zeit\xC3\xBC" "berschreitung\r\n", "Zeit\xC3\xBC" "berschreitung"},
        {"UTF-8 without", "Result: \xD0\xBD\xD0\xB5\xD1\x82 \xF0\x9F\x94\xA5\r\n", "\xD0\xBD\xD0\xB5\xD1\x82 \xF0\x9F\x94\xA5"},
        {"code page 1252", "Result: Zeit\xFC" "berschreitung \x80\r\n", "Zeit\xC3\xBC" "berschreitung \xE2\x82\xAC"},
        // Decided for the file as a whole: a line in UTF-8 beside one that
        // is not reads in the ANSI code page, as the file was written.
        {"code page 1252 further down", "Result: \xC3\xBC\r\nlog: \xFC\r\n", "\xC3\x83\xC2\xBC"},
    };
    for (const Case& c : cases) {
        const std::string text = ReportFileText(c.bytes, Utf8FromCp1252);
        EXPECT_EQ(FirstResultValue(text).value_or("<none>"), c.value) << c.name;
        CResultProtocol run("p");
        EXPECT_EQ(run.OnResultFile(text).value_or("<none>"), "OPERATION ERROR") << c.name;
    }
    CResultProtocol marked("p");
    EXPECT_EQ(marked.OnResultFile(ReportFileText("\xEF\xBB\xBFResult: Success\r\n", Utf8FromCp1252)).value_or(""),
              "OPERATION COMPLETED");
}

TEST(ResultFile, LineOverTheBufferIsReadInPieces)
{
    // The first 255 characters are the result line; the rest is a line of
    // its own, so a result word beyond them is not part of the value.
    const std::string longLine = "Result: " + std::string(247, 'x') + "Success\n";
    EXPECT_EQ(SplitIntoPieces(longLine).size(), 2u);
    EXPECT_EQ(FirstResultValue(longLine).value_or("<none>"), std::string(247, 'x'));
    CResultProtocol run("p");
    EXPECT_EQ(run.OnResultFile(longLine).value_or(""), "OPERATION ERROR");

    // The second piece starts with "Result": it is not the first result line
    // when the first piece is one, but it is when the first is not.
    const std::string spill = std::string(255, '-') + "Result: Success\n";
    EXPECT_EQ(FirstResultValue(spill).value_or("<none>"), "Success");

    // The pieces are 255 characters, never cut inside one: a line in the
    // ANSI code page falls into the pieces it always did.
    const std::string cyrillic = "Result: " + [] {
        std::string letters;
        for (int i = 0; i < 300; ++i) letters += "\xD0\xB6";  // "ж"
        return letters;
    }() + "\n";
    const std::vector<std::string> pieces = SplitIntoPieces(cyrillic);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), 8 + 2 * 247u);
    EXPECT_EQ(pieces[1].size(), 2 * 53u + 1);
    const std::string umlauts = "Result: " + std::string(300, '\xFC') + "\n";
    EXPECT_EQ(FirstResultValue(ReportFileText(umlauts, Utf8FromCp1252)).value_or("<none>").size(), 2 * 247u);
    const std::string emoji = std::string(254, 'x') + "\xF0\x9F\x94\xA5" "y\n";
    EXPECT_EQ(SplitIntoPieces(emoji), (std::vector<std::string>{std::string(254, 'x') + "\xF0\x9F\x94\xA5", "y\n"}));
}

TEST(ResultFile, OutcomeTextsCarryTheValueOfAnErrorInBrackets)
{
    struct Case
    {
        const char* outcome;
        const char* value;
        const char* head;
        const char* shownValue;
        const char* tail;
    } cases[] = {
        {"OPERATION COMPLETED", "Success", "OPERATION COMPLETED", "", ""},
        {"OPERATION ERROR", "FAILED: no answer", "OPERATION ERROR ( ", "FAILED: no answer", " )"},
        {"OPERATION ERROR", "42", "OPERATION ERROR ( ", "42", " )"},
        // A result file without a result line after a progress report.
        {"OPERATION ERROR", "", "OPERATION ERROR", "", ""},
    };
    for (const Case& c : cases) {
        const OutcomeStatusText text = OutcomeStatus(c.outcome, c.value);
        EXPECT_EQ(text.head, c.head) << c.value;
        EXPECT_EQ(text.value, c.shownValue) << c.value;
        EXPECT_EQ(text.tail, c.tail) << c.value;
    }
}

TEST(ResultFile, PiecesFollowTextModeReading)
{
    struct Case
    {
        std::string content;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a\r\nb\n", {"a\n", "b\n"}},
        {"a\rb", {"a\rb"}},
        {"a\nb", {"a\n", "b"}},
        {std::string(255, 'y') + "\n", {std::string(255, 'y'), "\n"}},
        {std::string(254, 'y') + "\r\n", {std::string(254, 'y') + "\n"}},
        {"a\x1A" "b\n", {"a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitIntoPieces(c.content), c.pieces) << c.content;
}

TEST(ProgressFile, ProcessingReportsAreRecognisedByTheirFirstTenCharacters)
{
    struct Case
    {
        const char* content;
        bool report;
    } cases[] = {
        {"Result: Processing step 3 of 5\n", true},
        {"RESULT:processing", true},
        {"Result: Processingxyz\n", true},
        {"Result: Process\n", false},
        {"Result: Success\n", false},
        {"Processing\n", false},  // not a result line
    };
    for (const Case& c : cases) {
        CResultProtocol run("burn.exe");
        const auto text = run.OnProgressFile(c.content);
        EXPECT_EQ(text.has_value(), c.report) << c.content;
        if (c.report) {
            EXPECT_EQ(*text, " OPERATION IN PROGRESS ( burn.exe )");
        }
    }
}

TEST(ProgressFile, FileWithoutResultLineRepeatsTheLastValue)
{
    CResultProtocol run("p");
    EXPECT_FALSE(run.OnProgressFile("nothing\n"));
    EXPECT_TRUE(run.OnProgressFile("Result: Processing 1\n"));
    EXPECT_TRUE(run.OnProgressFile("no result line\n"));
    EXPECT_FALSE(run.OnProgressFile("Result: idle\n"));
    EXPECT_FALSE(run.OnProgressFile(""));
}

TEST(Run, ResultFileWithoutResultLineEndsARunOnlyAfterAReport)
{
    CResultProtocol quiet("p");
    EXPECT_FALSE(quiet.OnResultFile("garbage\n"));
    EXPECT_TRUE(quiet.IsDone());

    CResultProtocol reported("p");
    ASSERT_TRUE(reported.OnProgressFile("Result: Processing\n"));
    EXPECT_EQ(reported.OnResultFile("garbage\n").value_or(""), "OPERATION ERROR");

    // A result line replaces the report.
    CResultProtocol replaced("p");
    ASSERT_TRUE(replaced.OnProgressFile("Result: Processing\n"));
    EXPECT_EQ(replaced.OnResultFile("Result: Success\n").value_or(""), "OPERATION COMPLETED");
}

TEST(MessageFile, TextIsTheWholeFileWithLeadingBlanksAndNoTrailingSpace)
{
    struct Case
    {
        std::string content;
        std::string text;
    } cases[] = {
        {"one\ntwo\n", " one\r\n two\r\n"},
        {"one  \t\r\ntwo", " one\r\n two\r\n"},
        {"one\n\n   \ntwo\n", " one\r\n two\r\n"},   // blank lines add nothing
        {"\n\n\none\n", "\r\n one\r\n"},              // except one at the start
        {std::string("a\n\0b\nc\n", 7), " a\r\n\r\n c\r\n"},  // NUL at a piece's start: empty line
        {std::string("a\0b\n", 4), " a\r\n"},          // a piece ends at its NUL
        {"", ""},
        // Line by line: each in UTF-8 when it is, else in the ANSI code page.
        {"\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xF0\x9F\x94\xA5  \r\nM\xFCnchen\r\n\xC3\xBC\r\n",
         " \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xF0\x9F\x94\xA5\r\n M\xC3\xBCnchen\r\n \xC3\xBC\r\n"},
        // A mark only at the start of the file is none of its text.
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBB", " \xC3\xAF\xC2\xBB\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageTextFromFile(c.content, Utf8FromCp1252), c.text) << c.content;
}

TEST(Texts, StatusTexts)
{
    EXPECT_EQ(InProgressText("rel_5.2.bat"), " OPERATION IN PROGRESS ( rel_5.2.bat )");
    EXPECT_EQ(TimeOutFailureText("getver.exe"), "FAILED to receive result file for Last Operation ( getver.exe )");
}

}  // namespace
