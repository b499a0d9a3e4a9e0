#include "utilities/CUtilitiesDlg.h"

#include "catalogue/PathHelpers.h"
#include "history/RunHistoryMenu.h"
#include "resources/resource.h"
#include "shared/ConfigurationFolder.h"
#include "shared/ProgramPath.h"
#include "shared/SystemLibrary.h"
#include "shared/SystemName.h"
#include "utilities/ResultFileText.h"
#include "utilities/SystemFilter.h"
#include "utilities/UtilityMessages.h"
#include "utilities/VersionNames.h"
#include "window/AppMessageBox.h"
#include "window/TextConversion.h"

#include <algorithm>

namespace {

const char* const kNoSystemsMessage = "There were no system devices for this filter selection.";

// Status field colours of a run.
constexpr COLORREF kRunningTextColor = RGB(0, 128, 0);
constexpr COLORREF kFlashRed = RGB(255, 0, 0);
constexpr COLORREF kFlashBackground = RGB(238, 238, 238);
constexpr COLORREF kFailureTextColor = RGB(255, 0, 0);
// A completed run keeps the green of its launch.
constexpr COLORREF kCompletedTextColor = kRunningTextColor;
// Most text given to the message pane at a time: its layout takes well
// under 100 ms, and fewer, larger changes cost the control less in all.
constexpr std::size_t kPaneChangeBytes = 32 * 1024;
// Room left and right of the pane's text, in pixels at 96 DPI.
constexpr int kPaneTextMargin = 4;

// Why a run is recorded as left running when Windows ends the session.
const char* const kSessionEndedDetail = "Windows ended the session during the run";

// Loads the library of the message pane's control class from the system
// directory, once: the window's template names the class, so it is there
// before any Utilities window is made, and stays until the program ends.
void LoadPaneLibrary() {
    static const win::UniqueModule library(LoadSystemLibrary(win::CRichEditControl::kLibraryName));
}

bool IsSelfOrChild(HWND dialog, HWND hwnd) { return hwnd == dialog || ::IsChild(dialog, hwnd) != FALSE; }

std::string InDirectory(const std::string& directory, const char* name) {
    const bool separated = !directory.empty() && (directory.back() == '\\' || directory.back() == '/');
    return directory + (separated ? "" : "\\") + name;
}

}  // namespace

CUtilitiesDlg::CUtilitiesDlg(CLaunchRecords& launches, CRunHistory* history, HWND parent)
    : CDialogBase(IDD_UTILITIES, parent), m_run(launches, history, *this) {
    LoadPaneLibrary();
}

std::string CUtilitiesDlg::ConfigurationPath() const { return ConfigurationFilePath(); }

BOOL CUtilitiesDlg::OnInitDialog() {
    Bind(m_comboFilter, IDC_FILTER);
    Bind(m_comboSystem, IDC_SYSTEM_LIST);
    Bind(m_comboVersion, IDC_VERSION_LIST);
    Bind(m_staticVersion, IDC_VERSION_LABEL);
    Bind(m_editStatus, IDC_STATUS);
    Bind(m_editMessages, IDC_MESSAGES);

    m_bSoftwareVersion = m_bFirmwareVersion = m_bSetVersion = m_bSingleFirmwareVersion = false;

    m_hIcon.SetOn(GetHwnd());
    AppendRunHistoryMenuItem(GetHwnd());

    m_crText = RGB(0, 0, 0xAA);
    m_crBackground = RGB(0xEE, 0xEE, 0xEE);
    m_brush.reset(::CreateSolidBrush(m_crBackground));

    m_strAppDir = GetProgramPath();
    StripToDirectory(m_strAppDir);
    m_run.SetHostWindow(GetHwnd());
    m_run.SetHomeDirectory(m_strAppDir);

    // No system is chosen yet, so no operation applies.
    m_catalogue.Read(ConfigurationPath(), m_strDeviceType, Utf8FromAnsi);
    m_run.SetTimeOutTicks(m_catalogue.timerTicks);
    SetGovernedButtons(false);
    m_comboVersion.Enable(false);
    m_staticVersion.Enable(false);

    FillFilterList();
    FillSystemList(m_catalogue.systemPath);

    // Blue on the window's grey, like the status line, with the margins of
    // an edit control in the window's font.
    m_editMessages.SetColors(m_crText, m_crBackground);
    m_editMessages.SetTextMargins(kPaneTextMargin);

    m_editStatus.SetFontStyle(FS_BOLD, 0, true);
    m_editStatus.SetTextColor(m_crText);
    m_editStatus.SetBkColor(m_crBackground);
    return TRUE;
}

