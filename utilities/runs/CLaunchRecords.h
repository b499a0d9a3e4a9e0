// The launch records of every copy of the tool on the PC: one file per
// working directory in the folder `launches` of the run history, written when
// a program is launched there and kept after it has ended, so that a restart,
// a second copy in another logon or a crash of the tool never forgets a
// program that still runs. Launches check and write their records while they
// hold the folder's lock, so two copies never launch on one system at once.
//
// Texts given and returned are UTF-8, as the files hold them. Systems and
// directories are told apart as Windows tells names apart: without regard
// to the case of their letters.
#pragma once

#include "utilities/runs/LaunchRecord.h"
#include "window/UniqueHandle.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

class CLaunchRecords {
public:
    // `folder`: LaunchRecordsFolderOf(the history folder), UTF-8.
    explicit CLaunchRecords(std::string folder);

    const std::string& Folder() const { return m_folder; }
    // The path of the record file of `workDir` launched on `system`.
    std::string PathOf(const std::string& system, const std::string& workDir) const;

    // Held while a launch checks, writes and starts; one at a time among all
    // copies of the tool. Released when the object goes.
    class Lock {
    public:
        explicit operator bool() const { return static_cast<bool>(m_file); }

    private:
        friend class CLaunchRecords;
        win::UniqueHandleKernel m_file;
    };
    // Waits a few seconds for the lock; on failure `failure` says why.
    Lock TakeLock(std::string& failure);

    // Why no program may be launched on `system` in `workDir` now, or
    // nothing: a program recorded for that system (or that directory) that
    // still runs or cannot be looked at, a launch still under way in another
    // copy, a run whose end another copy still follows, or a record that
    // cannot be read.
    std::optional<std::string> LaunchRefusal(const std::string& system, const std::string& workDir) const;

    // The readable record of the last launch in `workDir`.
    std::optional<LaunchRecord> Find(const std::string& workDir) const;
    // Writes `record` as the record of its working directory, replacing the
    // one there. On failure `failure` says why and the old file stays.
    bool Write(const LaunchRecord& record, std::string& failure);
    // Writes `record` only while the file still holds the same launch.
    bool Update(const LaunchRecord& record);
    // Deletes the record of `record`'s launch (only that one).
    void Remove(const LaunchRecord& record);

    // Launches whose runs have no history line, whose programs no longer
    // run and whose tools have ended: nobody will record them but the caller.
    std::vector<LaunchRecord> RunsLeftBehind() const;

    // This process, as a record's launching tool.
    static void FillThisTool(LaunchRecord& record);
    // The creation time of a process (100 ns units since 1601), 0 when unknown.
    static std::uint64_t CreationTimeOf(HANDLE process);

private:
    struct Entry {
        std::string path;
        std::string fileSystemPart;  // the system part of the file name
        std::optional<LaunchRecord> record;
    };
    std::vector<Entry> ReadAll() const;
    bool EnsureFolder(std::string& failure) const;

    std::string m_folder;
};

// "<historyFolder>\launches"
std::string LaunchRecordsFolderOf(const std::string& historyFolder);
