// The Install window: call letters and a system type, and Run, which creates
// the next numbered system for them and runs its setup batch file. The window
// stays open, so several systems can be installed in turn.
#pragma once

#include "app/AppIcons.h"
#include "window/ComboBox.h"
#include "window/DialogBase.h"
#include "window/EditControl.h"

class CInstallSystemDlg : public win::CDialogBase {
public:
    explicit CInstallSystemDlg(HWND parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnCommand(UINT id, UINT code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void FillSystemTypes();
    void OnRun();

    win::CEditControl m_editCallLetters;
    win::CComboBox m_comboSystemType;
    win::CControl m_buttonRun;
    AppIcons m_hIcon;
};
