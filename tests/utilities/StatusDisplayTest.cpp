// The status display control on real edit windows: its colour replies per
// kind of control, its pixels, flashing on its own timer, its font styles,
// the texts it fits to its width and its tooltip.
#include "controls/CStatusDisplay.h"
#include "controls/CStyledEdit.h"
#include "window/UniqueHandle.h"

#include "UiDriver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A parent window that reflects colour requests to subclassed controls, as
// the program's dialogs do.
LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        HWND control = reinterpret_cast<HWND>(lParam);
        if (win::CSubclassedControl::FromHandle(control) != nullptr)
            return ::SendMessageA(control, win::kReflectedCtlColor, wParam, message - WM_CTLCOLORMSGBOX);
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

void Pump(DWORD ms) {
    const ULONGLONG end = ::GetTickCount64() + ms;
    do {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(5);
    } while (::GetTickCount64() < end);
}

struct ColorReply {
    bool brush = false;
    COLORREF brushColor = 0;
    COLORREF text = 0;
    COLORREF bk = 0;
    int bkMode = 0;
};

// What the control answers to a colour request of `kind`, read back from the
// device context it was given and from the brush it returned.
ColorReply AskColors(HWND control, UINT message, UINT kind) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    ::SetTextColor(dc, RGB(1, 1, 1));
    ::SetBkColor(dc, RGB(2, 2, 2));
    ::SetBkMode(dc, OPAQUE);
    const WPARAM wParam = reinterpret_cast<WPARAM>(dc);
    const LRESULT result = message == win::kReflectedCtlColor
                               ? ::SendMessageA(control, message, wParam, kind)
                               : ::SendMessageA(control, message, wParam, reinterpret_cast<LPARAM>(control));
    ColorReply reply;
    reply.brush = result != 0;
    if (reply.brush) {
        LOGBRUSH brush{};
        ::GetObjectA(reinterpret_cast<HBRUSH>(result), sizeof(brush), &brush);
        reply.brushColor = brush.lbColor;
    }
    reply.text = ::GetTextColor(dc);
    reply.bk = ::GetBkColor(dc);
    reply.bkMode = ::GetBkMode(dc);
    ::DeleteDC(dc);
    return reply;
}

ColorReply Ask(HWND control, UINT kind) { return AskColors(control, win::kReflectedCtlColor, kind); }

class StatusDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &HostProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "TarselStatusHost";
        ::RegisterClassA(&wc);
        host = ::CreateWindowExA(WS_EX_TOPMOST, "TarselStatusHost", "host", WS_POPUP | WS_VISIBLE | WS_BORDER, 40, 40,
                                 420, 140, nullptr, nullptr, wc.hInstance, nullptr);
        font.reset(::CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, 0, "Arial"));
        plain = MakeEdit(10);
        styled = MakeEdit(70);
        Pump(50);
    }
    void TearDown() override {
        if (host != nullptr) ::DestroyWindow(host);
        Pump(20);
    }

    HWND MakeEdit(int y, bool withFont = true) {
        HWND edit = ::CreateWindowExA(0, "EDIT", "STATUS 123", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_CENTER | ES_READONLY,
                                      10, y, 380, 40, host, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        if (withFont) ::SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
        return edit;
    }

    static std::vector<COLORREF> Pixels(HWND window) {
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Pump(150);
        RECT client{};
        ::GetClientRect(window, &client);
        std::vector<COLORREF> pixels;
        HDC dc = ::GetDC(window);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) pixels.push_back(::GetPixel(dc, x, y));
        ::ReleaseDC(window, dc);
        return pixels;
    }

    static LOGFONTA FontOf(HWND edit) {
        LOGFONTA font{};
        ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(edit, WM_GETFONT, 0, 0)), sizeof(font), &font);
        return font;
    }

    HWND host = nullptr;
    HWND plain = nullptr;
    HWND styled = nullptr;
    win::UniqueFont font;
};

