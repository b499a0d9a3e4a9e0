// The writer of the run history: history\runs.csv beside the program, one
// line per run, and the kept copies of the runs' message files.
//
// A run is never held up by its history: every call does its work at once
// and returns, with at most a moment's wait for another copy of the program
// that writes the same history. Each line is flushed to disk before the call
// returns. When runs.csv cannot be written (another program holds it open,
// the disk is full), the line goes into the pending file beside it
// (pending-runs.csv), whose lines go into runs.csv, in order, with the next
// line that can be written or at WritePending (the program's start); only
// when the pending file cannot be written either are the lines kept in
// memory. The call then returns false, and TakeFailureToTell() gives the
// message to show, once until the history is written again.
//
// Texts given to and returned by this class are UTF-8, as the files hold
// them: runs.csv and pending-runs.csv in UTF-8, runs.csv begun with a UTF-8
// byte-order mark (a file without one is written on without); the kept
// messages in UTF-8 without a mark.
#pragma once

#include "history/HistoryFileNames.h"
#include "history/HistoryPruning.h"
#include "history/RunRecord.h"
#include "window/UniqueHandle.h"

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
    // byte-order mark and the header line when new). The computer and the user are filled in when
    // left empty; the seconds are the measured ones (measuredSeconds), else
    // those from started to ended. Before the
    // write, a file past the size limit is renamed runs-<yyyy-mm-dd>.csv
    // (the ended date; runs-<date>-2.csv and on when that name is taken) and
    // a new one begins; when it cannot be renamed, the line goes to the old
    // file. False when the line could not be written (see the class comment).
    bool Record(RunRecord run);
    // Moves the lines of the pending file (and those held in memory) into
    // runs.csv. True when none is left waiting.
    bool WritePending();
    // Folder()\pending-runs.csv
    std::string PendingFilePath() const;

    // Copies `messageFile` into the folder as KeptMessagesFileName(started,
    // system, operation), or that name numbered ("-2", "-3"...) when taken,
    // after the run's `header` (KeptMessagesHeader), and returns the name
    // given (to put into the run's messagesFile). The file is read sharing it
    // for writing, so a program still writing it does not stop the copy. Its
    // lines are kept in UTF-8, each read as UTF-8 when it is, else in the
    // ANSI code page (as the message pane reads them).
    // Empty when there is no message file (nothing to keep) and when the
    // copy failed (then told as for Record).
    std::string KeepMessages(const std::string& messageFile, const LocalTime& started, const std::string& system,
                             const std::string& operation, const std::string& header);
    // Copies `messageFile`, after the run's `header`, over the kept copy
    // `keptName` of the same run (a program left running wrote on after its
    // copy was made), so that a run keeps one copy. True when copied; a
    // failure is told as for Record.
    bool RefreshKeptMessages(const std::string& messageFile, const std::string& keptName, const std::string& header);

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
    // `note` follows the reason.
    void Fail(const std::string& what, DWORD error, const std::string& note = std::string());
    void Succeed();
    bool EnsureFolder();
    // Renames the full file out of the way. False when it stays.
    bool Rotate(const LocalTime& day);

    std::string m_folder;
    unsigned long long m_rotationBytes;
    // Writes the pending file's lines and the unsaved ones into runs.csv,
    // renaming a full file as of `day` first.
    bool WriteOut(const LocalTime& day);
    // The unsaved lines go into the pending file (through `heldPendingFile`
    // when this copy holds it); tells why runs.csv was not written. False.
    bool KeepPending(DWORD error, HANDLE heldPendingFile);
    // Writes `header` and then the open `source` into a new or emptied
    // `target`; deletes the target and tells the failure when the copy fails.
    bool CopyMessages(const std::string& header, HANDLE source, win::UniqueHandleKernel target,
                      const std::wstring& targetPath);

    // Lines written nowhere yet (UTF-8, each ended by CR LF), oldest first.
    std::vector<std::string> m_unsaved;
    std::string m_lastFailure;
    bool m_failureTold = true;
};
