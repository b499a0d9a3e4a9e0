// Looking at and reading files that their writers may still hold open: the
// result files of a running program, the launch records of other copies of
// the tool. Nothing here disturbs a writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

// What a look at a file's attributes tells: whether it is there (a folder
// is not), and its size and last write time. Much cheaper than opening it.
struct FileStamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::uint64_t writeTime = 0;

    bool operator==(const FileStamp& other) const
    {
        return exists == other.exists && size == other.size && writeTime == other.writeTime;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

FileStamp StampOf(const std::wstring& path);

// The content of a file (its first `limit` bytes and at most one read more),
// or nothing when it cannot be opened. It is opened with every kind of
// sharing, so that its writer is never disturbed.
std::optional<std::string> ReadFileInUse(const std::wstring& path,
                                         std::size_t limit = std::numeric_limits<std::size_t>::max());
