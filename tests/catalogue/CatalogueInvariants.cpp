/*
 * Checks a catalogue after reading and returns the first broken rule as text, or an empty string
 * when none is broken. The checks run in a fixed order: the three counts, then the token table,
 * the entries, the system path, the packages and the device types, so a message names the earliest
 * failure in that order. Each fixed text field is first checked for a zero within its width and
 * only then handed to the UTF-8 check, which reads up to that zero.
 */
#include "CatalogueInvariants.h"

#include <cstring>

#include "catalogue/CUtilityCatalogue.h"
#include "shared/FileText.h"

namespace
{

bool IsTerminated(const char* field, std::size_t width)
{
    return std::memchr(field, '\0', width) != nullptr;
}

// A terminated field's text is UTF-8: a cut never leaves part of a character.
bool HoldsUtf8(const char* field)
{
    return IsValidUtf8(field);
}

// Needs a width of at least 1. memcmp compares each byte with the next: for width 4 it compares
// bytes 0 to 2 with bytes 1 to 3, so equality means every byte matches byte 0, which must be zero.
bool IsAllZero(const char* field, std::size_t width)
{
    // Zero at the start, and every byte equal to the one before it.
    return field[0] == '\0' && std::memcmp(field, field + 1, width - 1) == 0;
}

} // namespace

std::string FindCatalogueInvariantViolation(const CUtilityCatalogue& catalogue)
{
    using C = CUtilityCatalogue;
    if (catalogue.operationCount < 0 || catalogue.operationCount > C::kMaxEntries)
        return "operationCount out of range: " + std::to_string(catalogue.operationCount);
    if (catalogue.packageCount < 0 || catalogue.packageCount > C::kMaxPackages)
        return "packageCount out of range: " + std::to_string(catalogue.packageCount);
    if (catalogue.deviceTypeCount < 0 || catalogue.deviceTypeCount > C::kMaxDeviceTypes)
        return "deviceTypeCount out of range: " + std::to_string(catalogue.deviceTypeCount);

    for (int i = 0; i < C::kMaxTokens; ++i)
    {
        // Termination is tested before the UTF-8 check so that check never reads past the field.
        if (!IsTerminated(catalogue.tokens[i], C::kTokenWidth))
            return "token " + std::to_string(i) + " not terminated";
        if (!HoldsUtf8(catalogue.tokens[i]))
            return "token " + std::to_string(i) + " not UTF-8";
    }
    for (int i = 0; i < C::kMaxEntries; ++i)
    {
        const CatalogueEntry& entry = catalogue.entries[i];
        const auto where = [i] { return "entry " + std::to_string(i); };
        if (!IsTerminated(entry.displayName, CatalogueEntry::kTextWidth))
            return where() + ": displayName not terminated";
        if (!IsTerminated(entry.programName, CatalogueEntry::kTextWidth))
            return where() + ": programName not terminated";
        if (!IsTerminated(entry.directory, CatalogueEntry::kTextWidth))
            return where() + ": directory not terminated";
        if (!HoldsUtf8(entry.displayName) || !HoldsUtf8(entry.programName) || !HoldsUtf8(entry.directory))
            return where() + ": a text not UTF-8";
        // The flag's byte is copied out rather than read as a bool, so a stored byte other than 0
        // or 1 can be seen and reported.
        unsigned char enabledByte;
        std::memcpy(&enabledByte, &entry.enabled, 1);
        if (enabledByte > 1)
            return where() + ": enabled is neither 0 nor 1";
        // Slots past the count must stay as they were before reading: all three texts zero over
        // their full width, and not enabled.
        if (i >= catalogue.operationCount &&
            (!IsAllZero(entry.displayName, CatalogueEntry::kTextWidth) ||
             !IsAllZero(entry.programName, CatalogueEntry::kTextWidth) ||
             !IsAllZero(entry.directory, CatalogueEntry::kTextWidth) || entry.enabled))
            return where() + ": filled although past operationCount";
    }
    if (!IsTerminated(catalogue.systemPath, C::kSystemPathWidth))
        return "systemPath not terminated";
    if (!HoldsUtf8(catalogue.systemPath))
        return "systemPath not UTF-8";
    // Only packages below packageCount are checked, and the second bound keeps the index within
    // the table.
    for (int i = 0; i < catalogue.packageCount && i < C::kMaxPackages; ++i)
    {
        if (!IsValidUtf8(catalogue.packages[i]))
            return "package " + std::to_string(i) + " not UTF-8";
    }
    for (int i = 0; i < C::kMaxDeviceTypes; ++i)
    {
        if (!IsTerminated(catalogue.deviceTypes[i], C::kDeviceTypeWidth))
            return "device type " + std::to_string(i) + " not terminated";
        if (!HoldsUtf8(catalogue.deviceTypes[i]))
            return "device type " + std::to_string(i) + " not UTF-8";
        // Slot 0 never holds a type. With deviceTypeCount 4, slots 1 to 3 must be filled while
        // slot 0 and slots 4 onward stay empty. With a count of 0 or 1, every slot is empty.
        const bool inUse = i >= 1 && i < catalogue.deviceTypeCount;
        if (inUse != (catalogue.deviceTypes[i][0] != '\0'))
            return "device type " + std::to_string(i) + (inUse ? " empty" : " filled") +
                   " against deviceTypeCount " + std::to_string(catalogue.deviceTypeCount);
    }
    return std::string();
}
