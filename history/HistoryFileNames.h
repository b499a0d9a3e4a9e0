// Names of the history's files: the folder beside the program, the current
// file, the files it is renamed to when it grows too long, and the kept
// messages of each run.
#pragma once

#include "history/LocalTime.h"

#include <string>
#include <string_view>

inline constexpr char kHistoryFolderName[] = "history";
inline constexpr char kHistoryFileName[] = "runs.csv";
// Lines that could not go into the current file yet, in order.
inline constexpr char kPendingHistoryFileName[] = "pending-runs.csv";
// Past this size the current file is renamed and a new one begins.
inline constexpr unsigned long long kHistoryRotationBytes = 10ull * 1024 * 1024;

// `value` with every character that a file name may not hold (\ / : * ? " <
// > | and control characters) replaced by "_". Other characters, blanks and
// UTF-8 sequences included, stay.
std::string SafeFileNamePart(std::string_view value);

// "<started as yyyymmdd-hhmmss>-<system>-<operation>.txt", the system and the
// operation made safe (SafeFileNamePart). Texts in UTF-8.
std::string KeptMessagesFileName(const LocalTime& started, std::string_view system, std::string_view operation);

// "runs-<yyyy-mm-dd>.csv": the name a full history file takes on `day`.
std::string RotatedHistoryFileName(const LocalTime& day);

// `name` with "-<number>" before its extension ("a.txt", 2 -> "a-2.txt"):
// the next choice when a name is taken.
std::string NumberedFileName(std::string_view name, int number);

// "<programDirectory>\history": where the history lives, beside the program.
std::string HistoryFolderOf(const std::string& programDirectory);
