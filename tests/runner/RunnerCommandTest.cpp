// A TarselRun command from its arguments to its exit code, with the demo's
// configuration and a stand-in engine: what is refused before anything runs
// (bad arguments, no or a bad configuration, an unwritable report, a device
// change on several systems without --yes), the listings, and the runs one
// after another and several at a time with their report, JSON and exit code.
#include "history/CsvText.h"
#include "runner/CRunnerCommand.h"
#include "runner/RunReport.h"

#include "tests/shared/AnsiStandIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// This is the system folder the demo configuration names, as the missing-folder error in
// ConfigurationMissingOrUnusable shows. The default lister answers for this folder alone.
const std::string kSystemFolder = "C:\\oxa";
// The folder entries in unsorted order. readme.txt has no known device type, so the listing prints
// only the other six, sorted by name.
const std::vector<std::string> kSystems = {"rova-rk701", "rova-rk702", "kbzt-lx01", "kqed-mx01",
                                           "wgbh-qpn01", "wnyc-nvx01", "readme.txt"};

// Runs nothing: says how each system's run ended as it is told to, after a
// pause, and counts the runs going on at once.
class StandInEngine : public IRunEngine {
public:
    // Records how many runs overlap, sends status and message pieces to the progress sink, waits
    // pauseMs, and returns the outcome preset for the system (Completed by default).
    SystemRunResult Run(const PlannedRun& run, IRunProgress& progress) override {
        const int now = ++m_running;
        // Raises m_most to `now` if it is higher. On failure, compare_exchange_weak reloads `most`
        // with the current value, so the loop ends once m_most is at least `now`, even when other
        // threads update it at the same time.
        for (int most = m_most; now > most && !m_most.compare_exchange_weak(most, now);) {
        }
        progress.OnStatus(run.system, "OPERATION IN PROGRESS");
        // The text "working" is split across two calls, between "work" and "ing", with a "\r\n"
        // ending the first line. The command must join the pieces into whole lines: the parallel
        // test expects "system: working", and the one-system test expects the pieces passed
        // through unchanged.
        progress.OnMessages(run.system, "started " + run.launch.programPath + "\r\nwork");
        progress.OnMessages(run.system, "ing\r\n");
        // The pause keeps runs alive long enough to overlap, so that MostAtOnce can reach the
        // --parallel limit.
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        {
            // Runs in parallel call this from several threads, so the shared vector is locked.
            // Entries appear in the order the runs finish, not the order they started.
            const std::lock_guard<std::mutex> lock(m_mutex);
            ran.push_back(run.system);
        }
        // The count drops before the result is built. A run that has finished its pause no longer
        // counts as running.
        --m_running;
        SystemRunResult result;
        const auto told = outcomes.find(run.system);
        result.outcome = told == outcomes.end() ? RunOutcome::Completed : told->second;
        result.detail = "detail of " + run.system;
        result.lastMessageLine = "working";
        return result;
    }
    int MostAtOnce() const { return m_most; }

    // These public fields are set by each test before Execute. ran is never cleared, so it keeps
    // growing across the Execute calls of one test; the device-change test relies on this with
    // sizes 2, 3 and 5.
    std::map<std::string, RunOutcome> outcomes;
    int pauseMs = 0;
    std::vector<std::string> ran;

private:
    std::atomic<int> m_running{0};
    std::atomic<int> m_most{0};
    std::mutex m_mutex;
};

