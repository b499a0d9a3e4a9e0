// The command lines of the install windows, as text. The batch file is named
// by its full path in quotes, so that directories with blanks or parentheses
// work and the interpreter never looks for it elsewhere (on the PATH); the
// arguments follow bare, as the batch files expect them. The values are
// checked with NameRules before they get here.
#pragma once

#include <string>

// Setup of a new system: "<install dir>\OXASETUP-<type>" <system dir> <system name>.
// The interpreter finds OXASETUP-<type>.bat (or .cmd) by its usual extension search.
std::string SetupCommand(const std::string& installDirectory, const std::string& systemType,
                         const std::string& systemDirectory, const std::string& systemName);

// Upgrade of a system: "<install dir>\<type>-UPGRADE" <system name>.
std::string UpgradeCommand(const std::string& installDirectory, const std::string& systemType,
                           const std::string& systemName);

// A package's directory: <install dir>\<package>.
std::string PackageDirectory(const std::string& installDirectory, const std::string& package);

// A package's batch file: "<install dir>\<package>\<batch>", no arguments.
std::string PackageCommand(const std::string& installDirectory, const std::string& package,
                           const std::string& batchFile);

// The command line of the interpreter for `command`: no AutoRun commands, no
// delayed expansion, and /s so that exactly the outer pair of quotes added
// here is removed and the command is taken as it is.
std::string InterpreterCommandLine(const std::string& command);
