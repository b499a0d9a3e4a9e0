#include "utilities/LaunchChecks.h"

#include "install/NameRules.h"

#include <cctype>

bool HasExtension(const std::string& path)
{
    const std::string::size_type dot = path.find_last_of('.');
    return dot != std::string::npos && path.find_first_of("\\/", dot) == std::string::npos;
}

std::string ProgramFileFor(const std::string& programPath, const std::function<bool(const std::string&)>& exists)
{
    if (HasExtension(programPath))
        return programPath;
    for (const char* extension : {".com", ".exe", ".bat", ".cmd"}) {
        const std::string candidate = programPath + extension;
        if (exists(candidate))
            return candidate;
    }
    return programPath;
}

std::string WithoutTrailingDotsAndBlanks(const std::string& path)
{
    const std::string::size_type last = path.find_last_not_of(". ");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

bool IsBatchProgram(const std::string& path)
{
    const std::string opened = WithoutTrailingDotsAndBlanks(path);
    if (!HasExtension(opened))
        return false;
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
    const std::string unsafe = UnsafePathCharacters(programPath);
    if (!unsafe.empty())
        return "The operation program " + programPath + " contains " + DescribeCharacters(unsafe) +
               ", which a command line cannot pass safely, so it is not started.";
    if (!StaysInsideDirectory(directory) || !StaysInsideDirectory(programName))
        return "The operation program " + programPath + " does not lie inside the system directory " + systemDir +
               ", so it is not started.";
    return std::nullopt;
}

std::string LeftoverFileText(const std::string& path, const std::string& reason)
{
    return "The file " + path + " of an earlier run could not be deleted: " + reason +
           "\nIt would be taken for the new run's report, so the operation is not started.";
}

std::string ProgramStillRunningText(const std::string& program, const std::string& workDir)
{
    return "The " + program + " program started earlier in " + workDir +
           " is still running.\nWait until it has ended before starting another operation there.";
}

std::string EarlierRunStillReadText(const std::string& program, const std::string& workDir)
{
    return "The files of the earlier " + program + " run in " + workDir +
           " are still being read.\nTry again in a moment; the operation is not started.";
}

std::string NotStartedText(const std::string& program, const std::string& reason)
{
    return "FAILED to start Last Operation ( " + program + " ): " + reason;
}

std::string NotFollowedText(const std::string& program, const std::string& reason)
{
    return "FAILED to follow Last Operation ( " + program + " ), which runs on: " + reason;
}
