#include "app/CInstallUtilityDlg.h"

#include "app/AbsoluteDirectory.h"
#include "app/CAboutDlg.h"
#include "app/CInstallUtilityApp.h"
#include "app/CProcessList.h"
#include "app/CProfileFile.h"
#include "app/CSettingsWriter.h"
#include "app/SettingsPath.h"
#include "history/RunHistoryMenu.h"
#include "catalogue/PathHelpers.h"
#include "install/CInstallAppsDlg.h"
#include "install/CInstallSystemDlg.h"
#include "install/CUpdateSystemDlg.h"
#include "resources/resource.h"
#include "shared/ProgramPath.h"
#include "utilities/CUtilitiesDlg.h"
#include "window/AppContext.h"
#include "window/AppMessageBox.h"
#include "window/ResourceString.h"

#include <shlobj.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

const char* const kSettingsSection = "SAVED_SOURCE_PATH";
const char* const kSettingsKey = "Source";
const char* const kDeviceTypesFile = "oxadevicetypes.dat";
constexpr int kSettingsBufferSize = 1024;

std::string SaveFailedMessage(const std::string& settingsPath, const std::string& reason) {
    return "The install directory could not be saved in " + settingsPath + ": " + reason +
           ". It is used until the program ends, but the next start will not offer it.";
}

}  // namespace

CInstallUtilityDlg::CInstallUtilityDlg(CInstallUtilityApp& app, HWND parent)
    : CDialogBase(IDD_INSTALLUTILITY_DIALOG, parent), m_app(app) {}

BOOL CInstallUtilityDlg::OnInitDialog() {
    win::CAppContext::SetMainWindow(GetHwnd());
    Bind(m_labelExample, IDC_EXAMPLE_LABEL);
    Bind(m_editInstallDir, IDC_INSTALL_DIR);

    const std::string programPath = GetProgramPath();
    m_strSettingsPath = SettingsPathFromProgramPath(programPath);
    m_strConfigurationPath = ConfigurationPathFromProgramPath(programPath);
    m_strProgramDirectory = ProgramDirectoryOf(programPath);

    std::string directory;
    CProfileFile(m_strSettingsPath, kSettingsBufferSize).GetString(kSettingsSection, kSettingsKey, directory, "");
    if (directory.empty()) directory = m_strProgramDirectory;
    directory = TakenDirectory(directory);

    m_labelExample.SetLabelFont("Arial", 15, RGB(0, 128, 0), LS_BOLD | LS_ANTIALIAS);

    if (HMENU systemMenu = ::GetSystemMenu(GetHwnd(), FALSE)) {
        const std::string about = win::LoadResourceString(IDS_ABOUTBOX);
        if (!about.empty()) {
            ::AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuA(systemMenu, MF_STRING, IDM_ABOUTBOX, about.c_str());
        }
    }
    AppendRunHistoryMenuItem(GetHwnd());
    m_hIcon.SetOn(GetHwnd());

    m_app.SetInstallDirectory(directory);
    m_editInstallDir.SetText(directory);
    return TRUE;
}

bool CInstallUtilityDlg::PreTranslateMessage(MSG* msg) {
    // Enter in the install-directory edit takes the text without closing the
    // window; the settings file is written when the edit loses the focus.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && ::GetFocus() == m_editInstallDir.GetHwnd()) {
        m_app.SetInstallDirectory(TakeEditedDirectory());
        return true;
    }
    return false;
}

void CInstallUtilityDlg::OnCommand(UINT id, UINT code, HWND control) {
    switch (id) {
    case IDC_INSTALL_SYSTEM: OnInstallSystem(); break;
    case IDC_UPDATE_SYSTEM: OnUpdateSystem(); break;
    case IDC_BROWSE: OnBrowse(); break;
    case IDC_UTILITIES: OnUtilities(); break;
    case IDC_INSTALL_APPS: OnInstallApps(); break;
    case IDC_INSTALL_DIR:
        if (code == EN_KILLFOCUS) CommitInstallDirectory();
        break;
    case IDOK: break;  // Enter on a button other than the edit: nothing to confirm.
    default: CDialogBase::OnCommand(id, code, control); break;
    }
}

bool CInstallUtilityDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    switch (message) {
    case WM_SYSCOMMAND:
        if (IsRunHistoryCommand(wParam)) {
            ShowRunHistory(ProgramDirectoryOf(GetProgramPath()), GetHwnd());
            result = 0;
            return true;
        }
        if ((wParam & 0xFFF0) != IDM_ABOUTBOX) return false;
        OnSysCommand(wParam);
        result = 0;
        return true;
    case WM_PAINT:
        if (!::IsIconic(GetHwnd())) return false;
        OnPaint();
        result = 0;
        return true;
    case WM_QUERYDRAGICON:
        result = reinterpret_cast<LRESULT>(m_hIcon.largeIcon.get());
        return true;
    case WM_DESTROY:
        win::CAppContext::SetMainWindow(nullptr);
        return false;
    default:
        return false;
    }
}

