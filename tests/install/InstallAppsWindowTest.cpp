// The Install Application Programs window on its real template: the packages
// of the configuration file, the batch-file listing of a package directory,
// and Setup running the chosen batch file (one that records its current
// directory) from the package directory.
#include "install/CInstallAppsDlg.h"
#include "resources/resource.h"

#include "InstallFixture.h"
#include "ModalRunner.h"
#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

using installtest::ExpectMessage;
using installtest::ReadLines;
using installtest::RecordLine;
using Names = std::vector<std::string>;

namespace {

// Package blocks in file order viewer, config, missing.
const char* const kPackages =
    "INSTALL_ARDEN_BEGIN\nDIRECTORY viewer\nINSTALL_ARDEN_END\n"
    "INSTALL_BRISK_BEGIN\nDIRECTORY config\nINSTALL_BRISK_END\n"
    "INSTALL_EVROS_BEGIN\nDIRECTORY missing\nINSTALL_EVROS_END\n";

// Joins a std::string and a C string with one backslash, so nested Windows paths read as a chain,
// as in source / "config" / name.
std::string operator/(const std::string& directory, const char* name) { return directory + "\\" + name; }

// Each test starts from the three-package configuration and a scratch install source. TearDown
// removes the configuration so that a later test does not read it.
class InstallAppsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        installtest::WriteConfiguration(kPackages);
        // A directory named tools.bat: the batch list holds files only, so it must not appear.
        std::filesystem::create_directories(source / "config\\tools.bat");
        std::filesystem::create_directories(source / "viewer");
        // The five names test the listing rule. setup.bat, install.bat.old and my.batch.cmd
        // contain ".bat" in lower case and are listed; install.BAT differs in case and readme.txt
        // lacks the substring, so both are left out.
        for (const char* name : {"setup.bat", "install.BAT", "readme.txt", "install.bat.old", "my.batch.cmd"})
            testenv::WriteFile(source / "config" / name, installtest::kRecorderBatch);
        testenv::WriteFile(source / "viewer\\view.bat", installtest::kRecorderBatch);
    }
    void TearDown() override { installtest::RemoveConfiguration(); }

    testenv::ScratchDirectory source{"Apps-Source"};
};

TEST_F(InstallAppsWindowTest, TemplateSortedPackagesAndTheBatchListRules) {
    CInstallAppsDlg dialog(source.path(), installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        EXPECT_EQ(ui::GetText(hwnd), "Install Application Programs");
        EXPECT_EQ(ui::GetItemText(hwnd, IDOK), "Setup");
        EXPECT_EQ(ui::GetItemText(hwnd, IDCANCEL), "Cancel");
        // The tab order runs from Cancel to the package list and then to the batch list.
        EXPECT_EQ(::GetNextDlgTabItem(hwnd, ::GetDlgItem(hwnd, IDCANCEL), FALSE), ::GetDlgItem(hwnd, IDC_PACKAGE_LIST));
        EXPECT_EQ(::GetNextDlgTabItem(hwnd, ::GetDlgItem(hwnd, IDC_PACKAGE_LIST), FALSE), ::GetDlgItem(hwnd, IDC_BATCH_LIST));
        // The packages appear sorted by name rather than in file order (viewer, config, missing),
        // so config comes first and is selected when the window opens.
        EXPECT_EQ(ui::ComboItems(hwnd, IDC_PACKAGE_LIST), (Names{"config", "missing", "viewer"}));
        EXPECT_EQ(ui::ComboSelectedText(hwnd, IDC_PACKAGE_LIST), "config");
        // The substring ".bat", case as written, files only.
        EXPECT_EQ(ui::ComboItems(hwnd, IDC_BATCH_LIST), (Names{"install.bat.old", "my.batch.cmd", "setup.bat"}));
        // The first listed batch file is selected; install.bat.old sorts before setup.bat.
        EXPECT_EQ(ui::ComboSelectedText(hwnd, IDC_BATCH_LIST), "install.bat.old");

        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_PACKAGE_LIST, "viewer"));
        // The batch list is refilled after the package changes, so the test polls for it rather
        // than checking at once.
        EXPECT_TRUE(ui::WaitUntil([&] { return ui::ComboItems(hwnd, IDC_BATCH_LIST) == Names{"view.bat"}; }));
        EXPECT_EQ(ui::ComboSelectedText(hwnd, IDC_BATCH_LIST), "view.bat");

        // A package without a directory keeps the previous list and choice.
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_PACKAGE_LIST, "missing"));
        // No message box appears for a package whose directory does not exist.
        EXPECT_TRUE(ui::NoMessageBoxWithin(300));
        EXPECT_EQ(ui::ComboItems(hwnd, IDC_BATCH_LIST), Names{"view.bat"});
        EXPECT_EQ(ui::ComboSelectedText(hwnd, IDC_BATCH_LIST), "view.bat");
    });
}

