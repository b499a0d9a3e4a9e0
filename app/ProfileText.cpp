#include "app/ProfileText.h"

#include "shared/FileText.h"

#include <cstddef>

namespace {

const char kUtf8Mark[] = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

std::string Trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// One line of the file: where it starts, its text and its line end.
struct Line {
    std::size_t start = 0;  // offset of the line in the content
    std::string text;       // without the line end
    std::string end;        // "\r\n", "\n" or empty (the last line)
    std::size_t Next() const { return start + text.size() + end.size(); }
};

// The line starting at `start` (which is below content.size()).
Line LineAt(const std::string& content, std::size_t start) {
    Line line;
    line.start = start;
    const std::size_t newline = content.find('\n', start);
    const std::size_t stop = newline == std::string::npos ? content.size() : newline;
    std::size_t textEnd = stop;
    if (textEnd > start && content[textEnd - 1] == '\r') --textEnd;
    line.text = content.substr(start, textEnd - start);
    line.end = content.substr(textEnd, (newline == std::string::npos ? content.size() : newline + 1) - textEnd);
    return line;
}

// Where the first line starts: after a UTF-8 byte-order mark, if any.
std::size_t FirstLineStart(const std::string& content) {
    return content.compare(0, sizeof(kUtf8Mark) - 1, kUtf8Mark) == 0 ? sizeof(kUtf8Mark) - 1 : 0;
}

// The section name of a header line ("[name]", the text up to the first "]"
// without the blanks around it, as the profile functions take it), or no
// value for any other line.
std::optional<std::string> SectionName(const std::string& text) {
    const std::string line = Trimmed(text);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string::npos) return std::nullopt;
    return Trimmed(line.substr(1, close - 1));
}

// The key of an entry line: the text before its "=" (the whole line when it
// has none), without the blanks around it.
std::string EntryKey(const std::string& text) {
    const std::string line = Trimmed(text);
    const std::size_t equals = line.find('=');
    return Trimmed(equals == std::string::npos ? line : line.substr(0, equals));
}

