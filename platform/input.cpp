// Input from the backend: each event becomes queued messages for the window
// under the mouse, the window holding the capture, or the focus.
#include <algorithm>

#include "platform/layer.h"

namespace kestrune::platform {

namespace {

// Shift_L; the modifier keys follow it (Shift_R, Control_L, ... Alt_R).
constexpr std::uint32_t kFirstModifierKeysym = 0xFFE1;

// Statics and group boxes let clicks pass through to whatever lies beneath them. A top-level
// window, or one without a class, never does.
bool IsTransparent(const Window* w) {
  if (IsTopLevel(w) || !w->cls) return false;
  if (w->cls->builtin == Builtin::Static) return true;
  return w->cls->builtin == Builtin::Button && (w->style & 0xF) == BS_GROUPBOX;
}

// The deepest visible window at content point p inside w (which contains p),
// or null if only transparent windows are there.
Window* HitTest(Window* w, Point p, const Rect& clip) {
  // Children are searched from the end of the list, so a later child wins over an earlier one that
  // overlaps it. Each search is clipped to the parent's client area. If every child at p is
  // transparent, w itself is returned, unless it is transparent too.
  const Point origin = ClientOrigin(w);
  const RECT c = ClientRectOf(w);
  const Rect client = Intersect(clip, Rect{origin.x, origin.y, origin.x + c.right, origin.y + c.bottom});
  if (client.Contains(p.x, p.y)) {
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
      Window* child = FindWindow(*it);
      if (!child || !(child->style & WS_VISIBLE)) continue;
      const Rect r = Intersect(client, ContentRectOf(child));
      if (!r.Contains(p.x, p.y)) continue;
      if (Window* hit = HitTest(child, p, r)) return hit;
    }
  }
  return IsTransparent(w) ? nullptr : w;
}

// Only the innermost modal window takes input. Every other top-level window is blocked, outer
// modal windows included.
bool BlockedByModal(const Window* top) {
  const Layer& l = L();
  if (l.modal.empty()) return false;
  return top->handle != l.modal.back();
}

void PostMouse(Window* target, UINT message, Point content, unsigned modifiers, bool down) {
  const Point o = ClientOrigin(target);
  // The point is made relative to the target's client origin. A negative offset, as in a drag with
  // capture, is stored as its 16-bit two's complement.
  const LPARAM lp = MAKELPARAM(static_cast<WORD>(content.x - o.x), static_cast<WORD>(content.y - o.y));
  // MK_LBUTTON shows the left button as held after this event, so WM_LBUTTONUP carries none, while
  // a middle click during a left drag does carry it.
  WPARAM wp = down ? MK_LBUTTON : 0;
  if (modifiers & kShift) wp |= MK_SHIFT;
  if (modifiers & kControl) wp |= MK_CONTROL;
  auto& q = L().queue;
  // Moves to the same window merge: if the last queued message is already a move for it, that
  // message takes the new position and buttons. A burst of moves thus arrives as one message.
  if (message == WM_MOUSEMOVE && !q.empty() && q.back().message == WM_MOUSEMOVE && q.back().hwnd == target->handle) {
    q.back().lParam = lp;
    q.back().wParam = wp;
    return;
  }
  PostMessageA(target->handle, message, wp, lp);
}

// The window a mouse event at p goes to: the one holding the capture, else
// the one under p; none outside the content or when it or a parent is
// disabled.
Window* MouseTarget(Window* top, Point p) {
  // While a window holds the capture, every mouse event goes to it, even outside the content area.
  Window* target = FindWindow(L().capture);
  if (!target) {
    const Rect all = ContentRectOf(top);
    if (!all.Contains(p.x, p.y)) return nullptr;
    target = HitTest(top, p, all);
  }
  // Walks up to the top-level window; any disabled window along the way drops the event.
  for (Window* w = target; w; w = IsTopLevel(w) ? nullptr : FindWindow(w->parent))
    if (w->disabled) return nullptr;
  return target;
}

void HandleMouse(Window* top, const Event& e) {
  Layer& l = L();
  // Modifiers and the button state are recorded before the modal check, so a press on a blocked
  // window still counts as a held button.
  l.modifiers = e.modifiers;
  if (e.kind == Event::Kind::MouseDown) l.mouseDown = true;
  if (e.kind == Event::Kind::MouseUp) l.mouseDown = false;
  if (BlockedByModal(top)) return;
  const Point p{e.x, e.y};
  // An open menu sees the event before any window does.
  if (MenuMouse(top, e, p)) return;
  Window* target = MouseTarget(top, p);
  if (!target) return;
  const UINT message = e.kind == Event::Kind::MouseDown ? WM_LBUTTONDOWN
                       : e.kind == Event::Kind::MouseUp ? WM_LBUTTONUP
                                                        : WM_MOUSEMOVE;
  PostMouse(target, message, p, e.modifiers, l.mouseDown);
}

// The middle button: to the window under the pointer, or the one holding the
// capture; nothing while a menu is open or another window is modal.
void HandleMiddle(Window* top, const Event& e) {
  Layer& l = L();
  l.modifiers = e.modifiers;
  if (BlockedByModal(top) || (l.menu.window && l.menu.barIndex >= 0)) return;
  const Point p{e.x, e.y};
  Window* target = MouseTarget(top, p);
  if (!target) return;
  PostMouse(target, e.kind == Event::Kind::MiddleDown ? WM_MBUTTONDOWN : WM_MBUTTONUP, p, e.modifiers, l.mouseDown);
}

void HandleKey(Window* top, const Event& e) {
  Layer& l = L();
  const bool down = e.kind == Event::Kind::KeyDown;
  const KeyInfo k = KeyFromKeysym(e.keysym, e.modifiers);
  // The modifiers as they stand after this event.
  unsigned mods = e.modifiers;
  const unsigned own = k.virtualKey == VK_SHIFT     ? kShift
                       : k.virtualKey == VK_CONTROL ? kControl
                       : k.virtualKey == VK_MENU    ? kAlt
                                                    : 0u;
  bool held = down;
  // Left and right modifier keys are tracked separately. Releasing Shift_L while Shift_R is down
  // keeps shift held, because the loop finds another held key with the same virtual key.
  if (own && e.keysym >= kFirstModifierKeysym && e.keysym < kFirstModifierKeysym + l.modifierKeysDown.size()) {
    l.modifierKeysDown[e.keysym - kFirstModifierKeysym] = down;
    for (std::uint32_t other = 0; other < l.modifierKeysDown.size(); ++other) {
      if (l.modifierKeysDown[other] && KeyFromKeysym(kFirstModifierKeysym + other, 0).virtualKey == k.virtualKey) {
        held = true;
      }
    }
  }
  // The event's modifiers give the state before this key, so the key's own bit is set or cleared
  // here.
  if (own) mods = held ? (mods | own) : (mods & ~own);
  l.modifiers = mods;
  if (k.virtualKey == 0) return;
  // Indexed by the virtual key's low byte. It stores held, so the shift entry stays set while the
  // other shift key is still down.
  l.keysDown[static_cast<std::size_t>(k.virtualKey) & 0xFF] = held;
  // A release whose press was taken by a menu is swallowed once, so no window sees a lone key-up.
  if (!down && l.swallowKeyUp == e.keysym) {
    l.swallowKeyUp = 0;
    return;
  }
  if (l.menu.window && l.menu.barIndex >= 0) {
    if (down) {
      MenuKey(e, k.virtualKey, k.character);
      l.swallowKeyUp = e.keysym;
    }
    return;
  }
  Window* target = FindWindow(l.focus);
  // With a modal window open, keys go to the focus only if it lies inside the innermost modal;
  // otherwise they go to that modal window. After that come the active window, then the event's
  // top-level.
  if (!l.modal.empty()) {
    if (!target || !IsDescendant(l.modal.back(), target->handle)) target = FindWindow(l.modal.back());
  }
  if (!target) target = FindWindow(l.active);
  if (!target) target = top;
  if (!target) return;
  // Holding Alt, or the Alt key or F10 itself, makes a system key message, unless Control is also
  // held.
  const bool alt = (e.modifiers & kAlt) != 0 || k.virtualKey == VK_MENU || k.virtualKey == VK_F10;
  const bool ctrl = (e.modifiers & kControl) != 0;
  const UINT message = down ? (alt && !ctrl ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt && !ctrl ? WM_SYSKEYUP : WM_KEYUP);
  // Sets repeat count 1, the character byte in bits 16-23 (the scan-code field), bit 24 for
  // extended keys, and bits 30 and 31 on release.
  LPARAM lp = 1 | (LPARAM(static_cast<unsigned char>(k.character)) << 16);
  if (k.extended) lp |= LPARAM(1) << 24;
  if (!down) lp |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
  PostMessageA(target->handle, message, static_cast<WPARAM>(k.virtualKey), lp);
}

void HandleClose(Window* top) {
  if (BlockedByModal(top)) return;
  PostMessageA(top->handle, WM_CLOSE, 0, 0);
}

}  // namespace

