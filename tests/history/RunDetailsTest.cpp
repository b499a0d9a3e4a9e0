// What the history window tells of a run besides its row: the table keeps
// every value of the line (the values that repeat kept once, yet each row
// its own), and the details name each kind's parts in its own words.
#include "history/RunDetails.h"
#include "history/RunHistoryTable.h"
#include "history/RunRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a run that ends two minutes and five seconds after its start, which matches seconds =
// 125. Computer, user and system are fixed. The result of ParseIsoTime is dereferenced directly,
// so started must be a valid ISO time. Callers set version, program, working directory and
// messages file as each kind needs.
RunRecord MakeRun(const char* started, const char* kind, const char* operation, const char* outcome,
                  const char* detail) {
    RunRecord run;
    run.started = *ParseIsoTime(started);
    run.ended = run.started;
    // The fields are added to without carrying over into the next unit. This gives a valid time
    // only because every start passed in here is on the hour, so 10:00:00 becomes 10:02:05.
    run.ended.minute += 2;
    run.ended.second += 5;
    run.seconds = 125;
    run.computer = "SERVICE-PC";
    run.user = "engineer";
    run.kind = kind;
    run.system = "rova-rk701";
    run.operation = operation;
    run.outcome = outcome;
    run.detail = detail;
    return run;
}

}  // namespace

// Four runs, one of each kind, go through the CSV line format and back through CRunHistoryTable.
// Every field that Details returns must match the record it came from.
TEST(RunDetails, TheTableKeepsEveryValueOfEachKindOfRun) {
    RunRecord operation = MakeRun("2026-05-01T10:00:00+02:00", kRunKindOperation, "Get Version", kOutcomeError,
                              "FAILED: the router controller does not answer, after 3 tries");
    operation.version = "rk7sw3.2.0";
    operation.program = "C:\\oxa\\rova-rk701\\version\\getver.bat";
    operation.workingDirectory = "C:\\oxa\\rova-rk701\\version";
    operation.messagesFile = "20260501-100000-rova-rk701-Get Version.txt";
    RunRecord install =
        MakeRun("2026-05-01T11:00:00+02:00", kRunKindInstall, "OXASETUP-RK7.bat", kOutcomeSucceeded, "");
    install.program = "\"D:\\install4400\\OXASETUP-RK7.bat\" rova-rk701 C:\\oxa";
    install.workingDirectory = "D:\\install4400";
    RunRecord update = MakeRun("2026-05-01T12:00:00+02:00", kRunKindUpdate, "rk7-UPGRADE.bat", kOutcomeFailed,
                           "exit code 3");
    update.program = "\"D:\\install4400\\rk7-UPGRADE.bat\" rova-rk701";
    update.workingDirectory = "D:\\install4400";
    // Another user on another computer, with the same directory as the install.
    RunRecord package = MakeRun("2026-05-01T13:00:00+02:00", kRunKindPackage, "install-viewer.bat", kOutcomeSucceeded,
                            "");
    package.system.clear();
    package.computer = "LAB-PC";
    package.user = "alice";
    package.program = "\"D:\\install4400\\viewer\\install-viewer.bat\"";
    package.workingDirectory = "D:\\install4400";

    CRunHistoryTable table;
    // Load takes the whole file text, header line included, just as it would be read from the
    // history folder.
    table.Load(RunHistoryHeaderLine() + RunRecordLine(operation) + RunRecordLine(install) + RunRecordLine(update) +
               RunRecordLine(package));
    ASSERT_EQ(table.RowCount(), 4u);
    std::vector<std::string> kinds;
    for (size_t row = 0; row < 4; ++row) kinds.push_back(table.CellText(row, CRunHistoryTable::kKindColumn));
    // Rows come out newest first, whatever their order in the text. The package started last
    // (13:00), so it is row 0, and the operation (10:00) is row 3.
    EXPECT_EQ(kinds, (std::vector<std::string>{"Package", "Update", "Install", "Operation"}));

    // Maps each row index back to the record that made it, so each field of Details(row) can be
    // compared with its source.
    const RunRecord* const newestFirst[] = {&package, &update, &install, &operation};
    for (size_t row = 0; row < 4; ++row) {
        const RunRecord& run = *newestFirst[row];
        const RunDetails details = table.Details(row);
        SCOPED_TRACE(run.kind);
        EXPECT_EQ(details.kind, run.kind);
        EXPECT_EQ(details.system, run.system);
        EXPECT_EQ(details.operation, run.operation);
        EXPECT_EQ(details.version, run.version);
        // Times come back in the readable form of FormatReadableTime, not as the stored ISO text.
        EXPECT_EQ(details.started, FormatReadableTime(run.started));
        EXPECT_EQ(details.ended, FormatReadableTime(run.ended));
        // seconds is kept as a number and is not recomputed from started and ended.
        EXPECT_EQ(details.seconds, 125);
        EXPECT_EQ(details.computer, run.computer);
        EXPECT_EQ(details.user, run.user);
        EXPECT_EQ(details.program, run.program);
        EXPECT_EQ(details.workingDirectory, run.workingDirectory);
        EXPECT_EQ(details.outcome, run.outcome);
        EXPECT_EQ(details.detail, run.detail);
        EXPECT_EQ(details.messagesFile, run.messagesFile);
    }

    // Filtered, the rows are those of the system shown.
    table.SetSystemFilter("rova-rk701");
    // The package has an empty system, so the filter hides it. Update, install and operation stay,
    // in that newest-first order.
    ASSERT_EQ(table.RowCount(), 3u);
    EXPECT_EQ(table.Details(0).kind, kRunKindUpdate);
    // Row 2 of the filtered view is the operation, and its long detail with a comma survives
    // whole.
    EXPECT_EQ(table.Details(2).detail, operation.detail);
    // Details on a row past the end gives an empty RunDetails instead of failing, so its kind is
    // the empty string.
    EXPECT_EQ(table.Details(3).kind, "");  // past the end
}

