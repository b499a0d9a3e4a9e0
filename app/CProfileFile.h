// Typed reads and writes of one settings file's [section] key=value entries.
// Reads go through the system's private-profile functions; writes change only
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
    // sections or all keys, when section or key is empty) and may be cut short,
    // or when `size` is below 2. A single value longer than size-1 characters
    // is cut to size-1 and still returns true.
    bool GetString(const std::string& section, const std::string& key, std::string& value,
                   const std::string& defaultText) const;
    bool GetString(const std::string& section, const std::string& key, std::string& value,
                   const std::string& defaultText, int size) const;
    // True when the file holds the value afterwards.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value) const;

    unsigned int GetInt(const std::string& section, const std::string& key, int defaultValue) const;
    bool WriteInt(const std::string& section, const std::string& key, int value) const;

    std::string fileName;
    int bufferSize = 0;
};
