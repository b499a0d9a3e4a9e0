// The Utilities window: the engineer narrows the installed systems by device
// type, selects one, chooses one of the 24 operations and, for the burn
// operations, a version. The operation buttons that apply to the selected
// system's type are enabled from the utility configuration file.
#pragma once

#include "catalogue/CUtilityCatalogue.h"
#include "controls/CStatusDisplay.h"
#include "shared/AppIcons.h"
#include "utilities/CHelpPopup.h"
#include "utilities/CResultPoller.h"
#include "utilities/OperationControls.h"
#include "window/ComboBox.h"
#include "window/DialogBase.h"
#include "window/EditControl.h"
#include "window/UniqueHandle.h"

#include <atomic>
#include <string>

class CUtilitiesDlg : public win::CDialogBase {
public:
    explicit CUtilitiesDlg(HWND parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnCommand(UINT id, UINT code, HWND control) override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT kind) override;
    void OnTimer(UINT_PTR timerId) override;
    bool OnHelp(const HELPINFO& info) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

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
    // The version kind of the chosen operation (None for the other operations).
    VersionKind ChosenVersionKind() const;

    // The worker's messages (UtilityMessages.h).
    void OnStopFlash(LPARAM parts);
    void OnStopTimer(LPARAM timerId);
    void OnStartTimer();
    void OnShowText(WPARAM text, LPARAM kind);
    // Help popup of an operation button (F1, or the caption's help button).
    BOOL OnHelpInfo(const HELPINFO* info);
    // The window goes: the worker is stopped and waited for, texts still
    // queued for the window are freed.
    void OnDestroy();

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

    AppIcons m_hIcon;
    COLORREF m_crText = RGB(0, 0, 0xAA);
    COLORREF m_crBackground = RGB(0xEE, 0xEE, 0xEE);
    win::UniqueBrush m_brush;

    win::CComboBox m_comboFilter;
    win::CComboBox m_comboSystem;
    win::CComboBox m_comboVersion;
    win::CControl m_staticVersion;
    CStatusDisplay m_editStatus;
    win::CEditControl m_editMessages;

    // The run of an operation.
    std::string m_strWorkDir;
    std::string m_strProgramPath;
    std::string m_strRunningProgram;
    // The worker of the current run; it shares the in-progress flag and the
    // timer identifier with the window, and holds the stop request.
    CResultPoller m_poller;
    std::atomic<bool>& m_bInProgress = m_poller.State().inProgress;
    std::atomic<UINT_PTR>& m_nTimerId = m_poller.State().timerId;
    int m_nTicks = 0;

    CHelpPopup m_helpPopup;
};
