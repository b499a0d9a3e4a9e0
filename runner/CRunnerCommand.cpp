/*
 * Carries one command from its argument texts to an exit code. Execute parses the arguments and
 * answers --help at once; otherwise it checks in turn that the configuration is there, that it
 * reads without a problem and that its system folder can be listed, refusing with a message on err
 * at the first failure, and then hands over to List or Run. Run chooses the systems, plans the
 * runs, opens the report, holds back a device-changing operation on several systems without --yes,
 * asks the engine whether runs can start, and sends every result through one emit step to the
 * report, the JSON output and the progress lines.
 */
#include "runner/CRunnerCommand.h"

#include "catalogue/CUtilityCatalogue.h"
#include "catalogue/PathHelpers.h"
#include "shared/Utf8Text.h"
#include "runner/CConsoleProgress.h"
#include "runner/RunDispatch.h"
#include "runner/RunReport.h"
#include "runner/SystemChoice.h"
#include "shared/SystemName.h"
#include "utilities/SystemFilter.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

namespace {

// The part before the last backslash or slash: "C:\site\tarsel.ini" gives "C:\site", and a path
// with neither gives an empty string.
std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string MissingConfigurationText(const RunnerConfigurationPlace& place) {
    const std::string folder = FolderOf(place.path);
    std::string text = std::string("TarselRun needs the site's configuration file ") + kConfigurationFileName +
                       ", which is neither in " + folder;
    // The program's folder is named only when it is known and is not the same folder, so the text
    // never names one folder twice.
    if (!place.programFolder.empty() && place.programFolder != folder)
        text += " nor beside the program in " + place.programFolder;
    text += ". Put the site's configuration in " + folder + " as " + kConfigurationFileName + ".";
    return text;
}

// "Burn Software  [needs --version; changes the device]".
std::string OperationListLine(const OperationControl& operation) {
    std::string line = std::string("  ") + operation.buttonText;
    // The display name is added only when it differs from the button's text.
    if (std::string(operation.buttonText) != operation.displayName)
        line += std::string(" (also \"") + operation.displayName + "\")";
    std::string notes;
    if (operation.versionKind != VersionKind::None) notes = "needs --version";
    // Both notes are joined with "; ", and either one may stand alone.
    if (operation.changesDevice) notes += std::string(notes.empty() ? "" : "; ") + "changes the device";
    if (!notes.empty()) line += "  [" + notes + "]";
    return line;
}

// "3 systems: 2 COMPLETED, 1 ERROR".
std::string SummaryLine(const std::vector<SystemRunResult>& results) {
    // Results are counted by exit code, so outcomes that share a code share one count, shown with
    // the text of the last such outcome; the map's order puts the groups in ascending order of
    // exit code.
    std::map<int, std::pair<const char*, int>> counts;
    for (const SystemRunResult& result : results) {
        auto& count = counts[ExitCodeOf(result.outcome)];
        count.first = OutcomeText(result.outcome);
        ++count.second;
    }
    std::string line = std::to_string(results.size()) + " systems:";
    bool first = true;
    for (const auto& entry : counts) {
        line += std::string(first ? " " : ", ") + std::to_string(entry.second.second) + " " + entry.second.first;
        first = false;
    }
    return line;
}

}  // namespace

CRunnerCommand::CRunnerCommand(RunnerConfigurationPlace place, FolderLister listFolder, AnsiToUtf8 fromAnsi,
                               IRunEngine& engine, std::ostream& out, std::ostream& err)
    : m_place(std::move(place)),
      m_listFolder(std::move(listFolder)),
      m_fromAnsi(std::move(fromAnsi)),
      m_engine(engine),
      m_out(out),
      m_err(err) {}

// Every refusal prints its message on err and ends the command with kExitRefused.
int CRunnerCommand::Refuse(const std::string& message) {
    m_err << message << '\n' << std::flush;
    return kExitRefused;
}

int CRunnerCommand::Execute(const std::vector<std::string>& argumentTexts) {
    const ParsedRunnerArguments parsed = ParseRunnerArguments(argumentTexts);
    if (!parsed.arguments) {
        // A parse error is followed by a blank line and the usage text.
        m_err << parsed.error << "\n\n" << RunnerUsageText() << std::flush;
        return kExitRefused;
    }
    const RunnerArguments& arguments = *parsed.arguments;
    // Help is answered before any configuration check, so it works even where no configuration is
    // found.
    if (arguments.help) {
        m_out << RunnerUsageText() << std::flush;
        return kExitCompleted;
    }

    if (!m_place.found) return Refuse(MissingConfigurationText(m_place));
    const auto catalogue = std::make_unique<CUtilityCatalogue>();
    // Read for no system, as the window first reads it: the device types
    // and the system folder.
    if (catalogue->Read(m_place.path, "", m_fromAnsi) != 1)
        return Refuse("The configuration " + m_place.path + " could not be read.");
    if (const std::optional<std::string> problem = ConfigurationProblem(*catalogue, m_place.path))
        return Refuse(*problem);

    const std::string systemFolder = catalogue->systemPath;
    const std::optional<std::vector<std::string>> entries = m_listFolder(systemFolder);
    // No listing means the folder is missing; an empty list still passes.
    if (!entries)
        return Refuse("The system folder " + systemFolder + " that the configuration " + m_place.path +
                      " names is not there.");

    if (arguments.list) return List(arguments, *catalogue, *entries);
    // Run gets the device type codes here, while List reads them from the catalogue itself.
    return Run(arguments, *entries, DeviceTypeCodes(*catalogue));
}