// Makes the four system colours the control falls back on distinct, and
// puts them back afterwards.
class DistinctSystemColors {
public:
    DistinctSystemColors() {
        for (int i = 0; i < 4; ++i) m_saved[i] = ::GetSysColor(kIndexes[i]);
        const COLORREF colors[4] = {RGB(250, 240, 230), RGB(200, 201, 202), RGB(10, 20, 30), RGB(40, 50, 60)};
        ::SetSysColors(4, kIndexes, colors);
    }
    ~DistinctSystemColors() { ::SetSysColors(4, kIndexes, m_saved); }

private:
    static constexpr int kIndexes[4] = {COLOR_WINDOW, COLOR_BTNFACE, COLOR_WINDOWTEXT, COLOR_BTNTEXT};
    COLORREF m_saved[4] = {};
};

TEST_F(StatusDisplayTest, WithoutColoursItDrawsLikeAPlainEdit) {
    CStatusDisplay display;
    ASSERT_TRUE(display.Attach(styled));
    for (UINT kind = 0; kind <= 6; ++kind) {
        const ColorReply reply = Ask(styled, kind);
        EXPECT_FALSE(reply.brush) << kind;
        EXPECT_EQ(reply.text, RGB(1, 1, 1)) << kind;  // the device context is left alone
        EXPECT_EQ(reply.bkMode, OPAQUE) << kind;
    }
    const std::vector<COLORREF> plainPixels = Pixels(plain);
    const std::vector<COLORREF> styledPixels = Pixels(styled);
    ASSERT_FALSE(plainPixels.empty());
    EXPECT_TRUE(plainPixels == styledPixels);
}

TEST_F(StatusDisplayTest, ColourValuesAndDefaultsPerKind) {
    DistinctSystemColors system;
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF windowText = ::GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF buttonText = ::GetSysColor(COLOR_BTNTEXT);
    ASSERT_NE(window, face);
    ASSERT_NE(windowText, buttonText);

    struct Case {
        DWORD text;
        DWORD bk;
        UINT kind;
        bool brush;
        COLORREF expectText;
        COLORREF expectBk;
    } cases[] = {
        // top byte 0x80: a system colour index; other top bytes are ignored
        {SysColorValue(COLOR_WINDOW), 0x12FF0000, 1, true, window, RGB(0, 0, 255)},
        {0x00123456, 0x80000000 | COLOR_BTNFACE, 6, true, 0x123456, face},
        // background not set: window colour for edit and list box, face colour
        // for message box, button, dialog and static, no brush for scroll bars
        {RGB(9, 8, 7), kColorNotSet, 0, true, RGB(9, 8, 7), face},
        {RGB(9, 8, 7), kColorNotSet, 1, true, RGB(9, 8, 7), window},
        {RGB(9, 8, 7), kColorNotSet, 2, true, RGB(9, 8, 7), window},
        {RGB(9, 8, 7), kColorNotSet, 3, true, RGB(9, 8, 7), face},
        {RGB(9, 8, 7), kColorNotSet, 4, true, RGB(9, 8, 7), face},
        {RGB(9, 8, 7), kColorNotSet, 5, false, 0, 0},
        {RGB(9, 8, 7), kColorNotSet, 6, true, RGB(9, 8, 7), face},
        // text not set: button text for buttons, window text otherwise
        {kColorNotSet, RGB(3, 4, 5), 3, true, buttonText, RGB(3, 4, 5)},
        {kColorNotSet, RGB(3, 4, 5), 6, true, windowText, RGB(3, 4, 5)},
        {kColorNotSet, RGB(3, 4, 5), 5, true, windowText, RGB(3, 4, 5)},
        {kColorNotSet, kColorNotSet, 6, false, 0, 0},
    };
    CStatusDisplay display;
    ASSERT_TRUE(display.Attach(styled));
    for (const Case& c : cases) {
        display.SetTextColor(c.text);
        display.SetBkColor(c.bk);
        const ColorReply reply = Ask(styled, c.kind);
        ASSERT_EQ(reply.brush, c.brush) << std::hex << c.text << " " << c.bk << " kind " << c.kind;
        if (!c.brush) continue;
        EXPECT_EQ(reply.text, c.expectText) << std::hex << c.text << " kind " << c.kind;
        EXPECT_EQ(reply.bk, c.expectBk) << std::hex << c.bk << " kind " << c.kind;
        EXPECT_EQ(reply.brushColor, c.expectBk) << std::hex << c.bk << " kind " << c.kind;
        EXPECT_EQ(reply.bkMode, TRANSPARENT);
    }
}

