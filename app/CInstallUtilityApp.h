// The application object: start-up, the single-copy guard, and the state the
// windows share (the install directory chosen in the main window, the Windows
// platform). The main window is handed the object and hands each of its
// windows what it needs.
#pragma once

#include "app/CInstanceMutex.h"
#include "history/CRunHistory.h"
#include "utilities/runs/CLaunchRecords.h"

#include <windows.h>

#include <optional>
#include <string>

class CInstallUtilityApp {
public:
    // Names the application (the caption of its message boxes), then, as its
    // last step, makes the single-copy guard with the mutex name
    // `instanceName`: the guard is always made after the application object.
    explicit CInstallUtilityApp(const char* instanceName);
    // Closes the guard first, before anything else of the object ends.
    virtual ~CInstallUtilityApp();
    CInstallUtilityApp(const CInstallUtilityApp&) = delete;
    CInstallUtilityApp& operator=(const CInstallUtilityApp&) = delete;

    // Start-up: refuses a second copy and Windows 95/98, then runs the main
    // window until it closes. Always returns false (the process then ends).
    bool InitInstance();

    // True when another copy of the program held the guard's mutex when this
    // object made it (or this copy may not open it).
    bool AnotherCopyRuns() const { return m_instanceGuard && m_instanceGuard->AlreadyExists(); }

    // 0 when the platform is accepted; 1 when it is refused, after telling
    // the user. Sets m_dwPlatformId either way.
    int CheckPlatform();

    void GetInstallDirectory(std::string& directory) const { directory = m_strInstallDir; }
    void SetInstallDirectory(const std::string& directory) { m_strInstallDir = directory; }

    DWORD m_dwPlatformId = 0;
    std::string m_strInstallDir;
    // The run history in the configuration folder, shared by every window that runs something.
    CRunHistory m_runHistory;
    // The records of the operation programs launched by every copy of the
    // tool, in the history folder.
    CLaunchRecords m_launchRecords;

private:
    // Deletes the history's old files within the limits of the configuration
    // file's [HISTORY] section (HistorySettings.h); tells of a limit that is
    // no number.
    void PruneHistory();

    // Made last and ended first (see the constructor and destructor).
    std::optional<CInstanceMutex> m_instanceGuard;
};

// The caption of the program's message boxes.
extern const char* const kApplicationName;
