#include "utilities/CUtilitiesDlg.h"

#include "app/ProgramPath.h"
#include "catalogue/PathHelpers.h"
#include "install/SystemName.h"
#include "resources/resource.h"
#include "utilities/SystemFilter.h"
#include "utilities/VersionNames.h"
#include "window/AppMessageBox.h"

#include <algorithm>

namespace {

// Installed systems are always reached under this root, whatever the
// configuration file's system path says.
const char* const kInstalledSystemsRoot = "C:\\oxa\\";
const char* const kNoSystemsMessage = "There were no system devices for this filter selection.";

HICON LoadAppIcon(int size) {
    return static_cast<HICON>(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON,
                                           size, size, 0));
}

bool IsSelfOrChild(HWND dialog, HWND hwnd) { return hwnd == dialog || ::IsChild(dialog, hwnd) != FALSE; }

}  // namespace

CUtilitiesDlg::CUtilitiesDlg(HWND parent)
    : CDialogBase(IDD_UTILITIES, parent),
      m_hIcon(LoadAppIcon(::GetSystemMetrics(SM_CXICON))),
      m_hSmallIcon(LoadAppIcon(::GetSystemMetrics(SM_CXSMICON))) {}

std::string CUtilitiesDlg::ConfigurationPath() const { return m_strAppDir + kConfigurationFileName; }

BOOL CUtilitiesDlg::OnInitDialog() {
    Bind(m_comboFilter, IDC_FILTER);
    Bind(m_comboSystem, IDC_SYSTEM_LIST);
    Bind(m_comboVersion, IDC_VERSION_LIST);
    Bind(m_staticVersion, IDC_VERSION_LABEL);
    Bind(m_editStatus, IDC_STATUS);
    Bind(m_editMessages, IDC_MESSAGES);

    m_bSoftwareVersion = m_bFirmwareVersion = m_bSetVersion = m_bSingleFirmwareVersion = false;
    // The launch and result polling reset their own state here (time-out ticks).

    ::SendMessageA(GetHwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon.get()));
    ::SendMessageA(GetHwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon.get()));

    m_crText = RGB(0, 0, 0xAA);
    m_crBackground = RGB(0xEE, 0xEE, 0xEE);
    m_brush.reset(::CreateSolidBrush(m_crBackground));

    m_strAppDir = GetProgramPath();
    StripToDirectory(m_strAppDir);

    // No system is chosen yet, so no operation applies.
    m_catalogue.Read(ConfigurationPath(), m_strDeviceType);
    SetGovernedButtons(false);
    m_comboVersion.Enable(false);
    m_staticVersion.Enable(false);

    FillFilterList();
    FillSystemList(m_catalogue.systemPath);

    // The launch adds the worker's parameter cell here.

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
        ::SendMessageA(button, BM_SETCHECK, BST_UNCHECKED, 0);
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
    if (!directory.empty() && ::SetCurrentDirectoryA(directory.c_str())) {
        if (m_comboFilter.GetCount() >= 2) {
            const std::vector<std::string> codes = DeviceTypeCodes(m_catalogue);
            WIN32_FIND_DATAA found{};
            win::UniqueFindHandle search(::FindFirstFileA("*.*", &found));
            if (search) {
                do {
                    const std::string name = found.cFileName;
                    if (name == "." || name == "..") continue;
                    if (IsListedUnderFilter(name, m_strFilter, codes)) m_comboSystem.AddString(name);
                } while (::FindNextFileA(search.get(), &found));
            }
        }
        ::SetCurrentDirectoryA("..");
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
    m_catalogue.Read(ConfigurationPath(), m_strDeviceType);
    SetGovernedButtons(true);

    // Telnet Connection becomes the chosen operation, even when it does not apply.
    ::SendMessageA(GetItem(IDC_TELNET_CONNECTION), BM_SETCHECK, BST_CHECKED, 0);
    if (const OperationControl* telnet = FindOperationControl(IDC_TELNET_CONNECTION)) SelectOperation(*telnet);

    ClearStatusAndMessages();
    m_comboVersion.ResetContent();
    m_strSystemDir = kInstalledSystemsRoot + name;
}

void CUtilitiesDlg::ClearStatusAndMessages() {
    m_editStatus.SetText(" ");
    m_editMessages.SetText(" ");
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
}

void CUtilitiesDlg::FillVersionList(const std::string& pattern, bool releaseNames) {
    m_comboVersion.AddString(kSelectVersion);
    WIN32_FIND_DATAA found{};
    win::UniqueFindHandle search(::FindFirstFileA(pattern.c_str(), &found));
    if (search) {
        do {
            std::string name = found.cFileName;
            if (releaseNames) ReleaseNameToVersion(name);
            m_comboVersion.AddString(name);
        } while (::FindNextFileA(search.get(), &found));
    }
    // Selected by the window itself: no selection notification, so no version
    // is chosen until the engineer picks one.
    m_comboVersion.Send(CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(kSelectVersion));
}

void CUtilitiesDlg::OnVersionChange() {
    m_strVersion = m_comboVersion.GetText();
    RemoveBrackets(m_strVersion);
}

void CUtilitiesDlg::OnExecuteUtility() {
    // The launch of the chosen operation is added here.
}

void CUtilitiesDlg::OnDone() {
    // The question while an operation runs is added here.
    EndDialog(IDCANCEL);
}

bool CUtilitiesDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN || !IsSelfOrChild(GetHwnd(), msg->hwnd)) return false;
    const int focused = ::GetDlgCtrlID(::GetFocus());
    if (focused == IDC_EXECUTE || focused == IDC_UTILITIES_DONE) return false;  // Enter presses the button
    ::PostMessageA(GetHwnd(), WM_NEXTDLGCTL, 0, 0);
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
    case IDC_MESSAGES:
        ::SetBkColor(dc, m_crBackground);
        ::SetTextColor(dc, m_crText);
        return m_brush.get();
    default:
        return CDialogBase::OnCtlColor(dc, control, kind);
    }
}