int CRunnerCommand::List(const RunnerArguments& arguments, const CUtilityCatalogue& configuration,
                         const std::vector<std::string>& entries) {
    const std::vector<std::string> codes = DeviceTypeCodes(configuration);
    const SystemChoice choice = ChooseSystems(arguments.selection, entries, codes);
    if (!choice.error.empty()) return Refuse(choice.error);

    // With no systems selected the command lists every system and its type; with a selection it
    // lists the operations that apply to each chosen system.
    if (arguments.selection.kind == SystemSelectionKind::None) {
        std::size_t width = 0;
        // Lined up by characters: a name beyond ASCII has more bytes.
        for (const ListedSystem& system : choice.systems)
            width = std::max(width, Utf8CharacterCount(system.name));
        for (const ListedSystem& system : choice.systems) {
            // Never negative: width is the largest character count. With "A1" and "NORTH", width
            // is 5, so "A1" gets 5 spaces and "NORTH" gets 2.
            const std::string padding(width + 2 - Utf8CharacterCount(system.name), ' ');
            m_out << system.name << padding << system.type << '\n';
        }
        m_out << std::flush;
        return kExitCompleted;
    }

    const auto catalogue = std::make_unique<CUtilityCatalogue>();
    for (const ListedSystem& system : choice.systems) {
        // The same catalogue is read again for each system's own type, taken from its name.
        if (catalogue->Read(m_place.path, SystemTypeFromName(system.name), m_fromAnsi) != 1)
            return Refuse("The configuration " + m_place.path + " could not be read.");
        m_out << system.name << " (" << system.type << "):\n";
        const std::vector<const OperationControl*> operations = ApplyingOperations(*catalogue);
        if (operations.empty()) m_out << "  no operation applies\n";
        for (const OperationControl* operation : operations) m_out << OperationListLine(*operation) << '\n';
    }
    m_out << std::flush;
    return kExitCompleted;
}

int CRunnerCommand::Run(const RunnerArguments& arguments, const std::vector<std::string>& entries,
                        const std::vector<std::string>& codes) {
    const SystemChoice choice = ChooseSystems(arguments.selection, entries, codes);
    if (!choice.error.empty()) return Refuse(choice.error);
    const OperationControl& operation = *arguments.operation;
    // True only when systems were named one by one, as opposed to any other kind of selection.
    const bool named = arguments.selection.kind == SystemSelectionKind::One ||
                       arguments.selection.kind == SystemSelectionKind::Several;
    const RunPlan plan = PlanRuns(m_place.path, m_fromAnsi, choice.systems, operation, arguments.version, named);
    if (!plan.error.empty()) return Refuse(plan.error);

    // With --json, standard output holds the JSON objects alone.
    std::ostream& text = arguments.json ? m_err : m_out;
    // Prefixed lines only when more than one run is planned.
    CConsoleProgress progress(text, plan.runs.size() > 1);
    for (const ListedSystem& system : plan.leftOut)
        progress.PrintLine(std::string(operation.displayName) + " does not apply to " + system.name + " (" +
                           system.type + "): left out.");

    // Made before anything runs: a report that cannot be written refuses the
    // command, so no run goes unreported.
    std::ofstream report;
    // Binary, so the report gets each line byte for byte as RunReportLine gives it.
    if (!arguments.reportPath.empty()) {
        // By the path's wide form on Windows: any folder name works.
        report.open(PathFromUtf8(arguments.reportPath), std::ios::binary | std::ios::trunc);
        if (report) report << RunReportHeaderLine() << std::flush;
        // One check covers both a file that would not open and a header that would not write.
        if (!report) return Refuse("The report " + arguments.reportPath + " could not be written.");
    }
    // After the first failed write the report is given up on and the error is printed once; the
    // runs go on.
    bool reportFailed = false;
    // For each result, in this order: the report line, the JSON line, the system's last waiting
    // message line, then its outcome line.
    const auto emit = [&](const SystemRunResult& result) {
        if (report.is_open() && !reportFailed) {
            report << RunReportLine(result) << std::flush;
            if (!report) {
                reportFailed = true;
                m_err << "The report " << arguments.reportPath << " could not be written." << '\n' << std::flush;
            }
        }
        if (arguments.json) m_out << RunResultJson(result) << '\n' << std::flush;
        progress.Finish(result.system);
        progress.PrintLine(OutcomeLine(result));
    };

    // One run of a device-changing operation needs no --yes; several are listed and each one still
    // gets a Refused result, so the report and the JSON hold one entry per system.
    if (operation.changesDevice && plan.runs.size() > 1 && !arguments.yes) {
        progress.PrintLine(std::string(operation.displayName) + " changes the device it runs on. Without --yes " +
                           "nothing is run; it would run on these " + std::to_string(plan.runs.size()) +
                           " systems:");
        for (const PlannedRun& run : plan.runs) progress.PrintLine("  " + run.system + "  " + run.launch.programPath);
        progress.PrintLine("Add --yes to run it on all of them.");
        for (const PlannedRun& run : plan.runs) {
            SystemRunResult result;
            result.system = run.system;
            result.operation = operation.displayName;
            result.version = run.version;
            result.outcome = RunOutcome::Refused;
            result.detail = "not run: it changes the device and runs on several systems only with --yes";
            emit(result);
        }
        return kExitRefused;
    }

    // Checked after the --yes step, so the listing of held-back runs shows even when no run could
    // start.
    if (const std::string reason = m_engine.WhyNoRunCanStart(); !reason.empty()) return Refuse(reason);
    const std::vector<SystemRunResult> results = RunEach(plan.runs, arguments.parallel, m_engine, progress, emit);
    std::vector<RunOutcome> outcomes;
    for (const SystemRunResult& result : results) outcomes.push_back(result.outcome);
    // A summary only when there is more than one result.
    if (results.size() > 1) progress.PrintLine(SummaryLine(results));
    // The exit code comes from all the outcomes together, not from the last run alone.
    return AggregateExitCode(outcomes);
}
