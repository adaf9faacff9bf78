// The BUTTON, STATIC and TOOLBAR controls.
#include <algorithm>

#include "platform/layer.h"

namespace kestrune::platform {

namespace {

// The button kind is the style's low four bits. BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON, BS_GROUPBOX
// and the push kinds are therefore told apart by equality with this value, not by testing single
// bits.
DWORD Kind(const Window* w) { return w->style & 0xF; }

// Takes client-relative mouse coordinates from lParam and treats the right and bottom edges as
// outside. For a 90 x 22 client, x = 90 or y = 22 counts as a miss.
bool InClient(const Window* w, LPARAM lp) {
  const RECT c = ClientRectOf(w);
  const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
  return x >= 0 && y >= 0 && x < c.right && y < c.bottom;
}

// The automatic radio buttons grouped with w: its siblings from the nearest
// WS_GROUP sibling at or before it up to the next WS_GROUP sibling after it
// (the first sibling starts a group).
std::vector<HWND> RadioGroup(const Window* w) {
  std::vector<HWND> group;
  Window* parent = FindWindow(w->parent);
  if (!parent) return group;
  std::vector<Window*> siblings;
  for (HWND c : parent->children)
    if (Window* cw = FindWindow(c)) siblings.push_back(cw);
  const auto self = std::find(siblings.begin(), siblings.end(), w);
  if (self == siblings.end()) return group;
  // Walking back stops at the first sibling even when it lacks WS_GROUP, so the first child always
  // opens a group.
  auto first = self;
  while (first != siblings.begin() && !((*first)->style & WS_GROUP)) --first;
  // The search forward starts after w itself, so w's own WS_GROUP bit starts its group rather than
  // ending it.
  auto last = self + 1;
  while (last != siblings.end() && !((*last)->style & WS_GROUP)) ++last;
  // Every sibling in [first, last) bounds the range, but only automatic radio buttons of the
  // built-in button class join the group. Example: siblings A(WS_GROUP) B C D(WS_GROUP) give C the
  // range A..C.
  for (auto it = first; it != last; ++it)
    if ((*it)->cls && (*it)->cls->builtin == Builtin::Button && Kind(*it) == BS_AUTORADIOBUTTON)
      group.push_back((*it)->handle);
  return group;
}

void Notify(Window* w, WORD code) {
  const HWND parent = w->parent;
  // The parent gets the id truncated to a WORD in the low half, the notification code in the high
  // half, and the control's handle as lParam.
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), code), static_cast<LPARAM>(w->handle.value));
}

// A click: automatic boxes change first, then the parent hears of it.
void Click(HWND h) {
  Window* w = FindWindow(h);
  if (!w) return;
  // The check is toggled by sending BM_SETCHECK, so the button's own handling decides which kinds
  // keep a state and redraws it.
  if (Kind(w) == BS_AUTOCHECKBOX) {
    SendMessageA(h, BM_SETCHECK, w->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  } else if (Kind(w) == BS_AUTORADIOBUTTON) {
    // The other buttons of the group are cleared before this one is set, so at most one automatic
    // radio button of the group stays checked.
    for (HWND other : RadioGroup(w))
      if (other != h) SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0);
  }
  // The sends above can run other code that destroys the button, so it is looked up again. No
  // notification is sent if it is gone.
  if (Window* still = FindWindow(h)) Notify(still, BN_CLICKED);
}

}  // namespace

