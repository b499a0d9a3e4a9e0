// Reading the history file: every complete, well-formed run line, in file
// order. The header line, a torn last line (a crash while it was written)
// and any malformed line are passed over.
#pragma once

#include "history/RunRecord.h"

#include <functional>
#include <string_view>
#include <vector>

struct RunHistoryReadCounts {
    size_t runs = 0;
    size_t skippedLines = 0;  // torn or malformed lines, not counting the header
};

// Calls `onRun` with the fields of each run of `text` (the file's bytes), in
// file order. The fields point into `text` or into the reader: copy what is
// kept.
RunHistoryReadCounts ForEachRun(std::string_view text, const std::function<void(const RunFields&)>& onRun);

// Every run of `text`, in file order.
std::vector<RunRecord> ReadRunHistory(std::string_view text);
