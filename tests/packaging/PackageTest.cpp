// The two packages as an administrator uses them, in a fresh Windows (a Wine
// prefix of their own): the installer run silently into a folder, over
// itself as an upgrade, refused while the program runs, and uninstalled; the
// zip unpacked and its program run from there.
#include "resources/resource.h"

#include "TestEnvironment.h"
#include "UiDriver.h"
#include "VersionResource.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

const char* const kMainCaption = "Halvern Install Utility";
const char* const kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TarselInstallUtility";
const std::string kFolder = "C:\\Tarsel Deploy\\TarselInstallUtility";

std::string Installer() { return testenv::FromBuildPath(TARSEL_INSTALLER_PATH); }
std::string SampleConfiguration() {
    return testenv::ReadFile(testenv::FromBuildPath(TARSEL_SOURCE_DIR) + "\\demo\\TarselInstallUtility.ini");
}
std::string BuiltProgram() { return testenv::ReadFile(testenv::FromBuildPath(TARSEL_PROGRAM_PATH)); }

// Runs a command line to its end; its exit code, or -1 when it did not start
// or end within the time.
long RunToEnd(const std::string& commandLine, DWORD timeoutMs = 60000) {
    testenv::ChildProcess process;
    if (!process.Start(commandLine)) return -1;
    DWORD code = 0;
    if (!process.WaitForExit(timeoutMs, &code)) return -1;
    return static_cast<long>(code);
}

// The uninstall entry's values, from the machine's entries (an installer run
// by an administrator, as under Wine) or the user's.
struct UninstallEntry {
    bool found = false;
    bool perMachine = false;
    std::string value(const char* name) const {
        char data[1024] = "";
        DWORD size = sizeof data;
        if (::RegGetValueA(perMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, kUninstallKey, name,
                           RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
            return "<none>";
        return data;
    }
};

UninstallEntry FindUninstallEntry() {
    UninstallEntry entry;
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(root, kUninstallKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            ::RegCloseKey(key);
            entry.found = true;
            entry.perMachine = root == HKEY_LOCAL_MACHINE;
            return entry;
        }
    }
    return entry;
}

std::string StartMenuShortcut(bool perMachine) {
    char folder[MAX_PATH] = "";
    ::SHGetFolderPathA(nullptr, perMachine ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS, nullptr, 0, folder);
    return std::string(folder) + "\\Tarsel Install Utility.lnk";
}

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

std::set<std::string> FilesUnder(const std::string& folder) {
    std::set<std::string> files;
    std::error_code error;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder, error))
        files.insert(std::filesystem::relative(item.path(), folder).string());
    return files;
}

