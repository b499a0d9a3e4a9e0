#include "app/CInstallUtilityApp.h"

#include "app/CInstallUtilityDlg.h"
#include "app/PlatformName.h"
#include "app/SettingsPath.h"
#include "shared/ProgramPath.h"
#include "utilities/runs/RunsLeftBehind.h"
#include "window/AppContext.h"
#include "window/AppMessageBox.h"

#include <commctrl.h>
#include <objbase.h>

const char* const kApplicationName = "Tarsel Install Utility";

CInstallUtilityApp::CInstallUtilityApp(const char* instanceName)
    : m_runHistory(HistoryFolderOf(ProgramDirectoryOf(GetProgramPath()))),
      m_launchRecords(LaunchRecordsFolderOf(m_runHistory.Folder())) {
    win::CAppContext::SetAppName(kApplicationName);
    m_instanceGuard.emplace(instanceName);
}

CInstallUtilityApp::~CInstallUtilityApp() { m_instanceGuard.reset(); }

bool CInstallUtilityApp::InitInstance() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);

    if (AnotherCopyRuns()) {
        ::MessageBoxA(nullptr, "Another instance is running!", nullptr, MB_OK);
        return false;
    }
    if (CheckPlatform() != 0) return false;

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

int CInstallUtilityApp::CheckPlatform() {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof(version);
    ::GetVersionExA(&version);
    const std::string name = UnsupportedPlatformName(version.dwPlatformId, version.dwMinorVersion);
    m_dwPlatformId = version.dwPlatformId;
    if (name.empty()) return 0;
    win::AppMessageBox("This application is not supported on a " + name + " OS platform");
    return 1;
}
