// What is checked of a planned launch before anything in its working
// directory is touched: which file a program name stands for, whether a batch
// program can be handed to the command interpreter, and the texts that refuse
// or end a launch. Plain rules; the window looks at the files.
#pragma once

#include "utilities/runs/LaunchRecord.h"

#include <functional>
#include <optional>
#include <string>

// True when the last part of `path` has an extension (a "." after its last "\").
bool HasExtension(const std::string& path);

// The file that a program path stands for. A path with an extension is taken
// as it is; a bare name is looked for with ".com", ".exe", ".bat" and ".cmd"
// in that order, as programs are found when they are spawned by name. When
// none of them exists the path is returned unchanged (and will not start).
std::string ProgramFileFor(const std::string& programPath, const std::function<bool(const std::string&)>& exists);

// `path` without the dots and blanks at its end: the name under which Windows
// opens the file ("run.bat." opens run.bat).
std::string WithoutTrailingDotsAndBlanks(const std::string& path);

// True for a ".bat" or ".cmd" file (any case), judged by the name Windows
// opens (WithoutTrailingDotsAndBlanks): it runs through the interpreter.
bool IsBatchProgram(const std::string& path);

// Why a batch program (IsBatchProgram) may not be handed to the command
// interpreter, or nothing when it may: its path must not contain "%", quotes
// or control characters (quoting does not stop the interpreter from expanding
// them), and neither the operation's directory nor its program name may lead
// out of the system directory. Nothing for any other program: it is started
// without the interpreter.
std::optional<std::string> BatchProgramRefusal(const std::string& systemDir, const std::string& directory,
                                               const std::string& programName, const std::string& programPath);

// What the system says of a program file before its launch.
enum class ProgramFileState { File, Missing, Folder, NotReadable };

// Why the program file `programFile` (ProgramFileFor's answer) may not be
// started, or nothing when it is a file: it is not there, it is a folder, or
// the system could not tell (`reason`, its error text). `bareName`: the
// catalogue gave no extension, so each of ".com", ".exe", ".bat" and ".cmd"
// was looked for too.
std::optional<std::string> ProgramFileRefusal(const std::string& programFile, bool bareName, ProgramFileState state,
                                              const std::string& reason);

// A file of an earlier run that is still there after the launch deleted it.
std::string LeftoverFileText(const std::string& path, const std::string& reason);
// Refusals of a launch by the launch records: a program launched earlier on
// the system still runs (or cannot be looked at); another copy of the tool is
// launching on the system; another copy still follows a run there to its
// end; a record that cannot be read.
std::string LaunchedProgramRunsText(const LaunchRecord& record);
std::string LaunchUnderWayText(const LaunchRecord& record);
std::string RunStillFollowedText(const LaunchRecord& record);
std::string UnreadableLaunchRecordText(const std::string& path);
// The launch could not be recorded, so it is not made.
std::string LaunchNotRecordedText(const std::string& reason);
// The files of an earlier run are still being read, so no launch may delete
// or write them yet.
std::string EarlierRunStillReadText(const std::string& program, const std::string& workDir);
// The status text of a launch whose program could not be started.
std::string NotStartedText(const std::string& program, const std::string& reason);
// The status text of a launch whose program started but whose result files
// nothing could follow: the program runs on unwatched.
std::string NotFollowedText(const std::string& program, const std::string& reason);
