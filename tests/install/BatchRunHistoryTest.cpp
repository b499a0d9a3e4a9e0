// Install, update and package runs recorded in the run history by the three
// batch windows on their real templates: a setup, upgrade or package batch
// file that succeeds (and takes a couple of seconds), one that ends with exit
// code 3, and one that is missing, which is refused and leaves no line; a
// run's seconds are those it took, whatever the clock did. The file is read
// back with the history's own reader.
#include "install/BatchRunRecord.h"
#include "install/CInstallAppsDlg.h"
#include "install/CInstallSystemDlg.h"
#include "install/CUpdateSystemDlg.h"
#include "history/CRunHistory.h"
#include "history/HistoryFileNames.h"
#include "history/RunEnvironment.h"
#include "history/RunHistoryReader.h"
#include "resources/resource.h"

#include "InstallFixture.h"
#include "ModalRunner.h"
#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using installtest::ExpectMessage;

namespace {

// A batch file that succeeds after about two seconds, so that a run's
// start and end are seen apart.
const char* const kSlowBatch =
    "@echo off\r\n"
    "ping -n 3 127.0.0.1 >nul\r\n";

// What one line of the history should hold.
struct ExpectedRun {
    const char* kind;
    std::string system;
    std::string operation;
    std::string program;
    std::string workingDirectory;
    const char* outcome;
    const char* detail;
};

long long UtcNow() { return UtcSeconds(CurrentLocalTime()); }

class BatchRunHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::RemoveTree("C:\\oxa");
        testenv::WriteFile(source / "oxadevicetypes.dat", "RK7 LX MX");
        before = UtcNow();
    }
    void TearDown() override {
        testenv::RemoveTree("C:\\oxa");
        installtest::RemoveConfiguration();
    }

    std::vector<RunRecord> Runs() const { return ReadRunHistory(testenv::ReadFile(history.FilePath())); }

    // Checks the history against `expected`, line by line, and that every run
    // lies between the test's start and now, its seconds those between.
    void ExpectRuns(const std::vector<ExpectedRun>& expected) const {
        const long long after = UtcNow();
        const std::vector<RunRecord> runs = Runs();
        ASSERT_EQ(runs.size(), expected.size()) << testenv::ReadFile(history.FilePath());
        for (size_t i = 0; i < runs.size(); ++i) {
            const RunRecord& run = runs[i];
            const ExpectedRun& want = expected[i];
            EXPECT_EQ(run.kind, want.kind) << i;
            EXPECT_EQ(run.system, want.system) << i;
            EXPECT_EQ(run.operation, want.operation) << i;
            EXPECT_EQ(run.version, "") << i;
            EXPECT_EQ(run.program, want.program) << i;
            EXPECT_EQ(run.workingDirectory, want.workingDirectory) << i;
            EXPECT_EQ(run.outcome, want.outcome) << i;
            EXPECT_EQ(run.detail, want.detail) << i;
            EXPECT_EQ(run.messagesFile, "") << i;
            EXPECT_FALSE(run.computer.empty()) << i;
            EXPECT_FALSE(run.user.empty()) << i;
            EXPECT_LE(before, UtcSeconds(run.started)) << i;
            EXPECT_LE(UtcSeconds(run.started), UtcSeconds(run.ended)) << i;
            EXPECT_LE(UtcSeconds(run.ended), after) << i;
            // Measured apart from the clock, whose whole seconds at the start
            // and the end may round the other way.
            EXPECT_LE(std::llabs(run.seconds - (UtcSeconds(run.ended) - UtcSeconds(run.started))), 1) << i;
            // The successful batch file takes about two seconds.
            if (std::string(want.outcome) == "SUCCEEDED") {
                EXPECT_GE(run.seconds, 1) << i;
            }
        }
    }

    // Mixed case on purpose: the install and update windows run their batch
    // files from the install directory in lower case.
    testenv::ScratchDirectory source{"History-Source"};
    const std::string lowerSource = "c:\\tarsel-tests\\history-source";
    // The program's directory, where the history folder lives.
    testenv::ScratchDirectory program{"History-Program"};
    CRunHistory history{HistoryFolderOf(program.path())};
    long long before = 0;
};

TEST_F(BatchRunHistoryTest, InstallRunsAreRecordedAndARefusedOneIsNot) {
    testenv::WriteFile(source / "OXASETUP-RK7.bat", kSlowBatch);
    testenv::WriteFile(source / "OXASETUP-MX.cmd", installtest::kFailingBatch);
    std::string installDirectory = source.path();
    CInstallSystemDlg dialog(installDirectory);
    dialog.SetRunHistory(&history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        const auto run = [&](const char* type) {
            ui::SetItemText(hwnd, IDC_CALL_LETTERS, "ROVA");
            ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_SYSTEM_TYPE, type));
            ui::ClickItem(hwnd, IDC_RUN_INSTALL);
        };
        run("RK7");
        ExpectMessage("System installation was successful  ");
        run("MX");
        ExpectMessage("The setup batch file " + lowerSource +
                      "\\OXASETUP-MX.cmd ended with exit code 3, so the installation of rova-mx01 may be "
                      "incomplete.");
        run("LX");
        ExpectMessage("There is no setup batch file OXASETUP-LX (.com, .exe, .bat or .cmd) in the install directory " +
                      lowerSource + ", so nothing was installed.");
    });
    ExpectRuns({
        {"install", "rova-rk701", "OXASETUP-RK7.bat",
         "\"" + lowerSource + "\\OXASETUP-RK7\" C:\\oxa\\rova-rk701 rova-rk701", lowerSource, "SUCCEEDED", ""},
        {"install", "rova-mx01", "OXASETUP-MX.cmd", "\"" + lowerSource + "\\OXASETUP-MX\" C:\\oxa\\rova-mx01 rova-mx01",
         lowerSource, "FAILED", "exit code 3"},
    });
}

