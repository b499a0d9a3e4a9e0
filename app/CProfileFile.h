// Typed reads and writes of one settings file's [section] key=value entries,
// texts and the file's path in UTF-8.
//
// Reads take the file's text as SettingsFile.h reads it (UTF-8, the ANSI code
// page of older files, or UTF-16) and find the entry as the system's profile
// functions find it (ProfileText.h): section and key names without letter
// case, the blanks around names and values and one pair of quotes around a
// value taken off. (The profile functions themselves would read a UTF-8
// file without a byte-order mark in the ANSI code page.) Writes change only
// the entry's own line (CSettingsWriter), since the profile functions would
// rewrite the whole file, configuration lines included.
#pragma once

#include <string>

class CProfileFile {
public:
    // `bufferSize` is the size in bytes of the buffer GetString uses when no
    // size is given; it must be at least 2.
    CProfileFile(const std::string& fileName, int bufferSize);
    virtual ~CProfileFile() = default;

    void SetFileName(const std::string& fileName) { this->fileName = fileName; }
    std::string GetFileName() const { return fileName; }

    // Reads a value into `value`; a missing key gives `defaultText`. Returns
    // false only when the buffer of `size` bytes was filled by a list (all
    // sections or all keys, when section or key is empty; `value` is then the
    // list's first name) and may be cut short, or when `size` is below 2. A
    // single value longer than size-1 bytes is cut to size-1 bytes, between
    // two characters, and still returns true.
    bool GetString(const std::string& section, const std::string& key, std::string& value,
                   const std::string& defaultText) const;
    bool GetString(const std::string& section, const std::string& key, std::string& value,
                   const std::string& defaultText, int size) const;
    // True when the file holds the value afterwards.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value) const;

    // The whole number the value starts with (0 when none); `defaultValue`
    // when the value is missing or empty.
    unsigned int GetInt(const std::string& section, const std::string& key, int defaultValue) const;
    bool WriteInt(const std::string& section, const std::string& key, int value) const;

    std::string fileName;
    int bufferSize = 0;
};
