#include "app/CProfileFile.h"

#include "app/CSettingsWriter.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace {
// Null for an empty section or key: the profile functions then list names.
const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }
}  // namespace

CProfileFile::CProfileFile(const std::string& fileName, int bufferSize) : fileName(fileName), bufferSize(bufferSize) {}

bool CProfileFile::GetString(const std::string& section, const std::string& key, std::string& value,
                             const std::string& defaultText) const {
    return GetString(section, key, value, defaultText, bufferSize);
}

bool CProfileFile::GetString(const std::string& section, const std::string& key, std::string& value,
                             const std::string& defaultText, int size) const {
    // The two sentinel bytes need a buffer of at least two.
    if (size < 2) return false;
    std::vector<char> buffer(static_cast<size_t>(size), '\0');
    buffer[buffer.size() - 2] = 'x';
    buffer[buffer.size() - 1] = 'x';
    const DWORD copied = ::GetPrivateProfileStringA(OrNull(section), OrNull(key), defaultText.c_str(), buffer.data(),
                                                    static_cast<DWORD>(size), fileName.c_str());
    // Only a list that filled the buffer ends in two NULs. Some
    // implementations write just the first of them, so a list read that
    // reports size-2 characters counts as cut short too.
    const bool listRead = section.empty() || key.empty();
    const bool filled = (buffer[buffer.size() - 2] == '\0' && buffer[buffer.size() - 1] == '\0') ||
                        (listRead && copied == static_cast<DWORD>(size - 2));
    const bool complete = !filled;
    const void* end = std::memchr(buffer.data(), '\0', buffer.size());
    const size_t length = end ? static_cast<const char*>(end) - buffer.data() : buffer.size();
    value.assign(buffer.data(), length);
    return complete;
}

bool CProfileFile::WriteString(const std::string& section, const std::string& key, const std::string& value) const {
    return CSettingsWriter(fileName).WriteString(section, key, value) != CSettingsWriter::Outcome::Failed;
}

unsigned int CProfileFile::GetInt(const std::string& section, const std::string& key, int defaultValue) const {
    return ::GetPrivateProfileIntA(section.c_str(), key.c_str(), defaultValue, fileName.c_str());
}

bool CProfileFile::WriteInt(const std::string& section, const std::string& key, int value) const {
    return WriteString(section, key, std::to_string(value));
}