class RunnerCommand : public ::testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // The scratch prefix carries the test's name, so scratch files from different tests do not
        // collide in the shared temporary folder.
        m_scratch = testing::TempDir() + "tarsel-runner-" + test->name();
        place.path = TARSEL_RUNNER_DEMO_CONFIGURATION;
        place.found = true;
        // The program folder is named in the missing-configuration message ("beside the program in
        // C:\Tools").
        place.programFolder = "C:\\Tools";
    }
    void TearDown() override {
        // Only registered files are removed here. A folder a test makes must be removed by that
        // test itself, as the UTF-8 test does with remove_all.
        for (const std::string& file : m_files) std::remove(file.c_str());
    }

    // Returns a unique path under the test's prefix and registers it for removal. Nothing is
    // created on disk, which lets the unwritable-report test use the path as a folder that does
    // not exist.
    std::string ScratchFile(const std::string& name) {
        m_files.push_back(m_scratch + "-" + name);
        return m_files.back();
    }

    // Both streams are emptied so each call's checks see only that call's output. A new command is
    // built each time from the fixture's current place and lister, so changes to them between
    // calls take effect, while the same engine keeps its ran list.
    int Execute(const std::vector<std::string>& arguments) {
        out.str("");
        err.str("");
        CRunnerCommand command(place, lister, Utf8FromLatin1, engine, out, err);
        return command.Execute(arguments);
    }

    RunnerConfigurationPlace place;
    // Any other folder gets nullopt, which the command treats as a missing system folder.
    FolderLister lister = [](const std::string& folder) -> std::optional<std::vector<std::string>> {
        if (folder != kSystemFolder) return std::nullopt;
        return kSystems;
    };
    StandInEngine engine;
    std::ostringstream out;
    std::ostringstream err;

private:
    std::string m_scratch;
    std::vector<std::string> m_files;
};

std::string ReadAll(const std::string& path) {
    // Binary mode keeps "\r\n" as written, and u8path lets a UTF-8 path such as the one in the
    // UTF-8 test open correctly.
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The records of a CSV text, each as its values.
std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    CCsvRecordParser parser(text);
    std::vector<std::string_view> fields;
    CCsvRecordParser::Result result;
    // A result other than Record or End fails the test, but the loop still copies that result's
    // fields and reads on until End.
    while ((result = parser.Next(fields)) != CCsvRecordParser::Result::End) {
        EXPECT_EQ(result, CCsvRecordParser::Result::Record);
        records.emplace_back(fields.begin(), fields.end());
    }
    return records;
}

// getline drops only the '\n', so a line taken from "\r\n" text keeps its trailing '\r'.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

TEST_F(RunnerCommand, HelpPrintsTheUsage) {
    EXPECT_EQ(Execute({"--help"}), 0);
    EXPECT_EQ(out.str(), RunnerUsageText());
    EXPECT_EQ(err.str(), "");
}

TEST_F(RunnerCommand, BadArgumentsGetTheUsageAndRunNothing) {
    // A parse error ends with 4, the same code as a refusal. The error is followed by a blank line
    // and the usage, all on standard error.
    EXPECT_EQ(Execute({"--system", "rova-rk701", "--operation", "Burn Software"}), 4);
    EXPECT_EQ(err.str(), "Burn Software needs a version: --version NAME.\n\n" + RunnerUsageText());
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(engine.ran.empty());
}

TEST_F(RunnerCommand, ConfigurationMissingOrUnusable) {
    place.path = "C:\\ProgramData\\Tarsel Install Utility\\TarselInstallUtility.ini";
    place.found = false;
    EXPECT_EQ(Execute({"--list"}), 4);
    EXPECT_EQ(err.str(),
              "TarselRun needs the site's configuration file TarselInstallUtility.ini, which is neither in "
              "C:\\ProgramData\\Tarsel Install Utility nor beside the program in C:\\Tools. Put the site's "
              "configuration in C:\\ProgramData\\Tarsel Install Utility as TarselInstallUtility.ini.\n");
    EXPECT_EQ(out.str(), "");

    // Found, but no device types: nothing can be chosen.
    place.path = ScratchFile("no-types.ini");
    place.found = true;
    // A configuration with an operation block but no DEVICE_TYPES line: it is found, but no system
    // can be given a type.
    std::ofstream(place.path, std::ios::binary) << "SYSTEM_PATH C:\\oxa\r\nGET_VERSION_BEGIN\r\nDIRECTORY v\r\n"
                                                   "PROGRAM_NAME g.bat\r\nDEVICES RK7\r\nGET_VERSION_END\r\n";
    EXPECT_EQ(Execute({"--all", "--operation", "Get Version"}), 4);
    EXPECT_EQ(err.str(), "The configuration " + place.path +
                             " names no device types (a DEVICE_TYPES line), so no system can be chosen.\n");
    EXPECT_TRUE(engine.ran.empty());

    // The system folder it names is not there.
    place.path = TARSEL_RUNNER_DEMO_CONFIGURATION;
    // This lister answers nullopt for every folder, which stands for a system folder that does not
    // exist.
    lister = [](const std::string&) { return std::optional<std::vector<std::string>>(); };
    EXPECT_EQ(Execute({"--list"}), 4);
    EXPECT_EQ(err.str(), "The system folder C:\\oxa that the configuration " + place.path + " names is not there.\n");
}

