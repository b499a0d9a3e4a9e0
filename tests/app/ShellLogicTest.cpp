// Plain rules of the application shell: settings path, platform names, the
// executable-name match of the server check, and the settings-file reads.
#include "app/AbsoluteDirectory.h"
#include "shared/CProcessList.h"
#include "app/CProfileFile.h"
#include "app/CSettingsWriter.h"
#include "shared/PlatformName.h"
#include "app/ProfileText.h"
#include "app/SettingsPath.h"
#include "shared/SystemLibrary.h"
#include "window/TextConversion.h"
#include "window/UniqueHandle.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Texts of other scripts, in UTF-8. The PC's ANSI code page (1252 here) has
// the umlauts but neither the Cyrillic nor the Japanese letters.
const std::string kMunich = "M\xC3\xBCnchen";                                  // Mu-umlaut-nchen
const std::string kStreet = "Stra\xC3\x9F" "e";                                 // Strasse with sharp s
const std::string kCyrillic = "\xD0\xA3\xD1\x81\xD1\x82\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBA\xD0\xB0";  // 9 letters
const std::string kJapanese = "\xE8\xA8\xAD\xE5\xAE\x9A";                      // 2 ideographs
const std::string kUtf8Mark = "\xEF\xBB\xBF";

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
        std::string typed;
        std::string taken;
    } cases[] = {
        {"", ""},
        {"install4400", "C:\\Tools\\install4400"},
        {"install4400\\", "C:\\Tools\\install4400\\"},  // a trailing backslash stays
        {"..\\src\\.\\install4400", "C:\\src\\install4400"},
        {"D:\\rova_install_2.30\\install4400", "D:\\rova_install_2.30\\install4400"},
        {"D:\\a\\..\\install4400", "D:\\install4400"},
        {"Q:\\gone\\install4400\\", "Q:\\gone\\install4400\\"},
        {"\\\\server\\install4400", "\\\\server\\install4400"},
        {kCyrillic + "\\..\\" + kJapanese, "C:\\Tools\\" + kJapanese},
        {"..\\" + kCyrillic, "C:\\" + kCyrillic},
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
    auto systemRead = [&] {
        wchar_t value[1024] = L"";
        ::GetPrivateProfileStringW(L"SAVED_SOURCE_PATH", L"Source", L"<default>", value, 1024,
                                   WideFromUtf8(path).c_str());
        return Utf8FromWide(value);
    };
    for (const char* content : contents) {
        testenv::WriteFile(path, content);
        EXPECT_EQ(ReadProfileValue(content, "SAVED_SOURCE_PATH", "Source").value_or("<default>"), read()) << content;
        EXPECT_EQ(read(), systemRead()) << content;
        for (const char* value : values) {
            testenv::WriteFile(path, WriteProfileValue(content, "SAVED_SOURCE_PATH", "Source", value));
            EXPECT_EQ(read(), value) << content << " / " << value;
            EXPECT_EQ(systemRead(), value) << content << " / " << value;
        }
    }
}

// The old way of reading, through the system's profile functions, as the
// reference for lists and buffer sizes: the value up to its first NUL, and
// false when a list filled the buffer.
bool SystemGetString(const std::string& path, const char* section, const char* key, std::string& value, int size) {
    std::vector<char> buffer(static_cast<size_t>(size), '\0');
    buffer[buffer.size() - 2] = 'x';
    buffer[buffer.size() - 1] = 'x';
    const DWORD copied = ::GetPrivateProfileStringA(*section ? section : nullptr, *key ? key : nullptr, "<default>",
                                                    buffer.data(), static_cast<DWORD>(size), path.c_str());
    const bool listRead = !*section || !*key;
    const bool filled = (buffer[buffer.size() - 2] == '\0' && buffer[buffer.size() - 1] == '\0') ||
                        (listRead && copied == static_cast<DWORD>(size - 2));
    value.assign(buffer.data());
    return !filled;
}

