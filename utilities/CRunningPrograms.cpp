/*
 * Tracks launched programs by a normalized directory key, dropping those whose process has ended
 * whenever the list is read or added to, and remembers each directory's last run names and each
 * kept message file's size and write time.
 */
#include "utilities/CRunningPrograms.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

std::string CRunningPrograms::PathKey(const std::string& path)
{
    std::string key = path;
    char full[MAX_PATH * 2] = "";
    const DWORD length = ::GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    // On failure (zero) or when the full path does not fit (length at least the buffer size), the
    // path is kept as given.
    if (length > 0 && length < sizeof full)
        key = full;
    // Stopping at three characters keeps the separator of a drive root such as "C:\".
    while (key.size() > 3 && (key.back() == '\\' || key.back() == '/'))
        key.pop_back();
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

void CRunningPrograms::ForgetEnded()
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const Entry& entry) {
                                       // Any result but a time-out, a failed wait included, drops
                                       // the entry.
                                       return ::WaitForSingleObject(entry.process.get(), 0) != WAIT_TIMEOUT;
                                   }),
                    m_entries.end());
}

std::string CRunningPrograms::ProgramRunningIn(const std::string& workDir)
{
    ForgetEnded();
    const std::string key = PathKey(workDir);
    for (const Entry& entry : m_entries) {
        if (entry.directoryKey == key)
            return entry.program;
    }
    return std::string();
}

namespace {

std::pair<std::uint64_t, std::uint64_t> SizeAndWriteTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A missing file gives {0, 0}, which matches an earlier missing file.
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return {0, 0};
    return {(static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
            (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                data.ftLastWriteTime.dwLowDateTime};
}

}  // namespace

void CRunningPrograms::NoteMessagesKept(const std::string& messageFile)
{
    m_keptMessages[PathKey(messageFile)] = SizeAndWriteTime(messageFile);
}

bool CRunningPrograms::WereMessagesKept(const std::string& messageFile) const
{
    const auto kept = m_keptMessages.find(PathKey(messageFile));
    return kept != m_keptMessages.end() && kept->second == SizeAndWriteTime(messageFile);
}

void CRunningPrograms::Add(const std::string& workDir, const std::string& program, win::UniqueHandleKernel process,
                           RunNames names)
{
    // A null handle is not kept, and then the run's names are not recorded either.
    if (!process)
        return;
    ForgetEnded();
    const std::string key = PathKey(workDir);
    m_entries.push_back(Entry{key, program, std::move(process)});
    // A later run in the same directory replaces the earlier run's names.
    m_lastRuns[key] = std::move(names);
}

std::optional<CRunningPrograms::RunNames> CRunningPrograms::LastRunIn(const std::string& workDir) const
{
    const auto last = m_lastRuns.find(PathKey(workDir));
    if (last == m_lastRuns.end())
        return std::nullopt;
    return last->second;
}