TEST(Installer, SilentInstallUpgradeAndUninstall) {
    ASSERT_TRUE(testenv::FileExists(Installer())) << Installer();
    const std::string configuration = kFolder + "\\TarselInstallUtility.ini";
    const std::string sample = kFolder + "\\TarselInstallUtility.sample.ini";
    const std::string program = kFolder + "\\TarselInstallUtility.exe";
    const std::string uninstaller = kFolder + "\\Uninstall.exe";

    // First install: the program, the sample as the configuration and beside
    // it, the uninstaller, the shortcut and the uninstall entry.
    ASSERT_EQ(RunToEnd("\"" + Installer() + "\" /S /D=" + kFolder), 0);
    EXPECT_EQ(FilesUnder(kFolder), (std::set<std::string>{"TarselInstallUtility.exe", "TarselInstallUtility.ini",
                                                          "TarselInstallUtility.sample.ini", "Uninstall.exe"}));
    EXPECT_TRUE(testenv::ReadFile(program) == BuiltProgram());
    EXPECT_EQ(testenv::ReadFile(configuration), SampleConfiguration());
    EXPECT_EQ(testenv::ReadFile(sample), SampleConfiguration());
    EXPECT_EQ(testenv::ReadVersionResource(program).texts["ProductVersion"], TARSEL_PROJECT_VERSION);

    const UninstallEntry entry = FindUninstallEntry();
    ASSERT_TRUE(entry.found);
    EXPECT_EQ(entry.value("DisplayName"), "Tarsel Install Utility");
    EXPECT_EQ(entry.value("DisplayVersion"), TARSEL_PROJECT_VERSION);
    EXPECT_EQ(entry.value("Publisher"), "Tarsel");
    EXPECT_EQ(entry.value("InstallLocation"), kFolder);
    EXPECT_EQ(entry.value("UninstallString"), "\"" + uninstaller + "\"");
    EXPECT_EQ(entry.value("QuietUninstallString"), "\"" + uninstaller + "\" /S");
    EXPECT_TRUE(testenv::FileExists(StartMenuShortcut(entry.perMachine))) << StartMenuShortcut(entry.perMachine);

    // The installed program starts from its folder and shows its main window.
    EXPECT_EQ(StartAndClose(kFolder), kFolder);

    // The site changes its configuration and the program gathers settings
    // and history; the files of an older version lie beside them.
    const std::string siteConfiguration =
        SampleConfiguration() + "\r\n; this site's own line\r\n[SAVED_SOURCE_PATH]\r\nSource=D:\\install4400\r\n";
    testenv::WriteFile(configuration, siteConfiguration);
    ::CreateDirectoryA((kFolder + "\\history").c_str(), nullptr);
    testenv::WriteFile(kFolder + "\\history\\runs.txt", "a run\r\n");
    testenv::WriteFile(sample, "; the sample of an older version\r\n");
    ASSERT_TRUE(::CopyFileA(uninstaller.c_str(), program.c_str(), FALSE));

    // Upgrade, without /D: into the present install's folder. The site's
    // configuration stays byte for byte; the program and the sample are new.
    ASSERT_EQ(RunToEnd("\"" + Installer() + "\" /S"), 0);
    EXPECT_TRUE(testenv::ReadFile(configuration) == siteConfiguration);
    EXPECT_EQ(testenv::ReadFile(sample), SampleConfiguration());
    EXPECT_TRUE(testenv::ReadFile(program) == BuiltProgram());
    EXPECT_EQ(FindUninstallEntry().value("InstallLocation"), kFolder);
    EXPECT_EQ(StartAndClose(kFolder), "D:\\install4400");

    // While the program runs, an upgrade gives up and changes nothing.
    {
        testenv::ChildProcess running;
        ASSERT_TRUE(running.Start("\"" + program + "\"", kFolder));
        ASSERT_NE(ui::WaitForDialog(kMainCaption, running.id()), nullptr);
        testenv::WriteFile(sample, "; the sample of an older version\r\n");
        EXPECT_NE(RunToEnd("\"" + Installer() + "\" /S"), 0);
        EXPECT_EQ(testenv::ReadFile(sample), "; the sample of an older version\r\n");
        running.Kill();
        running.WaitForExit(10000);
    }

    // Silent uninstall: the uninstaller goes on from a copy of itself, so it
    // is waited for by what it removes.
    testenv::ChildProcess uninstall;
    ASSERT_TRUE(uninstall.Start("\"" + uninstaller + "\" /S"));
    EXPECT_TRUE(ui::WaitUntil([&] { return !FindUninstallEntry().found && !testenv::FileExists(uninstaller); },
                              60000));
    EXPECT_FALSE(testenv::FileExists(program));
    EXPECT_FALSE(testenv::FileExists(sample));
    EXPECT_FALSE(testenv::FileExists(StartMenuShortcut(entry.perMachine)));
    // Kept: the configuration with its settings, and the history.
    EXPECT_EQ(FilesUnder(kFolder),
              (std::set<std::string>{"TarselInstallUtility.ini", "history", "history\\runs.txt"}));
    EXPECT_TRUE(testenv::ReadFile(configuration) == siteConfiguration);
    EXPECT_EQ(testenv::ReadFile(kFolder + "\\history\\runs.txt"), "a run\r\n");
}

TEST(ZipPackage, HoldsTheProgramAndTheSampleAndRunsWhereUnpacked) {
    const std::string folder = testenv::FromBuildPath(TARSEL_UNPACKED_ZIP_PATH);
    ASSERT_TRUE(testenv::DirectoryExists(folder)) << folder;
    EXPECT_EQ(FilesUnder(folder), (std::set<std::string>{"TarselInstallUtility.exe", "TarselInstallUtility.ini"}));
    EXPECT_EQ(testenv::ReadFile(folder + "\\TarselInstallUtility.ini"), SampleConfiguration());
    EXPECT_EQ(testenv::ReadVersionResource(folder + "\\TarselInstallUtility.exe").texts["ProductVersion"],
              TARSEL_PROJECT_VERSION);
    // Its settings are the configuration beside it: it shows its own folder.
    EXPECT_EQ(StartAndClose(folder), folder);
}

}  // namespace
