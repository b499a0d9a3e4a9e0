// The two packages as an administrator uses them, in a fresh Windows (a Wine
// prefix of their own): the installer run silently into its default folders
// and into a folder of its own, with the site's configuration, over itself
// as an upgrade, refused while the program runs, refused to a standard user,
// with its pages, and uninstalled; the zip unpacked and its program run from
// there.
//
// Wine does not enforce file permissions, and its icacls does nothing but
// end with 0: these tests show that the installer runs the step that lets
// the PC's users change the data folder, and that the step succeeds (the
// setup log), not what Windows then allows.
#include "resources/resource.h"

#include "ConsoleRun.h"
#include "TestEnvironment.h"
#include "UiDriver.h"
#include "VersionResource.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kMainCaption = "Halvern Install Utility";
const char* const kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TarselInstallUtility";
const std::string kDeployFolder = "C:\\Tarsel Deploy";
const std::string kFolder = kDeployFolder + "\\TarselInstallUtility";
const std::string kDefaultFolder = "C:\\Program Files\\Tarsel Install Utility";
const std::string kDataFolder = "C:\\ProgramData\\Tarsel Install Utility";
const std::string kDataConfiguration = kDataFolder + "\\TarselInstallUtility.ini";
const std::string kDataSample = kDataFolder + "\\TarselInstallUtility.sample.ini";
// The setup log's line of the step that lets the PC's users change the data folder.
const std::string kPermissionLine = "Data folder " + kDataFolder +
                                    ": the users of this PC (*S-1-5-32-545) may change it; icacls ended with 0.";
// The exit code of the installer's own failures.
constexpr long kInstallerFailed = 2;
// ERROR_ELEVATION_REQUIRED: the exit code of a program that needs an administrator.
constexpr long kElevationRequired = 740;

std::string SetupProgram() { return testenv::FromBuildPath(TARSEL_INSTALLER_PATH); }
std::string SampleConfiguration() {
    return testenv::ReadFile(testenv::FromBuildPath(TARSEL_SOURCE_DIR) + "\\demo\\TarselInstallUtility.ini");
}
std::string BuiltProgram() { return testenv::ReadFile(testenv::FromBuildPath(TARSEL_PROGRAM_PATH)); }
std::string BuiltRunner() { return testenv::ReadFile(testenv::FromBuildPath(TARSEL_RUNNER_PATH)); }

// TarselRun.exe of `folder` run with `arguments` in that folder.
testenv::ConsoleRun RunRunner(const std::string& folder, const std::string& arguments) {
    return testenv::RunConsoleProgram(folder + "\\TarselRun.exe", arguments, folder);
}

// Runs a command line to its end; its exit code, or -1 when it did not start
// or end within the time.
long RunToEnd(const std::string& commandLine, DWORD timeoutMs = 60000) {
    testenv::ChildProcess process;
    if (!process.Start(commandLine)) return -1;
    DWORD code = 0;
    if (!process.WaitForExit(timeoutMs, &code)) return -1;
    return static_cast<long>(code);
}

// The same as a standard user: with this process's token, in which the
// Administrators group only denies access. kElevationRequired also when the
// system will not start the program without an administrator.
long RunToEndAsStandardUser(const std::string& commandLine, DWORD timeoutMs = 60000) {
    HANDLE own = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY | TOKEN_QUERY, &own))
        return -1;
    const win::UniqueHandleKernel ownToken(own);
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!::AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0,
                                    0, 0, 0, &administrators))
        return -1;
    SID_AND_ATTRIBUTES denyOnly{administrators, 0};
    HANDLE restricted = nullptr;
    const BOOL made = ::CreateRestrictedToken(own, 0, 1, &denyOnly, 0, nullptr, 0, nullptr, &restricted);
    ::FreeSid(administrators);
    if (!made) return -1;
    const win::UniqueHandleKernel token(restricted);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    std::string line = commandLine;
    if (!::CreateProcessAsUserA(token.get(), nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                &startup, &started))
        return ::GetLastError() == static_cast<DWORD>(kElevationRequired) ? kElevationRequired : -1;
    const win::UniqueHandleKernel process(started.hProcess);
    const win::UniqueHandleKernel thread(started.hThread);
    DWORD code = 0;
    if (::WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(process.get(), &code)) {
        ::TerminateProcess(process.get(), 1);
        return -1;
    }
    return static_cast<long>(code);
}

