// Where the run engine plugs into the command-line runner. The runner
// chooses the systems and the operation, refuses what it must, and hands each
// planned run to an IRunEngine; the engine runs it to its end (the launch
// checks, the launch record, the start, following the result files, the
// time-out, the history line and the kept messages), tells an IRunProgress
// what happens on the way, and returns how it ended. The engine itself is
// not the runner's: CWindowlessRunEngine makes the operation run engine of
// the Utilities window an IRunEngine.
#pragma once

#include "runner/RunPlan.h"
#include "runner/RunResult.h"

#include <string>

class IRunProgress {
public:
    virtual ~IRunProgress() = default;
    // The run's status changed (the text of the window's status field).
    virtual void OnStatus(const std::string& system, const std::string& status) = 0;
    // New text of the run's message file, formatted as the message pane shows
    // it; not necessarily whole lines.
    virtual void OnMessages(const std::string& system, const std::string& text) = 0;
};

class IRunEngine {
public:
    virtual ~IRunEngine() = default;
    // Runs `run` to its end and says how it ended; a system that is busy is
    // RunOutcome::Refused, a program that cannot start RunOutcome::NotStarted.
    // Under --parallel it is called from several threads at once, never twice
    // at a time for one system: an engine driven through a window and its
    // messages has one of its own in each call, on the calling thread.
    virtual SystemRunResult Run(const PlannedRun& run, IRunProgress& progress) = 0;
    // Why no run can start on this PC now (a service the runs need is not
    // running, say); empty when runs can start. Asked once, before the first
    // run: a reason refuses the whole command.
    virtual std::string WhyNoRunCanStart() { return std::string(); }
};
