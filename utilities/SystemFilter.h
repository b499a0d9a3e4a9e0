// Which system directories the Utilities window lists under a device-type
// filter. A system name is call letters, "-", system type and a two-digit
// number (rova-rk701 has the type RK7 once upper-cased).
#pragma once

#include <string>
#include <vector>

class CUtilityCatalogue;

// The catalogue's device-type codes (slots 1 to deviceTypeCount - 1).
std::vector<std::string> DeviceTypeCodes(const CUtilityCatalogue& catalogue);

// True when a directory entry named `name` is listed under `filter`: the name
// holds a "-", and its upper-cased type equals the filter exactly, or, for the
// filter "ALL", one of `codes` exactly.
bool IsListedUnderFilter(const std::string& name, const std::string& filter,
                         const std::vector<std::string>& codes);
