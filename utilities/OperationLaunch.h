// Where an operation runs and which program is started for it.
#pragma once

#include <optional>
#include <string>

// Which version an operation needs, if any.
enum class VersionKind { None, Software, Firmware, Set, SingleFirmware };

// The launch of one operation: working directory and program name.
struct OperationLaunch
{
    std::string workDir;
    std::string programName;
    // workDir + "\" + programName.
    std::string programPath;
};

// The burn operations of software and firmware run in the chosen version's
// subdirectory of the operation directory. The software/firmware set runs in
// the operation directory and launches the catalogue's program name with the
// version inserted after its first "_" (in front when it has none). Every
// other operation runs its program in the operation directory.
OperationLaunch PlanOperationLaunch(const std::string& systemDir, const std::string& directory,
                                    const std::string& programName, const std::string& version,
                                    VersionKind kind);

// The set's program name for a version: inserted after the first "_", or in
// front when the name has none. The catalogue's name itself is not changed.
std::string InsertSetVersion(const std::string& programName, const std::string& version);

// What Execute Utility looks at before it starts anything.
struct ExecuteRequest
{
    bool systemSelected = false;
    std::string deviceType;
    bool inProgress = false;
    std::string runningProgram;
    std::string directory;
    std::string programName;
    std::string version;
    VersionKind kind = VersionKind::None;
};

// The message that refuses the request, checks in this order: a system is
// selected, it has a device type, no operation is running, an operation is
// chosen, a burn operation has a version. Nothing when it may start.
std::optional<std::string> ExecuteRefusal(const ExecuteRequest& request);