std::string InstallCommand(const std::string& folder) { return "\"" + SetupProgram() + "\" /S /D=" + folder; }

// The uninstaller of `folder`, run silently in place (_?=, last and not
// quoted) so that its end is the end of the uninstall. It cannot remove
// itself then.
std::string UninstallCommand(const std::string& folder) {
    return "\"" + folder + "\\Uninstall.exe\" /S _?=" + folder;
}

bool KeyExists(HKEY root) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

// The uninstall entry: always the machine's, for every user.
bool MachineEntryExists() { return KeyExists(HKEY_LOCAL_MACHINE); }
bool UserEntryExists() { return KeyExists(HKEY_CURRENT_USER); }

std::string EntryValue(const char* name) {
    char data[1024] = "";
    DWORD size = sizeof data;
    if (::RegGetValueA(HKEY_LOCAL_MACHINE, kUninstallKey, name, RRF_RT_REG_SZ, nullptr, data, &size) !=
        ERROR_SUCCESS)
        return "<none>";
    return data;
}

std::string StartMenuShortcut(int folderId) {
    char folder[MAX_PATH] = "";
    ::SHGetFolderPathA(nullptr, folderId, nullptr, 0, folder);
    return std::string(folder) + "\\Tarsel Install Utility.lnk";
}
// In the Start menu of all users.
std::string CommonShortcut() { return StartMenuShortcut(CSIDL_COMMON_PROGRAMS); }
// In the Start menu of the user alone.
std::string UserShortcut() { return StartMenuShortcut(CSIDL_PROGRAMS); }

// Starts the program in `folder`, waits for its main window and closes it.
// The install directory it shows (the program's folder when nothing is
// remembered), or "<no window>".
std::string StartAndClose(const std::string& folder) {
    testenv::ChildProcess run;
    if (!run.Start("\"" + folder + "\\TarselInstallUtility.exe\"", folder)) return "<not started>";
    HWND hwnd = ui::WaitForDialog(kMainCaption, run.id());
    if (hwnd == nullptr) return "<no window>";
    const std::string shown = ui::GetItemText(hwnd, IDC_INSTALL_DIR);
    ::PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (!run.WaitForExit(10000)) return "<did not end>";
    return shown;
}

// The lines of the setup log in the program folder `folder`.
std::vector<std::string> SetupLog(const std::string& folder) {
    std::vector<std::string> lines;
    const std::string text = testenv::ReadFile(folder + "\\Setup.log");
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::set<std::string> FilesUnder(const std::string& folder) {
    std::set<std::string> files;
    std::error_code error;
    const std::filesystem::path root = std::filesystem::u8path(folder);
    for (const auto& item : std::filesystem::recursive_directory_iterator(root, error))
        files.insert(std::filesystem::relative(item.path(), root).u8string());
    return files;
}

// Each installer test begins on a machine where nothing is installed.
class Installer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testenv::FileExists(SetupProgram())) << SetupProgram();
        ForgetEveryInstall();
    }
    void TearDown() override { ForgetEveryInstall(); }

    static void ForgetEveryInstall() {
        ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
        ::RegDeleteKeyA(HKEY_CURRENT_USER, kUninstallKey);
        ::DeleteFileA(CommonShortcut().c_str());
        ::DeleteFileA(UserShortcut().c_str());
        testenv::RemoveTree(kDeployFolder);
        testenv::RemoveTree(kDefaultFolder);
        testenv::RemoveTree(kDataFolder);
    }
};

