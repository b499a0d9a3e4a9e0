#include "app/CInstallUtilityDlg.h"

#include "app/AbsoluteDirectory.h"
#include "app/CAboutDlg.h"
#include "app/CInstallUtilityApp.h"
#include "shared/CProcessList.h"
#include "app/CProfileFile.h"
#include "app/CSettingsWriter.h"
#include "app/DirectoryText.h"
#include "app/RunningCopyWindow.h"
#include "app/SettingsPath.h"
#include "history/RunHistoryMenu.h"
#include "window/TextConversion.h"
#include "install/CInstallAppsDlg.h"
#include "install/CInstallSystemDlg.h"
#include "install/CUpdateSystemDlg.h"
#include "install/InstallTexts.h"
#include "install/NameRules.h"
#include "resources/resource.h"
#include "shared/ConfigurationFolder.h"
#include "shared/ProgramPath.h"
#include "utilities/CUtilitiesDlg.h"
#include "window/AppContext.h"
#include "window/AppMessageBox.h"
#include "window/ResourceString.h"

#include <shlobj.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

namespace {

const char* const kSettingsSection = "SAVED_SOURCE_PATH";
const char* const kSettingsKey = "Source";
const char* const kDeviceTypesFile = "oxadevicetypes.dat";
constexpr int kSettingsBufferSize = 1024;
// The timer that shows a message of a focus-loss notification once the
// input that moved the focus has been handled, and how often it looks.
constexpr UINT_PTR kPendingMessageTimer = 1;
constexpr UINT kPendingMessageCheckMs = 50;

std::string SaveFailedMessage(const std::string& settingsPath, const std::string& reason) {
    return "The install directory could not be saved in " + settingsPath + ": " + reason +
           ". It is used until the program ends, but the next start will not offer it.";
}

// The settings are a section of the site's configuration: without one,
// nothing is made, so that a configuration deployed later is not taken for
// one already in place.
const char* const kNoConfigurationToSaveIn =
    "there is no configuration file there yet, and the install directory is kept in it";

DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesW(WideFromUtf8(path).c_str()); }

bool IsFile(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsDirectory(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Which configuration file is missing, where it goes, and where a sample is
// (`sample` empty: none found).
std::string NoConfigurationMessage(const std::string& folder, const std::string& programFolder,
                                   const std::string& sample) {
    std::string text = "The Utilities need the site's configuration file TarselInstallUtility.ini, which is neither "
                       "in " + folder;
    if (folder != programFolder) text += " nor beside the program in " + programFolder;
    text += ". Put the site's configuration in " + folder + " as TarselInstallUtility.ini.";
    if (sample.empty())
        text += " No sample configuration (TarselInstallUtility.sample.ini) was found beside it or beside the program.";
    else
        text += " A sample to start from is " + sample + ".";
    return text;
}

// The folder browser's callback: once it is ready, it selects the folder
// whose path (a wide string) `data` points to.
int CALLBACK SelectStartFolder(HWND browser, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED) ::SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

}  // namespace

CInstallUtilityDlg::CInstallUtilityDlg(CInstallUtilityApp& app, HWND parent, FolderOpener opener)
    : CDialogBase(IDD_INSTALLUTILITY_DIALOG, parent), m_app(app), m_openFolder(std::move(opener)) {}

BOOL CInstallUtilityDlg::OnInitDialog() {
    win::CAppContext::SetMainWindow(GetHwnd());
    // For a second copy to find and bring to the front.
    MarkRunningCopyWindow(GetHwnd());
    Bind(m_labelExample, IDC_EXAMPLE_LABEL);
    Bind(m_editInstallDir, IDC_INSTALL_DIR);

    // The settings are a section of the configuration file in use.
    m_strSettingsPath = ConfigurationFilePath();
    m_strConfigurationPath = m_strSettingsPath;
    m_strProgramDirectory = ProgramDirectoryOf(GetProgramPath());

    std::string directory;
    CProfileFile(m_strSettingsPath, kSettingsBufferSize).GetString(kSettingsSection, kSettingsKey, directory, "");
    if (directory.empty()) directory = m_strProgramDirectory;
    directory = TakenDirectory(directory);

    m_labelExample.SetLabelFont("Arial", 15, RGB(0, 128, 0), LS_BOLD | LS_ANTIALIAS);

    if (HMENU systemMenu = ::GetSystemMenu(GetHwnd(), FALSE)) {
        const std::string about = win::LoadResourceString(IDS_ABOUTBOX);
        if (!about.empty()) {
            ::AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, WideFromUtf8(about).c_str());
        }
    }
    AppendRunHistoryMenuItem(GetHwnd());
    if (HMENU systemMenu = ::GetSystemMenu(GetHwnd(), FALSE)) {
        const std::string openFolder = win::LoadResourceString(IDS_OPEN_CONFIGURATION_FOLDER);
        if (!openFolder.empty())
            ::AppendMenuW(systemMenu, MF_STRING, IDM_OPEN_CONFIGURATION_FOLDER, WideFromUtf8(openFolder).c_str());
    }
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
            ShowRunHistory(ConfigurationFolder(), GetHwnd());
            result = 0;
            return true;
        }
        if ((wParam & 0xFFF0) == IDM_OPEN_CONFIGURATION_FOLDER) {
            OnOpenConfigurationFolder();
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
        UnmarkRunningCopyWindow(GetHwnd());
        return false;
    default:
        return false;
    }
}

void CInstallUtilityDlg::OnSysCommand(WPARAM) {
    CAboutDlg about;
    about.DoModal();
}

