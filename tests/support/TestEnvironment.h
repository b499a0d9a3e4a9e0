// Files, directories and processes of the tests, all inside the test's own
// Windows environment (its Wine prefix when run on Linux).
#pragma once

#include "window/UniqueHandle.h"

#include <windows.h>

#include <string>
#include <vector>

namespace testenv {

// A path given at build time as a Linux path (/work/...) is seen by Wine
// under drive Z:. Windows paths are returned unchanged.
std::string FromBuildPath(const std::string& path);

// The directory of the running test program.
std::string TestProgramDirectory();

// A fresh, empty directory under C:\tarsel-tests, removed with its contents
// when the object goes.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& name);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
};

void RemoveTree(const std::string& path);
// Paths and texts are UTF-8. WriteFile is true when the whole content was written.
bool WriteFile(const std::string& path, const std::string& content);
// Makes `path` and the folders above it that are missing; true when it is there.
bool MakeDirectories(const std::string& path);
// Whole content; empty when the file does not open.
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool CopyFileTo(const std::string& from, const std::string& to);
// Dates the last write of the file `path` `daysAgo` days before now. False
// when it could not.
bool SetLastWriteDaysAgo(const std::string& path, double daysAgo);
// The names of the files in `directory` and, as "<subdirectory>\<name>", in
// its subdirectories, sorted; none when it does not exist.
std::vector<std::string> FilesBelow(const std::string& directory);

// A started process, ended (TerminateProcess) when the object goes unless it
// has ended by itself.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(ChildProcess&&) = default;
    ChildProcess& operator=(ChildProcess&&) = default;
    ~ChildProcess();

    // Starts `commandLine` in `directory` (empty: this process's). False on failure.
    bool Start(const std::string& commandLine, const std::string& directory = {});
    DWORD id() const { return m_id; }
    HANDLE handle() const { return m_process.get(); }
    // True when the process ended within the time; `exitCode` receives its code.
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode = nullptr) const;
    void Kill();

private:
    win::UniqueHandleKernel m_process;
    DWORD m_id = 0;
};

}  // namespace testenv
