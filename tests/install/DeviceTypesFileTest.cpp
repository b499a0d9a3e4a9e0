// The device-types file: codes separated by any white space.
#include "install/DeviceTypesFile.h"

#include "tests/shared/AnsiStandIn.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class DeviceTypesFileTest : public ::testing::Test {
protected:
    void TearDown() override { std::remove(path.c_str()); }
    // Writes in binary mode so that the "\r\n" pairs and raw high bytes of each case reach the
    // file unchanged. The temporary stream closes, and the file is flushed, before the statement
    // ends, so the reader sees the whole content.
    void Write(const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

    const std::string path = ::testing::TempDir() + "oxadevicetypes-test.dat";
};

using Codes = std::vector<std::string>;

}  // namespace

TEST_F(DeviceTypesFileTest, LineStructureDoesNotMatter) {
    for (const char* content : {"LX\nMX\nRK7\nLX\n", "LX MX RK7 LX", "LX\tMX\r\n  RK7\n\n\tLX", "  LX MX\nRK7  LX  \n"}) {
        Write(content);
        // The vector starts with a "stale" entry, so the check also proves the reader replaces
        // earlier contents rather than appending to them. Duplicates such as the second LX are
        // kept, in file order.
        Codes codes{"stale"};
        EXPECT_TRUE(ReadDeviceTypesFile(path, codes, Utf8FromLatin1));
        EXPECT_EQ(codes, (Codes{"LX", "MX", "RK7", "LX"})) << content;
    }
}

TEST_F(DeviceTypesFileTest, EmptyFileOpensWithNoCodesAndLongCodesStayWhole) {
    Write("");
    Codes codes{"stale"};
    EXPECT_TRUE(ReadDeviceTypesFile(path, codes, Utf8FromLatin1));
    EXPECT_TRUE(codes.empty());

    // The 26-letter code shows that no length limit splits or shortens a code.
    Write("ABCDEFGHIJKLMNOPQRSTUVWXYZ RK7");
    EXPECT_TRUE(ReadDeviceTypesFile(path, codes, Utf8FromLatin1));
    EXPECT_EQ(codes, (Codes{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "RK7"}));
}

TEST_F(DeviceTypesFileTest, MissingFileReportsFalseAndTheBuiltInListIsFixed) {
    Codes codes{"stale"};
    // The reader also empties the vector when the file cannot be opened, so codes from an earlier
    // read do not outlive a failed one.
    EXPECT_FALSE(ReadDeviceTypesFile(path + ".missing", codes, Utf8FromLatin1));
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(BuiltInDeviceTypes(), (Codes{"LX", "MX", "NVX", "RK7", "QPN"}));
}

// A site's file in the ANSI code page (here its stand-in), in UTF-8 and in
// UTF-8 with a byte-order mark gives the same codes, in UTF-8.
TEST_F(DeviceTypesFileTest, EveryEncodingGivesTheSameCodes) {
    struct Case {
        const char* encoding;
        std::string bytes;
    } cases[] = {
        {"ANSI", "LX M\xDCX\r\nGR\xD6\xDF" "E\r\n"},
        {"UTF-8", "LX M\xC3\x9CX\r\nGR\xC3\x96\xC3\x9F" "E\r\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFLX M\xC3\x9CX\r\nGR\xC3\x96\xC3\x9F" "E\r\n"},
    };
    for (const Case& c : cases) {
        Write(c.bytes);
        Codes codes;
        EXPECT_TRUE(ReadDeviceTypesFile(path, codes, Utf8FromLatin1)) << c.encoding;
        EXPECT_EQ(codes, (Codes{"LX", "M\xC3\x9CX", "GR\xC3\x96\xC3\x9F" "E"})) << c.encoding;
    }
}

// The file is opened by its name as it is, in a folder named in any script.
TEST(DeviceTypesFile, OpensInAFolderNamedBeyondTheAnsiCodePage) {
    // TempDir ends with a separator, so the folder name is appended directly. u8path turns the
    // UTF-8 name into the native wide path for creating and writing the file, while the reader is
    // given the narrow UTF-8 string itself.
    const std::string folder =
        ::testing::TempDir() + "tarsel-\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB4\xD0\xB0\xD1\x87\xD0\xB0";
    std::filesystem::create_directories(std::filesystem::u8path(folder));
    const std::string path = folder + "/oxadevicetypes.dat";
    std::ofstream(std::filesystem::u8path(path), std::ios::binary) << "RK7 LX";
    Codes codes;
    EXPECT_TRUE(ReadDeviceTypesFile(path, codes, Utf8FromLatin1));
    EXPECT_EQ(codes, (Codes{"RK7", "LX"}));
    // remove_all with an error_code does not throw, so a failed cleanup neither fails nor aborts
    // the test.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::u8path(folder), ignored);
}
