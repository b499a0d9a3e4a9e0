// Which systems a command names, by the rules the Utilities window lists
// systems with: an entry of the configuration's system folder is a system
// when its type (the name's, upper-cased) is one of the configuration's
// device types, the filters the window offers.
#pragma once

#include "runner/RunnerArguments.h"

#include <string>
#include <vector>

struct ListedSystem {
    std::string name;  // as the folder spells it
    std::string type;  // upper-cased, as the filter compares it
};

// The entries of the system folder that one of the window's filters lists,
// in the order of the window's list (letter case ignored). `codes` are the
// configuration's device types (DeviceTypeCodes).
std::vector<ListedSystem> ListedSystems(const std::vector<std::string>& folderEntries,
                                        const std::vector<std::string>& codes);

struct SystemChoice {
    std::vector<ListedSystem> systems;  // in the window's order, or as --systems gave them
    std::string error;                  // why none could be chosen; empty when chosen
};

// The systems `selection` names among the folder's entries. --system and
// --systems take names of listed systems in any letter case; a name that is
// not listed is an error (named with the reason when the folder holds it but
// its type is none of the configuration's). --type takes one of the
// configuration's device types in any letter case and lists as that filter
// does; --all and no selection take every listed system. A selection that
// finds no system is an error.
SystemChoice ChooseSystems(const SystemSelection& selection, const std::vector<std::string>& folderEntries,
                           const std::vector<std::string>& codes);
