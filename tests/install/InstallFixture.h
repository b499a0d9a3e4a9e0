// Shared pieces of the install window tests: batch files that record what
// they were given, the configuration file beside the test program, and the
// check of a message box.
#pragma once

#include <string>
#include <vector>

namespace installtest {

// A batch file that appends one line to record.txt beside itself:
// 1=[%1] 2=[%2] 3=[%3] cwd="<current directory>".
extern const char* const kRecorderBatch;
// The recording batch file that then ends with exit code 3.
extern const char* const kFailingBatch;
// A batch file that appends "started" to record.txt beside itself, waits
// until release.txt appears there, then appends "ended".
extern const char* const kWaitingBatch;

// The expected record line of kRecorderBatch.
std::string RecordLine(const std::string& first, const std::string& second, const std::string& directory);

// The lines of a text file (none when it does not exist).
std::vector<std::string> ReadLines(const std::string& path);
// The names in a directory, "." and ".." left out (none when it does not exist).
std::vector<std::string> DirectoryEntries(const std::string& directory);

// TarselInstallUtility.ini beside the test program, the configuration file
// the tests hand the windows.
std::string ConfigurationPath();
// Writes / removes that file.
void WriteConfiguration(const std::string& content);
void RemoveConfiguration();

// An install directory on a network share, and the refusal of it.
extern const char* const kNetworkDirectory;
extern const char* const kNetworkDirectoryRefused;

// Waits for a message box, checks that it is the application's plain OK
// box with exactly `text`, and presses OK.
void ExpectMessage(const std::string& text);

}  // namespace installtest
