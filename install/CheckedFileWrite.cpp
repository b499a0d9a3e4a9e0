/*
 * Creates or replaces a file with the given bytes and proves it. The write, its byte count and the
 * close are each checked, then the file is opened again, read back and compared. Failed and
 * NotWritten build the result with a reason; a default CheckedWrite means written, so success
 * returns {}.
 */
#include "install/CheckedFileWrite.h"

#include "window/SystemErrorText.h"
#include "window/TextConversion.h"
#include "window/UniqueHandle.h"

#include <windows.h>

namespace {

CheckedWrite Failed(CheckedWrite::Result result, std::string reason) {
    CheckedWrite write;
    write.result = result;
    write.reason = std::move(reason);
    return write;
}

CheckedWrite NotWritten(DWORD error) { return Failed(CheckedWrite::Result::NotWritten, win::SystemErrorText(error)); }

}  // namespace

CheckedWrite WriteCheckedFile(const std::string& path, const std::string& content) {
    const std::wstring widePath = WideFromUtf8(path);
    {
        win::UniqueHandleKernel file(::CreateFileW(widePath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return Failed(CheckedWrite::Result::NotOpened, win::SystemErrorText(::GetLastError()));
        DWORD written = 0;
        if (!::WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr))
            return NotWritten(::GetLastError());
        // A call that succeeds yet writes fewer bytes is reported with the system's disk-full
        // text.
        if (written != content.size()) return NotWritten(ERROR_DISK_FULL);
        // Some file systems (network shares among them) report a failed
        // write only when the file is closed.
        if (!::CloseHandle(file.release())) return NotWritten(::GetLastError());
    }

    win::UniqueHandleKernel file(::CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return NotWritten(::GetLastError());
    // One byte more than was written shows a file that holds more.
    std::string back(content.size() + 1, '\0');
    DWORD total = 0;
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(file.get(), &back[total], static_cast<DWORD>(back.size() - total), &read, nullptr))
            return NotWritten(::GetLastError());
        if (read == 0) break;
        total += read;
        // Reading stops at the content's size plus one. For content "ABC" the buffer holds 4
        // bytes, a 5-byte file fills it, and the 4 bytes read back differ from the 3 written.
        if (total == back.size()) break;
    }
    back.resize(total);
    // An empty read-back of non-empty content gets a sentence of its own.
    if (back.empty() && !content.empty())
        return Failed(CheckedWrite::Result::NotWritten, "The file reads back empty.");
    if (back != content)
        return Failed(CheckedWrite::Result::NotWritten, "The file does not read back as written.");
    return {};
}
