#include "install/CUpdateSystemDlg.h"

#include "install/BatchRunRecord.h"
#include "install/CommandRunner.h"
#include "install/InstallTexts.h"
#include "install/InstallProcedures.h"
#include "resources/resource.h"
#include "shared/SystemName.h"
#include "window/AppMessageBox.h"
#include "window/TextConversion.h"
#include "window/UniqueHandle.h"

#include <algorithm>

namespace messages = install_texts::update_window;

CUpdateSystemDlg::CUpdateSystemDlg(const std::string& installDirectory, const std::string& configurationPath,
                                   HWND parent)
    : CDialogBase(IDD_UPDATE_SYSTEM, parent),
      m_strInstallDir(installDirectory),
      m_strConfigurationPath(configurationPath) {}

BOOL CUpdateSystemDlg::OnInitDialog() {
    Bind(m_comboFilter, IDC_UPDATE_FILTER);
    Bind(m_comboSystem, IDC_UPDATE_SYSTEM_LIST);
    m_hIcon.SetOn(GetHwnd());

    // A missing or unreadable file leaves the catalogue empty: no filters, no systems.
    m_catalogue.Read(m_strConfigurationPath, "", Utf8FromAnsi);
    FillFilterList();
    FillSystemList(m_catalogue.systemPath);
    return TRUE;
}

void CUpdateSystemDlg::FillFilterList() {
    m_comboFilter.ResetContent();
    // Slot 0 is the empty entry, then the codes of the DEVICE_TYPES line.
    const int count = std::min<int>(m_catalogue.deviceTypeCount, CUtilityCatalogue::kMaxDeviceTypes);
    for (int slot = 0; slot < count; ++slot) m_comboFilter.AddString(m_catalogue.deviceTypes[slot]);
    // The list is sorted, so the empty entry comes first: start at the one after it.
    if (m_comboFilter.GetCount() >= 2) {
        m_comboFilter.SetCurSel(1);
        m_strFilter = m_comboFilter.GetItemText(1);
    }
}

void CUpdateSystemDlg::FillSystemList(const std::string& systemPath) {
    m_comboSystem.ResetContent();
    if (!::SetCurrentDirectoryW(WideFromUtf8(systemPath).c_str())) return;

    WIN32_FIND_DATAW entry{};
    const win::UniqueFindHandle find(::FindFirstFileW(L"*", &entry));
    if (find) {
        do {
            const std::string name = Utf8FromWide(entry.cFileName);
            if (name == "." || name == "..") continue;
            if (name.find('-') == std::string::npos) continue;
            // Any entry counts, a file as well as a directory.
            if (m_strFilter == "ALL" || ToUpperAscii(SystemTypeFromName(name)) == m_strFilter) {
                m_comboSystem.AddString(name);
            }
        } while (::FindNextFileW(find.get(), &entry));
    }
    ::SetCurrentDirectoryW(L"..");
}

void CUpdateSystemDlg::OnFilterChange() {
    m_strFilter = m_comboFilter.GetSelectedText();
    FillSystemList(m_catalogue.systemPath);
}

bool CUpdateSystemDlg::PreTranslateMessage(MSG* msg) {
    // Enter moves on to the next control instead of running, except on Run
    // and Done, which it presses.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        const HWND focus = ::GetFocus();
        if (focus != GetItem(IDOK) && focus != GetItem(IDC_UPDATE_DONE)) {
            ::PostMessageW(GetHwnd(), WM_NEXTDLGCTL, 0, 0);
            return true;
        }
    }
    return false;
}

void CUpdateSystemDlg::OnCommand(UINT id, UINT code, HWND control) {
    if (IsWaitingForCommand()) return;  // no commands while an upgrade runs
    switch (id) {
    case IDC_UPDATE_FILTER:
        if (code == CBN_SELCHANGE) OnFilterChange();
        break;
    case IDC_UPDATE_DONE:
        if (code == BN_CLICKED) OnCancel();
        break;
    default:
        CDialogBase::OnCommand(id, code, control);
        break;
    }
}

bool CUpdateSystemDlg::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    return ShowWaitCursorWhileWaiting(message, result);
}

void CUpdateSystemDlg::OnOK() {
    // Run: the window stays open afterwards.
    const std::string systemName = m_comboSystem.GetSelectedText();
    if (systemName.empty()) {
        win::AppMessageBox(messages::kSelectSystem);
        return;
    }
    RecordBatchRun(m_history, UpdateInstalledSystem(m_strInstallDir, systemName, SystemTypeFromName(systemName)),
                   kRunKindUpdate);
}
