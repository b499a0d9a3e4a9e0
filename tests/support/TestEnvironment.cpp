/*
 * Carries out the test helpers over UTF-8 paths, widening them for the Win32 calls and making them
 * std::filesystem paths with u8path. The filesystem calls take an error_code, so a failure shows
 * in the return value or the later state of the disk, not as an exception. ScratchDirectory
 * removes and makes its folder on construction and removes it again on destruction; ChildProcess
 * keeps only the process handle and ends a process still running when it goes.
 */
#include "TestEnvironment.h"

#include "window/TextConversion.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace testenv {

namespace {
// The tests' paths are UTF-8, as the program's.
std::filesystem::path PathOf(const std::string& utf8) { return std::filesystem::u8path(utf8); }
}  // namespace

// A leading '/' marks a build path: "/work/a" becomes "Z:\work\a"; an empty path or any other is
// returned unchanged.
std::string FromBuildPath(const std::string& path) {
    if (path.empty() || path[0] != '/') return path;
    std::string windows = "Z:" + path;
    for (char& c : windows)
        if (c == '/') c = '\\';
    return windows;
}

std::string TestProgramDirectory() {
    wchar_t path[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::string directory = Utf8FromWide(path);
    // The module path is cut at its last backslash, dropping the executable's name; with no
    // backslash substr keeps the whole text.
    return directory.substr(0, directory.rfind('\\'));
}

ScratchDirectory::ScratchDirectory(const std::string& name) : m_path("C:\\tarsel-tests\\" + name) {
    // Leftovers from an earlier run that ended without its destructor are removed first, so the
    // directory starts empty.
    RemoveTree(m_path);
    std::error_code error;
    std::filesystem::create_directories(PathOf(m_path), error);
}

ScratchDirectory::~ScratchDirectory() { RemoveTree(m_path); }

void RemoveTree(const std::string& path) {
    std::error_code error;
    std::filesystem::remove_all(PathOf(path), error);
}

bool WriteFile(const std::string& path, const std::string& content) {
    // Binary mode keeps line ends as given, and fail() is read after close so an error in the
    // final flush counts too.
    std::ofstream file(PathOf(path), std::ios::binary | std::ios::trunc);
    file << content;
    file.close();
    return !file.fail();
}

bool MakeDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(PathOf(path), error);
    // The result comes from is_directory, because create_directories reports false for a directory
    // that already exists.
    return std::filesystem::is_directory(PathOf(path), error);
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(PathOf(path), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool FileExists(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CopyFileTo(const std::string& from, const std::string& to) {
    return ::CopyFileW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), FALSE) != FALSE;
}

bool SetLastWriteDaysAgo(const std::string& path, double daysAgo) {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const unsigned long long nowTicks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    // FILETIME counts 100-nanosecond ticks, ten million a second: 1.5 days are 129600 seconds,
    // 1296000000000 ticks. Fractions of a second are dropped by the cast before the
    // multiplication.
    const long long ago = static_cast<long long>(daysAgo * 24 * 60 * 60) * 10000000LL;
    const unsigned long long ticks = nowTicks - static_cast<unsigned long long>(ago);
    const FILETIME written{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
    // FILE_WRITE_ATTRIBUTES is all SetFileTime needs, and full sharing lets a file open elsewhere
    // be dated; the null creation and access times stay unchanged.
    const win::UniqueHandleKernel file(::CreateFileW(WideFromUtf8(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file && ::SetFileTime(file.get(), nullptr, nullptr, &written);
}

std::vector<std::string> FilesBelow(const std::string& directory) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const win::UniqueFindHandle search(::FindFirstFileW(WideFromUtf8(directory + "\\*").c_str(), &found));
    if (!search) return names;
    do {
        const std::string name = Utf8FromWide(found.cFileName);
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Directories themselves are not listed, only their files under the directory's name,
            // so an empty subdirectory adds nothing.
            for (const std::string& inner : FilesBelow(directory + "\\" + name)) names.push_back(name + "\\" + inner);
        } else {
            names.push_back(name);
        }
    } while (::FindNextFileW(search.get(), &found));
    std::sort(names.begin(), names.end());
    return names;
}

ChildProcess::~ChildProcess() { Kill(); }

bool ChildProcess::Start(const std::string& commandLine, const std::string& directory) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    std::wstring mutableLine = WideFromUtf8(commandLine);
    const std::wstring wideDirectory = WideFromUtf8(directory);
    // No handles are inherited; the thread handle is closed at once, as only the process handle is
    // kept.
    if (!::CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          directory.empty() ? nullptr : wideDirectory.c_str(), &startup, &info))
        return false;
    ::CloseHandle(info.hThread);
    m_process.reset(info.hProcess);
    m_id = info.dwProcessId;
    return true;
}

bool ChildProcess::WaitForExit(DWORD timeoutMs, DWORD* exitCode) const {
    if (!m_process) return true;
    if (::WaitForSingleObject(m_process.get(), timeoutMs) != WAIT_OBJECT_0) return false;
    if (exitCode != nullptr) ::GetExitCodeProcess(m_process.get(), exitCode);
    return true;
}

void ChildProcess::Kill() {
    // A wait of 0 tells whether it still runs, so a process that ended by itself keeps its own
    // exit code; otherwise it waits up to 5 seconds for the end before the handle is released.
    if (m_process && ::WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(m_process.get(), 1);
        ::WaitForSingleObject(m_process.get(), 5000);
    }
    m_process.reset();
}

}  // namespace testenv