TEST_F(Installer, SilentInstallUpgradeAndUninstall) {
    const std::string program = kFolder + "\\TarselInstallUtility.exe";
    const std::string runner = kFolder + "\\TarselRun.exe";
    const std::string uninstaller = kFolder + "\\Uninstall.exe";

    // First install, without a site configuration: the program folder holds
    // the program, the runner, the uninstaller and the setup log; the data
    // folder is made, opened to the PC's users, and holds the sample alone.
    ASSERT_EQ(RunToEnd(InstallCommand(kFolder)), 0);
    EXPECT_EQ(FilesUnder(kFolder),
              (std::set<std::string>{"Setup.log", "TarselInstallUtility.exe", "TarselRun.exe", "Uninstall.exe"}));
    EXPECT_TRUE(testenv::ReadFile(program) == BuiltProgram());
    EXPECT_TRUE(testenv::ReadFile(runner) == BuiltRunner());
    EXPECT_EQ(testenv::ReadVersionResource(program).texts["ProductVersion"], TARSEL_PROJECT_VERSION);
    EXPECT_EQ(FilesUnder(kDataFolder), std::set<std::string>{"TarselInstallUtility.sample.ini"});
    EXPECT_EQ(testenv::ReadFile(kDataSample), SampleConfiguration());
    EXPECT_TRUE(Holds(SetupLog(kFolder), kPermissionLine)) << testenv::ReadFile(kFolder + "\\Setup.log");

    // For every user of the machine: the machine's entry, the shortcut in
    // the Start menu of all users.
    ASSERT_TRUE(MachineEntryExists());
    EXPECT_EQ(EntryValue("DisplayName"), "Tarsel Install Utility");
    EXPECT_EQ(EntryValue("DisplayVersion"), TARSEL_PROJECT_VERSION);
    EXPECT_EQ(EntryValue("Publisher"), "Tarsel");
    EXPECT_EQ(EntryValue("InstallLocation"), kFolder);
    EXPECT_EQ(EntryValue("UninstallString"), "\"" + uninstaller + "\"");
    EXPECT_EQ(EntryValue("QuietUninstallString"), "\"" + uninstaller + "\" /S");
    EXPECT_TRUE(testenv::FileExists(CommonShortcut())) << CommonShortcut();
    EXPECT_FALSE(UserEntryExists());
    EXPECT_FALSE(testenv::FileExists(UserShortcut()));

    // Without a configuration yet, the installed program still starts and
    // shows its main window, and makes no configuration of its own.
    EXPECT_EQ(StartAndClose(kFolder), kFolder);
    EXPECT_FALSE(testenv::FileExists(kDataConfiguration));
    // The runner says where the configuration belongs.
    testenv::ConsoleRun ran = RunRunner(kFolder, "--list");
    EXPECT_EQ(ran.code, 4);
    EXPECT_EQ(ran.err, "TarselRun needs the site's configuration file TarselInstallUtility.ini, which is neither in " +
                           kDataFolder + " nor beside the program in " + kFolder +
                           ". Put the site's configuration in " + kDataFolder + " as TarselInstallUtility.ini.\r\n");

    // The site puts its configuration in the data folder and the program
    // gathers settings and history there; the sample of an older version
    // lies beside them.
    const std::string siteConfiguration =
        SampleConfiguration() + "\r\n; this site's own line\r\n[SAVED_SOURCE_PATH]\r\nSource=D:\\install4400\r\n";
    testenv::WriteFile(kDataConfiguration, siteConfiguration);
    ::CreateDirectoryA((kDataFolder + "\\history").c_str(), nullptr);
    testenv::WriteFile(kDataFolder + "\\history\\runs.csv", "a run\r\n");
    testenv::WriteFile(kDataSample, "; the sample of an older version\r\n");
    ASSERT_TRUE(::CopyFileA(uninstaller.c_str(), program.c_str(), FALSE));

    // Upgrade, without /D: into the present install's folder. The site's
    // configuration and history stay byte for byte; the program and the
    // sample are new.
    ASSERT_EQ(RunToEnd("\"" + SetupProgram() + "\" /S"), 0);
    EXPECT_TRUE(testenv::ReadFile(kDataConfiguration) == siteConfiguration);
    EXPECT_EQ(testenv::ReadFile(kDataSample), SampleConfiguration());
    EXPECT_TRUE(testenv::ReadFile(program) == BuiltProgram());
    EXPECT_EQ(EntryValue("InstallLocation"), kFolder);
    EXPECT_EQ(StartAndClose(kFolder), "D:\\install4400");
    // The runner in the program folder uses the data folder's configuration
    // too: its system folder, then its systems.
    testenv::RemoveTree("C:\\oxa");
    ran = RunRunner(kFolder, "--list");
    EXPECT_EQ(ran.code, 4);
    EXPECT_EQ(ran.err,
              "The system folder C:\\oxa that the configuration " + kDataConfiguration + " names is not there.\r\n");
    ASSERT_TRUE(::CreateDirectoryA("C:\\oxa", nullptr));
    ASSERT_TRUE(::CreateDirectoryA("C:\\oxa\\rova-rk701", nullptr));
    ran = RunRunner(kFolder, "--list");
    testenv::RemoveTree("C:\\oxa");
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_EQ(ran.out, "rova-rk701  RK7\r\n");

    // While the program runs, an upgrade gives up and changes nothing.
    {
        testenv::ChildProcess running;
        ASSERT_TRUE(running.Start("\"" + program + "\"", kFolder));
        ASSERT_NE(ui::WaitForDialog(kMainCaption, running.id()), nullptr);
        testenv::WriteFile(kDataSample, "; the sample of an older version\r\n");
        EXPECT_NE(RunToEnd("\"" + SetupProgram() + "\" /S"), 0);
        EXPECT_EQ(testenv::ReadFile(kDataSample), "; the sample of an older version\r\n");
        running.Kill();
        running.WaitForExit(10000);
    }

    // Silent uninstall: the uninstaller goes on from a copy of itself, so it
    // is waited for by what it removes. The program folder goes; the data
    // folder stays as it is.
    const std::set<std::string> data = FilesUnder(kDataFolder);
    testenv::ChildProcess uninstall;
    ASSERT_TRUE(uninstall.Start("\"" + uninstaller + "\" /S"));
    EXPECT_TRUE(ui::WaitUntil([&] { return !MachineEntryExists() && !testenv::DirectoryExists(kFolder); }, 60000));
    EXPECT_FALSE(testenv::FileExists(CommonShortcut()));
    EXPECT_EQ(FilesUnder(kDataFolder), data);
    EXPECT_TRUE(testenv::ReadFile(kDataConfiguration) == siteConfiguration);
    EXPECT_EQ(testenv::ReadFile(kDataFolder + "\\history\\runs.csv"), "a run\r\n");
}

