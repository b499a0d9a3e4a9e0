// The message pane's text built from the pieces of a growing file is exactly
// the text of the whole file read so far, wherever the file is cut.
#include "utilities/CMessagePaneText.h"
#include "utilities/ResultFileText.h"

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
    };
}

TEST(MessagePaneText, TwoPiecesCutAnywhereGiveTheWholeFilesText)
{
    for (const std::string& file : Files()) {
        for (std::size_t cut = 0; cut <= file.size(); ++cut) {
            CMessagePaneText text;
            std::string pane;
            Apply(pane, text.Add(std::string_view(file).substr(0, cut)));
            ASSERT_EQ(pane, MessageTextFromFile(std::string_view(file).substr(0, cut)))
                << "file " << testing::PrintToString(file) << " cut at " << cut;
            Apply(pane, text.Add(std::string_view(file).substr(cut)));
            ASSERT_EQ(pane, MessageTextFromFile(file)) << "file " << testing::PrintToString(file) << " cut at " << cut;
        }
    }
}

TEST(MessagePaneText, ByteByByteEveryStepShowsTheFileSoFar)
{
    for (const std::string& file : Files()) {
        CMessagePaneText text;
        std::string pane;
        for (std::size_t end = 1; end <= file.size(); ++end) {
            Apply(pane, text.Add(std::string_view(file).substr(end - 1, 1)));
            ASSERT_EQ(pane, MessageTextFromFile(std::string_view(file).substr(0, end)))
                << "file " << testing::PrintToString(file) << " up to " << end;
        }
    }
}

TEST(MessagePaneText, LongLogCostsOnlyWhatIsAddedAndResetStartsAgain)
{
    CMessagePaneText text;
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
    EXPECT_EQ(pane, MessageTextFromFile(file));

    text.Reset();
    std::string fresh;
    Apply(fresh, text.Add("rewritten\r\n"));
    EXPECT_EQ(fresh, " rewritten\r\n");
}

}  // namespace
