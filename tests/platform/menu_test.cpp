// Menus from a resource, greying at WM_INITMENUPOPUP, and accelerators
// translated whichever window has the focus.
#include "platform/resource.h"
#include "platform_fixture.h"

namespace kestrune::platformtest {
namespace {

// Builds the test module. Menu 102 has three bar items: "&Close", a command (6003), and the popups
// Edit and Information. Accelerator table 2007 maps Ctrl+X, Ctrl+C and Ctrl+V to 6004 to 6006, and
// Back Space to 1.
HINSTANCE Module() {
  const HINSTANCE m = platform::RegisterModule("MenuTest.DLL");
  auto item = [](const char* text, UINT id) { return platform::MenuItemTemplate{text, id, {}, 0}; };
  // A popup has no command id of its own; its items are its children.
  auto popup = [](const char* text, std::vector<platform::MenuItemTemplate> items) {
    return platform::MenuItemTemplate{text, 0, std::move(items), 0};
  };
  platform::AddMenuResource(
      m, 102,
      {item("&Close", 6003),
       popup("&Edit", {item("&Cut\tCtrl+x", 6004), item("&Copy\tCtrl+c", 6005), item("&Paste\tCtrl+v", 6006)}),
       popup("&Information", {item("&Info", 6026), item("&About", 6027)})});
  platform::AddAcceleratorResource(m, 2007,
                                   {{FVIRTKEY | FCONTROL, 'X', 6004},
                                    {FVIRTKEY | FCONTROL, 'C', 6005},
                                    {FVIRTKEY | FCONTROL, 'V', 6006},
                                    {FVIRTKEY, VK_BACK, 1}});
  return m;
}

// The menu handle, the greying switch and the count of popup openings are shared between the tests
// and MenuWindowProc. SetUp resets them for each test.
HMENU g_menu;
bool g_grey = true;
int g_popups = 0;
LRESULT MenuWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_COMMAND:
      Commands().push_back({w, l});
      return 0;
    // This runs each time a popup opens. It greys or enables Cut and Copy as g_grey says, and
    // never touches Paste.
    case WM_INITMENUPOPUP:
      ++g_popups;
      EnableMenuItem(g_menu, 6004, g_grey ? MF_GRAYED : MF_ENABLED);
      EnableMenuItem(g_menu, 6005, g_grey ? MF_GRAYED : MF_ENABLED);
      return 0;
    default:
      return DefWindowProcA(h, m, w, l);
  }
}

class MenuTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    module_ = Module();
    WNDCLASSA wc;
    wc.lpfnWndProc = MenuWindowProc;
    wc.lpszClassName = "MenuHost";
    ASSERT_NE(RegisterClassA(&wc), 0);
    // The menu is loaded before the window is created, because CreateWindowExA attaches it to the
    // window.
    g_menu = LoadMenuA(module_, 102);
    ASSERT_TRUE(g_menu);
    g_popups = 0;
    g_grey = true;
    window_ = CreateWindowExA(0, "MenuHost", "Menus", 0x00CA0000, 200, 68, 460, 262, nullptr, g_menu, module_, nullptr);
    ShowWindow(window_, SW_SHOWNORMAL);
    accel_ = LoadAcceleratorsA(module_, 2007);
    ASSERT_TRUE(accel_);
  }
  HINSTANCE module_;
  HWND window_;
  HACCEL accel_;
};

TEST_F(MenuTest, MenuBarTakesRoomAboveTheClientArea) {
  RECT r;
  GetClientRect(window_, &r);
  EXPECT_EQ(r.right, 454);
  // The same 460 by 262 frame that leaves 237 in LayerTest leaves 218 here: the menu bar takes 19.
  EXPECT_EQ(r.bottom, 218);
  EXPECT_EQ(GetMenu(window_), g_menu);
  // Counts only the three items on the bar.
  EXPECT_EQ(GetMenuItemCount(g_menu), 3);
  char text[32];
  GetMenuStringA(g_menu, 6005, text, sizeof text, MF_BYCOMMAND);
  // The item text is kept as given, with its mnemonic mark and the tab and shortcut part.
  EXPECT_STREQ(text, "&Copy\tCtrl+c");
}

TEST_F(MenuTest, GreyedItemsSendNothingAndOpeningAPopupAsksAgainEachTime) {
  // The click opens Edit, which greys Cut. The click on the greyed item sends no command, and the
  // popup stays open.
  headless::ClickMenuItem(window_, 1, 0);  // Edit, Cut: greyed by WM_INITMENUPOPUP
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(g_popups, 1);
  EXPECT_TRUE(GetMenuState(g_menu, 6004, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(platform::OpenPopupIndex(window_), 1);  // still open
  EXPECT_TRUE(Commands().empty());

  headless::Key("Escape");                 // closes it
  headless::ClickMenuItem(window_, 1, 2);  // opens it again: Paste
  ASSERT_TRUE(headless::PumpUntilIdle());
  // Reopening asks again, so g_popups is now 2. Paste is never greyed; it sends 6006 with high
  // word 0 and closes the popup.
  EXPECT_EQ(g_popups, 2);
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].wParam, MAKEWPARAM(6006, 0));
  EXPECT_EQ(platform::OpenPopupIndex(window_), -1);

  // The next opening enables Copy, so this click sends 6005.
  g_grey = false;
  headless::ClickMenuItem(window_, 1, 1);  // Copy, enabled this time
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(g_popups, 3);
  ASSERT_EQ(Commands().size(), 2u);
  EXPECT_EQ(LOWORD(Commands()[1].wParam), 6005);
}

