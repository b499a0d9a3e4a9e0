#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reads a configuration's text in pieces the way the C run-time's text mode
// reads a file on Windows, so that the configuration reader behaves the same
// on every platform it is built for:
// - a carriage return directly followed by a line feed is read as the line
//   feed alone (any other carriage return is an ordinary character);
// - a Ctrl+Z character (0x1A) ends the text;
// - each piece ends after its line feed or after kMaxPieceLength characters,
//   whichever comes first, so a longer line is returned in several pieces.
// The text is UTF-8, and a character is counted once whatever its bytes, so
// that a file in the ANSI code page (a byte a character) is cut into the
// same pieces as it always was, and no piece ends inside a character.
class CTextLineReader
{
public:
    // A 1024-character line buffer: at most 1023 characters per piece.
    static constexpr std::size_t kMaxPieceLength = 1023;

    // Reads `text`, which must outlive the reader.
    explicit CTextLineReader(std::string_view text);

    CTextLineReader(const CTextLineReader&) = delete;
    CTextLineReader& operator=(const CTextLineReader&) = delete;

    // Reads the next piece into piece. Returns false, with piece empty, when
    // nothing more is left.
    bool ReadPiece(std::string& piece);

private:
    static constexpr int kEndOfText = -1;
    static constexpr char kCtrlZ = 0x1A;

    // The next byte with the carriage return of a CR LF dropped, or
    // kEndOfText.
    int NextByte();

    std::string_view text;
    std::size_t position = 0;
    bool atEnd = false;
};
