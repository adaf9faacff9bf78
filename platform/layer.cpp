// Windows, classes, messages, the queue, focus and the window words.
#include "platform/layer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/headless/headless_backend.h"

namespace kestrune::platform {

namespace {

// The one layer shared by every function here, created by L() on first use and never deleted.
Layer* g_layer = nullptr;

// ASCII-only uppercasing. It is the basis of the case-insensitive class-name comparison in
// FindClass.
std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// Steady-clock milliseconds truncated to 32 bits. The value wraps, so only differences between two
// readings mean anything.
DWORD NowMs() {
  using namespace std::chrono;
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Counts one dispatch running; frees destroyed windows when the last ends.
struct DispatchScope {
  // The depth is shared by SendMessageA, CallWindowProcA and DestroyWindow. A window destroyed
  // inside a handler therefore stays in memory until the outermost of these calls returns.
  DispatchScope() { ++L().dispatchDepth; }
  ~DispatchScope() {
    if (--L().dispatchDepth == 0) Reap();
  }
  // Copying is disabled because each copy would decrement the depth once more than it was
  // incremented.
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;
};

void DestroyTree(Window* w);

}  // namespace

Layer& L() {
  if (!g_layer) {
    g_layer = new Layer;  // lives as long as the program
  }
  return *g_layer;
}

// Creates a headless backend if none has been installed, so window calls work before
// InstallBackend runs. InstallBackend replaces whichever backend is active.
Backend& B() {
  Layer& l = L();
  if (!l.backend) l.backend = std::make_unique<HeadlessBackend>();
  return *l.backend;
}

void InstallBackend(std::unique_ptr<Backend> backend) { L().backend = std::move(backend); }

Backend& ActiveBackend() { return B(); }

// Unknown handles and windows flagged as destroyed both give null, so callers treat them the same
// way.
Window* FindWindow(HWND h) {
  Window* w = L().windows.Find(h);
  return (w && !w->destroyed) ? w : nullptr;
}

bool IsTopLevel(const Window* w) { return (w->style & WS_CHILD) == 0; }

// Follows parent links up to the first window without WS_CHILD. It returns null if any parent on
// the way is gone.
Window* TopLevel(Window* w) {
  while (w && !IsTopLevel(w)) w = FindWindow(w->parent);
  return w;
}

// A window counts as its own descendant. The walk stops at the first top-level window, so an owned
// window is never a descendant of its owner.
bool IsDescendant(HWND ancestor, HWND h) {
  for (Window* w = FindWindow(h); w; w = IsTopLevel(w) ? nullptr : FindWindow(w->parent))
    if (w->handle == ancestor) return true;
  return false;
}

namespace {

// Finds the dirty entry for w's top-level window, matched by backend top id, and appends an empty
// one if there is none. It returns null when w has no live top-level ancestor or that ancestor has
// no top id.
Layer::DirtyTop* DirtyEntry(Window* w) {
  Window* top = TopLevel(w);
  if (!top || !top->top) return nullptr;
  auto& d = L().dirty;
  auto it = std::find_if(d.begin(), d.end(), [&](const Layer::DirtyTop& e) { return e.id == top->top; });
  if (it != d.end()) return &*it;
  d.push_back(Layer::DirtyTop{top->top, false, {}});
  return &d.back();
}

// Removes only exact duplicates; overlapping areas are all kept and each is invalidated
// separately.
void AddArea(Layer::DirtyTop& e, const Rect& area) {
  if (std::find(e.areas.begin(), e.areas.end(), area) == e.areas.end()) e.areas.push_back(area);
}

}  // namespace

// Marking the whole window makes the separate areas redundant, so the list is emptied.
void MarkDirty(Window* w) {
  if (Layer::DirtyTop* e = DirtyEntry(w)) {
    e->whole = true;
    e->areas.clear();
  }
}

// Once the whole window is dirty, further areas add nothing. A top-level window's content is its
// entire surface, so drawing it marks the whole window instead of adding an area.
void MarkDrawnArea(Window* w) {
  Layer::DirtyTop* e = DirtyEntry(w);
  if (!e || e->whole) return;
  if (IsTopLevel(w)) {
    MarkDirty(w);
    return;
  }
  AddArea(*e, ContentRectOf(w));
}

// clientArea is in w's client coordinates and is shifted into the top-level window's content
// coordinates. For example, origin (10,30) and area {0,0,5,5} give {10,30,15,35}.
void MarkDrawnArea(Window* w, const Rect& clientArea) {
  Layer::DirtyTop* e = DirtyEntry(w);
  if (!e || e->whole) return;
  const Point origin = ClientOrigin(w);
  AddArea(*e, Rect{origin.x + clientArea.left, origin.y + clientArea.top, origin.x + clientArea.right,
                   origin.y + clientArea.bottom});
}

void FlushDirty() {
  Layer& l = L();
  ++l.flushes;
  // Each entry is emptied rather than dropped: a window's entry and its
  // list of areas are used again, not made anew, for each change.
  for (Layer::DirtyTop& e : l.dirty) {
    // An entry whose top-level window has been destroyed finds no window and invalidates nothing.
    // It is removed after the loop.
    auto it = l.tops.find(e.id);
    Window* w = it == l.tops.end() ? nullptr : FindWindow(it->second);
    if (w && e.whole) {
      B().Invalidate(e.id, ContentRectOf(w));
    } else if (w) {
      for (const Rect& area : e.areas) B().Invalidate(e.id, area);
    }
    e.whole = false;
    e.areas.clear();
  }
  // Removal happens after the loop because erasing during the range-for would invalidate its
  // iterators.
  std::erase_if(l.dirty, [&](const Layer::DirtyTop& e) { return !l.tops.contains(e.id); });
}

// DispatchScope calls this when the last dispatch ends. It frees every window kept since
// DestroyWindow.
void Reap() { L().graveyard.clear(); }

// Restores a saved snapshot but keeps each handle counter and the next top id moving forward, so
// handles handed out after the save are not issued again. Kept destroyed windows are dropped along
// with the old content.
void PutBackContent(const LayerContent& saved) {
  Layer& l = L();
  const LayerContent& now = l;
  const std::uint32_t next[] = {now.windows.NextHandle(), now.menus.NextHandle(), now.accels.NextHandle(),
                                now.gdi.NextHandle(),     now.dcs.NextHandle(),   now.icons.NextHandle()};
  const TopId nextTop = now.nextTop;
  static_cast<LayerContent&>(l) = saved;
  l.windows.ContinueAfter(next[0]);
  l.menus.ContinueAfter(next[1]);
  l.accels.ContinueAfter(next[2]);
  l.gdi.ContinueAfter(next[3]);
  l.dcs.ContinueAfter(next[4]);
  l.icons.ContinueAfter(next[5]);
  l.nextTop = std::max(l.nextTop, nextTop);
  l.graveyard.clear();
}

// ---------------------------------------------------------------------------
// Geometry.

int MenuBarHeightOf(const Window* top) {
  // Only a top-level window whose menu handle still names a live menu has a menu bar.
  return (IsTopLevel(top) && top->menu && L().menus.Find(top->menu)) ? kMenuBarHeight : 0;
}

// A child loses 1 pixel per side for WS_BORDER and 2 for WS_EX_CLIENTEDGE, so with both the inset
// is 3.
int BorderInset(const Window* w) {
  if (IsTopLevel(w)) return 0;
  int inset = 0;
  if (w->style & WS_BORDER) inset += 1;
  if (w->exStyle & WS_EX_CLIENTEDGE) inset += 2;
  return inset;
}

namespace {

// Client size of a top-level window from its outer size.
void TopClientSize(const Window* w, int& cw, int& ch) {
  // The client size is the outer size minus the frame on each side, minus the caption (only when
  // both WS_CAPTION bits are set) and minus the menu bar. Each result is clamped at 0.
  const int outerW = w->rect.right - w->rect.left;
  const int outerH = w->rect.bottom - w->rect.top;
  const int caption = (w->style & WS_CAPTION) == WS_CAPTION ? kCaption : 0;
  cw = std::max(0, outerW - 2 * kFrame);
  ch = std::max(0, outerH - 2 * kFrame - caption - MenuBarHeightOf(w));
}

}  // namespace

// A child's client area is its outer size less the inset on each side. For example, a 100x40 child
// with a border and a client edge has a 94x34 client area.
RECT ClientRectOf(const Window* w) {
  if (IsTopLevel(w)) {
    int cw = 0, ch = 0;
    TopClientSize(w, cw, ch);
    return RECT{0, 0, cw, ch};
  }
  const int inset = BorderInset(w);
  return RECT{0, 0, std::max(0, w->rect.right - w->rect.left - 2 * inset),
              std::max(0, w->rect.bottom - w->rect.top - 2 * inset)};
}

// The result is in the top-level window's content coordinates. A top-level client area starts just
// below the menu bar. A child adds its parent's client origin, its own position and its inset,
// recursing up the tree.
Point ClientOrigin(const Window* w) {
  if (IsTopLevel(w)) return Point{0, MenuBarHeightOf(w)};
  const Window* parent = FindWindow(w->parent);
  Point p = parent ? ClientOrigin(parent) : Point{};
  const int inset = BorderInset(w);
  return Point{p.x + w->rect.left + inset, p.y + w->rect.top + inset};
}

// The outer rectangle in the top-level window's content coordinates. For a top-level window it
// includes the menu bar, so its height is the client height plus the menu bar.
Rect ContentRectOf(const Window* w) {
  if (IsTopLevel(w)) {
    const RECT c = ClientRectOf(w);
    return Rect{0, 0, c.right, c.bottom + MenuBarHeightOf(w)};
  }
  const Window* parent = FindWindow(w->parent);
  const Point p = parent ? ClientOrigin(parent) : Point{};
  return Rect{p.x + w->rect.left, p.y + w->rect.top, p.x + w->rect.right, p.y + w->rect.bottom};
}

// ---------------------------------------------------------------------------
// Classes.

WindowClass* FindClass(const std::string& name) {
  // Built-in classes are registered before the lookup. Names compare without regard to case.
  EnsureBuiltinClasses();
  const std::string key = Upper(name);
  for (auto& c : L().classes)
    if (Upper(c->name) == key) return c.get();
  return nullptr;
}

void EnsureBuiltinClasses() {
  Layer& l = L();
  // Registers the built-ins only while the list is empty, so they are added once and fill the
  // first six slots.
  if (!l.classes.empty()) return;
  auto add = [&](const char* name, WNDPROC proc, Builtin kind) {
    auto c = std::make_shared<WindowClass>();
    c->name = name;
    c->proc = proc;
    c->builtin = kind;
    c->background = HBRUSH(COLOR_BTNFACE + 1);
    l.classes.push_back(c);
  };
  add(WC_BUTTON, ButtonProc, Builtin::Button);
  add(WC_EDIT, EditProc, Builtin::Edit);
  add(WC_STATIC, StaticProc, Builtin::Static);
  add(TOOLBARCLASSNAME, ToolbarProc, Builtin::Toolbar);
  add("#DIALOG", DialogWindowProc, Builtin::Dialog);
  add("#MESSAGEBOX", MessageBoxWindowProc, Builtin::MessageBox);
}

}  // namespace kestrune::platform

namespace kestrune {

using namespace platform;

// Rejects a null or empty name, a null procedure, or a name already registered in any case. The
// returned atom is 0xC000 plus the new class count: the first class registered after the six
// built-ins gets 0xC007.
WORD RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || !*wc->lpszClassName) return 0;
  if (FindClass(wc->lpszClassName)) return 0;
  auto c = std::make_shared<WindowClass>();
  c->name = wc->lpszClassName;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->background = wc->hbrBackground;
  L().classes.push_back(c);
  return static_cast<WORD>(0xC000 + L().classes.size());
}

