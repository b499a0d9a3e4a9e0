// The Install Application Programs window: the application packages named in
// the configuration file, the batch files of the chosen package's directory
// in the install source, and Setup, which runs the chosen batch file from
// that directory. The window stays open.
//
// Its owner hands it the install directory and the configuration file's path.
#pragma once

#include "history/CRunHistory.h"
#include "catalogue/CUtilityCatalogue.h"
#include "shared/AppIcons.h"
#include "window/ComboBox.h"
#include "window/DialogBase.h"

#include <string>

class CInstallAppsDlg : public win::CDialogBase {
public:
    CInstallAppsDlg(const std::string& installDirectory, const std::string& configurationPath,
                    HWND parent = nullptr);
    // Every run of the window's batch file is recorded there (none when null).
    void SetRunHistory(CRunHistory* history) { m_history = history; }

protected:
    BOOL OnInitDialog() override;
    void OnCommand(UINT id, UINT code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnOK() override;

private:
    void FillProgramList();
    // Lists the names containing ".bat" in directory\package. When that
    // directory cannot be listed, the list and the chosen batch file stay; an
    // empty package lists nothing and chooses nothing.
    void FillBatchList(const std::string& directory, const std::string& package);
    void OnProgramChange();
    void OnBatchChange();

    std::string m_strInstallDir;
    std::string m_strConfigurationPath;
    win::CComboBox m_comboBatch;
    win::CComboBox m_comboProgram;
    CUtilityCatalogue m_catalogue;
    std::string m_strProgram;
    std::string m_strBatch;
    AppIcons m_hIcon;

    CRunHistory* m_history = nullptr;
};