// RunDetailsText turns RunDetails into labelled CRLF lines. The labels depend on the kind, and
// empty values are printed as "none".
TEST(RunDetails, EachKindNamesWhatRanInItsOwnWords) {
    RunDetails operation;
    operation.kind = kRunKindOperation;
    operation.system = "rova-rk701";
    operation.operation = "Get Version";
    operation.version = "rk7sw3.2.0";
    operation.started = "2026-05-01 10:00:00";
    operation.ended = "2026-05-01 10:02:05";
    operation.seconds = 125;
    operation.computer = "SERVICE-PC";
    operation.user = "engineer";
    operation.program = "C:\\oxa\\rova-rk701\\version\\getver.bat";
    operation.workingDirectory = "C:\\oxa\\rova-rk701\\version";
    operation.outcome = kOutcomeError;
    operation.detail = "FAILED: the router controller does not answer";
    // The second argument is the kept-messages text, already worked out by the caller, and it is
    // printed as given. The 125 seconds show as 2:05, as minutes and two-digit seconds.
    EXPECT_EQ(RunDetailsText(operation, "C:\\history\\20260501-100000-rova-rk701-Get Version.txt"),
              "Kind: Operation\r\n"
              "System: rova-rk701\r\n"
              "Operation: Get Version\r\n"
              "Version: rk7sw3.2.0\r\n"
              "Outcome: ERROR (FAILED: the router controller does not answer)\r\n"
              "Started: 2026-05-01 10:00:00, ended 2026-05-01 10:02:05 (2:05)\r\n"
              "Working directory: C:\\oxa\\rova-rk701\\version\r\n"
              "Program: C:\\oxa\\rova-rk701\\version\\getver.bat\r\n"
              "Kept messages: C:\\history\\20260501-100000-rova-rk701-Get Version.txt\r\n"
              "Computer: SERVICE-PC, user engineer\r\n");

    // An install, an update and a package ran a batch file by a command line;
    // what is not known is said to be none.
    struct Case {
        const char* kind;
        const char* title;
    } cases[] = {{kRunKindInstall, "Install"}, {kRunKindUpdate, "Update"}, {kRunKindPackage, "Package"}};
    // For each batch kind, 3725 seconds show as 1:02:05 (1 hour, 2 minutes, 5 seconds). Empty
    // system, version, computer and user print as none. The operation line is labelled Batch file
    // and the program line Command line.
    for (const Case& c : cases) {
        RunDetails batch;
        batch.kind = c.kind;
        batch.operation = "setup.bat";
        batch.started = "2026-05-01 11:00:00";
        batch.ended = "2026-05-01 12:02:05";
        batch.seconds = 3725;
        batch.program = "\"D:\\install4400\\setup.bat\" kqed";
        batch.workingDirectory = "D:\\install4400";
        batch.outcome = kOutcomeFailed;
        batch.detail = "exit code 3";
        EXPECT_EQ(RunDetailsText(batch, "none"),
                  std::string("Kind: ") + c.title +
                      "\r\n"
                      "System: none\r\n"
                      "Batch file: setup.bat\r\n"
                      "Version: none\r\n"
                      "Outcome: FAILED (exit code 3)\r\n"
                      "Started: 2026-05-01 11:00:00, ended 2026-05-01 12:02:05 (1:02:05)\r\n"
                      "Working directory: D:\\install4400\r\n"
                      "Command line: \"D:\\install4400\\setup.bat\" kqed\r\n"
                      "Kept messages: none\r\n"
                      "Computer: none, user none\r\n")
            << c.kind;
    }

    // A kind this version does not know is shown as written, its parts in
    // words that fit both.
    RunDetails other;
    // "audit" is not one of the kinds declared here. The text prints it as its title and uses the
    // combined labels for the operation and program lines.
    other.kind = "audit";
    other.outcome = kOutcomeCompleted;
    const std::string text = RunDetailsText(other, "none");
    EXPECT_NE(text.find("Kind: audit\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Operation or batch file: none\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Program or command: none\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Outcome: COMPLETED\r\n"), std::string::npos) << text;
    // RunKindTitle returns a kind it does not know unchanged.
    EXPECT_EQ(RunKindTitle("audit"), "audit");
}
