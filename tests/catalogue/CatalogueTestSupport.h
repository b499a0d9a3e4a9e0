#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/shared/AnsiStandIn.h"
#include "CatalogueInvariants.h"
#include "CatalogueTestFiles.h"
#include "catalogue/CUtilityCatalogue.h"

// The value a one-line configuration stored: the first field of the line
// that holds one (system path, second device type, package, entry directory,
// entry program).
inline std::string StoredValue(const CUtilityCatalogue& read)
{
    if (read.systemPath[0] != '\0')
        return read.systemPath;
    if (read.deviceTypeCount > 1)
        return read.deviceTypes[1];
    if (read.packageCount > 0)
        return read.packages[0];
    if (read.entries[0].directory[0] != '\0')
        return read.entries[0].directory;
    return read.entries[0].programName;
}

// A fresh catalogue for each test (it is large, so it lives on the heap), and
// the checks that every reading must pass.
class CatalogueTest : public testing::Test
{
protected:
    CUtilityCatalogue& catalogue() { return *catalogueStorage; }

    // Reads a fixture and checks the catalogue's invariants afterwards.
    int ReadFixture(const std::string& name, const std::string& deviceType)
    {
        return ReadPath(FixturePath(name), deviceType);
    }

    // Reads the given bytes as a configuration file.
    int ReadText(const std::string& contents, const std::string& deviceType)
    {
        CTemporaryConfigurationFile file(contents);
        return ReadPath(file.Path(), deviceType);
    }

    int ReadPath(const std::string& path, const std::string& deviceType)
    {
        const int result = catalogue().Read(path, deviceType, Utf8FromLatin1);
        EXPECT_EQ(FindCatalogueInvariantViolation(catalogue()), "");
        return result;
    }

    // Flags of the entries in use, one character '0' or '1' per entry.
    std::string EnabledFlags()
    {
        std::string flags;
        for (int i = 0; i < catalogue().operationCount; ++i)
            flags += catalogue().entries[i].enabled ? '1' : '0';
        return flags;
    }

private:
    std::unique_ptr<CUtilityCatalogue> catalogueStorage = std::make_unique<CUtilityCatalogue>();
};
