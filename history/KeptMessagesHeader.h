// The head of a kept messages file, so that the file tells its run on its
// own (sent to support, say): a few "Name: value" lines, then a line of
// dashes, then the program's lines as it wrote them.
//
//   System: rova-rk701
//   Operation: Get Version
//   Version:
//   Computer: SERVICE-PC
//   User: alice
//   Started: 2026-12-13T08:01:02+01:00
//   Ended: 2026-12-13T08:03:10+01:00
//   Outcome: ERROR (FAILED: the router controller does not answer)
//   ------------------------------------------------------------
//
// Texts in UTF-8, as the program's lines are kept. Plain logic.
#pragma once

#include "history/LocalTime.h"
#include "history/RunRecord.h"

#include <optional>
#include <string>

// What the head tells of a run; what is not known stays empty.
struct KeptMessagesHead {
    // kRunKind...: an operation run names its operation, the others their
    // batch file ("Batch file:").
    std::string kind = kRunKindOperation;
    std::string system;
    std::string operation;
    std::string version;
    std::string computer;
    std::string user;
    std::optional<LocalTime> started;
    std::optional<LocalTime> ended;
    std::string outcome;
    std::string detail;
};

// The head of a run as its line in the history tells it.
KeptMessagesHead HeadOfRun(const RunRecord& run);

// The line between the head and the program's lines (without its line end).
inline constexpr char kKeptMessagesSeparator[] = "------------------------------------------------------------";

// The head's lines and the separator, each ended by CR LF. A line end in a
// value becomes a blank; times are written as the history writes them.
std::string KeptMessagesHeader(const KeptMessagesHead& head);
