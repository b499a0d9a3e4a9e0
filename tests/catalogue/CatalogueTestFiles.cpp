#include "CatalogueTestFiles.h"

#include <cstdio>
#include <stdexcept>

#include <gtest/gtest.h>

std::string FixturePath(const std::string& name)
{
    return std::string(TARSEL_CATALOGUE_FIXTURES) + name;
}

CTemporaryConfigurationFile::CTemporaryConfigurationFile(const std::string& contents)
{
    // Each test may run in its own process at the same time as others, so
    // the name carries the test's name as well as a running number.
    static int fileNumber = 0;
    std::string testName = "test";
    if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info())
        testName = std::string(test->test_suite_name()) + "." + test->name();
    for (char& character : testName)
    {
        if (character == '/')
            character = '_';
    }
    path = testing::TempDir() + "tarsel-catalogue-" + testName + "-" +
           std::to_string(++fileNumber) + ".ini";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot create " + path);
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        throw std::runtime_error("cannot write " + path);
}

CTemporaryConfigurationFile::~CTemporaryConfigurationFile()
{
    std::remove(path.c_str());
}
