// Messages, subclassing with re-entry, destruction inside a procedure, focus
// and the keyboard road, the message loop.
#include "platform_fixture.h"

namespace kestrune::platformtest {
namespace {

// Maps the messages the logging procedures record to short tags. Any other message gives nullptr,
// so Inner and Outer log nothing for it. DisplayKeys only asks for KEYDOWN, KEYUP and CHAR, which
// all have tags.
const char* Name(UINT m) {
  switch (m) {
    case WM_KEYUP:
      return "KEYUP";
    case WM_KEYDOWN:
      return "KEYDOWN";
    case WM_CHAR:
      return "CHAR";
    case WM_SETTEXT:
      return "SETTEXT";
    case WM_GETTEXT:
      return "GETTEXT";
    case EM_SETSEL:
      return "SETSEL";
    case WM_SETFOCUS:
      return "SETFOCUS";
    case WM_KILLFOCUS:
      return "KILLFOCUS";
    default:
      return nullptr;
  }
}

// These hold the procedure that each subclass replaced, taken from SetWindowLongA's return. Each
// layer forwards through its own pointer, so the chain runs Outer, then Inner, then the edit's own
// procedure.
WNDPROC g_innerPrev = nullptr;
WNDPROC g_outerPrev = nullptr;

// Logs first and then forwards, so every message Inner sees is logged before the edit's own
// procedure handles it.
LRESULT Inner(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (const char* n = Name(m)) Log().push_back(std::string("inner:") + n);
  return CallWindowProcA(g_innerPrev, h, m, w, l);
}

// Like a display procedure: on a key release it reads and rewrites its own
// text and moves its caret, each of which enters it again.
LRESULT Outer(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Outer logs before it acts on a key release. Each nested message it sends goes back through the
  // window's current procedure, which is Outer itself, so each one is logged as outer and then
  // inner before the release moves on.
  if (const char* n = Name(m)) Log().push_back(std::string("outer:") + n);
  if (m == WM_KEYUP) {
    // With the text "4" the buffer gets "4"; adding "1" gives "41", which is written back.
    char text[35];
    SendMessageA(h, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    lstrcatA(text, "1");
    SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    // Asks for the caret at 34 on a two-character text; the test expects 2, so the edit keeps the
    // caret within its text.
    SendMessageA(h, EM_SETSEL, 34, 34);
  }
  // The release itself is forwarded last, which is why "inner:KEYUP" ends the expected log after
  // all the nested messages.
  return CallWindowProcA(g_outerPrev, h, m, w, l);
}

TEST_F(LayerTest, SubclassChainRunsNewestFirstAndIsEnteredAgain) {
  HWND edit = Child("EDIT", "", 0, 0, 0, 200, 20, 44);
  // Read before any subclassing, so the test can check that the first SetWindowLongA hands back
  // the edit's own procedure.
  const WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongA(edit, GWL_WNDPROC));
  g_innerPrev = SetWindowLongA(edit, GWL_WNDPROC, Inner);
  // The second replacement returns Inner, so Outer wraps Inner and runs first.
  g_outerPrev = SetWindowLongA(edit, GWL_WNDPROC, Outer);
  EXPECT_EQ(g_innerPrev, original);
  EXPECT_EQ(g_outerPrev, &Inner);
  SetWindowTextA(edit, "4");
  // SetWindowTextA passes through both layers; clearing drops those entries so only the key
  // release's messages are compared.
  Log().clear();

  SendMessageA(edit, WM_KEYUP, '1', 0);

  const std::vector<std::string> expected = {"outer:KEYUP",   "outer:GETTEXT", "inner:GETTEXT", "outer:SETTEXT",
                                             "inner:SETTEXT", "outer:SETSEL",  "inner:SETSEL",  "inner:KEYUP"};
  EXPECT_EQ(Log(), expected);
  EXPECT_EQ(Text(edit), "41");
  EXPECT_EQ(platform::GetControlState(edit).caret, 2u);
}

// On a button press the window destroys itself and then keeps using its handle. The log shows only
// "destroy" and "gone", with no "user": the posted WM_USER to the gone handle is never dispatched,
// and IsWindow already reports the handle as gone.
LRESULT SelfDestroying(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_LBUTTONDOWN) {
    DestroyWindow(h);
    // Everything after is addressed to a window that is gone.
    SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("late"));
    PostMessageA(h, WM_USER, 0, 0);
    Log().push_back(IsWindow(h) ? "alive" : "gone");
    return 0;
  }
  if (m == WM_DESTROY) Log().push_back("destroy");
  if (m == WM_USER) Log().push_back("user");
  return DefWindowProcA(h, m, w, l);
}

