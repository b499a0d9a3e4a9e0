// Times as the history writes them, the names of its files, and the rows of
// the history window.
#include "history/HistoryFileNames.h"
#include "history/LocalTime.h"
#include "history/RunHistoryTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The offset is given in minutes and written as ±hh:mm: -330 gives -05:30, 765 gives +12:45. Each
// text then parses back to the same fields.
TEST(LocalTime, IsoFormReadsBackAndNamesTheOffset) {
    struct Case {
        LocalTime time;
        const char* text;
    } cases[] = {
        {{2026, 12, 12, 21, 48, 8, 60}, "2026-12-12T21:48:08+01:00"},
        {{2026, 7, 1, 0, 0, 0, 0}, "2026-07-01T00:00:00+00:00"},
        {{2024, 2, 29, 23, 59, 59, -330}, "2024-02-29T23:59:59-05:30"},
        {{1999, 1, 9, 9, 5, 7, 765}, "1999-01-09T09:05:07+12:45"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatIsoTime(c.time), c.text);
        const std::optional<LocalTime> parsed = ParseIsoTime(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.time) << c.text;
    }
    // A trailing Z is read as an offset of zero minutes.
    EXPECT_EQ(ParseIsoTime("2026-07-01T10:00:00Z"), (LocalTime{2026, 7, 1, 10, 0, 0, 0}));
}

TEST(LocalTime, TextsThatAreNoMomentAreRefused) {
    for (const char* text : {"", "2026-12-12", "2026-12-12 21:48:08+01:00", "2026-12-12T21:48:08", "2026-12-12T21:48:08+0100",
                             "2026-13-01T00:00:00+00:00", "2026-00-01T00:00:00+00:00", "2025-02-29T00:00:00+00:00",
                             "2026-04-31T00:00:00+00:00", "2026-01-01T24:00:00+00:00", "2026-01-01T00:60:00+00:00",
                             "2026-01-01T00:00:00+19:00", "2026-01-01T00:00:00+01:60", "2026-01-01T00:00:00 01:00",
                             "2026-01-01T00:00:0a+00:00", "+026-01-01T00:00:00+00:00", "2026-12-12T21:48:08+01:00x",
                             // 2100 is no leap year (a century not divisible by 400); a leap
                             // second is 60, never 61.
                             "2100-02-29T00:00:00+00:00", "2026-12-31T23:59:61+00:00"})
        EXPECT_FALSE(ParseIsoTime(text).has_value()) << text;
    // 2000 is divisible by 400, so it is a leap year and 29 February is accepted.
    EXPECT_TRUE(ParseIsoTime("2000-02-29T00:00:00+00:00").has_value());
}

TEST(LocalTime, SameMomentWithDifferentOffsetsIsOneInstant) {
    const LocalTime berlin{2026, 12, 12, 21, 48, 8, 60};
    const LocalTime london{2026, 12, 12, 20, 48, 8, 0};
    const LocalTime newYork{2026, 12, 12, 15, 48, 8, -300};
    // UtcSeconds subtracts the offset: 21:48+01:00 and 15:48-05:00 are both 20:48 UTC.
    EXPECT_EQ(UtcSeconds(berlin), UtcSeconds(london));
    EXPECT_EQ(UtcSeconds(london), UtcSeconds(newYork));
    EXPECT_EQ(UtcSeconds(LocalTime{1970, 1, 1, 0, 0, 0, 0}), 0);
    // From 1970 to 2000 there are 30 years with 7 leap days, 10957 days; January and a leap
    // February add 60 more. 11017 days × 86400 = 951868800.
    EXPECT_EQ(UtcSeconds(LocalTime{2000, 3, 1, 0, 0, 0, 0}), 951868800);
    // Across the change to summer time: 01:59:00+01:00 to 03:01:00+02:00 is two minutes.
    EXPECT_EQ(SecondsBetween({2026, 3, 29, 1, 59, 0, 60}, {2026, 3, 29, 3, 1, 0, 120}), 120);
    // With the end before the start, the result is 0, not -120.
    EXPECT_EQ(SecondsBetween({2026, 3, 29, 3, 1, 0, 120}, {2026, 3, 29, 1, 59, 0, 60}), 0);
}

