// The device-types file: codes separated by any white space.
#include "install/DeviceTypesFile.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class DeviceTypesFileTest : public ::testing::Test {
protected:
    void TearDown() override { std::remove(path.c_str()); }
    void Write(const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

    const std::string path = ::testing::TempDir() + "oxadevicetypes-test.dat";
};

using Codes = std::vector<std::string>;

}  // namespace

TEST_F(DeviceTypesFileTest, LineStructureDoesNotMatter) {
    for (const char* content : {"LX\nMX\nRK7\nLX\n", "LX MX RK7 LX", "LX\tMX\r\n  RK7\n\n\tLX", "  LX MX\nRK7  LX  \n"}) {
        Write(content);
        Codes codes{"stale"};
        EXPECT_TRUE(ReadDeviceTypesFile(path, codes));
        EXPECT_EQ(codes, (Codes{"LX", "MX", "RK7", "LX"})) << content;
    }
}

TEST_F(DeviceTypesFileTest, EmptyFileOpensWithNoCodesAndLongCodesStayWhole) {
    Write("");
    Codes codes{"stale"};
    EXPECT_TRUE(ReadDeviceTypesFile(path, codes));
    EXPECT_TRUE(codes.empty());

    Write("ABCDEFGHIJKLMNOPQRSTUVWXYZ RK7");
    EXPECT_TRUE(ReadDeviceTypesFile(path, codes));
    EXPECT_EQ(codes, (Codes{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "RK7"}));
}

TEST_F(DeviceTypesFileTest, MissingFileReportsFalseAndTheBuiltInListIsFixed) {
    Codes codes{"stale"};
    EXPECT_FALSE(ReadDeviceTypesFile(path + ".missing", codes));
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(BuiltInDeviceTypes(), (Codes{"LX", "MX", "NVX", "RK7", "QPN"}));
}
