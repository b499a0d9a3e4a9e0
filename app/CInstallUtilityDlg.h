// The main window: the install directory (typed or browsed, remembered in the
// settings file) and the four buttons that open the program's other windows.
#pragma once

#include "controls/CColorLabel.h"
#include "shared/AppIcons.h"
#include "window/DialogBase.h"
#include "window/EditControl.h"
#include "window/UniqueHandle.h"

#include <optional>
#include <string>

class CInstallUtilityApp;

class CInstallUtilityDlg : public win::CDialogBase {
public:
    // `app` keeps the install directory and the platform; it outlives the window.
    explicit CInstallUtilityDlg(CInstallUtilityApp& app, HWND parent = nullptr);

    // True when a process whose executable is "Nfs_serv.EXE" runs; never on a
    // platform outside the NT family.
    static bool IsNfsServerRunning(DWORD platformId);

protected:
    BOOL OnInitDialog() override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnCommand(UINT id, UINT code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void OnSysCommand(WPARAM command);
    void OnPaint();
    // The directory as the program keeps it: absolute, a relative one taken
    // from the program's own directory.
    std::string TakenDirectory(const std::string& directory) const;
    // Takes the edit's text: made absolute, and shown so in the edit.
    std::string TakeEditedDirectory();
    void CommitInstallDirectory();
    void OnBrowse();
    void OnInstallSystem();
    void OnUpdateSystem();
    void OnUtilities();
    void OnInstallApps();
    // Checks that the install directory is set and its device-types file opens.
    bool CheckInstallDirectory();
    bool CheckDeviceTypesFile(const std::string& fileName);
    // Saves the directory in the settings file. A failure is said once per
    // directory, so that leaving the edit again does not repeat it.
    void SaveInstallDirectory(const std::string& directory);

    CInstallUtilityApp& m_app;
    std::string m_strSettingsPath;
    std::string m_strConfigurationPath;
    std::string m_strProgramDirectory;
    CColorLabel m_labelExample;
    win::CEditControl m_editInstallDir;
    AppIcons m_hIcon;
    // The directory whose save failed and was reported, if any.
    std::optional<std::string> m_strUnsavedDirectory;
};
