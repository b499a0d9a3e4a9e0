// The application object: start-up, and the state every window shares (the
// install directory chosen in the main window, the Windows platform).
#pragma once

#include "utilities/CRunningPrograms.h"

#include <windows.h>

#include <string>

class CInstanceMutex;

class CInstallUtilityApp {
public:
    // Names the application (the caption of its message boxes).
    CInstallUtilityApp();

    // Start-up: refuses a second copy and Windows 95/98, then runs the main
    // window until it closes. Always returns false (the process then ends).
    bool InitInstance(const CInstanceMutex& guard);

    // 0 when the platform is accepted; 1 when it is refused, after telling
    // the user. Sets m_dwPlatformId either way.
    int CheckPlatform();

    void GetInstallDirectory(std::string& directory) const { directory = m_strInstallDir; }
    void SetInstallDirectory(const std::string& directory) { m_strInstallDir = directory; }

    // Creates the next numbered system for the call letters and system type
    // under C:\oxa and runs the type's setup batch file from the install
    // directory, which it leaves in lower case. True when the batch file ran;
    // every failure has been shown to the user.
    bool InstallSystem(const std::string& callLetters, const std::string& systemType);
    // Runs the upgrade batch file of the system type from the install
    // directory for the named system. Failures are shown to the user.
    void UpdateSystem(const std::string& systemName, const std::string& systemType);

    DWORD m_dwPlatformId = 0;
    std::string m_strInstallDir;
    // The operation programs started from the Utilities windows that still
    // run: kept for the whole life of the program, whatever window closes.
    CRunningPrograms m_runningPrograms;
};

// The one application object.
extern CInstallUtilityApp theApp;

// The caption of the program's message boxes.
extern const char* const kApplicationName;