TEST_F(BatchRunHistoryTest, UpdateRunsAreRecordedAndARefusedOneIsNot) {
    testenv::ScratchDirectory systems{"History-Systems"};
    installtest::WriteConfiguration("SYSTEM_PATH " + systems.path() + "\nDEVICE_TYPES ALL, RK7, LX, MX\n");
    for (const char* name : {"rova-rk701", "rova-mx01", "rova-lx01"})
        ::CreateDirectoryA((systems / name).c_str(), nullptr);
    testenv::WriteFile(source / "rk7-UPGRADE.bat", kSlowBatch);
    testenv::WriteFile(source / "mx-UPGRADE.bat", installtest::kFailingBatch);
    CUpdateSystemDlg dialog(source.path(), installtest::ConfigurationPath());
    dialog.SetRunHistory(&history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        const auto run = [&](const char* system) {
            ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_UPDATE_SYSTEM_LIST, system));
            ui::ClickItem(hwnd, IDOK);
        };
        run("rova-rk701");
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 1; }, 15000));
        EXPECT_TRUE(ui::NoMessageBoxWithin(300));
        run("rova-mx01");
        ExpectMessage("The upgrade batch file " + source.path() +
                      "\\mx-UPGRADE.bat ended with exit code 3, so the update of rova-mx01 may be incomplete.");
        run("rova-lx01");
        ExpectMessage("There is no upgrade batch file lx-UPGRADE (.com, .exe, .bat or .cmd) in the install directory " +
                      source.path() + ", so rova-lx01 was not updated.");
    });
    ExpectRuns({
        {"update", "rova-rk701", "rk7-UPGRADE.bat", "\"" + lowerSource + "\\rk7-UPGRADE\" rova-rk701", lowerSource,
         "SUCCEEDED", ""},
        {"update", "rova-mx01", "mx-UPGRADE.bat", "\"" + lowerSource + "\\mx-UPGRADE\" rova-mx01", lowerSource,
         "FAILED", "exit code 3"},
    });
}

TEST_F(BatchRunHistoryTest, PackageRunsAreRecordedAndARefusedOneIsNot) {
    installtest::WriteConfiguration("INSTALL_ARDEN_BEGIN\nDIRECTORY config\nINSTALL_ARDEN_END\n");
    const std::string package = source / "config";
    ::CreateDirectoryA(package.c_str(), nullptr);
    testenv::WriteFile(package + "\\setup.bat", kSlowBatch);
    testenv::WriteFile(package + "\\broken.bat", installtest::kFailingBatch);
    testenv::WriteFile(package + "\\vanished.bat", kSlowBatch);
    CInstallAppsDlg dialog(source.path(), installtest::ConfigurationPath());
    dialog.SetRunHistory(&history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        const auto run = [&](const char* batchFile) {
            ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_BATCH_LIST, batchFile));
            ui::ClickItem(hwnd, IDOK);
        };
        run("setup.bat");
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 1; }, 15000));
        EXPECT_TRUE(ui::NoMessageBoxWithin(300));
        run("broken.bat");
        ExpectMessage("The batch file " + package +
                      "\\broken.bat ended with exit code 3, so the package may not be installed completely.");
        // Deleted after it was listed.
        ::DeleteFileA((package + "\\vanished.bat").c_str());
        run("vanished.bat");
        ExpectMessage("The batch file " + package + "\\vanished.bat is missing, so it was not run.");
    });
    ExpectRuns({
        {"package", "", "setup.bat", "\"" + package + "\\setup.bat\"", package, "SUCCEEDED", ""},
        {"package", "", "broken.bat", "\"" + package + "\\broken.bat\"", package, "FAILED", "exit code 3"},
    });
}

