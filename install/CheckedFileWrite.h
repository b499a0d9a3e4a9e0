// Writing a small file that later work depends on, and making sure it holds
// what was written: the file is written, closed, then read back and
// compared. A short write (a full disk), a failed close, and a file that
// reads back empty or different all count as not written, so the caller
// does not go on as if the file were there.
#pragma once

#include <string>

struct CheckedWrite {
    enum class Result {
        Written,     // the file holds exactly the content
        NotOpened,   // it could not be created or replaced
        NotWritten,  // it was opened, but does not hold the content
    };
    Result result = Result::Written;
    // Why not, a full sentence (the system's text or what the check found);
    // empty when written.
    std::string reason;
};

// Creates or replaces `path` (UTF-8, opened by its wide form) with exactly
// the bytes of `content` (no line-end translation, no byte-order mark: a
// UTF-8 text is written as its bytes), closes it and reads it back.
CheckedWrite WriteCheckedFile(const std::string& path, const std::string& content);
