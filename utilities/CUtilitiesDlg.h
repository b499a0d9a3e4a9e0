// The Utilities window: the engineer narrows the installed systems by device
// type, selects one, chooses one of the 24 operations and, for the burn
// operations, a version. The operation buttons that apply to the selected
// system's type are enabled from the utility configuration file.
#pragma once

#include "catalogue/CUtilityCatalogue.h"
#include "controls/CStatusDisplay.h"
#include "utilities/OperationControls.h"
#include "window/ComboBox.h"
#include "window/DialogBase.h"
#include "window/EditControl.h"
#include "window/UniqueHandle.h"

#include <string>

class CUtilitiesDlg : public win::CDialogBase {
public:
    explicit CUtilitiesDlg(HWND parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnCommand(UINT id, UINT code, HWND control) override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT kind) override;

    // Selection (device-type filter, system list).
    void FillFilterList();
    void FillSystemList(const std::string& directory);
    void OnFilterChange();
    void OnSystemChange();

    // Operation choice and version list.
    void SelectOperation(const OperationControl& operation);
    void FillVersionList(const std::string& pattern, bool releaseNames);
    void OnVersionChange();

    // Launch and end of the window.
    void OnExecuteUtility();
    void OnDone();

    // Sets the status line and the message pane to a single blank.
    void ClearStatusAndMessages();
    // Enables (or disables) and unchecks the buttons governed by the catalogue.
    void SetGovernedButtons(bool followCatalogue);
    std::string ConfigurationPath() const;

    CUtilityCatalogue m_catalogue;
    std::string m_strAppDir;
    std::string m_strFilter;
    std::string m_strDeviceType;
    std::string m_strSystemDir;
    std::string m_strProgramName;
    std::string m_strDirectory;
    std::string m_strVersion;
    bool m_bSoftwareVersion = false;
    bool m_bFirmwareVersion = false;
    bool m_bSetVersion = false;
    bool m_bSingleFirmwareVersion = false;

    win::UniqueIcon m_hIcon;
    win::UniqueIcon m_hSmallIcon;
    COLORREF m_crText = RGB(0, 0, 0xAA);
    COLORREF m_crBackground = RGB(0xEE, 0xEE, 0xEE);
    win::UniqueBrush m_brush;

    win::CComboBox m_comboFilter;
    win::CComboBox m_comboSystem;
    win::CComboBox m_comboVersion;
    win::CControl m_staticVersion;
    CStatusDisplay m_editStatus;
    win::CEditControl m_editMessages;
};
