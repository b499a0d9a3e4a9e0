// The real program as separate processes: one copy at a time, the install
// directory remembered across starts, the history pruned at the start, and
// the server check against a real process named like the server.
#include "app/CInstallUtilityApp.h"
#include "app/CInstallUtilityDlg.h"
#include "app/CInstanceMutex.h"
#include "shared/CProcessList.h"
#include "resources/resource.h"
#include "shared/ConfigurationFolder.h"
#include "window/TextConversion.h"

#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

namespace {

const char* const kMainCaption = "Halvern Install Utility";

// A named mutex this process creates but no process may open, as the guard of
// a copy that runs elevated is for a copy that does not.
win::UniqueHandleKernel CreateUnopenableMutex(const char* name) {
    SECURITY_DESCRIPTOR descriptor{};
    ACL emptyAcl{};
    if (!::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !::InitializeAcl(&emptyAcl, sizeof(emptyAcl), ACL_REVISION) ||
        !::SetSecurityDescriptorDacl(&descriptor, TRUE, &emptyAcl, FALSE))
        return win::UniqueHandleKernel();
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), &descriptor, FALSE};
    return win::UniqueHandleKernel(::CreateMutexA(&attributes, FALSE, name));
}

class ProgramProcessTest : public ::testing::Test {
protected:
    // The portable layout: the program with its configuration beside it.
    void SetUp() override {
        ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_PROGRAM_PATH), program));
        testenv::WriteFile(dir / "TarselInstallUtility.ini", "SYSTEM_PATH C:\\oxa\r\n");
    }
    bool Start(testenv::ChildProcess& process) { return process.Start("\"" + program + "\"", dir.path()); }

    testenv::ScratchDirectory dir{"program"};
    const std::string program = dir / "TarselInstallUtility.exe";
};

TEST_F(ProgramProcessTest, SecondCopyIsRefusedAndTheFirstCarriesOn) {
    testenv::ChildProcess first;
    ASSERT_TRUE(Start(first));
    HWND firstWindow = ui::WaitForDialog(kMainCaption, first.id());
    ASSERT_NE(firstWindow, nullptr);

    testenv::ChildProcess second;
    ASSERT_TRUE(Start(second));
    const ui::MessageBoxInfo box = ui::WaitForMessageBox(second.id());
    ASSERT_NE(box.hwnd, nullptr);
    EXPECT_EQ(box.text, "Another instance is running!");
    EXPECT_EQ(ui::WaitForDialog(kMainCaption, second.id(), 500), nullptr);

    // While the refusal is still shown, a third copy is refused too, even
    // after the first has gone.
    ::PostMessageA(firstWindow, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(first.WaitForExit(10000));
    testenv::ChildProcess third;
    ASSERT_TRUE(Start(third));
    const ui::MessageBoxInfo thirdBox = ui::WaitForMessageBox(third.id());
    EXPECT_EQ(thirdBox.text, "Another instance is running!");
    ui::AnswerMessageBox(thirdBox.hwnd, IDOK);
    EXPECT_TRUE(third.WaitForExit(10000));

    EXPECT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));
    EXPECT_TRUE(second.WaitForExit(10000));
}

