#include "utilities/CRunningPrograms.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

std::string CRunningPrograms::DirectoryKey(const std::string& workDir)
{
    std::string key = workDir;
    char full[MAX_PATH * 2] = "";
    const DWORD length = ::GetFullPathNameA(workDir.c_str(), sizeof full, full, nullptr);
    if (length > 0 && length < sizeof full)
        key = full;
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
                                       return ::WaitForSingleObject(entry.process.get(), 0) != WAIT_TIMEOUT;
                                   }),
                    m_entries.end());
}

std::string CRunningPrograms::ProgramRunningIn(const std::string& workDir)
{
    ForgetEnded();
    const std::string key = DirectoryKey(workDir);
    for (const Entry& entry : m_entries) {
        if (entry.directoryKey == key)
            return entry.program;
    }
    return std::string();
}

void CRunningPrograms::Add(const std::string& workDir, const std::string& program, win::UniqueHandleKernel process)
{
    if (!process)
        return;
    ForgetEnded();
    m_entries.push_back(Entry{DirectoryKey(workDir), program, std::move(process)});
}
