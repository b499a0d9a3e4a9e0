/*
 * Each call rereads the whole settings file through ReadSettingsFileText, so a read sees any write
 * made earlier. Parsing is left to the profile-text helpers. Each write goes through a new
 * CSettingsWriter.
 */
#include "app/CProfileFile.h"

#include "app/CSettingsWriter.h"
#include "app/ProfileText.h"
#include "app/SettingsFile.h"

#include <cstdlib>

CProfileFile::CProfileFile(const std::string& fileName, int bufferSize) : fileName(fileName), bufferSize(bufferSize) {}

bool CProfileFile::GetString(const std::string& section, const std::string& key, std::string& value,
                             const std::string& defaultText) const {
    return GetString(section, key, value, defaultText, bufferSize);
}

bool CProfileFile::GetString(const std::string& section, const std::string& key, std::string& value,
                             const std::string& defaultText, int size) const {
    // A size below 2 returns false and leaves `value` untouched.
    if (size < 2) return false;
    const ProfileRead read =
        ReadProfileString(ReadSettingsFileText(fileName), section, key, defaultText, static_cast<std::size_t>(size));
    value = read.value;
    return read.complete;
}

bool CProfileFile::WriteString(const std::string& section, const std::string& key, const std::string& value) const {
    // Any outcome other than Failed counts as the file holding the value.
    return CSettingsWriter(fileName).WriteString(section, key, value) != CSettingsWriter::Outcome::Failed;
}

unsigned int CProfileFile::GetInt(const std::string& section, const std::string& key, int defaultValue) const {
    const std::optional<std::string> text = ReadProfileValue(ReadSettingsFileText(fileName), section, key);
    // A missing or empty value gives the default, cast to unsigned as the parsed number is. A
    // default of -1 returns 4294967295, and the text "-5" returns 4294967291. Text such as "12abc"
    // reads as 12.
    if (!text || text->empty()) return static_cast<unsigned int>(defaultValue);
    // The number the value starts with; 0 when it starts with none.
    return static_cast<unsigned int>(std::strtol(text->c_str(), nullptr, 10));
}

bool CProfileFile::WriteInt(const std::string& section, const std::string& key, int value) const {
    // The value is written as decimal text, so -12 is stored as "-12" and GetInt reads it back.
    return WriteString(section, key, std::to_string(value));
}