// A window of the test's own, in front of every other.
class WindowInFront {
public:
    WindowInFront() {
        m_hwnd = ::CreateWindowExA(WS_EX_TOPMOST, "STATIC", "in front", WS_POPUP | WS_VISIBLE | WS_CAPTION, 50, 50, 300,
                                   200, nullptr, nullptr, nullptr, nullptr);
        ::SetForegroundWindow(m_hwnd);
        ::SetWindowPos(m_hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    ~WindowInFront() { ::DestroyWindow(m_hwnd); }
    WindowInFront(const WindowInFront&) = delete;
    WindowInFront& operator=(const WindowInFront&) = delete;
    HWND hwnd() const { return m_hwnd; }

private:
    HWND m_hwnd = nullptr;
};

// Once its refusal is answered, a second copy brings the first one's main
// window to the front, restored when it was minimised, and with it the
// window the first one was working in (its About box here).
TEST_F(ProgramProcessTest, SecondCopyBringsTheFirstOneToTheFront) {
    for (const bool aboutBoxOpen : {false, true}) {
        SCOPED_TRACE(aboutBoxOpen ? "with its About box open" : "its main window alone");
        testenv::ChildProcess first;
        ASSERT_TRUE(Start(first));
        HWND firstWindow = ui::WaitForDialog(kMainCaption, first.id());
        ASSERT_NE(firstWindow, nullptr);
        HWND working = firstWindow;
        if (aboutBoxOpen) {
            ::PostMessageA(firstWindow, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
            working = ui::WaitForDialog("About Tarsel Install Utility", first.id());
            ASSERT_NE(working, nullptr);
        }
        ::ShowWindow(firstWindow, SW_MINIMIZE);
        ASSERT_TRUE(ui::WaitUntil([&] { return ::IsIconic(firstWindow) != FALSE; }));
        const WindowInFront other;
        ASSERT_TRUE(ui::WaitUntil([&] { return ::GetForegroundWindow() == other.hwnd(); }));

        testenv::ChildProcess second;
        ASSERT_TRUE(Start(second));
        const ui::MessageBoxInfo box = ui::WaitForMessageBox(second.id());
        ASSERT_NE(box.hwnd, nullptr);
        EXPECT_EQ(box.text, "Another instance is running!");
        EXPECT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));
        EXPECT_TRUE(second.WaitForExit(10000));

        EXPECT_TRUE(ui::WaitUntil([&] { return ::IsIconic(firstWindow) == FALSE; }, 5000));
        EXPECT_TRUE(::IsWindowVisible(firstWindow));
        EXPECT_TRUE(ui::WaitUntil([&] { return ::GetForegroundWindow() == working; }, 5000))
            << "in front: " << ui::GetText(::GetForegroundWindow());
        // The first copy carries on.
        EXPECT_FALSE(first.WaitForExit(0));
        if (aboutBoxOpen) ui::CloseDialog(working);
        ::PostMessageA(firstWindow, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        EXPECT_TRUE(first.WaitForExit(10000));
    }
}

// A copy that may not open the guard of a running copy (which runs elevated)
// is told that another copy runs.
TEST(InstanceGuard, AGuardThatMayNotBeOpenedMeansAnotherCopyRuns) {
    const char* const name = "tarsel-tests-unopenable-guard";
    const win::UniqueHandleKernel running = CreateUnopenableMutex(name);
    ASSERT_TRUE(running);
    const CInstanceMutex guard(name);
    EXPECT_EQ(guard.lastError, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(guard.AlreadyExists());
}

// The application object makes the single-copy guard as its last step and
// ends it as its first, so it holds it for its whole life, and an object made
// while it lives (a second copy) learns of it.
TEST(InstanceGuard, TheApplicationObjectHoldsTheGuardForItsWholeLife) {
    const char* const name = "tarsel-tests-application-guard";
    auto guardExists = [&] { return bool(win::UniqueHandleKernel(::OpenMutexA(SYNCHRONIZE, FALSE, name))); };
    EXPECT_FALSE(guardExists());
    {
        CInstallUtilityApp first(name);
        EXPECT_TRUE(guardExists());
        EXPECT_FALSE(first.AnotherCopyRuns());
        {
            CInstallUtilityApp second(name);
            EXPECT_TRUE(second.AnotherCopyRuns());
        }
        EXPECT_TRUE(guardExists());
    }
    EXPECT_FALSE(guardExists());
}

TEST_F(ProgramProcessTest, ACopyThatMayNotOpenTheGuardIsRefused) {
    const win::UniqueHandleKernel running = CreateUnopenableMutex(kInstanceMutexName);
    ASSERT_TRUE(running);
    testenv::ChildProcess second;
    ASSERT_TRUE(Start(second));
    const ui::MessageBoxInfo box = ui::WaitForMessageBox(second.id());
    ASSERT_NE(box.hwnd, nullptr);
    EXPECT_EQ(box.text, "Another instance is running!");
    EXPECT_EQ(ui::WaitForDialog(kMainCaption, second.id(), 500), nullptr);
    EXPECT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));
    EXPECT_TRUE(second.WaitForExit(10000));
}

TEST_F(ProgramProcessTest, DirectoryIsRememberedAcrossStarts) {
    {
        testenv::ChildProcess run;
        ASSERT_TRUE(Start(run));
        HWND hwnd = ui::WaitForDialog(kMainCaption, run.id());
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_INSTALL_DIR), dir.path());
        ui::FocusItem(hwnd, IDC_INSTALL_DIR);
        ui::SetItemText(hwnd, IDC_INSTALL_DIR, "E:\\rova_install_2.30\\install4400");
        ui::FocusItem(hwnd, IDCANCEL);
        ::PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        ASSERT_TRUE(run.WaitForExit(10000));
    }
    const std::string settings = testenv::ReadFile(dir / "TarselInstallUtility.ini");
    EXPECT_NE(settings.find("[SAVED_SOURCE_PATH]"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Source=E:\\rova_install_2.30\\install4400"), std::string::npos) << settings;

    testenv::ChildProcess again;
    ASSERT_TRUE(Start(again));
    HWND hwnd = ui::WaitForDialog(kMainCaption, again.id());
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(ui::GetItemText(hwnd, IDC_INSTALL_DIR), "E:\\rova_install_2.30\\install4400");
    ::PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(again.WaitForExit(10000));
}

// At its start the program deletes the history's files that the limits of
// its configuration let go, before its main window shows: kept messages and
// renamed history files too old, then the oldest beyond the size. runs.csv
// and what the history does not own stay, however old.
TEST_F(ProgramProcessTest, StartPrunesTheHistoryWithinTheConfiguredLimits) {
    const std::string history = dir / "history";
    ASSERT_TRUE(::CreateDirectoryA(history.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA((history + "\\launches").c_str(), nullptr));
    testenv::WriteFile(dir / "TarselInstallUtility.ini",
                       "SYSTEM_PATH C:\\oxa\r\n\r\n[HISTORY]\r\nKEEP_DAYS = 30\r\nKEEP_MB=1\r\n");
    const struct {
        const char* name;
        size_t bytes;
        double daysAgo;
    } files[] = {
        {"runs.csv", 2000000, 800},
        {"pending-runs.csv", 10, 800},
        {"launches\\rova-rk701.txt", 10, 800},
        {"20250101-100000-rova-rk701-Get Version.txt", 10, 400},
        {"runs-2026-10-01.csv", 10, 31},
        {"20261201-100000-rova-rk701-Burn Software.txt", 600000, 5},
        {"20261210-100000-rova-rk701-Get Revision.txt", 600000, 2},
    };
    for (const auto& file : files) {
        testenv::WriteFile(history + "\\" + file.name, std::string(file.bytes, 'x'));
        ASSERT_TRUE(testenv::SetLastWriteDaysAgo(history + "\\" + file.name, file.daysAgo)) << file.name;
    }

    testenv::ChildProcess run;
    ASSERT_TRUE(Start(run));
    HWND hwnd = ui::WaitForDialog(kMainCaption, run.id());
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(testenv::FilesBelow(history),
              // The pending file's lines went into runs.csv; the launch lock is the start's own.
              (std::vector<std::string>{"20261210-100000-rova-rk701-Get Revision.txt", "launches\\launch.lock",
                                        "launches\\rova-rk701.txt", "runs.csv"}));
    ::PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(run.WaitForExit(10000));
}

// A limit that is no number is told at the start and deletes nothing; the
// other limit still holds.
TEST_F(ProgramProcessTest, ALimitThatIsNoNumberIsToldAndDeletesNothing) {
    const std::string history = dir / "history";
    ASSERT_TRUE(::CreateDirectoryA(history.c_str(), nullptr));
    const std::string settings = dir / "TarselInstallUtility.ini";
    testenv::WriteFile(settings, "[HISTORY]\r\nKEEP_DAYS=one year\r\nKEEP_MB=1\r\n");
    // Both far older than a year; the older one alone is more than a megabyte.
    const std::string old = history + "\\20210101-100000-rova-rk701-Get Version.txt";
    const std::string big = history + "\\runs-2020-01-01.csv";
    testenv::WriteFile(old, "x");
    testenv::WriteFile(big, std::string(1100000, 'x'));
    ASSERT_TRUE(testenv::SetLastWriteDaysAgo(old, 1000));
    ASSERT_TRUE(testenv::SetLastWriteDaysAgo(big, 2000));

    testenv::ChildProcess run;
    ASSERT_TRUE(Start(run));
    const ui::MessageBoxInfo box = ui::WaitForMessageBox(run.id());
    ASSERT_NE(box.hwnd, nullptr);
    EXPECT_EQ(box.caption, "Tarsel Install Utility");
    EXPECT_EQ(box.text, "KEEP_DAYS=one year in the [HISTORY] section of " + settings +
                            " is not a whole number of days, so no run history file is deleted for its age. Write a "
                            "number of days (0: no limit).");
    EXPECT_TRUE(box.hasIcon);
    EXPECT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));
    HWND hwnd = ui::WaitForDialog(kMainCaption, run.id());
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(testenv::FileExists(old));
    EXPECT_FALSE(testenv::FileExists(big));
    ::PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(run.WaitForExit(10000));
}

