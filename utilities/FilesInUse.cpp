/*
 * StampOf tells from attributes alone whether a file changed; ReadFileInUse opens the file with
 * full sharing and reads it in 4 KB blocks up to a limit.
 */
#include "utilities/FilesInUse.h"

#include "window/UniqueHandle.h"

#include <windows.h>

FileStamp StampOf(const std::wstring& path)
{
    FileStamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A failed lookup or a folder gives the default stamp: not there, with size and time zero.
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.writeTime =
        (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return stamp;
}

std::optional<std::string> ReadFileInUse(const std::wstring& path, std::size_t limit)
{
    win::UniqueHandleKernel file(::CreateFileW(path.c_str(), GENERIC_READ,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return std::nullopt;
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    // The loop stops at the limit, at a failed read or at a zero-byte read (end of file), so a
    // failure part-way returns what was read rather than nothing. With a limit of 5000, a second
    // block is still read, giving up to 8192 bytes.
    while (content.size() < limit && ::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        content.append(buffer, read);
    return content;
}
