// The edit control: text, WM_GETTEXT's buffer, EM_SETSEL clamping, the
// selection by mouse and keyboard, typing, cut, copy and paste, scrolling.
#include <cstring>

#include "platform_fixture.h"

namespace kestrune::platformtest {
namespace {

class EditTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // ES_RIGHT makes the text hug the right edge, which is what XOf's arithmetic assumes. Control
    // id 44 is the id later read back from the parent's WM_COMMAND.
    edit_ = Child("EDIT", "", WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT, 135, 0, 315, 22, 44, WS_EX_CLIENTEDGE);
  }
  // Each accessor sends its own EM_GETSEL with out-pointers and keeps one of the two values, so a
  // check reads the state at the moment it runs.
  DWORD SelStart() {
    DWORD s = 0, e = 0;
    SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    return s;
  }
  DWORD SelEnd() {
    DWORD s = 0, e = 0;
    SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    return e;
  }
  // x of the boundary before character i, in the edit's client coordinates.
  int XOf(std::size_t i) {
    // Every character is taken to be as wide as "0" in the edit's current font. Only digit texts
    // and "." are measured here.
    const platform::FontDesc f = platform::GetControlState(edit_).font;
    const int w = platform::ActiveBackend().TextWidth(f, "0");
    RECT c;
    GetClientRect(edit_, &c);
    const int len = static_cast<int>(Text(edit_).size());
    // With right alignment the text ends 2 pixels inside the client's right edge, so its left end
    // is that point minus len·w. For example, with right 311, len 6 and w 8, the text spans
    // 261..309 and XOf(1) is 1+261+8 = 270. len is read now, so call this after the text is set.
    return 1 + (c.right - 2 - len * w) + static_cast<int>(i) * w;  // right-aligned
  }
  HWND edit_;
};

struct GetTextCase {
  const char* name;
  // Buffer size in characters, terminator included, passed as WM_GETTEXT's wParam.
  WPARAM size;
  const char* expected;
};

class GetTextBuffer : public EditTest, public ::testing::WithParamInterface<GetTextCase> {};

TEST_P(GetTextBuffer, CopiesAtMostSizeLessOneAndTerminates) {
  SetWindowTextA(edit_, "12345678");
  char buffer[16];
  // The '#' fill shows which bytes were written: anything still '#' was left untouched.
  std::memset(buffer, '#', sizeof buffer);
  // The result counts copied characters without the terminator. Size 4 gives "123" plus NUL and
  // returns 3.
  const LRESULT n = SendMessageA(edit_, WM_GETTEXT, GetParam().size, reinterpret_cast<LPARAM>(buffer));
  const std::size_t want = std::strlen(GetParam().expected);
  EXPECT_EQ(n, static_cast<LRESULT>(want));
  if (GetParam().size == 0) {
    EXPECT_EQ(buffer[0], '#');  // nothing written
  } else {
    EXPECT_STREQ(buffer, GetParam().expected);
  }
  // want+1 is the byte after the terminator. For "Exact" that is buffer[9]; for "Zero" and "One"
  // it is buffer[1].
  EXPECT_EQ(buffer[want + 1], '#');  // nothing past the terminator
}

