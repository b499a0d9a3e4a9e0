// The real program as separate processes: one copy at a time, the install
// directory remembered across starts, and the server check against a real
// process named like the server.
#include "app/CInstallUtilityApp.h"
#include "app/CInstallUtilityDlg.h"
#include "app/CInstanceMutex.h"
#include "app/CProcessList.h"
#include "resources/resource.h"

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
    void SetUp() override {
        ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_PROGRAM_PATH), program));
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

}  // namespace
