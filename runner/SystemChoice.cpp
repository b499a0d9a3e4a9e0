/*
 * Turns the system folder's entries into the list of systems and picks the ones a selection names.
 * ListedSystems skips "." and "..", keeps the entries the "ALL" filter lists against the
 * configuration's type codes, stores each with its upper-cased type, and sorts them without regard
 * to case. ChooseSystems builds that list once. By selection kind it then takes all of it, the
 * part one type filter lists, or the named systems in the order given. A failure returns a
 * SystemChoice that holds only an error message.
 */
#include "runner/SystemChoice.h"

#include "shared/SystemName.h"
#include "utilities/SystemFilter.h"

#include <algorithm>

namespace {

// The filter under which every system of the configuration's types is listed.
constexpr char kEveryTypeFilter[] = "ALL";

// Compares upper-cased ASCII copies, so "rova-RK701" and "ROVA-rk701" are equal.
bool EqualNoCase(const std::string& a, const std::string& b) { return ToUpperAscii(a) == ToUpperAscii(b); }

// When the upper-cased names tie, falls back to the bytes as spelled, so "Ab" sorts before "aB"
// ('A' is 0x41, 'a' is 0x61). Without this, entries that differ only in case would have no fixed
// order.
bool LessNoCase(const ListedSystem& a, const ListedSystem& b) {
    const std::string left = ToUpperAscii(a.name);
    const std::string right = ToUpperAscii(b.name);
    return left != right ? left < right : a.name < b.name;
}

// Puts ", " between items, so {"A", "B"} gives "A, B" and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += (joined.empty() ? "" : ", ") + text;
    return joined;
}

// The first case-insensitive match wins, and the pointer points into `texts`.
const std::string* FindNoCase(const std::vector<std::string>& texts, const std::string& wanted) {
    for (const std::string& text : texts) {
        if (EqualNoCase(text, wanted)) return &text;
    }
    return nullptr;
}

SystemChoice Failure(std::string error) {
    SystemChoice choice;
    choice.error = std::move(error);
    return choice;
}

}  // namespace

std::vector<ListedSystem> ListedSystems(const std::vector<std::string>& folderEntries,
                                        const std::vector<std::string>& codes) {
    std::vector<ListedSystem> systems;
    for (const std::string& name : folderEntries) {
        if (name == "." || name == "..") continue;
        // Listed under "ALL": the type is one of the codes, so some filter
        // the window offers lists it.
        if (IsListedUnderFilter(name, kEveryTypeFilter, codes))
            systems.push_back({name, ToUpperAscii(SystemTypeFromName(name))});
    }
    // Sorts once here, so every later choice that walks `listed` keeps this order.
    std::sort(systems.begin(), systems.end(), LessNoCase);
    return systems;
}

SystemChoice ChooseSystems(const SystemSelection& selection, const std::vector<std::string>& folderEntries,
                           const std::vector<std::string>& codes) {
    const std::vector<ListedSystem> listed = ListedSystems(folderEntries, codes);
    SystemChoice choice;
    switch (selection.kind) {
    case SystemSelectionKind::None:
    case SystemSelectionKind::All:
        choice.systems = listed;
        // No selection and --all both take the full list, and both fail only when nothing is
        // listed.
        if (choice.systems.empty())
            return Failure("No system is installed under any of the configuration's device types (" +
                           Joined(codes) + ").");
        return choice;
    case SystemSelectionKind::Type: {
        // The type may be given in any case, but from here on the configuration's own spelling
        // (*code) is used for the filter and in the messages.
        const std::string* code = FindNoCase(codes, selection.type);
        if (code == nullptr)
            return Failure("\"" + selection.type + "\" is not a device type of the configuration (" + Joined(codes) +
                           ").");
        for (const ListedSystem& system : listed) {
            // Filters the sorted list rather than the raw entries, so the result stays in the
            // window's order.
            if (IsListedUnderFilter(system.name, *code, codes)) choice.systems.push_back(system);
        }
        if (choice.systems.empty()) return Failure("No system of the type " + *code + " is installed.");
        return choice;
    }
    case SystemSelectionKind::One:
    case SystemSelectionKind::Several: {
        std::vector<std::string> problems;
        for (const std::string& name : selection.names) {
            const auto found = std::find_if(listed.begin(), listed.end(),
                                            [&](const ListedSystem& system) { return EqualNoCase(system.name, name); });
            if (found != listed.end()) {
                choice.systems.push_back(*found);
                continue;
            }
            // A name that is not listed is looked up among the raw entries, only to explain the
            // failure.
            const std::string* entry = FindNoCase(folderEntries, name);
            const std::string type = entry == nullptr ? std::string() : ToUpperAscii(SystemTypeFromName(*entry));
            // If the folder holds the name, it contains "-" and its type is not empty, the message
            // blames the type. If the folder holds a name without that form, the message says it
            // is not a system name. A name that is not in the folder at all is reported as typed.
            if (entry != nullptr && entry->find('-') != std::string::npos && !type.empty()) {
                problems.push_back(*entry + " (its type " + type + " is not one of the configuration's device types)");
            } else if (entry != nullptr) {
                problems.push_back(*entry + " (not a system name: call letters, \"-\", type and number)");
            } else {
                problems.push_back(name);
            }
        }
        // Every bad name is collected before failing, so one message lists them all, in the
        // singular or plural by count. Systems found before the failure are dropped.
        if (!problems.empty())
            return Failure(std::string(problems.size() == 1 ? "Not a system: " : "Not systems: ") + Joined(problems) +
                           ". TarselRun --list lists the systems.");
        return choice;
    }
    }
    // Reached only by a kind outside the listed enumerators, and returns an empty choice with no
    // error.
    return choice;
}
