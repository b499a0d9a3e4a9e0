// The main window: the install directory (typed or browsed, remembered in the
// settings file) and the four buttons that open the program's other windows.
#pragma once

#include "controls/CColorLabel.h"
#include "history/CRunHistoryDlg.h"
#include "shared/AppIcons.h"
#include "window/DialogBase.h"
#include "window/EditControl.h"
#include "window/UniqueHandle.h"

#include <optional>
#include <string>

class CInstallUtilityApp;

class CInstallUtilityDlg : public win::CDialogBase {
public:
    // Opens a folder (its path in UTF-8); an empty text, or why it could not.
    using FolderOpener = CRunHistoryDlg::Opener;

    // `app` keeps the install directory and the platform; it outlives the
    // window. `opener` opens the configuration folder for its system-menu
    // item (the shell's "open" unless a test gives another).
    explicit CInstallUtilityDlg(CInstallUtilityApp& app, HWND parent = nullptr,
                                FolderOpener opener = &CRunHistoryDlg::ShellOpen);

    // True when a process whose executable is "Nfs_serv.EXE" runs; never on a
    // platform outside the NT family.
    static bool IsNfsServerRunning(DWORD platformId);

protected:
    BOOL OnInitDialog() override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnCommand(UINT id, UINT code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnTimer(UINT_PTR timerId) override;
    void OnCancel() override;

private:
    void OnSysCommand(WPARAM command);
    // "Open Configuration Folder": the folder of the configuration in use.
    void OnOpenConfigurationFolder();
    void OnPaint();
    // The directory as the program keeps it: without outer blanks and
    // surrounding quotes (DirectoryFromText), absolute, a relative one taken
    // from the program's own directory.
    std::string TakenDirectory(const std::string& directory) const;
    // Takes the edit's text: made absolute, and shown so in the edit.
    std::string TakeEditedDirectory();
    void CommitInstallDirectory();
    // The directory in the edit, as it would be taken, when it exists;
    // otherwise empty.
    std::string BrowseStartFolder() const;
    void OnBrowse();
    void OnInstallSystem();
    void OnUpdateSystem();
    void OnUtilities();
    void OnInstallApps();
    // True when the configuration file in use is there; otherwise says
    // which file is missing, where it goes and where the sample is.
    bool CheckConfiguration();
    // Checks that the install directory is set, is no network share and its
    // device-types file opens.
    bool CheckInstallDirectory();
    bool CheckDeviceTypesFile(const std::string& fileName);
    // Saves the directory in the settings file. A failure is said once per
    // directory, so that leaving the edit again does not repeat it, and
    // after the input that moved the focus (ShowAfterInput).
    void SaveInstallDirectory(const std::string& directory);
    // Shows `text` once the input being handled (the click that took the
    // focus from the edit) has been handled.
    void ShowAfterInput(std::string text);
    void ShowPendingMessage();

    CInstallUtilityApp& m_app;
    FolderOpener m_openFolder;
    std::string m_strSettingsPath;
    std::string m_strConfigurationPath;
    std::string m_strProgramDirectory;
    CColorLabel m_labelExample;
    win::CEditControl m_editInstallDir;
    AppIcons m_hIcon;
    // The directory whose save failed and was reported, if any.
    std::optional<std::string> m_strUnsavedDirectory;
    // The message waiting for ShowAfterInput's timer, if any.
    std::optional<std::string> m_strPendingMessage;
};