TEST_F(InstallAppsWindowTest, SetupRunsTheChosenBatchFileFromItsPackageDirectory) {
    CInstallAppsDlg dialog(source.path(), installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        // Only the batch file changes; the package stays config, so the record is written in
        // config.
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_BATCH_LIST, "setup.bat"));
        ui::ClickItem(hwnd, IDOK);
        ASSERT_TRUE(ui::WaitUntil([&] { return !ReadLines(source / "config\\record.txt").empty(); }));
        // The single record line names config as the current directory, so the batch file ran from
        // its package directory and not from the install directory.
        EXPECT_EQ(ReadLines(source / "config\\record.txt"), Names{RecordLine("", "", source / "config")});
        // A run that succeeds shows no message and leaves the window open for further setups.
        EXPECT_TRUE(ui::NoMessageBoxWithin(500));
        EXPECT_TRUE(::IsWindowVisible(hwnd));

        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_PACKAGE_LIST, "viewer"));
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::ComboSelectedText(hwnd, IDC_BATCH_LIST) == "view.bat"; }));
        ui::PressKey(::GetDlgItem(hwnd, IDC_BATCH_LIST), VK_RETURN);  // Enter is Setup
        ASSERT_TRUE(ui::WaitUntil([&] { return !ReadLines(source / "viewer\\record.txt").empty(); }));
        EXPECT_EQ(ReadLines(source / "viewer\\record.txt"), Names{RecordLine("", "", source / "viewer")});
    });
}

TEST_F(InstallAppsWindowTest, BlanksParenthesesAndAmpersandsInThePathWork) {
    // The install directory's name carries a blank, parentheses and an ampersand, all of which the
    // command interpreter treats specially unless they are quoted.
    testenv::ScratchDirectory odd{"Apps (x86) & Co"};
    installtest::WriteConfiguration("INSTALL_ARDEN_BEGIN\nDIRECTORY view&edit\nINSTALL_ARDEN_END\n");
    std::filesystem::create_directories(odd / "view&edit");
    testenv::WriteFile(odd / "view&edit\\run (1).bat", installtest::kRecorderBatch);
    // An unquoted command line would run this after the "&".
    testenv::WriteFile(odd / "edit.bat", installtest::kRecorderBatch);
    CInstallAppsDlg dialog(odd.path(), installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        EXPECT_EQ(ui::ComboSelectedText(hwnd, IDC_BATCH_LIST), "run (1).bat");
        ui::ClickItem(hwnd, IDOK);
        EXPECT_TRUE(ui::WaitUntil([&] { return !ReadLines(odd / "view&edit\\record.txt").empty(); }));
    });
    // Checked after the window has closed: the package's batch file ran, and edit.bat in the
    // install directory did not.
    EXPECT_EQ(ReadLines(odd / "view&edit\\record.txt"), Names{RecordLine("", "", odd / "view&edit")});
    EXPECT_TRUE(ReadLines(odd / "record.txt").empty());
}

TEST_F(InstallAppsWindowTest, PercentAndPackagesOutsideTheInstallDirectoryAreRefused) {
    installtest::WriteConfiguration(
        "INSTALL_ARDEN_BEGIN\nDIRECTORY 100%\nINSTALL_ARDEN_END\n"
        "INSTALL_BRISK_BEGIN\nDIRECTORY ..\\Apps-Outside\nINSTALL_BRISK_END\n");
    std::filesystem::create_directories(source / "100%");
    testenv::WriteFile(source / "100%\\setup.bat", installtest::kRecorderBatch);
    testenv::ScratchDirectory outside{"Apps-Outside"};
    testenv::WriteFile(outside / "evil.bat", installtest::kRecorderBatch);
    CInstallAppsDlg dialog(source.path(), installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        // "..\Apps-Outside" sorts before "100%" because '.' comes before '1', so the outside
        // package is the one selected at the start.
        ASSERT_EQ(ui::ComboSelectedText(hwnd, IDC_PACKAGE_LIST), "..\\Apps-Outside");
        ui::ClickItem(hwnd, IDOK);
        ExpectMessage("The package directory ..\\Apps-Outside does not lie inside the install directory, so it is "
                      "not run.");
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_PACKAGE_LIST, "100%"));
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::ComboSelectedText(hwnd, IDC_BATCH_LIST) == "setup.bat"; }));
        ui::ClickItem(hwnd, IDOK);
        // The message names the full path, joined from the install directory, the package
        // directory and the file name.
        ExpectMessage("The path of the batch file " + source.path() +
                      "\\100%\\setup.bat contains \"%\", which a command line cannot pass safely, so it is not run.");
    });
    // Neither refused batch file ran, so neither record file exists.
    EXPECT_TRUE(ReadLines(outside / "record.txt").empty());
    EXPECT_TRUE(ReadLines(source / "100%\\record.txt").empty());
}

