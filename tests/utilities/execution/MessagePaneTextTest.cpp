// The message pane's text built from the pieces of a growing file is exactly
// the text of the whole file read so far, wherever the file is cut.
#include "utilities/CMessagePaneText.h"
#include "utilities/ResultFileText.h"

#include "tests/shared/AnsiStandIn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void Apply(std::string& pane, const CMessagePaneText::Edit& edit)
{
    ASSERT_LE(edit.retract, pane.size());
    pane.erase(pane.size() - edit.retract);
    pane += edit.append;
}

std::vector<std::string> Files()
{
    using namespace std::string_literals;
    return {
        "first line\r\nsecond line\r\n",
        "no line end at the end",
        "trailing blanks   \r\n\tand tabs\t\t\r\nnext\r\n",
        "\r\n\r\n  \r\nblank lines at the start\r\n\r\n\r\nand in the middle\r\n",
        "lone\rreturn\r\r\nand a return at the end\r",
        "nul\0byte in a line\r\n\0 line that starts with nul\r\n   \r\nafter\r\n"s,
        "\0\0\r\n\0\r\n  \r\n"s,
        "before ctrl-z\r\n\x1A" "after ctrl-z\r\n",
        "return then ctrl-z\r\x1A" "x",
        std::string(254, 'a') + "\r\n" + std::string(255, 'b') + "\r\n" + std::string(600, 'c') + " \r\n",
        std::string(254, 'd') + "\r" + "e\r\n",
        // A CR LF line that fills a piece to its last byte, then a line that
        // begins with a NUL byte in the next piece.
        std::string(254, 'f') + "\r\n" + "\0after the full piece\r\n"s,
        std::string(253, 'g') + "\r\n" + "\0one byte short of a full piece\r\n"s,
        "   \r\n   ",
        "line\n\nunix ends\n \n",
        // Beyond ASCII: Cyrillic and an emoji in UTF-8 ("Привет", "🔥"), with
        // and without a byte-order mark, code page 1252 ("München"), lines
        // of both, a mark that is cut short, long lines in pieces.
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82   \r\n\xF0\x9F\x94\xA5 fire\r\n\r\n  \xF0\x9F\x94\xA5",
        "\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\r\n\xEF\xBB\xBFsecond mark stays\r\n",
        "\xEF\xBB\xBF" + std::string(300, 'm') + "\r\n",
        "\xEF\xBB\r\nnot a mark\r\n",
        "M\xFCnchen \x80 5\r\n\xD0\x9F\xD1\x80\xD0\xB8\r\nM\xFC\r",
        [] {
            std::string lines;
            for (int i = 0; i < 300; ++i) lines += "\xD0\xB6";
            lines += "\r\n" + std::string(200, 'a');
            for (int i = 0; i < 100; ++i) lines += "\xF0\x9F\x94\xA5";
            return lines + " \r\n" + std::string(254, 'b') + "\xFC" + std::string(300, 'c') + "\r\n";
        }(),
    };
}

TEST(MessagePaneText, TwoPiecesCutAnywhereGiveTheWholeFilesText)
{
    for (const std::string& file : Files()) {
        for (std::size_t cut = 0; cut <= file.size(); ++cut) {
            CMessagePaneText text(Utf8FromCp1252);
            std::string pane;
            Apply(pane, text.Add(std::string_view(file).substr(0, cut)));
            ASSERT_EQ(pane, MessageTextFromFile(std::string_view(file).substr(0, cut), Utf8FromCp1252))
                << "file " << testing::PrintToString(file) << " cut at " << cut;
            Apply(pane, text.Add(std::string_view(file).substr(cut)));
            ASSERT_EQ(pane, MessageTextFromFile(file, Utf8FromCp1252))
                << "file " << testing::PrintToString(file) << " cut at " << cut;
        }
    }
}

TEST(MessagePaneText, ByteByByteEveryStepShowsTheFileSoFar)
{
    for (const std::string& file : Files()) {
        CMessagePaneText text(Utf8FromCp1252);
        std::string pane;
        for (std::size_t end = 1; end <= file.size(); ++end) {
            Apply(pane, text.Add(std::string_view(file).substr(end - 1, 1)));
            ASSERT_EQ(pane, MessageTextFromFile(std::string_view(file).substr(0, end), Utf8FromCp1252))
                << "file " << testing::PrintToString(file) << " up to " << end;
        }
    }
}

TEST(MessagePaneText, LongLogCostsOnlyWhatIsAddedAndResetStartsAgain)
{
    CMessagePaneText text(Utf8FromCp1252);
    std::string pane;
    std::string file;
    for (int line = 0; line < 2000; ++line) {
        const std::string added = "line " + std::to_string(line) + " of the burn   \r\n";
        file += added;
        const CMessagePaneText::Edit edit = text.Add(added);
        // Only the new line travels, not the text before it.
        EXPECT_LT(edit.append.size(), added.size() + 4);
        Apply(pane, edit);
    }
    EXPECT_EQ(pane, MessageTextFromFile(file, Utf8FromCp1252));

    text.Reset();
    std::string fresh;
    Apply(fresh, text.Add("rewritten\r\n"));
    EXPECT_EQ(fresh, " rewritten\r\n");
}

TEST(MessagePaneText, EachLineReadsAsItWasWrittenAndAnAnsiLineAsItAlwaysDid)
{
    struct Case {
        const char* name;
        std::string file;
        std::string pane;
    } cases[] = {
        {"Cyrillic and an emoji", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xF0\x9F\x94\xA5\r\n",
         " \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xF0\x9F\x94\xA5\r\n"},
        {"a byte-order mark", "\xEF\xBB\xBF" "first\r\n", " first\r\n"},
        {"code page 1252", "Gr\xFC\xDF" "e \x93" "aus\x94 M\xFCnchen\r\n",
         " Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x9C" "aus\xE2\x80\x9D M\xC3\xBCnchen\r\n"},
        {"lines of both", "\xC3\xBC\r\n\xFC\r\n", " \xC3\xBC\r\n \xC3\xBC\r\n"},
        // A line of 300 umlauts in code page 1252 falls into the pieces it
        // always did: 255 characters, then 45.
        {"a long line in code page 1252", std::string(300, '\xE4') + "\r\n",
         " " + [] { std::string a; for (int i = 0; i < 255; ++i) a += "\xC3\xA4"; return a; }() + "\r\n " +
             [] { std::string a; for (int i = 0; i < 45; ++i) a += "\xC3\xA4"; return a; }() + "\r\n"},
    };
    for (const Case& c : cases) {
        CMessagePaneText text(Utf8FromCp1252);
        EXPECT_EQ(text.Add(c.file).append, c.pane) << c.name;
        EXPECT_EQ(MessageTextFromFile(c.file, Utf8FromCp1252), c.pane) << c.name;
    }

    // The unfinished line is shown as it stands, and taken back whole when
    // the rest of it comes: a character cut by a write is never shown cut
    // once the line is complete.
    CMessagePaneText text(Utf8FromCp1252);
    std::string pane;
    Apply(pane, text.Add("\xD0\x9F\xD1"));
    Apply(pane, text.Add("\x80\xD0\xB8\r"));
    Apply(pane, text.Add("\n"));
    EXPECT_EQ(pane, " \xD0\x9F\xD1\x80\xD0\xB8\r\n");
}

}  // namespace
