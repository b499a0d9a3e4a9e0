/*
 * Turns a finished BatchRun into a RunRecord and appends it to the history. For a run that
 * happened, the record's times come from its system_clock moments converted to local time, and its
 * duration comes from the stopwatch seconds. A run whose interpreter did not run is stamped with
 * the present moment at both ends. A write failure that the history reports is shown in a message
 * box.
 */
#include "install/BatchRunRecord.h"

#include "history/RunEnvironment.h"
#include "window/AppMessageBox.h"

#include <windows.h>

#include <chrono>
#include <optional>

namespace {

// A moment of the system clock as the history's local time.
LocalTime LocalTimeOf(std::chrono::system_clock::time_point moment) {
    // 100-nanosecond ticks from 1601 (FILETIME) to 1970 (the clock's epoch).
    constexpr long long kTicksTo1970 = 116444736000000000LL;
    // Example: the clock's epoch itself gives 0 + 116444736000000000 ticks, which is the FILETIME
    // of 1 January 1970.
    const long long ticks =
        std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(moment.time_since_epoch())
            .count() +
        kTicksTo1970;
    FILETIME utc{};
    utc.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
    utc.dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long long>(ticks) >> 32);
    return LocalTimeFromFileTime(utc);
}

std::string FileNameOf(const std::string& path) {
    const std::string::size_type separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

void RecordBatchRun(CRunHistory* history, const BatchRun& run, const char* kind) {
    if (history == nullptr || run.commandLine.empty()) return;
    RunRecord record;
    if (run.ran) {
        record.started = LocalTimeOf(run.started);
        record.ended = LocalTimeOf(run.ended);
        record.measuredSeconds = run.seconds;
    } else {
        record.started = record.ended = CurrentLocalTime();
    }
    record.kind = kind;
    record.system = run.system;
    record.operation = FileNameOf(run.batchFile);
    record.program = run.commandLine;
    record.workingDirectory = run.workingDirectory;
    if (run.Succeeded()) {
        record.outcome = kOutcomeSucceeded;
        // For a package that ends with 3010, the detail reads exit code 3010: Windows must
        // restart.
        if (run.restartNeeded) record.detail = "exit code " + std::to_string(run.exitCode) + ": Windows must restart";
    } else {
        record.outcome = kOutcomeFailed;
        // A run that did not end carries the failure text told to the user instead of an exit
        // code.
        record.detail = run.ran ? "exit code " + std::to_string(run.exitCode) : run.failure;
    }
    history->Record(record);
    if (const std::optional<std::string> failure = history->TakeFailureToTell())
        win::AppMessageBox(*failure, MB_OK | MB_ICONEXCLAMATION);
}
