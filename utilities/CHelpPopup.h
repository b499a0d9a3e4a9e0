// The help popup of an operation button: its help text (the string resource
// with the button's identifier) in a small window below the mouse position,
// dark red bold Arial on pale yellow, closed by the next click or key.
//
// The HTML Help library's text popup is used where the library offers one;
// where it does not, the popup is a window of this class with the same text,
// colours, font and place, sized for the DPI of the window that asked (it
// answers WM_GETFONT with the font it draws in).
#pragma once

#include "window/UniqueHandle.h"

#include <windows.h>

#include <string>

class CHelpPopup {
public:
    static constexpr COLORREF kTextColor = RGB(205, 92, 92);
    static constexpr COLORREF kBackgroundColor = RGB(255, 255, 208);
    // Window class of the popup shown when HTML Help shows none.
    static constexpr char kWindowClass[] = "TarselHelpPopup";

    CHelpPopup() = default;
    ~CHelpPopup();
    CHelpPopup(const CHelpPopup&) = delete;
    CHelpPopup& operator=(const CHelpPopup&) = delete;

    // The help text of a control (UTF-8); empty when it has none.
    static std::string LoadHelpText(int controlId);

    // Shows the help text of `controlId` at `at` (screen coordinates) for a
    // window of `owner`. False, showing nothing, when the control has no text.
    bool Show(HWND owner, int controlId, POINT at);

    // The popup window of this class while it is open (null when none is
    // open, or when HTML Help showed the text).
    HWND GetPopupWindow() const noexcept { return m_hwnd; }
    void Close() noexcept;

private:
    bool ShowOwnPopup(HWND owner, const std::string& text, POINT at);
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();

    HWND m_hwnd = nullptr;
    std::wstring m_text;
    win::UniqueFont m_font;
    win::UniqueBrush m_background;
    // Room between the border and the text at the popup's DPI.
    int m_marginX = 0;
    int m_marginY = 0;
};