void CUtilitiesDlg::SetGovernedButtons(bool followCatalogue) {
    const int governed = std::min<int>(std::max<int>(m_catalogue.operationCount, 0), kOperationCount);
    for (int position = 0; position < governed; ++position) {
        HWND button = GetItem(kOperationControls[position].controlId);
        ::EnableWindow(button, followCatalogue && m_catalogue.entries[position].enabled ? TRUE : FALSE);
        ::SendMessageW(button, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void CUtilitiesDlg::FillFilterList() {
    m_comboFilter.ResetContent();
    const int count = std::min<int>(m_catalogue.deviceTypeCount, CUtilityCatalogue::kMaxDeviceTypes);
    for (int slot = 0; slot < count; ++slot) m_comboFilter.AddString(m_catalogue.deviceTypes[slot]);
    // The empty entry sorts first; the first code is the initial filter.
    // Without codes there is no filter and nothing will be listed.
    if (m_comboFilter.GetCount() >= 2) {
        m_comboFilter.SetCurSel(1);
        m_strFilter = m_comboFilter.GetItemText(1);
    } else {
        m_strFilter.clear();
    }
}

void CUtilitiesDlg::FillSystemList(const std::string& directory) {
    m_comboSystem.ResetContent();
    // Listed by its full path: the process's current directory is not
    // touched (a run's program and the run's end rely on it).
    const DWORD attributes =
        directory.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(WideFromUtf8(directory).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        if (m_comboFilter.GetCount() >= 2) {
            const std::vector<std::string> codes = DeviceTypeCodes(m_catalogue);
            WIN32_FIND_DATAW found{};
            win::UniqueFindHandle search(::FindFirstFileW(WideFromUtf8(InDirectory(directory, "*.*")).c_str(), &found));
            if (search) {
                do {
                    const std::string name = Utf8FromWide(found.cFileName);
                    if (name == "." || name == "..") continue;
                    if (IsListedUnderFilter(name, m_strFilter, codes)) m_comboSystem.AddString(name);
                } while (::FindNextFileW(search.get(), &found));
            }
        }
    }
    if (m_comboSystem.GetCount() <= 0) win::AppMessageBox(kNoSystemsMessage, MB_OK);
    SetGovernedButtons(false);
}

void CUtilitiesDlg::OnFilterChange() {
    m_strFilter = m_comboFilter.GetSelectedText();
    FillSystemList(m_catalogue.systemPath);
}

void CUtilitiesDlg::OnSystemChange() {
    const std::string name = m_comboSystem.GetText();
    m_strDeviceType = SystemTypeFromName(name);
    m_catalogue.Read(ConfigurationPath(), m_strDeviceType, Utf8FromAnsi);
    m_run.SetTimeOutTicks(m_catalogue.timerTicks);
    SetGovernedButtons(true);

    // Telnet Connection becomes the chosen operation, even when it does not apply.
    ::SendMessageW(GetItem(IDC_TELNET_CONNECTION), BM_SETCHECK, BST_CHECKED, 0);
    if (const OperationControl* telnet = FindOperationControl(IDC_TELNET_CONNECTION)) SelectOperation(*telnet);

    ClearStatusAndMessages();
    m_comboVersion.ResetContent();
    // Installed systems are always reached under the fixed root, whatever the
    // configuration file's system path says.
    m_strSystemDir = SystemDirectoryPath(name);
}

void CUtilitiesDlg::ClearStatusAndMessages() {
    m_editStatus.SetText(" ");
    m_editMessages.SetText(" ");
    m_bPaneHoldsRun = false;
    m_nPaneRetract = 0;
    m_strPaneBacklog.clear();
}

void CUtilitiesDlg::SelectOperation(const OperationControl& operation) {
    if (operation.versionKind == VersionKind::None) {
        m_comboVersion.ResetContent();
        m_comboVersion.Enable(false);
        m_staticVersion.Enable(false);
        m_catalogue.FindOperation(operation.displayName, m_strProgramName, m_strDirectory);
    } else {
        m_strVersion.clear();
        m_comboVersion.Enable(true);
        m_staticVersion.Enable(true);
        m_comboVersion.ResetContent();
        m_catalogue.FindOperation(operation.displayName, m_strProgramName, m_strDirectory);
        FillVersionList(VersionSearchPattern(operation.versionKind, m_strSystemDir, m_strDirectory, m_strDeviceType),
                        VersionNamesAreReleaseFiles(operation.versionKind));
    }
    m_bSoftwareVersion = operation.versionKind == VersionKind::Software;
    m_bFirmwareVersion = operation.versionKind == VersionKind::Firmware;
    m_bSetVersion = operation.versionKind == VersionKind::Set;
    m_bSingleFirmwareVersion = operation.versionKind == VersionKind::SingleFirmware;
    m_strOperationName = operation.displayName;
}

void CUtilitiesDlg::FillVersionList(const std::string& pattern, bool releaseNames) {
    m_comboVersion.AddString(kSelectVersion);
    WIN32_FIND_DATAW found{};
    win::UniqueFindHandle search(::FindFirstFileW(WideFromUtf8(pattern).c_str(), &found));
    if (search) {
        do {
            std::string name = Utf8FromWide(found.cFileName);
            if (releaseNames) ReleaseNameToVersion(name);
            m_comboVersion.AddString(name);
        } while (::FindNextFileW(search.get(), &found));
    }
    // Selected by the window itself: no selection notification, so no version
    // is chosen until the engineer picks one.
    const std::wstring selectVersion = WideFromUtf8(kSelectVersion);
    ::SendMessageW(m_comboVersion.GetHwnd(), CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(selectVersion.c_str()));
}

void CUtilitiesDlg::OnVersionChange() {
    m_strVersion = m_comboVersion.GetText();
    RemoveBrackets(m_strVersion);
}

VersionKind CUtilitiesDlg::ChosenVersionKind() const {
    if (m_bSoftwareVersion) return VersionKind::Software;
    if (m_bFirmwareVersion) return VersionKind::Firmware;
    if (m_bSetVersion) return VersionKind::Set;
    if (m_bSingleFirmwareVersion) return VersionKind::SingleFirmware;
    return VersionKind::None;
}

void CUtilitiesDlg::OnExecuteUtility() {
    OperationRequest request;
    if (m_comboSystem.GetCurSel() != CB_ERR) request.system = m_comboSystem.GetText();
    request.systemDir = m_strSystemDir;
    request.deviceType = m_strDeviceType;
    request.operationName = m_strOperationName;
    request.directory = m_strDirectory;
    request.programName = m_strProgramName;
    request.kind = ChosenVersionKind();
    request.version = m_strVersion;
    m_run.Launch(request);
}

void CUtilitiesDlg::ShowRunStatus(const std::string& text, RunStatusLook look) {
    switch (look) {
    case RunStatusLook::Launched:
        // The pane keeps the last run's text until this run's first messages.
        m_bPaneHoldsRun = false;
        m_nPaneRetract = 0;
        m_strPaneBacklog.clear();
        m_editStatus.SetText(text);
        m_editStatus.SetTextColor(kRunningTextColor);
        m_editStatus.SetTextFlashColors(kFlashRed, kFlashBackground);
        m_editStatus.StartFlash(FLASH_TEXT, 0);
        break;
    case RunStatusLook::Progress:
        m_editStatus.SetText(text);
        break;
    case RunStatusLook::Failure:
        m_editStatus.StopFlash(FLASH_TEXT);
        m_editStatus.SetTextColor(kFailureTextColor);
        m_editStatus.SetText(text);
        break;
    }
}

void CUtilitiesDlg::ShowRunOutcome(const std::string& outcome, const std::string& value) {
    // Green for a completed run, the red of the failure texts for an error,
    // whose reason follows in brackets as far as the field has room for it.
    m_editStatus.StopFlash(FLASH_TEXT);
    m_editStatus.SetTextColor(outcome == kOperationCompletedText ? kCompletedTextColor : kFailureTextColor);
    const OutcomeStatusText text = OutcomeStatus(outcome, value);
    if (text.value.empty())
        m_editStatus.SetText(text.head);
    else
        m_editStatus.SetFittedText(text.head, text.value, text.tail);
}

void CUtilitiesDlg::ReplaceRunMessages(const std::string& text) {
    m_strMessages = text;
    ShowPaneText(m_strMessages);
}

void CUtilitiesDlg::ChangeRunMessagesEnd(std::size_t retract, const std::string& text) {
    // Only the end of the pane changes, unless the pane was blanked
    // meanwhile. What the pane gives back is read from the text before the
    // change.
    if (m_bPaneHoldsRun) ChangePaneEnd(retract, text);
    m_strMessages.erase(m_strMessages.size() - std::min(retract, m_strMessages.size()));
    m_strMessages += text;
    if (!m_bPaneHoldsRun) ShowPaneText(m_strMessages);
}

void CUtilitiesDlg::TellAboutRun(const std::string& text, RunNoticeKind kind) {
    win::AppMessageBox(text, kind == RunNoticeKind::Warning ? MB_OK | MB_ICONEXCLAMATION : MB_OK);
}

void CUtilitiesDlg::OnDone() {
    if (m_run.InProgress()) {
        const std::string question =
            "The " + m_run.RunningProgram() + " operation is still in progress.\n Are you sure you want to EXIT?";
        if (win::AppMessageBox(question, MB_YESNO | MB_ICONHAND) != IDYES) return;
    }
    m_run.LeaveRunning(std::string());
    EndDialog(IDCANCEL);
}

void CUtilitiesDlg::OnCancel() { OnDone(); }

void CUtilitiesDlg::OnEndSession() {
    // No message box: the session is ending.
    m_run.OnEndSession(kSessionEndedDetail);
}

void CUtilitiesDlg::ShowPaneText(const std::string& text) {
    m_editMessages.SetText(std::string());
    m_bPaneHoldsRun = true;
    m_nPaneRetract = 0;
    m_strPaneBacklog = text;
    if (!m_bPaneStepping) PaneStep();
}

void CUtilitiesDlg::ChangePaneEnd(std::size_t retract, const std::string& text) {
    // What is taken back (`retract` bytes of the UTF-8 text) comes off the
    // text still waiting first, then off the pane: the end of the pane's text
    // is m_strMessages without the waiting text, and what the pane gives
    // back is counted as the pane counts characters (UTF-16 code units, a
    // line end as one), never in bytes.
    if (retract <= m_strPaneBacklog.size()) {
        m_strPaneBacklog.erase(m_strPaneBacklog.size() - retract);
    } else {
        const std::size_t paneEnd = m_strMessages.size() - std::min(m_strPaneBacklog.size(), m_strMessages.size());
        const std::size_t taken = std::min(retract - m_strPaneBacklog.size(), paneEnd);
        m_nPaneRetract +=
            win::CRichEditControl::CharacterCount(std::string_view(m_strMessages).substr(paneEnd - taken, taken));
        m_strPaneBacklog.clear();
    }
    m_strPaneBacklog += text;
    // While the timer runs, the text waits for its tick.
    if (!m_bPaneStepping) PaneStep();
}

void CUtilitiesDlg::PaneStep() {
    if (!m_bPaneHoldsRun || (m_nPaneRetract == 0 && m_strPaneBacklog.empty())) {
        StopPaneSteps();
        return;
    }
    // While the engineer drags out a selection, the pane waits for the
    // mouse button's release.
    if (::GetCapture() == m_editMessages.GetHwnd()) {
        if (!m_bPaneStepping)
            m_bPaneStepping = ::SetTimer(GetHwnd(), kPaneStepTimerId, kPaneTimerPeriodMs, nullptr) != 0;
        if (m_bPaneStepping) return;
    }
    // A change ends after a line end where it can, never between CR and LF
    // and never inside a character (the pane's text is UTF-8).
    std::size_t length = m_strPaneBacklog.size();
    if (length > kPaneChangeBytes) {
        const std::size_t lineEnd = m_strPaneBacklog.rfind("\r\n", kPaneChangeBytes - 2);
        length = lineEnd != std::string::npos && lineEnd > 0 ? lineEnd + 2 : kPaneChangeBytes;
        if (m_strPaneBacklog[length - 1] == '\r') ++length;
        while (length > 1 && (static_cast<unsigned char>(m_strPaneBacklog[length]) & 0xC0) == 0x80) --length;
    }
    // The next change comes a tick after this one, however soon text comes;
    // a long backlog goes in full changes one after the other (the window
    // still answers between them: timer messages come last).
    const UINT period = m_strPaneBacklog.size() - length >= kPaneChangeBytes ? USER_TIMER_MINIMUM : kPaneTimerPeriodMs;
    m_bPaneStepping = ::SetTimer(GetHwnd(), kPaneStepTimerId, period, nullptr) != 0;
    // Without the timer the pane takes everything now: late is better than
    // never.
    if (!m_bPaneStepping) length = m_strPaneBacklog.size();
    // The pane wraps its lines and keeps the engineer's place: it follows
    // the newest lines only while its view is at the bottom.
    m_editMessages.ReplaceEnd(m_nPaneRetract, m_strPaneBacklog.substr(0, length));
    m_nPaneRetract = 0;
    m_strPaneBacklog.erase(0, length);
}

void CUtilitiesDlg::StopPaneSteps() {
    if (!m_bPaneStepping) return;
    ::KillTimer(GetHwnd(), kPaneStepTimerId);
    m_bPaneStepping = false;
}

void CUtilitiesDlg::OnTimer(UINT_PTR timerId) {
    if (timerId == kPaneStepTimerId) {
        PaneStep();
        return;
    }
    if (timerId == kOperationTimerId) m_run.OnTimeOutTick();
}

BOOL CUtilitiesDlg::OnHelpInfo(const HELPINFO* info) {
    m_helpPopup.Show(GetHwnd(), info->iCtrlId, info->MousePos);
    return TRUE;
}

bool CUtilitiesDlg::OnHelp(const HELPINFO& info) { return OnHelpInfo(&info) != FALSE; }

void CUtilitiesDlg::OnDestroy() {
    // No message box while the window goes.
    m_run.Close();
    m_helpPopup.Close();
}

bool CUtilitiesDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_UTIL_SHOW_TEXT:
        m_run.OnRunEvents();
        return true;
    case WM_SYSCOMMAND:
        if (IsRunHistoryCommand(wParam)) {
            ShowRunHistory(ConfigurationFolder(), GetHwnd());
            return true;
        }
        return CDialogBase::OnMessage(message, wParam, lParam, result);
    case WM_DESTROY:
        OnDestroy();
        return false;
    case WM_QUERYENDSESSION:
        OnEndSession();
        result = TRUE;
        return true;
    case WM_ENDSESSION:
        if (wParam) OnEndSession();
        return true;
    default:
        return CDialogBase::OnMessage(message, wParam, lParam, result);
    }
}

bool CUtilitiesDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN || !IsSelfOrChild(GetHwnd(), msg->hwnd)) return false;
    const int focused = ::GetDlgCtrlID(::GetFocus());
    if (focused == IDC_EXECUTE || focused == IDC_UTILITIES_DONE) return false;  // Enter presses the button
    ::PostMessageW(GetHwnd(), WM_NEXTDLGCTL, 0, 0);
    return true;
}

