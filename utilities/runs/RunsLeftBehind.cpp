/*
 * Writes run history lines and kept message copies for launches that no tool follows any more, and
 * keeps the launch records in step with them. RecordRunLeftBehind builds a LEFT RUNNING line from
 * a launch record, keeps the directory's message file, writes the line, then stores the outcome
 * and the kept copy's stamp back in the record. RecordRunsLeftBehind does this under the launch
 * lock for each record the launch records report. KeepEarlierMessages chooses between recording,
 * refreshing a kept copy, keeping a first copy, or keeping a file no record names. The stamp
 * (size, write time) noted in a record is what later tells whether the program wrote on.
 */
#include "utilities/runs/RunsLeftBehind.h"

#include "history/RunEnvironment.h"
#include "history/RunRecord.h"
#include "window/TextConversion.h"
#include "utilities/FilesInUse.h"
#include "utilities/ResultFileText.h"

#include <windows.h>

namespace {

constexpr char kUnknownRunName[] = "unknown run";

}  // namespace

std::optional<MessagesStamp> StampOfMessages(const std::string& path)
{
    // The UTF-8 path goes to the wide file API, so names outside the ANSI code page still resolve.
    const FileStamp stamp = StampOf(WideFromUtf8(path));
    if (!stamp.exists)
        return std::nullopt;
    return MessagesStamp{stamp.size, stamp.writeTime};
}

// With no kept name the stamp is cleared to 0, so a later comparison is never made against a copy
// that does not exist.
void NoteKeptMessages(LaunchRecord& record, const std::string& path, const std::string& keptName)
{
    record.messagesFile = keptName;
    const std::optional<MessagesStamp> stamp = keptName.empty() ? std::nullopt : StampOfMessages(path);
    record.messagesSize = stamp ? stamp->size : 0;
    record.messagesWriteTime = stamp ? stamp->writeTime : 0;
}

// Copies how the history line ended into the record, so HeadOfLaunch can later rebuild the same
// kept-messages header from the record alone.
void NoteRecordedRun(LaunchRecord& record, const RunRecord& run)
{
    record.recorded = true;
    record.outcome = run.outcome;
    record.detail = run.detail;
    record.ended = run.ended;
}

KeptMessagesHead HeadOfLaunch(const LaunchRecord& record)
{
    KeptMessagesHead head;
    head.kind = kRunKindOperation;
    head.system = record.system;
    head.operation = record.operation;
    head.version = record.version;
    head.computer = record.computer;
    head.user = record.user;
    head.started = record.started;
    head.ended = record.ended;
    head.outcome = record.outcome;
    head.detail = record.detail;
    return head;
}

// `record` is taken by value: the caller's copy stays as it was, and only launches.Update receives
// the marked one. The end time is the moment of recording, not when the program stopped.
void RecordRunLeftBehind(CRunHistory& history, CLaunchRecords& launches, LaunchRecord record,
                         const std::string& detail)
{
    const std::string messageFile = record.workingDirectory + kMessageFileName;
    RunRecord run;
    run.started = record.started;
    run.ended = CurrentLocalTime();
    run.kind = kRunKindOperation;
    run.computer = record.computer;
    run.user = record.user;
    run.system = record.system;
    run.operation = record.operation;
    run.version = record.version;
    run.program = record.program;
    run.workingDirectory = record.workingDirectory;
    run.outcome = kOutcomeLeftRunning;
    run.detail = detail;
    // Kept before the line is written, so the line carries the kept copy's name; the header is
    // built from the run, with its LEFT RUNNING outcome.
    run.messagesFile = history.KeepMessages(messageFile, record.started, record.system, record.operation,
                                            KeptMessagesHeader(HeadOfRun(run)));
    history.Record(run);
    NoteRecordedRun(record, run);
    // The stamp is read after keeping, so it describes the file as the copy was taken; a failed
    // keep (empty name) leaves it at 0.
    NoteKeptMessages(record, messageFile, run.messagesFile);
    launches.Update(record);
}

void RecordRunsLeftBehind(CRunHistory& history, CLaunchRecords& launches)
{
    std::string failure;
    const CLaunchRecords::Lock lock = launches.TakeLock(failure);
    if (!lock)
        return;  // the next start, or the next launch in that directory, records them
    // Each record is recorded and updated one after another, all under the one lock taken above.
    for (const LaunchRecord& record : launches.RunsLeftBehind())
        RecordRunLeftBehind(history, launches, record, kNoWindowFollowedDetail);
}

void KeepEarlierMessages(CRunHistory& history, CLaunchRecords& launches, const std::optional<LaunchRecord>& earlier,
                         const std::string& workDir, const std::string& system)
{
    const std::string messageFile = workDir + kMessageFileName;
    // A launch with a known process but no line yet gets its LEFT RUNNING line, which also keeps
    // its messages. A record still at process 0 does not match here.
    if (earlier && !earlier->recorded && earlier->processId != 0) {
        RecordRunLeftBehind(history, launches, *earlier, kNoWindowFollowedDetail);
        return;
    }
    const std::optional<MessagesStamp> stamp = StampOfMessages(messageFile);
    if (!stamp)
        return;
    // Reached only by a launch already recorded, since an unrecorded one returned above.
    if (earlier && earlier->processId != 0) {
        LaunchRecord record = *earlier;
        if (!record.messagesFile.empty()) {
            // Kept already: again only when the program wrote on since, over
            // the same copy.
            if (record.messagesSize == stamp->size && record.messagesWriteTime == stamp->writeTime)
                return;
            // On a failed refresh the record keeps its old stamp, so the next launch there
            // compares again and retries.
            if (history.RefreshKeptMessages(messageFile, record.messagesFile,
                                            KeptMessagesHeader(HeadOfLaunch(record)))) {
                NoteKeptMessages(record, messageFile, record.messagesFile);
                launches.Update(record);
            }
            return;
        }
        // An empty name means nothing was kept; the record stays unchanged and a later call tries
        // again.
        const std::string kept = history.KeepMessages(messageFile, record.started, record.system, record.operation,
                                                      KeptMessagesHeader(HeadOfLaunch(record)));
        if (!kept.empty()) {
            NoteKeptMessages(record, messageFile, kept);
            launches.Update(record);
        }
        return;
    }
    // Written by a run that no record names (one of an older version of the
    // program, or records that were deleted): kept, and named as such.
    FILETIME written{};
    written.dwLowDateTime = static_cast<DWORD>(stamp->writeTime & 0xFFFFFFFF);
    written.dwHighDateTime = static_cast<DWORD>(stamp->writeTime >> 32);
    KeptMessagesHead head;
    head.system = system;
    head.operation = kUnknownRunName;
    history.KeepMessages(messageFile, LocalTimeFromFileTime(written), system, kUnknownRunName,
                         KeptMessagesHeader(head));
}
