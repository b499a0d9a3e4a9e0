// Where the site's files are (paths in UTF-8): the configuration TarselInstallUtility.ini
// (with the settings section that remembers the install directory) and, in
// the same folder, the run history and the launch records.
//
// Two layouts. A folder the program runs from that holds the configuration
// (the portable zip, a folder set up by hand) keeps everything beside the
// program. An installed program lies in a protected folder and keeps the
// site's files in the data folder, %ProgramData%\Tarsel Install Utility,
// which the installer makes and lets the PC's users change.
#pragma once

#include <string>

// Name of the data folder below %ProgramData% (the installer uses the same).
inline constexpr char kDataFolderName[] = "Tarsel Install Utility";
// The sample configuration the installer places beside the configuration.
inline constexpr char kSampleConfigurationFileName[] = "TarselInstallUtility.sample.ini";

// %ProgramData%\Tarsel Install Utility; empty when the system does not say
// where %ProgramData% is.
std::string DataFolder();

// The configuration folder in use, without a trailing backslash: the
// program's own folder when TarselInstallUtility.ini lies there, otherwise
// the data folder (also when that does not hold one yet). Decided anew at
// every call; every part of the program asks here.
std::string ConfigurationFolder();

// ConfigurationFolder() + "\TarselInstallUtility.ini".
std::string ConfigurationFilePath();
