// What a command would run: for each chosen system, the operation's program
// and directory as the Utilities window would launch them, found in the
// configuration read for the system's type. Also what the configuration must
// hold for the runner to choose anything.
#pragma once

#include "shared/TextFile.h"
#include "runner/SystemChoice.h"
#include "utilities/OperationControls.h"
#include "utilities/OperationLaunch.h"

#include <optional>
#include <string>
#include <vector>

class CUtilityCatalogue;

// One operation on one system, ready to be started.
struct PlannedRun {
    std::string system;
    std::string systemDirectory;  // C:\oxa\<system>, where the window reaches systems
    std::string deviceType;       // the system's type as its name spells it
    const OperationControl* operation = nullptr;
    std::string version;          // empty for an operation without versions
    OperationLaunch launch;
    // The operation's directory and program as the configuration names them.
    std::string directory;
    std::string programName;
    // The configuration's time-out for the system's type (TIMER_TICKS; 0 or
    // less never times out).
    int timerTicks = 0;
};

// Why a configuration that was read cannot be used to choose systems (it
// names no system folder, no device types, or has no operation blocks);
// nothing when it can. `path` names it in the text.
std::optional<std::string> ConfigurationProblem(const CUtilityCatalogue& catalogue, const std::string& path);

// The operations whose buttons the window enables for the type `catalogue`
// was read for, in the window's position order.
std::vector<const OperationControl*> ApplyingOperations(const CUtilityCatalogue& catalogue);

struct RunPlan {
    std::vector<PlannedRun> runs;
    // The systems left out because the operation does not apply to them.
    std::vector<ListedSystem> leftOut;
    std::string error;  // why nothing can run; empty when `runs` can
};

// The runs of `operation` on `systems`, reading the configuration at
// `configurationPath` once for each system's type (a configuration that is
// not UTF-8 through `fromAnsi`, the ANSI code page's conversion). A system the operation
// does not apply to is an error when the command named it (`namedSystems`),
// and is left out otherwise (a type or all systems); so is a configuration
// that gives the operation no program or directory, or that cannot be read.
// An error also when every system was left out.
RunPlan PlanRuns(const std::string& configurationPath, const AnsiToUtf8& fromAnsi,
                 const std::vector<ListedSystem>& systems, const OperationControl& operation,
                 const std::string& version, bool namedSystems);
