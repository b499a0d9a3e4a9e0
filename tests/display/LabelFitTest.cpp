// Every static text of every window of the program, opened from its real
// template, fits its control: laid out in the control's font and style
// (words wrapped where the static wraps them) in a little less than the
// control's width, as a font 10 % wider would need, it takes no more lines
// than the control is high (one at least). Each such text also stays inside its window and
// clear of the other controls.
//
// The program runs this at the DPI of its prefix: ctest runs it at 96 (100 %)
// and at 144 (150 %), and says which in TARSEL_SCREEN_DPI.
#include "app/CAboutDlg.h"
#include "app/CInstallUtilityApp.h"
#include "app/CInstallUtilityDlg.h"
#include "history/CRunHistoryDlg.h"
#include "history/HistoryFileNames.h"
#include "history/RunRecord.h"
#include "install/CInstallAppsDlg.h"
#include "install/CInstallSystemDlg.h"
#include "install/CUpdateSystemDlg.h"
#include "resources/resource.h"
#include "utilities/CUtilitiesDlg.h"
#include "utilities/runs/CLaunchRecords.h"
#include "window/Dpi.h"

#include "ModalRunner.h"
#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The width a text may take: a font this much wider still fits.
constexpr int kSpareNumerator = 10;
constexpr int kSpareDenominator = 11;