// Mouse and Space input both drive `pressed`, and the mouse also drives `tracking`. A click fires
// only on a release that matches an earlier press. Group boxes ignore both kinds of input.
LRESULT ButtonProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(h);
  if (!w) return 0;
  const bool group = Kind(w) == BS_GROUPBOX;
  switch (message) {
    case WM_LBUTTONDOWN:
      if (group) return 0;
      // SetFocus can run focus handlers that destroy this button, so the window is checked again
      // before `w` is touched.
      SetFocus(h);
      if (!FindWindow(h)) return 0;
      w->tracking = true;
      w->pressed = true;
      // Taking capture makes later moves and the release arrive here even when the pointer has
      // left the button.
      L().capture = h;
      MarkDrawnArea(w);
      return 0;
    case WM_MOUSEMOVE:
      if (w->tracking) {
        const bool inside = InClient(w, lParam);
        // The button redraws only when the pointer crosses its edge, not on every move.
        if (inside != w->pressed) {
          w->pressed = inside;
          MarkDrawnArea(w);
        }
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!w->tracking) return 0;
      // The release counts as a click only if the pointer is still inside. Leaving and releasing
      // outside cancels the press.
      const bool click = w->pressed && InClient(w, lParam);
      w->tracking = false;
      w->pressed = false;
      // Capture is released only if this button still holds it.
      if (L().capture == h) L().capture = nullptr;
      MarkDrawnArea(w);
      // Click runs after the state is reset and redrawn, so handlers it reaches see the button up.
      if (click) Click(h);
      return 0;
    }
    case WM_KEYDOWN:
      // A Space press is ignored while the mouse is tracking, so the two inputs cannot both hold
      // the button down.
      if (!group && wParam == VK_SPACE && !w->tracking) {
        w->pressed = true;
        MarkDrawnArea(w);
      }
      return 0;
    case WM_KEYUP:
      // Space-up clicks only after a Space-down set `pressed`. A key-up alone does nothing.
      if (!group && wParam == VK_SPACE && w->pressed && !w->tracking) {
        w->pressed = false;
        MarkDrawnArea(w);
        Click(h);
      }
      return 0;
    case WM_KILLFOCUS:
      // Losing focus cancels any press or drag without a click. The redraw below runs in every
      // case to show the lost focus.
      if (w->pressed || w->tracking) {
        w->pressed = false;
        w->tracking = false;
        if (L().capture == h) L().capture = nullptr;
      }
      MarkDrawnArea(w);
      return 0;
    case WM_SETFOCUS:
      MarkDrawnArea(w);
      return 0;
    case BM_GETCHECK:
      // Other kinds of button report 0 (unchecked).
      return (Kind(w) == BS_AUTOCHECKBOX || Kind(w) == BS_AUTORADIOBUTTON) ? static_cast<LRESULT>(w->check) : 0;
    case BM_SETCHECK:
      if (Kind(w) == BS_AUTOCHECKBOX || Kind(w) == BS_AUTORADIOBUTTON) {
        // Any wParam other than BST_CHECKED stores BST_UNCHECKED; no third state is kept.
        w->check = wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
        MarkDrawnArea(w);
      }
      return 0;
    default:
      return DefWindowProcA(h, message, wParam, lParam);
  }
}

