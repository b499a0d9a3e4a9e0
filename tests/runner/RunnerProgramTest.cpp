// TarselRun.exe itself, run as a process with its output read from files:
// its usage, bad arguments, the listing against a small configuration beside
// it, a configuration that is missing or unusable, and a device-changing
// operation on two systems without --yes, which launches nothing. Also that
// the operation names it takes are the Utilities window's button texts.
#include "resources/resource.h"
#include "runner/RunnerArguments.h"
#include "shared/SystemLibrary.h"
#include "utilities/OperationControls.h"
#include "window/RichEditControl.h"
#include "window/UniqueHandle.h"

#include "ConsoleRun.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kRunnerFolder = "C:\\tarsel-tests\\runner";
const std::string kRunner = kRunnerFolder + "\\TarselRun.exe";
const std::string kDataFolder = "C:\\ProgramData\\Tarsel Install Utility";
const std::string kDataConfiguration = kDataFolder + "\\TarselInstallUtility.ini";

// The first 14 operation blocks, up to Router Load: Router Save and Router
// Load apply to RK7 only, Get Version to both types.
const char* const kConfiguration =
    "; configuration of the runner's tests\r\n"
    "SYSTEM_PATH C:\\oxa\r\n"
    "DEVICE_TYPES ALL, LX, RK7\r\n"
    "TIMER_TICKS 1\r\n"
    "NET_VERIFICATION_BEGIN\r\nDIRECTORY utils\r\nPROGRAM_NAME net.bat\r\nDEVICES RK7 LX\r\nNET_VERIFICATION_END\r\n"
    "BURN_SOFTWARE_BEGIN\r\nDIRECTORY burn\\software\r\nPROGRAM_NAME burnsw.bat\r\nDEVICES LX\r\nBURN_SOFTWARE_END\r\n"
    "BURN_FIRMWARE_BEGIN\r\nDIRECTORY burn\\firmware\r\nPROGRAM_NAME burnfw.bat\r\nDEVICES NONE\r\n"
    "BURN_FIRMWARE_END\r\n"
    "BURN_SOFTWARE_FIRMWARE_BEGIN\r\nDIRECTORY burn\\release\r\nPROGRAM_NAME rel_.bat\r\nDEVICES NONE\r\n"
    "BURN_SOFTWARE_FIRMWARE_END\r\n"
    "BURN_ENCODING_BEGIN\r\nDIRECTORY enc\r\nPROGRAM_NAME enc.bat\r\nDEVICES NONE\r\nBURN_ENCODING_END\r\n"
    "GET_ENCODING_BEGIN\r\nDIRECTORY enc\r\nPROGRAM_NAME getenc.bat\r\nDEVICES NONE\r\nGET_ENCODING_END\r\n"
    "BURN_LOGOS_BEGIN\r\nDIRECTORY logos\r\nPROGRAM_NAME logos.bat\r\nDEVICES NONE\r\nBURN_LOGOS_END\r\n"
    "GET_SYSTEM_INFO_BEGIN\r\nDIRECTORY info\r\nPROGRAM_NAME info.bat\r\nDEVICES NONE\r\nGET_SYSTEM_INFO_END\r\n"
    "GET_VERSION_BEGIN\r\nDIRECTORY version\r\nPROGRAM_NAME getver.bat\r\nDEVICES RK7 LX\r\nGET_VERSION_END\r\n"
    "GET_REVISION_BEGIN\r\nDIRECTORY revision\r\nPROGRAM_NAME getrev.bat\r\nDEVICES NONE\r\nGET_REVISION_END\r\n"
    "NFS_MOUNT_BEGIN\r\nDIRECTORY nfs\r\nPROGRAM_NAME mount.bat\r\nDEVICES NONE\r\nNFS_MOUNT_END\r\n"
    "TELNET_CONNECTION_BEGIN\r\nDIRECTORY telnet\r\nPROGRAM_NAME telnet.bat\r\nDEVICES NONE\r\n"
    "TELNET_CONNECTION_END\r\n"
    "ROUTER_SAVE_BEGIN\r\nDIRECTORY router\\save\r\nPROGRAM_NAME rtrsave.bat\r\nDEVICES RK7\r\nROUTER_SAVE_END\r\n"
    "ROUTER_LOAD_BEGIN\r\nDIRECTORY router\\load\r\nPROGRAM_NAME rtrload.bat\r\nDEVICES RK7\r\nROUTER_LOAD_END\r\n";

const char* const kSystems[] = {"trun-rk701", "trun-rk702", "trun-lx01"};

// A program that would show it was launched: it leaves a file in its folder.
const char* const kTellingProgram = "@echo ran> launched.txt\r\n";