// Lists of section and key names (section or key empty), and values cut to
// the buffer, are read as the system's profile functions read them, at
// every buffer size.
TEST_F(ProfileFileTest, ListsAndCutValuesAreReadAsTheProfileFunctionsReadThem) {
    const char* const contents[] = {
        "",
        "SYSTEM_PATH C:\\oxa\r\n",
        "[First]\r\nalpha=1\r\nbeta = 22\r\n[Second]\r\ngamma=333\r\n",
        "  [ First ]  \r\n\tAlpha=\" x \"\r\n[second]\r\n",
        "[SAVED_SOURCE_PATH]\r\nSource=D:\\install4400\\with a longer name\r\nOther=2\r\n",
        "[First]\r\n; note=1\r\nbare line\r\n\r\nalpha=1\r\n[First]\r\nbeta=2\r\n",
    };
    struct Read {
        const char* section;
        const char* key;
    } reads[] = {{"", ""}, {"First", ""}, {"second", ""}, {"SAVED_SOURCE_PATH", ""}, {"first", "BETA"},
                 {"SAVED_SOURCE_PATH", "Source"}, {"missing", ""}, {"missing", "key"}};
    for (const char* content : contents) {
        testenv::WriteFile(path, content);
        for (const Read& r : reads) {
            for (int size = 2; size <= 48; ++size) {
                std::string expected;
                const bool expectedComplete = SystemGetString(path, r.section, r.key, expected, size);
                std::string value = "unchanged";
                const bool complete = CProfileFile(path, size).GetString(r.section, r.key, value, "<default>");
                EXPECT_EQ(value, expected) << content << " [" << r.section << "] " << r.key << " size " << size;
                EXPECT_EQ(complete, expectedComplete)
                    << content << " [" << r.section << "] " << r.key << " size " << size;
            }
        }
    }
}

// The configuration as sites keep it: written in the PC's ANSI code page
// (umlauts as single CP1252 bytes, by older editors and programs), or in
// UTF-8 with or without a byte-order mark. Each gives the same texts.
TEST_F(ProfileFileTest, LegacyAndUtf8ConfigurationsReadTheSameTexts) {
    const auto configuration = [](const std::string& munich, const std::string& street) {
        return "SYSTEM_PATH C:\\oxa\r\n[SAVED_SOURCE_PATH]\r\nSource = D:\\" + munich +
               "\\install4400\r\n[Site]\r\nStreet=\"" + street + " \"\r\n" + street + "=key\r\n";
    };
    const std::string ansi = configuration("M\xFCnchen", "Stra\xDF" "e");
    const std::string utf8 = configuration(kMunich, kStreet);
    std::string utf16 = "\xFF\xFE";
    for (const wchar_t c : WideFromUtf8(utf8)) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    struct Case {
        const char* encoding;
        std::string content;
    } cases[] = {
        {"CP1252", ansi},
        {"UTF-8", utf8},
        {"UTF-8 with a byte-order mark", kUtf8Mark + utf8},
        {"UTF-16 with a byte-order mark", utf16},
    };
    for (const Case& c : cases) {
        testenv::WriteFile(path, c.content);
        const CProfileFile profile(path, 1024);
        std::string value;
        EXPECT_TRUE(profile.GetString("SAVED_SOURCE_PATH", "Source", value, ""));
        EXPECT_EQ(value, "D:\\" + kMunich + "\\install4400") << c.encoding;
        EXPECT_TRUE(profile.GetString("site", "street", value, ""));
        EXPECT_EQ(value, kStreet + " ") << c.encoding;
        EXPECT_TRUE(profile.GetString("Site", kStreet, value, ""));
        EXPECT_EQ(value, "key") << c.encoding;
        EXPECT_FALSE(profile.GetString("Site", "", value, "", 12));  // the list of keys is cut
        EXPECT_EQ(value, "Street") << c.encoding;
        // A value is cut between two characters: the umlaut's two bytes do not fit.
        EXPECT_TRUE(profile.GetString("SAVED_SOURCE_PATH", "Source", value, "", 6));
        EXPECT_EQ(value, "D:\\M") << c.encoding;
    }
}

