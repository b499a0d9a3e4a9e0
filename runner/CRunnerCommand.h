// One TarselRun command from its arguments to its exit code: reads the
// arguments, the configuration and the system folder, lists, or plans the
// runs, refuses what must be refused, hands the runs to the engine and
// reports them. Plain logic: the configuration's place, the folder listing,
// the ANSI code page's conversion and the engine are given by the program.
// Every text is UTF-8: the arguments, the names listed, what it prints and
// the report.
#pragma once

#include "shared/TextFile.h"
#include "runner/RunEngine.h"
#include "runner/RunnerArguments.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class CUtilityCatalogue;

// Where the configuration is, and where it was looked for.
struct RunnerConfigurationPlace {
    std::string path;            // the configuration file in use
    bool found = false;          // the file is there
    std::string programFolder;   // the runner's own folder, looked in first
};

// The names in a folder (without "." and ".."), or nothing when the folder
// is not there.
using FolderLister = std::function<std::optional<std::vector<std::string>>(const std::string& folder)>;

class CRunnerCommand {
public:
    // `fromAnsi` converts a configuration that is not UTF-8 (one in the
    // ANSI code page).
    CRunnerCommand(RunnerConfigurationPlace place, FolderLister listFolder, AnsiToUtf8 fromAnsi, IRunEngine& engine,
                   std::ostream& out, std::ostream& err);

    // Carries out the command; returns the exit code.
    int Execute(const std::vector<std::string>& arguments);

private:
    int List(const RunnerArguments& arguments, const CUtilityCatalogue& catalogue,
             const std::vector<std::string>& entries);
    int Run(const RunnerArguments& arguments, const std::vector<std::string>& entries,
            const std::vector<std::string>& codes);
    int Refuse(const std::string& message);

    RunnerConfigurationPlace m_place;
    FolderLister m_listFolder;
    AnsiToUtf8 m_fromAnsi;
    IRunEngine& m_engine;
    std::ostream& m_out;
    std::ostream& m_err;
};
