// Values that could break a CSV file or be taken for a formula: written as a
// run's line, they read back unchanged through the history's reader and
// through a plain CSV reader written here from the rules of RFC 4180 alone.
#include "history/CsvText.h"
#include "history/RunHistoryReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A plain RFC 4180 reader, independent of the history's: quoted fields with
// doubled quotes, records ended by CR LF. Fails the test on anything else.
std::vector<std::vector<std::string>> ReadPlainCsv(const std::string& text) {
    // Walks the text once with a single index and collects fields into the current record; a
    // record is stored only when its CR LF is reached. Empty text gives no records.
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    size_t i = 0;
    while (i < text.size()) {
        // A field that opens with a quote runs to the next lone quote, so commas, CR and LF inside
        // it belong to the value.
        if (text[i] == '"') {
            ++i;
            for (;;) {
                // Text that ends inside a quoted field fails the test and returns the records
                // finished so far.
                EXPECT_LT(i, text.size()) << "quote left open";
                if (i >= text.size()) return records;
                if (text[i] == '"') {
                    // Two quotes in a row inside a quoted field stand for one quote character,
                    // e.g. "a""b" reads as a"b.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    // A lone quote closes the field; the next character must then be a comma or
                    // CR.
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            // An unquoted field ends at a comma or CR. A quote or bare LF inside it fails the test
            // but is still kept in the field.
            while (i < text.size() && text[i] != ',' && text[i] != '\r') {
                EXPECT_NE(text[i], '"') << "quote in an unquoted field";
                EXPECT_NE(text[i], '\n') << "line feed in an unquoted field";
                field += text[i++];
            }
        }
        // Every field is stored, even an empty one, so "a,,b" gives three fields.
        record.push_back(field);
        field.clear();
        if (i < text.size() && text[i] == ',') {
            ++i;
            continue;
        }
        // Any other character after a field fails here. At the end of the text, substr returns
        // fewer than two characters, so a last record without CR LF also fails.
        EXPECT_EQ(text.substr(i, 2), "\r\n") << "a record must end with CR LF";
        i += 2;
        records.push_back(record);
        record.clear();
    }
    return records;
}

RunRecord SampleRun() {
    RunRecord run;
    // The last member is the offset in minutes: 60 is written as +01:00, as the test below
    // expects.
    run.started = {2026, 12, 12, 21, 48, 8, 60};
    run.ended = {2026, 12, 12, 21, 49, 15, 60};
    run.seconds = 67;
    run.computer = "SERVICE-PC";
    run.user = "engineer";
    run.kind = kRunKindOperation;
    run.system = "kqed-mx01";
    run.operation = "Burn Software";
    run.version = "mxsw4.2.1";
    run.program = "burnsw.bat";
    run.workingDirectory = "C:\\oxa\\kqed-mx01\\burn\\software\\mxsw4.2.1";
    run.outcome = kOutcomeCompleted;
    // An empty detail is written as an empty field, which shows as ",," in the expected line
    // below.
    run.detail = "";
    run.messagesFile = "20261212-214808-kqed-mx01-Burn Software.txt";
    return run;
}

struct HostileValue {
    const char* name;
    std::string value;
    // Values that begin with =, +, -, @, a tab, CR or an apostrophe get one extra apostrophe in
    // front. A blank before the = ("leading blank then =") or an = further in gets none. The
    // history's own reader removes the apostrophe again, so RunRecord keeps the original value.
    std::string stored;  // what a plain CSV reader (and a spreadsheet) sees
};

const std::vector<HostileValue> kHostileValues = {
    {"plain", "kqed-mx01", "kqed-mx01"},
    {"empty", "", ""},
    {"comma", "a,b", "a,b"},
    {"quotes", "say \"hi\"", "say \"hi\""},
    {"only a quote", "\"", "\""},
    {"CR LF", "line 1\r\nline 2", "line 1\r\nline 2"},
    {"lone LF", "line 1\nline 2", "line 1\nline 2"},
    {"lone CR", "a\rb", "a\rb"},
    {"ends with line end", "last\r\n", "last\r\n"},
    {"formula =", "=HYPERLINK(\"x\",\"y\")", "'=HYPERLINK(\"x\",\"y\")"},
    {"formula +", "+1+2", "'+1+2"},
    {"formula -", "-1073741510", "'-1073741510"},
    {"formula @", "@SUM(A1)", "'@SUM(A1)"},
    {"own apostrophe", "'quoted'", "''quoted'"},
    {"apostrophe and formula", "'=1", "''=1"},
    {"equals inside", "a=b", "a=b"},
    {"leading blank then =", " =1", " =1"},
    {"non-ASCII", "Z\xC3\xBCrich \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC", "Z\xC3\xBCrich \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC"},
    {"everything", "=\"a\",\r\n'b'", "'=\"a\",\r\n'b'"},
    {"tab first", "\tx", "'\tx"},
    {"tab inside", "a\tb", "a\tb"},
    {"carriage return first", "\r=1", "'\r=1"},
    {"line end first", "\r\nx", "'\r\nx"},
    {"apostrophe and tab", "'\tx", "''\tx"},
};

}  // namespace

TEST(CsvRoundTrip, HostileValuesReadBackUnchangedInEveryTextColumn) {
    for (const HostileValue& hostile : kHostileValues) {
        RunRecord run = SampleRun();
        // Puts the same value into all nine text columns of one run, so each column's encoding is
        // checked at once.
        for (std::string* field : {&run.computer, &run.user, &run.system, &run.operation, &run.version, &run.program,
                                   &run.workingDirectory, &run.detail, &run.messagesFile})
            *field = hostile.value;
        // Unchanged runs come before and after it; a field that breaks the quoting would spill
        // into them or merge lines, and these comparisons would then fail.
        const RunRecord neighbour = SampleRun();
        const std::string text = RunHistoryHeaderLine() + RunRecordLine(neighbour) + RunRecordLine(run) +
                                 RunRecordLine(neighbour);

        const std::vector<RunRecord> read = ReadRunHistory(text);
        ASSERT_EQ(read.size(), 3u) << hostile.name;
        EXPECT_EQ(read[0], neighbour) << hostile.name;
        EXPECT_EQ(read[1], run) << hostile.name;
        EXPECT_EQ(read[1].system, hostile.value) << hostile.name;
        EXPECT_EQ(read[2], neighbour) << hostile.name;

        const std::vector<std::vector<std::string>> plain = ReadPlainCsv(text);
        // The plain reader also returns the header line, so three runs make four records, and the
        // run under test is record 2.
        ASSERT_EQ(plain.size(), 4u) << hostile.name;
        // A full column count shows that no comma or line end in a value split the record.
        ASSERT_EQ(plain[2].size(), size_t{kRunColumnCount}) << hostile.name;
        for (RunColumn column : {kColumnComputer, kColumnUser, kColumnSystem, kColumnOperation, kColumnVersion,
                                 kColumnProgram, kColumnWorkingDirectory, kColumnDetail, kColumnMessagesFile})
            EXPECT_EQ(plain[2][column], hostile.stored) << hostile.name << " column " << column;
        // The started column still holds the sample's time, so no column moved.
        EXPECT_EQ(plain[2][kColumnStarted], "2026-12-12T21:48:08+01:00");
        EXPECT_EQ(plain[1], plain[3]) << hostile.name;
    }
}

TEST(CsvRoundTrip, HeaderNamesTheColumnsInOrder) {
    EXPECT_EQ(RunHistoryHeaderLine(),
              "started,ended,seconds,computer,user,kind,system,operation or batch file,version,program or command,"
              "working directory,outcome,detail,messages file\r\n");
    // Fields with blanks, such as the operation and the messages file name, are not quoted.
    EXPECT_EQ(RunRecordLine(SampleRun()),
              "2026-12-12T21:48:08+01:00,2026-12-12T21:49:15+01:00,67,SERVICE-PC,engineer,operation,kqed-mx01,"
              "Burn Software,mxsw4.2.1,burnsw.bat,C:\\oxa\\kqed-mx01\\burn\\software\\mxsw4.2.1,COMPLETED,,"
              "20261212-214808-kqed-mx01-Burn Software.txt\r\n");
}

// A field is quoted when it holds a comma, a quote or a line end, or when it gets the leading
// apostrophe: "=1" becomes '=1 and then "'=1". A tab that is not first leaves the field as it is.
TEST(CsvRoundTrip, FieldsAreQuotedOnlyWhenNeeded) {
    struct Case {
        std::string value;
        std::string field;
    } cases[] = {
        {"abc", "abc"},
        {"", ""},
        {"a b", "a b"},
        {"a,b", "\"a,b\""},
        {"a\"b", "\"a\"\"b\""},
        {"a\nb", "\"a\nb\""},
        {"a\rb", "\"a\rb\""},
        {"=1", "\"'=1\""},
        {"\t1", "\"'\t1\""},
        {"\r1", "\"'\r1\""},
        {"a\tb", "a\tb"},
        {"'", "\"''\""},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeCsvField(c.value), c.field) << c.value;
}

TEST(CsvRoundTrip, SecondsReadBackAsWrittenAndNeverNegative) {
    struct Case {
        long long seconds;
        const char* field;
        long long read;
    } cases[] = {
        {67, "67", 67},
        {0, "0", 0},
        // A clock set back during a run: written as no time at all, so the
        // line stays one that the reader takes.
        {-5, "0", 0},
        {999999999999999, "999999999999999", 999999999999999},
    };
    for (const Case& c : cases) {
        RunRecord run = SampleRun();
        run.seconds = c.seconds;
        const std::string line = RunRecordLine(run);
        const std::vector<std::vector<std::string>> plain = ReadPlainCsv(line);
        ASSERT_EQ(plain.size(), 1u) << c.seconds;
        EXPECT_EQ(plain[0][kColumnSeconds], c.field) << c.seconds;
        const std::vector<RunRecord> read = ReadRunHistory(RunHistoryHeaderLine() + line);
        ASSERT_EQ(read.size(), 1u) << c.seconds;
        EXPECT_EQ(read[0].seconds, c.read) << c.seconds;
    }
}