// Setting one value keeps the file in its encoding while the value fits it.
// A UTF-8 file (one with a byte-order mark, or one with non-ASCII letters in
// UTF-8) stays UTF-8. Any other file stays in the ANSI code page, so that
// older versions of the tool read it as before, unless the value has a
// letter the code page lacks: then the whole file becomes UTF-8 with a
// byte-order mark, its legacy lines converted, and reads as before.
TEST_F(ProfileFileTest, WritingKeepsTheEncodingWhileTheValueFitsIt) {
    const std::string mark = kUtf8Mark;
    const std::string ascii = "SYSTEM_PATH C:\\oxa\r\n[Site]\r\nStreet=Main\r\n";
    const std::string legacy = "SYSTEM_PATH C:\\oxa\r\n[Site]\r\nStreet=Stra\xDF" "e\r\n";
    const std::string utf8 = "SYSTEM_PATH C:\\oxa\r\n[Site]\r\nStreet=" + kStreet + "\r\n";
    const std::string saved = "[SAVED_SOURCE_PATH]\r\nSource=";
    const std::string cyrillic = "D:\\" + kCyrillic;
    const std::string japanese = "D:\\" + kJapanese;
    const std::string munich = "D:\\" + kMunich;
    struct Case {
        const char* what;
        std::string before;
        std::string value;
        std::string after;
        const char* street;  // Street of [Site] as read afterwards
    } cases[] = {
        {"ASCII file, Cyrillic value", ascii, cyrillic, mark + ascii + saved + cyrillic + "\r\n", "Main"},
        {"CP1252 file, Cyrillic value", legacy, cyrillic, mark + utf8 + saved + cyrillic + "\r\n", "Stra\xC3\x9F" "e"},
        {"CP1252 file, Japanese value", legacy, japanese, mark + utf8 + saved + japanese + "\r\n", "Stra\xC3\x9F" "e"},
        {"CP1252 file, umlaut value", legacy, munich, legacy + saved + "D:\\M\xFCnchen\r\n", "Stra\xC3\x9F" "e"},
        {"ASCII file, umlaut value", ascii, munich, ascii + saved + "D:\\M\xFCnchen\r\n", "Main"},
        {"CP1252 file, ASCII value", legacy, "D:\\x", legacy + saved + "D:\\x\r\n", "Stra\xC3\x9F" "e"},
        {"UTF-8 file with a mark, umlaut value", mark + ascii, munich, mark + ascii + saved + munich + "\r\n", "Main"},
        {"UTF-8 file with a mark, Cyrillic value", mark + utf8, cyrillic, mark + utf8 + saved + cyrillic + "\r\n",
         "Stra\xC3\x9F" "e"},
        {"UTF-8 file without a mark, umlaut value", utf8, munich, utf8 + saved + munich + "\r\n", "Stra\xC3\x9F" "e"},
        {"UTF-8 file without a mark, Cyrillic value", utf8, cyrillic, utf8 + saved + cyrillic + "\r\n",
         "Stra\xC3\x9F" "e"},
        {"UTF-8 file without a mark, ASCII value", utf8, "D:\\x", utf8 + saved + "D:\\x\r\n", "Stra\xC3\x9F" "e"},
        {"no file yet, Cyrillic value", "", cyrillic, mark + saved + cyrillic + "\r\n", "<none>"},
        {"no file yet, ASCII value", "", "D:\\x", saved + "D:\\x\r\n", "<none>"},
    };
    for (const Case& c : cases) {
        ::DeleteFileA(path.c_str());
        if (!c.before.empty()) testenv::WriteFile(path, c.before);
        CSettingsWriter writer(path);
        EXPECT_EQ(writer.WriteString("SAVED_SOURCE_PATH", "Source", c.value), CSettingsWriter::Outcome::Written)
            << c.what << ": " << writer.GetFailure();
        EXPECT_EQ(testenv::ReadFile(path), c.after) << c.what;
        const CProfileFile profile(path, 1024);
        std::string value;
        profile.GetString("SAVED_SOURCE_PATH", "Source", value, "<none>");
        EXPECT_EQ(value, c.value) << c.what;
        profile.GetString("Site", "Street", value, "<none>");
        EXPECT_EQ(value, c.street) << c.what;
        // Set again: nothing to write.
        EXPECT_EQ(writer.WriteString("SAVED_SOURCE_PATH", "Source", c.value), CSettingsWriter::Outcome::Unchanged)
            << c.what;
    }
}

TEST_F(ProfileFileTest, BufferBelowTwoBytesIsRefused) {
    std::string value = "kept";
    EXPECT_FALSE(CProfileFile(path, 1).GetString("a", "b", value, "d"));
    EXPECT_FALSE(CProfileFile(path, 0).GetString("a", "b", value, "d"));
    EXPECT_EQ(value, "kept");
}

}  // namespace
