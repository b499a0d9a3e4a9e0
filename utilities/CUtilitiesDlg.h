// The Utilities window: the engineer narrows the installed systems by device
// type, selects one, chooses one of the 24 operations and, for the burn
// operations, a version. The operation buttons that apply to the selected
// system's type are enabled from the utility configuration file.
#pragma once

#include "catalogue/CUtilityCatalogue.h"
#include "history/CRunHistory.h"
#include "controls/CStatusDisplay.h"
#include "shared/AppIcons.h"
#include "utilities/CHelpPopup.h"
#include "utilities/OperationControls.h"
#include "utilities/runs/CLaunchRecords.h"
#include "utilities/runs/COperationRun.h"
#include "utilities/runs/IRunObserver.h"
#include "window/ComboBox.h"
#include "window/DialogBase.h"
#include "window/RichEditControl.h"
#include "window/UniqueHandle.h"

#include <string>

class CUtilitiesDlg : public win::CDialogBase, private IRunObserver {
public:
    // Every launch is checked against and written into `launches`, the
    // records every copy of the tool shares. Every run is recorded in
    // `history` when one is given.
    explicit CUtilitiesDlg(CLaunchRecords& launches, CRunHistory* history = nullptr, HWND parent = nullptr);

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
    // Escape, the close box and Alt+F4 end the window the way Done does.
    void OnCancel() override;
    // The version kind of the chosen operation (None for the other operations).
    VersionKind ChosenVersionKind() const;

    // The run tells the window what to show (IRunObserver).
    void ShowRunStatus(const std::string& text, RunStatusLook look) override;
    // The end of a run that reported its outcome (kOperationCompletedText or
    // kOperationErrorText) and its result's value, in the outcome's colour.
    void ShowRunOutcome(const std::string& outcome, const std::string& value) override;
    void ReplaceRunMessages(const std::string& text) override;
    void ChangeRunMessagesEnd(std::size_t retract, const std::string& text) override;
    void TellAboutRun(const std::string& text, RunNoticeKind kind) override;

    // The message pane: `text` becomes its whole text, or the end of its
    // text changes (ChangePaneEnd reads the text taken back from
    // m_strMessages, so it comes before m_strMessages changes). The pane
    // takes text at most once per tick of the pane timer, all that waits in
    // one change of up to 32 KB: each change costs the control time of its
    // own, and the window answers between the ticks.
    void ShowPaneText(const std::string& text);
    void ChangePaneEnd(std::size_t retract, const std::string& text);
    void PaneStep();
    void StopPaneSteps();

    // The run in progress when Windows ends the session is recorded as left
    // running before the handler returns.
    void OnEndSession();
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
    win::CRichEditControl m_editMessages;

    // The current run's message pane text (UTF-8), and whether the pane
    // shows it (it is blanked when another system is chosen).
    std::string m_strMessages;
    bool m_bPaneHoldsRun = false;
    // What the pane still has to take: characters to drop from its end (as
    // the pane counts them: a line end is one), then text to add. The pane's
    // text so changed is m_strMessages.
    std::size_t m_nPaneRetract = 0;
    std::string m_strPaneBacklog;
    // Whether the pane timer runs (from a change of the pane until a tick
    // finds nothing waiting).
    bool m_bPaneStepping = false;

    // The chosen operation's name.
    std::string m_strOperationName;
    // The run of the chosen operation; it reports to this window.
    COperationRun m_run;

    CHelpPopup m_helpPopup;
};