void InitCommonControls() { EnsureBuiltinClasses(); }

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  if (!className) return nullptr;
  WindowClass* cls = FindClass(className);
  if (!cls) return nullptr;
  Layer& l = L();
  const bool child = (style & WS_CHILD) != 0;
  Window* parentWindow = FindWindow(parent);
  // A child needs a live parent. Any non-null parent must also be live; for a top-level window it
  // becomes the owner.
  if (child && !parentWindow) return nullptr;
  if (parent && !parentWindow) return nullptr;

  auto owned = std::make_unique<Window>();
  Window* w = owned.get();
  // The window holds the class through a shared pointer, which keeps the class alive as long as
  // the window.
  for (auto& c : l.classes)
    if (c.get() == cls) w->cls = c;
  w->proc = cls->proc;
  // WS_VISIBLE is held back until after WM_CREATE so that ShowWindow does the showing, activation
  // and focus.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->text = windowName ? windowName : "";
  w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
  if (child) {
    w->parent = parent;
    // For a child, the menu argument carries its control id.
    w->id = static_cast<int>(static_cast<std::uint32_t>(menu));
  } else {
    w->owner = parent;
    // A menu handle that names no live menu is ignored.
    if (l.menus.Find(menu)) w->menu = menu;
  }
  const HWND h = l.windows.Add(std::move(owned));
  w->handle = h;
  if (child) parentWindow->children.push_back(h);

  // A top-level window gets its top id, its entry in tops and its backend counterpart before
  // WM_CREATE, so the create handler can already draw and be flushed.
  if (!child) {
    w->top = l.nextTop++;
    l.tops[w->top] = h;
    TopDesc desc;
    desc.kind = cls->builtin == Builtin::Dialog       ? TopKind::Dialog
                : cls->builtin == Builtin::MessageBox ? TopKind::MessageBox
                                                      : TopKind::Main;
    desc.title = w->text;
    desc.className = cls->name;
    desc.outer = Rect{w->rect.left, w->rect.top, w->rect.right, w->rect.bottom};
    const Rect content = ContentRectOf(w);
    desc.contentWidth = content.right;
    desc.contentHeight = content.bottom;
    desc.minimizable = (style & WS_MINIMIZEBOX) != 0;
    // The backend learns ownership as the top id of the owner's own top-level window.
    if (Window* o = FindWindow(parent)) {
      if (Window* ot = TopLevel(o)) desc.owner = ot->top;
    }
    desc.icon = ImageOfIcon(cls->icon);
    desc.text = l.nextTopText;
    B().CreateTop(w->top, desc);
  }

  CREATESTRUCTA cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  const LRESULT created = SendMessageA(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
  // The WM_CREATE handler may have destroyed the window itself.
  if (!FindWindow(h)) return nullptr;
  // Returning -1 from WM_CREATE refuses creation, and the half-made window is destroyed.
  if (created == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
  MarkDirty(w);
  return h;
}

namespace platform {
namespace {

// The window gets WM_DESTROY before its children. The loop looks up the window and its child list
// again on each round, because destroy handlers may add, remove or destroy children.
void DestroyTree(Window* w) {
  const HWND h = w->handle;
  SendMessageA(h, WM_DESTROY, 0, 0);
  // Children, each with its own WM_DESTROY; the list may change meanwhile.
  for (;;) {
    Window* self = L().windows.Find(h);
    if (!self) break;
    HWND next;
    for (HWND c : self->children)
      if (FindWindow(c)) {
        next = c;
        break;
      }
    if (!next) break;
    DestroyWindow(next);
  }
}

}  // namespace

// Clears focus, capture and menu tracking when they are held by h or by any window inside it.
void DropInputState(HWND h) {
  Layer& l = L();
  if (l.focus && IsDescendant(h, l.focus)) l.focus = nullptr;
  if (l.capture && IsDescendant(h, l.capture)) l.capture = nullptr;
  if (l.menu.window && IsDescendant(h, l.menu.window)) l.menu = MenuTracking{};
}

}  // namespace platform

BOOL DestroyWindow(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (!w) return FALSE;
  Layer& l = L();
  // A window already on its way out (a WM_DESTROY handler destroying it
  // again) is left to the call that started.
  static std::vector<std::uint32_t> destroying;
  // The static list tracks windows currently being destroyed, so a nested call for the same handle
  // returns FALSE.
  if (std::find(destroying.begin(), destroying.end(), hwnd.value) != destroying.end()) return FALSE;
  destroying.push_back(hwnd.value);
  DispatchScope scope;  // keeps every window's memory until this returns
  // Input state is dropped both before and after the destroy messages, because WM_DESTROY handlers
  // may move focus or capture back inside the window.
  DropInputState(hwnd);
  if (IsTopLevel(w)) {
    // Windows owned by it go first.
    std::vector<HWND> owned;
    // Top-level windows owned by this one are destroyed first, and their own owned windows before
    // them, recursively.
    for (auto& [v, ow] : l.windows.All())
      if (!ow->destroyed && IsTopLevel(ow.get()) && ow->owner == hwnd) owned.push_back(ow->handle);
    for (HWND o : owned) DestroyWindow(o);
  }
  DestroyTree(w);
  destroying.erase(std::find(destroying.begin(), destroying.end(), hwnd.value));
  DropInputState(hwnd);

  // Take returns null if a nested call has already removed the window, and then nothing is left to
  // do.
  std::unique_ptr<Window> gone = l.windows.Take(hwnd);
  if (!gone) return TRUE;
  gone->destroyed = true;
  if (Window* parent = FindWindow(gone->parent)) {
    auto& ch = parent->children;
    ch.erase(std::remove(ch.begin(), ch.end(), hwnd), ch.end());
    MarkDirty(parent);
  }
  // Only top-level windows have a backend top, a dirty entry, a menu bar menu and possibly the
  // active status to release.
  if (gone->top) {
    B().DestroyTop(gone->top);
    l.tops.erase(gone->top);
    l.dirty.erase(
        std::remove_if(l.dirty.begin(), l.dirty.end(), [&](const Layer::DirtyTop& e) { return e.id == gone->top; }),
        l.dirty.end());
    if (gone->menu) DestroyMenu(gone->menu);
    if (l.active == hwnd) l.active = nullptr;
  }
  // Messages still queued for it are dropped when taken.
  l.graveyard.push_back(std::move(gone));
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWindow(hwnd) ? TRUE : FALSE; }

HWND GetParent(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (!w) return nullptr;
  // A top-level window reports its owner as its parent.
  return IsTopLevel(w) ? w->owner : w->parent;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  return (w && !IsTopLevel(w)) ? w->id : 0;
}

HWND GetDlgItem(HWND parent, int id) {
  Window* p = FindWindow(parent);
  if (!p) return nullptr;
  // Only direct children are searched, and the first one with the id wins.
  for (HWND c : p->children)
    if (Window* cw = FindWindow(c); cw && cw->id == id) return c;
  return nullptr;
}

BOOL SetDlgItemTextA(HWND parent, int id, LPCSTR text) {
  HWND c = GetDlgItem(parent, id);
  return c ? static_cast<BOOL>(SendMessageA(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text))) : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
  // A non-positive size returns 0 without sending anything to the window.
  if (size <= 0) return 0;
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  return static_cast<BOOL>(SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = FindWindow(hwnd);
  if (!w || !rect) return FALSE;
  *rect = ClientRectOf(w);
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Window* w = FindWindow(hwnd);
  if (!w || !rect) return FALSE;
  // A top-level rect is stored as the window's outer rectangle. A child's content rect is offset
  // by the top-level window's position, frame and caption; the menu bar is already counted through
  // ClientOrigin.
  if (IsTopLevel(w)) {
    *rect = w->rect;
    return TRUE;
  }
  Window* top = TopLevel(w);
  const Rect c = ContentRectOf(w);
  const int ox = top->rect.left + kFrame;
  const int oy = top->rect.top + kFrame + ((top->style & WS_CAPTION) == WS_CAPTION ? kCaption : 0);
  *rect = RECT{ox + c.left, oy + c.top, ox + c.right, oy + c.bottom};
  return TRUE;
}

BOOL IsWindowVisible(HWND hwnd) {
  // A window counts as visible only when it and each ancestor up to its top-level window carry
  // WS_VISIBLE.
  for (Window* w = FindWindow(hwnd); w; w = IsTopLevel(w) ? nullptr : FindWindow(w->parent))
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return FindWindow(hwnd) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = FindWindow(hwnd);
  if (!w) return FALSE;
  // Returns TRUE when the window was disabled before the call.
  const BOOL was = w->disabled ? TRUE : FALSE;
  w->disabled = !enable;
  // Disabling a window removes the focus from inside it.
  if (w->disabled && L().focus && IsDescendant(hwnd, L().focus)) SetFocus(nullptr);
  MarkDirty(w);
  return was;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  return (w && !w->disabled) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = FindWindow(hwnd);
  if (!w) return FALSE;
  const BOOL was = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  // Every command other than SW_HIDE shows the window.
  const bool show = cmd != SW_HIDE;
  if (show)
    w->style |= WS_VISIBLE;
  else
    w->style &= ~WS_VISIBLE;
  if (w->top) {
    B().ShowTop(w->top, show);
    Layer& l = L();
    if (show) {
      // Showing a program window activates it; activation gives it the
      // focus when no window of it holds the focus.
      l.active = hwnd;
      if (!l.focus || !IsDescendant(hwnd, l.focus)) SetFocus(hwnd);
    } else if (l.active == hwnd) {
      l.active = nullptr;
    }
  } else if (!show && L().focus && IsDescendant(hwnd, L().focus)) {
    // Hiding a child moves focus out of it. Top-level windows only give up active status.
    SetFocus(nullptr);
  }
  MarkDirty(w);
  return was;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!FindWindow(hwnd)) return FALSE;
  // Flushes the pending areas of every window, not only hwnd.
  FlushDirty();
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = FindWindow(hwnd);
  if (!w) return FALSE;
  RECT r = w->rect;
  // A move keeps the size. For example, {10,10,110,60} moved to (0,0) becomes {0,0,100,50}.
  if (!(flags & SWP_NOMOVE)) {
    r.right += x - r.left;
    r.bottom += y - r.top;
    r.left = x;
    r.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    // The size is measured from the left and top, which may have just moved. A negative size is
    // clamped to 0.
    r.right = r.left + std::max(0, cx);
    r.bottom = r.top + std::max(0, cy);
  }
  // The backend is told about movement only when the rectangle actually changed. The topmost
  // settings are applied either way.
  const bool changed = std::memcmp(&r, &w->rect, sizeof r) != 0;
  w->rect = r;
  if (w->top) {
    if (changed) {
      const Rect content = ContentRectOf(w);
      B().MoveTop(w->top, Rect{r.left, r.top, r.right, r.bottom}, content.right, content.bottom);
    }
    if (insertAfter == HWND_TOPMOST) B().SetTopmost(w->top, true);
    if (insertAfter == HWND_NOTOPMOST) B().SetTopmost(w->top, false);
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOW);
  MarkDirty(w);
  return TRUE;
}

LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWL_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      // A zero value leaves the procedure in place but still returns the old one.
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWL_ID:
      old = w->id;
      w->id = static_cast<int>(value);
      break;
    case GWL_STYLE:
      old = static_cast<LONG_PTR>(w->style);
      w->style = static_cast<DWORD>(value);
      MarkDirty(w);
      break;
    case GWL_USERDATA:
      old = w->userData;
      w->userData = value;
      break;
    default:
      break;
  }
  return old;
}

WNDPROC SetWindowLongA(HWND hwnd, int index, WNDPROC proc) {
  return reinterpret_cast<WNDPROC>(SetWindowLongA(hwnd, index, reinterpret_cast<LONG_PTR>(proc)));
}

LONG_PTR GetWindowLongA(HWND hwnd, int index) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_ID:
      return w->id;
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_USERDATA:
      return w->userData;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// Messages.

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(hwnd);
  // Returns 0 for an unknown or destroyed window, or one without a procedure. The scope keeps
  // windows alive while the procedure runs.
  if (!w || !w->proc) return 0;
  DispatchScope scope;
  return w->proc(hwnd, message, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null hwnd is allowed and queues a message for no window, which DispatchMessageA does not
  // deliver.
  if (hwnd && !FindWindow(hwnd)) return FALSE;
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = NowMs();
  L().queue.push_back(m);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  // The quit request is a flag, not a queued message, so NextMessage delivers it only after the
  // queue is empty.
  L().quitPosted = true;
  L().quitCode = exitCode;
}