TEST_F(StatusDisplayTest, ColoursReachThePixelsAndChildRequestsGetTheSameAnswer) {
    CStatusDisplay display;
    ASSERT_TRUE(display.Attach(styled));
    display.SetFontStyle(FS_BOLD, 0, true);
    display.SetTextColor(RGB(200, 0, 0));
    display.SetBkColor(RGB(0, 0, 160));
    const std::vector<COLORREF> pixels = Pixels(styled);
    const auto count = [&](COLORREF color) { return std::count(pixels.begin(), pixels.end(), color); };
    EXPECT_GT(count(RGB(0, 0, 160)), static_cast<long>(pixels.size() / 2));
    EXPECT_GT(count(RGB(200, 0, 0)), 30);

    // A colour request that reaches the control itself (from a child window)
    // is answered as the reflected one.
    const ColorReply direct = AskColors(styled, WM_CTLCOLORSTATIC, 0);
    ASSERT_TRUE(direct.brush);
    EXPECT_EQ(direct.text, RGB(200, 0, 0));
    EXPECT_EQ(direct.bk, RGB(0, 0, 160));
}

TEST_F(StatusDisplayTest, FlashAlternatesTheTextColoursAndStopReturnsToNormal) {
    const COLORREF normal = RGB(0, 128, 0);
    const COLORREF phase0 = RGB(255, 0, 0);
    const COLORREF phase1 = RGB(238, 238, 238);
    CStatusDisplay display;
    ASSERT_TRUE(display.Attach(styled));
    display.SetTextColor(normal);
    display.SetBkColor(RGB(238, 238, 238));
    display.SetTextFlashColors(phase0, phase1);

    display.StartFlash(FLASH_TEXT, 40);
    EXPECT_EQ(Ask(styled, 6).text, phase0);  // starts in phase 0
    std::set<COLORREF> seen;
    for (int i = 0; i < 40; ++i) {
        Pump(10);
        seen.insert(Ask(styled, 6).text);
    }
    EXPECT_EQ(seen, (std::set<COLORREF>{phase0, phase1}));
    EXPECT_EQ(Ask(styled, 6).bk, RGB(238, 238, 238));  // only the text flashes

    display.StopFlash(FLASH_TEXT);
    EXPECT_EQ(Ask(styled, 6).text, normal);
    Pump(150);
    EXPECT_EQ(Ask(styled, 6).text, normal);
    EXPECT_FALSE(::KillTimer(styled, CStatusDisplay::kFlashTimerId));  // the flash timer is gone

    // The next flash starts in phase 0 again, with the interval kept.
    display.StartFlash(FLASH_TEXT, 0);
    EXPECT_EQ(Ask(styled, 6).text, phase0);
    seen.clear();
    for (int i = 0; i < 40; ++i) {
        Pump(10);
        seen.insert(Ask(styled, 6).text);
    }
    EXPECT_EQ(seen.count(phase1), 1u);
}

TEST_F(StatusDisplayTest, NewIntervalRestartsTheTimer) {
    CStatusDisplay display;
    ASSERT_TRUE(display.Attach(styled));
    display.SetTextColor(RGB(0, 128, 0));
    display.SetTextFlashColors(RGB(255, 0, 0), RGB(0, 0, 255));
    display.StartFlash(FLASH_TEXT, 5000);
    Pump(300);
    EXPECT_EQ(Ask(styled, 6).text, RGB(255, 0, 0));
    display.StartFlash(FLASH_TEXT, 40);  // a new period: the slow timer gives way
    std::set<COLORREF> seen;
    for (int i = 0; i < 30; ++i) {
        Pump(10);
        seen.insert(Ask(styled, 6).text);
    }
    EXPECT_EQ(seen.count(RGB(0, 0, 255)), 1u);
}

