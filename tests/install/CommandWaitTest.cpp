// While a batch file runs, the window that started it keeps painting and
// answering, shows the wait cursor and takes no input; afterwards it works
// as before.
#include "install/CInstallAppsDlg.h"
#include "resources/resource.h"

#include "InstallFixture.h"
#include "ModalRunner.h"
#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

using installtest::ReadLines;
using Names = std::vector<std::string>;

namespace {

// The cursor the window sets when the pointer moves over its client area.
// (The input state, and with it the cursor, is shared with the window's
// thread for the question.)
HCURSOR CursorAfterMouseMove(HWND hwnd) {
    const DWORD self = ::GetCurrentThreadId();
    const DWORD windowThread = ::GetWindowThreadProcessId(hwnd, nullptr);
    ::AttachThreadInput(self, windowThread, TRUE);
    DWORD_PTR handled = 0;
    const bool answered = ::SendMessageTimeoutA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                                                MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), SMTO_ABORTIFHUNG, 1000,
                                                &handled) != 0;
    const HCURSOR cursor = answered ? ::GetCursor() : nullptr;
    ::AttachThreadInput(self, windowThread, FALSE);
    return cursor;
}

class CommandWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        installtest::WriteConfiguration("INSTALL_ARDEN_BEGIN\nDIRECTORY slow\nINSTALL_ARDEN_END\n");
        std::filesystem::create_directories(package);
        testenv::WriteFile(package + "\\wait.bat", installtest::kWaitingBatch);
    }
    void TearDown() override { installtest::RemoveConfiguration(); }

    Names Records() const { return ReadLines(package + "\\record.txt"); }

    testenv::ScratchDirectory source{"wait-source"};
    const std::string package = source / "slow";
};

TEST_F(CommandWaitTest, WindowPaintsShowsTheWaitCursorAndIgnoresInputWhileTheBatchFileRuns) {
    CInstallAppsDlg dialog(source.path(), installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        // Whatever fails below, the batch file is let go in the end, so the
        // window's wait ends and the test cannot hang.
        struct Release {
            std::string path;
            ~Release() { testenv::WriteFile(path, ""); }
        } release{package + "\\release.txt"};
        ui::ClickItem(hwnd, IDOK);
        ASSERT_TRUE(ui::WaitUntil([&] { return Records() == Names{"started"}; }));

        // It answers the system at once, so it is never taken for hung.
        DWORD_PTR answer = 0;
        EXPECT_NE(::SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer), 0);
        // It repaints what is invalidated.
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        EXPECT_TRUE(ui::WaitUntil([&] { return !::GetUpdateRect(hwnd, nullptr, FALSE); }, 3000));
        // The pointer over it is the wait cursor.
        EXPECT_EQ(CursorAfterMouseMove(hwnd), ::LoadCursor(nullptr, IDC_WAIT));

        // Clicks, keys and commands meanwhile are not acted on.
        ui::ClickItem(hwnd, IDCANCEL);
        ui::PressKey(hwnd, VK_ESCAPE);
        ui::ClickItem(hwnd, IDOK);
        ::PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        ::PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        ::Sleep(500);
        EXPECT_TRUE(::IsWindowVisible(hwnd));

        testenv::WriteFile(package + "\\release.txt", "");
        ASSERT_TRUE(ui::WaitUntil([&] { return Records() == Names{"started", "ended"}; }));
        // Nothing started again and the window is still open and in use.
        ::Sleep(1000);
        EXPECT_EQ(Records(), (Names{"started", "ended"}));
        EXPECT_TRUE(::IsWindowVisible(hwnd));
        EXPECT_EQ(CursorAfterMouseMove(hwnd), ::LoadCursor(nullptr, IDC_ARROW));
        EXPECT_TRUE(ui::CloseDialog(hwnd));
    });
}

}  // namespace