TEST_F(MenuTest, CommandItemOnTheBarAndClosingByAClickElsewhere) {
  headless::ClickMenuBar(window_, 0);  // "&Close" is a command, not a popup
  ASSERT_TRUE(headless::PumpUntilIdle());
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].wParam, MAKEWPARAM(6003, 0));
  // A command on the bar fires at once, without opening a popup or sending WM_INITMENUPOPUP.
  EXPECT_EQ(g_popups, 0);

  headless::ClickMenuBar(window_, 2);
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(platform::OpenPopupIndex(window_), 2);
  // A click outside an open popup closes it, and is not delivered as a command.
  headless::Click(window_, 400, 200);  // outside: closes and is swallowed
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(platform::OpenPopupIndex(window_), -1);
  EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(MenuTest, KeyboardOpensByMnemonicAndChoosesByLetter) {
  headless::Key("i", platform::kAlt);  // Alt+I: Information
  headless::Key("a");                  // About
  ASSERT_TRUE(headless::PumpUntilIdle(window_, accel_));
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(LOWORD(Commands()[0].wParam), 6027);
}

TEST_F(MenuTest, EnableMenuItemReportsThePreviousState) {
  // EnableMenuItem returns the previous state: 0 when the item was enabled, MF_GRAYED after
  // greying, and -1 for an id the menu lacks. GetMenuState reports such an id as 0xFFFFFFFF.
  EXPECT_EQ(EnableMenuItem(g_menu, 6004, MF_GRAYED), 0);
  EXPECT_EQ(EnableMenuItem(g_menu, 6004, MF_ENABLED), static_cast<int>(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(g_menu, 9999, MF_GRAYED), -1);
  EXPECT_EQ(GetMenuState(g_menu, 9999, MF_BYCOMMAND), 0xFFFFFFFFu);
}

struct AccelCase {
  const char* name;
  const char* key;
  unsigned modifiers;
  int focus;    // 0 the window, 1 the edit, 2 the button
  int command;  // 0: not translated
};

class Accelerators : public MenuTest, public ::testing::WithParamInterface<AccelCase> {};

WNDPROC g_editPrev;
int g_editKeys = 0;
// Counts the presses that reach the edit, showing that a translated key is not dispatched to the
// window with the focus.
LRESULT CountingEdit(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KEYDOWN) ++g_editKeys;
  return CallWindowProcA(g_editPrev, h, m, w, l);
}

TEST_P(Accelerators, TranslatedWhicheverWindowHasTheFocus) {
  const AccelCase& c = GetParam();
  HWND edit = Child("EDIT", "12", ES_AUTOHSCROLL, 135, 0, 315, 22, 44, WS_EX_CLIENTEDGE, window_);
  HWND button = Child("BUTTON", "CE", 0, 399, 26, 20, 20, 2, 0, window_);
  g_editPrev = SetWindowLongA(edit, GWL_WNDPROC, CountingEdit);
  g_editKeys = 0;
  SetFocus(c.focus == 0 ? window_ : c.focus == 1 ? edit : button);
  headless::Key(c.key, c.modifiers);
  ASSERT_TRUE(headless::PumpUntilIdle(window_, accel_));
  std::vector<Command> translated;
  // Only commands with high word 1 came from the accelerator table. Other WM_COMMANDs are ignored
  // here.
  for (const Command& command : Commands())
    if (HIWORD(command.wParam) == 1) translated.push_back(command);
  if (c.command) {
    ASSERT_EQ(translated.size(), 1u);
    EXPECT_EQ(translated[0].wParam, MAKEWPARAM(static_cast<WORD>(c.command), 1));
    // A command from an accelerator carries no control handle.
    EXPECT_EQ(translated[0].lParam, 0);
    EXPECT_EQ(g_editKeys, 0);  // the key itself never reached the edit
    EXPECT_EQ(Text(edit), "12");
  } else {
    EXPECT_TRUE(translated.empty());
  }
}

// The table entries have no FSHIFT, so Shift with Back Space or Ctrl+X is not translated. Plain x
// lacks the FCONTROL the entry needs. Each case's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Table, Accelerators,
                         ::testing::Values(AccelCase{"CtrlXOnWindow", "x", platform::kControl, 0, 6004},
                                           AccelCase{"CtrlCOnEdit", "c", platform::kControl, 1, 6005},
                                           AccelCase{"CtrlVOnButton", "v", platform::kControl, 2, 6006},
                                           AccelCase{"BackSpaceOnEdit", "BackSpace", 0, 1, 1},
                                           AccelCase{"BackSpaceOnWindow", "BackSpace", 0, 0, 1},
                                           AccelCase{"ShiftBackSpaceIsNot", "BackSpace", platform::kShift, 1, 0},
                                           AccelCase{"PlainXIsNot", "x", 0, 0, 0},
                                           AccelCase{"CtrlShiftXIsNot", "X", platform::kControl | platform::kShift, 0,
                                                     0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrune::platformtest
