// What the runner reports per system: the CSV line (RFC 4180, formula-safe,
// read back to the same values), the JSON object (every string escaped, valid
// UTF-8 whatever the bytes), the outcome's exit code and the exit code of
// several systems, and the last message line.
#include "history/CsvText.h"
#include "runner/RunReport.h"
#include "runner/RunResult.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// A completed run with every field set, which other tests copy and change one field at a time; the
// last time value, 60, appears as the +01:00 offset in the written start time.
SystemRunResult Finished() {
    SystemRunResult result;
    result.system = "rova-rk701";
    result.operation = "Get Version";
    result.outcome = RunOutcome::Completed;
    result.detail = "0";
    result.started = LocalTime{2026, 12, 13, 8, 1, 2, 60};
    result.seconds = 17;
    result.messagesFile = "20261213-080102-rova-rk701-Get Version.txt";
    result.lastMessageLine = "Version 4.2.0";
    return result;
}

// Expects exactly one record followed by End, so a line whose quoting splits it into two records
// or leaves text over fails here; each field view is copied into a string before returning.
std::vector<std::string> ReadBack(const std::string& text) {
    CCsvRecordParser parser(text);
    std::vector<std::string_view> fields;
    std::vector<std::string> values;
    EXPECT_EQ(parser.Next(fields), CCsvRecordParser::Result::Record) << text;
    for (std::string_view field : fields) values.emplace_back(field);
    EXPECT_EQ(parser.Next(fields), CCsvRecordParser::Result::End) << text;
    return values;
}

TEST(RunReport, HeaderAndALine) {
    EXPECT_EQ(RunReportHeaderLine(),
              "system,operation,version,outcome,detail,started,seconds,messages file,last message line\r\n");
    // The version column is empty in Finished(), which gives the empty third field.
    EXPECT_EQ(RunReportLine(Finished()),
              "rova-rk701,Get Version,,COMPLETED,0,2026-12-13T08:01:02+01:00,17,"
              "20261213-080102-rova-rk701-Get Version.txt,Version 4.2.0\r\n");
    // Not started: no time, no seconds.
    SystemRunResult refused;
    refused.system = "rova-rk702";
    refused.operation = "Router Load";
    refused.outcome = RunOutcome::Refused;
    refused.detail = "busy";
    // A result that never started leaves started, seconds, messages file and last line empty, so
    // the line ends in four commas.
    EXPECT_EQ(RunReportLine(refused), "rova-rk702,Router Load,,REFUSED,busy,,,,\r\n");
}

// Every text column takes commas, quotes, line ends and values a spreadsheet
// would evaluate, and reads back as it was.
TEST(RunReport, TextsAreQuotedGuardedAndReadBackUnchanged) {
    // Commas, quotes and CR LF force quoting and quotes are doubled; a leading =, +, -, @, tab or
    // apostrophe gets one more apostrophe in front and the field is quoted; the empty value stays
    // unquoted.
    struct Case {
        const char* value;
        const char* field;  // as written
    } cases[] = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1", "\"'+1\""},
        {"-2", "\"'-2\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\tindented", "\"'\tindented\""},
        {"'quoted", "\"''quoted\""},
        {"", ""},
    };
    // The same value goes into version, detail and last message line, which are columns 2, 4 and
    // 8.
    for (const Case& c : cases) {
        SystemRunResult result = Finished();
        result.detail = c.value;
        result.lastMessageLine = c.value;
        result.version = c.value;
        const std::string line = RunReportLine(result);
        // The version field must sit right before ",COMPLETED,"; for the empty case this matches
        // ",,COMPLETED,".
        EXPECT_NE(line.find(std::string(",") + c.field + ",COMPLETED,"), std::string::npos) << line;
        EXPECT_EQ(line.substr(line.size() - 2 - std::string(c.field).size()), std::string(c.field) + "\r\n");
        const std::vector<std::string> values = ReadBack(line);
        ASSERT_EQ(values.size(), 9u) << line;
        // The test expects the parser to drop the added apostrophe again, so "'quoted" is written
        // as "''quoted" and read back as "'quoted".
        EXPECT_EQ(values[2], c.value);
        EXPECT_EQ(values[4], c.value);
        EXPECT_EQ(values[8], c.value);
    }
}

