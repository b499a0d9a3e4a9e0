// A file's bytes seen through a read-only mapping: a long history file is
// read without a copy on the heap. The file is opened sharing reading,
// writing and deleting, so the writer can append while it is open.
#pragma once

#include "window/UniqueHandle.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

class CMappedFile {
public:
    CMappedFile() = default;
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // Opens and maps `path`. False on failure, with the system's error code
    // in Error(). An empty file opens, with no bytes.
    bool Open(const std::wstring& path);
    std::string_view Text() const { return std::string_view(static_cast<const char*>(m_view.get()), m_size); }
    DWORD Error() const { return m_error; }

private:
    struct ViewTraits {
        static const void* Invalid() noexcept { return nullptr; }
        static bool IsValid(const void* view) noexcept { return view != nullptr; }
        static void Close(const void* view) noexcept { ::UnmapViewOfFile(view); }
    };

    win::UniqueHandleKernel m_file;
    win::UniqueHandleKernel m_mapping;
    win::UniqueHandle<const void*, ViewTraits> m_view;
    size_t m_size = 0;
    DWORD m_error = ERROR_SUCCESS;
};
