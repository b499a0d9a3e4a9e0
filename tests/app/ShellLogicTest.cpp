// Plain rules of the application shell: settings path, platform names, the
// executable-name match of the server check, and the settings-file reads.
#include "app/AbsoluteDirectory.h"
#include "shared/CProcessList.h"
#include "app/CProfileFile.h"
#include "shared/PlatformName.h"
#include "app/ProfileText.h"
#include "app/SettingsPath.h"
#include "shared/SystemLibrary.h"
#include "window/UniqueHandle.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsPath, IsBesideTheProgram) {
    struct Case {
        const char* program;
        const char* directory;
        const char* settings;
    } cases[] = {
        {"C:\\Tools\\Setup\\prog.exe", "C:\\Tools\\Setup", "C:\\Tools\\Setup\\TarselInstallUtility.ini"},
        {"C:\\prog.exe", "C:", "C:\\TarselInstallUtility.ini"},
        {"prog.exe", "", "\\TarselInstallUtility.ini"},
        {"C:\\dir with blanks\\x\\", "C:\\dir with blanks\\x", "C:\\dir with blanks\\x\\TarselInstallUtility.ini"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramDirectoryOf(c.program), c.directory) << c.program;
        EXPECT_EQ(SettingsPathFromProgramPath(c.program), c.settings) << c.program;
    }
}

TEST(AbsoluteDirectory, RelativeDirectoriesAreTakenFromTheBase) {
    struct Case {
        const char* typed;
        const char* taken;
    } cases[] = {
        {"", ""},
        {"install4400", "C:\\Tools\\install4400"},
        {"install4400\\", "C:\\Tools\\install4400\\"},  // a trailing backslash stays
        {"..\\src\\.\\install4400", "C:\\src\\install4400"},
        {"D:\\rova_install_2.30\\install4400", "D:\\rova_install_2.30\\install4400"},
        {"D:\\a\\..\\install4400", "D:\\install4400"},
        {"Q:\\gone\\install4400\\", "Q:\\gone\\install4400\\"},
        {"\\\\server\\install4400", "\\\\server\\install4400"},
    };
    for (const Case& c : cases) EXPECT_EQ(AbsoluteDirectory(c.typed, "C:\\Tools"), c.taken) << c.typed;
}

// The help popups' library, named like one beside this program: the
// system's is loaded.
TEST(SystemLibrary, ComesFromTheSystemDirectory) {
    const std::string impostor = testenv::TestProgramDirectory() + "\\hhctrl.ocx";
    ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_MARKER_LIBRARY_PATH), impostor));
    const win::UniqueModule library(LoadSystemLibrary("hhctrl.ocx"));
    ASSERT_TRUE(library);
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(library.get(), path, MAX_PATH);
    char system[MAX_PATH] = "";
    ::GetSystemDirectoryA(system, MAX_PATH);
    EXPECT_EQ(_stricmp(path, (std::string(system) + "\\hhctrl.ocx").c_str()), 0) << path;
    EXPECT_FALSE(testenv::FileExists(impostor + ".loaded"));
    ::DeleteFileA(impostor.c_str());
    ::DeleteFileA((impostor + ".loaded").c_str());
}

TEST(PlatformName, RefusesOnlyWindows95And98) {
    EXPECT_EQ(UnsupportedPlatformName(1, 0), "Windows 95");
    EXPECT_EQ(UnsupportedPlatformName(1, 10), "Windows 98");
    EXPECT_EQ(UnsupportedPlatformName(1, 90), "");  // Windows ME is accepted
    EXPECT_EQ(UnsupportedPlatformName(2, 0), "");
    EXPECT_EQ(UnsupportedPlatformName(2, 10), "");
}

TEST(ProcessPathMatch, TailComparedWithoutCase) {
    const char* target = "Nfs_serv.EXE";
    EXPECT_TRUE(PathEndsWith("C:\\Tools\\NFS_SERV.exe", target));
    EXPECT_TRUE(PathEndsWith("C:\\Tools\\MyNfs_serv.EXE", target));
    EXPECT_TRUE(PathEndsWith("nfs_serv.exe", target));
    EXPECT_FALSE(PathEndsWith("fs_serv.exe", target));
    EXPECT_FALSE(PathEndsWith("", target));
    EXPECT_FALSE(PathEndsWith("C:\\Tools\\Nfs_serv.exe.bak", target));
}

class ProfileFileTest : public ::testing::Test {
protected:
    testenv::ScratchDirectory dir{"profile"};
    std::string path = dir / "settings.ini";
};

TEST_F(ProfileFileTest, MissingFileOrKeyGivesTheDefault) {
    CProfileFile profile(path, 1024);
    std::string value = "unchanged";
    EXPECT_TRUE(profile.GetString("SAVED_SOURCE_PATH", "Source", value, "fallback"));
    EXPECT_EQ(value, "fallback");
    EXPECT_FALSE(testenv::FileExists(path));  // reading creates nothing
}

