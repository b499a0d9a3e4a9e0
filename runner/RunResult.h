// How the run of an operation on one system ended, as the command-line runner
// reports it: the outcome, its exit code, and the exit code of a command that
// ran on several systems.
#pragma once

#include "history/LocalTime.h"

#include <optional>
#include <string>
#include <vector>

enum class RunOutcome {
    Completed,     // the program's result said so
    ErrorResult,   // the program's result was an error
    TimedOut,      // no result within the configuration's time
    NotStarted,    // the program could not be started
    Refused,       // not tried: the system was busy, or the command was refused
    Interrupted,   // the runner was stopped (Ctrl+C); the program was left running
};

// The exit codes of TarselRun.
inline constexpr int kExitCompleted = 0;
inline constexpr int kExitErrorResult = 1;
inline constexpr int kExitTimedOut = 2;
inline constexpr int kExitNotStarted = 3;
inline constexpr int kExitRefused = 4;
inline constexpr int kExitInterrupted = 5;

// The outcome as the run history writes it (COMPLETED, ERROR, TIMED OUT,
// NOT STARTED, LEFT RUNNING), and REFUSED for a run that was not tried.
const char* OutcomeText(RunOutcome outcome);

int ExitCodeOf(RunOutcome outcome);

// The exit code of a command that ran on several systems: the highest of
// their codes. So 0 only when every system completed; an interruption (5)
// outranks everything, then a refusal (4), a program that could not start
// (3), a time-out (2) and an error result (1). 0 for no systems.
int AggregateExitCode(const std::vector<RunOutcome>& outcomes);

// One system's run, as the report and the JSON output give it. Texts in
// UTF-8.
struct SystemRunResult {
    std::string system;
    std::string operation;  // the operation's display name, as the history records it
    std::string version;    // empty when the operation takes none
    RunOutcome outcome = RunOutcome::NotStarted;
    std::string detail;     // the result value, or why it ended so
    std::optional<LocalTime> started;  // none when no program was started
    std::optional<long long> seconds;  // how long it ran; none when not started
    std::string messagesFile;          // the kept messages in the history folder, or empty
    std::string lastMessageLine;       // the last line of the run's messages that is not blank
};
