// Feeds arbitrary bytes to the configuration reader as the file, with an
// arbitrary device type, and checks after every reading what must hold for
// any file: a file that is not UTF-8 is read through a stand-in for the ANSI
// code page, so every text read must be UTF-8. The same bytes are also given
// to the reader as a text that is not UTF-8, which it must survive.
//
// Input: the device type, a zero byte, then the file's bytes. An input
// without a zero byte is all file, read with an empty device type.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "catalogue/CUtilityCatalogue.h"
#include "tests/shared/AnsiStandIn.h"
#include "tests/catalogue/CatalogueInvariants.h"

namespace
{

// One file for the whole run of this process, removed at its end.
class FuzzFile
{
public:
    FuzzFile()
        : path((std::filesystem::temp_directory_path() /
                ("tarsel-catalogue-fuzz-" + std::to_string(std::random_device{}()) + ".ini"))
                   .string())
    {
    }
    ~FuzzFile() { std::remove(path.c_str()); }

    void Write(const std::uint8_t* data, std::size_t size) const
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::abort();
        }
    }

    const std::string path;
};

void Check(const CUtilityCatalogue& catalogue, const char* reading)
{
    const std::string violation = FindCatalogueInvariantViolation(catalogue);
    if (!violation.empty())
    {
        std::fprintf(stderr, "after %s: %s\n", reading, violation.c_str());
        std::abort();
    }
}

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzFile file;
    static const auto catalogue = std::make_unique<CUtilityCatalogue>();

    std::string deviceType;
    const std::uint8_t* contents = data;
    std::size_t contentsSize = size;
    for (std::size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
        {
            deviceType.assign(reinterpret_cast<const char*>(data), i);
            contents = data + i + 1;
            contentsSize = size - i - 1;
            break;
        }
    }
    file.Write(contents, contentsSize);

    // The catalogue kept from earlier inputs must read exactly like a new one.
    if (catalogue->Read(file.path, deviceType, Utf8FromLatin1) != 1)
        Fail("a readable file was reported unreadable");
    Check(*catalogue, "reading for the device type");
    const auto fresh = std::make_unique<CUtilityCatalogue>();
    if (fresh->Read(file.path, deviceType, Utf8FromLatin1) != 1)
        Fail("a readable file was reported unreadable");
    if (std::memcmp(fresh->entries, catalogue->entries, sizeof fresh->entries) != 0 ||
        std::memcmp(fresh->systemPath, catalogue->systemPath, sizeof fresh->systemPath) != 0 ||
        std::memcmp(fresh->deviceTypes, catalogue->deviceTypes, sizeof fresh->deviceTypes) != 0 ||
        fresh->operationCount != catalogue->operationCount ||
        fresh->packageCount != catalogue->packageCount ||
        fresh->deviceTypeCount != catalogue->deviceTypeCount)
        Fail("a reading depends on an earlier reading");
    for (int i = 0; i < fresh->packageCount; ++i)
    {
        if (fresh->packages[i] != catalogue->packages[i])
            Fail("a package depends on an earlier reading");
    }

    // The same file read for no device type: the same entries, none applies.
    const auto withoutDevice = std::make_unique<CUtilityCatalogue>();
    if (withoutDevice->Read(file.path, std::string(), Utf8FromLatin1) != 1)
        Fail("a readable file was reported unreadable");
    Check(*withoutDevice, "reading for no device type");
    if (withoutDevice->operationCount != catalogue->operationCount ||
        withoutDevice->packageCount != catalogue->packageCount ||
        withoutDevice->deviceTypeCount != catalogue->deviceTypeCount)
        Fail("the counts depend on the device type");
    for (int i = 0; i < withoutDevice->operationCount; ++i)
    {
        if (withoutDevice->entries[i].enabled)
            Fail("an operation applies to an empty device type");
    }

    // Every display name that was read finds an entry; looking up arbitrary
    // names must stay within the table.
    for (int i = 0; i < catalogue->operationCount; ++i)
    {
        std::string programName;
        // No value read from a file can hold a blank.
        std::string directory = " unset";
        if (catalogue->entries[i].displayName[0] == '\0')
            continue;
        catalogue->FindOperation(catalogue->entries[i].displayName, programName, directory);
        if (directory == " unset")
            Fail("a display name that was read finds no entry");
    }
    std::string programName;
    std::string directory;
    catalogue->FindOperation(deviceType, programName, directory);

    // Bytes that are not UTF-8, given as the text: nothing is converted, and
    // the cuts between characters meet stray and cut sequences.
    static const auto raw = std::make_unique<CUtilityCatalogue>();
    raw->ReadText(std::string_view(reinterpret_cast<const char*>(contents), contentsSize), deviceType);
    return 0;
}
