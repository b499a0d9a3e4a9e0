#include "catalogue/CUtilityCatalogue.h"

#include <climits>
#include <cstring>

#include "catalogue/TextLineReader.h"
#include "shared/Utf8Text.h"
#include "shared/FileText.h"

namespace
{

struct OperationBlock
{
    const char* beginKeyword;
    const char* endKeyword;
    const char* displayName;
};

// The operation blocks in the order of the Utilities window's buttons. The
// order in which a file lists its blocks decides the entries' positions; this
// table only gives each block its keywords and display name.
const OperationBlock kOperationBlocks[] = {
    {"NET_VERIFICATION_BEGIN", "NET_VERIFICATION_END", "Net Verification"},
    {"BURN_SOFTWARE_BEGIN", "BURN_SOFTWARE_END", "Burn Software"},
    {"BURN_FIRMWARE_BEGIN", "BURN_FIRMWARE_END", "Burn Firmware"},
    {"BURN_SOFTWARE_FIRMWARE_BEGIN", "BURN_SOFTWARE_FIRMWARE_END", "Burn Software/Firmware Set"},
    {"BURN_ENCODING_BEGIN", "BURN_ENCODING_END", "Burn Encoding"},
    {"GET_ENCODING_BEGIN", "GET_ENCODING_END", "Get Encoding"},
    {"BURN_LOGOS_BEGIN", "BURN_LOGOS_END", "Burn Logos"},
    {"GET_SYSTEM_INFO_BEGIN", "GET_SYSTEM_INFO_END", "Get System Info"},
    {"GET_VERSION_BEGIN", "GET_VERSION_END", "Get Version"},
    {"GET_REVISION_BEGIN", "GET_REVISION_END", "Get Revision"},
    {"NFS_MOUNT_BEGIN", "NFS_MOUNT_END", "NFS Mount"},
    {"TELNET_CONNECTION_BEGIN", "TELNET_CONNECTION_END", "Telnet Connection"},
    {"ROUTER_SAVE_BEGIN", "ROUTER_SAVE_END", "Router Save"},
    {"ROUTER_LOAD_BEGIN", "ROUTER_LOAD_END", "Router Load"},
    {"TIELINE_DISPLAY_BEGIN", "TIELINE_DISPLAY_END", "Tieline Display"},
    {"TIELINE_CLEAR_BEGIN", "TIELINE_CLEAR_END", "Tieline Clear"},
    {"LOCKS_DISPLAY_BEGIN", "LOCKS_DISPLAY_END", "Locks Display"},
    {"LOCKS_CLEAR_BEGIN", "LOCKS_CLEAR_END", "Locks Clear"},
    {"BURN_FW_SINGLE_BEGIN", "BURN_FW_SINGLE_END", "Burn FW Single"},
    {"SET_IP_ADRS_BEGIN", "SET_IP_ADRS_END", "Set IP Addresses"},
    {"CHASSIS_OPERATIONS_BEGIN", "CHASSIS_OPERATIONS_END", "Chassis Operations"},
    {"ENCODING_SAVE_BEGIN", "ENCODING_SAVE_END", "Encoding Save"},
    {"ENCODING_EDIT_BEGIN", "ENCODING_EDIT_END", "Encoding Edit"},
    {"SAVE_SYSTEM_INFO_BEGIN", "SAVE_SYSTEM_INFO_END", "Save System Info"},
};

struct PackageBlock
{
    const char* beginKeyword;
    const char* endKeyword;
};

const PackageBlock kPackageBlocks[] = {
    {"INSTALL_ARDEN_BEGIN", "INSTALL_ARDEN_END"},
    {"INSTALL_BRISK_BEGIN", "INSTALL_BRISK_END"},
    {"INSTALL_CALVO_BEGIN", "INSTALL_CALVO_END"},
    {"INSTALL_CALVO_V2_BEGIN", "INSTALL_CALVO_V2_END"},
    {"INSTALL_DANTE_BEGIN", "INSTALL_DANTE_END"},
    {"INSTALL_DANTE_V4_BEGIN", "INSTALL_DANTE_V4_END"},
    {"INSTALL_EVROS_BEGIN", "INSTALL_EVROS_END"},
    {"INSTALL_FANGO_BEGIN", "INSTALL_FANGO_END"},
};

const char kSystemPathKey[] = "SYSTEM_PATH";
const char kDeviceTypesKey[] = "DEVICE_TYPES";
const char kTimerTicksKey[] = "TIMER_TICKS";
const char kDirectoryKey[] = "DIRECTORY";
const char kProgramNameKey[] = "PROGRAM_NAME";
const char kDevicesKey[] = "DEVICES";

char AsciiLower(char character)
{
    return (character >= 'A' && character <= 'Z') ? static_cast<char>(character - 'A' + 'a')
                                                   : character;
}

// The text of a file up to a Ctrl+Z, which ends it (so a file's padding
// after one never decides its encoding).
std::string_view BeforeCtrlZ(std::string_view bytes)
{
    return bytes.substr(0, bytes.find('\x1A'));
}

// True when text begins with prefix, case ignored. Only the prefix's own
// length is compared, so longer words that begin with it match too.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
    {
        if (AsciiLower(text[i]) != AsciiLower(prefix[i]))
            return false;
    }
    return true;
}

