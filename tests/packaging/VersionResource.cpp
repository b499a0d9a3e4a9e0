/*
 * Reads a program file's version resource into a VersionResource. It sizes and loads the raw
 * block, reads the fixed binary version numbers through the root query "\" and formats them as
 * dotted four-part strings, then takes the first language and code-page pair from the translation
 * table and looks up a fixed list of named strings in that language's string block. Any failing
 * step returns what has been filled so far; `found` becomes true only once the fixed part has been
 * read.
 */
#include "VersionResource.h"

#include "window/TextConversion.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace testenv {
namespace {

std::string FourPartVersion(DWORD high, DWORD low) {
    char text[64];
    std::snprintf(text, sizeof text, "%lu.%lu.%lu.%lu", static_cast<unsigned long>(HIWORD(high)),
                  static_cast<unsigned long>(LOWORD(high)), static_cast<unsigned long>(HIWORD(low)),
                  static_cast<unsigned long>(LOWORD(low)));
    return text;
}

}  // namespace

VersionResource ReadVersionResource(const std::string& path) {
    VersionResource result;
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(WideFromUtf8(path).c_str(), &ignored);
    // A size of zero means the file has no version resource or could not be read, so `found` stays
    // false.
    if (size == 0) return result;
    std::vector<char> data(size);
    if (!::GetFileVersionInfoW(WideFromUtf8(path).c_str(), 0, size, data.data())) return result;

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || fixed == nullptr)
        return result;
    result.found = true;
    result.fileVersion = FourPartVersion(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    result.productVersion = FourPartVersion(fixed->dwProductVersionMS, fixed->dwProductVersionLS);

    struct Translation {
        WORD language;
        WORD codePage;
    }* translations = nullptr;
    // The length check makes sure at least one whole pair exists before translations[0] is read;
    // only that first pair is used.
    if (!::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                          &length) ||
        length < sizeof(Translation))
        return result;
    // Language and code page are written as four lowercase hex digits each, so language 0x0409
    // with code page 0x04b0 gives "\StringFileInfo\040904b0\".
    char block[64];
    std::snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\", translations[0].language,
                  translations[0].codePage);
    for (const char* name : {"CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
                             "OriginalFilename", "ProductName", "ProductVersion"}) {
        wchar_t* value = nullptr;
        // A name missing from the block leaves no entry, and reading it from the map with
        // operator[] then yields an empty string.
        if (::VerQueryValueW(data.data(), WideFromUtf8(std::string(block) + name).c_str(),
                             reinterpret_cast<void**>(&value), &length) &&
            value != nullptr && length > 0)
            result.texts[name] = Utf8FromWide(value);
    }
    return result;
}

}  // namespace testenv
