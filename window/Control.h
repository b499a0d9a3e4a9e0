// Non-owning wrappers over dialog controls.
//
// A control object is bound to a dialog item once (CDialogBase::Bind) and then
// forwards one Win32 message per method. The window belongs to the dialog; the
// wrapper never destroys it.
//
// Texts are UTF-8 on this side and UTF-16 on the window's: messages go out
// as wide messages (SendMessageW), so a message that carries a text pointer
// carries a wide one (SendText converts).
#pragma once

#include <windows.h>

#include <string>

namespace win {

// Text of any window, in UTF-8.
std::string GetWindowTextString(HWND hwnd);

class CControl {
public:
    CControl() = default;
    virtual ~CControl() = default;
    CControl(const CControl&) = delete;
    CControl& operator=(const CControl&) = delete;

    HWND GetHwnd() const noexcept { return m_hwnd; }
    int GetId() const noexcept { return m_hwnd ? ::GetDlgCtrlID(m_hwnd) : 0; }

    // Binds the wrapper to an existing control window. Returns false for a null window.
    virtual bool Attach(HWND hwnd);

    std::string GetText() const { return GetWindowTextString(m_hwnd); }
    void SetText(const std::string& text) const;
    void Enable(bool enable) const { ::EnableWindow(m_hwnd, enable ? TRUE : FALSE); }
    bool IsEnabled() const { return ::IsWindowEnabled(m_hwnd) != FALSE; }
    void Invalidate(bool erase = true) const { ::InvalidateRect(m_hwnd, nullptr, erase ? TRUE : FALSE); }
    // A wide message: text pointers in lParam are wchar_t.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageW(m_hwnd, message, wParam, lParam);
    }
    // A message whose lParam is a text: `text` (UTF-8) goes as a wide string.
    LRESULT SendText(UINT message, WPARAM wParam, const std::string& text) const;

protected:
    // Reads an item's text with a length message and a text message
    // (CB_GETLBTEXTLEN/CB_GETLBTEXT, LB_GETTEXTLEN/LB_GETTEXT).
    std::string ItemText(UINT lengthMessage, UINT textMessage, int index) const;

    HWND m_hwnd = nullptr;
};

}  // namespace win