TEST_F(RunnerCommand, ListsTheSystemsAndTheOperationsOfASystem) {
    EXPECT_EQ(Execute({"--list"}), 0);
    // Names are sorted and padded to the longest name plus two. rova-rk701 has 10 characters, so
    // the type column starts at 12: two spaces after it, three after kbzt-lx01 (9 characters).
    EXPECT_EQ(out.str(),
              "kbzt-lx01   LX\nkqed-mx01   MX\nrova-rk701  RK7\nrova-rk702  RK7\nwgbh-qpn01  QPN\nwnyc-nvx01  NVX\n");
    EXPECT_EQ(err.str(), "");

    // The name is matched without regard to case, and the output uses the folder's own spelling.
    // Operations come in a fixed order, each with its alias and its device-change or version tags.
    EXPECT_EQ(Execute({"--list", "--system", "WGBH-QPN01"}), 0);
    EXPECT_EQ(out.str(),
              "wgbh-qpn01 (QPN):\n"
              "  Net Verification\n"
              "  Burn Encoding  [changes the device]\n"
              "  Get Encoding\n"
              "  Get System Info\n"
              "  Get Version\n"
              "  Telnet Connection\n"
              "  Configure Script Addresses (also \"Set IP Addresses\")  [changes the device]\n"
              "  Save Encoding (also \"Encoding Save\")\n"
              "  Edit Encoding (also \"Encoding Edit\")  [changes the device]\n"
              "  Save System Info\n");

    EXPECT_EQ(Execute({"--list", "--type", "rk7"}), 0);
    const std::vector<std::string> lines = Lines(out.str());
    EXPECT_EQ(lines.front(), "rova-rk701 (RK7):");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  Burn SW / FW set (also \"Burn Software/Firmware Set\")  "
                                                    "[needs --version; changes the device]"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "rova-rk702 (RK7):"), lines.end());

    // One unknown name refuses the whole listing: exit 4, with nothing on standard output.
    EXPECT_EQ(Execute({"--list", "--systems", "rova-rk701,rova-rk709"}), 4);
    EXPECT_EQ(err.str(), "Not a system: rova-rk709. TarselRun --list lists the systems.\n");
    EXPECT_EQ(out.str(), "");
}

TEST_F(RunnerCommand, ADeviceChangeOnSeveralSystemsWithoutYesListsAndRunsNothing) {
    const std::string report = ScratchFile("refused.csv");
    // The refusal prints the plan and one REFUSED line per system on standard output. The report
    // is still written: a header plus one record per system, with system in column 0, operation in
    // column 1 and outcome in column 3.
    EXPECT_EQ(Execute({"--type", "RK7", "--operation", "Router Load", "--report", report}), 4);
    EXPECT_TRUE(engine.ran.empty());
    EXPECT_EQ(out.str(),
              "Router Load changes the device it runs on. Without --yes nothing is run; it would run on these 2 "
              "systems:\n"
              "  rova-rk701  C:\\oxa\\rova-rk701\\router\\load\\rtrload.bat\n"
              "  rova-rk702  C:\\oxa\\rova-rk702\\router\\load\\rtrload.bat\n"
              "Add --yes to run it on all of them.\n"
              "rova-rk701: REFUSED: not run: it changes the device and runs on several systems only with --yes\n"
              "rova-rk702: REFUSED: not run: it changes the device and runs on several systems only with --yes\n");
    const auto records = CsvRecords(ReadAll(report));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1][0], "rova-rk701");
    EXPECT_EQ(records[1][1], "Router Load");
    EXPECT_EQ(records[1][3], "REFUSED");
    EXPECT_EQ(records[2][0], "rova-rk702");

    // With --yes it runs on both; on one system it needs no --yes.
    EXPECT_EQ(Execute({"--type", "RK7", "--operation", "Router Load", "--yes"}), 0);
    EXPECT_EQ(engine.ran, (std::vector<std::string>{"rova-rk701", "rova-rk702"}));
    EXPECT_EQ(Execute({"--system", "rova-rk702", "--operation", "Router Load"}), 0);
    EXPECT_EQ(engine.ran.size(), 3u);
    // An operation that changes nothing runs on several systems without it.
    EXPECT_EQ(Execute({"--type", "RK7", "--operation", "Router Save"}), 0);
    EXPECT_EQ(engine.ran.size(), 5u);
}

