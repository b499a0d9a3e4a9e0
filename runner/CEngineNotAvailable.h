// The engine TarselRun runs with while the run engine is not yet its own: it
// starts nothing and answers every run as not started, saying why.
#pragma once

#include "runner/RunEngine.h"

class CEngineNotAvailable : public IRunEngine {
public:
    static constexpr char kDetail[] = "running operations from the command line is not available in this version";

    SystemRunResult Run(const PlannedRun& run, IRunProgress& progress) override;
};