INSTANTIATE_TEST_SUITE_P(Sizes, GetTextBuffer,
                         ::testing::Values(GetTextCase{"Zero", 0, ""}, GetTextCase{"One", 1, ""},
                                           GetTextCase{"Four", 4, "123"}, GetTextCase{"Exact", 9, "12345678"},
                                           GetTextCase{"Larger", 15, "12345678"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SetSelCase {
  const char* name;
  // start and end are signed so -1 can be given; the casts below turn it into the all-ones wParam
  // or lParam.
  long start;
  long end;
  // The expected selection is always ordered, with selStart no more than selEnd. caret is where
  // the caret ends up, which follows the end argument.
  DWORD selStart;
  DWORD selEnd;
  DWORD caret;
};

class SetSel : public EditTest, public ::testing::WithParamInterface<SetSelCase> {};

TEST_P(SetSel, ClampsToTheText) {
  SetWindowTextA(edit_, "12345");
  // A known 2..2 selection first, so a call that changes nothing, like StartMinusOneDeselects,
  // still shows as 2, 2, 2.
  SendMessageA(edit_, EM_SETSEL, 2, 2);
  const SetSelCase& c = GetParam();
  SendMessageA(edit_, EM_SETSEL, static_cast<WPARAM>(c.start), static_cast<LPARAM>(c.end));
  EXPECT_EQ(SelStart(), c.selStart);
  EXPECT_EQ(SelEnd(), c.selEnd);
  EXPECT_EQ(platform::GetControlState(edit_).caret, c.caret);
}

// On the 5-character "12345", ends past the text clamp to 5. Reversed 4,1 selects 1..4 with the
// caret at 1, and an end of -1 means the end of the text.
INSTANTIATE_TEST_SUITE_P(Ranges, SetSel,
                         ::testing::Values(SetSelCase{"PastTheEnd", 34, 34, 5, 5, 5},
                                           SetSelCase{"PastTheEndByOne", 33, 33, 5, 5, 5},
                                           SetSelCase{"Inside", 1, 3, 1, 3, 3}, SetSelCase{"Reversed", 4, 1, 1, 4, 1},
                                           SetSelCase{"EndToTheEnd", 0, -1, 0, 5, 5},
                                           SetSelCase{"StartMinusOneDeselects", -1, 0, 2, 2, 2},
                                           SetSelCase{"EndClamped", 2, 99, 2, 5, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, SetTextPutsTheCaretAtTheStartAndNotifiesTheParent) {
  SetWindowTextA(edit_, "987");
  EXPECT_EQ(Text(edit_), "987");
  EXPECT_EQ(SelStart(), 0u);
  EXPECT_EQ(SelEnd(), 0u);
  ASSERT_FALSE(Commands().empty());
  EXPECT_EQ(LOWORD(Commands().back().wParam), 44);
  EXPECT_EQ(HIWORD(Commands().back().wParam), EN_CHANGE);
  // The packed result of EM_GETSEL, and null out-pointers.
  SendMessageA(edit_, EM_SETSEL, 1, 3);
  // With both pointers null, only the packed result carries the selection: start in the low word,
  // end in the high word.
  EXPECT_EQ(SendMessageA(edit_, EM_GETSEL, 0, 0), static_cast<LRESULT>(MAKELONG(1, 3)));
}

TEST_F(EditTest, CopyCutAndPasteGoThroughTheClipboard) {
  SetWindowTextA(edit_, "12345");
  SendMessageA(edit_, EM_SETSEL, 1, 3);
  SendMessageA(edit_, WM_COPY, 0, 0);
  EXPECT_EQ(headless::Clipboard(), "23");
  EXPECT_EQ(Text(edit_), "12345");

  SendMessageA(edit_, WM_CUT, 0, 0);
  EXPECT_EQ(headless::Clipboard(), "23");
  // Cutting 1..3 from "12345" removes "23" and leaves a collapsed selection at the cut point, 1.
  EXPECT_EQ(Text(edit_), "145");
  EXPECT_EQ(SelStart(), 1u);
  EXPECT_EQ(SelEnd(), 1u);

  // Without a selection, cut and copy leave the clipboard alone.
  headless::SetClipboard("keep");
  SendMessageA(edit_, WM_CUT, 0, 0);
  SendMessageA(edit_, WM_COPY, 0, 0);
  EXPECT_EQ(headless::Clipboard(), "keep");
  EXPECT_EQ(Text(edit_), "145");

  // A single-line edit pastes up to the first line break, at the caret.
  headless::SetClipboard("ab\r\ncd");
  SendMessageA(edit_, WM_PASTE, 0, 0);
  // The caret is at 1 in "145", and only "ab" is inserted, so the text becomes "1ab45" with the
  // caret after it, at 3.
  EXPECT_EQ(Text(edit_), "1ab45");
  EXPECT_EQ(SelStart(), 3u);

  // Pasting replaces the selection.
  SendMessageA(edit_, EM_SETSEL, 0, -1);
  headless::SetClipboard("ff");
  SendMessageA(edit_, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(edit_), "ff");
}

TEST_F(EditTest, ReadOnlyEditRefusesChangesButCopies) {
  HWND indicator = Child("EDIT", "M", WS_BORDER | ES_READONLY | ES_CENTER, 239, 26, 25, 21, 88, WS_EX_CLIENTEDGE);
  SendMessageA(indicator, EM_SETSEL, 0, -1);
  headless::SetClipboard("x");
  SendMessageA(indicator, WM_PASTE, 0, 0);
  SendMessageA(indicator, WM_CUT, 0, 0);
  SendMessageA(indicator, WM_CHAR, '5', 0);
  EXPECT_EQ(Text(indicator), "M");
  // A single beep: the WM_CHAR is refused with a beep, while the refused paste and cut make no
  // sound.
  EXPECT_EQ(headless::BeepCount(), 1);  // the typed character
  SendMessageA(indicator, WM_COPY, 0, 0);
  EXPECT_EQ(headless::Clipboard(), "M");
  // The program itself can still set its text.
  SetWindowTextA(indicator, "+");
  EXPECT_EQ(Text(indicator), "+");
}

TEST_F(EditTest, TypedCharactersInsertAtTheCaretAndReplaceTheSelection) {
  SetWindowTextA(edit_, "125");
  SendMessageA(edit_, EM_SETSEL, 2, 2);
  SendMessageA(edit_, WM_CHAR, '.', 0);
  // Caret at 2 in "125": "." goes between the 2 and the 5. Selecting 0..2 next lets '7' replace
  // "12".
  EXPECT_EQ(Text(edit_), "12.5");
  SendMessageA(edit_, EM_SETSEL, 0, 2);
  SendMessageA(edit_, WM_CHAR, '7', 0);
  EXPECT_EQ(Text(edit_), "7.5");
  // The caret sits at 1 after "7", so backspace deletes the 7.
  SendMessageA(edit_, WM_CHAR, 8, 0);  // backspace
  EXPECT_EQ(Text(edit_), ".5");
  SendMessageA(edit_, WM_CHAR, 8, 0);  // at the start: nothing
  EXPECT_EQ(Text(edit_), ".5");
  // Ctrl+C and Ctrl+V as characters copy and paste.
  SendMessageA(edit_, EM_SETSEL, 0, -1);
  SendMessageA(edit_, WM_CHAR, 3, 0);
  EXPECT_EQ(headless::Clipboard(), ".5");
  SendMessageA(edit_, EM_SETSEL, 2, 2);
  // 0x16 is Ctrl+V; the caret is at 2, the end of ".5", so the copied ".5" is appended.
  SendMessageA(edit_, WM_CHAR, 0x16, 0);
  EXPECT_EQ(Text(edit_), ".5.5");
}

TEST_F(EditTest, MouseSelectsAndTakesTheFocus) {
  SetWindowTextA(edit_, "123456");
  ASSERT_EQ(GetFocus(), main_);
  // Dragging from boundary 1 to boundary 4 selects "234". The press also moves the focus away from
  // main_.
  headless::MouseDown(edit_, XOf(1), 8);
  headless::MouseMove(edit_, XOf(4), 8);
  headless::MouseUp(edit_, XOf(4), 8);
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(GetFocus(), edit_);
  EXPECT_EQ(SelStart(), 1u);
  EXPECT_EQ(SelEnd(), 4u);
  // A plain click puts the caret at the nearest boundary.
  headless::Click(edit_, XOf(2) + 1, 8);
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(SelStart(), 2u);
  EXPECT_EQ(SelEnd(), 2u);
}

// Keys go to the focused window, so the edit is given the focus before the keys are sent.
TEST_F(EditTest, ShiftWithArrowsSelectsAndDeleteRemoves) {
  SetWindowTextA(edit_, "123456");
  SendMessageA(edit_, EM_SETSEL, 4, 4);
  SetFocus(edit_);
  headless::Key("Left", platform::kShift);
  headless::Key("Left", platform::kShift);
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(SelStart(), 2u);
  // Two Shift+Left presses from 4 move the caret to 2 and extend the selection over "34", which
  // Delete then removes.
  EXPECT_EQ(SelEnd(), 4u);
  headless::Key("Delete");
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(Text(edit_), "1256");
  headless::Key("Home");
  headless::Key("Delete");
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(Text(edit_), "256");
}

TEST_F(EditTest, SelectingByMouseOrKeysSetsThePrimarySelection) {
  SetWindowTextA(edit_, "123456");
  headless::SetPrimary("other");
  // A plain click, and the program's own EM_SETSEL, select for no one else.
  headless::Click(edit_, XOf(2), 8);
  ASSERT_TRUE(headless::PumpUntilIdle());
  SendMessageA(edit_, EM_SETSEL, 0, -1);
  EXPECT_EQ(headless::Primary(), "other");
  headless::MouseDown(edit_, XOf(4), 8);
  headless::MouseMove(edit_, XOf(1), 8);
  headless::MouseUp(edit_, XOf(1), 8);
  ASSERT_TRUE(headless::PumpUntilIdle());
  // A drag from 4 back to 1 is what sets the primary selection, even when made right to left.
  EXPECT_EQ(headless::Primary(), "234");
  SendMessageA(edit_, EM_SETSEL, 6, 6);
  headless::Key("Left", platform::kShift);
  ASSERT_TRUE(headless::PumpUntilIdle());
  // Shift+Left from the end selects the last character, "6".
  EXPECT_EQ(headless::Primary(), "6");
  // The clipboard is another matter.
  EXPECT_EQ(headless::Clipboard(), "");
}

TEST_F(EditTest, MiddleClickPastesThePrimarySelectionWhereItIs) {
  SetWindowTextA(edit_, "1256");
  headless::SetClipboard("clip");
  headless::SetPrimary("34");
  // Boundary 2 of "1256" lies between "2" and "5"; "34" is inserted there, and the clipboard text
  // is not used.
  headless::MiddleClick(edit_, XOf(2), 8);
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(Text(edit_), "123456");
  EXPECT_EQ(headless::Clipboard(), "clip");
  // A read-only edit, and nothing selected anywhere: no change.
  HWND indicator = Child("EDIT", "M", WS_BORDER | ES_READONLY | ES_CENTER, 239, 26, 25, 21, 88);
  headless::MiddleClick(indicator, 5, 5);
  headless::SetPrimary("");
  headless::MiddleClick(edit_, XOf(1), 8);
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(Text(indicator), "M");
  EXPECT_EQ(Text(edit_), "123456");
}

TEST_F(EditTest, LongTextScrollsToKeepTheCaretInView) {
  HWND narrow = Child("EDIT", "", ES_AUTOHSCROLL, 0, 30, 40, 20, 45);
  const std::string text(30, '9');
  SetWindowTextA(narrow, text.c_str());
  EXPECT_EQ(platform::GetControlState(narrow).scroll, 0);  // caret at the start
  // 34 clamps to the end of the 30-character text, 30, which lies past the 40-pixel width, so the
  // view scrolls.
  SendMessageA(narrow, EM_SETSEL, 34, 34);
  EXPECT_GT(platform::GetControlState(narrow).scroll, 0);
  SendMessageA(narrow, EM_SETSEL, 0, 0);
  EXPECT_EQ(platform::GetControlState(narrow).scroll, 0);
}

TEST_F(EditTest, WithoutAutoScrollTypingStopsAtTheEdge) {
  HWND small = Child("EDIT", "", 0, 0, 30, 30, 20, 46);
  SetFocus(small);
  for (int i = 0; i < 10; ++i) SendMessageA(small, WM_CHAR, '1', 0);
  const std::string text = Text(small);
  EXPECT_GT(text.size(), 0u);
  EXPECT_LT(text.size(), 10u);
  // Each refused character beeps once, so the beeps and the characters kept always add up to the
  // 10 typed.
  EXPECT_EQ(headless::BeepCount(), static_cast<int>(10 - text.size()));
}

}  // namespace
}  // namespace kestrune::platformtest