// True when text begins with key, a keyword that takes values, case ignored
// and compared over the key's length, unless "=" follows the key there: the
// file has no "=" sign, so DIRECTORY=x is a word of its own and not the key.
bool StartsWithKey(std::string_view text, std::string_view key)
{
    return StartsWithNoCase(text, key) && (text.size() == key.size() || text[key.size()] != '=');
}

// The text of a piece as a line: a zero byte ends it, as it ends a C string.
std::string_view LineText(const std::string& piece)
{
    return std::string_view(piece.data(), std::strlen(piece.c_str()));
}

bool IsComment(std::string_view line)
{
    return !line.empty() && line[0] == ';';
}

bool IsSeparator(char character)
{
    return character == ' ' || character == '\t' || character == ',';
}

// Copies value into a fixed-width field, replacing what the field held.
// A value longer than the field is cut to its width less the terminator,
// between two characters.
void CopyToField(char* field, std::size_t width, const char* value)
{
    std::memset(field, 0, width);
    const std::size_t length = Utf8WholeCharactersLength(value, width - 1);
    std::memcpy(field, value, length);
}

template <std::size_t Width>
void CopyToField(char (&field)[Width], const char* value)
{
    CopyToField(field, Width, value);
}

// Value of a decimal integer at the start of text, the way the C run-time's
// atoi reads it (leading white space, an optional sign, then digits; 0 when
// there are none), except that a value beyond the 32-bit range is held at
// the range's end instead of being undefined.
std::int32_t LeadingInteger(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
    {
        negative = *text == '-';
        ++text;
    }
    long long value = 0;
    const long long limit = negative ? -static_cast<long long>(INT32_MIN) : INT32_MAX;
    for (; *text >= '0' && *text <= '9'; ++text)
    {
        value = value * 10 + (*text - '0');
        if (value >= limit)
        {
            value = limit;
            break;
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

// Reads the lines of a block that follow its begin line, up to its end line
// or the end of the file. Every line that is not a comment is split into the
// catalogue's tokens and handed to readKey. On return line holds the end
// line, or is empty at the end of the file.
template <typename KeyReader>
void ReadBlockLines(CUtilityCatalogue& catalogue, CTextLineReader& reader, std::string& line,
                    const char* endKeyword, KeyReader readKey)
{
    while (reader.ReadPiece(line))
    {
        const std::string_view text = LineText(line);
        if (StartsWithNoCase(text, endKeyword))
            return;
        if (IsComment(text))
            continue;
        catalogue.SplitLine(text);
        readKey();
    }
}

} // namespace

CUtilityCatalogue::CUtilityCatalogue()
    : tokens{}, operationCount(0), packageCount(0), deviceTypeCount(0), timerTicks(0),
      entries{}, systemPath{}, deviceTypes{}
{
}

void CUtilityCatalogue::Clear()
{
    std::memset(tokens, 0, sizeof tokens);
    operationCount = 0;
    packageCount = 0;
    deviceTypeCount = 0;
    for (CatalogueEntry& entry : entries)
        entry = CatalogueEntry{};
    std::memset(systemPath, 0, sizeof systemPath);
    std::memset(deviceTypes, 0, sizeof deviceTypes);
    // timerTicks keeps the value of an earlier reading; the package strings
    // past the new packageCount are not in use.
}

int CUtilityCatalogue::Read(const std::string& path, const std::string& deviceType,
                            const AnsiToUtf8& fromAnsi)
{
    const std::optional<std::string> bytes = ReadFileBytes(path);
    // A file that could not be read to its end leaves no half-read catalogue.
    if (!bytes)
    {
        Clear();
        return 0;
    }
    return ReadText(Utf8FromFileText(BeforeCtrlZ(*bytes), fromAnsi), deviceType);
}

int CUtilityCatalogue::ReadText(std::string_view text, const std::string& deviceType)
{
    Clear();
    CTextLineReader reader(text);
    std::string line;
    while (reader.ReadPiece(line))
        ReadTopLevelLine(reader, line, deviceType);
    return 1;
}

void CUtilityCatalogue::ReadTopLevelLine(CTextLineReader& reader, std::string& line,
                                         const std::string& deviceType)
{
    const std::string_view text = LineText(line);
    if (IsComment(text))
        return;

    SplitLine(text);

    // Keywords count only at the start of the line. None of them begins with
    // another, so at most one matches; a line therefore starts at most one
    // block, also when a block ran to the end of the file.
    if (StartsWithKey(text, kSystemPathKey))
    {
        CopyToField(systemPath, tokens[1]);
        return;
    }
    if (StartsWithKey(text, kDeviceTypesKey))
    {
        ReadDeviceTypes();
        return;
    }
    if (StartsWithKey(text, kTimerTicksKey))
    {
        timerTicks = LeadingInteger(tokens[1]);
        return;
    }
    for (const OperationBlock& block : kOperationBlocks)
    {
        if (StartsWithNoCase(text, block.beginKeyword))
        {
            ReadOperationBlock(reader, line, block.endKeyword, block.displayName, deviceType);
            return;
        }
    }
    for (const PackageBlock& block : kPackageBlocks)
    {
        if (StartsWithNoCase(text, block.beginKeyword))
        {
            ReadPackageBlock(reader, line, block.endKeyword);
            return;
        }
    }
}

void CUtilityCatalogue::ReadDeviceTypes()
{
    // A later "DEVICE_TYPES" line replaces the codes of an earlier one.
    std::memset(deviceTypes, 0, sizeof deviceTypes);
    int slot = 1;
    while (slot < kMaxDeviceTypes && tokens[slot][0] != '\0')
    {
        CopyToField(deviceTypes[slot], tokens[slot]);
        ++slot;
    }
    deviceTypeCount = slot;
}

void CUtilityCatalogue::ReadOperationBlock(CTextLineReader& reader, std::string& line,
                                           const char* endKeyword, const char* displayName,
                                           const std::string& deviceType)
{
    // Once all entries are in use, a further block is still read to its end
    // line, so that its lines are not taken for top-level lines, but it is
    // dropped and takes no entry.
    CatalogueEntry* entry = operationCount < kMaxEntries ? &entries[operationCount] : nullptr;

    ReadBlockLines(*this, reader, line, endKeyword, [&] {
        if (entry == nullptr)
            return;
        if (StartsWithKey(tokens[0], kDirectoryKey))
        {
            CopyToField(entry->directory, tokens[1]);
            CopyToField(entry->displayName, displayName);
        }
        if (StartsWithKey(tokens[0], kProgramNameKey))
            CopyToField(entry->programName, tokens[1]);
        if (StartsWithKey(tokens[0], kDevicesKey))
            entry->enabled = DevicesApplyTo(deviceType);
    });

    // Every block read takes an entry, even an empty one.
    if (entry != nullptr)
        ++operationCount;
}

void CUtilityCatalogue::ReadPackageBlock(CTextLineReader& reader, std::string& line,
                                         const char* endKeyword)
{
    // As for operation blocks: past the last package string a block is read
    // to its end and dropped.
    std::string* package = packageCount < kMaxPackages ? &packages[packageCount] : nullptr;
    if (package != nullptr)
        package->clear(); // a block without a "DIRECTORY" line names no directory

    ReadBlockLines(*this, reader, line, endKeyword, [&] {
        if (package != nullptr && StartsWithKey(tokens[0], kDirectoryKey))
            *package = tokens[1];
    });

    if (package != nullptr)
        ++packageCount;
}

bool CUtilityCatalogue::DevicesApplyTo(const std::string& deviceType) const
{
    // An operation applies when one of its codes is the start of the device
    // type, case ignored: RK7 applies to rk7 and rk7x, R to every type that
    // begins with r, and no code to an empty device type.
    for (int slot = 1; slot < kMaxTokens && tokens[slot][0] != '\0'; ++slot)
    {
        if (StartsWithNoCase(deviceType, tokens[slot]))
            return true;
    }
    return false;
}

int CUtilityCatalogue::SplitLine(std::string_view line)
{
    std::memset(tokens, 0, sizeof tokens);
    if (Utf8CharacterCount(line) > static_cast<std::size_t>(kMaxLineLength))
        return 0;

    // The (first) line end separates like a comma, so the last token ends there.
    const std::size_t lineEnd = line.find('\n');
    const auto separatesAt = [&](std::size_t at) { return at == lineEnd || IsSeparator(line[at]); };

    const std::size_t length = line.size();
    std::size_t position = 0;
    int token = 0;
    std::size_t tokenStart = 0;
    // Copies the token in hand, which ends before `end`. Only a last line
    // without a line end can hold a token of 256 single bytes, and a token of
    // characters of several bytes can be longer than its width: it is cut
    // between whole characters so that it keeps its terminator.
    const auto store = [&](std::size_t end) {
        const std::string_view text = line.substr(tokenStart, end - tokenStart);
        std::memcpy(tokens[token], text.data(), Utf8WholeCharactersLength(text, kTokenWidth - 1));
    };
    while (position < length && token < kMaxTokens)
    {
        const std::size_t at = position++;
        if (separatesAt(at))
        {
            store(at);
            while (position < length && separatesAt(position))
                ++position;
            ++token;
            tokenStart = position;
        }
    }
    if (token < kMaxTokens)
        store(position);
    return static_cast<int>(Utf8CharacterCount(line.substr(0, position)));
}

void CUtilityCatalogue::FindOperation(const std::string& displayName, std::string& programName,
                                      std::string& directory) const
{
    // A name finds the first entry whose display name begins with it, so the
    // file order decides between "Burn Software" and "Burn Software/Firmware Set".
    if (displayName.empty())
        return;
    for (int index = 0; index < operationCount && index < kMaxEntries; ++index)
    {
        const CatalogueEntry& entry = entries[index];
        if (StartsWithNoCase(entry.displayName, displayName))
        {
            programName = entry.programName;
            directory = entry.directory;
            return;
        }
    }
}