void CInstallUtilityDlg::OnSysCommand(WPARAM) {
    CAboutDlg about;
    about.DoModal();
}

void CInstallUtilityDlg::OnPaint() {
    win::PaintContext paint(GetHwnd());
    ::SendMessageA(GetHwnd(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(paint.dc()), 0);
    RECT client{};
    ::GetClientRect(GetHwnd(), &client);
    const int x = (client.right - client.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(paint.dc(), x, y, m_hIcon.largeIcon.get());
}

void CInstallUtilityDlg::SaveInstallDirectory(const std::string& directory) {
    CSettingsWriter settings(m_strSettingsPath);
    if (settings.WriteString(kSettingsSection, kSettingsKey, directory) != CSettingsWriter::Outcome::Failed) {
        m_strUnsavedDirectory.reset();
        return;
    }
    if (m_strUnsavedDirectory == directory) return;
    m_strUnsavedDirectory = directory;
    win::AppMessageBox(SaveFailedMessage(m_strSettingsPath, settings.GetFailure()));
}

std::string CInstallUtilityDlg::TakenDirectory(const std::string& directory) const {
    return AbsoluteDirectory(directory, m_strProgramDirectory);
}

std::string CInstallUtilityDlg::TakeEditedDirectory() {
    const std::string typed = m_editInstallDir.GetText();
    const std::string directory = TakenDirectory(typed);
    if (directory != typed) m_editInstallDir.SetText(directory);
    return directory;
}

void CInstallUtilityDlg::CommitInstallDirectory() {
    const std::string directory = TakeEditedDirectory();
    SaveInstallDirectory(directory);
    m_app.SetInstallDirectory(directory);
}

void CInstallUtilityDlg::OnBrowse() {
    BROWSEINFOA browse{};
    // Owned by this window, so the main window waits while the browser is open.
    browse.hwndOwner = GetHwnd();
    browse.lpszTitle = "Pick the Install Directory";
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    PIDLIST_ABSOLUTE item = ::SHBrowseForFolderA(&browse);
    if (item == nullptr) return;

    char path[MAX_PATH] = "";
    const bool picked = ::SHGetPathFromIDListA(item, path) != FALSE;
    ::CoTaskMemFree(item);
    if (!picked) return;

    std::printf("Selected Folder: %s\n", path);
    std::fflush(stdout);
    m_editInstallDir.SetText(path);
    SaveInstallDirectory(path);
    CommitInstallDirectory();
}

bool CInstallUtilityDlg::CheckDeviceTypesFile(const std::string& fileName) {
    std::string directory;
    m_app.GetInstallDirectory(directory);
    std::ifstream file(directory + "\\" + fileName);
    if (file.is_open()) return true;
    win::AppMessageBox("The file oxadevicetypes.dat won't open. Check install Directory source.");
    return false;
}

bool CInstallUtilityDlg::CheckInstallDirectory() {
    std::string directory;
    m_app.GetInstallDirectory(directory);
    if (directory.empty()) {
        win::AppMessageBox("Please enter an Install Directory before proceeding.   ");
        return false;
    }
    return CheckDeviceTypesFile(kDeviceTypesFile);
}

void CInstallUtilityDlg::OnInstallSystem() {
    if (!CheckInstallDirectory()) return;
    CInstallSystemDlg window(m_app.m_strInstallDir);
    window.SetRunHistory(&m_app.m_runHistory);
    window.DoModal();
}

void CInstallUtilityDlg::OnUpdateSystem() {
    if (!CheckInstallDirectory()) return;
    // On the heap: the window holds the whole catalogue.
    auto window = std::make_unique<CUpdateSystemDlg>(m_app.m_strInstallDir, m_strConfigurationPath);
    window->SetRunHistory(&m_app.m_runHistory);
    window->DoModal();
}

bool CInstallUtilityDlg::IsNfsServerRunning(DWORD platformId) {
    CProcessList processes;
    if (!processes.LoadFunctions(platformId)) return false;
    return processes.FindProcess("Nfs_serv.EXE");
}

void CInstallUtilityDlg::OnUtilities() {
    if (!IsNfsServerRunning(m_app.m_dwPlatformId)) {
        win::AppMessageBox(win::LoadResourceString(IDS_NFS_NOT_RUNNING), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // On the heap: the window holds the whole catalogue.
    auto utilities = std::make_unique<CUtilitiesDlg>(m_app.m_launchRecords, &m_app.m_runHistory);
    utilities->DoModal();
}

void CInstallUtilityDlg::OnInstallApps() {
    // On the heap: the window holds the whole catalogue.
    auto window = std::make_unique<CInstallAppsDlg>(m_app.m_strInstallDir, m_strConfigurationPath);
    window->SetRunHistory(&m_app.m_runHistory);
    window->DoModal();
}
