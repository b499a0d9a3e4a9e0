// The System Updates window on its real template: the filter from the
// configuration file, the listing of the system path, and Run running the
// upgrade batch file (a batch file that records its argument and current
// directory), its messages and the refusal of unsafe system names.
#include "install/CUpdateSystemDlg.h"
#include "resources/resource.h"

#include "InstallFixture.h"
#include "ModalRunner.h"
#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <windows.h>

using installtest::ExpectMessage;
using installtest::ReadLines;
using installtest::RecordLine;
using Names = std::vector<std::string>;

namespace {

// Each test starts from a configuration whose SYSTEM_PATH is the scratch systems folder and whose
// DEVICE_TYPES fill the filter, with five folders and one file in that folder, and an install
// directory that holds the device types file and only an rk7 upgrade batch file, which writes one
// record line per run.
class UpdateSystemWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        installtest::WriteConfiguration("SYSTEM_PATH " + systems.path() +
                                        "\nDEVICE_TYPES ALL, RK7, LX, rk71\n");
        // The names cover each filter case: rova-rk7100 reads back as type rk71, not rk7, because
        // of its three-digit number; abc-1 reads back as abc; plain has no dash, so even ALL
        // leaves it out.
        for (const char* name : {"rova-rk701", "rova-lx01", "rova-rk7100", "abc-1", "plain"})
            ::CreateDirectoryA((systems / name).c_str(), nullptr);
        // A file with a dash in its name shows that ALL lists files as well as folders.
        testenv::WriteFile(systems / "notes-1.txt", "a file");
        // The message test deletes this file to get the message for a missing device types file.
        testenv::WriteFile(source / "oxadevicetypes.dat", "RK7 LX");
        // Only the rk7 type has an upgrade batch file, so rova-lx01 gets the missing batch file
        // message.
        testenv::WriteFile(source / "rk7-UPGRADE.bat", installtest::kRecorderBatch);
    }
    // The configuration is removed after each test so that none carries over into the next.
    void TearDown() override { installtest::RemoveConfiguration(); }

    // Empty when the recorder batch never ran, otherwise one line per run.
    std::vector<std::string> Records() const { return ReadLines(source / "record.txt"); }

    testenv::ScratchDirectory systems{"update-systems"};
    testenv::ScratchDirectory source{"Update-Source"};
};

TEST_F(UpdateSystemWindowTest, TemplateFilterAndListingByType) {
    CUpdateSystemDlg dialog(source.path(), installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        EXPECT_EQ(ui::GetText(hwnd), "Halvern System Updates");
        EXPECT_EQ(ui::GetItemText(hwnd, IDOK), "&Run");
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_UPDATE_DONE), "&Done");
        EXPECT_EQ(::GetNextDlgTabItem(hwnd, ::GetDlgItem(hwnd, IDC_UPDATE_FILTER), FALSE),
                  ::GetDlgItem(hwnd, IDC_UPDATE_SYSTEM_LIST));
        EXPECT_EQ(::GetNextDlgTabItem(hwnd, ::GetDlgItem(hwnd, IDC_UPDATE_SYSTEM_LIST), FALSE),
                  ::GetDlgItem(hwnd, IDOK));
        // Sorted, with the empty entry first; the one after it is chosen.
        EXPECT_EQ(ui::ComboItems(hwnd, IDC_UPDATE_FILTER), (Names{"", "ALL", "LX", "RK7", "rk71"}));
        EXPECT_EQ(ui::ComboSelectedText(hwnd, IDC_UPDATE_FILTER), "ALL");
        // ALL: every entry with a "-", files too, whatever its type.
        EXPECT_EQ(ui::ComboItems(hwnd, IDC_UPDATE_SYSTEM_LIST),
                  (Names{"abc-1", "notes-1.txt", "rova-lx01", "rova-rk701", "rova-rk7100"}));
        // No system is chosen at first, so Run before any choice gets the "You have to select a
        // system device." message.
        EXPECT_EQ(ui::ComboSelection(hwnd, IDC_UPDATE_SYSTEM_LIST), -1);

        struct Case {
            const char* filter;
            Names listed;
        } cases[] = {
            {"RK7", {"rova-rk701"}},
            {"LX", {"rova-lx01"}},
            {"rk71", {}},  // types are compared in upper case: RK71 is never "rk71"
            {"", {}},
            {"ALL", {"abc-1", "notes-1.txt", "rova-lx01", "rova-rk701", "rova-rk7100"}},
        };
        // The list is refilled after the filter changes, so each case waits up to 3000 ms for the
        // expected listing and does not read it at once.
        for (const Case& c : cases) {
            ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_UPDATE_FILTER, c.filter));
            EXPECT_TRUE(ui::WaitUntil([&] { return ui::ComboItems(hwnd, IDC_UPDATE_SYSTEM_LIST) == c.listed; }, 3000))
                << c.filter;
        }
    });
    // The listing leaves the process in the parent of the system path.
    char current[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, current);
    // The systems scratch folder lies under C:\tarsel-tests, so this is the parent of the system
    // path after the listing.
    EXPECT_STREQ(current, "C:\\tarsel-tests");
}