// The DPI the prefix's screen was set to, or 0 when not told.
UINT ScreenDpi() {
    char value[16] = "";
    if (::GetEnvironmentVariableA("TARSEL_SCREEN_DPI", value, sizeof value) == 0) return 0;
    return static_cast<UINT>(std::atoi(value));
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

// A static control that shows a text (not an icon, a bitmap or a frame).
bool IsTextStatic(HWND window) {
    if (lstrcmpiA(ClassOf(window).c_str(), "Static") != 0) return false;
    switch (::GetWindowLongPtrA(window, GWL_STYLE) & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        return true;
    default:
        return false;
    }
}

std::wstring WindowTextOf(HWND window) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (const wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

// A control's window rectangle in its dialog's client coordinates.
RECT RectInDialog(HWND control, HWND dialog) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool IsGroupBox(HWND window) {
    return lstrcmpiA(ClassOf(window).c_str(), "Button") == 0 &&
           (::GetWindowLongPtrA(window, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

struct Layout {
    int width = 0;
    int height = 0;
};

// How the static lays its text out in `width`: in its font, its words wrapped
// unless it keeps them on one line, its ampersands marks unless it shows them.
Layout LayOut(HWND control, const std::wstring& text, int width) {
    const LONG_PTR style = ::GetWindowLongPtrA(control, GWL_STYLE);
    UINT format = DT_CALCRECT | DT_EXPANDTABS | DT_LEFT;
    switch (style & SS_TYPEMASK) {
    case SS_SIMPLE: format |= DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: break;
    default: format |= DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    HDC dc = ::GetDC(control);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    HGDIOBJ previous = ::SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : ::GetStockObject(SYSTEM_FONT));
    RECT area{0, 0, width, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
    ::SelectObject(dc, previous);
    ::ReleaseDC(control, dc);
    return {area.right - area.left, area.bottom - area.top};
}

struct Findings {
    int measured = 0;     // static texts laid out
    std::string faults;  // one line per text cut off or badly placed
};

// Lays out every visible static text of `dialog`.
Findings CheckStaticTexts(HWND dialog) {
    Findings findings;
    RECT dialogClient{};
    ::GetClientRect(dialog, &dialogClient);
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsWindowVisible(child)) children.push_back(child);

    for (HWND control : children) {
        if (!IsTextStatic(control)) continue;
        const std::wstring text = WindowTextOf(control);
        if (text.empty()) continue;
        ++findings.measured;
        const std::string name = "\"" + Narrow(text) + "\" (" + std::to_string(::GetDlgCtrlID(control)) + ")";

        RECT client{};
        ::GetClientRect(control, &client);
        const int room = client.right * kSpareNumerator / kSpareDenominator;
        const Layout layout = LayOut(control, text, room);
        // A control shows as many lines as its height holds, and at least
        // one: the heights are the templates', and a line's cell may be a
        // pixel taller than a control of one line.
        const int lineHeight = LayOut(control, L"X", room).height;
        const int lines = lineHeight > 0 ? (layout.height + lineHeight - 1) / lineHeight : 0;
        const int linesShown = lineHeight > 0 ? std::max(1, static_cast<int>(client.bottom) / lineHeight) : 0;
        if (layout.width > room || lines > linesShown) {
            // What it would take: the text's width on as few lines as the control holds.
            const Layout unbroken = LayOut(control, text, 100000);
            findings.faults += "\n  " + name + " is " + std::to_string(unbroken.width) + " pixels wide, and " +
                               std::to_string(lines) + " lines high in " + std::to_string(room) +
                               " pixels: the control is " + std::to_string(client.right) + "x" +
                               std::to_string(client.bottom);
        }

        const RECT placed = RectInDialog(control, dialog);
        if (placed.left < 0 || placed.top < 0 || placed.right > dialogClient.right ||
            placed.bottom > dialogClient.bottom)
            findings.faults += "\n  " + name + " reaches out of the window";
        for (HWND other : children) {
            if (other == control || IsGroupBox(other)) continue;
            RECT overlap{};
            const RECT otherRect = RectInDialog(other, dialog);
            if (::IntersectRect(&overlap, &placed, &otherRect))
                findings.faults += "\n  " + name + " overlaps control " + std::to_string(::GetDlgCtrlID(other)) +
                                   " \"" + Narrow(WindowTextOf(other)) + "\"";
        }
    }
    return findings;
}

CInstallUtilityApp& TestApp() {
    static CInstallUtilityApp app("tarsel-tests-label-fit-app");
    return app;
}

// Opens the window, checks its static texts and closes it.
Findings CheckWindow(win::CDialogBase& dialog) {
    Findings findings;
    ui::RunModal(dialog, [&](HWND hwnd) {
        if (const UINT dpi = ScreenDpi(); dpi != 0) {
            EXPECT_EQ(win::WindowDpi(hwnd), dpi);
        }
        findings = CheckStaticTexts(hwnd);
    });
    return findings;
}

// The program's windows on the demo's configuration, install directory,
// systems and a history of each kind of run.
class LabelFitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string source = testenv::FromBuildPath(TARSEL_SOURCE_DIR);
        testenv::CopyFileTo(source + "\\demo\\TarselInstallUtility.ini", ConfigPath());
        testenv::RemoveTree("C:\\oxa");
        std::error_code error;
        std::filesystem::copy(source + "\\demo\\oxa", "C:\\oxa", std::filesystem::copy_options::recursive, error);
    }
    static void TearDownTestSuite() {
        ::DeleteFileA(ConfigPath().c_str());
        testenv::RemoveTree("C:\\oxa");
    }
    static std::string ConfigPath() { return testenv::TestProgramDirectory() + "\\TarselInstallUtility.ini"; }
    static std::string InstallDirectory() {
        return testenv::FromBuildPath(TARSEL_SOURCE_DIR) + "\\demo\\install4400";
    }

    void ExpectAllFit(win::CDialogBase& dialog) {
        const Findings findings = CheckWindow(dialog);
        EXPECT_GT(findings.measured, 0);
        EXPECT_EQ(findings.faults, "") << "at " << ScreenDpi() << " DPI";
    }
};

TEST_F(LabelFitTest, MainWindow) {
    TestApp().m_strInstallDir.clear();
    CInstallUtilityDlg dialog(TestApp());
    ExpectAllFit(dialog);
}

TEST_F(LabelFitTest, AboutBox) {
    CAboutDlg dialog;
    ExpectAllFit(dialog);
}

TEST_F(LabelFitTest, InstallSystemSoftware) {
    std::string directory = InstallDirectory();
    CInstallSystemDlg dialog(directory);
    ExpectAllFit(dialog);
}

TEST_F(LabelFitTest, UpdateSystemSoftware) {
    CUpdateSystemDlg dialog(InstallDirectory(), ConfigPath());
    ExpectAllFit(dialog);
}

TEST_F(LabelFitTest, InstallApplicationPrograms) {
    CInstallAppsDlg dialog(InstallDirectory(), ConfigPath());
    ExpectAllFit(dialog);
}

TEST_F(LabelFitTest, Utilities) {
    CLaunchRecords programs{LaunchRecordsFolderOf(HistoryFolderOf(testenv::TestProgramDirectory()))};
    auto dialog = std::make_unique<CUtilitiesDlg>(programs);
    ExpectAllFit(*dialog);
}

TEST_F(LabelFitTest, RunHistory) {
    testenv::ScratchDirectory program{"label-fit-history"};
    const std::string folder = HistoryFolderOf(program.path());
    ::CreateDirectoryA(folder.c_str(), nullptr);
    std::string text = RunHistoryHeaderLine();
    const char* const kinds[] = {kRunKindOperation, kRunKindInstall, kRunKindUpdate, kRunKindPackage};
    for (int i = 0; i < 4; ++i) {
        RunRecord run;
        run.started = *ParseIsoTime("2026-05-01T09:00:00+02:00");
        run.ended = run.started;
        run.kind = kinds[i];
        run.system = "rova-rk701";
        run.operation = "Get Version";
        run.outcome = kOutcomeCompleted;
        text += RunRecordLine(run);
    }
    // A damaged line, for the longest count.
    testenv::WriteFile(folder + "\\" + kHistoryFileName, text + "damaged\r\n");
    CRunHistoryDlg dialog(folder);
    ExpectAllFit(dialog);
}

}  // namespace