TEST_F(StatusDisplayTest, FlashRequestedBeforeTheWindowStartsWhenSubclassed) {
    CStatusDisplay display;
    display.SetTextColor(RGB(0, 128, 0));
    display.SetTextFlashColors(RGB(255, 0, 0), RGB(0, 0, 255));
    display.StartFlash(FLASH_TEXT, 40);
    ASSERT_TRUE(display.Attach(styled));
    std::set<COLORREF> seen;
    for (int i = 0; i < 30; ++i) {
        Pump(10);
        seen.insert(Ask(styled, 6).text);
    }
    EXPECT_EQ(seen, (std::set<COLORREF>{RGB(255, 0, 0), RGB(0, 0, 255)}));

    // Destroyed while flashing: the control lets go of its window.
    ::DestroyWindow(styled);
    Pump(100);
    EXPECT_EQ(display.GetHwnd(), nullptr);
}

// Exposes the height setting of the styled edit to the test.
class TallStyledEdit : public CStyledEdit {
public:
    void SetHeight(int height) { m_nFontHeight = height; }
};

TEST_F(StatusDisplayTest, FontStylesBuildOnEachOther) {
    CStatusDisplay display;
    display.SetFontStyle(FS_BOLD, 0, false);  // kept until the window is there
    ASSERT_TRUE(display.Attach(styled));
    EXPECT_EQ(FontOf(styled).lfWeight, FW_BOLD);

    display.SetFontStyle(FS_ITALIC | FS_UNDERLINE, 0, true);
    LOGFONTA font = FontOf(styled);
    EXPECT_EQ(font.lfWeight, FW_BOLD);  // still bold: built on the previous font
    EXPECT_TRUE(font.lfItalic);
    EXPECT_TRUE(font.lfUnderline);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(font.lfHeight, -16);

    display.SetFontStyle(FS_BOLD | FS_STRIKEOUT, FS_BOLD | FS_UNDERLINE, true);  // removed wins
    font = FontOf(styled);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_TRUE(font.lfItalic);
    EXPECT_FALSE(font.lfUnderline);
    EXPECT_TRUE(font.lfStrikeOut);

    // The plain edit's font is never touched.
    EXPECT_EQ(FontOf(plain).lfWeight, FW_NORMAL);
    EXPECT_FALSE(FontOf(plain).lfItalic);

    TallStyledEdit tall;
    tall.SetHeight(-30);
    ASSERT_TRUE(tall.Attach(plain));
    EXPECT_EQ(FontOf(plain).lfHeight, -30);
    EXPECT_EQ(FontOf(plain).lfWeight, FW_NORMAL);
}

TEST_F(StatusDisplayTest, ControlWithoutAFontKeepsTheSystemFont) {
    HWND bare = MakeEdit(110, false);
    CStatusDisplay display;
    ASSERT_TRUE(display.Attach(bare));
    display.SetFontStyle(FS_BOLD, 0, true);
    EXPECT_EQ(::SendMessageA(bare, WM_GETFONT, 0, 0), 0);
}

int TextWidth(HWND edit, const std::string& text) {
    HDC dc = ::GetDC(edit);
    const HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(edit, WM_GETFONT, 0, 0)));
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    ::SelectObject(dc, previous);
    ::ReleaseDC(edit, dc);
    return extent.cx;
}

int LayoutWidth(HWND edit) {
    RECT rect{};
    ::SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return rect.right - rect.left;
}

