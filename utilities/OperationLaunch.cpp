/*
 * Turns a catalogue operation into the directory and program to launch, and decides whether
 * Execute Utility may start. PlanOperationLaunch joins paths with backslashes. Its VersionKind
 * decides whether the version goes into the directory or, through InsertSetVersion, into the
 * program name. ExecuteRefusal returns the message of the first failing check.
 */
#include "utilities/OperationLaunch.h"

std::string InsertSetVersion(const std::string& programName, const std::string& version)
{
    // For example, "rel_.bat" with version 2.1 becomes "rel_2.1.bat", while "release.bat" becomes
    // "2.1release.bat".
    const std::string::size_type underscore = programName.find('_');
    if (underscore == std::string::npos)
        return version + programName;
    std::string name = programName;
    name.insert(underscore + 1, version);
    return name;
}

OperationLaunch PlanOperationLaunch(const std::string& systemDir, const std::string& directory,
                                    const std::string& programName, const std::string& version,
                                    VersionKind kind)
{
    OperationLaunch launch;
    launch.workDir = systemDir + "\\" + directory;
    launch.programName = programName;
    switch (kind) {
    case VersionKind::Software:
    case VersionKind::Firmware:
    case VersionKind::SingleFirmware:
        // For example, systemDir C:\sys, directory burn and version v3 give workDir
        // C:\sys\burn\v3, and the program path lies in that folder.
        launch.workDir += "\\" + version;
        break;
    case VersionKind::Set:
        launch.programName = InsertSetVersion(programName, version);
        break;
    case VersionKind::None:
        break;
    }
    launch.programPath = launch.workDir + "\\" + launch.programName;
    return launch;
}

std::optional<std::string> ExecuteRefusal(const ExecuteRequest& request)
{
    if (!request.systemSelected || request.deviceType.empty())
        return std::string("Select a system device before proceeding.");
    if (request.inProgress)
        return "The " + request.runningProgram + " operation is still in progress.";
    if (request.directory.empty() || request.programName.empty())
        return std::string("FAILED: Please select a System and an Operation before proceeding");
    // "SELECT VERSION" is the version list's first entry, so choosing it counts as no version.
    if (request.kind != VersionKind::None && (request.version.empty() || request.version == "SELECT VERSION"))
        return std::string("FAILED: Please select a version to Burn before proceeding");
    return std::nullopt;
}
