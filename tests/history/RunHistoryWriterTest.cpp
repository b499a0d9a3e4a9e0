// The history writer on real files in the test's Windows environment: the
// file and its header, one line per run, a torn line left by a crash or a
// line ended by a bare line feed, a file another process holds open, the
// renaming past the size limit, the kept messages, the seconds a run took
// and the pruning of old files.
#include "history/CRunHistory.h"
#include "history/RunEnvironment.h"
#include "history/RunHistoryReader.h"
#include "window/TextConversion.h"

#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <iterator>
#include <optional>

namespace {

// The UTF-8 byte-order mark that begins a history file the writer begins.
const std::string kMark = "\xEF\xBB\xBF";

size_t MarksIn(const std::string& text) {
    size_t count = 0;
    for (size_t at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at + 1)) ++count;
    return count;
}

RunRecord MakeRun(const std::string& system, int minute, const char* outcome = kOutcomeCompleted) {
    RunRecord run;
    run.started = {2026, 12, 12, 21, minute, 8, 60};
    run.ended = {2026, 12, 12, 21, minute + 1, 15, 60};
    run.kind = kRunKindOperation;
    run.system = system;
    run.operation = "Get Version";
    run.program = "getver.bat";
    run.workingDirectory = "C:\\oxa\\" + system + "\\version";
    run.outcome = outcome;
    return run;
}

// A run with every field the reader gives back, so that a run read back
// equals the run written.
RunRecord CompleteRun(const std::string& system, int minute) {
    RunRecord run = MakeRun(system, minute);
    run.computer = "PC";
    run.user = "me";
    run.seconds = 67;
    return run;
}

std::vector<std::string> Systems(const std::vector<RunRecord>& runs) {
    std::vector<std::string> systems;
    for (const RunRecord& run : runs) systems.push_back(run.system);
    return systems;
}

// A process that holds `file` open, letting others only read it.
struct FileHolder {
    FileHolder(const std::string& file, const std::string& readyFile) {
        ::DeleteFileA(readyFile.c_str());
        started = process.Start("\"" + testenv::FromBuildPath(TARSEL_FILE_HOLDER_PATH) + "\" \"" + file + "\" \"" +
                                readyFile + "\"");
        holding = started && ui::WaitUntil([&] { return testenv::FileExists(readyFile); });
    }
    void Release() {
        process.Kill();
        process.WaitForExit(10000);
    }
    testenv::ChildProcess process;
    bool started = false;
    bool holding = false;
};

class RunHistoryWriterTest : public ::testing::Test {
protected:
    std::vector<RunRecord> ReadRuns(const std::string& name = "runs.csv") const {
        return ReadRunHistory(testenv::ReadFile(folder + "\\" + name));
    }

    testenv::ScratchDirectory program{"history-writer"};
    const std::string folder = HistoryFolderOf(program.path());
    const std::string file = folder + "\\runs.csv";
};

}  // namespace

TEST_F(RunHistoryWriterTest, FirstRunMakesTheFolderAndTheHeaderThenOneLinePerRun) {
    ASSERT_FALSE(testenv::DirectoryExists(folder));
    CRunHistory history(folder);
    EXPECT_EQ(history.FilePath(), file);
    ASSERT_TRUE(history.Record(MakeRun("kqed-mx01", 10, kOutcomeError)));
    RunRecord second = MakeRun("rova-rk701", 20);
    second.computer = "BENCH-PC";
    second.user = "someone";
    ASSERT_TRUE(history.Record(second));

    const std::vector<RunRecord> runs = ReadRuns();
    ASSERT_EQ(runs.size(), 2u);
    // Computer and user are filled in when left empty, and the seconds are
    // those from started to ended.
    EXPECT_FALSE(runs[0].computer.empty());
    EXPECT_FALSE(runs[0].user.empty());
    EXPECT_EQ(runs[0].seconds, 67);
    EXPECT_EQ(runs[1].computer, "BENCH-PC");
    EXPECT_EQ(runs[1].user, "someone");
    RunRecord first = MakeRun("kqed-mx01", 10, kOutcomeError);
    first.computer = runs[0].computer;
    first.user = runs[0].user;
    first.seconds = 67;
    second.seconds = 67;
    // A spreadsheet reads the file as UTF-8 by its mark.
    EXPECT_EQ(testenv::ReadFile(file), kMark + RunHistoryHeaderLine() + RunRecordLine(first) + RunRecordLine(second));
    EXPECT_FALSE(history.TakeFailureToTell().has_value());
    EXPECT_EQ(history.LastFailure(), "");
}

