/*
 * Builds the names of the history's files from run facts and times; every part a run supplies
 * passes through SafeFileNamePart first, while dates come from the LocalTime formatters.
 */
#include "history/HistoryFileNames.h"

std::string SafeFileNamePart(std::string_view value) {
    std::string safe(value);
    for (char& c : safe) {
        // Compared as unsigned so that bytes from 0x80 up, the pieces of UTF-8 sequences, stay as
        // they are instead of counting as control characters.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            c = '_';
            continue;
        }
        switch (c) {
        case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
            c = '_';
            break;
        default:
            break;
        }
    }
    return safe;
}

std::string KeptMessagesFileName(const LocalTime& started, std::string_view system, std::string_view operation) {
    return FormatFileNameTime(started) + "-" + SafeFileNamePart(system) + "-" + SafeFileNamePart(operation) + ".txt";
}

std::string RotatedHistoryFileName(const LocalTime& day) { return "runs-" + FormatIsoDate(day) + ".csv"; }

std::string NumberedFileName(std::string_view name, int number) {
    // Only the last dot counts: "a.tar.gz" with 2 gives "a.tar-2.gz", and a name without a dot
    // gets the number at its end.
    const size_t dot = name.rfind('.');
    const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    return std::string(stem) + "-" + std::to_string(number) + std::string(extension);
}

std::string HistoryFolderOf(const std::string& programDirectory) {
    return programDirectory + "\\" + kHistoryFolderName;
}
