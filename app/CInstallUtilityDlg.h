// The main window: the install directory (typed or browsed, remembered in the
// settings file) and the four buttons that open the program's other windows.
#pragma once

#include "app/AppIcons.h"
#include "controls/CColorLabel.h"
#include "window/DialogBase.h"
#include "window/EditControl.h"
#include "window/UniqueHandle.h"

#include <string>

class CInstallUtilityDlg : public win::CDialogBase {
public:
    explicit CInstallUtilityDlg(HWND parent = nullptr);

    // True when a process whose executable is "Nfs_serv.EXE" runs.
    static bool IsNfsServerRunning();

protected:
    BOOL OnInitDialog() override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnCommand(UINT id, UINT code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void OnSysCommand(WPARAM command);
    void OnPaint();
    void CommitInstallDirectory();
    void OnBrowse();
    void OnInstallSystem();
    void OnUpdateSystem();
    void OnUtilities();
    void OnInstallApps();
    // Checks that the install directory is set and its device-types file opens.
    bool CheckInstallDirectory();
    bool CheckDeviceTypesFile(const std::string& fileName);
    void SaveInstallDirectory(const std::string& directory) const;

    std::string m_strSettingsPath;
    CColorLabel m_labelExample;
    win::CEditControl m_editInstallDir;
    AppIcons m_hIcon;
};