// The installed layout: a program without a configuration beside it reads
// and saves the install directory in the data folder's configuration; its
// own folder gets nothing.
TEST_F(ProgramProcessTest, WithoutAConfigurationBesideItTheDataFolderIsUsed) {
    const std::string data = DataFolder();
    ASSERT_FALSE(data.empty());
    struct Cleanup {
        std::string path;
        ~Cleanup() { testenv::RemoveTree(path); }
    } cleanup{data};
    testenv::RemoveTree(data);
    ASSERT_TRUE(::CreateDirectoryA(data.c_str(), nullptr));
    ASSERT_TRUE(::DeleteFileA((dir / "TarselInstallUtility.ini").c_str()));
    const std::string configuration = data + "\\TarselInstallUtility.ini";
    testenv::WriteFile(configuration, "SYSTEM_PATH C:\\oxa\r\n[SAVED_SOURCE_PATH]\r\nSource=D:\\from the data folder\r\n");

    testenv::ChildProcess run;
    ASSERT_TRUE(Start(run));
    HWND hwnd = ui::WaitForDialog(kMainCaption, run.id());
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(ui::GetItemText(hwnd, IDC_INSTALL_DIR), "D:\\from the data folder");
    ui::FocusItem(hwnd, IDC_INSTALL_DIR);
    ui::SetItemText(hwnd, IDC_INSTALL_DIR, "E:\\install4400");
    ui::FocusItem(hwnd, IDCANCEL);
    EXPECT_TRUE(ui::NoMessageBoxWithin(300, run.id()));
    ::PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(run.WaitForExit(10000));

    EXPECT_EQ(testenv::ReadFile(configuration),
              "SYSTEM_PATH C:\\oxa\r\n[SAVED_SOURCE_PATH]\r\nSource=E:\\install4400\r\n");
    EXPECT_FALSE(testenv::FileExists(dir / "TarselInstallUtility.ini"));
}

