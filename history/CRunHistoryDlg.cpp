#include "history/CRunHistoryDlg.h"

#include "history/CMappedFile.h"
#include "history/HistoryFileNames.h"
#include "window/TextConversion.h"
#include "resources/resource.h"
#include "shared/SystemName.h"
#include "window/AppMessageBox.h"
#include "window/Dpi.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string_view>

namespace {

// Text colour of the runs that did not end well.
constexpr COLORREF kWarningTextColor = RGB(192, 0, 0);
const char* const kAllSystems = "All";

struct ColumnSpec {
    const wchar_t* title;
    int widthDialogUnits;
    int format;
};
// In the order of CRunHistoryTable::Column; together narrower than the list
// with its scroll bar.
const ColumnSpec kColumns[CRunHistoryTable::kColumnCount] = {
    {L"Started", 68, LVCFMT_LEFT}, {L"Kind", 38, LVCFMT_LEFT},    {L"System", 50, LVCFMT_LEFT},
    {L"Operation", 68, LVCFMT_LEFT}, {L"Version", 42, LVCFMT_LEFT}, {L"Outcome", 52, LVCFMT_LEFT},
    {L"Duration", 34, LVCFMT_RIGHT},
};

HICON LoadAppIcon(int size) {
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                           size, size, 0));
}

bool IsMissingFileError(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

std::string CountText(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A name the system takes for a device wherever it stands, whatever its
// extension: "con", "nul", "com1"... (without letter case).
bool IsDeviceName(std::string_view name) {
    std::string stem = ToLowerAscii(std::string(name.substr(0, name.find('.'))));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$"})
        if (stem == device) return true;
    return stem.size() == 4 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0) &&
           stem[3] >= '0' && stem[3] <= '9';
}

// Whether the messages file named in the history is one the window may open:
// a text file of the history folder itself, named without any path, drive,
// stream, wildcard or device. The history file is text another program may
// have changed, and the shell would run whatever program a name reaches.
// Dots inside a name are fine ("Router Save....txt"): without a separator
// they lead nowhere.
bool IsKeptMessagesName(std::string_view name) {
    if (name.size() <= 4 || ToLowerAscii(std::string(name.substr(name.size() - 4))) != ".txt") return false;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20) return false;
        if (std::strchr("\\/:*?\"<>|", c) != nullptr) return false;
    }
    return !IsDeviceName(name);
}

}  // namespace

std::string CRunHistoryDlg::ShellOpen(const std::string& path) {
    const std::wstring widePath = WideFromUtf8(path);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // Failures are told by the window, in its own words.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = widePath.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (::ShellExecuteExW(&info)) return {};
    return SystemErrorText(::GetLastError());
}

CRunHistoryDlg::CRunHistoryDlg(std::string historyFolder, HWND parent, Opener opener)
    : CDialogBase(IDD_RUN_HISTORY, parent), m_folder(std::move(historyFolder)), m_opener(std::move(opener)) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_LISTVIEW_CLASSES;
    ::InitCommonControlsEx(&controls);
}

BOOL CRunHistoryDlg::OnInitDialog() {
    Bind(m_comboFilter, IDC_HISTORY_FILTER);
    Bind(m_list, IDC_HISTORY_LIST);
    Bind(m_details, IDC_HISTORY_DETAILS);

    m_largeIcon.reset(LoadAppIcon(::GetSystemMetrics(SM_CXICON)));
    m_smallIcon.reset(LoadAppIcon(::GetSystemMetrics(SM_CXSMICON)));
    ::SendMessageW(GetHwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_largeIcon.get()));
    ::SendMessageW(GetHwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon.get()));

    // The list was created before this window could answer; asked again, it
    // learns that this window takes its notifications in UTF-16, so texts of
    // any language show.
    m_list.Send(WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(GetHwnd()), NF_REQUERY);
    ListView_SetExtendedListViewStyle(m_list.GetHwnd(), LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    AddColumns();

    LoadHistory();
    FillFilterList();
    ShowRows();

    // The runs have the first focus: Enter opens the newest run's messages.
    ::SetFocus(m_list.GetHwnd());
    return FALSE;
}