// Runs the runner in its own folder with `arguments`.
testenv::ConsoleRun RunRunner(const std::string& arguments) {
    return testenv::RunConsoleProgram(kRunner, arguments, kRunnerFolder);
}

// A folder made by its name (UTF-8) and removed with all it holds when the
// object goes.
class MadeFolder {
public:
    explicit MadeFolder(std::string path) : m_path(std::move(path)) {
        std::filesystem::create_directories(std::filesystem::u8path(m_path));
    }
    ~MadeFolder() { testenv::RemoveTree(m_path); }
    MadeFolder(const MadeFolder&) = delete;
    MadeFolder& operator=(const MadeFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// A system whose call letters are Cyrillic (code page 1252 has no such
// letters), and its Router Load program.
const std::string kCyrillicSystem = "\xD1\x89\xD0\xB8\xD1\x82-rk701";

// The runner copied into a folder of its own with the test configuration
// beside it (the portable layout), and three systems under C:\oxa whose
// operation programs leave a file when they run.
class RunnerProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_RUNNER_PATH), kRunner));
        testenv::WriteFile(kRunnerFolder + "\\TarselInstallUtility.ini", kConfiguration);
        testenv::RemoveTree("C:\\oxa");
        ::CreateDirectoryA("C:\\oxa", nullptr);
        for (const char* system : kSystems) {
            const std::string root = std::string("C:\\oxa\\") + system;
            for (const char* folder : {"", "\\router", "\\router\\load", "\\router\\save", "\\version"})
                ::CreateDirectoryA((root + folder).c_str(), nullptr);
            testenv::WriteFile(root + "\\router\\load\\rtrload.bat", kTellingProgram);
            testenv::WriteFile(root + "\\version\\getver.bat", kTellingProgram);
        }
        testenv::WriteFile("C:\\oxa\\readme.txt", "not a system");
    }
    void TearDown() override { testenv::RemoveTree("C:\\oxa"); }

    static std::vector<std::string> Launched() {
        std::vector<std::string> files;
        for (const std::string& file : testenv::FilesBelow("C:\\oxa"))
            if (file.size() >= 12 && file.compare(file.size() - 12, 12, "launched.txt") == 0) files.push_back(file);
        return files;
    }

    testenv::ScratchDirectory m_folder{"runner"};
};

TEST_F(RunnerProgram, HelpPrintsTheUsageAndEndsWithZero) {
    const testenv::ConsoleRun ran = RunRunner("--help");
    EXPECT_EQ(ran.code, 0);
    EXPECT_EQ(testenv::WithoutCarriageReturns(ran.out), RunnerUsageText());
    EXPECT_EQ(ran.err, "");
}

TEST_F(RunnerProgram, BadArgumentsGetTheUsageOnStandardErrorAndEndWithFour) {
    for (const char* arguments : {"", "--system trun-rk701", "--system trun-rk701 --operation \"Get Versions\"",
                                  "--all --operation \"Get Version\" --parallel 0", "trun-rk701"}) {
        const testenv::ConsoleRun ran = RunRunner(arguments);
        EXPECT_EQ(ran.code, 4) << arguments;
        EXPECT_EQ(ran.out, "") << arguments;
        EXPECT_NE(ran.err.find("\r\n\r\nUsage:\r\n"), std::string::npos) << arguments << ": " << ran.err;
    }
    const testenv::ConsoleRun ran = RunRunner("--system trun-rk701 --operation \"Burn Firmware\"");
    EXPECT_EQ(testenv::WithoutCarriageReturns(ran.err),
              "Burn Firmware needs a version: --version NAME.\n\n" + RunnerUsageText());
    EXPECT_TRUE(Launched().empty());
    // Nothing of a run was made beside the configuration.
    EXPECT_FALSE(testenv::DirectoryExists(kRunnerFolder + "\\history"));
}

TEST_F(RunnerProgram, ListsTheSystemsAndTheOperationsOfOne) {
    testenv::ConsoleRun ran = RunRunner("--list");
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_EQ(ran.out, "trun-lx01   LX\r\ntrun-rk701  RK7\r\ntrun-rk702  RK7\r\n");
    EXPECT_EQ(ran.err, "");

    ran = RunRunner("--list --system TRUN-RK701");
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_EQ(ran.out,
              "trun-rk701 (RK7):\r\n  Net Verification\r\n  Get Version\r\n  Router Save\r\n"
              "  Router Load  [changes the device]\r\n");

    ran = RunRunner("--list --systems trun-lx01,trun-xx01");
    EXPECT_EQ(ran.code, 4);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, "Not a system: trun-xx01. TarselRun --list lists the systems.\r\n");
}