LRESULT StaticProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(h, message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Toolbar.

Rect ToolbarButtonRectOf(const Window* w, int index) {
  // Buttons are laid out left to right with no gaps, so the rectangle for an index is found by
  // summing the widths before it.
  int x = 0;
  for (int i = 0; i < static_cast<int>(w->buttons.size()); ++i) {
    const TBBUTTON& b = w->buttons[static_cast<std::size_t>(i)];
    // A separator is iBitmap pixels wide when that is positive, else 8. With 23-pixel buttons and
    // 0-width separators, index 4 comes out as x 62..85.
    const int width = (b.fsStyle & TBSTYLE_SEP) ? (b.iBitmap > 0 ? b.iBitmap : 8) : w->buttonWidth;
    if (i == index) return Rect{x, 1, x + width, 1 + w->buttonHeight};
    x += width;
  }
  // An index past the end, or a negative one, gives an empty Rect.
  return Rect{};
}

namespace {

// Separators and disabled buttons are skipped, so they can never be pressed. The result is -1 when
// no button is under the point.
int ToolbarButtonAt(const Window* w, LPARAM lp) {
  const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
  for (int i = 0; i < static_cast<int>(w->buttons.size()); ++i) {
    const TBBUTTON& b = w->buttons[static_cast<std::size_t>(i)];
    if ((b.fsStyle & TBSTYLE_SEP) || !(b.fsState & TBSTATE_ENABLED)) continue;
    if (ToolbarButtonRectOf(w, i).Contains(x, y)) return i;
  }
  return -1;
}

}  // namespace

LRESULT ToolbarProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(h);
  if (!w) return 0;
  switch (message) {
    case WM_LBUTTONDOWN: {
      const int i = ToolbarButtonAt(w, lParam);
      if (i < 0) return 0;
      // trackIndex is the button that took the press. pressedIndex is that same button while the
      // pointer is over it, else -1.
      w->trackIndex = i;
      w->pressedIndex = i;
      L().capture = h;
      MarkDrawnArea(w, ToolbarButtonRectOf(w, i));
      return 0;
    }
    case WM_MOUSEMOVE:
      if (w->trackIndex >= 0) {
        // Moving onto a different button does not press it; only the tracked button can show as
        // pressed.
        const int now = ToolbarButtonAt(w, lParam) == w->trackIndex ? w->trackIndex : -1;
        if (now != w->pressedIndex) {
          w->pressedIndex = now;
          MarkDrawnArea(w, ToolbarButtonRectOf(w, w->trackIndex));
        }
      }
      return 0;
    case WM_LBUTTONUP: {
      if (w->trackIndex < 0) return 0;
      const bool click = ToolbarButtonAt(w, lParam) == w->trackIndex;
      // The command id is read while trackIndex is still valid, before it is reset below.
      const int id = w->buttons[static_cast<std::size_t>(w->trackIndex)].idCommand;
      MarkDrawnArea(w, ToolbarButtonRectOf(w, w->trackIndex));
      w->trackIndex = -1;
      w->pressedIndex = -1;
      if (L().capture == h) L().capture = nullptr;
      if (click)
        SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), static_cast<LPARAM>(h.value));
      return 0;
    }
    default:
      return DefWindowProcA(h, message, wParam, lParam);
  }
}

}  // namespace kestrune::platform

namespace kestrune {

using namespace platform;

HWND CreateToolbarEx(HWND parent, DWORD style, UINT id, int, HINSTANCE bitmapInstance, UINT_PTR bitmapId,
                     const TBBUTTON* buttons, int buttonCount, int dxButton, int dyButton, int dxBitmap, int dyBitmap,
                     UINT structSize) {
  // Callers passing a different TBBUTTON size are refused with a null handle.
  if (structSize != sizeof(TBBUTTON)) return nullptr;
  Window* p = FindWindow(parent);
  if (!p) return nullptr;
  EnsureBuiltinClasses();
  // Each button is at least the image size plus 7 pixels wide and plus 6 tall. A 16 x 16 image
  // gives 23 x 22.
  const int bw = std::max(dxButton, dxBitmap + 7);
  const int bh = std::max(dyButton, dyBitmap + 6);
  const RECT pc = ClientRectOf(p);
  // The toolbar spans the parent's client width and is the button height plus a 1-pixel margin
  // above and below. It is made hidden and shown only after its buttons and sizes are set.
  const HWND h = CreateWindowExA(0, TOOLBARCLASSNAME, nullptr, (style | WS_CHILD) & ~WS_VISIBLE, 0, 0, pc.right, bh + 2,
                                 parent, HMENU(id), bitmapInstance, nullptr);
  Window* w = FindWindow(h);
  if (!w) return nullptr;
  // Buttons are copied in order. A null array or a count of zero or less leaves the toolbar
  // without buttons.
  for (int i = 0; buttons && i < buttonCount; ++i) w->buttons.push_back(buttons[i]);
  w->buttonWidth = bw;
  w->buttonHeight = bh;
  w->imageWidth = dxBitmap;
  w->imageHeight = dyBitmap;
  w->bitmap = FindBitmapResource(bitmapInstance, static_cast<int>(bitmapId));
  if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
  return h;
}

}  // namespace kestrune
