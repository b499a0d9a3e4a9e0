// The install and update procedures of the Install and System Updates
// windows, on the install directory their owner hands them. Each reports its
// failures itself in a message box.
#pragma once

#include <string>

// Creates the next free system directory C:\oxa\<call letters>-<type>NN,
// writes its sysname.dat and runs the setup batch file of the type from the
// install directory. Lower-cases `installDirectory` in place (the owner's
// install directory, which later readers then see in lower case). Returns true when the batch file ran.
bool InstallNewSystem(std::string& installDirectory, const std::string& callLetters, const std::string& systemType);

// Runs the upgrade batch file of `systemType` from the install directory for
// the system `systemName`. `installDirectory` itself is not changed.
void UpdateInstalledSystem(const std::string& installDirectory, const std::string& systemName,
                           const std::string& systemType);