// The configuration is looked for beside the runner, then in the data
// folder; without either, the runner says where it should be.
TEST_F(RunnerProgram, AMissingOrUnusableConfigurationIsToldAndEndsWithFour) {
    // The data folder must not hold one for this test; one there is put back after it.
    const std::string aside = kDataConfiguration + ".runner-test";
    const bool moved = ::MoveFileExA(kDataConfiguration.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
    struct PutBack {
        bool moved;
        std::string from, to;
        ~PutBack() {
            if (moved) ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING);
        }
    } putBack{moved, aside, kDataConfiguration};

    ASSERT_TRUE(::DeleteFileA((kRunnerFolder + "\\TarselInstallUtility.ini").c_str()));
    testenv::ConsoleRun ran = RunRunner("--list");
    EXPECT_EQ(ran.code, 4);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, "TarselRun needs the site's configuration file TarselInstallUtility.ini, which is neither in " +
                           kDataFolder + " nor beside the program in " + kRunnerFolder +
                           ". Put the site's configuration in " + kDataFolder + " as TarselInstallUtility.ini.\r\n");
    ran = RunRunner("--system trun-rk701 --operation \"Get Version\"");
    EXPECT_EQ(ran.code, 4);

    // Beside it again, but without device types.
    testenv::WriteFile(kRunnerFolder + "\\TarselInstallUtility.ini", "SYSTEM_PATH C:\\oxa\r\n");
    ran = RunRunner("--list");
    EXPECT_EQ(ran.code, 4);
    EXPECT_EQ(ran.err, "The configuration " + kRunnerFolder +
                           "\\TarselInstallUtility.ini names no device types (a DEVICE_TYPES line), so no system "
                           "can be chosen.\r\n");
    EXPECT_TRUE(Launched().empty());
}

TEST_F(RunnerProgram, ADeviceChangeOnTwoSystemsWithoutYesLaunchesNothing) {
    const std::string report = kRunnerFolder + "\\report.csv";
    const testenv::ConsoleRun ran =
        RunRunner("--systems trun-rk701,trun-rk702 --operation \"Router Load\" --report \"" + report + "\"");
    EXPECT_EQ(ran.code, 4);
    EXPECT_EQ(ran.out,
              "Router Load changes the device it runs on. Without --yes nothing is run; it would run on these 2 "
              "systems:\r\n"
              "  trun-rk701  C:\\oxa\\trun-rk701\\router\\load\\rtrload.bat\r\n"
              "  trun-rk702  C:\\oxa\\trun-rk702\\router\\load\\rtrload.bat\r\n"
              "Add --yes to run it on all of them.\r\n"
              "trun-rk701: REFUSED: not run: it changes the device and runs on several systems only with --yes\r\n"
              "trun-rk702: REFUSED: not run: it changes the device and runs on several systems only with --yes\r\n");
    EXPECT_EQ(ran.err, "");
    ::Sleep(500);
    EXPECT_EQ(Launched(), std::vector<std::string>{});
    // No launch record and no history line: nothing was started.
    EXPECT_FALSE(testenv::DirectoryExists(kRunnerFolder + "\\history"));
    EXPECT_EQ(testenv::ReadFile(report),
              "system,operation,version,outcome,detail,started,seconds,messages file,last message line\r\n"
              "trun-rk701,Router Load,,REFUSED,not run: it changes the device and runs on several systems only "
              "with --yes,,,,\r\n"
              "trun-rk702,Router Load,,REFUSED,not run: it changes the device and runs on several systems only "
              "with --yes,,,,\r\n");
}

