// The message pane's text, built piece by piece as the message file grows,
// with exactly the result of formatting the whole file read so far
// (MessageTextFromFile): each line with one leading blank, trailing white
// space dropped, blank lines adding nothing except at the very start.
//
// The work per addition is proportional to the bytes added. Trailing white
// space is the only part of the text that later lines can take back, so the
// text is kept as a stable part (the pane's, never sent again) and a short
// volatile end: white space that a later line may trim, and the formatted
// last line while it is unfinished.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CMessagePaneText {
public:
    // How the pane's text changes: drop `retract` characters from its end,
    // then add `append`.
    struct Edit {
        std::size_t retract = 0;
        std::string append;
    };

    // Takes the next bytes of the file; returns the change to the text.
    Edit Add(std::string_view bytes);

    // Starts again with an empty text, as for a file read from its beginning.
    void Reset();

private:
    void AddToPiece(char c, std::string& newlyStable);
    // Formats a finished piece onto the volatile end and moves what became
    // stable to `newlyStable`.
    void CommitPiece(std::string& newlyStable);
    // The volatile end as shown: the trailing white space with the
    // unfinished piece formatted onto it.
    std::string ShownVolatile() const;

    // Formatted text after the last character that can no longer change:
    // white space only.
    std::string m_tail;
    // The unfinished last piece (a carriage return before a line feed is not part of it).
    std::string m_piece;
    // The last byte was a carriage return: dropped when a line feed follows.
    bool m_pendingReturn = false;
    // A Ctrl+Z ended the file: nothing after it counts.
    bool m_ended = false;
    // Length of the volatile end the pane shows now.
    std::size_t m_shownVolatile = 0;
};