void CRunHistoryDlg::AddColumns() {
    for (int column = 0; column < CRunHistoryTable::kColumnCount; ++column) {
        RECT width{0, 0, kColumns[column].widthDialogUnits, 0};
        ::MapDialogRect(GetHwnd(), &width);
        LVCOLUMNW columnInfo{};
        columnInfo.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        columnInfo.fmt = kColumns[column].format;
        columnInfo.cx = width.right;
        columnInfo.pszText = const_cast<wchar_t*>(kColumns[column].title);
        columnInfo.iSubItem = column;
        ::SendMessageW(m_list.GetHwnd(), LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                       reinterpret_cast<LPARAM>(&columnInfo));
    }
    m_columnDpi = win::WindowDpi(GetHwnd());
}

void CRunHistoryDlg::ScaleColumns(UINT dpi) {
    // The widths as they are now (the user may have dragged them), at the new
    // DPI: the texts in them grow or shrink by the same factor.
    if (dpi == 0 || dpi == m_columnDpi) return;
    for (int column = 0; column < CRunHistoryTable::kColumnCount; ++column) {
        const int width = ListView_GetColumnWidth(m_list.GetHwnd(), column);
        ListView_SetColumnWidth(m_list.GetHwnd(), column,
                                ::MulDiv(width, static_cast<int>(dpi), static_cast<int>(m_columnDpi)));
    }
    m_columnDpi = dpi;
}

void CRunHistoryDlg::LoadHistory() {
    m_readFailure.clear();
    m_skippedLines = 0;
    CMappedFile file;
    // UTF-8, with or without the mark at its start (the reader passes over it).
    if (!file.Open(WideFromUtf8(m_folder + "\\" + kHistoryFileName))) {
        // No file yet is no runs yet, not a failure.
        if (!IsMissingFileError(file.Error()))
            m_readFailure = "The run history could not be read: " + SystemErrorText(file.Error()) + ".";
        m_table.Load({});
        return;
    }
    m_skippedLines = m_table.Load(file.Text()).skippedLines;
}

void CRunHistoryDlg::FillFilterList() {
    m_comboFilter.ResetContent();
    m_comboFilter.AddString(kAllSystems);
    // Item i + 1 is system i of the table.
    for (const std::string& system : m_table.Systems()) m_comboFilter.AddString(system);
    m_comboFilter.SetCurSel(0);
}

void CRunHistoryDlg::OnFilterChange() {
    const int index = m_comboFilter.GetCurSel();
    const auto& systems = m_table.Systems();
    m_table.SetSystemFilter(index >= 1 && static_cast<size_t>(index) <= systems.size() ? systems[index - 1]
                                                                                       : std::string());
    ShowRows();
}

