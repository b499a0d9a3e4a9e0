// The Install window: call letters and a system type, and Run, which creates
// the next numbered system for them and runs its setup batch file. The window
// stays open, so several systems can be installed in turn.
//
// Its owner hands it the install directory, which the install procedure
// leaves in lower case.
#pragma once

#include "history/CRunHistory.h"
#include "shared/AppIcons.h"
#include "window/ComboBox.h"
#include "window/DialogBase.h"
#include "window/EditControl.h"

#include <string>

class CInstallSystemDlg : public win::CDialogBase {
public:
    explicit CInstallSystemDlg(std::string& installDirectory, HWND parent = nullptr);
    // Every run of the window's batch file is recorded there (none when null).
    void SetRunHistory(CRunHistory* history) { m_history = history; }

protected:
    BOOL OnInitDialog() override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnCommand(UINT id, UINT code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void FillSystemTypes();
    void OnRun();

    // The owner's install directory.
    std::string& m_strInstallDir;
    win::CEditControl m_editCallLetters;
    win::CComboBox m_comboSystemType;
    win::CControl m_buttonRun;
    AppIcons m_hIcon;

    CRunHistory* m_history = nullptr;
};
