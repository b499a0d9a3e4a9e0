// The run history's record of a setup, upgrade or package batch file run.
#pragma once

#include "history/CRunHistory.h"
#include "install/BatchRun.h"

// Records `run` of `kind` (kRunKindInstall, kRunKindUpdate, kRunKindPackage)
// in `history`: SUCCEEDED when the interpreter ended with code 0 (or with a
// restart code of a package, which the detail names), FAILED with the exit
// code or the reason otherwise. A run refused before the interpreter
// was asked to start is no run and is not recorded; nothing is recorded
// without a history. A history that could not be written is told once.
void RecordBatchRun(CRunHistory* history, const BatchRun& run, const char* kind);
