// The main window and its controls as RunCalculator makes them.
#include <vector>

#include "platform/resource.h"
#include "tests/window/calculator_window.h"

namespace kestrune {
namespace {

using LayoutTest = CalculatorWindow;

// A control's rectangle in the main window's client coordinates.
RECT PlaceOf(HWND control) {
  // Both points are client origins in content coordinates, so their difference places the
  // control's client area within the main window's client area.
  const platform::Point at = platform::ClientToContent(control, {0, 0});
  const platform::Point origin = platform::ClientToContent(CoreWnd.MainWindow, {0, 0});
  RECT outer{};
  GetWindowRect(control, &outer);
  RECT client{};
  GetClientRect(control, &client);
  // The client area sits inside the border by the same inset on each side.
  const int inset = ((outer.right - outer.left) - client.right) / 2;
  const int x = at.x - origin.x - inset;
  const int y = at.y - origin.y - inset;
  return RECT{x, y, x + (outer.right - outer.left), y + (outer.bottom - outer.top)};
}

// One row per child of the main window, listed in the order the children are created.
struct ExpectedControl {
  const char* className;
  const char* text;
  // The full GWL_STYLE value, compared as a whole.
  DWORD style;
  int x, y, width, height;
  int id;
  // True where the control is expected to use the 12-pixel Courier New font; otherwise it must use
  // the main window's font.
  bool controlFont;
  // The global where the window code keeps this control's handle; it is null for the two controls
  // that are not kept.
  HWND* handle;
};

TEST_F(LayoutTest, EveryControlWithItsClassIdStyleTextPlaceAndFont) {
  const ExpectedControl expected[] = {
      {"BUTTON", "Floating Point", 0x50000003, 4, 4, 130, 12, 43, true, &Wnd.FloatCheck},
      {"EDIT", "", 0x50808082, 135, 0, 315, 22, 44, false, &CoreWnd.DisplayEdit},
      {"BUTTON", "Arc", 0x50000003, 182, 32, 40, 12, 50, true, &Wnd.ArcCheck},
      {"EDIT", "", 0x50800801, 239, 26, 25, 21, 88, false, &CoreWnd.MemoryIndicator},
      {"BUTTON", "Back Space", 0x50000000, 271, 26, 80, 20, 1, true, &Wnd.BackSpaceButton},
      {"EDIT", "", 0x50800801, 363, 26, 25, 21, 89, false, &CoreWnd.OperatorIndicator},
      {"BUTTON", "CE", 0x50000000, 399, 26, 20, 20, 2, true, &Wnd.ClearEntryButton},
      {"BUTTON", "C", 0x50000000, 429, 26, 20, 20, 3, true, &Wnd.ClearButton},
      {"BUTTON", "", 0x50000007, 178, 43, 85, 28, 14, false, nullptr},
      {"BUTTON", "", 0x50000007, 271, 43, 178, 28, 15, false, nullptr},
      {"BUTTON", "Deg", 0x50000003, 182, 55, 39, 12, 19, true, &Wnd.DegCheck},
      {"BUTTON", "Rad", 0x50000003, 222, 55, 39, 12, 20, true, &Wnd.RadCheck},
      {"BUTTON", "Dec", 0x50000009, 275, 55, 40, 12, 21, true, &Wnd.DecRadio},
      {"BUTTON", "Hex", 0x50000009, 318, 55, 40, 12, 22, true, &Wnd.HexRadio},
      {"BUTTON", "Oct", 0x50000009, 361, 55, 40, 12, 23, true, &Wnd.OctRadio},
      {"BUTTON", "Bin", 0x50000009, 404, 55, 40, 12, 24, true, &Wnd.BinRadio},
      {"STATIC", "", 0x50000000, 178, 74, 272, 24, 1, false, &Wnd.KeypadHosts[0]},
      {"STATIC", "", 0x50000000, 178, 103, 272, 24, 1, false, &Wnd.KeypadHosts[1]},
      {"STATIC", "", 0x50000000, 178, 132, 272, 24, 1, false, &Wnd.KeypadHosts[2]},
      {"STATIC", "", 0x50000000, 178, 161, 272, 24, 1, false, &Wnd.KeypadHosts[3]},
      {"STATIC", "", 0x50000000, 178, 190, 272, 24, 1, false, &Wnd.KeypadHosts[4]},
      {"BUTTON", "", 0x50000007, 4, 18, 161, 196, 55, false, &Wnd.BasePanel},
  };
  // The main window's children in creation order, the toolbars (children of the hosts) aside.
  std::vector<HWND> children;
  // AllWindows is relied on to list windows in creation order; filtering on the parent leaves out
  // the toolbars, whose parents are the hosts.
  for (HWND hwnd : platform::AllWindows()) {
    if (GetParent(hwnd) == CoreWnd.MainWindow) children.push_back(hwnd);
  }
  // The counts must match, or the pairing of controls with rows by index below would be
  // meaningless.
  ASSERT_EQ(children.size(), std::size(expected));
  for (std::size_t i = 0; i < children.size(); ++i) {
    const ExpectedControl& e = expected[i];
    HWND control = children[i];
    // Controls are numbered from 1 in the trace so a failure names the row.
    SCOPED_TRACE(testing::Message() << "control " << i + 1 << " id " << e.id);
    const platform::ControlState state = platform::GetControlState(control);
    EXPECT_EQ(state.className, e.className);
    EXPECT_EQ(state.text, e.text);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)), e.style);
    EXPECT_EQ(GetDlgCtrlID(control), e.id);
    const RECT place = PlaceOf(control);
    EXPECT_EQ(place.left, e.x);
    EXPECT_EQ(place.top, e.y);
    EXPECT_EQ(place.right - place.left, e.width);
    EXPECT_EQ(place.bottom - place.top, e.height);
    if (e.controlFont) {
      EXPECT_EQ(state.font.face, "Courier New");
      EXPECT_EQ(state.font.height, -12);
      EXPECT_EQ(state.font.weight, 500);
      EXPECT_EQ(state.font.width, 0);
      EXPECT_FALSE(state.font.italic);
      EXPECT_EQ(state.font.charSet, 0);
    } else {
      EXPECT_EQ(state.font, platform::GetControlState(CoreWnd.MainWindow).font) << "the system font";
    }
    if (e.handle) {
      EXPECT_EQ(*e.handle, control);
    }
  }
  // The display edit and each of the five keypad hosts must have been subclassed, with the
  // replaced procedures kept for chaining.
  EXPECT_EQ(GetWindowLongA(CoreWnd.DisplayEdit, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&DisplayEditProc));
  for (HWND host : Wnd.KeypadHosts) {
    EXPECT_EQ(GetWindowLongA(host, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&KeypadProc));
  }
  EXPECT_TRUE(CoreWnd.DisplayEditPrevProc != nullptr);
  EXPECT_TRUE(CoreWnd.KeypadHostPrevProc != nullptr);
}