// Installers that a package batch file runs end with 3010 when they
// succeeded and Windows must restart, and with 1641 when they succeeded and
// started the restart themselves. A batch file passing either on has
// succeeded: the window says so with the restart note, and the history
// records a success; any other code but 0 is a failure. (The successes take
// a couple of seconds, as ExpectRuns wants of every success.)
TEST_F(BatchRunHistoryTest, PackageExitCodesOfARestartAreSuccesses) {
    installtest::WriteConfiguration("INSTALL_ARDEN_BEGIN\nDIRECTORY config\nINSTALL_ARDEN_END\n");
    const std::string package = source / "config";
    ::CreateDirectoryA(package.c_str(), nullptr);
    struct Case {
        const char* batchFile;
        const char* batchText;
        std::string message;
        ExpectedRun run;
    } cases[] = {
        {"restart.bat", "@echo off\r\nping -n 3 127.0.0.1 >nul\r\nexit /b 3010\r\n",
         "The batch file " + package + "\\restart.bat ended with exit code 3010: the package was installed, and "
                                       "Windows must restart to finish the installation.",
         {"package", "", "restart.bat", "\"" + package + "\\restart.bat\"", package, "SUCCEEDED",
          "exit code 3010: Windows must restart"}},
        {"restarting.bat", "@echo off\r\nping -n 3 127.0.0.1 >nul\r\nexit /b 1641\r\n",
         "The batch file " + package + "\\restarting.bat ended with exit code 1641: the package was installed, "
                                       "and Windows must restart to finish the installation.",
         {"package", "", "restarting.bat", "\"" + package + "\\restarting.bat\"", package, "SUCCEEDED",
          "exit code 1641: Windows must restart"}},
        {"failing.bat", "@echo off\r\nexit /b 3\r\n",
         "The batch file " + package + "\\failing.bat ended with exit code 3, so the package may not be "
                                       "installed completely.",
         {"package", "", "failing.bat", "\"" + package + "\\failing.bat\"", package, "FAILED", "exit code 3"}},
    };
    std::vector<ExpectedRun> expected;
    for (const Case& c : cases) {
        testenv::WriteFile(package + "\\" + c.batchFile, c.batchText);
        expected.push_back(c.run);
    }
    CInstallAppsDlg dialog(source.path(), installtest::ConfigurationPath());
    dialog.SetRunHistory(&history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        for (const Case& c : cases) {
            ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_BATCH_LIST, c.batchFile));
            ui::ClickItem(hwnd, IDOK);
            ExpectMessage(c.message);
        }
    });
    ExpectRuns(expected);
}

// A history that cannot be written (a file stands where its folder should
// be) holds up no run: the window says so once, after the run, and the runs'
// lines are written with the first run after the way is clear again.
TEST_F(BatchRunHistoryTest, AnUnwritableHistoryIsToldOnceAndLosesNoRun) {
    installtest::WriteConfiguration("INSTALL_ARDEN_BEGIN\nDIRECTORY config\nINSTALL_ARDEN_END\n");
    const std::string package = source / "config";
    ::CreateDirectoryA(package.c_str(), nullptr);
    testenv::WriteFile(package + "\\setup.bat", installtest::kRecorderBatch);
    testenv::WriteFile(history.Folder(), "in the way");
    CInstallAppsDlg dialog(source.path(), installtest::ConfigurationPath());
    dialog.SetRunHistory(&history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ui::ClickItem(hwnd, IDOK);
        const ui::MessageBoxInfo box = ui::WaitForMessageBox();
        ASSERT_NE(box.hwnd, nullptr);
        EXPECT_EQ(box.text.rfind("The run history folder " + history.Folder() + " could not be made: ", 0), 0u)
            << box.text;
        EXPECT_EQ(box.caption, "Tarsel Install Utility");
        EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
        ui::AnswerMessageBox(box.hwnd, IDOK);
        EXPECT_EQ(installtest::ReadLines(package + "\\record.txt").size(), 1u) << "the run was not held up";

        // Told once: the next run says nothing about it.
        ui::ClickItem(hwnd, IDOK);
        ASSERT_TRUE(ui::WaitUntil([&] { return installtest::ReadLines(package + "\\record.txt").size() == 2; }));
        EXPECT_TRUE(ui::NoMessageBoxWithin(500));

        ::DeleteFileA(history.Folder().c_str());
        ui::ClickItem(hwnd, IDOK);
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 3; }));
        EXPECT_TRUE(ui::NoMessageBoxWithin(300));
    });
    for (const RunRecord& run : Runs()) {
        EXPECT_EQ(run.operation, "setup.bat");
        EXPECT_EQ(run.outcome, "SUCCEEDED");
    }
}

// The clock set back an hour while a setup batch file ran: the run's line
// gives the seconds it took, not the difference of the clock's times.
TEST_F(BatchRunHistoryTest, SecondsAreThoseTheRunTookWhateverTheClockDid) {
    BatchRun run;
    run.batchFile = lowerSource + "\\OXASETUP-RK7.bat";
    run.system = "rova-rk701";
    run.commandLine = "\"" + lowerSource + "\\OXASETUP-RK7\" C:\\oxa\\rova-rk701 rova-rk701";
    run.workingDirectory = lowerSource;
    run.started = std::chrono::system_clock::now();
    run.ended = run.started - std::chrono::hours(1) + std::chrono::seconds(42);
    run.seconds = 42;
    run.ran = true;
    RecordBatchRun(&history, run, kRunKindInstall);
    const std::vector<RunRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].outcome, "SUCCEEDED");
    EXPECT_EQ(runs[0].seconds, 42);
    EXPECT_EQ(UtcSeconds(runs[0].ended) - UtcSeconds(runs[0].started), -3600 + 42);
}

}  // namespace