void CInstallUtilityDlg::OnOpenConfigurationFolder() {
    const std::string folder = FolderOf(m_strSettingsPath);
    std::string failure;
    if (!IsDirectory(folder))
        failure = "It does not exist.";
    else if (std::string reason = m_openFolder(folder); !reason.empty())
        failure = reason + ".";
    if (!failure.empty())
        win::AppMessageBox("The configuration folder could not be opened:\n" + folder + "\n\n" + failure,
                           MB_OK | MB_ICONEXCLAMATION);
}

void CInstallUtilityDlg::OnPaint() {
    win::PaintContext paint(GetHwnd());
    ::SendMessageW(GetHwnd(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(paint.dc()), 0);
    RECT client{};
    ::GetClientRect(GetHwnd(), &client);
    const int x = (client.right - client.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(paint.dc(), x, y, m_hIcon.largeIcon.get());
}

void CInstallUtilityDlg::SaveInstallDirectory(const std::string& directory) {
    CSettingsWriter settings(m_strSettingsPath);
    std::string failure;
    if (!IsFile(m_strSettingsPath))
        failure = kNoConfigurationToSaveIn;
    else if (settings.WriteString(kSettingsSection, kSettingsKey, directory) == CSettingsWriter::Outcome::Failed)
        failure = settings.GetFailure();
    if (failure.empty()) {
        m_strUnsavedDirectory.reset();
        return;
    }
    if (m_strUnsavedDirectory == directory) return;
    m_strUnsavedDirectory = directory;
    ShowAfterInput(SaveFailedMessage(m_strSettingsPath, failure));
}

void CInstallUtilityDlg::ShowAfterInput(std::string text) {
    // A message box opened here would take the mouse button's release, and
    // the click on the button that took the focus would be lost. A timer
    // message comes only when no other message waits, so the click is
    // handled first; while a button still holds the mouse, it waits on.
    m_strPendingMessage = std::move(text);
    ::SetTimer(GetHwnd(), kPendingMessageTimer, kPendingMessageCheckMs, nullptr);
}

void CInstallUtilityDlg::OnTimer(UINT_PTR timerId) {
    if (timerId != kPendingMessageTimer || ::GetCapture() != nullptr) return;
    ShowPendingMessage();
}

void CInstallUtilityDlg::ShowPendingMessage() {
    ::KillTimer(GetHwnd(), kPendingMessageTimer);
    if (!m_strPendingMessage) return;
    const std::string text = std::move(*m_strPendingMessage);
    m_strPendingMessage.reset();
    win::AppMessageBox(text);
}

void CInstallUtilityDlg::OnCancel() {
    // Done clicked right after the edit lost the focus: the message is
    // still shown, before the window goes.
    ShowPendingMessage();
    EndDialog(IDCANCEL);
}

std::string CInstallUtilityDlg::TakenDirectory(const std::string& directory) const {
    return AbsoluteDirectory(DirectoryFromText(directory), m_strProgramDirectory);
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

std::string CInstallUtilityDlg::BrowseStartFolder() const {
    const std::string typed = DirectoryFromText(m_editInstallDir.GetText());
    if (typed.empty()) return {};
    const std::string directory = TakenDirectory(typed);
    return IsDirectory(directory) ? directory : std::string();
}

void CInstallUtilityDlg::OnBrowse() {
    // The browser opens at the directory in the field, when there is one:
    // the next folder wanted is mostly beside it or below it.
    const std::wstring startFolder = WideFromUtf8(BrowseStartFolder());
    BROWSEINFOW browse{};
    // Owned by this window, so the main window waits while the browser is open.
    browse.hwndOwner = GetHwnd();
    browse.lpszTitle = L"Pick the Install Directory";
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    if (!startFolder.empty()) {
        browse.lpfn = &SelectStartFolder;
        browse.lParam = reinterpret_cast<LPARAM>(startFolder.c_str());
    }
    PIDLIST_ABSOLUTE item = ::SHBrowseForFolderW(&browse);
    if (item == nullptr) return;

    wchar_t widePath[MAX_PATH] = L"";
    const bool picked = ::SHGetPathFromIDListW(item, widePath) != FALSE;
    ::CoTaskMemFree(item);
    if (!picked) return;

    const std::string path = Utf8FromWide(widePath);
    std::printf("Selected Folder: %s\n", path.c_str());
    std::fflush(stdout);
    m_editInstallDir.SetText(path);
    SaveInstallDirectory(path);
    CommitInstallDirectory();
}

bool CInstallUtilityDlg::CheckDeviceTypesFile(const std::string& fileName) {
    std::string directory;
    m_app.GetInstallDirectory(directory);
    // By its wide path: a std::string path would be taken in the ANSI code page.
    std::ifstream file(std::filesystem::path(WideFromUtf8(directory + "\\" + fileName)));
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
    // Said before the device-types file is looked for: even a share that
    // holds it cannot be installed from.
    if (IsNetworkPath(directory)) {
        win::AppMessageBox(install_texts::NetworkInstallDirectory(directory));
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

bool CInstallUtilityDlg::IsNfsServerRunning(DWORD platformId) { return ::IsNfsServerRunning(platformId); }

bool CInstallUtilityDlg::CheckConfiguration() {
    if (IsFile(m_strConfigurationPath)) return true;
    const std::string folder = FolderOf(m_strConfigurationPath);
    std::string sample;
    for (const std::string& candidate : {folder, m_strProgramDirectory}) {
        const std::string path = candidate + "\\" + kSampleConfigurationFileName;
        if (IsFile(path)) {
            sample = path;
            break;
        }
    }
    win::AppMessageBox(NoConfigurationMessage(folder, m_strProgramDirectory, sample), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CInstallUtilityDlg::OnUtilities() {
    if (!CheckConfiguration()) return;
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
