// What the launch records tell the run history: the runs whose tool ended
// before them (a crash, a closed session, a copy that was ended) get their
// LEFT RUNNING line, and the message file of the last launch in a working
// directory is kept, once per run, before a new launch there deletes it.
#pragma once

#include "history/CRunHistory.h"
#include "history/KeptMessagesHeader.h"
#include "utilities/runs/CLaunchRecords.h"

#include <optional>
#include <string>

// Why a run is recorded as left running when no window followed it to its end.
inline constexpr char kNoWindowFollowedDetail[] = "no window followed the run to its end";

// Writes the LEFT RUNNING line of `record`'s run with `detail`, keeps its
// message file, and marks the record as recorded.
void RecordRunLeftBehind(CRunHistory& history, CLaunchRecords& launches, LaunchRecord record,
                         const std::string& detail);

// Records every run left behind (CLaunchRecords::RunsLeftBehind); done at
// the program's start, holding the launch lock so two copies record none twice.
void RecordRunsLeftBehind(CRunHistory& history, CLaunchRecords& launches);

// Before a launch in `workDir` deletes the message file there: the run of
// `earlier` (the last launch there) gets its line when it has none; a copy
// already kept is brought up to date when the program wrote on since; a file
// that no record ties to a run is kept under `system`, its last write time
// and "unknown run". The caller holds the launch lock.
void KeepEarlierMessages(CRunHistory& history, CLaunchRecords& launches, const std::optional<LaunchRecord>& earlier,
                         const std::string& workDir, const std::string& system);

// The size and last write time of a message file; nothing when it is not there.
struct MessagesStamp {
    std::uint64_t size = 0;
    std::uint64_t writeTime = 0;
};
std::optional<MessagesStamp> StampOfMessages(const std::string& path);
// Notes in `record` the kept copy `keptName` of the message file at `path` as it is now.
void NoteKeptMessages(LaunchRecord& record, const std::string& path, const std::string& keptName);
// Notes in `record` that its run has its line `run`, and how that says it ended.
void NoteRecordedRun(LaunchRecord& record, const RunRecord& run);
// The head of the kept messages of `record`'s run: what the record knows of it.
KeptMessagesHead HeadOfLaunch(const LaunchRecord& record);
