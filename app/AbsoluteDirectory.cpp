/*
 * Turns a typed directory into an absolute one. Empty text and paths that start with two
 * separators pass through unchanged. A drive path with a root and no "\." or '/' is kept exactly
 * as typed. Everything else goes through the system's full-path function, and a relative path is
 * first joined to the base directory.
 */
#include "app/AbsoluteDirectory.h"

#include "window/TextConversion.h"

#include <windows.h>

#include <vector>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDrive(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// The system's full path of `path`; `path` itself when there is none.
std::string FullPath(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        // When the buffer is too small, the call returns the size it needs, including the
        // terminating null. The buffer then grows and the call is made again. For example, a
        // 300-character result against 260 slots returns 301, so the buffer becomes 302 and the
        // second call returns 300.
        const DWORD length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0) return path;
        if (length < buffer.size()) return Utf8FromWide(std::wstring_view(buffer.data(), length));
        buffer.resize(length + 1);
    }
}

}  // namespace

std::string AbsoluteDirectory(const std::string& directory, const std::string& baseDirectory) {
    if (directory.empty()) return directory;
    const bool network = directory.size() >= 2 && IsSeparator(directory[0]) && IsSeparator(directory[1]);
    if (network) return directory;
    // "C:foo" names a drive without a root, so it is not relative here. It is not fully given
    // either, so it is resolved.
    const bool relative = !HasDrive(directory) && !IsSeparator(directory[0]);
    if (!relative) {
        // Already absolute: kept exactly as typed unless it has parts to resolve.
        const bool fullyGiven = HasDrive(directory) && directory.size() >= 3 && IsSeparator(directory[2]) &&
                                directory.find("\\.") == std::string::npos && directory.find('/') == std::string::npos;
        return fullyGiven ? directory : FullPath(directory);
    }
    std::string base = baseDirectory;
    // Base "C:\Tools" and "..\install4400" become "C:\Tools\..\install4400", which resolves to
    // "C:\install4400".
    if (!base.empty() && !IsSeparator(base.back())) base += '\\';
    return FullPath(base + directory);
}