// The default folders, and the site's configuration deployed with
// /CONFIG=: placed in the data folder when none is there, never over one
// that is, the sample always beside it. The program started from Program
// Files reads the install directory from it.
TEST_F(Installer, TheSiteConfigurationGoesToTheDataFolderAndIsNeverOverwritten) {
    const std::string sites = kDeployFolder + "\\site files";
    ASSERT_TRUE(::CreateDirectoryA(kDeployFolder.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(sites.c_str(), nullptr));
    const std::string firstSite = sites + "\\first site.ini";
    const std::string secondSite = sites + "\\second.ini";
    const std::string firstText =
        "; the first site\r\nSYSTEM_PATH C:\\oxa\r\n[SAVED_SOURCE_PATH]\r\nSource=D:\\site install\r\n";
    testenv::WriteFile(firstSite, firstText);
    testenv::WriteFile(secondSite, "; the second site\r\n[SAVED_SOURCE_PATH]\r\nSource=E:\\elsewhere\r\n");

    // Quoted as a whole, for the blanks in its name.
    ASSERT_EQ(RunToEnd("\"" + SetupProgram() + "\" /S \"/CONFIG=" + firstSite + "\""), 0);
    EXPECT_EQ(EntryValue("InstallLocation"), kDefaultFolder);
    EXPECT_EQ(FilesUnder(kDefaultFolder),
              (std::set<std::string>{"Setup.log", "TarselInstallUtility.exe", "TarselRun.exe", "Uninstall.exe"}));
    EXPECT_EQ(FilesUnder(kDataFolder),
              (std::set<std::string>{"TarselInstallUtility.ini", "TarselInstallUtility.sample.ini"}));
    EXPECT_TRUE(testenv::ReadFile(kDataConfiguration) == firstText);
    EXPECT_EQ(testenv::ReadFile(kDataSample), SampleConfiguration());
    const std::vector<std::string> log = SetupLog(kDefaultFolder);
    EXPECT_TRUE(Holds(log, kPermissionLine)) << testenv::ReadFile(kDefaultFolder + "\\Setup.log");
    EXPECT_TRUE(Holds(log, "Site configuration " + firstSite + " placed as " + kDataConfiguration + "."));
    EXPECT_EQ(StartAndClose(kDefaultFolder), "D:\\site install");

    // Another site's file, its value quoted, with the folder named: the
    // first stays.
    testenv::WriteFile(kDataSample, "; the sample of an older version\r\n");
    ASSERT_EQ(RunToEnd("\"" + SetupProgram() + "\" /S /CONFIG=\"" + secondSite + "\" /D=" + kDefaultFolder), 0);
    EXPECT_TRUE(testenv::ReadFile(kDataConfiguration) == firstText);
    EXPECT_EQ(testenv::ReadFile(kDataSample), SampleConfiguration());
    EXPECT_TRUE(Holds(SetupLog(kDefaultFolder), "Site configuration " + secondSite + " not placed: " +
                                                    kDataConfiguration + " is there and is kept."));
    EXPECT_EQ(StartAndClose(kDefaultFolder), "D:\\site install");

    // A file that is not there (unquoted, blanks and all): refused before
    // anything changes.
    testenv::WriteFile(kDataSample, "; the sample of an older version\r\n");
    EXPECT_EQ(RunToEnd("\"" + SetupProgram() + "\" /S /CONFIG=" + sites + "\\missing.ini"), kInstallerFailed);
    EXPECT_EQ(testenv::ReadFile(kDataSample), "; the sample of an older version\r\n");

    // Uninstalled: the program folder goes, the data folder stays.
    EXPECT_EQ(RunToEnd(UninstallCommand(kDefaultFolder)), 0);
    EXPECT_FALSE(testenv::FileExists(kDefaultFolder + "\\TarselInstallUtility.exe"));
    EXPECT_FALSE(testenv::FileExists(kDefaultFolder + "\\TarselRun.exe"));
    EXPECT_FALSE(testenv::FileExists(kDefaultFolder + "\\Setup.log"));
    EXPECT_TRUE(testenv::ReadFile(kDataConfiguration) == firstText);
    EXPECT_TRUE(testenv::FileExists(kDataSample));
}

// Wine's icacls.exe does nothing but end with 0. For the test below a
// program of ours takes its place (chosen over Wine's own by a DLL override
// of Wine's), records each call and ends with the code it is given. Where
// the system's icacls.exe cannot be replaced (Windows), Ready() is false.
class FakeIcacls {
public:
    FakeIcacls() {
        char system[MAX_PATH] = "";
        ::GetSystemDirectoryA(system, MAX_PATH);
        m_folder = system;
        if (!::MoveFileA(Path("icacls.exe").c_str(), Path("icacls-system.exe").c_str())) return;
        m_moved = true;
        m_ready = testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_FAKE_ICACLS_PATH), Path("icacls.exe")) &&
                  ::RegSetKeyValueA(HKEY_CURRENT_USER, kOverrides, "icacls.exe", REG_SZ, "native", 7) ==
                      ERROR_SUCCESS;
    }
    ~FakeIcacls() {
        ::RegDeleteKeyValueA(HKEY_CURRENT_USER, kOverrides, "icacls.exe");
        ::DeleteFileA(Path("icacls-calls.txt").c_str());
        ::DeleteFileA(Path("icacls-exit-code.txt").c_str());
        if (!m_moved) return;
        ::DeleteFileA(Path("icacls.exe").c_str());
        ::MoveFileA(Path("icacls-system.exe").c_str(), Path("icacls.exe").c_str());
    }
    FakeIcacls(const FakeIcacls&) = delete;
    FakeIcacls& operator=(const FakeIcacls&) = delete;

    bool Ready() const { return m_ready; }
    std::string Path(const char* name) const { return m_folder + "\\" + name; }
    void EndWith(int exitCode) const { testenv::WriteFile(Path("icacls-exit-code.txt"), std::to_string(exitCode)); }
    // The command lines it was started with, each ending with CR LF.
    std::string Calls() const { return testenv::ReadFile(Path("icacls-calls.txt")); }

