// One run of an operation, an install, an update or an application package,
// as the history keeps it: one line of history\runs.csv.
#pragma once

#include "history/LocalTime.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Kinds of run.
inline constexpr char kRunKindOperation[] = "operation";
inline constexpr char kRunKindInstall[] = "install";
inline constexpr char kRunKindUpdate[] = "update";
inline constexpr char kRunKindPackage[] = "package";

// Ends of an operation run (detail: ERROR the result value, NOT STARTED why).
inline constexpr char kOutcomeCompleted[] = "COMPLETED";
inline constexpr char kOutcomeError[] = "ERROR";
inline constexpr char kOutcomeTimedOut[] = "TIMED OUT";
inline constexpr char kOutcomeNotStarted[] = "NOT STARTED";
inline constexpr char kOutcomeLeftRunning[] = "LEFT RUNNING";
// Ends of an install, update or package run (detail of FAILED: the exit code
// or the reason).
inline constexpr char kOutcomeSucceeded[] = "SUCCEEDED";
inline constexpr char kOutcomeFailed[] = "FAILED";

// True for the outcomes that mean all went well (COMPLETED, SUCCEEDED).
bool IsSuccessfulOutcome(std::string_view outcome);

// The columns of the file, in order.
enum RunColumn : size_t {
    kColumnStarted,
    kColumnEnded,
    kColumnSeconds,
    kColumnComputer,
    kColumnUser,
    kColumnKind,
    kColumnSystem,
    kColumnOperation,
    kColumnVersion,
    kColumnProgram,
    kColumnWorkingDirectory,
    kColumnOutcome,
    kColumnDetail,
    kColumnMessagesFile,
    kRunColumnCount
};

// The names of the columns, as the file's header line gives them.
extern const std::array<const char*, kRunColumnCount> kRunColumnNames;

struct RunRecord {
    LocalTime started;
    LocalTime ended;
    long long seconds = 0;  // how long the run took
    std::string computer;
    std::string user;
    std::string kind;              // kRunKind...
    std::string system;            // the system's directory name (kqed-mx01)
    std::string operation;         // the operation's name, or the batch file run
    std::string version;           // empty where none was chosen
    std::string program;           // the operation program, or the command line
    std::string workingDirectory;  // where it ran
    std::string outcome;           // kOutcome...
    std::string detail;            // result value, exit code or reason
    std::string messagesFile;      // name of the kept messages in the history folder, or empty
    // How long the run took by a clock that is never set (RunStopwatch), when
    // it was measured: the writer takes it for `seconds`, and otherwise the
    // time from started to ended. Not a column of the file.
    std::optional<long long> measuredSeconds;

    bool operator==(const RunRecord& other) const;
};

// The values of a record in column order, as text.
std::vector<std::string> RunRecordValues(const RunRecord& record);
// The header line and one record's line, each ended by CR LF.
std::string RunHistoryHeaderLine();
std::string RunRecordLine(const RunRecord& record);

// The fields of one line of the file, decoded; valid only while the text
// they were read from is.
struct RunFields {
    std::array<std::string_view, kRunColumnCount> values;
    LocalTime started;
    LocalTime ended;
    long long seconds = 0;
};

// Checks a line's fields: exactly the columns of the file, started and ended
// in ISO form, seconds a whole number. No value for a line that is not a run
// (the header line, a malformed line).
std::optional<RunFields> RunFieldsFromValues(const std::vector<std::string_view>& values);
RunRecord RunRecordFromFields(const RunFields& fields);