TEST_F(LayoutTest, MainWindowTitlePlaceStyleAndMenu) {
  EXPECT_EQ(platform::GetControlState(CoreWnd.MainWindow).className, "Calculator");
  EXPECT_EQ(Text(CoreWnd.MainWindow), " CALCULATOR V1.0 Written in Assembler");
  RECT outer{};
  GetWindowRect(CoreWnd.MainWindow, &outer);
  EXPECT_EQ(outer.left, 200);
  EXPECT_EQ(outer.top, 68);
  EXPECT_EQ(outer.right - outer.left, 460);
  EXPECT_EQ(outer.bottom - outer.top, 262);
  // WS_VISIBLE is masked out here because visibility is checked on its own in the next line.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(CoreWnd.MainWindow, GWL_STYLE)) & ~WS_VISIBLE, 0x00CA0000u);
  EXPECT_TRUE(IsWindowVisible(CoreWnd.MainWindow));
  EXPECT_EQ(GetMenu(CoreWnd.MainWindow), Wnd.MainMenu);

  // Menu 102: "&Close" a command on the bar, then the two popups.
  char text[64];
  ASSERT_EQ(GetMenuItemCount(Wnd.MainMenu), 3);
  GetMenuStringA(Wnd.MainMenu, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Close");
  // Item 0 is a plain command on the bar, not a popup.
  EXPECT_EQ(GetMenuState(Wnd.MainMenu, 0, MF_BYPOSITION) & MF_POPUP, 0u);
  const struct {
    int bar;
    std::vector<std::pair<const char*, UINT>> items;
    const char* title;
  } popups[] = {
      {1, {{"&Cut\tCtrl+x", 6004}, {"&Copy\tCtrl+c", 6005}, {"&Paste\tCtrl+v", 6006}}, "&Edit"},
      {2, {{"&Info", 6026}, {"&About", 6027}}, "&Information"},
  };
  for (const auto& popup : popups) {
    GetMenuStringA(Wnd.MainMenu, popup.bar, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, popup.title);
    HMENU sub = GetSubMenu(Wnd.MainMenu, popup.bar);
    ASSERT_EQ(GetMenuItemCount(sub), static_cast<int>(popup.items.size()));
    for (std::size_t i = 0; i < popup.items.size(); ++i) {
      // The text is looked up by command id, which proves each id is present in the popup; the
      // state is read by position, so every item must be enabled.
      GetMenuStringA(sub, popup.items[i].second, text, sizeof text, MF_BYCOMMAND);
      EXPECT_STREQ(text, popup.items[i].first);
      EXPECT_EQ(GetMenuState(sub, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED), 0u);
    }
  }
}

TEST_F(LayoutTest, InitiallyDegAndDecAreChecked) {
  EXPECT_TRUE(Checked(Wnd.DegCheck));
  EXPECT_TRUE(Checked(Wnd.DecRadio));
  for (HWND box : {Wnd.FloatCheck, Wnd.ArcCheck, Wnd.RadCheck, Wnd.HexRadio, Wnd.OctRadio, Wnd.BinRadio})
    EXPECT_FALSE(Checked(box));
  EXPECT_EQ(Display(), "");
  EXPECT_EQ(Text(CoreWnd.OperatorIndicator), "");
  EXPECT_EQ(Text(CoreWnd.MemoryIndicator), "");
  // The base panel has no retained drawing until its first redraw.
  EXPECT_TRUE(platform::RetainedDrawing(Wnd.BasePanel).empty()) << "nothing drawn on the panel before the first redraw";
}

// The command ids of the keypad by row (top first) and image.
const int kExpectedKeypad[5][9] = {
    {235, 240, 226, 207, 208, 209, 218, 223, 231}, {236, 241, 227, 204, 205, 206, 219, 224, 232},
    {237, 242, 228, 201, 202, 203, 220, 225, 233}, {238, 243, 229, 200, 216, 222, 221, 217, 234},
    {239, 244, 230, 210, 211, 212, 213, 214, 215},
};

std::vector<WPARAM> RecordedCommands;
// Stands in for a keypad host's procedure and records each WM_COMMAND wParam, so clicks can be
// seen without the calculator acting on them; it returns 0 for every message.
LRESULT RecordCommand(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND) RecordedCommands.push_back(wParam);
  return 0;
}