private:
    static constexpr const char* kOverrides = "Software\\Wine\\DllOverrides";
    std::string m_folder;
    bool m_moved = false;
    bool m_ready = false;
};

// The permission step: icacls gives BUILTIN\Users, named by its SID so
// that every language of Windows knows it, the right to modify the data
// folder and everything made in it. When it fails, the installer says so
// with exit code 2 and the log, and installs the rest.
TEST_F(Installer, ThePermissionStepGrantsTheUsersByTheirSidAndAFailureIsTold) {
    const FakeIcacls icacls;
    if (!icacls.Ready()) GTEST_SKIP() << "the system's icacls.exe cannot be replaced here";

    ASSERT_EQ(RunToEnd(InstallCommand(kFolder)), 0);
    EXPECT_EQ(icacls.Calls(), "\"" + icacls.Path("icacls.exe") + "\" \"" + kDataFolder +
                                  "\" /grant *S-1-5-32-545:(OI)(CI)M\r\n");
    EXPECT_TRUE(Holds(SetupLog(kFolder), kPermissionLine));

    icacls.EndWith(5);
    EXPECT_EQ(RunToEnd(InstallCommand(kFolder)), kInstallerFailed);
    EXPECT_TRUE(Holds(SetupLog(kFolder), "Data folder " + kDataFolder +
                                             ": could not be made changeable by the users of this PC; icacls "
                                             "ended with 5."))
        << testenv::ReadFile(kFolder + "\\Setup.log");
    EXPECT_TRUE(testenv::ReadFile(kFolder + "\\TarselInstallUtility.exe") == BuiltProgram());
    EXPECT_EQ(testenv::ReadFile(kDataSample), SampleConfiguration());
}

