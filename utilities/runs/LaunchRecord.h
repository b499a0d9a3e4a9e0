// The record of one launched operation program, as every copy of the tool on
// the PC reads it: which system and operation it runs for, where, which
// process it is (its id and creation time together, since ids are reused),
// when and by whom it was started, and whether its run has its line in the
// run history yet. Plain logic: the text of a record file and back.
#pragma once

#include "history/LocalTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct LaunchRecord {
    std::string system;
    std::string operation;
    std::string version;
    std::string program;           // the program file started
    std::string workingDirectory;  // where it runs
    // The program's process; 0 while the launch is still under way.
    std::uint32_t processId = 0;
    std::uint64_t processCreated = 0;  // creation time, 100 ns units since 1601 (UTC)
    LocalTime started;
    std::string computer;
    std::string user;
    // The process of the tool that launched it and follows it.
    std::uint32_t toolProcessId = 0;
    std::uint64_t toolProcessCreated = 0;
    // Its run has its line in the run history (whatever the program does later).
    bool recorded = false;
    // How that line says the run ended (empty until it is recorded; no end
    // time from a record written before these were kept).
    std::string outcome;
    std::string detail;
    std::optional<LocalTime> ended;
    // The kept copy of its message file in the history folder, and the size
    // and last write time the message file had when it was kept.
    std::string messagesFile;
    std::uint64_t messagesSize = 0;
    std::uint64_t messagesWriteTime = 0;

    // The same launch: the same program process, or the same launching tool
    // while no program process is known yet.
    bool SameLaunch(const LaunchRecord& other) const;
};

// The file's text: one "name=value" line per field, ended by CR LF, and a
// last line "end=" that tells a complete record from a torn one. Line ends
// inside values become blanks.
std::string LaunchRecordText(const LaunchRecord& record);
// The record a text holds; nothing when it is not a complete record (no end
// line, a required field missing or not a number).
std::optional<LaunchRecord> ParseLaunchRecord(std::string_view text);

// The name of the record file of a working directory: the system's name made
// safe for a file name, then a hash of the directory (any spelling of its
// letters gives the same name), ".launch".
std::string LaunchRecordFileName(std::string_view system, std::string_view workingDirectory);
// The system part of such a name (before its last "@"), as made safe; empty
// for another name.
std::string SystemPartOfRecordFileName(std::string_view fileName);
