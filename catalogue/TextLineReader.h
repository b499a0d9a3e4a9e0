#pragma once

#include <cstdio>
#include <memory>
#include <string>

// Reads a text file in pieces the way the C run-time's text mode reads it on
// Windows, so that the configuration reader behaves the same on every
// platform it is built for:
// - a carriage return directly followed by a line feed is read as the line
//   feed alone (any other carriage return is an ordinary character);
// - a Ctrl+Z character (0x1A) ends the file;
// - each piece ends after its line feed or after kMaxPieceLength characters,
//   whichever comes first, so a longer line is returned in several pieces.
class CTextLineReader
{
public:
    // A 1024-character line buffer: at most 1023 characters per piece.
    static constexpr std::size_t kMaxPieceLength = 1023;

    explicit CTextLineReader(const std::string& path);

    CTextLineReader(const CTextLineReader&) = delete;
    CTextLineReader& operator=(const CTextLineReader&) = delete;

    // True when the file was opened.
    bool IsOpen() const;

    // Reads the next piece into piece. Returns false, with piece empty, when
    // nothing more could be read: at the end of the file or on a read error.
    bool ReadPiece(std::string& piece);

    // True when reading stopped on a read error rather than at the end.
    bool HasFailed() const;

private:
    static constexpr int kEndOfFile = -1;
    static constexpr int kCtrlZ = 0x1A;

    int NextCharacter();

    struct FileCloser
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::unique_ptr<std::FILE, FileCloser> file;
    bool atEnd = false;
    bool failed = false;
    // A character read ahead after a carriage return, or kEndOfFile.
    int lookahead = kEndOfFile;
    bool hasLookahead = false;
};