// The installer and the uninstaller work on the machine's entry and the
// Start menu of all users, so a standard user may neither install nor
// uninstall: each refuses at once (exit code kElevationRequired) and
// changes nothing, rather than installing for the user alone or leaving the
// machine's entry and shortcut pointing at removed files.
TEST_F(Installer, AStandardUserIsRefusedAndNothingChanges) {
    EXPECT_EQ(RunToEndAsStandardUser("\"" + SetupProgram() + "\" /S"), kElevationRequired);
    EXPECT_FALSE(testenv::DirectoryExists(kDefaultFolder));
    EXPECT_FALSE(testenv::DirectoryExists(kDataFolder));
    EXPECT_FALSE(MachineEntryExists());
    EXPECT_FALSE(UserEntryExists());
    EXPECT_FALSE(testenv::FileExists(UserShortcut()));
    EXPECT_FALSE(testenv::FileExists(CommonShortcut()));

    ASSERT_EQ(RunToEnd(InstallCommand(kFolder)), 0);
    const std::set<std::string> installed = FilesUnder(kFolder);
    EXPECT_EQ(RunToEndAsStandardUser(UninstallCommand(kFolder)), kElevationRequired);
    EXPECT_EQ(FilesUnder(kFolder), installed);
    EXPECT_EQ(EntryValue("InstallLocation"), kFolder);
    EXPECT_TRUE(testenv::FileExists(CommonShortcut()));

    EXPECT_EQ(RunToEnd(UninstallCommand(kFolder)), 0);
    EXPECT_FALSE(MachineEntryExists());
}

// Two folders installed one after the other: the machine's entry and the
// shortcut are the second's. The first one's uninstaller removes its own
// files and leaves them; the second one's removes them, also when the entry
// names its folder in other letters and with a trailing backslash.
TEST_F(Installer, AnUninstallerRemovesTheEntryAndTheShortcutOnlyOfItsOwnFolder) {
    const std::string first = kDeployFolder + "\\First";
    const std::string second = kDeployFolder + "\\Second";
    ASSERT_EQ(RunToEnd(InstallCommand(first)), 0);
    ASSERT_EQ(RunToEnd(InstallCommand(second)), 0);
    ASSERT_EQ(EntryValue("InstallLocation"), second);

    EXPECT_EQ(RunToEnd(UninstallCommand(first)), 0);
    EXPECT_FALSE(testenv::FileExists(first + "\\TarselInstallUtility.exe"));
    EXPECT_FALSE(testenv::FileExists(first + "\\TarselRun.exe"));
    EXPECT_TRUE(testenv::FileExists(second + "\\TarselInstallUtility.exe"));
    EXPECT_TRUE(testenv::FileExists(second + "\\TarselRun.exe"));
    EXPECT_EQ(EntryValue("InstallLocation"), second);
    EXPECT_EQ(EntryValue("UninstallString"), "\"" + second + "\\Uninstall.exe\"");
    EXPECT_TRUE(testenv::FileExists(CommonShortcut()));

    const std::string registered = "C:\\TARSEL DEPLOY\\SECOND\\";
    ASSERT_EQ(::RegSetKeyValueA(HKEY_LOCAL_MACHINE, kUninstallKey, "InstallLocation", REG_SZ, registered.c_str(),
                                static_cast<DWORD>(registered.size() + 1)),
              ERROR_SUCCESS);
    EXPECT_EQ(RunToEnd("\"" + second + "\\Uninstall.exe\" /S _?=c:\\tarsel deploy\\second"), 0);
    EXPECT_FALSE(testenv::FileExists(second + "\\TarselInstallUtility.exe"));
    EXPECT_FALSE(MachineEntryExists());
    EXPECT_FALSE(testenv::FileExists(CommonShortcut()));
}

