// The reader passes over what a crash or a hand edit leaves in the file (a
// torn last line, malformed lines) and keeps every complete run around it.
#include "history/CsvText.h"
#include "history/RunHistoryReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

RunRecord MakeRun(const std::string& system, int minute) {
    RunRecord run;
    run.started = {2026, 3, 29, 1, minute, 0, 60};
    run.ended = {2026, 3, 29, 1, minute, 30, 60};
    run.seconds = 30;
    run.computer = "PC";
    run.user = "me";
    run.kind = kRunKindOperation;
    run.system = system;
    run.operation = "Get Version";
    run.program = "getver.bat";
    run.workingDirectory = "C:\\oxa\\" + system + "\\version";
    run.outcome = kOutcomeError;
    run.detail = "line 1\r\nline \"2\", with a comma";
    run.messagesFile = "x.txt";
    return run;
}

std::vector<std::string> Systems(const std::vector<RunRecord>& runs) {
    std::vector<std::string> systems;
    for (const RunRecord& run : runs) systems.push_back(run.system);
    return systems;
}

}  // namespace

TEST(RunHistoryReader, TornLastLineIsSkippedWhereverItWasCut) {
    const std::string complete = RunHistoryHeaderLine() + RunRecordLine(MakeRun("a", 1)) + RunRecordLine(MakeRun("b", 2));
    const std::string last = RunRecordLine(MakeRun("c", 3));
    // Every cut short of the whole line, including one between its CR and LF
    // and ones inside the quoted field with the line end.
    for (size_t cut = 0; cut < last.size(); ++cut) {
        const std::string text = complete + last.substr(0, cut);
        const RunHistoryReadCounts counts = ForEachRun(text, [](const RunFields&) {});
        EXPECT_EQ(Systems(ReadRunHistory(text)), (std::vector<std::string>{"a", "b"})) << "cut at " << cut;
        // A cut inside the quoted line end leaves two pieces of lines.
        if (cut == 0) EXPECT_EQ(counts.skippedLines, 0u);
        else EXPECT_GE(counts.skippedLines, 1u) << "cut at " << cut;
    }
    EXPECT_EQ(Systems(ReadRunHistory(complete + last)), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(RunHistoryReader, RunsAppendedAfterATornLineAreKept) {
    // A line cut inside its quoted detail (the quote is never closed); the
    // writer begins its next line on a fresh line.
    const std::string line = RunRecordLine(MakeRun("torn", 2));
    const std::string torn = line.substr(0, line.find("line 1") + 3);
    const std::string text = RunHistoryHeaderLine() + RunRecordLine(MakeRun("a", 1)) + torn + "\r\n" +
                             RunRecordLine(MakeRun("c", 3)) + RunRecordLine(MakeRun("d", 4));
    EXPECT_EQ(Systems(ReadRunHistory(text)), (std::vector<std::string>{"a", "c", "d"}));
}

TEST(RunHistoryReader, MalformedLinesAreSkippedAndTheirNeighboursKept) {
    const std::string good = RunRecordLine(MakeRun("good", 5));
    const std::string valid = "2026-03-29T01:05:00+01:00,2026-03-29T01:05:30+01:00,30,PC,me,operation,";
    struct Case {
        const char* name;
        std::string line;
    } cases[] = {
        {"too few fields", "2026-03-29T01:05:00+01:00,x,y\r\n"},
        {"too many fields", valid + "s,o,v,p,w,COMPLETED,d,m,extra\r\n"},
        {"one field too many far along", valid + std::string(200, ',') + "\r\n"},
        // The extra field is the last one the reader takes in before it gives
        // up on the line: its doubled quote is undone in the reader's last buffer.
        {"one field too many, its quote doubled", valid + "s,o,v,p,w,COMPLETED,d,m,\"x\"\"y\"\r\n"},
        {"started not a time", "yesterday" + valid.substr(25) + "s,o,v,p,w,COMPLETED,d,m\r\n"},
        {"started not a date", "2026-02-30T01:05:00+01:00" + valid.substr(25) + "s,o,v,p,w,COMPLETED,d,m\r\n"},
        {"seconds not a number", valid.substr(0, 52) + "3.5,PC,me,operation,s,o,v,p,w,COMPLETED,d,m\r\n"},
        {"seconds negative", valid.substr(0, 52) + "-3,PC,me,operation,s,o,v,p,w,COMPLETED,d,m\r\n"},
        {"seconds of 16 digits", valid.substr(0, 52) + "1234567890123456,PC,me,operation,s,o,v,p,w,COMPLETED,d,m\r\n"},
        {"quote inside an unquoted field", valid + "s\"x,o,v,p,w,COMPLETED,d,m\r\n"},
        {"text after a closing quote", valid + "\"s\"x,o,v,p,w,COMPLETED,d,m\r\n"},
        {"lone carriage return", valid + "s,o,v,p,w,COMPLETED,d\rm,m\r\n"},
        {"empty line", "\r\n"},
        {"binary", std::string("\0\x01\xFF,\"", 5) + "\r\n"},
    };
    for (const Case& c : cases) {
        const std::string text = RunHistoryHeaderLine() + good + c.line + good;
        const RunHistoryReadCounts counts = ForEachRun(text, [](const RunFields&) {});
        EXPECT_EQ(counts.runs, 2u) << c.name;
        EXPECT_GE(counts.skippedLines, 1u) << c.name;
        EXPECT_EQ(Systems(ReadRunHistory(text)), (std::vector<std::string>{"good", "good"})) << c.name;
    }
}

TEST(RunHistoryReader, HeaderAndByteOrderMarkAreNotRunsAndEmptyTextHasNone) {
    const std::string line = RunRecordLine(MakeRun("a", 1));
    EXPECT_TRUE(ReadRunHistory("").empty());
    EXPECT_TRUE(ReadRunHistory(RunHistoryHeaderLine()).empty());
    // A spreadsheet that saved the file may have put a byte-order mark first,
    // and line feeds alone are taken as line ends.
    EXPECT_EQ(ReadRunHistory("\xEF\xBB\xBF" + RunHistoryHeaderLine() + line).size(), 1u);
    EXPECT_EQ(ReadRunHistory("\xEF\xBB\xBF" + line).size(), 1u);
    EXPECT_EQ(ReadRunHistory(line + RunHistoryHeaderLine() + line).size(), 2u);
    std::string lineFeedsOnly = RunHistoryHeaderLine() + line;
    for (size_t at = lineFeedsOnly.find("\r\n"); at != std::string::npos; at = lineFeedsOnly.find("\r\n"))
        lineFeedsOnly.erase(at, 1);
    const std::vector<RunRecord> runs = ReadRunHistory(lineFeedsOnly);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].detail, "line 1\nline \"2\", with a comma");
}
