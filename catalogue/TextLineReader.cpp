#include "catalogue/TextLineReader.h"

CTextLineReader::CTextLineReader(const std::string& path)
    // Binary mode: the text-mode translation is done here, identically on
    // every platform.
    : file(std::fopen(path.c_str(), "rb"))
{
    atEnd = !file;
}

bool CTextLineReader::IsOpen() const
{
    return file != nullptr;
}

bool CTextLineReader::HasFailed() const
{
    return failed;
}

int CTextLineReader::NextCharacter()
{
    if (atEnd)
        return kEndOfFile;

    int character;
    if (hasLookahead)
    {
        hasLookahead = false;
        character = lookahead;
    }
    else
    {
        character = std::fgetc(file.get());
    }

    if (character == '\r')
    {
        const int next = std::fgetc(file.get());
        if (next == '\n')
            character = '\n';
        else
        {
            lookahead = next;
            hasLookahead = true;
        }
    }

    if (character == EOF || character == kCtrlZ)
    {
        atEnd = true;
        failed = std::ferror(file.get()) != 0;
        return kEndOfFile;
    }
    return character;
}

bool CTextLineReader::ReadPiece(std::string& piece)
{
    piece.clear();
    while (piece.size() < kMaxPieceLength)
    {
        const int character = NextCharacter();
        if (character == kEndOfFile)
            break;
        piece.push_back(static_cast<char>(character));
        if (character == '\n')
            break;
    }
    return !piece.empty();
}
