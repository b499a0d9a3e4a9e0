// The Utilities window: the engineer narrows the installed systems by device
// type, selects one, chooses one of the 24 operations and, for the burn
// operations, a version. The operation buttons that apply to the selected
// system's type are enabled from the utility configuration file.
#pragma once

#include "catalogue/CUtilityCatalogue.h"
#include "history/CRunHistory.h"
#include "history/RunStopwatch.h"
#include "controls/CStatusDisplay.h"
#include "shared/AppIcons.h"
#include "utilities/CHelpPopup.h"
#include "utilities/CResultPoller.h"
#include "utilities/CRunEventQueue.h"
#include "utilities/OperationControls.h"
#include "utilities/runs/CLaunchRecords.h"
#include "window/ComboBox.h"
#include "window/DialogBase.h"
#include "window/RichEditControl.h"
#include "window/UniqueHandle.h"

#include <memory>
#include <string>

class CUtilitiesDlg : public win::CDialogBase {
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

    // The launch steps after Execute Utility's own checks. Each refusal is
    // shown in a message box and leaves the window as it was.
    // The program file, or an empty text when it may not be started.
    std::string CheckedProgramFile(const std::string& programPath);
    // Deletes the files of an earlier run in `workDir`; false when one is
    // still there.
    bool DeleteEarlierResults(const std::string& workDir);
    // A run that failed, or a launch that got no run going: the status shows
    // `text` in red, steady, and no time-out is left running.
    void ShowFailureText(const std::string& text);

    // The worker's events (WM_UTIL_SHOW_TEXT): those of the current run are
    // applied, any others dropped.
    void OnRunEvents();
    void ApplyRunEvent(const RunEvent& event);
    // The operation time-out: (re)started with its tick count at zero, or stopped.
    void StartTimeOut();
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
    void StopTimeOut();
    // The run in progress is over; the current directory goes back to the
    // program's. Nothing when no run is in progress.
    void EndRun();

    // The run history: the run's record is begun at its launch and written
    // with its first end, together with a copy of its message file; later
    // ends of the same run write nothing.
    void BeginRecord(const std::string& programFile, const std::string& workDir);
    void FinishRecord(const char* outcome, const std::string& detail, bool tellFailure = true);
    // The run in progress when Windows ends the session is recorded as left
    // running before the handler returns.
    void OnEndSession();
    // Shows the history's failure, once (see CRunHistory::TakeFailureToTell).
    void TellHistoryFailure();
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

    // The run of an operation.
    CLaunchRecords& m_launches;
    // The launch record of the latest run that started.
    LaunchRecord m_launch;
    // The working directory and program of the latest run that started.
    std::string m_strWorkDir;
    std::string m_strRunningProgram;
    // Runs are numbered; the worker's events carry the number, so nothing of
    // an earlier run acts on the current one.
    unsigned m_nRun = 0;
    bool m_bInProgress = false;
    bool m_bTimeOutRunning = false;
    // Where the worker queues its events for this window; the worker of the
    // current run shares it.
    std::shared_ptr<CRunEventQueue> m_events = std::make_shared<CRunEventQueue>();
    // The current run's message pane text, and whether the pane shows it (it
    // is blanked when another system is chosen).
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

    CRunHistory* m_history = nullptr;
    // The chosen operation's name, and the record of the run not yet written.
    std::string m_strOperationName;
    RunRecord m_record;
    bool m_bRecordOpen = false;
    // How long the run takes, whatever the clock of the PC does meanwhile.
    RunStopwatch m_stopwatch;
    CResultPoller m_poller;
    int m_nTicks = 0;

    CHelpPopup m_helpPopup;
};
