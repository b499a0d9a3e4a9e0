// The text of a settings file in the system's profile format, read and
// changed the way the profile functions read it, but changed one line at a
// time: every other byte of the file (comments, blank lines, indentation,
// line ends, letter case, lines that are not profile entries) stays as it is.
//
// Reading follows the profile functions: lines are taken without the blanks
// and tabs around them; "[name]" opens a section (the first one of that name
// counts), the name without the blanks around it; "key=value" is an entry
// (the first one of that key in the section counts), key and value without
// the blanks around them and the value without one pair of enclosing quotes.
// Names compare without letter case.
//
// The text is UTF-8 (the file's bytes as FileText.h reads them), or, for a
// change written in the ANSI code page, in that code page: only the ASCII
// marks "[", "]", "=", quotes, blanks and line ends are looked at.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The value of `key` in `section`, as the profile functions read it; no value
// when the section or the key is missing, or the key's line has no "=" (the
// profile functions then give the caller's default).
std::optional<std::string> ReadProfileValue(const std::string& content, const std::string& section,
                                            const std::string& key);

// The section names, in the order of the file; a name that comes again is
// listed again.
std::vector<std::string> ProfileSectionNames(const std::string& content);

// The keys of `section` (its first occurrence, as values are read), in the
// order of the file, without the lines that are comments (";...") or
// have no "="; none when the section is missing.
std::vector<std::string> ProfileKeyNames(const std::string& content, const std::string& section);

// What a read into a buffer of `size` bytes gives (size at least 2), as the
// profile functions give it and the settings' readers take it.
struct ProfileRead {
    std::string value;
    // False when a list filled the buffer and may be cut short.
    bool complete = true;
};
// `section` and `key` given: the value (the default when there is none),
// cut to size-1 bytes, and complete. `section` empty: the list of section
// names; `key` empty: the list of the section's keys (when it has none, or
// size is 2, the default cut to size-1 bytes, complete unless that is size-2
// bytes long).
// Of a list, `value` is its first name, cut to size-2 bytes; it is complete
// when all of it, each name and the list closed by a NUL, leaves the
// buffer's last two bytes free. Texts are cut between two characters,
// never within one.
ProfileRead ReadProfileString(const std::string& content, const std::string& section, const std::string& key,
                              const std::string& defaultText, std::size_t size);

// `text` (UTF-8) cut to at most `size` bytes, between two characters.
std::string CutBetweenCharacters(const std::string& text, std::size_t size);

// `content` with `key` of `section` set to `value`. The entry's line is
// replaced (its indentation and line end kept); a missing entry is added as
// the section's first line; a missing section is appended at the end. New
// lines end like the file's first line (CR LF when it has none). The value is
// written in quotes when the profile functions would otherwise change it
// (blanks around it, enclosing quotes), so that it reads back unchanged.
// `section`, `key` and `value` hold no line break.
std::string WriteProfileValue(const std::string& content, const std::string& section, const std::string& key,
                              const std::string& value);

// The PC's ANSI code page, as the settings file's writing needs it (given
// by the window layer on Windows): whether a UTF-8 text fits it (each
// character has its own), and the conversions to and from it.
struct AnsiCodePage {
    std::function<bool(std::string_view)> fits;
    std::function<std::string(std::string_view)> fromUtf8;
    std::function<std::string(std::string_view)> toUtf8;
};

// How a settings file's bytes change when `key` of `section` is set to
// `value` (all UTF-8): the file keeps its encoding while the value fits it.
// A UTF-8 file (with a byte-order mark, or with non-ASCII text that is
// valid UTF-8) gets the line in UTF-8, its mark kept as it was. Any other
// file (ASCII, or the ANSI code page's bytes) gets the line in the ANSI code
// page when section, key and value fit it, so that older programs reading
// the file go on reading it; otherwise the whole file becomes UTF-8 (its
// bytes read as FileText.h reads them) with a byte-order mark. A value of
// ASCII only never changes the file's encoding.
std::string SettingsFileWithValue(const std::string& bytes, const std::string& section, const std::string& key,
                                  const std::string& value, const AnsiCodePage& ansi);
