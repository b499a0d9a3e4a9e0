// The configuration's text: UTF-8 with or without a byte-order mark as it
// is, a file in the PC's ANSI code page (sites have them, with umlauts in
// paths) converted to UTF-8; fields cut only between whole characters; and
// the lengths of lines and pieces counted in characters, so that a file in
// the ANSI code page splits as it always did.

#include <filesystem>
#include <fstream>
#include <string>

#include "CatalogueTestSupport.h"

namespace
{

// Code page 1252 and UTF-8 spellings of the same texts.
struct Spelling
{
    const char* ansi;
    const char* utf8;
};

const Spelling kGroesse = {"Gr\xF6\xDF" "e", "Gr\xC3\xB6\xC3\x9F" "e"};
const Spelling kMuex = {"M\xDCX", "M\xC3\x9CX"};
const Spelling kPruefung = {"pr\xFC" "fung", "pr\xC3\xBC" "fung"};
const Spelling kAenderungen = {"\xC4nderungen", "\xC3\x84nderungen"};

std::string Configuration(bool ansi)
{
    const auto pick = [ansi](const Spelling& spelling) { return std::string(ansi ? spelling.ansi : spelling.utf8); };
    return "SYSTEM_PATH C:\\" + pick(kGroesse) + "\\oxa\r\n"
           "DEVICE_TYPES ALL, " + pick(kMuex) + ", RK7\r\n"
           "GET_VERSION_BEGIN\r\nDIRECTORY " + pick(kPruefung) +
           "\r\nPROGRAM_NAME getver.bat\r\nDEVICES " + pick(kMuex) + "\r\nGET_VERSION_END\r\n"
           "INSTALL_ARDEN_BEGIN\r\nDIRECTORY Programme\\" + pick(kAenderungen) + "\r\nINSTALL_ARDEN_END\r\n";
}

} // namespace

TEST_F(CatalogueTest, TheSameConfigurationReadsAlikeInEveryEncoding)
{
    struct Case
    {
        const char* encoding;
        std::string contents;
    } cases[] = {
        {"ANSI", Configuration(true)},
        {"UTF-8", Configuration(false)},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + Configuration(false)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.encoding);
        ASSERT_EQ(ReadText(c.contents, kMuex.utf8), 1);
        EXPECT_STREQ(catalogue().systemPath, ("C:\\" + std::string(kGroesse.utf8) + "\\oxa").c_str());
        ASSERT_EQ(catalogue().deviceTypeCount, 4);
        EXPECT_STREQ(catalogue().deviceTypes[2], kMuex.utf8);
        ASSERT_EQ(catalogue().operationCount, 1);
        EXPECT_STREQ(catalogue().entries[0].directory, kPruefung.utf8);
        EXPECT_TRUE(catalogue().entries[0].enabled);
        ASSERT_EQ(catalogue().packageCount, 1);
        EXPECT_EQ(catalogue().packages[0], "Programme\\" + std::string(kAenderungen.utf8));
    }
}

// What follows a Ctrl+Z is not part of the text, so it cannot make a UTF-8
// file count as one in the ANSI code page.
TEST_F(CatalogueTest, BytesAfterCtrlZDoNotDecideTheEncoding)
{
    ASSERT_EQ(ReadText("SYSTEM_PATH C:\\" + std::string(kGroesse.utf8) + "\r\n\x1A\xFF\xFE old padding", ""), 1);
    EXPECT_STREQ(catalogue().systemPath, ("C:\\" + std::string(kGroesse.utf8)).c_str());
}

struct CutCase
{
    std::string description;
    std::string line;
    std::string stored;
};

std::ostream& operator<<(std::ostream& stream, const CutCase& cut)
{
    return stream << cut.description;
}

class CutValueTest : public CatalogueTest, public testing::WithParamInterface<CutCase>
{
};

// A value longer than its field loses the whole character that does not fit,
// never a part of it.
TEST_P(CutValueTest, AValueIsCutBetweenWholeCharacters)
{
    ASSERT_EQ(ReadText(GetParam().line, "rk7"), 1);
    EXPECT_EQ(StoredValue(catalogue()), GetParam().stored);
}

