// The System Updates window: a device-type filter, the systems found under
// the configuration's system path that pass it, and Run, which runs the
// upgrade batch file of the chosen system's type. The window stays open.
//
// Its owner hands it the install directory and the configuration file's path.
#pragma once

#include "history/CRunHistory.h"
#include "catalogue/CUtilityCatalogue.h"
#include "shared/AppIcons.h"
#include "window/ComboBox.h"
#include "window/DialogBase.h"

#include <string>

class CUpdateSystemDlg : public win::CDialogBase {
public:
    CUpdateSystemDlg(const std::string& installDirectory, const std::string& configurationPath,
                     HWND parent = nullptr);
    // Every run of the window's batch file is recorded there (none when null).
    void SetRunHistory(CRunHistory* history) { m_history = history; }

protected:
    BOOL OnInitDialog() override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnCommand(UINT id, UINT code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnOK() override;

private:
    void FillFilterList();
    // Lists the entries of systemPath that pass the filter. Leaves the
    // process's current directory at the parent of systemPath.
    void FillSystemList(const std::string& systemPath);
    void OnFilterChange();

    std::string m_strInstallDir;
    std::string m_strConfigurationPath;
    CUtilityCatalogue m_catalogue;
    std::string m_strFilter;
    win::CComboBox m_comboFilter;
    win::CComboBox m_comboSystem;
    AppIcons m_hIcon;

    CRunHistory* m_history = nullptr;
};