// A library named like a system library, beside the program (a folder the
// program writes to) or in the directory it is started from, is never loaded
// in place of the system's: the server check loads VDMDBG.DLL.
TEST_F(ProgramProcessTest, ALibraryNamedLikeASystemLibraryIsNotLoaded) {
    testenv::ScratchDirectory start{"program-start"};
    for (const std::string& library : {dir / "vdmdbg.dll", start / "VDMDBG.DLL"}) {
        ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_MARKER_LIBRARY_PATH), library));
        testenv::ChildProcess run;
        ASSERT_TRUE(run.Start("\"" + program + "\"", start.path()));
        HWND hwnd = ui::WaitForDialog(kMainCaption, run.id());
        ASSERT_NE(hwnd, nullptr);
        ui::ClickItem(hwnd, IDC_UTILITIES);
        // No server runs: the check ends with its message, having loaded its libraries.
        const ui::MessageBoxInfo box = ui::WaitForMessageBox(run.id());
        EXPECT_EQ(box.text, "Can't find NFS SERVER running on this PC....Please start NFS Server before proceeding.");
        ui::AnswerMessageBox(box.hwnd, IDOK);
        ::PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        EXPECT_TRUE(run.WaitForExit(10000));
        EXPECT_FALSE(testenv::FileExists(library + ".loaded")) << library;
        ::DeleteFileA(library.c_str());
    }
}

