// The launch record's file text: what is written reads back the same, and a
// record torn by a crash or changed by hand is no record at all (the launch
// then counts it as a running program).
#include "utilities/runs/LaunchRecord.h"

#include <gtest/gtest.h>

namespace {

LaunchRecord Sample()
{
    LaunchRecord record;
    record.system = "rova-rk701";
    record.operation = "Burn SW / FW set";
    record.version = "4.2";
    record.program = "C:\\oxa\\rova-rk701\\burn\\release\\rel_4.2.bat";
    record.workingDirectory = "C:\\oxa\\rova-rk701\\burn\\release";
    record.processId = 4242;
    record.processCreated = 134102835480000000ull;
    record.started = {2026, 12, 13, 8, 1, 2, 60};
    record.computer = "SERVICE-PC";
    record.user = "alice";
    record.toolProcessId = 4100;
    record.toolProcessCreated = 134102835320000000ull;
    record.recorded = true;
    record.outcome = "ERROR";
    record.detail = "FAILED: no answer";
    record.ended = LocalTime{2026, 12, 13, 8, 3, 10, 60};
    record.messagesFile = "20261213-080102-rova-rk701-Burn SW _ FW set.txt";
    record.messagesSize = 18446744073709551615ull;
    record.messagesWriteTime = 1;
    return record;
}

void ExpectSame(const LaunchRecord& a, const LaunchRecord& b)
{
    EXPECT_EQ(LaunchRecordText(a), LaunchRecordText(b));
}

TEST(LaunchRecord, WhatIsWrittenReadsBackTheSame)
{
    const LaunchRecord record = Sample();
    const std::optional<LaunchRecord> read = ParseLaunchRecord(LaunchRecordText(record));
    ASSERT_TRUE(read.has_value());
    ExpectSame(*read, record);

    // A line end inside a value would start a line of its own: it becomes a blank.
    LaunchRecord hostile = record;
    hostile.operation = "Get\r\nrecorded=no";
    const std::optional<LaunchRecord> guarded = ParseLaunchRecord(LaunchRecordText(hostile));
    ASSERT_TRUE(guarded.has_value());
    EXPECT_EQ(guarded->operation, "Get  recorded=no");
    EXPECT_TRUE(guarded->recorded);
}

TEST(LaunchRecord, TornOrChangedRecordsAreNoRecords)
{
    const std::string text = LaunchRecordText(Sample());
    const auto replaced = [&text](const std::string& from, const std::string& to) {
        std::string changed = text;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"torn before its end line", text.substr(0, text.find("end="))},
        {"torn within its end line", text.substr(0, text.size() - 1)},
        {"no system", replaced("system=rova-rk701", "system=")},
        {"process id not a number", replaced("processId=4242", "processId=42x")},
        {"process id negative", replaced("processId=4242", "processId=-1")},
        {"creation time too big", replaced("processCreated=134102835480000000", "processCreated=99999999999999999999")},
        {"start time not a time", replaced("started=2026-12-13T08:01:02+01:00", "started=yesterday")},
        {"recorded neither yes nor no", replaced("recorded=yes", "recorded=maybe")},
        {"no tool process", replaced("toolProcessId=4100\r\n", "")},
    };
    for (const Case& test : cases)
        EXPECT_FALSE(ParseLaunchRecord(test.text).has_value()) << test.name;

    // Bare line feeds (a record edited by hand) and unknown names still read.
    std::string edited;
    for (const char c : text) {
        if (c != '\r')
            edited += c;
    }
    edited.insert(0, "comment=kept by a newer version\n");
    EXPECT_TRUE(ParseLaunchRecord(edited).has_value());

    // How the run ended is only told: a record without it, or with an end
    // time that is none, is still the record of its launch.
    for (const std::string& older : {replaced("outcome=ERROR\r\ndetail=FAILED: no answer\r\n"
                                              "ended=2026-12-13T08:03:10+01:00\r\n",
                                              ""),
                                     replaced("ended=2026-12-13T08:03:10+01:00", "ended=later")}) {
        const std::optional<LaunchRecord> read = ParseLaunchRecord(older);
        ASSERT_TRUE(read.has_value()) << older;
        EXPECT_FALSE(read->ended.has_value());
        EXPECT_EQ(read->processId, 4242u);
    }
}

TEST(LaunchRecord, OneFileNamePerWorkingDirectoryWhateverItsSpelling)
{
    const std::string name = LaunchRecordFileName("ROVA-RK701", "C:\\oxa\\rova-rk701\\version");
    EXPECT_EQ(name, LaunchRecordFileName("rova-rk701", "c:/OXA/rova-rk701/version\\"));
    EXPECT_NE(name, LaunchRecordFileName("rova-rk701", "C:\\oxa\\rova-rk701\\ops"));
    EXPECT_EQ(name.rfind("rova-rk701@", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 7), ".launch");
    EXPECT_EQ(SystemPartOfRecordFileName(name), "rova-rk701");
    // A system name with characters a file name may not hold, or an "@".
    const std::string odd = LaunchRecordFileName("a:b@c", "C:\\x");
    EXPECT_EQ(odd.find(':'), std::string::npos);
    EXPECT_EQ(SystemPartOfRecordFileName(odd), "a_b@c");
    EXPECT_EQ(SystemPartOfRecordFileName("runs.csv"), "");
}

TEST(LaunchRecord, TheSameLaunchIsItsProcessOrWhileItHasNoneItsTool)
{
    const LaunchRecord record = Sample();
    LaunchRecord later = record;
    later.recorded = false;
    later.messagesFile.clear();
    EXPECT_TRUE(record.SameLaunch(later));
    later.processCreated += 1;  // the same id given to another process
    EXPECT_FALSE(record.SameLaunch(later));

    LaunchRecord claim = record;
    claim.processId = 0;
    claim.processCreated = 0;
    EXPECT_FALSE(record.SameLaunch(claim));
    LaunchRecord sameClaim = claim;
    EXPECT_TRUE(claim.SameLaunch(sameClaim));
    sameClaim.toolProcessCreated += 1;
    EXPECT_FALSE(claim.SameLaunch(sameClaim));
}

}  // namespace
