#include "install/CInstallAppsDlg.h"

#include "install/BatchRunRecord.h"
#include "install/CommandLines.h"
#include "install/CommandRunner.h"
#include "install/InstallProcedures.h"
#include "install/InstallTexts.h"
#include "resources/resource.h"
#include "window/AppMessageBox.h"
#include "window/TextConversion.h"
#include "window/UniqueHandle.h"

#include <algorithm>

CInstallAppsDlg::CInstallAppsDlg(const std::string& installDirectory, const std::string& configurationPath,
                                 HWND parent)
    : CDialogBase(IDD_INSTALL_APPS, parent),
      m_strInstallDir(installDirectory),
      m_strConfigurationPath(configurationPath) {}

BOOL CInstallAppsDlg::OnInitDialog() {
    Bind(m_comboBatch, IDC_BATCH_LIST);
    Bind(m_comboProgram, IDC_PACKAGE_LIST);
    m_hIcon.SetOn(GetHwnd());

    // A missing or unreadable file leaves the catalogue empty: no packages.
    if (m_catalogue.packageCount == 0) m_catalogue.Read(m_strConfigurationPath, "", Utf8FromAnsi);
    FillProgramList();
    FillBatchList(m_strInstallDir, m_strProgram);
    return TRUE;
}

void CInstallAppsDlg::FillProgramList() {
    m_comboProgram.ResetContent();
    const int count = std::min<int>(m_catalogue.packageCount, CUtilityCatalogue::kMaxPackages);
    for (int index = 0; index < count; ++index) m_comboProgram.AddString(m_catalogue.packages[index]);
    if (m_comboProgram.GetCount() > 0) {
        m_comboProgram.SetCurSel(0);
        m_strProgram = m_comboProgram.GetItemText(0);
    }
}

void CInstallAppsDlg::FillBatchList(const std::string& directory, const std::string& package) {
    // No package (a block without DIRECTORY): nothing to offer, and never the
    // install directory's own batch files.
    if (package.empty()) {
        m_comboBatch.ResetContent();
        m_strBatch.clear();
        return;
    }
    const std::wstring pattern = WideFromUtf8(PackageDirectory(directory, package) + "\\*");
    // A pattern longer than a path may be is treated like a missing directory.
    if (pattern.size() >= MAX_PATH) return;
    WIN32_FIND_DATAW entry{};
    const win::UniqueFindHandle find(::FindFirstFileW(pattern.c_str(), &entry));
    if (!find) return;

    m_comboBatch.ResetContent();
    do {
        const std::string name = Utf8FromWide(entry.cFileName);
        if (name == "." || name == "..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // Any name holding ".bat" counts (setup.bat, install.bat.old), as written.
        if (name.find(".bat") != std::string::npos) m_comboBatch.AddString(name);
    } while (::FindNextFileW(find.get(), &entry));

    // Only a listing read to its end chooses a batch file.
    if (::GetLastError() != ERROR_NO_MORE_FILES) return;
    if (m_comboBatch.GetCount() > 0) {
        m_comboBatch.SetCurSel(0);
        m_strBatch = m_comboBatch.GetItemText(0);
    }
}

void CInstallAppsDlg::OnProgramChange() {
    m_strProgram = m_comboProgram.GetSelectedText();
    FillBatchList(m_strInstallDir, m_strProgram);
}

void CInstallAppsDlg::OnBatchChange() { m_strBatch = m_comboBatch.GetSelectedText(); }

void CInstallAppsDlg::OnCommand(UINT id, UINT code, HWND control) {
    if (IsWaitingForCommand()) return;  // no commands while a batch file runs
    switch (id) {
    case IDC_PACKAGE_LIST:
        if (code == CBN_SELCHANGE) OnProgramChange();
        break;
    case IDC_BATCH_LIST:
        if (code == CBN_SELCHANGE) OnBatchChange();
        break;
    default:
        CDialogBase::OnCommand(id, code, control);
        break;
    }
}

bool CInstallAppsDlg::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    return ShowWaitCursorWhileWaiting(message, result);
}

void CInstallAppsDlg::OnOK() {
    // Setup: the window stays open afterwards. A success is told only when
    // Windows must restart, once the run is recorded.
    const BatchRun run = RunPackageBatchFile(m_strInstallDir, m_strProgram, m_strBatch);
    RecordBatchRun(m_history, run, kRunKindPackage);
    if (run.Succeeded() && run.restartNeeded)
        win::AppMessageBox(install_texts::apps_window::BatchSucceededRestartNeeded(run.batchFile, run.exitCode));
}