TEST(RunReport, JsonStrings) {
    struct Case {
        std::string text;
        std::string json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\oxa\\rova-rk701", "\"C:\\\\oxa\\\\rova-rk701\""},
        {"a\r\nb\tc\bd\fe", "\"a\\r\\nb\\tc\\bd\\fe\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
        {"/ stays", "\"/ stays\""},
        // UTF-8 passes through.
        {"Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x93\xBA", "\"Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x93\xBA\""},
        // Bytes that are no UTF-8: a code-page letter, a stray continuation
        // byte, a cut sequence, an overlong "/", a surrogate, past U+10FFFF.
        {"caf\xE9", "\"caf\\ufffd\""},
        {"\x80x", "\"\\ufffdx\""},
        {"\xE2\x82", "\"\\ufffd\\ufffd\""},
        {"\xC0\xAF", "\"\\ufffd\\ufffd\""},
        {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
        {"\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
    };
    // PrintToString shows the raw bytes of the failing input, including the embedded NUL.
    for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << ::testing::PrintToString(c.text);
}

// Keys come in a fixed order, and exitCode is derived from the outcome rather than stored.
TEST(RunReport, OneJsonObjectPerSystem) {
    SystemRunResult result = Finished();
    result.lastMessageLine = "line \"1\"\n";
    EXPECT_EQ(RunResultJson(result),
              "{\"system\":\"rova-rk701\",\"operation\":\"Get Version\",\"version\":\"\",\"outcome\":\"COMPLETED\","
              "\"exitCode\":0,\"detail\":\"0\",\"started\":\"2026-12-13T08:01:02+01:00\",\"seconds\":17,"
              "\"messagesFile\":\"20261213-080102-rova-rk701-Get Version.txt\","
              "\"lastMessageLine\":\"line \\\"1\\\"\\n\"}");
    // A default result never started, so started and seconds are written as null while the text
    // fields are empty strings.
    SystemRunResult interrupted;
    interrupted.system = "rova-rk702";
    interrupted.operation = "Router Save";
    interrupted.outcome = RunOutcome::Interrupted;
    EXPECT_EQ(RunResultJson(interrupted),
              "{\"system\":\"rova-rk702\",\"operation\":\"Router Save\",\"version\":\"\",\"outcome\":\"LEFT RUNNING\","
              "\"exitCode\":5,\"detail\":\"\",\"started\":null,\"seconds\":null,\"messagesFile\":\"\","
              "\"lastMessageLine\":\"\"}");
}

// Each outcome has one text and one exit code from 0 to 5, and a list holding a single outcome
// aggregates to that outcome's own code.
TEST(RunOutcomes, TextsAndExitCodes) {
    struct Case {
        RunOutcome outcome;
        const char* text;
        int code;
    } cases[] = {
        {RunOutcome::Completed, "COMPLETED", 0},     {RunOutcome::ErrorResult, "ERROR", 1},
        {RunOutcome::TimedOut, "TIMED OUT", 2},      {RunOutcome::NotStarted, "NOT STARTED", 3},
        {RunOutcome::Refused, "REFUSED", 4},         {RunOutcome::Interrupted, "LEFT RUNNING", 5},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(OutcomeText(c.outcome), c.text);
        EXPECT_EQ(ExitCodeOf(c.outcome), c.code) << c.text;
        EXPECT_EQ(AggregateExitCode({c.outcome}), c.code) << c.text;
    }
}

// The aggregate is the highest code in the list, and an empty list gives 0; for example TimedOut
// (2), NotStarted (3) and ErrorResult (1) give 3.
TEST(RunOutcomes, SeveralSystemsEndWithTheHighestCode) {
    using O = RunOutcome;
    struct Case {
        std::vector<RunOutcome> outcomes;
        int code;
    } cases[] = {
        {{}, 0},
        {{O::Completed, O::Completed, O::Completed}, 0},
        {{O::Completed, O::ErrorResult, O::Completed}, 1},
        {{O::ErrorResult, O::TimedOut}, 2},
        {{O::TimedOut, O::NotStarted, O::ErrorResult}, 3},
        {{O::Completed, O::Refused, O::NotStarted}, 4},
        {{O::Refused, O::Interrupted, O::ErrorResult}, 5},
        {{O::Interrupted, O::Completed}, 5},
    };
    // The outcome list is reported by its size because the vector is not printed.
    for (const Case& c : cases) EXPECT_EQ(AggregateExitCode(c.outcomes), c.code) << c.outcomes.size();
}

// The result is the last line holding anything but blanks, with trailing blanks trimmed and
// leading ones kept. CR LF, a lone LF or a lone CR each end a line, and text of only blanks and
// line ends gives an empty string.
TEST(RunReport, LastMessageLine) {
    struct Case {
        const char* messages;
        const char* line;
    } cases[] = {
        {"", ""},
        {"   \r\n\r\n", ""},
        {"only", "only"},
        {"first\r\nsecond\r\n", "second"},
        {"first\nsecond\n\n  \r\n", "second"},
        {"first\r\n  indented   \r\n", "  indented"},
        {"first\rsecond", "second"},
    };
    for (const Case& c : cases) EXPECT_EQ(LastMessageLine(c.messages), c.line) << ::testing::PrintToString(c.messages);
}

}  // namespace
