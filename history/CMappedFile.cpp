/*
 * Maps a whole file read-only, so Text() returns its bytes as a string_view over the mapping. Open
 * first releases any earlier view, mapping and handle and clears the size and error, so an object
 * can be opened again.
 */
#include "history/CMappedFile.h"

bool CMappedFile::Open(const std::wstring& path) {
    m_view.reset();
    m_mapping.reset();
    m_size = 0;
    m_error = ERROR_SUCCESS;
    m_file.reset(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!m_file) {
        m_error = ::GetLastError();
        return false;
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(m_file.get(), &size)) {
        m_error = ::GetLastError();
        return false;
    }
    // A zero-length file cannot be mapped, so it opens with no mapping, and Text() is empty.
    if (size.QuadPart == 0) return true;  // nothing to map
    // Only reached in a build whose address space cannot hold the file's size in one view.
    if (static_cast<unsigned long long>(size.QuadPart) > static_cast<unsigned long long>(SIZE_MAX)) {
        m_error = ERROR_FILE_TOO_LARGE;
        return false;
    }
    m_mapping.reset(::CreateFileMappingW(m_file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!m_mapping) {
        m_error = ::GetLastError();
        return false;
    }
    // The size taken now: bytes appended later lie outside the mapping.
    m_view.reset(::MapViewOfFile(m_mapping.get(), FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(size.QuadPart)));
    if (!m_view) {
        m_error = ::GetLastError();
        return false;
    }
    m_size = static_cast<size_t>(size.QuadPart);
    return true;
}