TEST_F(ProfileFileTest, WrittenValueReadsBackAndOtherLinesStay) {
    testenv::WriteFile(path, "; configuration lines\r\nSYSTEM_PATH C:\\oxa\r\n");
    CProfileFile profile(path, 1024);
    ASSERT_TRUE(profile.WriteString("SAVED_SOURCE_PATH", "Source", "D:\\install4400\\"));
    std::string value;
    EXPECT_TRUE(profile.GetString("SAVED_SOURCE_PATH", "Source", value, ""));
    EXPECT_EQ(value, "D:\\install4400\\");
    const std::string content = testenv::ReadFile(path);
    EXPECT_NE(content.find("SYSTEM_PATH C:\\oxa"), std::string::npos);
    EXPECT_NE(content.find("[SAVED_SOURCE_PATH]"), std::string::npos);
    EXPECT_NE(content.find("Source=D:\\install4400\\"), std::string::npos);
}

TEST_F(ProfileFileTest, EmptyValueIsNotTheDefault) {
    testenv::WriteFile(path, "[SAVED_SOURCE_PATH]\r\nSource=\r\n");
    std::string value = "x";
    EXPECT_TRUE(CProfileFile(path, 1024).GetString("SAVED_SOURCE_PATH", "Source", value, "fallback"));
    EXPECT_EQ(value, "");
}

TEST_F(ProfileFileTest, LongValueIsCutButReportedComplete) {
    const std::string longValue(1500, 'a');
    testenv::WriteFile(path, "[SAVED_SOURCE_PATH]\r\nSource=" + longValue + "\r\n");
    std::string value;
    EXPECT_TRUE(CProfileFile(path, 1024).GetString("SAVED_SOURCE_PATH", "Source", value, ""));
    EXPECT_EQ(value, std::string(1023, 'a'));
}

TEST_F(ProfileFileTest, ListThatFillsTheBufferIsReportedCut) {
    std::string content;
    for (int i = 0; i < 40; ++i) content += "[section" + std::to_string(i) + "]\r\nk=v\r\n";
    testenv::WriteFile(path, content);
    CProfileFile profile(path, 64);
    std::string value;
    EXPECT_FALSE(profile.GetString("", "", value, ""));  // all section names do not fit in 64 bytes
    EXPECT_TRUE(profile.GetString("section1", "k", value, ""));
    EXPECT_EQ(value, "v");
}

// What our own text reading finds, and what our writing leaves, is what the
// system's profile functions read from the same file.
TEST_F(ProfileFileTest, OurReadsAndWritesAgreeWithTheProfileFunctions) {
    const char* const contents[] = {
        "",
        "SYSTEM_PATH C:\\oxa\r\nSource=C:\\x\r\n",
        "  [saved_source_path]  \r\n\t SOURCE \t=  C:\\x y  \r\n",
        "[SAVED_SOURCE_PATH]\nSource=",
        "[SAVED_SOURCE_PATH]\r\nSource\r\n",
        "[SAVED_SOURCE_PATH]\r\nSource=\" C:\\x \"\r\n",
        "[SAVED_SOURCE_PATH]\r\nSource='C:\\x'\r\n",
        "[SAVED_SOURCE_PATH]\r\nSource=\"C:\\x\r\n",
        "[SAVED_SOURCE_PATH]\r\nSource=\"\r\n",
        "[SAVED_SOURCE_PATH]\r\nSourceX=1\r\nSource=a=b\r\nSource=3\r\n",
        "[SAVED_SOURCE_PATH]\r\nOther=1\r\n[SAVED_SOURCE_PATH]\r\nSource=2\r\n",
        "; c\r\n  X Y\r\n\r\n[SAVED_SOURCE_PATH]\r\n\r\nB=1\r\n[Next]\r\nSource=9\r\n",
        "\xEF\xBB\xBF[SAVED_SOURCE_PATH]\r\nSource=C:\\x\r\n",
    };
    const char* const values[] = {"D:\\install4400", "", "D:\\x ", " D:\\x", "'D:\\x'", "\"D:\\x\"", "D:\\a b=c", "\""};
    const CProfileFile profile(path, 1024);
    auto read = [&] {
        std::string value;
        profile.GetString("SAVED_SOURCE_PATH", "Source", value, "<default>");
        return value;
    };
    for (const char* content : contents) {
        testenv::WriteFile(path, content);
        EXPECT_EQ(ReadProfileValue(content, "SAVED_SOURCE_PATH", "Source").value_or("<default>"), read()) << content;
        for (const char* value : values) {
            testenv::WriteFile(path, WriteProfileValue(content, "SAVED_SOURCE_PATH", "Source", value));
            EXPECT_EQ(read(), value) << content << " / " << value;
        }
    }
}

TEST_F(ProfileFileTest, BufferBelowTwoBytesIsRefused) {
    std::string value = "kept";
    EXPECT_FALSE(CProfileFile(path, 1).GetString("a", "b", value, "d"));
    EXPECT_FALSE(CProfileFile(path, 0).GetString("a", "b", value, "d"));
    EXPECT_EQ(value, "kept");
}

}  // namespace