// With one system, message pieces go to standard output unchanged and without a system prefix, so
// "work" and "ing" arrive as "working". ErrorResult gives exit code 1 and the line "system: ERROR:
// detail".
TEST_F(RunnerCommand, OneSystemPrintsItsMessagesAsTheyComeAndItsOutcome) {
    engine.outcomes["rova-rk701"] = RunOutcome::ErrorResult;
    EXPECT_EQ(Execute({"--system", "rova-rk701", "--operation", "Get Version"}), 1);
    EXPECT_EQ(out.str(),
              "rova-rk701: OPERATION IN PROGRESS\n"
              "started C:\\oxa\\rova-rk701\\version\\getver.bat\r\nworking\r\n"
              "rova-rk701: ERROR: detail of rova-rk701\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(RunnerCommand, SeveralAtATimeWithReportJsonAndTheHighestExitCode) {
    // With a 200 ms pause, six systems and --parallel 3, the runs overlap, so exactly three are in
    // progress at the peak and never more.
    engine.pauseMs = 200;
    engine.outcomes["kbzt-lx01"] = RunOutcome::TimedOut;
    engine.outcomes["wnyc-nvx01"] = RunOutcome::ErrorResult;
    const std::string report = ScratchFile("versions.csv");
    // The exit code is the highest of the runs' codes: completed 0, error 1, timed out 2, so one
    // timeout gives 2.
    EXPECT_EQ(Execute({"--all", "--operation", "Get Version", "--parallel", "3", "--report", report, "--json"}), 2);
    EXPECT_EQ(engine.MostAtOnce(), 3);
    EXPECT_EQ(engine.ran.size(), 6u);

    // Standard output holds the JSON objects alone, one line each.
    const std::vector<std::string> json = Lines(out.str());
    ASSERT_EQ(json.size(), 6u) << out.str();
    std::map<std::string, std::string> bySystem;
    for (const std::string& line : json) {
        EXPECT_EQ(line.front(), '{');
        EXPECT_EQ(line.back(), '}');
        // 10 is the length of "system":" including both quote marks, so start points at the first
        // character of the system's name.
        const std::string::size_type start = line.find("\"system\":\"") + 10;
        bySystem[line.substr(start, line.find('"', start) - start)] = line;
    }
    ASSERT_EQ(bySystem.size(), 6u);
    EXPECT_NE(bySystem["kbzt-lx01"].find("\"outcome\":\"TIMED OUT\",\"exitCode\":2"), std::string::npos);
    EXPECT_NE(bySystem["rova-rk701"].find("\"operation\":\"Get Version\""), std::string::npos);

    // The rest went to standard error: each message line whole, with its system.
    const std::vector<std::string> text = Lines(err.str());
    for (const char* system : {"kbzt-lx01", "kqed-mx01", "rova-rk701", "rova-rk702", "wgbh-qpn01", "wnyc-nvx01"}) {
        EXPECT_NE(std::find(text.begin(), text.end(), std::string(system) + ": working"), text.end()) << system;
        EXPECT_NE(std::find(text.begin(), text.end(), std::string(system) + ": OPERATION IN PROGRESS"), text.end());
    }
    // The summary comes last and counts the outcomes in the order COMPLETED, ERROR, TIMED OUT: 6
    // systems give 4, 1 and 1.
    EXPECT_EQ(text.back(), "6 systems: 4 COMPLETED, 1 ERROR, 1 TIMED OUT");

    const auto records = CsvRecords(ReadAll(report));
    // The report has a header and six records. Column 8 of the header is the last message line.
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[0][8], "last message line");
    std::map<std::string, std::string> outcomes;
    // Records follow the order the runs finish, which varies, so they are compared by system
    // instead of by position.
    for (std::size_t i = 1; i < records.size(); ++i) outcomes[records[i][0]] = records[i][3];
    EXPECT_EQ(outcomes, (std::map<std::string, std::string>{{"kbzt-lx01", "TIMED OUT"},
                                                           {"kqed-mx01", "COMPLETED"},
                                                           {"rova-rk701", "COMPLETED"},
                                                           {"rova-rk702", "COMPLETED"},
                                                           {"wgbh-qpn01", "COMPLETED"},
                                                           {"wnyc-nvx01", "ERROR"}}));
}

