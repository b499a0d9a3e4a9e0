// The writer of the run history: history\runs.csv beside the program, one
// line per run, and the kept copies of the runs' message files.
//
// A run is never held up by its history: every call does its work at once
// and returns, with no waiting and no retry. When the file cannot be written
// (another program holds it open, the disk is full), the call returns false,
// the lines are kept in memory and written ahead of the next run's line, and
// TakeFailureToTell() gives the message to show, once until the history is
// written again.
//
// Texts given to and returned by this class are in the program's ANSI code
// page, as every text of its windows; the file holds them in UTF-8.
#pragma once

#include "history/HistoryFileNames.h"
#include "history/HistoryPruning.h"
#include "history/RunRecord.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

class CRunHistory {
public:
    // `folder`: the history folder, HistoryFolderOf(program directory). It is
    // created when first written to. Past `rotationBytes` the file is renamed.
    explicit CRunHistory(std::string folder, unsigned long long rotationBytes = kHistoryRotationBytes);

    const std::string& Folder() const { return m_folder; }
    // Folder()\runs.csv
    std::string FilePath() const;

    // Appends the run's line, with one write, to the file (begun with the
    // header line when new). The computer and the user are filled in when
    // left empty; the seconds are the measured ones (measuredSeconds), else
    // those from started to ended. Before the
    // write, a file past the size limit is renamed runs-<yyyy-mm-dd>.csv
    // (the ended date; runs-<date>-2.csv and on when that name is taken) and
    // a new one begins; when it cannot be renamed, the line goes to the old
    // file. False when the line could not be written (see the class comment).
    bool Record(RunRecord run);

    // Copies `messageFile` into the folder as KeptMessagesFileName(started,
    // system, operation), or that name numbered ("-2", "-3"...) when taken,
    // and returns the name given (to put into the run's messagesFile). The
    // file is read sharing it for writing, so a program still writing it
    // does not stop the copy. Empty when there is no message file (nothing
    // to keep) and when the copy failed (then told as for Record).
    std::string KeepMessages(const std::string& messageFile, const LocalTime& started, const std::string& system,
                             const std::string& operation);

    // What Prune did, names in the folder.
    struct PruneOutcome {
        std::vector<std::string> deleted;
        // Files that could not be deleted (open in another program,
        // read-only): they are tried again at the next prune.
        std::vector<std::string> notDeleted;
        // Why the first of them, or the listing of the folder, failed.
        std::string failure;
    };
    // Deletes the kept messages and renamed history files that `limits` let
    // go (HistoryFilesToPrune: older than the days, then the oldest beyond
    // the size), oldest first. runs.csv, files of other names and everything
    // in folders below stay. A missing folder has nothing to prune. Failures
    // are only returned: the history's own failure (LastFailure) is not
    // touched.
    PruneOutcome Prune(const HistoryKeepLimits& limits);

    // The reason of the latest failure; empty once the history is written
    // again after the user was told.
    const std::string& LastFailure() const { return m_lastFailure; }
    // The message for the user about the latest failure, when the user has
    // not been told of it; marks it told. Asked after every Record, it tells
    // a failure once until the history is written again.
    std::optional<std::string> TakeFailureToTell();

private:
    // Remembers a failure: `what` the history could not do, `error` why.
    void Fail(const std::string& what, DWORD error);
    void Succeed();
    bool EnsureFolder();
    // Renames the full file out of the way. False when it stays.
    bool Rotate(const LocalTime& day);

    std::string m_folder;
    unsigned long long m_rotationBytes;
    // Lines not yet written (UTF-8, each ended by CR LF), oldest first.
    std::vector<std::string> m_pending;
    std::string m_lastFailure;
    bool m_failureTold = true;
};