// /D= names the folder, also when it is the default folder while an install
// is registered elsewhere: the named folder gets the program and the entry,
// the other folder is left as it is.
TEST_F(Installer, DNamesTheFolderEvenWhenItIsTheDefaultOne) {
    const std::string other = kDeployFolder + "\\Other";
    const std::string otherProgram = other + "\\TarselInstallUtility.exe";
    ASSERT_EQ(RunToEnd(InstallCommand(other)), 0);
    testenv::WriteFile(otherProgram, "the program of an older version");

    ASSERT_EQ(RunToEnd(InstallCommand(kDefaultFolder)), 0);
    EXPECT_TRUE(testenv::ReadFile(kDefaultFolder + "\\TarselInstallUtility.exe") == BuiltProgram());
    EXPECT_EQ(EntryValue("InstallLocation"), kDefaultFolder);
    EXPECT_EQ(testenv::ReadFile(otherProgram), "the program of an older version");
}

// The visible check boxes of a window and of the windows within it.
std::set<std::string> CheckBoxesIn(HWND window) {
    std::set<std::string> texts;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM found) -> BOOL {
            char className[32] = "";
            ::GetClassNameA(child, className, sizeof className);
            const LONG_PTR type = ::GetWindowLongPtrA(child, GWL_STYLE) & BS_TYPEMASK;
            if (lstrcmpiA(className, "Button") == 0 && ::IsWindowVisible(child) &&
                (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX))
                reinterpret_cast<std::set<std::string>*>(found)->insert(ui::GetText(child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// The first visible window of class `className` within `window`, with the
// text `text` unless that is null; null when there is none.
HWND VisibleChild(HWND window, const char* className, const char* text = nullptr) {
    struct Search {
        const char* className;
        const char* text;
        HWND found;
    } search{className, text, nullptr};
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM context) -> BOOL {
            Search& search = *reinterpret_cast<Search*>(context);
            char name[32] = "";
            ::GetClassNameA(child, name, sizeof name);
            if (lstrcmpiA(name, search.className) != 0 || !::IsWindowVisible(child)) return TRUE;
            if (search.text != nullptr && ui::GetText(child) != search.text) return TRUE;
            search.found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The installer run with its pages, Next, Install and Finish pressed as they
// come, the site's configuration file typed into its page: no page offers a
// check box, the file is placed in the data folder, and closing the finish
// page starts nothing (a program started by the installer would run with the
// administrator's rights, and hold the folder as a running copy).
TEST_F(Installer, ItsPagesEndWithoutStartingTheProgram) {
    const std::string folder = kDeployFolder + "\\With Pages";
    const std::string site = kDeployFolder + "\\site.ini";
    ASSERT_TRUE(::CreateDirectoryA(kDeployFolder.c_str(), nullptr));
    testenv::WriteFile(site, "; the site's configuration\r\n");
    testenv::ChildProcess setup;
    ASSERT_TRUE(setup.Start("\"" + SetupProgram() + "\" /D=" + folder));
    HWND window = nullptr;
    ASSERT_TRUE(ui::WaitUntil(
        [&] {
            const std::vector<HWND> windows = ui::DialogWindows(setup.id());
            window = windows.empty() ? nullptr : windows.front();
            return window != nullptr;
        },
        30000));
    EXPECT_EQ(ui::GetText(window).rfind(std::string("Tarsel Install Utility ") + TARSEL_PROJECT_VERSION + " Setup", 0),
              0u);

    std::set<std::string> checkBoxes;
    bool siteTyped = false;
    // Next, Install and Finish are one button of the installer's window.
    const bool ended = ui::WaitUntil(
        [&] {
            if (setup.WaitForExit(0)) return true;
            const std::set<std::string> shown = CheckBoxesIn(window);
            checkBoxes.insert(shown.begin(), shown.end());
            if (!siteTyped && VisibleChild(window, "Static", "Site configuration file:") != nullptr) {
                HWND field = VisibleChild(window, "Edit");
                if (field == nullptr) return false;
                ::SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(site.c_str()));
                siteTyped = true;
            }
            HWND next = ::GetDlgItem(window, IDOK);
            if (next != nullptr && ::IsWindowVisible(next) && ::IsWindowEnabled(next)) {
                ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(next));
                ::Sleep(500);
            }
            return false;
        },
        60000);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(testenv::FileExists(folder + "\\TarselInstallUtility.exe"));
    EXPECT_EQ(checkBoxes, std::set<std::string>{});
    EXPECT_TRUE(siteTyped) << "no page asked for the site's configuration";
    EXPECT_EQ(testenv::ReadFile(kDataConfiguration), "; the site's configuration\r\n");
    EXPECT_TRUE(Holds(SetupLog(folder), kPermissionLine));

    HWND started = nullptr;
    EXPECT_FALSE(ui::WaitUntil([&] { return (started = ::FindWindowA("#32770", kMainCaption)) != nullptr; }, 5000));
    if (started != nullptr) {
        DWORD processId = 0;
        ::GetWindowThreadProcessId(started, &processId);
        ::PostMessageA(started, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        const win::UniqueHandleKernel process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
        if (process) ::WaitForSingleObject(process.get(), 10000);
    }
    EXPECT_EQ(RunToEnd(UninstallCommand(folder)), 0);
}

TEST(ZipPackage, HoldsTheProgramTheRunnerAndTheSampleAndRunsWhereUnpacked) {
    const std::string folder = testenv::FromBuildPath(TARSEL_UNPACKED_ZIP_PATH);
    ASSERT_TRUE(testenv::DirectoryExists(folder)) << folder;
    EXPECT_EQ(FilesUnder(folder),
              (std::set<std::string>{"TarselInstallUtility.exe", "TarselInstallUtility.ini", "TarselRun.exe"}));
    EXPECT_EQ(testenv::ReadFile(folder + "\\TarselInstallUtility.ini"), SampleConfiguration());
    EXPECT_EQ(testenv::ReadVersionResource(folder + "\\TarselInstallUtility.exe").texts["ProductVersion"],
              TARSEL_PROJECT_VERSION);
    EXPECT_TRUE(testenv::ReadFile(folder + "\\TarselRun.exe") == BuiltRunner());
    testenv::VersionResource runnerVersion = testenv::ReadVersionResource(folder + "\\TarselRun.exe");
    EXPECT_EQ(runnerVersion.texts["ProductVersion"], TARSEL_PROJECT_VERSION);
    EXPECT_EQ(runnerVersion.texts["OriginalFilename"], "TarselRun.exe");
    // Its settings are the configuration beside it, also when the PC has a
    // data folder with a configuration: it shows its own folder.
    struct Cleanup {
        ~Cleanup() { testenv::RemoveTree(kDataFolder); }
    } cleanup;
    ASSERT_TRUE(::CreateDirectoryA(kDataFolder.c_str(), nullptr));
    testenv::WriteFile(kDataConfiguration, "[SAVED_SOURCE_PATH]\r\nSource=D:\\the data folder's\r\n");
    EXPECT_EQ(StartAndClose(folder), folder);
    // So has the runner: the configuration it names is the one beside it.
    testenv::RemoveTree("C:\\oxa");
    const testenv::ConsoleRun ran = RunRunner(folder, "--list");
    EXPECT_EQ(ran.code, 4);
    EXPECT_EQ(ran.err, "The system folder C:\\oxa that the configuration " + folder +
                           "\\TarselInstallUtility.ini names is not there.\r\n");
}

}  // namespace
