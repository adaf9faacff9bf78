// The window's own commands, each through the click, menu item or key that
// gives it.
#include <cstring>
#include <functional>

#include "core/state.h"
#include "tests/window/calculator_window.h"

namespace kestrune {
namespace {

using CommandsTest = CalculatorWindow;

// Reads the last of the integer words, which is where these tests find small whole values such as
// 12 or 23; the higher words are never checked.
Word LowIntWord(const NumberRecord& r) { return r.IntWords[kWideWords - 1]; }

TEST_F(CommandsTest, BackSpaceShortensTheEntryAndItsValues) {
  Keys({"1", "2", "3"});
  // The focus is put on the display first so that the later check shows the Back Space command
  // hands it back to the main window.
  SetFocus(CoreWnd.DisplayEdit);
  Click(Wnd.BackSpaceButton);
  EXPECT_EQ(Display(), "12");
  EXPECT_EQ(LowIntWord(Engine.CurrentValue), 12u);
  EXPECT_EQ(NumText.FloatX, 12.0L);
  EXPECT_EQ(GetFocus(), CoreWnd.MainWindow);
  // "123" shortened to "12" leaves the caret at the end of the text, after two characters.
  EXPECT_EQ(platform::GetControlState(CoreWnd.DisplayEdit).caret, 2u) << "caret at 33, clamped to the end";

  Click(Wnd.BackSpaceButton);
  Click(Wnd.BackSpaceButton);
  EXPECT_EQ(Display(), "");
  // Three presses remove all three digits, and the value then read from the empty text is 0.
  EXPECT_EQ(LowIntWord(Engine.CurrentValue), 0u) << "parsed from the empty text";

  // A fourth press on an empty entry must change nothing: the record is compared byte for byte,
  // and the panel's retained drawing keeps its size, so no redraw happened.
  const std::size_t drawn = platform::RetainedDrawing(Wnd.BasePanel).size();
  const NumberRecord before = Engine.CurrentValue;
  Click(Wnd.BackSpaceButton);
  EXPECT_EQ(Display(), "");
  EXPECT_EQ(0, std::memcmp(&before, &Engine.CurrentValue, sizeof before));
  EXPECT_EQ(platform::RetainedDrawing(Wnd.BasePanel).size(), drawn);
}

TEST_F(CommandsTest, BackspaceKeyIsBackSpaceWhereverTheFocusIs) {
  Keys({"4", "5", "6"});
  // Each of the three places to hold the focus gets one BackSpace keysym, and each press removes
  // one of the three digits.
  for (HWND focus : {CoreWnd.MainWindow, CoreWnd.DisplayEdit, Wnd.FloatCheck}) {
    SetFocus(focus);
    Type("BackSpace");
  }
  EXPECT_EQ(Display(), "");
}

TEST_F(CommandsTest, ClearEntryEmptiesTheEntryAndKeepsThePendingOperation) {
  // After "12 +", the entry "3" is cleared, so "4 =" must give 12 + 4 = 16, which shows that both
  // the pending add and its 12 survived.
  Keys({"1", "2", "+", "3"});
  Click(Wnd.ClearEntryButton);
  EXPECT_EQ(Display(), "");
  EXPECT_EQ(Engine.PendingOp, 1u);
  EXPECT_EQ(LowIntWord(Engine.CurrentValue), 0u);
  EXPECT_EQ(NumText.FloatX, 0.0L);
  EXPECT_EQ(GetFocus(), CoreWnd.MainWindow);
  Keys({"4", "="});
  EXPECT_EQ(Display(), "16");
}

TEST_F(CommandsTest, ClearEmptiesEntryAndPendingButKeepsMemoryAndModes) {
  // The 9 is stored in memory before the base and angle mode are changed, so Clear is checked
  // against all three.
  Keys({"9", "MS"});
  Click(Wnd.HexRadio);
  Click(Wnd.RadCheck);
  Keys({"1", "2", "+", "3"});
  Click(Wnd.ClearButton);
  EXPECT_EQ(Display(), "");
  EXPECT_EQ(Engine.PendingOp, 0u);
  EXPECT_EQ(LowIntWord(Engine.CurrentValue), 0u);
  EXPECT_EQ(Core.MemoryInUse, 1u);
  EXPECT_EQ(Text(CoreWnd.MemoryIndicator).substr(0, 1), "M");
  EXPECT_EQ(Engine.CurrentBase, 16u);
  EXPECT_EQ(Core.AngleMode, 2u);
  EXPECT_EQ(GetFocus(), CoreWnd.MainWindow);
}

TEST_F(CommandsTest, DegAndRadUncheckEachOtherThroughTheCommand) {
  Click(Wnd.RadCheck);
  EXPECT_TRUE(Checked(Wnd.RadCheck));
  EXPECT_FALSE(Checked(Wnd.DegCheck));
  EXPECT_EQ(Core.AngleMode, 2u);
  Click(Wnd.DegCheck);
  EXPECT_TRUE(Checked(Wnd.DegCheck));
  EXPECT_FALSE(Checked(Wnd.RadCheck));
  EXPECT_EQ(Core.AngleMode, 1u);
  // Clicking the checked box unchecks it: neither is checked, degrees stay.
  Click(Wnd.DegCheck);
  EXPECT_FALSE(Checked(Wnd.DegCheck));
  EXPECT_FALSE(Checked(Wnd.RadCheck));
  EXPECT_EQ(Core.AngleMode, 1u);
}

TEST_F(CommandsTest, BaseRadiosSwitchTheDisplay) {
  // 255 is shown as FF in hex, 11111111 in binary and 377 in octal as the radios switch in turn.
  Keys({"2", "5", "5"});
  Click(Wnd.HexRadio);
  EXPECT_EQ(Display(), "FF");
  EXPECT_TRUE(Checked(Wnd.HexRadio));
  EXPECT_FALSE(Checked(Wnd.DecRadio));
  EXPECT_EQ(Engine.CurrentBase, 16u);
  EXPECT_EQ(NumText.PreviousBase, 10u);
  EXPECT_EQ(NumText.PanelBase, 0u);
  EXPECT_EQ(GetFocus(), CoreWnd.MainWindow);

  // The radio button of the current base changes nothing.
  SendMessageA(CoreWnd.DisplayEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("FF"));
  Click(Wnd.HexRadio);
  EXPECT_EQ(Display(), "FF");
  EXPECT_EQ(NumText.PreviousBase, 10u);
  EXPECT_EQ(GetFocus(), Wnd.HexRadio) << "the focus stays on the clicked button";

  Click(Wnd.BinRadio);
  EXPECT_EQ(Display(), "11111111");
  Click(Wnd.OctRadio);
  EXPECT_EQ(Display(), "377");
  Click(Wnd.DecRadio);
  EXPECT_EQ(Display(), "255");
  EXPECT_TRUE(Checked(Wnd.DecRadio));
  for (HWND other : {Wnd.HexRadio, Wnd.OctRadio, Wnd.BinRadio}) EXPECT_FALSE(Checked(other));
}

TEST_F(CommandsTest, FloatingPointClearsTheCalculatorEachWay) {
  Keys({"5", "MS"});
  // Octal and radians are set before Floating Point is turned on, so the test can show that the
  // switch keeps them (base 8, angle mode 2) and the memory while it drops the entry and the
  // pending "7 +".
  Click(Wnd.OctRadio);
  Click(Wnd.RadCheck);
  Keys({"7", "+", "6"});
  Click(Wnd.FloatCheck);
  EXPECT_EQ(NumText.FloatMode, 1u);
  EXPECT_EQ(Display(), "");
  EXPECT_EQ(Engine.PendingOp, 0u);
  EXPECT_EQ(LowIntWord(Engine.CurrentValue), 0u);
  EXPECT_EQ(NumText.FloatX, 0.0L);
  EXPECT_EQ(Core.MemoryInUse, 1u);
  EXPECT_EQ(Engine.CurrentBase, 8u);
  EXPECT_EQ(Core.AngleMode, 2u);

  // Turning Floating Point off clears a pending "3 +" in the same way.
  Keys({"3", "+", "4"});
  Click(Wnd.FloatCheck);
  EXPECT_EQ(NumText.FloatMode, 0u);
  EXPECT_EQ(Display(), "");
  EXPECT_EQ(Engine.PendingOp, 0u);
}

TEST_F(CommandsTest, ArcFollowsItsBox) {
  Click(Wnd.ArcCheck);
  EXPECT_EQ(Core.ArcMode, 1u);
  Keys({"1"});
  Click(Wnd.ClearButton);
  EXPECT_TRUE(Checked(Wnd.ArcCheck)) << "nothing but the user unchecks it";
  Click(Wnd.ArcCheck);
  EXPECT_EQ(Core.ArcMode, 0u);
}

TEST_F(CommandsTest, CopyCutAndPasteThroughTheClipboard) {
  Keys({"1", "2", "3"});
  // Selection 0 to 2 is "12"; Copy only fills the clipboard and the display keeps "123".
  SendMessageA(CoreWnd.DisplayEdit, EM_SETSEL, 0, 2);
  Menu(1, 1);  // Copy
  EXPECT_EQ(headless::Clipboard(), "12");
  EXPECT_EQ(Display(), "123");

  SendMessageA(CoreWnd.DisplayEdit, EM_SETSEL, 1, 3);
  // Selection 1 to 3 is "23"; Cut puts it on the clipboard and the test expects the display empty
  // and the value 0 afterwards.
  Menu(1, 0);  // Cut
  EXPECT_EQ(headless::Clipboard(), "23");
  EXPECT_EQ(Display(), "");
  EXPECT_EQ(LowIntWord(Engine.CurrentValue), 0u);

  Keys({"9", "+"});
  // The pending "9 +" is dropped by Paste, so the pasted 23 becomes the value with no operation
  // pending, and no message box appears.
  Menu(1, 2);  // Paste: the calculator is cleared before the text arrives
  EXPECT_EQ(Display(), "23");
  EXPECT_EQ(Engine.PendingOp, 0u);
  EXPECT_EQ(LowIntWord(Engine.CurrentValue), 23u);
  EXPECT_TRUE(headless::Modals().empty());
}

TEST_F(CommandsTest, PasteOutsideTheBaseIsRefusedWithAMessage) {
  Keys({"7"});
  // With the decimal base and Floating Point off, "1.5" is refused: the entry "7" is gone as well,
  // and exactly one message box records the refusal.
  headless::SetClipboard("1.5");
  Menu(1, 2);
  EXPECT_EQ(Display(), "");
  ASSERT_EQ(headless::Modals().size(), 1u);
  EXPECT_EQ(headless::Modals()[0].title, "DLL CALCULATOR");
  EXPECT_EQ(headless::Modals()[0].text, "Your Paste Selection Is Out Of\r\nRange For The Base Setting!");
}

TEST_F(CommandsTest, CutAndCopyGreyedWithoutASelection) {
  Keys({"1", "2"});
  // Clicking bar item 1 opens the Edit popup, and opening it is what sets the greyed states;
  // Escape then closes it before the next step.
  headless::ClickMenuBar(CoreWnd.MainWindow, 1);
  Pump();
  EXPECT_EQ(MenuState(kCutCommand) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(MenuState(kCopyCommand) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(MenuState(kPasteCommand) & MF_GRAYED, 0u);
  headless::Key("Escape");
  Pump();

  SendMessageA(CoreWnd.DisplayEdit, EM_SETSEL, 0, 1);
  // After selecting one character, opening the Information popup instead also updates the Edit
  // items and copies the selection bounds into Core.SelStart and Core.SelEnd.
  headless::ClickMenuBar(CoreWnd.MainWindow, 2);  // any popup updates them
  Pump();
  EXPECT_EQ(MenuState(kCutCommand) & MF_GRAYED, 0u);
  EXPECT_EQ(MenuState(kCopyCommand) & MF_GRAYED, 0u);
  EXPECT_EQ(Core.SelStart, 0u);
  EXPECT_EQ(Core.SelEnd, 1u);
  for (UINT always : {kPasteCommand, kInfoCommand, kAboutCommand, kCloseCommand}) {
    EXPECT_EQ(MenuState(always) & MF_GRAYED, 0u) << always;
  }
}

TEST_F(CommandsTest, InfoShowsItsTextInAnOwnerlessBox) {
  Menu(2, 0);
  ASSERT_EQ(headless::Modals().size(), 1u);
  const headless::ModalRecord& info = headless::Modals()[0];
  EXPECT_EQ(info.kind, platform::TopKind::MessageBox);
  EXPECT_EQ(info.title, "DLL CALCULATOR");
  // The message must match kInfoText exactly, and that text is 460 characters long.
  EXPECT_EQ(info.text.size(), 460u);
  EXPECT_EQ(info.text, kInfoText);
  // The box has no owner, so the main window stays enabled.
  EXPECT_TRUE(IsWindowEnabled(CoreWnd.MainWindow));
}

TEST_F(CommandsTest, AboutBoxFromItsTemplate) {
  Menu(2, 1);
  ASSERT_EQ(headless::Modals().size(), 1u);
  const headless::ModalRecord& about = headless::Modals()[0];
  EXPECT_EQ(about.kind, platform::TopKind::Dialog);
  EXPECT_EQ(about.title, "About The Calculator");
  EXPECT_NE(about.text.find("Any comments, send to: kestrune@example.org"), std::string::npos);
  EXPECT_NE(about.text.find("Write your next Windows program in ASSEMBLER. \nIf I can do it anyone can."),
            std::string::npos);
  EXPECT_TRUE(IsWindowEnabled(CoreWnd.MainWindow));
}

// Opens the About box and answers it by hand: each step runs once the box
// waits for input. Returns the number of steps the box stayed open for.
int AnswerAbout(const std::vector<std::function<void(HWND)>>& steps) {
  // Auto answer is turned off so the About box stays open and waits; the idle handler then drives
  // it.
  headless::SetAutoAnswer(false);
  HWND dialog{};
  std::size_t next = 0;
  headless::SetIdleHandler([&]() -> bool {
    for (HWND hwnd : platform::AllWindows()) {
      // The About box is taken to be any top-level window other than the main window; it is looked
      // up again on each idle step.
      if (platform::TopLevelOf(hwnd) == hwnd && hwnd != CoreWnd.MainWindow) dialog = hwnd;
    }
    // Returning false ends the pump, either once the box is gone or once every step has run;
    // returning true lets the pump go on to deliver what the step queued.
    if (!IsWindow(dialog) || next == steps.size()) return false;
    steps[next++](dialog);
    return true;
  });
  headless::ClickMenuItem(CoreWnd.MainWindow, 2, 1);
  CalculatorWindow::Pump();
  // The handler and auto answer are restored before the checks, so later calls in the same test
  // get the default behaviour.
  headless::SetIdleHandler(nullptr);
  headless::SetAutoAnswer(true);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(IsWindowEnabled(CoreWnd.MainWindow));
  return static_cast<int>(next);
}

TEST_F(CommandsTest, AboutBoxClosesWithOkEnterEscapeOrItsCloseBox) {
  const std::function<void(HWND)> answers[] = {
      [](HWND dialog) {
        HWND ok = GetDlgItem(dialog, IDOK);
        RECT r{};
        GetClientRect(ok, &r);
        headless::Click(ok, r.right / 2, r.bottom / 2);
      },
      [](HWND) { headless::Key("Return"); },
      [](HWND) { headless::Key("Escape"); },
      [](HWND dialog) { headless::CloseBox(dialog); },
  };
  // Each way of answering closes the box after a single step.
  for (const auto& answer : answers) EXPECT_EQ(AnswerAbout({answer}), 1);
}

TEST_F(CommandsTest, AboutBoxIgnoresOtherCommands) {
  const int steps = AnswerAbout({
      [](HWND dialog) {
        // Direct calls to the dialog procedure with WM_INITDIALOG and with an EN_CHANGE command
        // both return FALSE.
        EXPECT_EQ(AboutDialogProc(dialog, WM_INITDIALOG, 0, 0), FALSE);
        EXPECT_EQ(AboutDialogProc(dialog, WM_COMMAND, MAKEWPARAM(501, EN_CHANGE), 0), FALSE);
        // These commands, from control 501 and with id 3, are sent to the box; the next step
        // checks that it is still open.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(501, EN_SETFOCUS), 0);
        SendMessageA(dialog, WM_COMMAND, 3, 0);
      },
      [](HWND dialog) {
        EXPECT_TRUE(IsWindow(dialog)) << "still open";
        headless::Key("Escape");
      },
  });
  EXPECT_EQ(steps, 2);
}

TEST_F(CommandsTest, AKeyPressMovesTheFocusToTheDisplayAndItsReleaseEntersTheKeyOnce) {
  Click(Wnd.ClearButton);
  EXPECT_EQ(GetFocus(), CoreWnd.MainWindow);
  // Only the key press is delivered here, and it moves the focus to the display before any digit
  // is entered.
  headless::KeyDown("5");
  Pump();
  EXPECT_EQ(GetFocus(), CoreWnd.DisplayEdit);
  // On release the digit is entered once and the focus goes back to the main window.
  headless::KeyUp("5");
  Pump();
  EXPECT_EQ(Display(), "5");
  EXPECT_EQ(GetFocus(), CoreWnd.MainWindow);
}

TEST_F(CommandsTest, CloseAndTheCloseBoxEndTheLoop) {
  // Each pass starts a fresh state and headless layer and runs RunCalculator itself, since the
  // loop has to end inside the call.
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "menu");
    ResetState();
    headless::Start();
    int idle = 0;
    headless::SetIdleHandler([&]() -> bool {
      // The handler acts only on the first idle; bar item 0 is the Close command itself, so
      // clicking it closes the window just as the close box does.
      if (idle++ > 0) return false;
      if (closeBox) {
        headless::CloseBox(CoreWnd.MainWindow);
      } else {
        headless::ClickMenuBar(CoreWnd.MainWindow, 0);
      }
      return true;
    });
    EXPECT_EQ(RunCalculator(module, HINSTANCE{}, "", SW_SHOWNORMAL), 0);
    headless::SetIdleHandler(nullptr);
    // A second idle call would mean the loop had run out of input instead of ending on the quit
    // message.
    EXPECT_EQ(idle, 1) << "the loop ended on the quit message, not on a lack of input";
    EXPECT_FALSE(IsWindow(CoreWnd.MainWindow));
    EXPECT_FALSE(IsWindow(CoreWnd.DisplayEdit));
  }
}

}  // namespace
}  // namespace kestrune
