#include "app/CSettingsWriter.h"

#include "app/ProfileText.h"
#include "app/SettingsFile.h"
#include "window/TextConversion.h"
#include "window/UniqueHandle.h"

#include <windows.h>

#include <optional>

namespace {

// The system's text for an error code as a phrase inside a sentence.
std::string FailureText(DWORD code) {
    std::string text = SystemErrorText(code);
    // The system's texts start with a capital.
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
    const std::optional<std::string> content = ReadSettingsFileBytes(fileName, exists, error);
    if (!content) return Fail(FailureText(error));
    if (IsUtf16SettingsFile(*content))
        return Fail("the file is written in UTF-16, which this program does not change");
    if (ReadProfileValue(SettingsFileText(*content), section, key) == value) return Outcome::Unchanged;

    const std::wstring widePath = WideFromUtf8(fileName);
    // The system refuses to replace a read-only file too, but not on every
    // platform for every account; this says so plainly, and everywhere.
    if (exists) {
        const DWORD attributes = ::GetFileAttributesW(widePath.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            return Fail("the file is read-only");
    }

    const AnsiCodePage ansi{FitsAnsiCodePage, AnsiFromUtf8, Utf8FromAnsi};
    const std::string changed = SettingsFileWithValue(*content, section, key, value, ansi);

    // The new text goes to a fresh file beside the old one (same volume, so
    // the replace below is a rename), flushed to the disk before it replaces.
    wchar_t temporary[MAX_PATH] = L"";
    if (!::GetTempFileNameW(WideFromUtf8(DirectoryOf(fileName)).c_str(), L"tiu", 0, temporary))
        return Fail(FailureText(::GetLastError()));
    DWORD writeError = ERROR_SUCCESS;
    {
        const win::UniqueHandleKernel file(::CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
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
        ::DeleteFileW(temporary);
        return Fail(FailureText(writeError));
    }
    // A rename on the same volume: the file is the old one or the new one,
    // never a mixture. (ReplaceFile would keep more of the old file's
    // properties, but some of its failures leave the old file renamed away.)
    const bool replaced =
        ::MoveFileExW(temporary, widePath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!replaced) {
        error = ::GetLastError();
        ::DeleteFileW(temporary);
        return Fail(FailureText(error));
    }
    return Outcome::Written;
}
