// The procedures of the three install windows, on the install directory
// their owner hands them: installing a system, updating one, running a
// package's batch file. Each checks what it is given (an install directory
// on a network share is refused: the interpreter cannot work there), runs its
// batch file through the command interpreter and waits for it, and reports
// every refusal and failure itself in a message box; the window shows success.
// Each returns what became of the run (BatchRun), so that it can be recorded.
#pragma once

#include "install/BatchRun.h"

#include <string>

// Creates the next free system directory C:\oxa\<call letters>-<type>NN,
// writes its sysname.dat and runs the setup batch file of the type from the
// install directory. Nothing is created when the install directory holds no
// setup batch file for the type. Lower-cases `installDirectory` in place once
// it creates something (the owner's install directory, which later readers
// then see in lower case).
BatchRun InstallNewSystem(std::string& installDirectory, const std::string& callLetters,
                          const std::string& systemType);

// Runs the upgrade batch file of `systemType` from the install directory for
// the system `systemName`. `installDirectory` itself is not changed.
BatchRun UpdateInstalledSystem(const std::string& installDirectory, const std::string& systemName,
                               const std::string& systemType);

// Runs the batch file `batchFile` of the package directory `package` (below
// the install directory), from that directory, with no arguments. An empty
// package or batch file is nothing to run. Exit codes 3010 and 1641 are
// successes that need a restart (restartNeeded), which the window tells.
BatchRun RunPackageBatchFile(const std::string& installDirectory, const std::string& package,
                             const std::string& batchFile);
