// The message pane's text (UTF-8), built piece by piece as the message file
// grows, with exactly the result of formatting the whole file read so far
// (MessageTextFromFile): each line with one leading blank, trailing white
// space dropped, blank lines adding nothing except at the very start.
//
// The file's lines are decoded one at a time, once each is complete (see
// history/LogText.h): a line's bytes are held until its line feed, and the
// unfinished last line is shown decoded as it stands. A line of ASCII
// characters only reads the same in UTF-8 and in the ANSI code page, so its
// full pieces are formatted at once; a line with other characters is held
// whole until it ends.
//
// The work per addition is proportional to the bytes added (and, while a
// line with other than ASCII characters is unfinished, to that line).
// Trailing white space is the only part of the text that later lines can
// take back, so the text is kept as a stable part (the pane's, never sent
// again) and a short volatile end: white space that a later line may trim,
// and the formatted last line while it is unfinished.
#pragma once

#include "history/LogText.h"

#include <cstddef>
#include <string>
#include <string_view>

class CMessagePaneText {
public:
    // How the pane's text changes: drop the last `retract` bytes of its
    // text (a whole number of characters: what an earlier change added at
    // its end), then add `append`.
    struct Edit {
        std::size_t retract = 0;
        std::string append;
    };

    // `fromAnsi` reads the lines that are not UTF-8.
    explicit CMessagePaneText(FromAnsiCodePage fromAnsi);

    // Takes the next bytes of the file; returns the change to the text.
    Edit Add(std::string_view bytes);

    // Starts again with an empty text, as for a file read from its beginning.
    void Reset();

private:
    void AddToLine(char c, std::string& newlyStable);
    // Formats the held bytes, a whole line or a full piece of ASCII
    // characters, onto the volatile end and moves what became stable to
    // `newlyStable`.
    void CommitLine(std::string& newlyStable);
    // The volatile end as shown: the trailing white space with the
    // unfinished line formatted onto it.
    std::string ShownVolatile() const;

    FromAnsiCodePage m_fromAnsi;
    // Formatted text after the last character that can no longer change:
    // white space only.
    std::string m_tail;
    // The bytes of the unfinished line not yet formatted (a carriage return
    // before a line feed is not part of it).
    std::string m_line;
    // m_line holds ASCII characters only.
    bool m_lineIsAscii = true;
    // Nothing but the beginning of a byte-order mark has come yet (it is
    // held in m_line).
    bool m_atStart = true;
    // The last byte was a carriage return: dropped when a line feed follows.
    bool m_pendingReturn = false;
    // A Ctrl+Z ended the file: nothing after it counts.
    bool m_ended = false;
    // Bytes of the volatile end the pane shows now.
    std::size_t m_shownVolatile = 0;
};
