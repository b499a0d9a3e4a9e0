// The install and update procedures that the application object carries
// (CInstallUtilityApp::InstallSystem and UpdateSystem). Each reports its
// failures itself in a message box.
#pragma once

#include <string>

// Creates the next free system directory C:\oxa\<call letters>-<type>NN,
// writes its sysname.dat and runs the setup batch file of the type from the
// install directory. Lower-cases `installDirectory` in place (the application's
// install directory). Returns true when the batch file ran.
bool InstallNewSystem(std::string& installDirectory, const std::string& callLetters, const std::string& systemType);

// Runs the upgrade batch file of `systemType` from the install directory for
// the system `systemName`. `installDirectory` itself is not changed.
void UpdateInstalledSystem(const std::string& installDirectory, const std::string& systemName,
                           const std::string& systemType);
