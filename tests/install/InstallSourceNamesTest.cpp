// Install sources in folders named in scripts that the PC's ANSI code page
// (1252 here) cannot write, and device-types files in every encoding a site
// may have: the types are listed, and the setup, upgrade and package batch
// files run from the folder as it is named, so that they can write into it.
#include "install/CInstallAppsDlg.h"
#include "install/CInstallSystemDlg.h"
#include "install/CUpdateSystemDlg.h"
#include "resources/resource.h"

#include "InstallFixture.h"
#include "ModalRunner.h"
#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using installtest::ExpectMessage;
using Names = std::vector<std::string>;

namespace {

// The test's own files, named in UTF-8 and reached by their wide names
// (the test environment's helpers take ANSI paths).
std::filesystem::path Wide(const std::string& path) { return std::filesystem::u8path(path); }

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(Wide(path).parent_path());
    std::ofstream(Wide(path), std::ios::binary) << bytes;
}

bool Exists(const std::string& path) { return std::filesystem::exists(Wide(path)); }

// The lines of a file (none when it does not open).
Names Lines(const std::string& path) {
    Names lines;
    std::ifstream file(Wide(path), std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A batch file that records its arguments beside itself and leaves a file
// named after itself in its current directory and in its own directory: the
// files are there only when the interpreter got both folders as they are
// named. (The interpreter writes what it echoes in the ANSI code page, so the
// folders themselves are not compared as text.)
const char* const kWritingBatch =
    "@echo off\r\n"
    "echo 1=[%1] 2=[%2]>>\"%~dp0record.txt\"\r\n"
    "echo written>\"%CD%\\written-%~n0.txt\"\r\n"
    "echo written>\"%~dp0beside-%~n0.txt\"\r\n";

struct SourceName {
    const char* script;
    const char* folder;       // the install source's folder below C:\tarsel-tests
    const char* lowerFolder;  // the same in lower case, as the install leaves it
    const char* package;      // an application package's directory (no blank: blanks part values)
    const char* batchStem;    // a package batch file's name without ".bat"
};

const SourceName kSourceNames[] = {
    {"Cyrillic", "\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB4\xD0\xB0\xD1\x87\xD0\xB0",
     "\xD0\xBF\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB4\xD0\xB0\xD1\x87\xD0\xB0",
     "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD1\x8B",
     "\xD1\x83\xD1\x81\xD1\x82\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBA\xD0\xB0"},
    {"Greek", "\xCE\x9B\xCE\xBF\xCE\xB3\xCE\xB9\xCF\x83\xCE\xBC\xCE\xB9\xCE\xBA\xCF\x8C",
     "\xCE\xBB\xCE\xBF\xCE\xB3\xCE\xB9\xCF\x83\xCE\xBC\xCE\xB9\xCE\xBA\xCF\x8C",
     "\xCE\x95\xCF\x86\xCE\xB1\xCF\x81\xCE\xBC\xCE\xBF\xCE\xB3\xCE\xAD\xCF\x82",
     "\xCE\xB5\xCE\xB3\xCE\xBA\xCE\xB1\xCF\x84\xCE\xAC\xCF\x83\xCF\x84\xCE\xB1\xCF\x83\xCE\xB7"},
    {"Polish", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC5\x82\xC3\xB3" "d\xC5\xBA", "U\xC5\xBCytkowe",
     "\xC5\xBC\xC3\xB3\xC5\x82w"},
    {"Japanese", "\xE3\x82\xA4\xE3\x83\xB3\xE3\x82\xB9\xE3\x83\x88\xE3\x83\xBC\xE3\x83\xAB",
     "\xE3\x82\xA4\xE3\x83\xB3\xE3\x82\xB9\xE3\x83\x88\xE3\x83\xBC\xE3\x83\xAB", "\xE3\x82\xA2\xE3\x83\x97\xE3\x83\xAA",
     "\xE3\x82\xBB\xE3\x83\x83\xE3\x83\x88\xE3\x82\xA2\xE3\x83\x83\xE3\x83\x97"},
    {"emoji", "\xF0\x9F\x93\xA6 Paczki", "\xF0\x9F\x93\xA6 paczki", "\xF0\x9F\xA7\xB0_Tools", "\xF0\x9F\x9A\x80 start"},
};

class InstallSourceNamesTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::RemoveTree("C:\\oxa"); }
    void TearDown() override {
        testenv::RemoveTree("C:\\oxa");
        installtest::RemoveConfiguration();
        // A run leaves the process in its working directory, which could
        // not be removed.
        ::SetCurrentDirectoryW(L"C:\\");
        for (const std::string& folder : m_folders) {
            std::error_code ignored;
            std::filesystem::remove_all(Wide(folder), ignored);
        }
    }

    // A fresh folder below C:\tarsel-tests, removed after the test.
    std::string Folder(const std::string& name) {
        m_folders.push_back("C:\\tarsel-tests\\" + name);
        std::error_code ignored;
        std::filesystem::remove_all(Wide(m_folders.back()), ignored);
        std::filesystem::create_directories(Wide(m_folders.back()));
        return m_folders.back();
    }

private:
    std::vector<std::string> m_folders;
};

