/*
 * Turns a launch record into the text of its record file and back, and names that file.
 * LaunchRecordText writes every field as one name=value line and ends with "end=".
 * ParseLaunchRecord accepts a text only once it has read that end line together with its line end,
 * so a file cut off while being written gives nothing. The file name joins the lower-case safe
 * system name to a hash of the working directory, and SystemPartOfRecordFileName takes the system
 * back from the part before the last "@".
 */
#include "utilities/runs/LaunchRecord.h"

#include "history/HistoryFileNames.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>

namespace {

constexpr char kEndKey[] = "end";

// CR and LF become blanks one for one. The parser splits at LF, so a value that kept a line end
// would cut its field short and start a bogus line.
std::string OneLine(std::string value)
{
    for (char& c : value) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return value;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& number)
{
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

// "C:\Work\" and "c:/work" give the same hash. Trailing separators go, '/' counts as '\' and
// letters count upper-cased, before each byte enters the hash.
std::uint64_t DirectoryHash(std::string_view directory)
{
    // FNV-1a over the upper-case directory without the separators at its end.
    while (!directory.empty() && (directory.back() == '\\' || directory.back() == '/'))
        directory.remove_suffix(1);
    std::uint64_t hash = 1469598103934665603ull;
    for (const char c : directory) {
        const char normal = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        hash ^= static_cast<unsigned char>(normal);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

// Once either side knows its program process, only the id and creation time pair decides, so a
// record still at process 0 never matches one that has a process. While both are 0, the launching
// tool's process and the start time decide.
bool LaunchRecord::SameLaunch(const LaunchRecord& other) const
{
    if (processId != 0 || other.processId != 0)
        return processId == other.processId && processCreated == other.processCreated;
    return toolProcessId == other.toolProcessId && toolProcessCreated == other.toolProcessCreated &&
           started == other.started;
}

// The parser reads the lines into a map, so their order only matters for "end=", which must come
// last because reading stops there.
std::string LaunchRecordText(const LaunchRecord& record)
{
    std::string text;
    const auto add = [&text](const char* name, const std::string& value) {
        text += name;
        text += '=';
        text += OneLine(value);
        text += "\r\n";
    };
    add("system", record.system);
    add("operation", record.operation);
    add("version", record.version);
    add("program", record.program);
    add("workingDirectory", record.workingDirectory);
    add("processId", std::to_string(record.processId));
    add("processCreated", std::to_string(record.processCreated));
    add("started", FormatIsoTime(record.started));
    add("computer", record.computer);
    add("user", record.user);
    add("toolProcessId", std::to_string(record.toolProcessId));
    add("toolProcessCreated", std::to_string(record.toolProcessCreated));
    add("recorded", record.recorded ? "yes" : "no");
    add("outcome", record.outcome);
    add("detail", record.detail);
    add("ended", record.ended ? FormatIsoTime(*record.ended) : std::string());
    add("messagesFile", record.messagesFile);
    add("messagesSize", std::to_string(record.messagesSize));
    add("messagesWriteTime", std::to_string(record.messagesWriteTime));
    add(kEndKey, std::string());
    return text;
}

// Lines are split at LF and a CR before it is dropped. A line without '=' is skipped, a repeated
// name keeps its last value, and nothing after the end line is read.
std::optional<LaunchRecord> ParseLaunchRecord(std::string_view text)
{
    std::map<std::string, std::string, std::less<>> values;
    bool ended = false;
    while (!text.empty() && !ended) {
        const size_t lineEnd = text.find('\n');
        std::string_view line = text.substr(0, lineEnd);
        // The line is consumed before the check below, so a text whose last line has no LF ends
        // the loop with `ended` still false.
        text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
        // Only a line with its line end counts: the last one of a torn file has none.
        if (lineEnd == std::string_view::npos)
            break;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = line.substr(0, equals);
        if (name == kEndKey)
            ended = true;
        else
            values[std::string(name)] = std::string(line.substr(equals + 1));
    }
    if (!ended)
        return std::nullopt;

    // Tells an absent field (nothing) from one written empty ("").
    const auto value = [&values](const char* name) -> std::optional<std::string> {
        const auto found = values.find(name);
        if (found == values.end())
            return std::nullopt;
        return found->second;
    };
    LaunchRecord record;
    const std::optional<std::string> system = value("system");
    const std::optional<std::string> directory = value("workingDirectory");
    // A missing "started" is parsed as an empty text, and the record stands only if that gives a
    // time.
    const std::optional<LocalTime> started = ParseIsoTime(value("started").value_or(""));
    // System and working directory are what the record file's name is built from; without them or
    // a start time the record is refused.
    if (!system || system->empty() || !directory || directory->empty() || !started)
        return std::nullopt;
    record.system = *system;
    record.workingDirectory = *directory;
    record.started = *started;
    record.operation = value("operation").value_or("");
    record.version = value("version").value_or("");
    record.program = value("program").value_or("");
    record.computer = value("computer").value_or("");
    record.user = value("user").value_or("");
    record.messagesFile = value("messagesFile").value_or("");
    record.outcome = value("outcome").value_or("");
    record.detail = value("detail").value_or("");
    // Read by a copy that does not know them yet, or left out by one, they
    // are only the kept messages' head: the record stands without them.
    record.ended = ParseIsoTime(value("ended").value_or(""));
    const std::optional<std::string> recorded = value("recorded");
    // Anything but exactly "yes" or "no", including a missing line, refuses the record.
    if (!recorded || (*recorded != "yes" && *recorded != "no"))
        return std::nullopt;
    record.recorded = *recorded == "yes";
    // The four process fields must be present and numeric. The two message stamp fields default to
    // "0" when absent, which reads as no kept copy stamp.
    if (!ParseNumber(value("processId").value_or(""), record.processId) ||
        !ParseNumber(value("processCreated").value_or(""), record.processCreated) ||
        !ParseNumber(value("toolProcessId").value_or(""), record.toolProcessId) ||
        !ParseNumber(value("toolProcessCreated").value_or(""), record.toolProcessCreated) ||
        !ParseNumber(value("messagesSize").value_or("0"), record.messagesSize) ||
        !ParseNumber(value("messagesWriteTime").value_or("0"), record.messagesWriteTime))
        return std::nullopt;
    return record;
}

// The system part is lower-cased after SafeFileNamePart, so letter case in the system name does
// not change the file name. The result has the form safe-system@ followed by 16 hex digits and
// ".launch".
std::string LaunchRecordFileName(std::string_view system, std::string_view workingDirectory)
{
    std::string safeSystem = SafeFileNamePart(system);
    for (char& c : safeSystem)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Sixteen hex digits plus the terminating zero; "%016llx" pads with zeros, so the digit count
    // is always 16.
    char hash[17] = "";
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(DirectoryHash(workingDirectory)));
    return safeSystem + "@" + hash + ".launch";
}

std::string SystemPartOfRecordFileName(std::string_view fileName)
{
    const size_t at = fileName.rfind('@');
    if (at == std::string_view::npos)
        return std::string();
    return std::string(fileName.substr(0, at));
}
