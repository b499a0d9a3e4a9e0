/*
 * Decides which system directories appear under a device-type filter, using the catalogue's
 * device-type codes for the filter ALL.
 */
#include "utilities/SystemFilter.h"

#include "catalogue/CUtilityCatalogue.h"
#include "shared/SystemName.h"

#include <algorithm>

std::vector<std::string> DeviceTypeCodes(const CUtilityCatalogue& catalogue) {
    std::vector<std::string> codes;
    // Slot 0 is skipped and the count is capped at kMaxDeviceTypes, so a count of 0 or 1 gives no
    // codes.
    const int count = std::min(catalogue.deviceTypeCount, static_cast<std::int32_t>(CUtilityCatalogue::kMaxDeviceTypes));
    for (int slot = 1; slot < count; ++slot) codes.emplace_back(catalogue.deviceTypes[slot]);
    return codes;
}

bool IsListedUnderFilter(const std::string& name, const std::string& filter,
                         const std::vector<std::string>& codes) {
    if (name.find('-') == std::string::npos) return false;
    const std::string type = ToUpperAscii(SystemTypeFromName(name));
    if (filter == "ALL") return std::find(codes.begin(), codes.end(), type) != codes.end();
    return type == filter;
}
