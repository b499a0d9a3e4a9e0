#include "app/CSettingsWriter.h"

#include "app/ProfileText.h"
#include "window/UniqueHandle.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace {

// A file larger than this is not a settings file.
constexpr LONGLONG kLargestFile = 16 * 1024 * 1024;

// The system's text for an error code, without the closing period and line end.
std::string SystemErrorText(DWORD code) {
    char* buffer = nullptr;
    const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = length > 0 && buffer != nullptr ? std::string(buffer, length) : std::string();
    if (buffer != nullptr) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    if (text.empty()) return "system error " + std::to_string(code);
    // A phrase inside a sentence: the system's texts start with a capital.
    if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && !(text[1] >= 'A' && text[1] <= 'Z'))
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

std::string DirectoryOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);  // a root
    return path.substr(0, slash);
}

// Reads the whole file. No value and `error` set when it cannot be read; an
// empty text and `exists` false when it does not exist.
std::optional<std::string> ReadWholeFile(const std::string& path, bool& exists, DWORD& error) {
    exists = false;
    const win::UniqueHandleKernel file(::CreateFileA(path.c_str(), GENERIC_READ,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return std::string();
        return std::nullopt;
    }
    exists = true;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) {
        error = ::GetLastError();
        return std::nullopt;
    }
    if (size.QuadPart > kLargestFile) {
        error = ERROR_FILE_TOO_LARGE;
        return std::nullopt;
    }
    std::string content(static_cast<std::size_t>(size.QuadPart), '\0');
    if (content.empty()) return content;
    DWORD read = 0;
    if (!::ReadFile(file.get(), &content[0], static_cast<DWORD>(content.size()), &read, nullptr)) {
        error = ::GetLastError();
        return std::nullopt;
    }
    // Fewer bytes than the file's size (it was cut meanwhile) is a failed
    // read too, with no system error of its own to tell.
    if (read != content.size()) {
        error = ERROR_READ_FAULT;
        return std::nullopt;
    }
    return content;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}  // namespace

CSettingsWriter::CSettingsWriter(const std::string& fileName) : fileName(fileName) {}

CSettingsWriter::Outcome CSettingsWriter::Fail(const std::string& reason) {
    failure = reason;
    return Outcome::Failed;
}

CSettingsWriter::Outcome CSettingsWriter::WriteString(const std::string& section, const std::string& key,
                                                      const std::string& value) {
    failure.clear();
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return Fail("the value holds a line break");

    bool exists = false;
    DWORD error = 0;
    const std::optional<std::string> content = ReadWholeFile(fileName, exists, error);
    if (!content) return Fail(SystemErrorText(error));
    if (content->compare(0, 2, "\xFF\xFE") == 0 || content->compare(0, 2, "\xFE\xFF") == 0)
        return Fail("the file is written in UTF-16, which this program does not change");
    if (ReadProfileValue(*content, section, key) == value) return Outcome::Unchanged;

    // The system refuses to replace a read-only file too, but not on every
    // platform for every account; this says so plainly, and everywhere.
    if (exists) {
        const DWORD attributes = ::GetFileAttributesA(fileName.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            return Fail("the file is read-only");
    }

    const std::string changed = WriteProfileValue(*content, section, key, value);

    // The new text goes to a fresh file beside the old one (same volume, so
    // the replace below is a rename), flushed to the disk before it replaces.
    char temporary[MAX_PATH] = "";
    if (!::GetTempFileNameA(DirectoryOf(fileName).c_str(), "tiu", 0, temporary))
        return Fail(SystemErrorText(::GetLastError()));
    DWORD writeError = ERROR_SUCCESS;
    {
        const win::UniqueHandleKernel file(::CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                         FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file ||
            !::WriteFile(file.get(), changed.data(), static_cast<DWORD>(changed.size()), &written, nullptr))
            writeError = ::GetLastError();
        else if (written != changed.size())
            writeError = ERROR_DISK_FULL;  // a short write sets no system error
        else if (!::FlushFileBuffers(file.get()))
            writeError = ::GetLastError();
    }
    // Deleted once closed: a file held open without sharing cannot be deleted.
    if (writeError != ERROR_SUCCESS) {
        ::DeleteFileA(temporary);
        return Fail(SystemErrorText(writeError));
    }
    // A rename on the same volume: the file is the old one or the new one,
    // never a mixture. (ReplaceFile would keep more of the old file's
    // properties, but some of its failures leave the old file renamed away.)
    const bool replaced =
        ::MoveFileExA(temporary, fileName.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!replaced) {
        error = ::GetLastError();
        ::DeleteFileA(temporary);
        return Fail(SystemErrorText(error));
    }
    return Outcome::Written;
}
