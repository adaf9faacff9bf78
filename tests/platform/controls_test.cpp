// Buttons (push, automatic check box, automatic radio group) and the toolbar.
#include "platform_fixture.h"

namespace kestrune::platformtest {
namespace {

WPARAM Check(HWND h) { return static_cast<WPARAM>(SendMessageA(h, BM_GETCHECK, 0, 0)); }

// The parent reads a box's state when it hears of the click.
std::vector<WPARAM> g_seen;
LRESULT ReadsCheck(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND) {
    Commands().push_back({w, l});
    g_seen.push_back(Check(HWND(static_cast<std::uint32_t>(l))));
  }
  return DefWindowProcA(h, m, w, l);
}

TEST_F(LayerTest, CheckBoxTogglesBeforeTheParentHearsOfTheClick) {
  HWND box = Child("BUTTON", "Arc", BS_AUTOCHECKBOX, 182, 32, 40, 12, 50);
  SetWindowLongA(main_, GWL_WNDPROC, ReadsCheck);
  g_seen.clear();
  headless::Click(box, 3, 3);
  headless::Click(box, 3, 3);
  ASSERT_TRUE(headless::PumpUntilIdle());
  ASSERT_EQ(Commands().size(), 2u);
  EXPECT_EQ(Commands()[0].wParam, MAKEWPARAM(50, BN_CLICKED));
  EXPECT_EQ(Commands()[0].lParam, static_cast<LPARAM>(box.value));
  EXPECT_EQ(g_seen, (std::vector<WPARAM>{BST_CHECKED, BST_UNCHECKED}));
  // The click leaves the focus on the box.
  EXPECT_EQ(GetFocus(), box);
  // BM_SETCHECK sets the state without a notification.
  SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(Check(box), BST_CHECKED);
  EXPECT_EQ(Commands().size(), 2u);
}

TEST_F(LayerTest, ReleasingOffTheButtonIsNoClick) {
  HWND button = Child("BUTTON", "C", BS_PUSHBUTTON, 429, 26, 20, 20, 3);
  headless::MouseDown(button, 5, 5);
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_TRUE(platform::GetControlState(button).pressed);
  headless::MouseMove(button, 30, 5);
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_FALSE(platform::GetControlState(button).pressed);
  headless::MouseUp(button, 30, 5);
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_TRUE(Commands().empty());
  headless::Click(button, 5, 5);
  ASSERT_TRUE(headless::PumpUntilIdle());
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].wParam, MAKEWPARAM(3, BN_CLICKED));
  EXPECT_EQ(Check(button), 0u);  // push buttons have no check state
}

class RadioTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // As in a calculator: two frames, two independent check boxes, four radio
    // buttons, none with WS_GROUP: one group of radio buttons.
    Child("BUTTON", "", BS_GROUPBOX, 178, 43, 85, 28, 14);
    Child("BUTTON", "", BS_GROUPBOX, 271, 43, 178, 28, 15);
    deg_ = Child("BUTTON", "Deg", BS_AUTOCHECKBOX, 182, 55, 39, 12, 19);
    rad_ = Child("BUTTON", "Rad", BS_AUTOCHECKBOX, 222, 55, 39, 12, 20);
    for (int i = 0; i < 4; ++i) radio_[i] = Child("BUTTON", "R", BS_AUTORADIOBUTTON, 275 + 43 * i, 55, 40, 12, 21 + i);
    SendMessageA(deg_, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(radio_[0], BM_SETCHECK, BST_CHECKED, 0);
  }
  HWND deg_, rad_, radio_[4];
};

TEST_F(RadioTest, ClickingOneRadioButtonClearsTheOthersOnly) {
  headless::Click(radio_[1], 5, 5);  // inside its group frame
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(Check(radio_[0]), BST_UNCHECKED);
  EXPECT_EQ(Check(radio_[1]), BST_CHECKED);
  EXPECT_EQ(Check(radio_[2]), BST_UNCHECKED);
  EXPECT_EQ(Check(deg_), BST_CHECKED);  // check boxes are not in the group
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(LOWORD(Commands()[0].wParam), 22);

  // The checked one again: stays checked, still notifies.
  headless::Click(radio_[1], 5, 5);
  // Check boxes do not clear each other.
  headless::Click(rad_, 5, 5);
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(Check(radio_[1]), BST_CHECKED);
  EXPECT_EQ(Commands().size(), 3u);
  EXPECT_EQ(Check(deg_), BST_CHECKED);
  EXPECT_EQ(Check(rad_), BST_CHECKED);
}