void CRunHistoryDlg::ShowRows() {
    m_list.Send(LVM_SETITEMCOUNT, m_table.RowCount(), 0);
    if (m_table.RowCount() > 0) {
        // One row at most is selected (LVS_SINGLESEL): selecting the first
        // lets go of any other, without a pass over every row.
        ListView_SetItemState(m_list.GetHwnd(), 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(m_list.GetHwnd(), 0, FALSE);
    }
    m_list.Invalidate();
    ShowCount();
    // The first row may have been selected already, with another run in it.
    ShowDetails();
}

void CRunHistoryDlg::ShowCount() {
    std::string text;
    if (!m_readFailure.empty()) {
        text = m_readFailure;
    } else if (m_table.TotalCount() == 0) {
        text = "No runs have been recorded yet.";
    } else {
        text = m_table.RowCount() == m_table.TotalCount()
                   ? CountText(m_table.TotalCount(), "run", "runs")
                   : std::to_string(m_table.RowCount()) + " of " + CountText(m_table.TotalCount(), "run", "runs");
        if (m_skippedLines > 0) text += "; " + CountText(m_skippedLines, "damaged line", "damaged lines") + " left out";
    }
    SetItemText(IDC_HISTORY_COUNT, text);
}

int CRunHistoryDlg::SelectedRow() const {
    return static_cast<int>(m_list.Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void CRunHistoryDlg::ShowDetails() {
    const int row = SelectedRow();
    std::string text;
    if (row >= 0 && static_cast<size_t>(row) < m_table.RowCount())
        text = RunDetailsText(m_table.Details(static_cast<size_t>(row)), KeptMessagesText(row));
    ::SetWindowTextW(m_details.GetHwnd(), WideFromUtf8(text).c_str());
}

std::string CRunHistoryDlg::KeptMessagesText(int row) const {
    const std::string_view name = m_table.MessagesFile(static_cast<size_t>(row));
    if (name.empty()) return "none";
    // Only a name Enter would open is given as a path.
    if (!IsKeptMessagesName(name)) return "none (\"" + std::string(name) + "\" is not a file of the history folder)";
    return m_folder + "\\" + std::string(name);
}

void CRunHistoryDlg::OpenMessagesOf(int row) {
    if (row < 0 || static_cast<size_t>(row) >= m_table.RowCount()) return;
    const std::string_view name = m_table.MessagesFile(static_cast<size_t>(row));
    // A name that is not a kept messages file of the folder is none.
    if (!IsKeptMessagesName(name)) {
        win::AppMessageBox("This run kept no messages.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::string path = m_folder + "\\" + std::string(name);
    if (::GetFileAttributesW(WideFromUtf8(path).c_str()) == INVALID_FILE_ATTRIBUTES) {
        win::AppMessageBox("The kept messages of this run are no longer there:\n" + path,
                           MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const std::string failure = m_opener(path);
    if (!failure.empty())
        win::AppMessageBox("The kept messages could not be opened:\n" + path + "\n\n" + failure + ".",
                           MB_OK | MB_ICONEXCLAMATION);
}

void CRunHistoryDlg::OnOpenFolder() {
    // Made when missing, so the folder opens even before the first run.
    ::CreateDirectoryW(WideFromUtf8(m_folder).c_str(), nullptr);
    const std::string failure = m_opener(m_folder);
    if (!failure.empty())
        win::AppMessageBox("The history folder could not be opened:\n" + m_folder + "\n\n" + failure + ".",
                           MB_OK | MB_ICONEXCLAMATION);
}

void CRunHistoryDlg::OnCommand(UINT id, UINT code, HWND control) {
    switch (id) {
    case IDC_HISTORY_FILTER:
        if (code == CBN_SELCHANGE) OnFilterChange();
        break;
    case IDC_HISTORY_OPEN_FOLDER:
        if (code == BN_CLICKED) OnOpenFolder();
        break;
    default:
        CDialogBase::OnCommand(id, code, control);
        break;
    }
}

void CRunHistoryDlg::OnOK() {
    // Enter elsewhere than on the list does nothing: the window closes with
    // Escape or Done.
    if (::GetFocus() == m_list.GetHwnd()) OpenMessagesOf(SelectedRow());
}

bool CRunHistoryDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_DPICHANGED:
        // The column widths are this window's own; the dialog manager lays
        // out the rest.
        ScaleColumns(LOWORD(wParam));
        return false;
    case WM_NOTIFYFORMAT:
        if (reinterpret_cast<HWND>(wParam) != m_list.GetHwnd() || lParam != NF_QUERY) return false;
        result = NFR_UNICODE;
        return true;
    case WM_NOTIFY: {
        const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.hwndFrom != m_list.GetHwnd()) return false;
        return OnListNotify(header, result);
    }
    default:
        return false;
    }
}

bool CRunHistoryDlg::OnListNotify(const NMHDR& header, LRESULT& result) {
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        LVITEMW& item = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header)).item;
        if ((item.mask & LVIF_TEXT) && item.pszText != nullptr && item.cchTextMax > 0) {
            const std::wstring text = WideFromUtf8(m_table.CellText(
                static_cast<size_t>(item.iItem), static_cast<CRunHistoryTable::Column>(item.iSubItem)));
            const size_t length = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
            std::wmemcpy(item.pszText, text.data(), length);
            item.pszText[length] = L'\0';
        }
        result = 0;
        return true;
    }
    case LVN_ODFINDITEMW:
    case LVN_ODFINDITEMA:
        // No search by typed letters: the rows begin with dates.
        result = -1;
        return true;
    case NM_CUSTOMDRAW:
        result = OnCustomDraw(const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header)));
        return true;
    case LVN_ITEMCHANGED: {
        const NMLISTVIEW& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if ((change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_SELECTED))
            ShowDetails();
        result = 0;
        return true;
    }
    case NM_DBLCLK:
        OpenMessagesOf(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
        result = 0;
        return true;
    default:
        return false;
    }
}

LRESULT CRunHistoryDlg::OnCustomDraw(NMLVCUSTOMDRAW& draw) const {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        if (!m_table.IsSuccessful(static_cast<size_t>(draw.nmcd.dwItemSpec))) {
            draw.clrText = kWarningTextColor;
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    default:
        return CDRF_DODEFAULT;
    }
}