TEST_F(UpdateSystemWindowTest, RunRunsTheUpgradeBatchFileOfTheTypeFromTheInstallDirectory) {
    CUpdateSystemDlg dialog(source.path(), installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_UPDATE_FILTER, "RK7"));
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::ComboItems(hwnd, IDC_UPDATE_SYSTEM_LIST).size() == 1; }));
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_UPDATE_SYSTEM_LIST, "rova-rk701"));
        ui::ClickItem(hwnd, IDOK);
        // The batch file may still be running when the click returns, so the test waits for its
        // first record.
        ASSERT_TRUE(ui::WaitUntil([&] { return !Records().empty(); }));
        // The recorder got the system name as its argument and ran with the install directory as
        // its current directory.
        EXPECT_EQ(Records(), Names{RecordLine("rova-rk701", "", "c:\\tarsel-tests\\update-source")});
        // A successful run shows no message and keeps the window open, so more systems can be
        // updated one after the other.
        EXPECT_TRUE(ui::NoMessageBoxWithin(500));
        EXPECT_TRUE(::IsWindowVisible(hwnd));
        // Run again: the upgrade runs again.
        ui::ClickItem(hwnd, IDOK);
        EXPECT_TRUE(ui::WaitUntil([&] { return Records().size() == 2; }));
    });
}

// The no-selection message is checked before the device types file is deleted; the empty records
// at the end show that neither click reached a batch file.
TEST_F(UpdateSystemWindowTest, MessagesForNoSelectionAndAMissingDeviceTypesFile) {
    CUpdateSystemDlg dialog(source.path(), installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        ui::ClickItem(hwnd, IDOK);
        ExpectMessage("You have to select a system device.");
        ::DeleteFileA((source / "oxadevicetypes.dat").c_str());
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_UPDATE_SYSTEM_LIST, "rova-rk701"));
        ui::ClickItem(hwnd, IDOK);
        ExpectMessage("The file oxadevicetypes.dat won't open. Check install Directory source.");
        EXPECT_TRUE(::IsWindowVisible(hwnd));
    });
    EXPECT_TRUE(Records().empty());
}

// The mx type is given a batch file that fails and ends with exit code 3, while lx keeps having
// none.
TEST_F(UpdateSystemWindowTest, AMissingOrFailingUpgradeBatchFileIsReported) {
    ::CreateDirectoryA((systems / "rova-mx01").c_str(), nullptr);
    testenv::WriteFile(source / "mx-UPGRADE.bat", installtest::kFailingBatch);
    CUpdateSystemDlg dialog(source.path(), installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_UPDATE_SYSTEM_LIST, "rova-lx01"));
        ui::ClickItem(hwnd, IDOK);
        ExpectMessage("There is no upgrade batch file lx-UPGRADE (.com, .exe, .bat or .cmd) in the install directory " +
                      source.path() + ", so rova-lx01 was not updated.");
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_UPDATE_SYSTEM_LIST, "rova-mx01"));
        ui::ClickItem(hwnd, IDOK);
        ExpectMessage("The upgrade batch file " + source.path() +
                      "\\mx-UPGRADE.bat ended with exit code 3, so the update of rova-mx01 may be incomplete.");
        EXPECT_TRUE(::IsWindowVisible(hwnd));
    });
    // Only the mx run is recorded: the missing lx batch file meant nothing ran for rova-lx01, and
    // the failing batch still wrote its line before it ended.
    EXPECT_EQ(Records(), Names{RecordLine("rova-mx01", "", "c:\\tarsel-tests\\update-source")});
}

