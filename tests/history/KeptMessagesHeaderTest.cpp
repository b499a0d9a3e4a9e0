// The head of a kept messages file: its lines, in order, for an operation
// run, a batch file run and a run of which little is known.
#include "history/KeptMessagesHeader.h"

#include <gtest/gtest.h>

namespace {

TEST(KeptMessagesHeader, NameValueLinesThenTheSeparator)
{
    RunRecord run;
    run.kind = kRunKindOperation;
    run.system = "rova-rk701";
    run.operation = "Burn Software";
    run.version = "rk7sw3.2.0";
    run.computer = "SERVICE-PC";
    run.user = "alice";
    run.started = {2026, 12, 13, 8, 1, 2, 60};
    run.ended = {2026, 12, 13, 8, 3, 10, 60};
    run.outcome = "ERROR";
    run.detail = "FAILED: the router controller does not answer";
    run.program = "C:\\oxa\\rova-rk701\\burn\\software\\rk7sw3.2.0\\burnsw.exe";
    const std::string separator = std::string(kKeptMessagesSeparator) + "\r\n";
    EXPECT_EQ(KeptMessagesHeader(HeadOfRun(run)),
              "System: rova-rk701\r\n"
              "Operation: Burn Software\r\n"
              "Version: rk7sw3.2.0\r\n"
              "Computer: SERVICE-PC\r\n"
              "User: alice\r\n"
              "Started: 2026-12-13T08:01:02+01:00\r\n"
              "Ended: 2026-12-13T08:03:10+01:00\r\n"
              "Outcome: ERROR (FAILED: the router controller does not answer)\r\n" +
                  separator);

    // A batch file run names its batch file; a value with a line end stays
    // on its line; an outcome without detail has no brackets.
    run.kind = kRunKindInstall;
    run.operation = "OXASETUP-RK7.bat";
    run.version.clear();
    run.outcome = "SUCCEEDED";
    run.detail.clear();
    run.user = "al\r\nice";
    EXPECT_EQ(KeptMessagesHeader(HeadOfRun(run)),
              "System: rova-rk701\r\n"
              "Batch file: OXASETUP-RK7.bat\r\n"
              "Version:\r\n"
              "Computer: SERVICE-PC\r\n"
              "User: al  ice\r\n"
              "Started: 2026-12-13T08:01:02+01:00\r\n"
              "Ended: 2026-12-13T08:03:10+01:00\r\n"
              "Outcome: SUCCEEDED\r\n" +
                  separator);

    // Little known: the names stay, with empty values.
    KeptMessagesHead unknown;
    unknown.system = "rova-rk701";
    unknown.operation = "unknown run";
    EXPECT_EQ(KeptMessagesHeader(unknown),
              "System: rova-rk701\r\nOperation: unknown run\r\nVersion:\r\nComputer:\r\nUser:\r\nStarted:\r\n"
              "Ended:\r\nOutcome:\r\n" +
                  separator);
}

}  // namespace