TEST_F(LayerTest, WindowDestroyedInItsOwnProcedure) {
  WNDCLASSA wc;
  wc.lpfnWndProc = SelfDestroying;
  wc.lpszClassName = "SelfDestroying";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND w = Child("SelfDestroying", "x", 0, 10, 10, 50, 50, 7);
  // The click is queued and only reaches SelfDestroying when the pump dispatches it.
  headless::Click(w, 5, 5);
  EXPECT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(Log(), (std::vector<std::string>{"destroy", "gone"}));
  EXPECT_FALSE(IsWindow(w));
  // A stale handle is a no-op everywhere.
  EXPECT_EQ(SendMessageA(w, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_FALSE(SetWindowTextA(w, "y"));
  EXPECT_FALSE(DestroyWindow(w));
  EXPECT_EQ(GetWindowLongA(w, GWL_WNDPROC), 0);
  EXPECT_FALSE(GetDC(w));
  EXPECT_FALSE(GetDlgItem(main_, 7));
}

// The parent destroys a button while the button is still inside its click.
LRESULT DestroyOnCommand(HWND h, UINT m, WPARAM w, LPARAM l) {
  // A control's WM_COMMAND carries the control's handle in lParam, so the parent destroys the
  // button from inside the button's own click notification.
  if (m == WM_COMMAND) DestroyWindow(HWND(static_cast<std::uint32_t>(l)));
  return DefWindowProcA(h, m, w, l);
}

TEST_F(LayerTest, ControlDestroyedByItsParentDuringItsClick) {
  HWND button = Child("BUTTON", "Go", BS_AUTOCHECKBOX, 10, 10, 80, 20, 5);
  SetWindowLongA(main_, GWL_WNDPROC, DestroyOnCommand);
  headless::Click(button, 5, 5);
  EXPECT_TRUE(headless::PumpUntilIdle());
  EXPECT_FALSE(IsWindow(button));
  // Destroying the button must not leave the focus on the dead handle.
  EXPECT_FALSE(GetFocus() == button);
}

TEST_F(LayerTest, DestroyingAWindowDestroysItsChildrenAfterIt) {
  // A local class cannot capture, so the static pointer lets the static P::Proc reach the test
  // log.
  static std::vector<std::string>* log = &Log();
  struct P {
    static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
      if (m == WM_DESTROY) log->push_back("destroy " + std::to_string(GetDlgCtrlID(h)));
      return DefWindowProcA(h, m, w, l);
    }
  };
  WNDCLASSA wc;
  wc.lpfnWndProc = P::Proc;
  wc.lpszClassName = "Logged";
  RegisterClassA(&wc);
  HWND parent = Child("Logged", "", 0, 0, 0, 100, 100, 1);
  HWND child = Child("Logged", "", 0, 0, 0, 10, 10, 2, 0, parent);
  SetFocus(child);
  // Destroying the parent sends WM_DESTROY to the parent (id 1) before its child (id 2). It also
  // takes away the focus that the child held.
  DestroyWindow(parent);
  EXPECT_EQ(Log(), (std::vector<std::string>{"destroy 1", "destroy 2"}));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(GetFocus());
}

// The keyboard road of a calculator: a key press reaches the window with the
// focus, which hands the focus to the display; the character made from the
// press stays with the first window, and the release reaches the display.
HWND g_display;
// On a press, MainKeys moves the focus to the display. The WM_CHAR made from that same press still
// arrives here, so "main:CHAR" is logged and the display's text stays empty.
LRESULT MainKeys(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KEYDOWN) SetFocus(g_display);
  if (m == WM_CHAR) Log().push_back("main:CHAR " + std::string(1, static_cast<char>(w)));
  return DefWindowProcA(h, m, w, l);
}
WNDPROC g_displayPrev;
LRESULT DisplayKeys(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR)
    Log().push_back(std::string("display:") + Name(m) + " " + std::to_string(w));
  // Each release hands the focus back to the parent. The next key press therefore reaches the main
  // window again, and the first part of the test ends with the focus on main_.
  if (m == WM_KEYUP) SetFocus(GetParent(h));
  return CallWindowProcA(g_displayPrev, h, m, w, l);
}