// The Cyrillic system named on the command line, and a report in a Cyrillic
// folder: the arguments reach the runner as they were given, and what it
// prints to a file and writes into the report is UTF-8.
TEST_F(RunnerProgram, ArgumentsBeyondTheAnsiCodePageReachItAndWhatItWritesIsUtf8) {
    const std::string& system = kCyrillicSystem;
    const MadeFolder root("C:\\oxa\\" + system);
    const MadeFolder load(root.path() + "\\router\\load");
    testenv::WriteFile(load.path() + "\\rtrload.bat", kTellingProgram);
    const MadeFolder reports("C:\\tarsel-tests\\\xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82\xD1\x8B");

    // Names are aligned by their characters, not their bytes.
    testenv::ConsoleRun ran = RunRunner("--list");
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_EQ(ran.out, "trun-lx01   LX\r\ntrun-rk701  RK7\r\ntrun-rk702  RK7\r\n" + system + "   RK7\r\n");

    ran = RunRunner("--list --system " + system);
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_EQ(ran.out, system + " (RK7):\r\n  Net Verification\r\n  Get Version\r\n  Router Save\r\n"
                                "  Router Load  [changes the device]\r\n");

    const std::string report = reports.path() + "\\router-load.csv";
    ran = RunRunner("--systems trun-rk701," + system + " --operation \"Router Load\" --report \"" + report + "\"");
    EXPECT_EQ(ran.code, 4);
    EXPECT_EQ(ran.out,
              "Router Load changes the device it runs on. Without --yes nothing is run; it would run on these 2 "
              "systems:\r\n"
              "  trun-rk701  C:\\oxa\\trun-rk701\\router\\load\\rtrload.bat\r\n"
              "  " + system + "  " + load.path() + "\\rtrload.bat\r\n"
              "Add --yes to run it on all of them.\r\n"
              "trun-rk701: REFUSED: not run: it changes the device and runs on several systems only with --yes\r\n" +
                  system + ": REFUSED: not run: it changes the device and runs on several systems only with --yes\r\n");
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(testenv::ReadFile(report),
              "system,operation,version,outcome,detail,started,seconds,messages file,last message line\r\n"
              "trun-rk701,Router Load,,REFUSED,not run: it changes the device and runs on several systems only "
              "with --yes,,,,\r\n" +
                  system +
                  ",Router Load,,REFUSED,not run: it changes the device and runs on several systems only "
                  "with --yes,,,,\r\n");
    EXPECT_TRUE(Launched().empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(load.path() + "\\launched.txt")));
}

// In a console the runner's text shows every character, whatever code page
// the console has: it writes to a console in UTF-16.
TEST_F(RunnerProgram, AConsoleShowsEveryCharacter) {
    const MadeFolder root("C:\\oxa\\" + kCyrillicSystem);
    const std::string screen = kRunnerFolder + "\\screen.txt";
    const testenv::ConsoleRun ran =
        testenv::RunConsoleProgram(testenv::FromBuildPath(TARSEL_CONSOLE_SCREEN_PATH),
                                   "\"" + screen + "\" \"" + kRunner + "\" --list --system " + kCyrillicSystem, kRunnerFolder);
    EXPECT_EQ(ran.code, 0);
    EXPECT_EQ(testenv::ReadFile(screen), kCyrillicSystem + " (RK7):\n  Net Verification\n  Get Version\n  Router Save\n"
                                                           "  Router Load  [changes the device]\n\n");
}

// The runner takes an operation by the text of its button: the texts it
// knows are those of the Utilities window's template.
TEST(RunnerOperationNames, AreTheButtonTextsOfTheUtilitiesWindow) {
    // The template's message pane is a control of the rich edit library.
    const win::UniqueModule paneLibrary(LoadSystemLibrary(win::CRichEditControl::kLibraryName));
    HWND dialog = ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_UTILITIES), nullptr,
                                       [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dialog, nullptr);
    for (const OperationControl& row : kOperationControls) {
        char text[128] = "";
        ::GetDlgItemTextA(dialog, row.controlId, text, sizeof text);
        EXPECT_STREQ(text, row.buttonText) << row.displayName;
    }
    ::DestroyWindow(dialog);
}

// The manifest of a program file, read without running it.
std::string ManifestOf(const std::string& program) {
    const HMODULE module =
        ::LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) return {};
    std::string text;
    if (HRSRC found = ::FindResourceW(module, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST)) {
        if (HGLOBAL loaded = ::LoadResource(module, found))
            text.assign(static_cast<const char*>(::LockResource(loaded)), ::SizeofResource(module, found));
    }
    ::FreeLibrary(module);
    return text;
}

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const std::string::size_type start = text.find(from);
    const std::string::size_type end = text.find(to, start);
    return start == std::string::npos || end == std::string::npos ? std::string() : text.substr(start, end - start);
}

// Windows tells a program its own version only when the program's manifest
// names it, so the runner names the same versions as the program: both then
// judge the platform alike. It asks for no administrator.
TEST(RunnerManifest, NamesTheWindowsVersionsOfTheProgramAndAsksForNoAdministrator) {
    const std::string runner = ManifestOf(testenv::FromBuildPath(TARSEL_RUNNER_PATH));
    const std::string program = ManifestOf(testenv::FromBuildPath(TARSEL_PROGRAM_PATH));
    const std::string runnerVersions = Between(runner, "<compatibility", "</compatibility>");
    EXPECT_NE(runnerVersions.find("supportedOS"), std::string::npos) << runner;
    EXPECT_EQ(runnerVersions, Between(program, "<compatibility", "</compatibility>"));
    EXPECT_NE(runner.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos) << runner;
}

}  // namespace