// The refusal comes only after Run is clicked with a system chosen, not when the window opens.
TEST_F(UpdateSystemWindowTest, InstallDirectoryOnANetworkShareIsRefused) {
    CUpdateSystemDlg dialog(installtest::kNetworkDirectory, installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_UPDATE_SYSTEM_LIST, "rova-rk701"));
        ui::ClickItem(hwnd, IDOK);
        ExpectMessage(installtest::kNetworkDirectoryRefused);
    });
}

// The configuration is removed before the window opens, so the filter and the system list both
// have nothing to fill them from.
TEST_F(UpdateSystemWindowTest, WithoutConfigurationBothListsAreEmpty) {
    installtest::RemoveConfiguration();
    CUpdateSystemDlg dialog(source.path(), installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        EXPECT_TRUE(ui::ComboItems(hwnd, IDC_UPDATE_FILTER).empty());
        EXPECT_TRUE(ui::ComboItems(hwnd, IDC_UPDATE_SYSTEM_LIST).empty());
        ui::ClickItem(hwnd, IDOK);
        ExpectMessage("You have to select a system device.");
    });
}

// pwn-rk701.bat would write a record if a name were passed to the command line unquoted, so the
// empty records at the end show that neither name was run.
TEST_F(UpdateSystemWindowTest, SystemNamesThatWouldRunOtherCommandsAreRefused) {
    ::CreateDirectoryA((systems / "a&pwn-rk701").c_str(), nullptr);
    ::CreateDirectoryA((systems / "k oxa-rk701").c_str(), nullptr);
    // An unquoted command line would run this after the "&".
    testenv::WriteFile(source / "pwn-rk701.bat", installtest::kRecorderBatch);
    const std::string allowed = "Use only letters, digits, \"-\", \"_\" and \".\".";
    struct Case {
        const char* name;
        std::string message;
    } cases[] = {
        {"a&pwn-rk701", "The system name a&pwn-rk701 may not contain \"&\", so it cannot be updated.\n" + allowed},
        {"k oxa-rk701", "The system name k oxa-rk701 may not contain blank, so it cannot be updated.\n" + allowed},
    };
    CUpdateSystemDlg dialog(source.path(), installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        for (const Case& c : cases) {
            ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_UPDATE_SYSTEM_LIST, c.name));
            ui::ClickItem(hwnd, IDOK);
            ExpectMessage(c.message);
        }
    });
    EXPECT_TRUE(Records().empty());
}

// Enter in the filter must move the focus and not press the default Run button, which would show
// the no-selection message, and must leave the window open.
TEST_F(UpdateSystemWindowTest, EnterMovesToTheNextControl) {
    CUpdateSystemDlg dialog(source.path(), installtest::ConfigurationPath());
    ui::RunModal(dialog, [&](HWND hwnd) {
        ui::FocusItem(hwnd, IDC_UPDATE_FILTER);
        ui::PressKey(::GetDlgItem(hwnd, IDC_UPDATE_FILTER), VK_RETURN);
        EXPECT_TRUE(
            ui::WaitUntil([&] { return ui::FocusedItem(hwnd) == ::GetDlgItem(hwnd, IDC_UPDATE_SYSTEM_LIST); }));
        EXPECT_TRUE(ui::NoMessageBoxWithin(300));
        EXPECT_TRUE(::IsWindowVisible(hwnd));
    });
}

}  // namespace
