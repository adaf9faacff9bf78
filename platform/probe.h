// Read-only views of the layer's model, for tests and tools: what a user
// would see of a window, and where to point to reach a control or a menu item.
// Works with either backend.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/win.h"

namespace kestrune::platform {

struct ControlState {
  std::string className;  // as registered, upper case for the built-in classes
  std::string text;
  DWORD style = 0;
  int id = 0;
  bool visible = false;
  bool enabled = false;
  bool focused = false;
  bool pressed = false;    // a push button or toolbar button held down
  int pressedButton = -1;  // toolbar: index of the button drawn pressed, else -1
  WPARAM check = 0;        // BST_*
  DWORD selStart = 0;      // edit: selection (selStart == selEnd: none)
  DWORD selEnd = 0;
  DWORD caret = 0;  // edit: caret position
  int scroll = 0;   // edit: pixels scrolled to the left
  FontDesc font;
};
ControlState GetControlState(HWND hwnd);

// What was drawn on the window through GetDC and is still shown, in its
// client coordinates, oldest first; valid until the window is next drawn on.
const DrawList& RetainedDrawing(HWND hwnd);
// The text of every Text operation of RetainedDrawing, oldest first.
std::vector<std::string> RetainedTexts(HWND hwnd);

// The top-level window that contains `hwnd`, and its backend id (0 if none).
HWND TopLevelOf(HWND hwnd);
TopId TopIdOf(HWND hwnd);
HWND WindowOfTop(TopId id);
// A point in the client coordinates of `hwnd` as a point in the content of
// its top-level window (where a backend reports the mouse).
Point ClientToContent(HWND hwnd, Point p);

// Rectangles in the content of the window's top-level window: of the menu
// bar's item `barIndex`, and of item `itemIndex` of that popup as it is laid
// out when opened. Empty if there is no such item.
Rect MenuBarItemRect(HWND top, int barIndex);
Rect PopupItemRect(HWND top, int barIndex, int itemIndex);
// The popup open on the window's menu bar (its bar index), or -1.
int OpenPopupIndex(HWND top);

// The rectangle of toolbar button `index` in the toolbar's client coordinates.
Rect ToolbarButtonRect(HWND toolbar, int index);

// Windows alive now, top-level ones first in creation order.
std::vector<HWND> AllWindows();

// Destroys every window, menu, table, GDI object and program class, empties
// the queue and the focus, and installs a fresh headless backend: the layer as
// at program start (resources registered with resource.h stay).
void ResetLayer();

}  // namespace kestrune::platform