TEST(LocalTime, ReadableAndFileNameForms) {
    const LocalTime time{2026, 1, 2, 3, 4, 5, 60};
    // The readable form drops the offset; the file name form has no separators other than one
    // dash.
    EXPECT_EQ(FormatReadableTime(time), "2026-01-02 03:04:05");
    EXPECT_EQ(FormatFileNameTime(time), "20260102-030405");
    EXPECT_EQ(FormatIsoDate(time), "2026-01-02");
    struct Case {
        long long seconds;
        const char* text;
    } durations[] = {{0, "0:00"}, {59, "0:59"}, {61, "1:01"}, {3599, "59:59"}, {3600, "1:00:00"},
                     {90061, "25:01:01"}, {-5, "0:00"}};
    for (const auto& d : durations) EXPECT_EQ(FormatDuration(d.seconds), d.text) << d.seconds;
}

// Backslash, slash, colon, * ? " < > | and control characters (tab, CR, LF, 0x1F, 0x7F) each
// become one underscore, so CR LF becomes two. Dots and non-ASCII bytes stay, so "..\..\evil"
// keeps no path separator. Empty names still give the time stamp and both dashes.
TEST(HistoryFileNames, KeptMessagesNameIsSafeForEverySystemAndOperation) {
    const LocalTime started{2026, 12, 12, 21, 48, 8, 60};
    struct Case {
        const char* system;
        const char* operation;
        const char* name;
    } cases[] = {
        {"kqed-mx01", "Burn Software", "20261212-214808-kqed-mx01-Burn Software.txt"},
        {"kqed-mx01", "Burn SW / FW set", "20261212-214808-kqed-mx01-Burn SW _ FW set.txt"},
        {"a\\b", "c:d*e?f\"g<h>i|j", "20261212-214808-a_b-c_d_e_f_g_h_i_j.txt"},
        {"..\\..\\evil", "x", "20261212-214808-.._.._evil-x.txt"},
        {"tab\there", "line\r\nend\x7F", "20261212-214808-tab_here-line__end_.txt"},
        {"\x1F", "unit\x1F" "separator", "20261212-214808-_-unit_separator.txt"},
        {"Z\xC3\xBCrich", "setup.bat", "20261212-214808-Z\xC3\xBCrich-setup.bat.txt"},
        {"", "", "20261212-214808--.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(KeptMessagesFileName(started, c.system, c.operation), c.name) << c.name;
}

TEST(HistoryFileNames, RotatedAndNumberedNames) {
    // The rotated name uses only the local date of the start, without its offset.
    EXPECT_EQ(RotatedHistoryFileName({2026, 12, 12, 21, 48, 8, 60}), "runs-2026-12-12.csv");
    // The number goes before the last dot only; a name without a dot gets it at the end.
    EXPECT_EQ(NumberedFileName("runs-2026-12-12.csv", 2), "runs-2026-12-12-2.csv");
    EXPECT_EQ(NumberedFileName("a.b.txt", 10), "a.b-10.txt");
    EXPECT_EQ(NumberedFileName("noext", 3), "noext-3");
}

namespace {

// Builds one written line with ended equal to started, the kind set to operation and the version
// "v1". The defaults give 5 seconds and messages file m.txt.
std::string Line(const char* started, const char* system, const char* operation, const char* outcome,
                 const char* detail = "", long long seconds = 5, const char* messages = "m.txt") {
    RunRecord run;
    run.started = *ParseIsoTime(started);
    run.ended = run.started;
    run.seconds = seconds;
    run.kind = kRunKindOperation;
    run.system = system;
    run.operation = operation;
    run.version = "v1";
    run.outcome = outcome;
    run.detail = detail;
    run.messagesFile = messages;
    return RunRecordLine(run);
}

// Collects one column's text for each row, in the table's row order.
std::vector<std::string> Column(const CRunHistoryTable& table, CRunHistoryTable::Column column) {
    std::vector<std::string> texts;
    for (size_t row = 0; row < table.RowCount(); ++row) texts.push_back(table.CellText(row, column));
    return texts;
}

}  // namespace

TEST(RunHistoryTable, RowsNewestFirstWithTheirTexts) {
    const std::string text = RunHistoryHeaderLine() +
                             Line("2026-05-01T10:00:00+02:00", "rova-rk701", "Get Version", "COMPLETED", "", 75) +
                             // Written later but started earlier (left running while the other ran).
                             Line("2026-05-01T09:00:00+02:00", "kqed-mx01", "Burn Software", "LEFT RUNNING", "", 4000) +
                             // The same instant as the first, written with another offset: after it in the file,
                             // so listed before it.
                             Line("2026-05-01T08:00:00+00:00", "KBZT-lx01", "Get Revision", "ERROR", "3", 2) +
                             Line("2026-05-02T07:30:00+02:00", "rova-rk701", "setup.bat", "SUCCEEDED", "", 0, "");
    CRunHistoryTable table;
    const RunHistoryReadCounts counts = table.Load(text);
    EXPECT_EQ(counts.runs, 4u);
    EXPECT_EQ(table.RowCount(), 4u);
    // Rows are sorted by their UTC instant, newest first. 10:00+02:00 and 08:00+00:00 are both
    // 08:00 UTC. The shown time is the local one as written, without its offset.
    EXPECT_EQ(Column(table, CRunHistoryTable::kStartedColumn),
              (std::vector<std::string>{"2026-05-02 07:30:00", "2026-05-01 08:00:00", "2026-05-01 10:00:00",
                                        "2026-05-01 09:00:00"}));
    EXPECT_EQ(Column(table, CRunHistoryTable::kSystemColumn),
              (std::vector<std::string>{"rova-rk701", "KBZT-lx01", "rova-rk701", "kqed-mx01"}));
    EXPECT_EQ(Column(table, CRunHistoryTable::kOperationColumn),
              (std::vector<std::string>{"setup.bat", "Get Revision", "Get Version", "Burn Software"}));
    EXPECT_EQ(Column(table, CRunHistoryTable::kVersionColumn), (std::vector<std::string>(4, "v1")));
    // An outcome with a detail shows the detail in brackets: ERROR with detail 3 gives "ERROR
    // (3)".
    EXPECT_EQ(Column(table, CRunHistoryTable::kOutcomeColumn),
              (std::vector<std::string>{"SUCCEEDED", "ERROR (3)", "COMPLETED", "LEFT RUNNING"}));
    // 75 seconds give 1:15, and 4000 give 1:06:40.
    EXPECT_EQ(Column(table, CRunHistoryTable::kDurationColumn),
              (std::vector<std::string>{"0:00", "0:02", "1:15", "1:06:40"}));
    // COMPLETED and SUCCEEDED count as successful; ERROR and LEFT RUNNING do not.
    EXPECT_TRUE(table.IsSuccessful(0));
    EXPECT_FALSE(table.IsSuccessful(1));
    EXPECT_TRUE(table.IsSuccessful(2));
    EXPECT_FALSE(table.IsSuccessful(3));
    EXPECT_EQ(table.MessagesFile(0), "");
    EXPECT_EQ(table.MessagesFile(1), "m.txt");
    // Rows past the end are empty, not an error.
    EXPECT_EQ(table.CellText(4, CRunHistoryTable::kSystemColumn), "");
    EXPECT_FALSE(table.IsSuccessful(4));
}

TEST(RunHistoryTable, FilterShowsOneSystemAndSystemsAreListedOnceSorted) {
    const std::string text = RunHistoryHeaderLine() + Line("2026-05-01T10:00:00+02:00", "rova-rk701", "A", "COMPLETED") +
                             Line("2026-05-01T11:00:00+02:00", "kqed-mx01", "B", "COMPLETED") +
                             Line("2026-05-01T12:00:00+02:00", "rova-rk701", "C", "ERROR", "1") +
                             Line("2026-05-01T13:00:00+02:00", "", "setup.bat", "SUCCEEDED") +
                             Line("2026-05-01T14:00:00+02:00", "KBZT-lx01", "D", "COMPLETED");
    CRunHistoryTable table;
    table.Load(text);
    // Each system name appears once, sorted, and the run with an empty system adds no entry.
    EXPECT_EQ(table.Systems(), (std::vector<std::string>{"KBZT-lx01", "kqed-mx01", "rova-rk701"}));
    table.SetSystemFilter("rova-rk701");
    // Filtered rows keep the newest-first order, so row 0 is C, the ERROR run.
    EXPECT_EQ(Column(table, CRunHistoryTable::kOperationColumn), (std::vector<std::string>{"C", "A"}));
    EXPECT_FALSE(table.IsSuccessful(0));
    table.SetSystemFilter("kqed-MX01");  // names are matched as written
    EXPECT_EQ(table.RowCount(), 0u);
    // An empty filter shows the runs of every system again, including the one without a system
    // name.
    table.SetSystemFilter("");
    EXPECT_EQ(Column(table, CRunHistoryTable::kOperationColumn),
              (std::vector<std::string>{"D", "setup.bat", "C", "B", "A"}));
    EXPECT_EQ(table.TotalCount(), 5u);

    // Loading again replaces everything.
    table.Load("");
    EXPECT_EQ(table.RowCount(), 0u);
    EXPECT_TRUE(table.Systems().empty());
}