namespace platform {

// Takes the next message without waiting (wait = false) or waiting for input.
// Returns 1 for a message, 0 for the quit message, -1 for nothing (without
// waiting), -2 when no more input will come (waiting; msg is a quit message).
int NextMessage(MSG* msg, bool wait, bool remove) {
  Layer& l = L();
  for (;;) {
    while (!l.queue.empty()) {
      MSG m = l.queue.front();
      if (m.hwnd && !FindWindow(m.hwnd)) {  // for a window destroyed since
        l.queue.pop_front();
        continue;
      }
      // Without remove, the message stays at the front and the next call returns it again.
      if (remove) l.queue.pop_front();
      *msg = m;
      return 1;
    }
    // The order is queued messages, then quit, then end of input, then new input. A later call may
    // therefore deliver queued messages after a quit that was only peeked.
    if (l.quitPosted) {
      MSG m;
      m.message = WM_QUIT;
      m.wParam = static_cast<WPARAM>(l.quitCode);
      m.time = NowMs();
      *msg = m;
      if (remove) l.quitPosted = false;
      return 0;
    }
    if (l.inputEnded && wait) {
      MSG m;
      m.message = WM_QUIT;
      *msg = m;
      if (remove) l.inputEnded = false;
      return -2;
    }
    // Any result from TakeInput sends the loop round again, except false when not waiting, which
    // reports that there is nothing.
    if (!TakeInput(wait)) {
      if (!wait) return -1;
    }
  }
}

}  // namespace platform