TEST(NfsServerCheck, TrueExactlyWhileAProcessNamedLikeTheServerRuns) {
    CInstallUtilityApp app("tarsel-tests-nfs-check-app");
    app.CheckPlatform();
    const DWORD platform = app.m_dwPlatformId;
    ASSERT_EQ(platform, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_FALSE(CInstallUtilityDlg::IsNfsServerRunning(platform));

    testenv::ScratchDirectory dir("nfs");
    for (const char* name : {"nfs_serv.exe", "MyNfs_serv.EXE"}) {
        const std::string server = dir / name;
        ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_IDLE_PROCESS_PATH), server));
        testenv::ChildProcess process;
        ASSERT_TRUE(process.Start("\"" + server + "\""));
        EXPECT_TRUE(ui::WaitUntil([&] { return CInstallUtilityDlg::IsNfsServerRunning(platform); }, 5000)) << name;
        // The path a server of another account still gives: with limited query rights only.
        EXPECT_TRUE(PathEndsWith(ImagePathByLimitedQuery(process.id()), "Nfs_serv.EXE")) << name;
        process.Kill();
        EXPECT_FALSE(CInstallUtilityDlg::IsNfsServerRunning(platform)) << name;
    }

    // A differently named process is not the server.
    const std::string other = dir / "Nfs_serv.exe.bak.exe";
    ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_IDLE_PROCESS_PATH), other));
    testenv::ChildProcess process;
    ASSERT_TRUE(process.Start("\"" + other + "\""));
    ::Sleep(300);
    EXPECT_FALSE(CInstallUtilityDlg::IsNfsServerRunning(platform));
}

// A server in a folder named in a script that the ANSI code page lacks
// (Cyrillic here): its path is read whole.
TEST(NfsServerCheck, APathInAnotherScriptIsReadWhole) {
    CInstallUtilityApp app("tarsel-tests-nfs-script-app");
    app.CheckPlatform();
    testenv::ScratchDirectory dir("nfs-script");
    const std::string folderName = "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB2\xD0\xB5\xD1\x80";  // "Server"
    const std::string server = dir / folderName + "\\nfs_serv.exe";
    ASSERT_TRUE(::CreateDirectoryW(WideFromUtf8(dir / folderName).c_str(), nullptr));
    ASSERT_TRUE(::CopyFileW(WideFromUtf8(testenv::FromBuildPath(TARSEL_IDLE_PROCESS_PATH)).c_str(),
                            WideFromUtf8(server).c_str(), FALSE));
    std::wstring commandLine = L"\"" + WideFromUtf8(server) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &started));
    const win::UniqueHandleKernel thread(started.hThread);
    struct Ended {
        win::UniqueHandleKernel process;
        ~Ended() {
            ::TerminateProcess(process.get(), 0);
            ::WaitForSingleObject(process.get(), 5000);
        }
    } ended{win::UniqueHandleKernel(started.hProcess)};

    CProcessList processes;
    ASSERT_TRUE(processes.LoadFunctions(app.m_dwPlatformId));
    EXPECT_TRUE(ui::WaitUntil([&] { return processes.FindProcess(folderName + "\\NFS_serv.exe"); }, 5000));
    EXPECT_EQ(ImagePathByLimitedQuery(started.dwProcessId), server);
    EXPECT_TRUE(CInstallUtilityDlg::IsNfsServerRunning(app.m_dwPlatformId));
}

}  // namespace