bool TakeInput(bool wait) {
  Layer& l = L();
  // Pending damage is drawn before any wait or poll.
  FlushDirty();
  Event e;
  if (wait) {
    e = B().WaitEvent();
  } else if (!B().PollEvent(e)) {
    // Returns false when a poll finds nothing, or on Quit, which also sets inputEnded. Otherwise
    // it returns true, even when the event is then dropped.
    return false;
  }
  if (e.kind == Event::Kind::Quit) {
    l.inputEnded = true;
    return false;
  }
  auto it = l.tops.find(e.top);
  // For an unknown top-level window, key events still reach HandleKey with a null top; mouse,
  // close and expose events are dropped.
  Window* top = it == l.tops.end() ? nullptr : FindWindow(it->second);
  switch (e.kind) {
    case Event::Kind::MouseDown:
    case Event::Kind::MouseUp:
    case Event::Kind::MouseMove:
      if (top) HandleMouse(top, e);
      break;
    case Event::Kind::MiddleDown:
    case Event::Kind::MiddleUp:
      if (top) HandleMiddle(top, e);
      break;
    case Event::Kind::KeyDown:
    case Event::Kind::KeyUp:
      HandleKey(top, e);
      break;
    case Event::Kind::Close:
      if (top) HandleClose(top);
      break;
    case Event::Kind::Expose:
      if (top) MarkDirty(top);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace kestrune::platform