void CUtilitiesDlg::OnCommand(UINT id, UINT code, HWND control) {
    if (const OperationControl* operation = FindOperationControl(static_cast<int>(id))) {
        if (code == BN_CLICKED) SelectOperation(*operation);
        return;
    }
    switch (id) {
    case IDC_FILTER:
        if (code == CBN_SELCHANGE) OnFilterChange();
        break;
    case IDC_SYSTEM_LIST:
        if (code == CBN_SELCHANGE) OnSystemChange();
        break;
    case IDC_VERSION_LIST:
        if (code == CBN_SELCHANGE) OnVersionChange();
        break;
    case IDC_EXECUTE:
        if (code == BN_CLICKED) OnExecuteUtility();
        break;
    case IDC_UTILITIES_DONE:
        if (code == BN_CLICKED) OnDone();
        break;
    default:
        CDialogBase::OnCommand(id, code, control);
        break;
    }
}

HBRUSH CUtilitiesDlg::OnCtlColor(HDC dc, HWND control, UINT kind) {
    switch (::GetDlgCtrlID(control)) {
    case IDC_SYSTEM_LIST:
    case IDC_VERSION_LIST:
    case IDC_FILTER:
        ::SetBkColor(dc, m_crBackground);
        ::SetTextColor(dc, m_crText);
        return m_brush.get();
    default:
        return CDialogBase::OnCtlColor(dc, control, kind);
    }
}
