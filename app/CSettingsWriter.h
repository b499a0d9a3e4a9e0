// Writes one entry of the settings file without touching the rest of it.
//
// The settings share their file with the configuration lines, so the file is
// never rewritten as a whole by the profile functions: the new text is the
// old one with only the entry's line changed (ProfileText.h), and it replaces
// the file atomically (a temporary file beside it, then a replace), so that
// the old or the new file is always complete, whatever happens meanwhile.
//
// Texts and the path are UTF-8. The file keeps its encoding while the value
// fits it (ProfileText.h, SettingsFileWithValue): a file in the ANSI code
// page stays so for older programs that read it, and becomes UTF-8 with a
// byte-order mark only for a value the code page cannot hold.
#pragma once

#include <string>

class CSettingsWriter {
public:
    enum class Outcome {
        Unchanged,  // the file already held the value: nothing written
        Written,
        Failed,     // nothing changed; GetFailure says why
    };

    explicit CSettingsWriter(const std::string& fileName);

    // Sets `key` of `section` to `value`. A missing file is created.
    Outcome WriteString(const std::string& section, const std::string& key, const std::string& value);

    // Why the last WriteString failed, as a phrase for a message
    // ("the file is read-only").
    const std::string& GetFailure() const { return failure; }

private:
    Outcome Fail(const std::string& reason);

    std::string fileName;
    std::string failure;
};
