/*
 * Runs the Install window: the type list comes from the install directory's device-types file, or
 * from the built-in codes after a message when that file cannot be read. Run hands the call
 * letters and type to InstallNewSystem, records the returned run and tells of a success. The
 * install directory is held by reference, so InstallNewSystem's lower-casing of it reaches the
 * owner and each later Run.
 */
#include "install/CInstallSystemDlg.h"

#include "install/BatchRunRecord.h"
#include "install/CommandRunner.h"
#include "install/DeviceTypesFile.h"
#include "install/InstallTexts.h"
#include "install/InstallProcedures.h"
#include "resources/resource.h"
#include "window/AppMessageBox.h"
#include "window/TextConversion.h"

#include <string>
#include <vector>

namespace messages = install_texts::install_window;

CInstallSystemDlg::CInstallSystemDlg(std::string& installDirectory, HWND parent)
    : CDialogBase(IDD_INSTALL_SYSTEM, parent), m_strInstallDir(installDirectory) {}

BOOL CInstallSystemDlg::OnInitDialog() {
    Bind(m_editCallLetters, IDC_CALL_LETTERS);
    Bind(m_comboSystemType, IDC_SYSTEM_TYPE);
    Bind(m_buttonRun, IDC_RUN_INSTALL);
    m_hIcon.SetOn(GetHwnd());

    m_editCallLetters.SetText("");
    FillSystemTypes();
    return TRUE;
}

void CInstallSystemDlg::FillSystemTypes() {
    m_comboSystemType.ResetContent();
    std::vector<std::string> codes;
    // A file that reads but holds only white space gives an empty list, and Run then asks for a
    // type.
    if (!ReadDeviceTypesFile(m_strInstallDir + "\\" + kDeviceTypesFileName, codes, Utf8FromAnsi)) {
        win::AppMessageBox(messages::kDeviceTypesFileWontOpen);
        codes = BuiltInDeviceTypes();
    }
    for (const std::string& code : codes) m_comboSystemType.AddString(code);
}

bool CInstallSystemDlg::PreTranslateMessage(MSG* msg) {
    // Enter moves on to the next control instead of closing the window,
    // except on Run and Done, which it presses.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        const HWND focus = ::GetFocus();
        if (focus != GetItem(IDC_RUN_INSTALL) && focus != GetItem(IDC_INSTALL_DONE)) {
            ::PostMessageW(GetHwnd(), WM_NEXTDLGCTL, 0, 0);
            // Swallowing the key keeps the dialog from treating Enter as OK; WM_NEXTDLGCTL with
            // both parameters zero moves the focus to the next control in tab order.
            return true;
        }
    }
    return false;
}

void CInstallSystemDlg::OnCommand(UINT id, UINT code, HWND control) {
    // The wait dispatches every message but input, so a command can still arrive during a setup;
    // this check keeps a second Run from starting inside the first.
    if (IsWaitingForCommand()) return;  // no commands while a setup runs
    switch (id) {
    case IDC_RUN_INSTALL:
        if (code == BN_CLICKED) OnRun();
        break;
    case IDC_INSTALL_DONE:
        if (code == BN_CLICKED) OnCancel();
        break;
    default:
        CDialogBase::OnCommand(id, code, control);
        break;
    }
}

bool CInstallSystemDlg::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    return ShowWaitCursorWhileWaiting(message, result);
}

void CInstallSystemDlg::OnRun() {
    const std::string callLetters = m_editCallLetters.GetText();
    const std::string systemType = m_comboSystemType.GetSelectedText();
    if (callLetters.empty() || systemType.empty()) {
        win::AppMessageBox(messages::kSelectCallLettersAndType);
        return;
    }
    const BatchRun run = InstallNewSystem(m_strInstallDir, callLetters, systemType);
    RecordBatchRun(m_history, run, kRunKindInstall);
    if (run.Succeeded()) win::AppMessageBox(messages::kInstallationSuccessful);
}
