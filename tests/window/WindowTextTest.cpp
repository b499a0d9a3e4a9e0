// The window layer's texts on real windows from a real template: every
// script reaches the controls and comes back whole (UTF-8 inside the
// program), the message box shows its text and caption whole, a fitted
// status text gives way by whole characters, and the rich edit control's
// count of characters is the control's own.
#include "controls/CStatusDisplay.h"
#include "resources/resource.h"
#include "shared/SystemLibrary.h"
#include "window/AppContext.h"
#include "window/AppMessageBox.h"
#include "window/ComboBox.h"
#include "window/DialogBase.h"
#include "window/RichEditControl.h"
#include "window/TextConversion.h"
#include "window/UniqueHandle.h"

#include "ModalRunner.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// Texts in UTF-8. The PC's ANSI code page (1252 here) has the umlauts only.
const std::string kUmlauts = "M\xC3\xBCnchen \xC3\x84rger";
const std::string kCyrillic = "\xD0\xA3\xD1\x81\xD1\x82\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBA\xD0\xB0";  // 9 letters
const std::string kJapanese = "\xE8\xA8\xAD\xE5\xAE\x9A";                                                  // 2 ideographs
const std::string kEmoji = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units

// What a window holds, read with the wide function, in UTF-8.
std::string WideText(HWND window) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8FromWide(text);
}

// The Utilities window's template with the window layer's controls on it:
// the message pane, the status line and the version list.
class TextsDialog : public win::CDialogBase {
public:
    TextsDialog() : CDialogBase(IDD_UTILITIES) {}
    win::CRichEditControl pane;
    CStatusDisplay status;
    win::CComboBox versions;
    win::CControl label;

protected:
    BOOL OnInitDialog() override {
        Bind(pane, IDC_MESSAGES);
        Bind(status, IDC_STATUS);
        Bind(versions, IDC_VERSION_LIST);
        Bind(label, IDC_VERSION_LABEL);
        return TRUE;
    }
};

class WindowTextTest : public ::testing::Test {
protected:
    // The pane's class comes with its library.
    const win::UniqueModule paneLibrary{LoadSystemLibrary(win::CRichEditControl::kLibraryName)};
    TextsDialog dialog;
};

TEST_F(WindowTextTest, TextsOfEveryScriptReachTheControlsAndComeBack) {
    ASSERT_TRUE(paneLibrary);
    ui::RunModal(dialog, [&](HWND) {
        for (const std::string& text : {kUmlauts, kCyrillic, kJapanese, kEmoji + " " + kCyrillic}) {
            dialog.label.SetText(text);
            EXPECT_EQ(WideText(dialog.label.GetHwnd()), text);
            EXPECT_EQ(dialog.label.GetText(), text);
            const int index = dialog.versions.AddString(text);
            ASSERT_GE(index, 0) << text;
            EXPECT_EQ(dialog.versions.GetItemText(index), text);
            dialog.versions.SetCurSel(-1);
            EXPECT_EQ(dialog.versions.SelectString(text), index) << text;
            EXPECT_EQ(dialog.versions.GetSelectedText(), text);
        }
    });
}

// The message box: its caption (the application's name) and its text whole.
TEST_F(WindowTextTest, TheMessageBoxShowsItsTextAndCaptionWhole) {
    const std::string appName = win::CAppContext::GetAppName();
    struct RestoredName {
        std::string name;
        ~RestoredName() { win::CAppContext::SetAppName(name); }
    } restored{appName};
    win::CAppContext::SetAppName(kCyrillic);
    const std::string text = kUmlauts + "\n" + kJapanese + " " + kEmoji;
    int answer = 0;
    std::thread shown([&] { answer = win::AppMessageBox(text, MB_OK); });
    const ui::MessageBoxInfo box = ui::WaitForMessageBox();
    ASSERT_NE(box.hwnd, nullptr);
    EXPECT_EQ(WideText(box.hwnd), kCyrillic);
    std::string shownText;
    for (HWND child = ::GetWindow(box.hwnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[32] = L"";
        ::GetClassNameW(child, className, 32);
        if (std::wstring(className) == L"Static" && !WideText(child).empty()) shownText = WideText(child);
    }
    EXPECT_EQ(shownText, text);
    ui::AnswerMessageBox(box.hwnd, IDOK);
    shown.join();
    EXPECT_EQ(answer, IDOK);
}

// A fitted status text whose value is too long gives way at the end of the
// value by whole characters (an emoji is one, though it takes two UTF-16
// units); one that fits is shown whole.
TEST_F(WindowTextTest, AFittedTextGivesWayByWholeCharacters) {
    std::string value;
    for (int i = 0; i < 12; ++i) value += kCyrillic + kEmoji + kJapanese;
    ui::RunModal(dialog, [&](HWND) {
        dialog.status.SetFittedText("Head ", kCyrillic + kEmoji, " tail");
        EXPECT_EQ(WideText(dialog.status.GetHwnd()), "Head " + kCyrillic + kEmoji + " tail");

        dialog.status.SetFittedText("Head ", value, " tail");
        const std::string shown = WideText(dialog.status.GetHwnd());
        const std::string ending = "... tail";
        ASSERT_GT(shown.size(), 5 + ending.size());
        EXPECT_EQ(shown.substr(0, 5), "Head ");
        EXPECT_EQ(shown.substr(shown.size() - ending.size()), ending);
        const std::string start = shown.substr(5, shown.size() - 5 - ending.size());
        EXPECT_FALSE(start.empty());
        EXPECT_LT(start.size(), value.size());
        EXPECT_EQ(value.compare(0, start.size(), start), 0) << "not the start of the value: " << start;
    });
}

// The pane counts a character as UTF-16 counts it (an emoji twice), and a
// line end once, whether CR LF, CR or LF: the count of a text is what the
// control adds for it and what it takes back.
TEST_F(WindowTextTest, ThePaneCountsCharactersAsTheControlCountsThem) {
    ASSERT_TRUE(paneLibrary);
    struct Case {
        std::string text;
        std::size_t count;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\r\nb\r\n", 4},
        {"a\rb\r", 4},
        {"a\nb\n", 4},
        {"\r\n\r\n\n\r", 4},
        {kUmlauts, 13},
        {kCyrillic, 9},
        {kJapanese, 2},
        {kEmoji, 2},
        {kCyrillic + "\r\n" + kEmoji + "\n" + kJapanese + "\r" + kUmlauts, 9 + 1 + 2 + 1 + 2 + 1 + 13},
    };
    ui::RunModal(dialog, [&](HWND) {
        const std::string head = "head\r\n";
        for (const Case& c : cases) {
            EXPECT_EQ(win::CRichEditControl::CharacterCount(c.text), c.count) << c.text;
            dialog.pane.ReplaceEnd(dialog.pane.GetLength(), head);
            ASSERT_EQ(dialog.pane.GetLength(), 5u);
            dialog.pane.ReplaceEnd(0, c.text);
            EXPECT_EQ(dialog.pane.GetLength(), 5 + c.count) << c.text;
            EXPECT_EQ(ui::WithCrLf(WideText(dialog.pane.GetHwnd())), ui::WithCrLf(head + c.text)) << c.text;
            // Taken back by its count, the text goes exactly.
            dialog.pane.ReplaceEnd(win::CRichEditControl::CharacterCount(c.text), kCyrillic);
            EXPECT_EQ(ui::WithCrLf(WideText(dialog.pane.GetHwnd())), ui::WithCrLf(head + kCyrillic)) << c.text;
        }
    });
}

}  // namespace