BOOL GetMessageA(MSG* msg, HWND, UINT, UINT) {
  if (!msg) return -1;
  // Returns FALSE both for the quit message and for the end of input. The -1 result only ever
  // comes from a null msg.
  return NextMessage(msg, true, true) == 1 ? TRUE : FALSE;
}

BOOL PeekMessageA(MSG* msg, HWND, UINT, UINT, UINT remove) {
  if (!msg) return FALSE;
  const int got = NextMessage(msg, false, remove == PM_REMOVE);
  // For PeekMessageA the quit message counts as a message.
  return (got == 1 || got == 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  // The character is carried in bits 16 to 23 of lParam; for example, 0x00410000 carries 'A'.
  // Those bits are cleared in the generated character message.
  const char ch = static_cast<char>((msg->lParam >> 16) & 0xFF);
  if (ch == 0) return FALSE;
  MSG m = *msg;
  m.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  m.wParam = static_cast<unsigned char>(ch);
  m.lParam = msg->lParam & ~(LPARAM(0xFF) << 16);
  // The character comes right after its key press, before anything posted
  // while the press is handled.
  auto& q = L().queue;
  q.push_front(m);
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  // Messages posted for no window are never dispatched.
  if (!msg || !msg->hwnd) return 0;
  return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  DispatchScope scope;
  return proc(hwnd, message, wParam, lParam);
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if (w->top) B().SetTopTitle(w->top, w->text);
      MarkDirty(w);
      return TRUE;
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer || wParam == 0) return 0;
      // Copies at most wParam - 1 bytes and a terminator. For example, text "Hello" with wParam 4
      // gives "Hel" and returns 3.
      const std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
      std::memcpy(buffer, w->text.data(), n);
      buffer[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
      w->font = HFONT(wParam);
      MarkDirty(w);
      return 0;
    case WM_GETFONT:
      return static_cast<LRESULT>(w->font.value);
    case WM_SYSKEYDOWN:
      // Alt+F4 posts WM_CLOSE to the top-level window, so the close happens after the current
      // message has been handled.
      if (static_cast<int>(wParam) == VK_F4) {
        if (Window* top = TopLevel(w)) PostMessageA(top->handle, WM_CLOSE, 0, 0);
      }
      return 0;
    case WM_SYSCHAR: {
      Window* top = TopLevel(w);
      if (top) OpenMenuByMnemonic(top->handle, static_cast<char>(wParam));
      return 0;
    }
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// Focus.

HWND SetFocus(HWND hwnd) {
  Layer& l = L();
  // Focus left on a window that no longer exists counts as none.
  const HWND old = FindWindow(l.focus) ? l.focus : HWND{};
  if (hwnd && !FindWindow(hwnd)) return old;
  if (hwnd == old) return old;
  // Focus is set before the messages are sent, so handlers see the new focus. WM_SETFOCUS is
  // skipped if the WM_KILLFOCUS handler moved the focus or destroyed the target.
  l.focus = hwnd;
  if (hwnd) {
    // Focusing a window also makes its top-level window the active one.
    if (Window* top = TopLevel(FindWindow(hwnd))) l.active = top->handle;
  }
  if (old) SendMessageA(old, WM_KILLFOCUS, static_cast<WPARAM>(hwnd.value), 0);
  if (hwnd && l.focus == hwnd && FindWindow(hwnd)) SendMessageA(hwnd, WM_SETFOCUS, static_cast<WPARAM>(old.value), 0);
  if (Window* ow = FindWindow(old)) MarkDirty(ow);
  if (Window* nw = FindWindow(hwnd)) MarkDirty(nw);
  return old;
}

HWND GetFocus() {
  Layer& l = L();
  return FindWindow(l.focus) ? l.focus : HWND{};
}

// The Shift, Ctrl and Alt keys and the left button come from their own state. Other keys come from
// keysDown, and only codes 1 to 255 can report down.
std::int16_t GetKeyState(int virtualKey) {
  const Layer& l = L();
  bool down = false;
  switch (virtualKey) {
    case VK_SHIFT:
      down = (l.modifiers & kShift) != 0;
      break;
    case VK_CONTROL:
      down = (l.modifiers & kControl) != 0;
      break;
    case VK_MENU:
      down = (l.modifiers & kAlt) != 0;
      break;
    case VK_LBUTTON:
      down = l.mouseDown;
      break;
    default:
      down = virtualKey > 0 && virtualKey < 256 && l.keysDown[static_cast<std::size_t>(virtualKey)];
      break;
  }
  // Down sets the high bit, so a pressed key reads as negative.
  return down ? static_cast<std::int16_t>(0x8000) : 0;
}

// ---------------------------------------------------------------------------
// Accelerators.

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
  auto t = std::make_unique<AccelTable>();
  // A null entries pointer gives an empty table.
  for (int i = 0; entries && i < count; ++i) t->entries.push_back(entries[i]);
  return L().accels.Add(std::move(t));
}

BOOL DestroyAcceleratorTable(HACCEL table) { return L().accels.Take(table) ? TRUE : FALSE; }

int TranslateAcceleratorA(HWND hwnd, HACCEL table, MSG* msg) {
  AccelTable* t = L().accels.Find(table);
  if (!t || !msg || !FindWindow(hwnd)) return 0;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return 0;
  const Layer& l = L();
  const bool shift = (l.modifiers & kShift) != 0;
  const bool ctrl = (l.modifiers & kControl) != 0;
  const bool alt = (l.modifiers & kAlt) != 0;
  // The first matching entry wins, and only FVIRTKEY entries are checked. Each modifier must match
  // exactly, so a Ctrl+S entry does not fire for Ctrl+Shift+S. The command goes out as WM_COMMAND
  // with a high word of 1.
  for (const ACCEL& a : t->entries) {
    if (!(a.fVirt & FVIRTKEY)) continue;
    if (a.key != static_cast<WORD>(msg->wParam)) continue;
    if (((a.fVirt & FSHIFT) != 0) != shift) continue;
    if (((a.fVirt & FCONTROL) != 0) != ctrl) continue;
    if (((a.fVirt & FALT) != 0) != alt) continue;
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return 1;
  }
  return 0;
}

BOOL MessageBeep(UINT) {
  B().Bell();
  return TRUE;
}

}  // namespace kestrune
