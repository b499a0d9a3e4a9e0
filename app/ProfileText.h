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
#pragma once

#include <optional>
#include <string>

// The value of `key` in `section`, as the profile functions read it; no value
// when the section or the key is missing, or the key's line has no "=" (the
// profile functions then give the caller's default).
std::optional<std::string> ReadProfileValue(const std::string& content, const std::string& section,
                                            const std::string& key);

// `content` with `key` of `section` set to `value`. The entry's line is
// replaced (its indentation and line end kept); a missing entry is added as
// the section's first line; a missing section is appended at the end. New
// lines end like the file's first line (CR LF when it has none). The value is
// written in quotes when the profile functions would otherwise change it
// (blanks around it, enclosing quotes), so that it reads back unchanged.
// `section`, `key` and `value` hold no line break.
std::string WriteProfileValue(const std::string& content, const std::string& section, const std::string& key,
                              const std::string& value);
