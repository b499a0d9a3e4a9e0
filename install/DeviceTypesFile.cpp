#include "install/DeviceTypesFile.h"

#include <fstream>

std::vector<std::string> BuiltInDeviceTypes() { return {"LX", "MX", "NVX", "RK7", "QPN"}; }

bool ReadDeviceTypesFile(const std::string& path, std::vector<std::string>& codes) {
    codes.clear();
    std::ifstream file(path);
    if (!file.is_open()) return false;
    std::string code;
    while (file >> code) codes.push_back(code);
    return true;
}
