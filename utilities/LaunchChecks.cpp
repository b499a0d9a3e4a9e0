/*
 * Launch checks are decided from strings alone. ProgramFileFor resolves a bare name through an
 * existence test the caller supplies, IsBatchProgram and BatchProgramRefusal decide whether a
 * batch file may go to the interpreter, and ProgramFileRefusal turns the window's look at the file
 * into a refusal. The remaining functions compose user-facing texts, and those about another
 * launch describe it from its LaunchRecord through LaunchDescription.
 */
#include "utilities/LaunchChecks.h"

#include "install/NameRules.h"

#include <cctype>

bool HasExtension(const std::string& path)
{
    // Only a dot with no separator after it counts. "C:\tools.d\run" has a dot, but a "\" follows
    // it, so there is no extension; "run.exe" has one.
    const std::string::size_type dot = path.find_last_of('.');
    return dot != std::string::npos && path.find_first_of("\\/", dot) == std::string::npos;
}

std::string ProgramFileFor(const std::string& programPath, const std::function<bool(const std::string&)>& exists)
{
    // A path with an extension is returned whether or not that file exists.
    if (HasExtension(programPath))
        return programPath;
    // The first existing candidate wins: for "flash" with both flash.exe and flash.bat present,
    // flash.exe is returned.
    for (const char* extension : {".com", ".exe", ".bat", ".cmd"}) {
        const std::string candidate = programPath + extension;
        if (exists(candidate))
            return candidate;
    }
    return programPath;
}

std::string WithoutTrailingDotsAndBlanks(const std::string& path)
{
    // For "run.bat. " this gives "run.bat"; a path made only of dots and blanks gives an empty
    // string.
    const std::string::size_type last = path.find_last_not_of(". ");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

bool IsBatchProgram(const std::string& path)
{
    const std::string opened = WithoutTrailingDotsAndBlanks(path);
    // "run." trims to "run", which has no extension, so it is not a batch program.
    if (!HasExtension(opened))
        return false;
    // The extension keeps its dot and is lowercased, so ".BAT" matches ".bat".
    std::string extension = opened.substr(opened.find_last_of('.'));
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".bat" || extension == ".cmd";
}

std::optional<std::string> BatchProgramRefusal(const std::string& systemDir, const std::string& directory,
                                               const std::string& programName, const std::string& programPath)
{
    if (!IsBatchProgram(programPath))
        return std::nullopt;
    // The character check comes first, so a path that fails both checks is refused for its
    // characters.
    const std::string unsafe = UnsafePathCharacters(programPath);
    if (!unsafe.empty())
        return "The operation program " + programPath + " contains " + DescribeCharacters(unsafe) +
               ", which a command line cannot pass safely, so it is not started.";
    // The directory and the program name are each checked on their own, not the path joined from
    // them.
    if (!StaysInsideDirectory(directory) || !StaysInsideDirectory(programName))
        return "The operation program " + programPath + " does not lie inside the system directory " + systemDir +
               ", so it is not started.";
    return std::nullopt;
}

std::optional<std::string> ProgramFileRefusal(const std::string& programFile, bool bareName, ProgramFileState state,
                                              const std::string& reason)
{
    const std::string named = "The operation program " + programFile;
    // NotReadable breaks out to the final return, which also answers any value outside the listed
    // cases.
    switch (state) {
    case ProgramFileState::File:
        return std::nullopt;
    case ProgramFileState::Missing:
        // For a bare name the text lists the extensions that were tried.
        return named + (bareName ? " (.com, .exe, .bat or .cmd)" : "") + " does not exist, so it is not started.";
    case ProgramFileState::Folder:
        return named + " is a folder, not a program file, so it is not started.";
    case ProgramFileState::NotReadable:
        break;
    }
    return named + " cannot be looked at: " + reason + "\nThe operation is not started.";
}

std::string LeftoverFileText(const std::string& path, const std::string& reason)
{
    return "The file " + path + " of an earlier run could not be deleted: " + reason +
           "\nIt would be taken for the new run's report, so the operation is not started.";
}

namespace {

// The file name of a program path.
std::string ProgramName(const std::string& programPath)
{
    // Either kind of separator ends the directory part; a path without one is its own file name.
    const size_t separator = programPath.find_last_of("\\/");
    return separator == std::string::npos ? programPath : programPath.substr(separator + 1);
}

// "the Get Version operation on rova-rk701, started 2026-12-13 08:01:02 by
// alice on SERVICE-PC"
std::string LaunchDescription(const LaunchRecord& record)
{
    std::string text = "the " + record.operation + " operation on " + record.system + ", started " +
                       FormatReadableTime(record.started);
    // An empty user or computer is left out, so a record with only a computer reads "..., started
    // <time> on <computer>".
    if (!record.user.empty())
        text += " by " + record.user;
    if (!record.computer.empty())
        text += " on " + record.computer;
    return text;
}

}  // namespace

std::string LaunchedProgramRunsText(const LaunchRecord& record)
{
    // Only the program's file name is named, together with the directory it was started in.
    return "The " + ProgramName(record.program) + " program started earlier in " + record.workingDirectory +
           " is still running: " + LaunchDescription(record) +
           ".\nWait until it has ended, or end it, before starting another operation on this system.";
}

std::string LaunchUnderWayText(const LaunchRecord& record)
{
    return "Another copy of the tool is starting " + LaunchDescription(record) +
           ".\nWait until that program has ended before starting another operation on this system.";
}

std::string RunStillFollowedText(const LaunchRecord& record)
{
    return "Another copy of the tool still follows the run of the " + ProgramName(record.program) + " program, " +
           LaunchDescription(record) +
           ".\nWait until that copy shows the run's end before starting another operation on this system.";
}

std::string UnreadableLaunchRecordText(const std::string& path)
{
    return "The launch record " + path +
           " cannot be read, so a program launched on this system may still be running.\nLook at that file: once "
           "no program of this system runs any more, delete it and start the operation again.";
}

std::string LaunchNotRecordedText(const std::string& reason)
{
    return "The launch could not be recorded: " + reason +
           ".\nOther copies of the tool would not know of the program, so the operation is not started.";
}

std::string EarlierRunStillReadText(const std::string& program, const std::string& workDir)
{
    return "The files of the earlier " + program + " run in " + workDir +
           " are still being read.\nTry again in a moment; the operation is not started.";
}

std::string NotStartedText(const std::string& program, const std::string& reason)
{
    // This text and NotFollowedText share the "FAILED to ... Last Operation ( program )" shape of
    // the status line.
    return "FAILED to start Last Operation ( " + program + " ): " + reason;
}

std::string NotFollowedText(const std::string& program, const std::string& reason)
{
    return "FAILED to follow Last Operation ( " + program + " ), which runs on: " + reason;
}
