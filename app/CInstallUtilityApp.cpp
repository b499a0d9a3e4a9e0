#include "app/CInstallUtilityApp.h"

#include "app/CInstallUtilityDlg.h"
#include "app/CProfileFile.h"
#include "app/HistorySettings.h"
#include "app/RunningCopyWindow.h"
#include "shared/ConfigurationFolder.h"
#include "shared/PlatformName.h"
#include "utilities/runs/RunsLeftBehind.h"
#include "window/AppContext.h"
#include "window/AppMessageBox.h"

#include <commctrl.h>
#include <objbase.h>

const char* const kApplicationName = "Tarsel Install Utility";

namespace {
// Longer than any number the limits take: a longer value is cut, and still
// no number.
constexpr int kHistorySettingBufferSize = 64;
}  // namespace

CInstallUtilityApp::CInstallUtilityApp(const char* instanceName)
    : m_runHistory(HistoryFolderOf(ConfigurationFolder())),
      m_launchRecords(LaunchRecordsFolderOf(m_runHistory.Folder())) {
    win::CAppContext::SetAppName(kApplicationName);
    m_instanceGuard.emplace(instanceName);
}

CInstallUtilityApp::~CInstallUtilityApp() { m_instanceGuard.reset(); }

bool CInstallUtilityApp::InitInstance() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);

    if (AnotherCopyRuns()) {
        ::MessageBoxW(nullptr, L"Another instance is running!", nullptr, MB_OK);
        // The user is shown the copy that runs: its window may lie behind
        // others, or be minimised. None is found while that copy is still
        // starting, or is itself showing this refusal.
        if (HWND running = FindRunningCopyWindow()) BringRunningCopyToFront(running);
        return false;
    }
    if (CheckPlatform() != 0) return false;
    PruneHistory();

    // What an earlier session could not finish: history lines that waited
    // for runs.csv, and runs whose tool ended before them.
    m_runHistory.WritePending();
    RecordRunsLeftBehind(m_runHistory, m_launchRecords);

    // The folder browser is a shell (COM) component.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        CInstallUtilityDlg mainWindow(*this);
        mainWindow.DoModal();
    }
    if (SUCCEEDED(com)) ::CoUninitialize();
    return false;
}

void CInstallUtilityApp::PruneHistory() {
    const std::string settingsPath = ConfigurationFilePath();
    const CProfileFile settings(settingsPath, kHistorySettingBufferSize);
    std::string days;
    std::string megabytes;
    settings.GetString(kHistorySettingsSection, kKeepDaysKey, days, "");
    settings.GetString(kHistorySettingsSection, kKeepMegabytesKey, megabytes, "");
    const HistoryLimitsSetting setting = HistoryLimitsFromSettings(days, megabytes, settingsPath);
    // A file that cannot be deleted now (open in another program) is tried
    // again at the next start: nothing to tell.
    m_runHistory.Prune(setting.limits);
    if (!setting.problem.empty()) win::AppMessageBox(setting.problem, MB_OK | MB_ICONEXCLAMATION);
}

int CInstallUtilityApp::CheckPlatform() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    ::GetVersionExW(&version);
    const std::string refusal = UnsupportedPlatformText(version.dwPlatformId, version.dwMinorVersion);
    m_dwPlatformId = version.dwPlatformId;
    if (refusal.empty()) return 0;
    win::AppMessageBox(refusal);
    return 1;
}