// The value of an entry line as the profile functions give it; none for a
// line without "=" (a read of its key gives the default).
std::optional<std::string> EntryValue(const std::string& text) {
    const std::string line = Trimmed(text);
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return std::nullopt;
    std::string value = Trimmed(line.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// Where the wanted section and entry lie.
struct Place {
    std::optional<Line> header;  // the section's header line
    std::optional<Line> entry;   // the entry's line
};

Place Find(const std::string& content, const std::string& section, const std::string& key) {
    Place place;
    for (std::size_t start = FirstLineStart(content); start < content.size();) {
        const Line line = LineAt(content, start);
        start = line.Next();
        if (const std::optional<std::string> name = SectionName(line.text)) {
            // Only the first section of the name counts.
            if (place.header) break;
            if (SameName(*name, section)) place.header = line;
            continue;
        }
        if (place.header && SameName(EntryKey(line.text), key)) {
            place.entry = line;
            break;
        }
    }
    return place;
}

std::string LineEndOf(const std::string& content) {
    const std::size_t newline = content.find('\n');
    if (newline == std::string::npos) return "\r\n";
    return newline > 0 && content[newline - 1] == '\r' ? "\r\n" : "\n";
}

// The value as written, so that it reads back unchanged.
std::string Written(const std::string& value) {
    if (value.empty()) return value;
    const bool blanksAround = IsBlank(value.front()) || IsBlank(value.back());
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return blanksAround || quoted ? "\"" + value + "\"" : value;
}

}  // namespace

std::optional<std::string> ReadProfileValue(const std::string& content, const std::string& section,
                                            const std::string& key) {
    const Place place = Find(content, section, key);
    if (!place.entry) return std::nullopt;
    return EntryValue(place.entry->text);
}

std::vector<std::string> ProfileSectionNames(const std::string& content) {
    std::vector<std::string> names;
    for (std::size_t start = FirstLineStart(content); start < content.size();) {
        const Line line = LineAt(content, start);
        start = line.Next();
        if (const std::optional<std::string> name = SectionName(line.text)) names.push_back(*name);
    }
    return names;
}

std::vector<std::string> ProfileKeyNames(const std::string& content, const std::string& section) {
    std::vector<std::string> keys;
    bool inSection = false;
    for (std::size_t start = FirstLineStart(content); start < content.size();) {
        const Line line = LineAt(content, start);
        start = line.Next();
        if (const std::optional<std::string> name = SectionName(line.text)) {
            // Only the first section of the name counts.
            if (inSection) break;
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection) continue;
        const std::string key = EntryKey(line.text);
        if (!key.empty() && key.front() != ';' && EntryValue(line.text)) keys.push_back(key);
    }
    return keys;
}

std::string CutBetweenCharacters(const std::string& text, std::size_t size) {
    if (text.size() <= size) return text;
    std::size_t cut = size;
    // Back to the first byte of the character the cut falls in.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

ProfileRead ReadProfileString(const std::string& content, const std::string& section, const std::string& key,
                              const std::string& defaultText, std::size_t size) {
    ProfileRead read;
    if (size < 2) {
        read.complete = false;
        return read;
    }
    if (!section.empty() && !key.empty()) {
        read.value = CutBetweenCharacters(ReadProfileValue(content, section, key).value_or(defaultText), size - 1);
        return read;
    }
    // A buffer of two bytes has no room for a key.
    const std::vector<std::string> names = section.empty() ? ProfileSectionNames(content)
                                           : size > 2      ? ProfileKeyNames(content, section)
                                                           : std::vector<std::string>();
    if (names.empty() && !section.empty()) {
        // No keys: the default, as a value; a list read of size-2 bytes
        // cannot be told from one cut short.
        read.value = CutBetweenCharacters(defaultText, size - 1);
        read.complete = read.value.size() != size - 2;
        return read;
    }
    // The list's bytes: each name and its NUL, and the closing NUL.
    std::size_t length = 1;
    for (const std::string& name : names) length += name.size() + 1;
    read.complete = length + 2 <= size;
    read.value = names.empty() ? std::string() : CutBetweenCharacters(names.front(), size - 2);
    return read;
}

std::string WriteProfileValue(const std::string& content, const std::string& section, const std::string& key,
                              const std::string& value) {
    const Place place = Find(content, section, key);
    const std::string entry = key + "=" + Written(value);
    if (place.entry) {
        const Line& line = *place.entry;
        const std::size_t indent = line.text.find_first_not_of(" \t");
        const std::string indentation = line.text.substr(0, indent == std::string::npos ? 0 : indent);
        return content.substr(0, line.start) + indentation + entry + line.end + content.substr(line.Next());
    }
    const std::string lineEnd = LineEndOf(content);
    if (place.header) {
        const Line& header = *place.header;
        if (header.end.empty()) return content + lineEnd + entry + lineEnd;
        return content.substr(0, header.Next()) + entry + header.end + content.substr(header.Next());
    }
    std::string result = content;
    if (!result.empty() && result.back() != '\n') result += lineEnd;
    return result + "[" + section + "]" + lineEnd + entry + lineEnd;
}

std::string SettingsFileWithValue(const std::string& bytes, const std::string& section, const std::string& key,
                                  const std::string& value, const AnsiCodePage& ansi) {
    const FileTextEncoding encoding = EncodingOfFileText(bytes);
    if (encoding == FileTextEncoding::Utf8WithByteOrderMark ||
        (encoding == FileTextEncoding::Utf8 && !IsAscii(bytes)))
        return WriteProfileValue(bytes, section, key, value);
    if (ansi.fits(section) && ansi.fits(key) && ansi.fits(value))
        return WriteProfileValue(bytes, ansi.fromUtf8(section), ansi.fromUtf8(key), ansi.fromUtf8(value));
    return std::string(kUtf8ByteOrderMark) +
           WriteProfileValue(Utf8FromFileText(bytes, ansi.toUtf8), section, key, value);
}