TEST_F(RunHistoryWriterTest, TextsOfTheProgramAreWrittenInUtf8AsTheyAre) {
    CRunHistory history(folder);
    // "zürich-mx01", and beyond the ANSI code page: "моск-rk701" and
    // "Проверка версии" with an emoji.
    RunRecord run = MakeRun("z\xC3\xBCrich-mx01", 10);
    run.detail = "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC";  // curly quotes and the euro sign
    RunRecord cyrillic = MakeRun("\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA-rk701", 11);
    cyrillic.operation = "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB5\xD1\x80\xD0\xBA\xD0\xB0 "
                         "\xD0\xB2\xD0\xB5\xD1\x80\xD1\x81\xD0\xB8\xD0\xB8 \xF0\x9F\x94\xA5";
    ASSERT_TRUE(history.Record(run));
    ASSERT_TRUE(history.Record(cyrillic));
    const std::vector<RunRecord> runs = ReadRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].system, run.system);
    EXPECT_EQ(runs[0].detail, run.detail);
    EXPECT_EQ(runs[1].system, cyrillic.system);
    EXPECT_EQ(runs[1].operation, cyrillic.operation);
    EXPECT_EQ(runs[1].workingDirectory, cyrillic.workingDirectory);
}

TEST_F(RunHistoryWriterTest, OnlyAFileTheWriterBeginsGetsTheMarkAndEveryFileReadsBack) {
    const std::string header = RunHistoryHeaderLine();
    const std::string earlier = RunRecordLine(CompleteRun("earlier", 9));
    struct Case {
        const char* name;
        std::optional<std::string> before;  // the file before the runs; none: no file
        std::string written;                // what the writer puts at its start
        size_t runs;
    } cases[] = {
        {"no file", std::nullopt, kMark + header, 2},
        {"an empty file", std::string(), kMark + header, 2},
        // Emptied in an editor that keeps the mark: no second one.
        {"only a mark", kMark, header, 2},
        // Written before files began with a mark: appended to as it is.
        {"an older file without a mark", header + earlier, "", 3},
        {"a file with a mark", kMark + header + earlier, "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::RemoveTree(folder);
        if (c.before) {
            ::CreateDirectoryA(folder.c_str(), nullptr);
            testenv::WriteFile(file, *c.before);
        }
        CRunHistory history(folder);
        ASSERT_TRUE(history.Record(CompleteRun("first", 10)));
        ASSERT_TRUE(history.Record(CompleteRun("second", 11)));
        const std::string text = testenv::ReadFile(file);
        EXPECT_EQ(text, c.before.value_or("") + c.written + RunRecordLine(CompleteRun("first", 10)) +
                            RunRecordLine(CompleteRun("second", 11)));
        EXPECT_LE(MarksIn(text), 1u);
        EXPECT_EQ(ReadRuns().size(), c.runs);
        EXPECT_EQ(ForEachRun(text, [](const RunFields&) {}).skippedLines, 0u);
    }
}

TEST_F(RunHistoryWriterTest, APendingFileWithAMarkGoesInWithoutItAndOnlyOnce) {
    // A pending file saved by an editor that puts a mark in front: its
    // lines go in once, and no mark comes into the middle of the history.
    CRunHistory history(folder);
    ASSERT_TRUE(history.Record(MakeRun("a", 10)));
    ASSERT_TRUE(history.Record(MakeRun("b", 11)));
    testenv::WriteFile(folder + "\\pending-runs.csv", kMark + RunRecordLine(ReadRuns()[1]));
    EXPECT_TRUE(history.Record(MakeRun("c", 12)));
    testenv::WriteFile(folder + "\\pending-runs.csv", kMark + RunRecordLine(MakeRun("d", 13)));
    EXPECT_TRUE(history.Record(MakeRun("e", 14)));
    EXPECT_EQ(Systems(ReadRuns()), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    const std::string text = testenv::ReadFile(file);
    EXPECT_EQ(MarksIn(text), 1u);
    EXPECT_EQ(text.find(kMark), 0u);
    EXPECT_FALSE(testenv::FileExists(folder + "\\pending-runs.csv"));
}

TEST_F(RunHistoryWriterTest, RunsBeginOnALineOfTheirOwnWhateverEndsTheFile) {
    const std::string before = RunHistoryHeaderLine() + RunRecordLine(CompleteRun("before", 10));
    const std::string torn = RunRecordLine(CompleteRun("torn", 11)).substr(0, 40);
    std::string edited = RunRecordLine(CompleteRun("edited", 11));
    edited.erase(edited.size() - 2, 1);  // ended by a bare line feed, as another tool may write it
    struct Case {
        const char* name;
        std::string tail;       // what follows the complete lines
        std::string separator;  // what the writer puts before its line
        size_t skippedLines;
    } cases[] = {
        {"CR LF", "", "", 0},
        // A line torn by a crash has no line end: only the torn one is lost.
        {"torn", torn, "\r\n", 1},
        {"torn after CR", torn + "\r", "\r\n", 1},
        // A bare line feed ends a line too: no empty line follows it.
        {"bare LF", edited, "", 0},
    };
    for (const Case& c : cases) {
        ::CreateDirectoryA(folder.c_str(), nullptr);
        testenv::WriteFile(file, before + c.tail);
        CRunHistory history(folder);
        ASSERT_TRUE(history.Record(CompleteRun("after", 12))) << c.name;
        ASSERT_TRUE(history.Record(CompleteRun("later", 13))) << c.name;
        const std::string text = testenv::ReadFile(file);
        EXPECT_EQ(text, before + c.tail + c.separator + RunRecordLine(CompleteRun("after", 12)) +
                            RunRecordLine(CompleteRun("later", 13)))
            << c.name;
        EXPECT_EQ(ForEachRun(text, [](const RunFields&) {}).skippedLines, c.skippedLines) << c.name;
    }
}

TEST_F(RunHistoryWriterTest, FileHeldByAnotherProgramIsToldOnceAndNoRunIsLost) {
    CRunHistory history(folder);
    ASSERT_TRUE(history.Record(MakeRun("a", 10)));

    FileHolder holder(file, program / "holding");
    ASSERT_TRUE(holder.holding);
    EXPECT_FALSE(history.Record(MakeRun("b", 11)));
    const std::optional<std::string> message = history.TakeFailureToTell();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, "The run history could not be written to " + file + ": " +
                            SystemErrorText(ERROR_SHARING_VIOLATION) + ". The run is kept in " + folder +
                            "\\pending-runs.csv and goes into the history as soon as it can be written.");
    EXPECT_EQ(history.LastFailure(), *message);
    // Told once: the next failure has nothing more to tell.
    EXPECT_FALSE(history.Record(MakeRun("c", 12)));
    EXPECT_FALSE(history.TakeFailureToTell().has_value());
    EXPECT_FALSE(history.LastFailure().empty());

    holder.Release();
    // The runs held back are written ahead of the next one.
    EXPECT_TRUE(history.Record(MakeRun("d", 13)));
    EXPECT_EQ(history.LastFailure(), "");
    EXPECT_FALSE(history.TakeFailureToTell().has_value());
    EXPECT_EQ(Systems(ReadRuns()), (std::vector<std::string>{"a", "b", "c", "d"}));
    const std::string text = testenv::ReadFile(file);
    EXPECT_EQ(text.find("started,"), kMark.size());
    EXPECT_EQ(text.find("started,", kMark.size() + 1), std::string::npos);

    // Written again, a new failure is told again.
    FileHolder again(file, program / "holding");
    ASSERT_TRUE(again.holding);
    EXPECT_FALSE(history.Record(MakeRun("e", 14)));
    EXPECT_TRUE(history.TakeFailureToTell().has_value());
}

TEST_F(RunHistoryWriterTest, LinesThatWaitForAHeldFileOutliveTheProgramAndGoInAtTheNextStart) {
    {
        CRunHistory history(folder);
        ASSERT_TRUE(history.Record(MakeRun("a", 10)));
    }
    FileHolder holder(file, program / "holding");
    ASSERT_TRUE(holder.holding);
    {
        // Runs end while a spreadsheet holds the file, then the program ends.
        CRunHistory history(folder);
        EXPECT_FALSE(history.Record(MakeRun("b", 11)));
        EXPECT_FALSE(history.Record(MakeRun("c", 12)));
        CRunHistory otherCopy(folder);
        EXPECT_FALSE(otherCopy.Record(MakeRun("d", 13)));
        EXPECT_FALSE(history.WritePending());
    }
    EXPECT_EQ(Systems(ReadRunHistory(testenv::ReadFile(folder + "\\pending-runs.csv"))),
              (std::vector<std::string>{"b", "c", "d"}));
    holder.Release();

    // The next start writes them, once and in order; the file goes.
    CRunHistory started(folder);
    EXPECT_TRUE(started.WritePending());
    EXPECT_TRUE(started.WritePending());
    EXPECT_EQ(Systems(ReadRuns()), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_FALSE(testenv::FileExists(folder + "\\pending-runs.csv"));
    EXPECT_TRUE(started.Record(MakeRun("e", 14)));
    EXPECT_EQ(Systems(ReadRuns()), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(RunHistoryWriterTest, PendingLinesAlreadyInTheFileAreNotWrittenTwice) {
    // A crash after the pending lines went into runs.csv and before their
    // file was deleted leaves them in both.
    CRunHistory history(folder);
    ASSERT_TRUE(history.Record(MakeRun("a", 10)));
    ASSERT_TRUE(history.Record(MakeRun("b", 11)));
    testenv::WriteFile(folder + "\\pending-runs.csv", RunRecordLine(ReadRuns()[1]));
    EXPECT_TRUE(history.Record(MakeRun("c", 12)));
    EXPECT_EQ(Systems(ReadRuns()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(testenv::FileExists(folder + "\\pending-runs.csv"));
}

TEST_F(RunHistoryWriterTest, PastTheSizeLimitTheFileIsRenamedWithItsDateAndANewOneBegins) {
    const auto run = [](int number) {
        RunRecord made = MakeRun("s0" + std::to_string(number), 10 + number);
        made.computer = "PC";
        made.user = "me";
        made.seconds = 67;
        return made;
    };
    const size_t lineSize = RunRecordLine(run(0)).size();
    const size_t header = RunHistoryHeaderLine().size();
    // Room for the mark, the header and three lines and a half.
    CRunHistory history(folder, kMark.size() + header + 3 * lineSize + lineSize / 2);
    for (int number = 0; number < 9; ++number) ASSERT_TRUE(history.Record(run(number)));
    const std::vector<RunRecord> first = ReadRuns("runs-2026-12-12.csv");
    const std::vector<RunRecord> second = ReadRuns("runs-2026-12-12-2.csv");
    const std::vector<RunRecord> current = ReadRuns();
    EXPECT_EQ(Systems(first), (std::vector<std::string>{"s00", "s01", "s02"}));
    EXPECT_EQ(Systems(second), (std::vector<std::string>{"s03", "s04", "s05"}));
    EXPECT_EQ(Systems(current), (std::vector<std::string>{"s06", "s07", "s08"}));
    for (const char* name : {"runs-2026-12-12.csv", "runs-2026-12-12-2.csv", "runs.csv"})
        EXPECT_EQ(testenv::ReadFile(folder + "\\" + name).find(kMark + RunHistoryHeaderLine()), 0u) << name;
}

TEST_F(RunHistoryWriterTest, KeptMessagesAreCopiedUnderTheRunsName) {
    const std::string messages = program / "oxaconfig_msg.txt";
    testenv::WriteFile(messages, "Burning...\r\nDone, 3 blocks\r\n");
    const LocalTime started{2026, 12, 12, 21, 48, 8, 60};
    CRunHistory history(folder);

    const std::string header = "System: kqed-mx01\r\n-----\r\n";
    const std::string kept = history.KeepMessages(messages, started, "kqed-mx01", "Burn SW / FW set", header);
    EXPECT_EQ(kept, "20261212-214808-kqed-mx01-Burn SW _ FW set.txt");
    EXPECT_EQ(testenv::ReadFile(folder + "\\" + kept), header + "Burning...\r\nDone, 3 blocks\r\n");

    // The same name again is numbered; a program still writing the file
    // (a run left running) does not stop the copy.
    win::UniqueHandleKernel writer(::CreateFileA(messages.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(writer);
    const std::string again = history.KeepMessages(messages, started, "kqed-mx01", "Burn SW / FW set", header);
    EXPECT_EQ(again, "20261212-214808-kqed-mx01-Burn SW _ FW set-2.txt");
    EXPECT_EQ(testenv::ReadFile(folder + "\\" + again), header + "Burning...\r\nDone, 3 blocks\r\n");
    writer.reset();

    // Brought up to date: the file as it is now, after the header given.
    testenv::WriteFile(messages, "Burning...\r\nDone, 4 blocks\r\n");
    const std::string later = "System: kqed-mx01\r\nOutcome: LEFT RUNNING\r\n-----\r\n";
    EXPECT_TRUE(history.RefreshKeptMessages(messages, kept, later));
    EXPECT_EQ(testenv::ReadFile(folder + "\\" + kept), later + "Burning...\r\nDone, 4 blocks\r\n");

    // No message file: nothing to keep, and nothing to tell.
    EXPECT_EQ(history.KeepMessages(program / "none.txt", started, "kqed-mx01", "Get Version", header), "");
    EXPECT_FALSE(history.TakeFailureToTell().has_value());
}

TEST_F(RunHistoryWriterTest, KeptMessagesAreUtf8WhateverTheProgramWroteAndTheFoldersAreCalled) {
    if (::GetACP() != 1252) GTEST_SKIP() << "the test's legacy message files are in code page 1252";
    // The configuration folder, and so the history, and the working
    // directory under Cyrillic names ("Протокол", "моск-rk701").
    const std::string top = program / "\xD0\x9F\xD1\x80\xD0\xBE\xD1\x82\xD0\xBE\xD0\xBA\xD0\xBE\xD0\xBB";
    const std::string system = "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA-rk701";
    const std::string operation = "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB5\xD1\x80\xD0\xBA\xD0\xB0 "
                                  "\xD0\xB2\xD0\xB5\xD1\x80\xD1\x81\xD0\xB8\xD0\xB8";  // "Проверка версии"
    const std::string history = HistoryFolderOf(top);
    const std::string workDir = top + "\\" + system;
    const std::string messages = workDir + "\\oxaconfig_msg.txt";
    testenv::MakeDirectories(workDir);
    const std::string firmware = "\xD0\x9F\xD1\x80\xD0\xBE\xD1\x88\xD0\xB8\xD0\xB2\xD0\xBA\xD0\xB0";  // "Прошивка"
    const std::string fire = "\xF0\x9F\x94\xA5";
    struct Case {
        const char* name;
        std::string written;  // by the program
        std::string kept;     // after the head
    } cases[] = {
        {"ASCII, byte for byte", "Burning...\r\nDone   \r\n\r\nlast", "Burning...\r\nDone   \r\n\r\nlast"},
        {"UTF-8", firmware + " " + fire + "\r\nDone\r\n", firmware + " " + fire + "\r\nDone\r\n"},
        {"UTF-8 with a mark", kMark + firmware + "\r\n", firmware + "\r\n"},
        // "Grüße", "Ärger €"
        {"code page 1252", "Gr\xFC\xDF" "e\r\nASCII\r\n\xC4rger \x80",
         "Gr\xC3\xBC\xC3\x9F" "e\r\nASCII\r\n\xC3\x84rger \xE2\x82\xAC"},
        {"lines of both", firmware + "\r\nM\xFCnchen\r\n", firmware + "\r\nM\xC3\xBCnchen\r\n"},
    };
    CRunHistory writer(history);
    const std::string head = "System: " + system + "\r\n-----\r\n";
    int second = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testenv::WriteFile(messages, c.written));
        const LocalTime started{2026, 12, 12, 21, 48, second++, 60};
        const std::string kept = writer.KeepMessages(messages, started, system, operation, head);
        EXPECT_EQ(kept, KeptMessagesFileName(started, system, operation));
        EXPECT_EQ(testenv::ReadFile(history + "\\" + kept), head + c.kept);
        EXPECT_FALSE(writer.TakeFailureToTell().has_value());

        // Brought up to date the same way.
        ASSERT_TRUE(testenv::WriteFile(messages, c.written + "\r\nmore"));
        EXPECT_TRUE(writer.RefreshKeptMessages(messages, kept, head));
        EXPECT_EQ(testenv::ReadFile(history + "\\" + kept), head + c.kept + "\r\nmore");

        RunRecord run = MakeRun(system, 10);
        run.operation = operation;
        run.workingDirectory = workDir;
        run.messagesFile = kept;
        ASSERT_TRUE(writer.Record(run));
        const RunRecord read = ReadRunHistory(testenv::ReadFile(history + "\\runs.csv")).back();
        EXPECT_EQ(read.system, system);
        EXPECT_EQ(read.operation, operation);
        EXPECT_EQ(read.workingDirectory, workDir);
        EXPECT_EQ(read.messagesFile, kept);
    }
    testenv::RemoveTree(top);
}

TEST_F(RunHistoryWriterTest, MessagesThatCouldNotBeKeptAreToldAfterTheRunIsRecorded) {
    const std::string messages = program / "oxaconfig_msg.txt";
    testenv::WriteFile(messages, "x");
    // Held without any sharing: it cannot be read.
    win::UniqueHandleKernel exclusive(::CreateFileA(messages.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(exclusive);
    CRunHistory history(folder);
    RunRecord run = MakeRun("a", 10);
    run.messagesFile = history.KeepMessages(messages, run.started, run.system, run.operation, "");
    EXPECT_EQ(run.messagesFile, "");
    EXPECT_TRUE(history.Record(run));
    const std::optional<std::string> message = history.TakeFailureToTell();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, "The messages of the run could not be read from " + messages + ": " +
                            SystemErrorText(ERROR_SHARING_VIOLATION) + ".");
    // Told; the next run written clears it.
    EXPECT_TRUE(history.Record(MakeRun("b", 11)));
    EXPECT_EQ(history.LastFailure(), "");
    EXPECT_FALSE(history.TakeFailureToTell().has_value());
    EXPECT_EQ(Systems(ReadRuns()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(RunHistoryWriterTest, FolderThatCannotBeMadeIsToldWithItsReason) {
    // A file where the folder should be.
    testenv::WriteFile(folder, "not a folder");
    CRunHistory history(folder);
    EXPECT_FALSE(history.Record(MakeRun("a", 10)));
    const std::optional<std::string> message = history.TakeFailureToTell();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, "The run history folder " + folder + " could not be made: " +
                            SystemErrorText(ERROR_FILE_EXISTS) + ".");
    const std::string messages = program / "oxaconfig_msg.txt";
    testenv::WriteFile(messages, "x");
    EXPECT_EQ(history.KeepMessages(messages, {2026, 1, 1, 0, 0, 0, 0}, "s", "o", ""), "");
    EXPECT_FALSE(history.TakeFailureToTell().has_value());  // already told
    ::DeleteFileA(folder.c_str());
}

TEST_F(RunHistoryWriterTest, SecondsAreTheMeasuredOnesWhenGivenElseTheClocks) {
    struct Case {
        const char* name;
        LocalTime started;
        LocalTime ended;
        std::optional<long long> measured;
        long long seconds;
    } cases[] = {
        {"not measured: from the clock", {2026, 12, 12, 21, 48, 8, 60}, {2026, 12, 12, 21, 49, 15, 60}, {}, 67},
        {"the clock set back an hour during the run",
         {2026, 12, 12, 21, 48, 8, 60},
         {2026, 12, 12, 20, 49, 15, 60},
         62,
         62},
        {"the clock set ahead a day during the run",
         {2026, 12, 12, 21, 48, 8, 60},
         {2026, 12, 13, 21, 49, 15, 60},
         67,
         67},
        {"measured as no time", {2026, 12, 12, 21, 48, 8, 60}, {2026, 12, 12, 21, 48, 9, 60}, 0, 0},
        {"set back and not measured", {2026, 12, 12, 21, 48, 8, 60}, {2026, 12, 12, 20, 49, 15, 60}, {}, 0},
    };
    CRunHistory history(folder);
    for (const Case& c : cases) {
        RunRecord run = MakeRun(c.name, 10);
        run.started = c.started;
        run.ended = c.ended;
        run.measuredSeconds = c.measured;
        ASSERT_TRUE(history.Record(run)) << c.name;
    }
    const std::vector<RunRecord> runs = ReadRuns();
    ASSERT_EQ(runs.size(), std::size(cases));
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].system, cases[i].name);
        EXPECT_EQ(runs[i].seconds, cases[i].seconds) << cases[i].name;
        EXPECT_EQ(runs[i].ended, cases[i].ended) << cases[i].name;
    }
}

namespace {

// Writes `bytes` bytes to `path` and dates its last write `daysAgo` days back.
void WriteDatedFile(const std::string& path, size_t bytes, double daysAgo) {
    testenv::WriteFile(path, std::string(bytes, 'x'));
    ASSERT_TRUE(testenv::SetLastWriteDaysAgo(path, daysAgo)) << path;
}

}  // namespace

TEST_F(RunHistoryWriterTest, PruneDeletesTheOldThenTheOldestBeyondTheSizeOfOnlyWhatTheHistoryOwns) {
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA((folder + "\\launches").c_str(), nullptr));
    // What the history does not own, however old.
    WriteDatedFile(folder + "\\runs.csv", 5000, 900);
    WriteDatedFile(folder + "\\pending-runs.csv", 5000, 900);
    WriteDatedFile(folder + "\\notes.csv", 5000, 900);
    WriteDatedFile(folder + "\\launches\\kqed-mx01.txt", 5000, 900);
    // Past the 30 days.
    WriteDatedFile(folder + "\\20250101-100000-kqed-mx01-Get Version.txt", 10, 400);
    WriteDatedFile(folder + "\\runs-2025-01-01.csv", 10, 31);
    // Within them, 3000 bytes together: the oldest go until 2000 are left.
    WriteDatedFile(folder + "\\20261101-100000-kqed-mx01-Burn Software.txt", 1000, 20);
    WriteDatedFile(folder + "\\runs-2026-11-15.csv", 1000, 10);
    WriteDatedFile(folder + "\\20261201-100000-rova-rk701-Get Version.txt", 500, 2);
    WriteDatedFile(folder + "\\20261211-100000-rova-rk701-Get Revision.txt", 500, 1);

    HistoryKeepLimits limits;
    limits.days = 30;
    limits.bytes = 2000;
    const CRunHistory::PruneOutcome outcome = CRunHistory(folder).Prune(limits);
    EXPECT_EQ(outcome.deleted, (std::vector<std::string>{"20250101-100000-kqed-mx01-Get Version.txt",
                                                         "runs-2025-01-01.csv",
                                                         "20261101-100000-kqed-mx01-Burn Software.txt"}));
    EXPECT_TRUE(outcome.notDeleted.empty());
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(testenv::FilesBelow(folder), (std::vector<std::string>{"20261201-100000-rova-rk701-Get Version.txt",
                                                         "20261211-100000-rova-rk701-Get Revision.txt",
                                                         "launches\\kqed-mx01.txt", "notes.csv",
                                                         "pending-runs.csv", "runs-2026-11-15.csv", "runs.csv"}));

    // Within the defaults nothing more goes.
    EXPECT_TRUE(CRunHistory(folder).Prune(HistoryKeepLimits()).deleted.empty());
    EXPECT_EQ(testenv::FilesBelow(folder).size(), 7u);
}

TEST_F(RunHistoryWriterTest, PruneLeavesAFileInUseForLaterAndAMissingFolderHasNothingToPrune) {
    EXPECT_EQ(CRunHistory(folder).Prune(HistoryKeepLimits()).failure, "");
    EXPECT_FALSE(testenv::DirectoryExists(folder));

    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    const std::string held = folder + "\\20250101-100000-kqed-mx01-Get Version.txt";
    WriteDatedFile(held, 10, 400);
    WriteDatedFile(folder + "\\20250102-100000-kqed-mx01-Get Version.txt", 10, 399);
    {
        // Open in another program that does not share deleting.
        win::UniqueHandleKernel open(::CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(open);
        const CRunHistory::PruneOutcome outcome = CRunHistory(folder).Prune(HistoryKeepLimits());
        EXPECT_EQ(outcome.deleted, std::vector<std::string>{"20250102-100000-kqed-mx01-Get Version.txt"});
        EXPECT_EQ(outcome.notDeleted, std::vector<std::string>{"20250101-100000-kqed-mx01-Get Version.txt"});
        EXPECT_EQ(outcome.failure, "The old run history file " + held + " could not be deleted: " +
                                       SystemErrorText(ERROR_SHARING_VIOLATION));
        EXPECT_TRUE(testenv::FileExists(held));
    }
    // Released: the next prune deletes it.
    EXPECT_EQ(CRunHistory(folder).Prune(HistoryKeepLimits()).deleted,
              std::vector<std::string>{"20250101-100000-kqed-mx01-Get Version.txt"});
    EXPECT_TRUE(testenv::FilesBelow(folder).empty());
}

TEST(RunEnvironment, LocalTimeIsTheSameMomentAsUtc) {
    // 2026-12-12 20:48:08 UTC as a FILETIME (100 ns since 1601).
    const unsigned long long unixSeconds = 1797108488ull;
    const unsigned long long ticks = (unixSeconds + 11644473600ull) * 10000000ull;
    FILETIME utc{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
    const LocalTime local = LocalTimeFromFileTime(utc);
    EXPECT_EQ(UtcSeconds(local), static_cast<long long>(unixSeconds)) << FormatIsoTime(local);
    EXPECT_EQ(local.offsetMinutes % 15, 0);

    const LocalTime now = CurrentLocalTime();
    EXPECT_LE(std::llabs(UtcSeconds(now) - static_cast<long long>(std::time(nullptr))), 5) << FormatIsoTime(now);
    EXPECT_TRUE(ParseIsoTime(FormatIsoTime(now)).has_value());
}
