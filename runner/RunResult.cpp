/*
 * Maps each outcome to its history text and its exit code. A value outside the enum falls back to
 * the not-started text and code.
 */
#include "runner/RunResult.h"

#include "history/RunRecord.h"

#include <algorithm>

namespace {
constexpr char kOutcomeRefused[] = "REFUSED";
}  // namespace

const char* OutcomeText(RunOutcome outcome) {
    switch (outcome) {
    case RunOutcome::Completed: return kOutcomeCompleted;
    case RunOutcome::ErrorResult: return kOutcomeError;
    case RunOutcome::TimedOut: return kOutcomeTimedOut;
    case RunOutcome::NotStarted: return kOutcomeNotStarted;
    case RunOutcome::Refused: return kOutcomeRefused;
    case RunOutcome::Interrupted: return kOutcomeLeftRunning;
    }
    return kOutcomeNotStarted;
}

int ExitCodeOf(RunOutcome outcome) {
    switch (outcome) {
    case RunOutcome::Completed: return kExitCompleted;
    case RunOutcome::ErrorResult: return kExitErrorResult;
    case RunOutcome::TimedOut: return kExitTimedOut;
    case RunOutcome::NotStarted: return kExitNotStarted;
    case RunOutcome::Refused: return kExitRefused;
    case RunOutcome::Interrupted: return kExitInterrupted;
    }
    return kExitNotStarted;
}

int AggregateExitCode(const std::vector<RunOutcome>& outcomes) {
    int code = kExitCompleted;
    // The codes are ranked by size, so the worst outcome wins: Completed, TimedOut and ErrorResult
    // together give 2.
    for (const RunOutcome outcome : outcomes) code = std::max(code, ExitCodeOf(outcome));
    return code;
}
