// Entry point of TarselRun.exe, the command-line runner: a console program
// beside TarselInstallUtility.exe that uses its configuration.
#include "runner/CRunnerCommand.h"
#include "runner/CWindowlessRunEngine.h"
#include "shared/ConfigurationFolder.h"
#include "shared/ProgramPath.h"
#include "shared/SystemLibrary.h"
#include "window/UniqueHandle.h"

#include <windows.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

bool IsFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The names in `folder` as the Utilities window lists them: by the folder's
// full path, every entry but "." and "..".
std::optional<std::vector<std::string>> ListFolder(const std::string& folder) {
    const DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return std::nullopt;
    const bool separated = folder.back() == '\\' || folder.back() == '/';
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    win::UniqueFindHandle search(::FindFirstFileA((folder + (separated ? "" : "\\") + "*.*").c_str(), &found));
    if (!search) return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileA(search.get(), &found));
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    LoadLibrariesFromSystemDirectoryOnly();
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

    RunnerConfigurationPlace place;
    place.path = ConfigurationFilePath();
    place.found = IsFile(place.path);
    const std::string program = GetProgramPath();
    place.programFolder = program.substr(0, program.rfind('\\') == std::string::npos ? 0 : program.rfind('\\'));

    CWindowlessRunEngine engine(ConfigurationFolder());
    CWindowlessRunEngine::TakeConsoleControls(&engine);
    CRunnerCommand command(place, ListFolder, engine, std::cout, std::cerr);
    const int exitCode = command.Execute(arguments);
    CWindowlessRunEngine::TakeConsoleControls(nullptr);
    return exitCode;
}
