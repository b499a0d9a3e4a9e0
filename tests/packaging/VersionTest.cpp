// The version the built program carries: its version resource, read back as
// Explorer reads it, and the About box of the running program, both from the
// one version number of the project.
#include "resources/resource.h"

#include "TestEnvironment.h"
#include "UiDriver.h"
#include "VersionResource.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionResource, CarriesTheProjectVersionAndTheProductTexts) {
    testenv::VersionResource version =
        testenv::ReadVersionResource(testenv::FromBuildPath(TARSEL_PROGRAM_PATH));
    ASSERT_TRUE(version.found);
    EXPECT_EQ(std::string(TARSEL_PROJECT_VERSION), "2.3.0");
    EXPECT_EQ(version.fileVersion, TARSEL_PROJECT_VERSION ".0");
    EXPECT_EQ(version.productVersion, TARSEL_PROJECT_VERSION ".0");
    EXPECT_EQ(version.texts["FileVersion"], TARSEL_PROJECT_VERSION);
    EXPECT_EQ(version.texts["ProductVersion"], TARSEL_PROJECT_VERSION);
    EXPECT_EQ(version.texts["ProductName"], "Tarsel Install Utility");
    EXPECT_EQ(version.texts["CompanyName"], "Tarsel");
    EXPECT_EQ(version.texts["OriginalFilename"], "TarselInstallUtility.exe");
    EXPECT_FALSE(version.texts["FileDescription"].empty());
    EXPECT_EQ(version.texts["LegalCopyright"].rfind("Copyright (C) ", 0), 0u) << version.texts["LegalCopyright"];
}

// The running program's About box shows major and minor of the version that
// its own version resource carries.
TEST(VersionResource, AboutBoxOfTheProgramShowsTheSameVersion) {
    testenv::VersionResource version =
        testenv::ReadVersionResource(testenv::FromBuildPath(TARSEL_PROGRAM_PATH));
    ASSERT_TRUE(version.found);
    const std::string& full = version.texts["ProductVersion"];
    const std::string majorMinor = full.substr(0, full.rfind('.'));

    testenv::ScratchDirectory dir{"version-about"};
    const std::string program = dir / "TarselInstallUtility.exe";
    ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_PROGRAM_PATH), program));
    testenv::ChildProcess run;
    ASSERT_TRUE(run.Start("\"" + program + "\"", dir.path()));
    HWND mainWindow = ui::WaitForDialog("Halvern Install Utility", run.id());
    ASSERT_NE(mainWindow, nullptr);

    ::PostMessageA(mainWindow, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    HWND about = ui::WaitForDialog("About Tarsel Install Utility", run.id());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(ui::GetItemText(about, IDC_VERSION_TEXT), "Tarsel Install Utility Version " + majorMinor);
    EXPECT_EQ(majorMinor, "2.3");

    ASSERT_TRUE(ui::CloseDialog(about));
    ::PostMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(run.WaitForExit(10000));
}

}  // namespace