TEST_F(InstallAppsWindowTest, AFailingOrVanishedBatchFileIsReported) {
    // The failing batch file still writes its record line before it ends with exit code 3, so the
    // failure is reported only after the file has run.
    testenv::WriteFile(source / "viewer\\view.bat", installtest::kFailingBatch);
    CInstallAppsDlg dialog(source.path(), installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_PACKAGE_LIST, "viewer"));
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::ComboSelectedText(hwnd, IDC_BATCH_LIST) == "view.bat"; }));
        ui::ClickItem(hwnd, IDOK);
        ExpectMessage("The batch file " + source.path() +
                      "\\viewer\\view.bat ended with exit code 3, so the package may not be installed completely.");
        EXPECT_EQ(ReadLines(source / "viewer\\record.txt"), Names{RecordLine("", "", source / "viewer")});

        // Deleted after it was listed.
        ::DeleteFileA((source / "viewer\\view.bat").c_str());
        // The list is not refreshed after the deletion, so view.bat is still chosen, and Setup
        // reports it as missing instead of starting it.
        ui::ClickItem(hwnd, IDOK);
        ExpectMessage("The batch file " + source.path() + "\\viewer\\view.bat is missing, so it was not run.");
        EXPECT_TRUE(::IsWindowVisible(hwnd));
    });
}

// Without a package (no package block, or one without DIRECTORY) nothing is
// listed, least of all the install source's own batch files, and Setup has
// nothing to run.
TEST_F(InstallAppsWindowTest, NoPackageListsNothingAndSetupHasNothingToRun) {
    const std::string nothingToRun = "There is no batch file to run: choose a package and one of its batch files.";
    testenv::WriteFile(source / "OXASETUP-RK7.bat", installtest::kRecorderBatch);
    testenv::WriteFile(source / "rk7-UPGRADE.bat", installtest::kRecorderBatch);
    // The first configuration has no package block and the second has a block without DIRECTORY.
    // In both cases the batch list stays empty, and the install source's own OXASETUP-RK7.bat and
    // rk7-UPGRADE.bat are not offered.
    for (const char* configuration : {"SYSTEM_PATH C:\\oxa\n", "INSTALL_ARDEN_BEGIN\nINSTALL_ARDEN_END\n"}) {
        installtest::WriteConfiguration(configuration);
        CInstallAppsDlg dialog(source.path(), installtest::ConfigurationPath());
        ui::RunModal(dialog, [&](HWND hwnd) {
            EXPECT_TRUE(ui::ComboItems(hwnd, IDC_BATCH_LIST).empty()) << configuration;
            ui::ClickItem(hwnd, IDOK);
            ExpectMessage(nothingToRun);
        });
    }
    // The empty package chosen after a real one empties the list again.
    installtest::WriteConfiguration("INSTALL_ARDEN_BEGIN\nINSTALL_ARDEN_END\n"
                                    "INSTALL_BRISK_BEGIN\nDIRECTORY viewer\nINSTALL_BRISK_END\n");
    CInstallAppsDlg dialog(source.path(), installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        // The block without DIRECTORY shows as an empty name, which sorts first and is selected,
        // so the batch list starts empty.
        EXPECT_EQ(ui::ComboItems(hwnd, IDC_PACKAGE_LIST), (Names{"", "viewer"}));
        EXPECT_TRUE(ui::ComboItems(hwnd, IDC_BATCH_LIST).empty());
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_PACKAGE_LIST, "viewer"));
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::ComboSelectedText(hwnd, IDC_BATCH_LIST) == "view.bat"; }));
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_PACKAGE_LIST, ""));
        // Going back to the empty package clears the list, whereas the package with a missing
        // directory keeps the previous list.
        EXPECT_TRUE(ui::WaitUntil([&] { return ui::ComboItems(hwnd, IDC_BATCH_LIST).empty(); }, 3000));
        ui::ClickItem(hwnd, IDOK);
        ExpectMessage(nothingToRun);
    });
    // No batch file ran in any of the three windows.
    EXPECT_TRUE(ReadLines(source / "record.txt").empty());
    EXPECT_TRUE(ReadLines(source / "viewer\\record.txt").empty());
}

TEST_F(InstallAppsWindowTest, InstallDirectoryOnANetworkShareIsRefused) {
    // Only the install directory differs; the package list still comes from the three-package
    // configuration.
    CInstallAppsDlg dialog(installtest::kNetworkDirectory, installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        // The share is not there, so no batch file is listed; Setup is refused
        // for the share before anything else.
        ASSERT_EQ(ui::ComboSelectedText(hwnd, IDC_PACKAGE_LIST), "config");
        ui::ClickItem(hwnd, IDOK);
        ExpectMessage(installtest::kNetworkDirectoryRefused);
    });
}

TEST_F(InstallAppsWindowTest, WithoutConfigurationNothingIsOffered) {
    installtest::RemoveConfiguration();
    CInstallAppsDlg dialog(source.path(), installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        EXPECT_TRUE(ui::ComboItems(hwnd, IDC_PACKAGE_LIST).empty());
        // With no configuration there are no packages, so the batch list has no selection, and -1
        // is what the combo box reports for that.
        EXPECT_EQ(ui::ComboSelection(hwnd, IDC_BATCH_LIST), -1);
    });
}

}  // namespace