TEST_F(LayerTest, KeyPressAndReleaseFollowTheFocus) {
  g_display = Child("EDIT", "", ES_RIGHT | ES_AUTOHSCROLL, 135, 0, 315, 22, 44);
  g_displayPrev = SetWindowLongA(g_display, GWL_WNDPROC, DisplayKeys);
  SetWindowLongA(main_, GWL_WNDPROC, MainKeys);
  ASSERT_EQ(GetFocus(), main_);  // showing the window gave it the focus

  headless::Key("1");
  headless::Key("KP_Add");
  EXPECT_TRUE(headless::PumpUntilIdle());

  // 49 is the key code of '1' and 107 that of the keypad plus, whose character is '+'. The display
  // sees only the releases, because each press reached main_.
  EXPECT_EQ(Log(), (std::vector<std::string>{"main:CHAR 1", "display:KEYUP 49", "main:CHAR +", "display:KEYUP 107"}));
  EXPECT_EQ(Text(g_display), "");
  EXPECT_EQ(GetFocus(), main_);

  // With the focus already on the display, the character goes there too and
  // the edit inserts it.
  SetFocus(g_display);
  Log().clear();
  headless::Key("7");
  EXPECT_TRUE(headless::PumpUntilIdle());
  // Once the press already reaches the display, its character follows: 55 is '7', and the edit
  // inserts it.
  EXPECT_EQ(Log(), (std::vector<std::string>{"display:KEYDOWN 55", "display:CHAR 55", "display:KEYUP 55"}));
  EXPECT_EQ(Text(g_display), "7");
}

LRESULT KeyStates(HWND h, UINT m, WPARAM w, LPARAM l) {
  // GetKeyState is negative while the key is down. The procedure checks 'A' (65), VK_SHIFT (16)
  // and VK_NUMPAD0 + 5 (101).
  const auto state = [](int key) { return GetKeyState(key) < 0 ? "down" : "up"; };
  if (m == WM_KEYDOWN || m == WM_KEYUP) {
    Log().push_back(std::string(m == WM_KEYDOWN ? "down " : "up ") + std::to_string(w) + ": A " + state('A') +
                    ", shift " + state(VK_SHIFT) + ", pad 5 " + state(VK_NUMPAD0 + 5));
  }
  return DefWindowProcA(h, m, w, l);
}

TEST_F(LayerTest, KeyStateFollowsPressesAndReleasesOfEveryKey) {
  // As of the message being handled: each press or release as it arrives.
  SetWindowLongA(main_, GWL_WNDPROC, KeyStates);
  headless::KeyDown("Shift_L");
  headless::KeyDown("a", platform::kShift);
  headless::KeyUp("Shift_L", platform::kShift);
  headless::KeyDown("KP_5");
  headless::KeyUp("a");
  headless::KeyUp("KP_5");
  EXPECT_TRUE(headless::PumpUntilIdle());
  // Each line shows the states as of that message. For example, at "up 16" Shift is already up
  // while A is still down, because A's release comes later in the queue.
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"down 16: A up, shift down, pad 5 up", "down 65: A down, shift down, pad 5 up",
                                      "up 16: A down, shift up, pad 5 up", "down 101: A down, shift up, pad 5 down",
                                      "up 65: A up, shift up, pad 5 down", "up 101: A up, shift up, pad 5 up"}));
}

