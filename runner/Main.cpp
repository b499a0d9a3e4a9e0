// Entry point of TarselRun.exe, the command-line runner: a console program
// beside TarselInstallUtility.exe that uses its configuration.
#include "runner/CConsoleStreamBuffer.h"
#include "runner/CRunnerCommand.h"
#include "runner/CWindowlessRunEngine.h"
#include "shared/ConfigurationFolder.h"
#include "shared/ProgramPath.h"
#include "shared/SystemLibrary.h"
#include "window/TextConversion.h"
#include "window/UniqueHandle.h"

#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

bool IsFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The names in `folder` as the Utilities window lists them: by the folder's
// full path, every entry but "." and "..".
std::optional<std::vector<std::string>> ListFolder(const std::string& folder) {
    const DWORD attributes =
        folder.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(WideFromUtf8(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return std::nullopt;
    const bool separated = folder.back() == '\\' || folder.back() == '/';
    const std::wstring pattern = WideFromUtf8(folder + (separated ? "" : "\\") + "*.*");
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    win::UniqueFindHandle search(::FindFirstFileW(pattern.c_str(), &found));
    if (!search) return names;
    do {
        const std::string name = Utf8FromWide(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileW(search.get(), &found));
    return names;
}

// The arguments as the command line has them (main's are in the ANSI code
// page, which loses every character it lacks), without the program's name.
std::vector<std::string> Arguments() {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

}  // namespace

int main() {
    LoadLibrariesFromSystemDirectoryOnly();
    const std::vector<std::string> arguments = Arguments();

    RunnerConfigurationPlace place;
    place.path = ConfigurationFilePath();
    place.found = IsFile(place.path);
    const std::string program = GetProgramPath();
    place.programFolder = program.substr(0, program.rfind('\\') == std::string::npos ? 0 : program.rfind('\\'));

    CConsoleStreamBuffer outBuffer(::GetStdHandle(STD_OUTPUT_HANDLE));
    CConsoleStreamBuffer errBuffer(::GetStdHandle(STD_ERROR_HANDLE));
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);

    CWindowlessRunEngine engine(ConfigurationFolder());
    CWindowlessRunEngine::TakeConsoleControls(&engine);
    CRunnerCommand command(place, ListFolder, Utf8FromAnsi, engine, out, err);
    const int exitCode = command.Execute(arguments);
    CWindowlessRunEngine::TakeConsoleControls(nullptr);
    out.flush();
    err.flush();
    return exitCode;
}