TEST_F(InstallSourceNamesTest, InstallUpdateAndPackagesRunFromASourceNamedInAnyScript) {
    for (const SourceName& name : kSourceNames) {
        SCOPED_TRACE(name.script);
        testenv::RemoveTree("C:\\oxa");
        const std::string source = Folder(name.folder) + "\\Install4400";
        const std::string lowerSource = std::string("c:\\tarsel-tests\\") + name.lowerFolder + "\\install4400";
        WriteBytes(source + "\\oxadevicetypes.dat", "RK7 LX\r\nMX\r\n");
        WriteBytes(source + "\\OXASETUP-RK7.bat", kWritingBatch);
        WriteBytes(source + "\\RK7-UPGRADE.bat", kWritingBatch);
        const std::string package = source + "\\" + name.package;
        const std::string batch = std::string(name.batchStem) + ".bat";
        WriteBytes(package + "\\" + batch, kWritingBatch);
        WriteBytes(package + "\\readme.txt", "not a batch file");

        // Install: the types of the source, and its setup batch file run from it.
        std::string installDirectory = source;
        CInstallSystemDlg install(installDirectory);
        ui::RunModal(install, [&](HWND hwnd) {
            EXPECT_EQ(ui::ComboItems(hwnd, IDC_SYSTEM_TYPE), (Names{"LX", "MX", "RK7"}));
            ui::SetItemText(hwnd, IDC_CALL_LETTERS, "ROVA");
            ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_SYSTEM_TYPE, "RK7"));
            ui::ClickItem(hwnd, IDC_RUN_INSTALL);
            ExpectMessage("System installation was successful  ");
        });
        EXPECT_EQ(Lines(source + "\\record.txt"), Names{"1=[C:\\oxa\\rova-rk701] 2=[rova-rk701]"});
        EXPECT_TRUE(Exists(source + "\\written-OXASETUP-RK7.txt")) << "the working directory";
        EXPECT_TRUE(Exists(source + "\\beside-OXASETUP-RK7.txt")) << "the batch file's own path";
        EXPECT_EQ(testenv::ReadFile("C:\\oxa\\rova-rk701\\sysname.dat"), "rova-rk701");
        EXPECT_EQ(installDirectory, lowerSource);

        // Update: the upgrade batch file of the installed system's type.
        installtest::WriteConfiguration("SYSTEM_PATH C:\\oxa\nDEVICE_TYPES ALL, RK7\n");
        CUpdateSystemDlg update(installDirectory, installtest::ConfigurationPath());
        ui::RunModal(update, [&](HWND hwnd) {
            ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_UPDATE_SYSTEM_LIST, "rova-rk701"));
            ui::ClickItem(hwnd, IDOK);
            EXPECT_TRUE(ui::WaitUntil([&] { return Exists(source + "\\written-rk7-UPGRADE.txt"); }));
            EXPECT_TRUE(ui::NoMessageBoxWithin(300));
        });
        EXPECT_TRUE(Exists(source + "\\beside-rk7-UPGRADE.txt"));

        // A package named in the same script, its batch file too.
        installtest::WriteConfiguration(std::string("INSTALL_ARDEN_BEGIN\nDIRECTORY ") + name.package +
                                        "\nINSTALL_ARDEN_END\n");
        CInstallAppsDlg apps(installDirectory, installtest::ConfigurationPath());
        ui::RunModal(apps, [&](HWND hwnd) {
            EXPECT_EQ(ui::ComboItems(hwnd, IDC_PACKAGE_LIST), Names{name.package});
            EXPECT_EQ(ui::ComboItems(hwnd, IDC_BATCH_LIST), Names{batch});
            ui::ClickItem(hwnd, IDOK);
            EXPECT_TRUE(ui::WaitUntil([&] { return Exists(package + "\\written-" + name.batchStem + ".txt"); }));
            EXPECT_TRUE(ui::NoMessageBoxWithin(300));
        });
        EXPECT_EQ(Lines(package + "\\record.txt"), Names{"1=[] 2=[]"});
    }
}

// A device-types file written in the ANSI code page (as sites have them), in
// UTF-8 and in UTF-8 with a byte-order mark lists the same types.
TEST_F(InstallSourceNamesTest, TheDeviceTypesFileListsTheSameTypesInEveryEncoding) {
    const std::string source = Folder("Encodings-Source");
    struct Case {
        const char* encoding;
        std::string bytes;
    } cases[] = {
        {"ANSI (1252)", "LX M\xDCX\r\nRK7 GR\xD6\xDF" "E\r\n"},
        {"UTF-8", "LX M\xC3\x9CX\r\nRK7 GR\xC3\x96\xC3\x9F" "E\r\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFLX M\xC3\x9CX\r\nRK7 GR\xC3\x96\xC3\x9F" "E\r\n"},
    };
    for (const Case& c : cases) {
        WriteBytes(source + "\\oxadevicetypes.dat", c.bytes);
        std::string installDirectory = source;
        CInstallSystemDlg dialog(installDirectory);
        ui::RunModal(dialog, [&](HWND hwnd) {
            EXPECT_EQ(ui::ComboItems(hwnd, IDC_SYSTEM_TYPE),
                      (Names{"GR\xC3\x96\xC3\x9F" "E", "LX", "M\xC3\x9CX", "RK7"}))
                << c.encoding;
        });
    }
}

}  // namespace