const std::string kO = "\xC3\xB6";            // 2 bytes
const std::string kEuro = "\xE2\x82\xAC";     // 3 bytes
const std::string kPackage = "\xF0\x9F\x93\xA6"; // 4 bytes

INSTANTIATE_TEST_SUITE_P(
    Fields, CutValueTest,
    testing::Values(
        CutCase{"system path of 126 and a 2-byte character",
                "SYSTEM_PATH " + std::string(126, 'v') + kO + "\n", std::string(126, 'v')},
        CutCase{"system path of 125 and a 2-byte character",
                "SYSTEM_PATH " + std::string(125, 'v') + kO + "\n", std::string(125, 'v') + kO},
        CutCase{"device type of 62 and a 2-byte character",
                "DEVICE_TYPES " + std::string(62, 'v') + kO + "\n", std::string(62, 'v')},
        CutCase{"directory of 61 and a 3-byte character",
                "GET_VERSION_BEGIN\nDIRECTORY " + std::string(61, 'v') + kEuro + "\nGET_VERSION_END\n",
                std::string(61, 'v')},
        CutCase{"directory of 60 and a 4-byte character",
                "GET_VERSION_BEGIN\nDIRECTORY " + std::string(60, 'v') + kPackage + "\nGET_VERSION_END\n",
                std::string(60, 'v')},
        CutCase{"program name of 59 and a 4-byte character",
                "GET_VERSION_BEGIN\nPROGRAM_NAME " + std::string(59, 'v') + kPackage + "\nGET_VERSION_END\n",
                std::string(59, 'v') + kPackage}));

// 256 characters are 375 bytes in UTF-8 here: the line is still split, as
// the same line in the ANSI code page (256 bytes) always was.
TEST_F(CatalogueTest, TheLineLimitCountsCharacters)
{
    const std::string umlaut = "\xC3\x9C";
    std::string line = "DEVICE_TYPES ALL";
    for (int i = 0; i < 119; ++i)
        line += " " + umlaut;
    ASSERT_EQ(ReadText(line + "X\n", ""), 1);
    ASSERT_EQ(catalogue().deviceTypeCount, 121);
    EXPECT_STREQ(catalogue().deviceTypes[1], "ALL");
    EXPECT_STREQ(catalogue().deviceTypes[2], umlaut.c_str());
    EXPECT_STREQ(catalogue().deviceTypes[120], (umlaut + "X").c_str());

    // One character more: no tokens.
    ASSERT_EQ(ReadText(line + "XY\n", ""), 1);
    EXPECT_EQ(catalogue().deviceTypeCount, 1);
}

// A line longer than a piece goes on as a line of its own after 1023
// characters, whatever their bytes: the same in both encodings.
TEST_F(CatalogueTest, PiecesOfALongLineAreCountedInCharacters)
{
    for (const char* umlaut : {"\xFC", "\xC3\xBC"})
    {
        std::string line = std::string(1000, 'x');
        for (int i = 0; i < 23; ++i)
            line += umlaut;
        ASSERT_EQ(ReadText(line + "SYSTEM_PATH C:\\oxa\n", ""), 1);
        EXPECT_STREQ(catalogue().systemPath, "C:\\oxa") << (umlaut[1] == '\0' ? "ANSI" : "UTF-8");
    }
}

// The file is opened by its name as it is, whichever characters it has.
TEST_F(CatalogueTest, AFileInAFolderNamedBeyondTheAnsiCodePageIsRead)
{
    const std::string folder =
        testing::TempDir() + "tarsel-catalogue-\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB4\xD0\xB0\xD1\x87\xD0\xB0";
    std::filesystem::create_directories(std::filesystem::u8path(folder));
    const std::string path = folder + "/TarselInstallUtility.ini";
    std::ofstream(std::filesystem::u8path(path), std::ios::binary) << Configuration(false);
    EXPECT_EQ(ReadPath(path, ""), 1);
    EXPECT_STREQ(catalogue().entries[0].directory, kPruefung.utf8);
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::u8path(folder), ignored);
}
