// Execute Utility's refusals and the working directory and program of each
// kind of operation.
#include "utilities/OperationLaunch.h"

#include <gtest/gtest.h>

namespace {

// Ready returns a request that ExecuteRefusal accepts as it stands, as the "ready" case shows, so
// each case below changes only what it names.
ExecuteRequest Ready()
{
    ExecuteRequest request;
    request.systemSelected = true;
    request.deviceType = "rk7";
    request.directory = "burn";
    request.programName = "burn.exe";
    return request;
}

// Several cases break more than one rule at once, so the expected message proves the order: "no
// system" also sets a run in progress and clears the directory, yet the system message wins, and
// "running" beats the missing program.
TEST(ExecuteRefusal, ChecksRunInOrder)
{
    const char* const kSelectSystem = "Select a system device before proceeding.";
    // This message names runningProgram, which the loop sets to "getver.exe", not the program
    // about to be launched.
    const char* const kStillRunning = "The getver.exe operation is still in progress.";
    const char* const kSelectOperation = "FAILED: Please select a System and an Operation before proceeding";
    const char* const kSelectVersion = "FAILED: Please select a version to Burn before proceeding";

    struct Case
    {
        const char* name;
        void (*change)(ExecuteRequest&);
        // nullptr means the request must be accepted.
        const char* message;
    } cases[] = {
        {"ready", [](ExecuteRequest&) {}, nullptr},
        {"no system", [](ExecuteRequest& r) { r.systemSelected = false; r.inProgress = true; r.directory.clear(); }, kSelectSystem},
        {"no device type", [](ExecuteRequest& r) { r.deviceType.clear(); r.inProgress = true; }, kSelectSystem},
        {"running", [](ExecuteRequest& r) { r.inProgress = true; r.programName.clear(); }, kStillRunning},
        {"no directory", [](ExecuteRequest& r) { r.directory.clear(); r.kind = VersionKind::Software; }, kSelectOperation},
        {"no program", [](ExecuteRequest& r) { r.programName.clear(); }, kSelectOperation},
        {"software without version", [](ExecuteRequest& r) { r.kind = VersionKind::Software; }, kSelectVersion},
        {"firmware placeholder", [](ExecuteRequest& r) { r.kind = VersionKind::Firmware; r.version = "SELECT VERSION"; }, kSelectVersion},
        {"set placeholder", [](ExecuteRequest& r) { r.kind = VersionKind::Set; r.version = "SELECT VERSION"; }, kSelectVersion},
        {"single without version", [](ExecuteRequest& r) { r.kind = VersionKind::SingleFirmware; }, kSelectVersion},
        {"placeholder case differs", [](ExecuteRequest& r) { r.kind = VersionKind::Software; r.version = "select version"; }, nullptr},
        {"non-burn with placeholder", [](ExecuteRequest& r) { r.version = "SELECT VERSION"; }, nullptr},
        {"burn with version", [](ExecuteRequest& r) { r.kind = VersionKind::Firmware; r.version = "rk7fw2.0"; }, nullptr},
    };
    for (const Case& c : cases) {
        ExecuteRequest request = Ready();
        // runningProgram is set before the change so the still-running message has a program to
        // name.
        request.runningProgram = "getver.exe";
        c.change(request);
        const auto refusal = ExecuteRefusal(request);
        // The streamed *refusal is only evaluated when EXPECT_FALSE fails, that is, when a refusal
        // exists.
        if (c.message == nullptr)
            EXPECT_FALSE(refusal.has_value()) << c.name << ": " << *refusal;
        else
            EXPECT_EQ(refusal.value_or("<none>"), c.message) << c.name;
    }
}

// Software, firmware and single firmware run in a subdirectory named by the version; Set and None
// run in the operation directory itself. For Set, the version goes after the first "_" of the
// catalogue name, or in front when there is none: "rel_x_.bat" with "5.2" gives "rel_5.2x_.bat",
// "release.bat" gives "5.2release.bat".
TEST(PlanOperationLaunch, WorkingDirectoryAndProgramOfEachKind)
{
    struct Case
    {
        VersionKind kind;
        const char* program;
        const char* version;
        const char* workDir;
        const char* programName;
    } cases[] = {
        {VersionKind::Software, "burnsw.exe", "rk7sw1.2", "C:\\oxa\\rova-rk701\\ops\\rk7sw1.2", "burnsw.exe"},
        {VersionKind::Firmware, "burnfw.exe", "rk7fw3", "C:\\oxa\\rova-rk701\\ops\\rk7fw3", "burnfw.exe"},
        {VersionKind::SingleFirmware, "single.bat", "rk7fw3", "C:\\oxa\\rova-rk701\\ops\\rk7fw3", "single.bat"},
        {VersionKind::Set, "rel_.bat", "5.2", "C:\\oxa\\rova-rk701\\ops", "rel_5.2.bat"},
        {VersionKind::Set, "rel_x_.bat", "5.2", "C:\\oxa\\rova-rk701\\ops", "rel_5.2x_.bat"},
        {VersionKind::Set, "release.bat", "5.2", "C:\\oxa\\rova-rk701\\ops", "5.2release.bat"},
        {VersionKind::None, "getver.exe", "SELECT VERSION", "C:\\oxa\\rova-rk701\\ops", "getver.exe"},
    };
    for (const Case& c : cases) {
        const OperationLaunch launch = PlanOperationLaunch("C:\\oxa\\rova-rk701", "ops", c.program, c.version, c.kind);
        EXPECT_EQ(launch.workDir, c.workDir) << c.program;
        EXPECT_EQ(launch.programName, c.programName) << c.program;
        // programPath is always workDir, a backslash and programName.
        EXPECT_EQ(launch.programPath, std::string(c.workDir) + "\\" + c.programName) << c.program;
    }
}

// Planning twice from one catalogue name must give "rel_5.2.bat" both times, never a name with the
// version inserted again.
TEST(PlanOperationLaunch, SetVersionIsInsertedIntoTheCatalogueNameEachTime)
{
    const std::string catalogueName = "rel_.bat";
    for (int launch = 0; launch < 2; ++launch)
        EXPECT_EQ(PlanOperationLaunch("C:\\oxa\\s-rk701", "sets", catalogueName, "5.2", VersionKind::Set).programName,
                  "rel_5.2.bat");
}

}  // namespace
