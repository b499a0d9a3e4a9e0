/*
 * Checks that a read configuration can be used, lists the operations that apply to its type, and
 * turns an operation and systems into planned runs. For each system, PlanRuns re-reads the
 * configuration for that system's device type to learn whether the operation applies and which
 * program and directory it names. A read failure, a missing program or directory, a named system
 * that does not apply, or no runs at all leaves only an error.
 */
#include "runner/RunPlan.h"

#include "catalogue/CUtilityCatalogue.h"
#include "shared/SystemName.h"

#include <memory>

std::optional<std::string> ConfigurationProblem(const CUtilityCatalogue& catalogue, const std::string& path) {
    // The checks run in this order and only the first problem is returned. An empty systemPath
    // string counts as no system folder.
    if (catalogue.systemPath[0] == '\0')
        return "The configuration " + path + " names no system folder (a SYSTEM_PATH line).";
    // A count below two is reported as naming no device types.
    if (catalogue.deviceTypeCount < 2)
        return "The configuration " + path +
               " names no device types (a DEVICE_TYPES line), so no system can be chosen.";
    if (catalogue.operationCount <= 0) return "The configuration " + path + " has no operation blocks.";
    return std::nullopt;
}

std::vector<const OperationControl*> ApplyingOperations(const CUtilityCatalogue& catalogue) {
    std::vector<const OperationControl*> operations;
    // Walks the static table, so the result keeps the table's order and its pointers do not depend
    // on the catalogue.
    for (const OperationControl& row : kOperationControls) {
        if (OperationApplies(catalogue, row)) operations.push_back(&row);
    }
    return operations;
}

RunPlan PlanRuns(const std::string& configurationPath, const AnsiToUtf8& fromAnsi,
                 const std::vector<ListedSystem>& systems, const OperationControl& operation,
                 const std::string& version, bool namedSystems) {
    RunPlan plan;
    const auto catalogue = std::make_unique<CUtilityCatalogue>();
    for (const ListedSystem& system : systems) {
        const std::string deviceType = SystemTypeFromName(system.name);
        // One catalogue is reused and read again for each system's type. Any result other than 1
        // abandons the whole plan, dropping runs already planned.
        if (catalogue->Read(configurationPath, deviceType, fromAnsi) != 1) {
            plan.runs.clear();
            plan.error = "The configuration " + configurationPath + " could not be read.";
            return plan;
        }
        if (!OperationApplies(*catalogue, operation)) {
            if (namedSystems) {
                plan.runs.clear();
                plan.error = std::string(operation.displayName) + " does not apply to " + system.name + ": the " +
                             "configuration does not enable it for the type " + system.type + ".";
                return plan;
            }
            // Under a type or all, a system the operation does not apply to is set aside and
            // planning goes on.
            plan.leftOut.push_back(system);
            continue;
        }
        std::string programName;
        std::string directory;
        catalogue->FindOperation(operation.displayName, programName, directory);
        if (programName.empty() || directory.empty()) {
            plan.runs.clear();
            plan.error = "The configuration " + configurationPath + " gives " + operation.displayName +
                         " no program (PROGRAM_NAME) or no directory (DIRECTORY).";
            return plan;
        }
        PlannedRun run;
        run.system = system.name;
        run.systemDirectory = SystemDirectoryPath(system.name);
        run.deviceType = deviceType;
        run.operation = &operation;
        // An operation without versions gets an empty version even when one was passed, so neither
        // the launch nor the report carries one.
        run.version = operation.versionKind == VersionKind::None ? std::string() : version;
        run.launch = PlanOperationLaunch(run.systemDirectory, directory, programName, run.version,
                                         operation.versionKind);
        run.directory = directory;
        run.programName = programName;
        run.timerTicks = catalogue->timerTicks;
        plan.runs.push_back(std::move(run));
    }
    if (plan.runs.empty())
        plan.error = std::string(operation.displayName) + " applies to none of the chosen systems.";
    return plan;
}