void SetWidth(HWND edit, int width) {
    ::SetWindowPos(edit, nullptr, 0, 0, width, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int ToolTipWindowsOfThisThread() {
    int count = 0;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM context) -> BOOL {
            char className[64] = "";
            ::GetClassNameA(window, className, sizeof className);
            if (lstrcmpiA(className, TOOLTIPS_CLASSA) == 0) ++*reinterpret_cast<int*>(context);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST_F(StatusDisplayTest, FittedTextFollowsTheFieldsWidthAndFontUntilAnotherTextIsSet) {
    const std::string head = "OUTCOME ( ";
    const std::string value = "a reason far too long for a field of this width, in words that go on and on and on";
    const std::string tail = " )";
    const std::string whole = head + value + tail;
    CStatusDisplay display;
    ASSERT_TRUE(display.Attach(styled));
    display.SetFittedText(head, value, tail);
    // Shortened to the field: the start of the value, then "...".
    const std::string narrow = ui::GetText(styled);
    ASSERT_LT(narrow.size(), whole.size());
    EXPECT_EQ(narrow.rfind(head, 0), 0u) << narrow;
    EXPECT_EQ(narrow.substr(narrow.size() - 5), "... )") << narrow;
    EXPECT_EQ(value.rfind(narrow.substr(head.size(), narrow.size() - head.size() - 5), 0), 0u) << narrow;
    EXPECT_LE(TextWidth(styled, narrow), LayoutWidth(styled));
    EXPECT_EQ(ui::ToolTipText(styled).value_or("(none)"), whole);

    // Wide enough for everything, then narrow again; a larger font takes
    // more room.
    SetWidth(styled, TextWidth(styled, whole) + 40);
    EXPECT_EQ(ui::GetText(styled), whole);
    SetWidth(styled, 380);
    EXPECT_EQ(ui::GetText(styled), narrow);
    win::UniqueFont larger(::CreateFontA(-24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, 0, "Arial"));
    ::SendMessageA(styled, WM_SETFONT, reinterpret_cast<WPARAM>(larger.get()), TRUE);
    const std::string shorter = ui::GetText(styled);
    EXPECT_LT(shorter.size(), narrow.size()) << shorter;
    EXPECT_LE(TextWidth(styled, shorter), LayoutWidth(styled));
    ::SendMessageA(styled, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);

    // Too narrow for any of the value: its place is kept by the ellipsis.
    SetWidth(styled, TextWidth(styled, head + "..." + tail));
    EXPECT_EQ(ui::GetText(styled), head + "..." + tail);

    // Another text is shown as it is, whatever the width, and is the tip.
    ::SetWindowTextA(styled, "PLAIN TEXT");
    SetWidth(styled, 380);
    EXPECT_EQ(ui::GetText(styled), "PLAIN TEXT");
    EXPECT_EQ(ui::ToolTipText(styled).value_or("(none)"), "PLAIN TEXT");
    // A blank field has no tip.
    ::SetWindowTextA(styled, " ");
    EXPECT_FALSE(ui::ToolTipText(styled).has_value());
    display.SetFittedText("A", "", "B");
    EXPECT_EQ(ui::GetText(styled), "AB");
    EXPECT_EQ(ui::ToolTipText(styled).value_or("(none)"), "AB");
}

TEST_F(StatusDisplayTest, TheTooltipGoesWithTheFieldOrTheControlObject) {
    const int before = ToolTipWindowsOfThisThread();
    {
        CStatusDisplay display;
        ASSERT_TRUE(display.Attach(plain));
        display.SetFittedText("X", "Y", "Z");
        EXPECT_EQ(ToolTipWindowsOfThisThread(), before + 1);
    }
    EXPECT_EQ(ToolTipWindowsOfThisThread(), before);
    EXPECT_EQ(ui::GetText(plain), "XYZ");  // the field stays

    CStatusDisplay display;
    ASSERT_TRUE(display.Attach(styled));
    ::SetWindowTextA(styled, "TIP");
    EXPECT_EQ(ToolTipWindowsOfThisThread(), before + 1);
    ::DestroyWindow(styled);
    Pump(50);
    EXPECT_EQ(ToolTipWindowsOfThisThread(), before);
    EXPECT_EQ(display.GetHwnd(), nullptr);
}

}  // namespace
