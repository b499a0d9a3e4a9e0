// Where the configuration file is looked for.

#include <string>

#include <gtest/gtest.h>

#include "catalogue/PathHelpers.h"

// A full path and the text expected after StripToDirectory has cut it in place.
struct StripCase
{
    const char* path;
    const char* directory;
};

class StripToDirectoryTest : public testing::TestWithParam<StripCase>
{
};

// Everything after the last backslash is dropped and the backslash is kept. A path that ends in
// one is unchanged, and a path without one becomes empty.
TEST_P(StripToDirectoryTest, CutsBackToTheLastBackslash)
{
    std::string path = GetParam().path;
    StripToDirectory(path);
    EXPECT_EQ(path, GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StripToDirectoryTest,
    testing::Values(
        StripCase{"C:\\Program Files\\Tarsel\\TarselInstallUtility.exe", "C:\\Program Files\\Tarsel\\"},
        StripCase{"C:\\TarselInstallUtility.exe", "C:\\"},
        StripCase{"\\\\server\\share\\tools\\tiu.exe", "\\\\server\\share\\tools\\"},
        StripCase{"C:\\tools\\", "C:\\tools\\"},
        StripCase{"TarselInstallUtility.exe", ""},
        StripCase{"", ""}));

// The configuration file has the program's name with ".ini" instead of ".exe", in the same folder.
TEST(ConfigurationPath, IsTheFileBesideTheProgram)
{
    EXPECT_EQ(ConfigurationPathFromProgramPath("C:\\oxa\\tools\\TarselInstallUtility.exe"),
              "C:\\oxa\\tools\\TarselInstallUtility.ini");
}

// Without a directory part, the result is a bare file name.
TEST(ConfigurationPath, IsInTheCurrentDirectoryForABareProgramName)
{
    EXPECT_EQ(ConfigurationPathFromProgramPath("TarselInstallUtility.exe"),
              "TarselInstallUtility.ini");
}
