// Modal dialog built from a dialog template.
//
// The window is a Unicode window (made and run with the wide functions);
// the texts of its items are UTF-8 on this side (GetItemText, SetItemText).
//
// DoModal() creates the dialog from its template, disables the owner and runs
// the dialog's own message loop, so that every queued message passes through
// PreTranslateMessage before the usual dialog keyboard handling. The loop ends
// with EndDialog(); a WM_QUIT ends it too and is passed on to the outer loop.
//
// Messages reach typed virtual handlers from one dialog procedure; the dialog
// procedure's return protocol (direct results versus DWLP_MSGRESULT) lives only
// in HandleMessage. No exception leaves a handler: one that throws is treated
// as not handled.
//
// Colour requests (WM_CTLCOLOR*) go first to OnCtlColor; by default they are
// reflected to the control when it is a CSubclassedControl (kReflectedCtlColor).
//
// When the window moves to a monitor of another DPI (WM_DPICHANGED), its
// CSubclassedControl children are told the new DPI first; the message then
// goes on to OnMessage and, unless handled there, to the dialog manager, which
// lays the dialog out at the new DPI and hands the other controls the
// dialog's new font.
#pragma once

#include "window/Control.h"

#include <windows.h>

#include <string>

namespace win {

class CDialogBase {
public:
    // `parent` may be null: the window then belongs to the application's
    // window in front (CAppContext::ResolveOwner), which stays disabled while
    // this one runs.
    explicit CDialogBase(UINT templateId, HWND parent = nullptr) noexcept;
    virtual ~CDialogBase();
    CDialogBase(const CDialogBase&) = delete;
    CDialogBase& operator=(const CDialogBase&) = delete;

    // Runs the dialog to its end. Returns the EndDialog value, or -1 when the
    // window could not be created.
    INT_PTR DoModal();
    void EndDialog(INT_PTR result) noexcept;

    HWND GetHwnd() const noexcept { return m_hwnd; }
    UINT GetTemplateId() const noexcept { return m_templateId; }

    // Called once, from DoModal, after the window of any CDialogBase has been
    // created (before it is shown). Tests use it to learn the window.
    using CreatedHook = void (*)(CDialogBase& dialog, void* context);
    static void SetCreatedHook(CreatedHook hook, void* context) noexcept;

protected:
    // Set-up once the controls exist. Return TRUE to let the system place the focus.
    virtual BOOL OnInitDialog() { return TRUE; }
    // Sees every message the modal loop takes from the queue; true means handled.
    virtual bool PreTranslateMessage(MSG* msg);
    // WM_COMMAND. The default sends IDOK to OnOK and IDCANCEL to OnCancel.
    virtual void OnCommand(UINT id, UINT code, HWND control);
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    virtual void OnTimer(UINT_PTR /*timerId*/) {}
    // WM_HELP. Return true when handled.
    virtual bool OnHelp(const HELPINFO& /*info*/) { return false; }
    // WM_CTLCOLOR*: `kind` 0 message box ... 6 static (as kReflectedCtlColor).
    // Return a brush, or null for the system's colours.
    virtual HBRUSH OnCtlColor(HDC dc, HWND control, UINT kind);
    // Every other message. Set `result` and return true when handled.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    HWND GetItem(int id) const noexcept { return ::GetDlgItem(m_hwnd, id); }
    std::string GetItemText(int id) const { return GetWindowTextString(GetItem(id)); }
    void SetItemText(int id, const std::string& text) const;
    // Binds a control object to dialog item `id`.
    bool Bind(CControl& control, int id) { return control.Attach(GetItem(id)); }
    // Centres the window on its owner (on the work area when it has none).
    // Done automatically after OnInitDialog unless that placed the window.
    void CenterOnOwner() const;
    // Moves the focus as the dialog manager does (WM_NEXTDLGCTL).
    void NextDialogControl() const { ::SendMessageW(m_hwnd, WM_NEXTDLGCTL, 0, 0); }

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void TellControlsTheDpi(UINT dpi) const;

    UINT m_templateId;
    HWND m_parent;
    HWND m_hwnd = nullptr;
    bool m_ended = false;
    INT_PTR m_result = IDCANCEL;
};

}  // namespace win
