// Runs the planned runs of one command with an engine: one after another, or
// up to a number at a time.
#pragma once

#include "runner/RunEngine.h"

#include <functional>
#include <vector>

// Runs every run of `runs` (each of another system) with `engine`, at most
// `parallel` at a time, starting them in their order. `onResult` is called
// as each ends, one call at a time. The results come back in the order of
// `runs`; each names its run's system, operation and version, whatever the
// engine gave.
std::vector<SystemRunResult> RunEach(const std::vector<PlannedRun>& runs, int parallel, IRunEngine& engine,
                                     IRunProgress& progress,
                                     const std::function<void(const SystemRunResult&)>& onResult);
