// Read-only views of the model for tests and tools; resetting the layer.
#include "platform/probe.h"

#include "platform/headless/headless_backend.h"
#include "platform/layer.h"

namespace kestrune::platform {

// An unknown handle returns the default state: empty class and text, not visible, not enabled, and
// pressedButton -1.
ControlState GetControlState(HWND hwnd) {
  ControlState s;
  Window* w = FindWindow(hwnd);
  if (!w) return s;
  s.className = w->cls ? w->cls->name : "";
  s.text = w->text;
  s.style = w->style;
  s.id = w->id;
  s.visible = IsWindowVisible(hwnd) != FALSE;
  s.enabled = !w->disabled;
  s.focused = L().focus == hwnd;
  // `pressed` covers both a held push button and any toolbar button held down.
  s.pressed = w->pressed || w->pressedIndex >= 0;
  s.pressedButton = w->pressedIndex;
  s.check = w->check;
  // The selection is reported with start ≤ end whichever end the caret is at.
  s.selStart = static_cast<DWORD>(std::min(w->anchor, w->caret));
  s.selEnd = static_cast<DWORD>(std::max(w->anchor, w->caret));
  s.caret = static_cast<DWORD>(w->caret);
  s.scroll = w->scroll;
  s.font = FontOf(w);
  return s;
}

const DrawList& RetainedDrawing(HWND hwnd) {
  // A static empty list lets unknown handles still return a valid reference.
  static const DrawList none;
  const Window* w = FindWindow(hwnd);
  return w ? w->retained : none;
}

std::vector<std::string> RetainedTexts(HWND hwnd) {
  std::vector<std::string> texts;
  for (const DrawOp& op : RetainedDrawing(hwnd))
    if (op.kind == DrawOp::Kind::Text) texts.push_back(op.text);
  return texts;
}

HWND TopLevelOf(HWND hwnd) {
  Window* top = TopLevel(FindWindow(hwnd));
  return top ? top->handle : HWND{};
}

TopId TopIdOf(HWND hwnd) {
  Window* top = TopLevel(FindWindow(hwnd));
  // 0 means no top-level window was found.
  return top ? top->top : 0;
}

HWND WindowOfTop(TopId id) {
  auto it = L().tops.find(id);
  // A null handle comes back both for an unknown id and for an id whose window no longer exists.
  return (it != L().tops.end() && FindWindow(it->second)) ? it->second : HWND{};
}

Point ClientToContent(HWND hwnd, Point p) {
  Window* w = FindWindow(hwnd);
  // An unknown handle returns the point unchanged.
  if (!w) return p;
  const Point o = ClientOrigin(w);
  return Point{p.x + o.x, p.y + o.y};
}

Rect MenuBarItemRect(HWND top, int barIndex) {
  Window* w = FindWindow(top);
  if (!w) return Rect{};
  const std::vector<Rect> bar = MenuBarLayout(w);
  // A negative or too large index gives an empty rectangle instead of reading past the layout.
  if (barIndex < 0 || barIndex >= static_cast<int>(bar.size())) return Rect{};
  return bar[static_cast<std::size_t>(barIndex)];
}

Rect PopupItemRect(HWND top, int barIndex, int itemIndex) {
  Window* w = FindWindow(top);
  if (!w) return Rect{};
  const PopupLayout pl = LayoutPopup(w, barIndex);
  if (itemIndex < 0 || itemIndex >= static_cast<int>(pl.items.size())) return Rect{};
  return pl.items[static_cast<std::size_t>(itemIndex)];
}

int OpenPopupIndex(HWND top) {
  const MenuTracking& t = L().menu;
  // Gives -1 when another window is tracking the menu or the handle is gone.
  return (t.window == top && FindWindow(top)) ? t.barIndex : -1;
}

Rect ToolbarButtonRect(HWND toolbar, int index) {
  Window* w = FindWindow(toolbar);
  return w ? ToolbarButtonRectOf(w, index) : Rect{};
}

// Collects top-level windows and children in two lists and joins them, so every top-level window
// comes before any child; destroyed windows are left out.
std::vector<HWND> AllWindows() {
  std::vector<HWND> tops, children;
  for (auto& [v, w] : L().windows.All()) {
    if (w->destroyed) continue;
    (IsTopLevel(w.get()) ? tops : children).push_back(w->handle);
  }
  tops.insert(tops.end(), children.begin(), children.end());
  return tops;
}

void ResetLayer() {
  Layer& l = L();
  // Backend top-level windows are destroyed while the window table still lists them, before it is
  // cleared.
  for (auto& [v, w] : l.windows.All())
    if (w->top) B().DestroyTop(w->top);
  l.windows.Clear();
  l.menus.Clear();
  l.accels.Clear();
  l.gdi.Clear();
  l.dcs.Clear();
  l.icons.Clear();
  // Program classes go; the built-in ones are made again on first use.
  l.classes.clear();
  l.queue.clear();
  l.quitPosted = false;
  l.quitCode = 0;
  l.inputEnded = false;
  l.focus = nullptr;
  l.capture = nullptr;
  l.active = nullptr;
  l.modal.clear();
  l.menu = MenuTracking{};
  l.swallowKeyUp = 0;
  l.modifiers = 0;
  l.keysDown.reset();
  l.mouseDown = false;
  // The graveyard is emptied only when no dispatch is in progress (depth 0); otherwise it is kept.
  if (l.dispatchDepth == 0) l.graveyard.clear();
  l.tops.clear();
  l.dirty.clear();
  l.nextTopText.clear();
  // Forgets the modules' cached accelerator handles, whose tables were just cleared above.
  ResetResources();
  l.backend = std::make_unique<HeadlessBackend>();
}

}  // namespace kestrune::platform