TEST_F(LayerTest, SetFocusSendsKillThenSet) {
  static std::vector<std::string>* log = &Log();
  struct P {
    static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
      if (m == WM_SETFOCUS || m == WM_KILLFOCUS)
        log->push_back(std::string(Name(m)) + " " + std::to_string(GetDlgCtrlID(h)));
      return DefWindowProcA(h, m, w, l);
    }
  };
  WNDCLASSA wc;
  wc.lpfnWndProc = P::Proc;
  wc.lpszClassName = "Focusable";
  RegisterClassA(&wc);
  HWND a = Child("Focusable", "", 0, 0, 0, 10, 10, 1);
  HWND b = Child("Focusable", "", 0, 20, 0, 10, 10, 2);
  SetFocus(a);
  Log().clear();
  // SetFocus returns the window that had the focus. The losing window gets WM_KILLFOCUS before the
  // gaining one gets WM_SETFOCUS.
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(Log(), (std::vector<std::string>{"KILLFOCUS 1", "SETFOCUS 2"}));
  EXPECT_EQ(GetFocus(), b);
  // Setting the focus on the window that has it returns that window and sends nothing, so the log
  // stays at two entries.
  EXPECT_EQ(SetFocus(b), b);  // no change, no messages
  EXPECT_EQ(Log().size(), 2u);
}

TEST_F(LayerTest, CloseBoxDestroysTheWindowAndEndsTheLoop) {
  HWND button = Child("BUTTON", "OK", 0, 10, 10, 50, 20, 1);
  // Queues a close for main_. Its default handling leaves main_ and its child destroyed, and
  // TestWindowProc posts the quit on WM_DESTROY.
  headless::CloseBox(main_);
  MSG msg;
  int dispatched = 0;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    ++dispatched;
  }
  EXPECT_EQ(msg.message, WM_QUIT);
  // Only WM_CLOSE is dispatched before GetMessageA returns 0 with WM_QUIT.
  EXPECT_EQ(dispatched, 1);  // WM_CLOSE
  EXPECT_FALSE(IsWindow(main_));
  EXPECT_FALSE(IsWindow(button));
}

TEST_F(LayerTest, PostedMessagesComeInOrderBeforeTheQuit) {
  PostMessageA(main_, WM_USER + 1, 0, 0);
  // The quit is posted between two messages, yet both posted messages come first. The quit's code
  // 3 arrives in wParam.
  PostQuitMessage(3);
  PostMessageA(main_, WM_USER + 2, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 1);
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 2);
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(LayerTest, InputEndingEndsTheLoop) {
  headless::Key("1");
  MSG msg;
  int messages = 0;
  while (GetMessageA(&msg, nullptr, 0, 0)) ++messages;
  EXPECT_EQ(messages, 2);  // the press and the release
  EXPECT_TRUE(IsWindow(main_));
}

TEST_F(LayerTest, ClientRectanglesLeaveOutFramesAndEdges) {
  RECT r;
  ASSERT_TRUE(GetClientRect(main_, &r));
  // The 460 by 262 window keeps 454 by 237: 3 pixels of frame on each side, and 25 for the caption
  // and the frames above and below.
  EXPECT_EQ(r.right, 454);
  EXPECT_EQ(r.bottom, 237);  // 262 less caption and frame: no menu bar
  HWND edit = Child("EDIT", "", WS_BORDER, 135, 0, 315, 22, 44, WS_EX_CLIENTEDGE);
  ASSERT_TRUE(GetClientRect(edit, &r));
  // The border and the client edge together take 3 pixels on each side: 315 - 6 = 309 and 22 - 6 =
  // 16.
  EXPECT_EQ(r.right, 309);
  EXPECT_EQ(r.bottom, 16);
  HWND group = Child("BUTTON", "", BS_GROUPBOX, 4, 18, 161, 196, 55);
  ASSERT_TRUE(GetClientRect(group, &r));
  // A group box's client area is its whole size.
  EXPECT_EQ(r.right, 161);
  EXPECT_EQ(r.bottom, 196);
}

}  // namespace
}  // namespace kestrune::platformtest