TEST_F(RunnerCommand, OneAfterAnotherByDefault) {
    engine.pauseMs = 20;
    // Without --parallel the runs go one at a time, in the order the names were given on the line,
    // not sorted.
    EXPECT_EQ(Execute({"--systems", "wnyc-nvx01,rova-rk701,kbzt-lx01", "--operation", "Get Version"}), 0);
    EXPECT_EQ(engine.MostAtOnce(), 1);
    EXPECT_EQ(engine.ran, (std::vector<std::string>{"wnyc-nvx01", "rova-rk701", "kbzt-lx01"}));
}

TEST_F(RunnerCommand, AllLeavesOutTheSystemsAnOperationDoesNotApplyTo) {
    // --all quietly leaves out systems whose type the operation is not enabled for, printing one
    // line for each. kbzt-lx01 comes first because the systems are sorted. The summary counts only
    // the two runs.
    EXPECT_EQ(Execute({"--all", "--operation", "Router Save"}), 0);
    EXPECT_EQ(engine.ran, (std::vector<std::string>{"rova-rk701", "rova-rk702"}));
    const std::vector<std::string> lines = Lines(out.str());
    EXPECT_EQ(lines[0], "Router Save does not apply to kbzt-lx01 (LX): left out.");
    EXPECT_EQ(lines.back(), "2 systems: 2 COMPLETED");

    // A system named for it is refused, and nothing runs.
    EXPECT_EQ(Execute({"--systems", "rova-rk701,kqed-mx01", "--operation", "Router Save"}), 4);
    EXPECT_EQ(err.str(),
              "Router Save does not apply to kqed-mx01: the configuration does not enable it for the type MX.\n");
    EXPECT_EQ(engine.ran.size(), 2u);
}

TEST_F(RunnerCommand, AReportThatCannotBeWrittenRefusesBeforeAnythingRuns) {
    // The folder is never created, so the report cannot be opened. This is checked before any run
    // starts.
    const std::string report = ScratchFile("no such folder") + "/versions.csv";
    EXPECT_EQ(Execute({"--all", "--operation", "Get Version", "--report", report}), 4);
    EXPECT_EQ(err.str(), "The report " + report + " could not be written.\n");
    EXPECT_TRUE(engine.ran.empty());
}

// Names and paths are UTF-8 inside the program: a report in a folder named
// in Cyrillic is written there, and the listing lines the types up by the
// names' characters, not their bytes.
TEST_F(RunnerCommand, NamesAndPathsBeyondAsciiAreUtf8) {
    const std::string system = "\xD1\x89\xD0\xB8\xD1\x82-rk701";
    // This lister ignores the folder it is asked for and answers with the same three names for any
    // folder.
    lister = [system](const std::string&) -> std::optional<std::vector<std::string>> {
        return std::vector<std::string>{system, "rova-rk701", "kbzt-lx01"};
    };
    EXPECT_EQ(Execute({"--list"}), 0);
    // The name beyond ASCII sorts after the ASCII names, and its padding is counted in characters,
    // so its type column lines up with the others.
    EXPECT_EQ(out.str(), "kbzt-lx01   LX\nrova-rk701  RK7\n" + system + "   RK7\n");

    const std::string folder = ScratchFile("\xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82\xD1\x8B");
    // The folder is made through u8path so that its UTF-8 name reaches the file system intact.
    // TearDown would not remove a folder, so the test removes it at the end.
    std::filesystem::create_directories(std::filesystem::u8path(folder));
    const std::string report = folder + "/router-save.csv";
    EXPECT_EQ(Execute({"--systems", system + ",rova-rk701", "--operation", "Router Save", "--report", report}), 0)
        << err.str();
    EXPECT_EQ(engine.ran, (std::vector<std::string>{system, "rova-rk701"}));
    const auto records = CsvRecords(ReadAll(report));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1][0], system);
    // The error_code overload keeps a failed removal from throwing at the end of the test.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::u8path(folder), ignored);
}

}  // namespace