TEST_F(LayoutTest, KeypadToolbarsSendTheirCommandIdsAndShowTheirImages) {
  for (std::size_t row = 0; row < 5; ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row + 1);
    HWND toolbar = Wnd.KeypadToolbars[row];
    EXPECT_EQ(GetParent(toolbar), Wnd.KeypadHosts[row]);
    const platform::ControlState state = platform::GetControlState(toolbar);
    EXPECT_EQ(state.className, "TOOLBAR");
    // Toolbars are numbered 301 to 305 from the top, and each row's bitmap resource has the same
    // number.
    EXPECT_EQ(GetDlgCtrlID(toolbar), static_cast<int>(301 + row));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(toolbar, GWL_STYLE)), 0x50000040u);

    const auto bitmap = platform::FindBitmapResource(module, static_cast<int>(301 + row));
    ASSERT_TRUE(bitmap);
    // The drawing is composed once per row, before any click, and used for all of that row's
    // images.
    const platform::DrawList drawing = platform::ComposeTop(platform::TopIdOf(CoreWnd.MainWindow));
    const platform::Point origin = platform::ClientToContent(toolbar, {0, 0});

    // The host's procedure is replaced while the row is clicked, and KeypadProc is put back once
    // the row is done.
    SetWindowLongA(Wnd.KeypadHosts[row], GWL_WNDPROC, &RecordCommand);
    // Nine buttons alternate with eight separators, so the 17 entries have buttons at the even
    // indices; for example, entry 4 is image 2, which in the top row must send 226.
    for (int entry = 0; entry < 17; ++entry) {
      const platform::Rect r = platform::ToolbarButtonRect(toolbar, entry);
      RecordedCommands.clear();
      headless::Click(toolbar, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      Pump();
      if (entry % 2 == 1) {
        EXPECT_TRUE(RecordedCommands.empty()) << "separator " << entry;
        continue;
      }
      const int image = entry / 2;
      EXPECT_EQ(RecordedCommands, std::vector<WPARAM>{static_cast<WPARAM>(kExpectedKeypad[row][image])})
          << "image " << image;
      // The button shows image `image` of the row's bitmap: 16 pixels from x 16 * image.
      bool shown = false;
      for (const platform::DrawOp& op : drawing) {
        // Image 3, for example, must come from source x 48 in the row's bitmap, be 16 pixels wide,
        // and have its top-left corner inside the button's rectangle once that rectangle is moved
        // into content coordinates.
        shown |= op.kind == platform::DrawOp::Kind::Image && op.image == bitmap && op.src.x == 16 * image &&
                 op.rect.Width() == 16 &&
                 platform::Rect{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y}.Contains(
                     op.rect.left, op.rect.top);
      }
      EXPECT_TRUE(shown) << "image " << image;
    }
    SetWindowLongA(Wnd.KeypadHosts[row], GWL_WNDPROC, &KeypadProc);
  }
}

}  // namespace
}  // namespace kestrune
