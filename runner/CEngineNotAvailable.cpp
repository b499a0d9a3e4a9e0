/*
 * Fills in only the system, the NotStarted outcome and kDetail, and never uses the progress it is
 * given.
 */
#include "runner/CEngineNotAvailable.h"

SystemRunResult CEngineNotAvailable::Run(const PlannedRun& run, IRunProgress&) {
    SystemRunResult result;
    result.system = run.system;
    result.outcome = RunOutcome::NotStarted;
    result.detail = kDetail;
    return result;
}
