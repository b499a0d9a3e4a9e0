// A control whose window procedure this program extends.
//
// Attach() subclasses an existing dialog item with SetWindowSubclass and routes
// its messages to the virtual WindowProc. The dialog reflects the colour
// requests of such a control back to it as kReflectedCtlColor, so a control
// chooses its own colours.
#pragma once

#include "window/Control.h"

#include <commctrl.h>

namespace win {

// Colour request reflected from the parent to the control itself.
// wParam: the control's device context; lParam: the kind of control asking,
// 0 message box, 1 edit, 2 list box, 3 button, 4 dialog, 5 scroll bar, 6 static.
// The control answers with a brush, or 0 to leave the colours to the system.
constexpr UINT kReflectedCtlColor = 0xBC19;

class CSubclassedControl : public CControl {
public:
    ~CSubclassedControl() override;

    // Runs PreSubclassWindow, then routes the control's messages here.
    bool Attach(HWND hwnd) override;
    // Gives the control back its own window procedure.
    void Detach();

    // The object subclassing `hwnd`, or null.
    static CSubclassedControl* FromHandle(HWND hwnd);

    // The window has moved to a monitor of another DPI (told by the dialog
    // that holds the control, from its WM_DPICHANGED). A control that draws
    // or keeps fonts of its own rescales them; the default does nothing.
    virtual void OnDpiChanged(UINT /*dpi*/) {}

protected:
    // Called once the object is bound, before messages arrive.
    virtual void PreSubclassWindow() {}
    // Messages of the control. The default hands them on unchanged.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The original processing of a message.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR refData);
    bool m_subclassed = false;
};

}  // namespace win
