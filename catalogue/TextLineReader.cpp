#include "catalogue/TextLineReader.h"

namespace
{

// A byte that continues a UTF-8 character rather than starting one.
bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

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
            (atEnd || position >= text.size() || !IsContinuationByte(text[position])))
            break;
        const int byte = NextByte();
        if (byte == kEndOfText)
            break;
        piece.push_back(static_cast<char>(byte));
        if (!IsContinuationByte(static_cast<char>(byte)))
            ++characters;
        if (byte == '\n')
            break;
    }
    return !piece.empty();
}