TEST_F(RadioTest, GroupStyleStartsANewGroup) {
  HWND other = Child("BUTTON", "X", BS_AUTORADIOBUTTON | WS_GROUP, 10, 100, 40, 12, 30);
  HWND another = Child("BUTTON", "Y", BS_AUTORADIOBUTTON, 60, 100, 40, 12, 31);
  SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);
  headless::Click(another, 5, 5);
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(Check(other), BST_UNCHECKED);
  EXPECT_EQ(Check(another), BST_CHECKED);
  EXPECT_EQ(Check(radio_[0]), BST_CHECKED);  // the first group is untouched
}

// A toolbar in a static host whose procedure is replaced, as a keypad row.
WNDPROC g_hostPrev;
std::vector<Command> g_hostCommands;
LRESULT HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND) g_hostCommands.push_back({w, l});
  return CallWindowProcA(g_hostPrev, h, m, w, l);
}

class ToolbarTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    g_hostCommands.clear();
    host_ = Child("STATIC", nullptr, SS_LEFT, 178, 74, 272, 24, 1);
    g_hostPrev = SetWindowLongA(host_, GWL_WNDPROC, HostProc);
    TBBUTTON buttons[5];
    for (int i = 0; i < 5; ++i) {
      const bool sep = i % 2 == 1;
      buttons[i].iBitmap = sep ? 0 : i / 2;
      buttons[i].idCommand = sep ? 0 : 207 + i / 2;
      buttons[i].fsState = TBSTATE_ENABLED;
      buttons[i].fsStyle = sep ? TBSTYLE_SEP : TBSTYLE_BUTTON;
    }
    InitCommonControls();
    toolbar_ = CreateToolbarEx(host_, WS_CHILD | WS_VISIBLE | CCS_NODIVIDER, 301, 3, nullptr, 301, buttons, 5, 16, 16,
                               16, 16, sizeof(TBBUTTON));
    ASSERT_TRUE(toolbar_);
  }
  platform::Point Centre(int index) {
    const platform::Rect r = platform::ToolbarButtonRect(toolbar_, index);
    return platform::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  HWND host_, toolbar_;
};

TEST_F(ToolbarTest, ButtonsAreLaidOutFromTheSizesGiven) {
  // 16-pixel images make buttons of 23 x 22; separators are 8 wide.
  EXPECT_EQ(platform::ToolbarButtonRect(toolbar_, 0).Width(), 23);
  EXPECT_EQ(platform::ToolbarButtonRect(toolbar_, 0).Height(), 22);
  EXPECT_EQ(platform::ToolbarButtonRect(toolbar_, 1).Width(), 8);
  EXPECT_EQ(platform::ToolbarButtonRect(toolbar_, 2).left, 31);
  EXPECT_EQ(GetParent(toolbar_), host_);
}

TEST_F(ToolbarTest, ClickSendsTheButtonsIdToTheParent) {
  for (int index : {0, 2, 4}) {
    const platform::Point p = Centre(index);
    headless::Click(toolbar_, p.x, p.y);
  }
  const platform::Point sep = Centre(1);
  headless::Click(toolbar_, sep.x, sep.y);  // separators send nothing
  ASSERT_TRUE(headless::PumpUntilIdle());
  ASSERT_EQ(g_hostCommands.size(), 3u);
  EXPECT_EQ(g_hostCommands[0].wParam, MAKEWPARAM(207, 0));
  EXPECT_EQ(g_hostCommands[1].wParam, MAKEWPARAM(208, 0));
  EXPECT_EQ(g_hostCommands[2].wParam, MAKEWPARAM(209, 0));
  EXPECT_EQ(g_hostCommands[0].lParam, static_cast<LPARAM>(toolbar_.value));
  EXPECT_TRUE(Commands().empty());  // nothing reaches the host's parent
  EXPECT_EQ(GetFocus(), main_);     // toolbar buttons take no focus
}

TEST_F(ToolbarTest, ButtonLooksPressedWhileHeldAndOnlyOverIt) {
  const platform::Point p = Centre(2);
  headless::MouseDown(toolbar_, p.x, p.y);
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(platform::GetControlState(toolbar_).pressedButton, 2);
  headless::MouseMove(toolbar_, Centre(0).x, p.y);
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_EQ(platform::GetControlState(toolbar_).pressedButton, -1);
  headless::MouseUp(toolbar_, Centre(0).x, p.y);  // released on another button
  ASSERT_TRUE(headless::PumpUntilIdle());
  EXPECT_TRUE(g_hostCommands.empty());
}

TEST_F(ToolbarTest, RejectsAWrongRecordSize) {
  TBBUTTON b;
  EXPECT_FALSE(CreateToolbarEx(host_, WS_CHILD, 1, 1, nullptr, 1, &b, 1, 16, 16, 16, 16, 24));
}

}  // namespace
}  // namespace kestrune::platformtest
