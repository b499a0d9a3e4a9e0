// The application object: start-up, and the state the windows share (the
// install directory chosen in the main window, the Windows platform). The main
// window is handed the object and hands each of its windows what it needs.
#pragma once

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

    DWORD m_dwPlatformId = 0;
    std::string m_strInstallDir;
};

// The caption of the program's message boxes.
extern const char* const kApplicationName;
