/*
 * Cuts a string view into pieces one byte at a time. NextByte drops the carriage return of a CR LF
 * and stops at Ctrl+Z or at the text's end, setting atEnd so every later call ends too. ReadPiece
 * gathers those bytes until a line feed or a full count of characters.
 */
#include "catalogue/TextLineReader.h"

#include "shared/Utf8Text.h"

CTextLineReader::CTextLineReader(std::string_view text) : text(text)
{
}

int CTextLineReader::NextByte()
{
    if (atEnd || position >= text.size())
    {
        atEnd = true;
        return kEndOfText;
    }
    char byte = text[position++];
    // A carriage return as the very last byte has nothing after it and stays an ordinary
    // character; "a\r\nb" reads as 'a', '\n', 'b'.
    if (byte == '\r' && position < text.size() && text[position] == '\n')
        byte = text[position++];
    if (byte == kCtrlZ)
    {
        atEnd = true;
        return kEndOfText;
    }
    return static_cast<unsigned char>(byte);
}

bool CTextLineReader::ReadPiece(std::string& piece)
{
    piece.clear();
    std::size_t characters = 0;
    for (;;)
    {
        // A full piece takes the rest of its last character, and no more.
        if (characters == kMaxPieceLength &&
            (atEnd || position >= text.size() || !IsUtf8ContinuationByte(text[position])))
            break;
        const int byte = NextByte();
        if (byte == kEndOfText)
            break;
        piece.push_back(static_cast<char>(byte));
        // Only lead bytes count, so a 1023rd character of three bytes still brings its two
        // continuation bytes into the piece.
        if (!IsUtf8ContinuationByte(static_cast<char>(byte)))
            ++characters;
        if (byte == '\n')
            break;
    }
    return !piece.empty();
}
