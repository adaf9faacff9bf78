// The layer's model, shared by its source files (not for callers: they use
// win.h, probe.h and resource.h).
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"
#include "platform/probe.h"
#include "platform/resource.h"
#include "platform/win.h"

namespace kestrune::platform {

// A table of objects named by handles that are never reused.
template <class H, class T>
class HandleTable {
 public:
  explicit HandleTable(std::uint32_t first = 1) : next_(first) {}
  // A copy holds copies of the objects, under the same handles.
  HandleTable(const HandleTable& other) : next_(other.next_) {
    for (const auto& [value, object] : other.objects_) objects_[value] = std::make_unique<T>(*object);
  }
  // An object under a handle both tables hold is assigned in place, so
  // that its buffers are used again; the others are dropped or copied.
  HandleTable& operator=(const HandleTable& other) {
    if (this == &other) return *this;
    std::erase_if(objects_, [&](const auto& entry) { return !other.objects_.contains(entry.first); });
    for (const auto& [value, object] : other.objects_) {
      std::unique_ptr<T>& mine = objects_[value];
      if (mine) {
        *mine = *object;
      } else {
        mine = std::make_unique<T>(*object);
      }
    }
    next_ = other.next_;
    cache_ = {};
    return *this;
  }
  HandleTable(HandleTable&&) = default;
  HandleTable& operator=(HandleTable&&) = default;
  // The handle the next object gets; handles made from now on come after
  // `next` too (a table put back from a copy names no new object by an
  // old handle).
  std::uint32_t NextHandle() const { return next_; }
  void ContinueAfter(std::uint32_t next) { next_ = std::max(next_, next); }
  H Add(std::unique_ptr<T> object) {
    const H h(next_++);
    if (spare_.empty()) {
      objects_.emplace(h.value, std::move(object));
    } else {
      // The node of the object taken last is used again: a handle made and
      // dropped in every paint (a DC, a brush, a font) costs one allocation
      // fewer.
      spare_.key() = h.value;
      spare_.mapped() = std::move(object);
      objects_.insert(std::move(spare_));
    }
    return h;
  }
  T* Find(H h) const {
    if (!h) return nullptr;
    // Handles are looked up many times per message; a small direct-mapped
    // cache in front of the map saves the tree walk for the live ones.
    Slot& slot = cache_[h.value % kCacheSlots];
    if (slot.value == h.value) return slot.object;
    auto it = objects_.find(h.value);
    if (it == objects_.end()) return nullptr;
    slot = {h.value, it->second.get()};
    return slot.object;
  }
  std::unique_ptr<T> Take(H h) {
    auto it = objects_.find(h.value);
    if (it == objects_.end()) return nullptr;
    auto node = objects_.extract(it);
    std::unique_ptr<T> object = std::move(node.mapped());
    spare_ = std::move(node);
    Slot& slot = cache_[h.value % kCacheSlots];
    if (slot.value == h.value) slot = {};
    return object;
  }
  void Clear() {
    objects_.clear();
    cache_ = {};
  }
  const std::map<std::uint32_t, std::unique_ptr<T>>& All() const { return objects_; }

 private:
  struct Slot {
    std::uint32_t value = 0;  // 0: empty (no handle has the value 0)
    T* object = nullptr;
  };
  static constexpr std::uint32_t kCacheSlots = 128;

  std::uint32_t next_;
  std::map<std::uint32_t, std::unique_ptr<T>> objects_;
  typename std::map<std::uint32_t, std::unique_ptr<T>>::node_type spare_;  // see Add
  mutable std::array<Slot, kCacheSlots> cache_{};
};

enum class Builtin { None, Button, Edit, Static, Toolbar, Dialog, MessageBox };

struct WindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance;
  HICON icon;
  HBRUSH background;
  Builtin builtin = Builtin::None;
};

struct Window {
  HWND handle;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  HWND parent;
  HWND owner;                  // top-level windows: the window they belong to
  std::vector<HWND> children;  // creation order; later ones are drawn over earlier ones
  RECT rect;                   // children: in the parent's client coordinates; top-level: outer, on the screen
  std::string text;
  HMENU menu;  // top-level: the menu bar
  HFONT font;  // empty: the system font (or the dialog font for dialog controls)
  LONG_PTR userData = 0;
  bool destroyed = false;
  bool disabled = false;
  TopId top = 0;  // top-level windows: the backend's window

  // BUTTON
  WPARAM check = 0;
  bool pressed = false;
  bool tracking = false;
  // EDIT: selection between anchor and caret
  std::size_t anchor = 0;
  std::size_t caret = 0;
  int scroll = 0;
  bool dragging = false;
  // TOOLBAR
  std::vector<TBBUTTON> buttons;
  std::shared_ptr<const Image> bitmap;
  int buttonWidth = 0;
  int buttonHeight = 0;
  int imageWidth = 0;
  int imageHeight = 0;
  int trackIndex = -1;    // button the mouse went down on
  int pressedIndex = -1;  // button drawn pressed
  // Dialogs and message boxes
  DLGPROC dlgProc = nullptr;
  bool ended = false;
  INT_PTR result = 0;
  UINT boxType = 0;
  // Drawing made through GetDC, in client coordinates.
  DrawList retained;
};

struct MenuItem {
  std::string text;
  UINT id = 0;
  UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR
  HMENU popup;
};

struct Menu {
  bool isPopup = false;
  std::vector<MenuItem> items;
};

struct AccelTable {
  std::vector<ACCEL> entries;
};

struct GdiObject {
  enum class Kind { Brush, Font, Bitmap } kind = Kind::Brush;
  COLORREF colour = 0;
  FontDesc font;
  std::shared_ptr<const Image> image;
  bool deleted = false;  // deleted while selected: freed when released
};

struct DeviceContext {
  HWND window;
  HGDIOBJ font;  // empty: the system font
  HGDIOBJ brush;
  COLORREF textColour = 0;
  COLORREF bkColour = 0x00FFFFFF;
  int bkMode = OPAQUE;
  // The window's area is marked for repainting by the first drawing through
  // this DC after each flush, not by every one.
  std::uint64_t markedInFlush = ~std::uint64_t{0};
};

struct Module {
  std::string name;
  void* library = nullptr;  // dlopen handle, for LoadLibraryA
  std::map<std::uint32_t, MenuTemplate> menus;
  std::map<std::uint32_t, HACCEL> accelerators;
  std::map<std::uint32_t, std::vector<ACCEL>> acceleratorEntries;
  std::map<std::uint32_t, DialogTemplate> dialogs;
  std::map<std::uint32_t, std::shared_ptr<const Image>> bitmaps;
  std::map<std::uint32_t, std::shared_ptr<const Image>> icons;
};

struct Icon {
  std::shared_ptr<const Image> image;
};

// The open menu of a menu bar.
struct MenuTracking {
  HWND window;          // top-level window whose bar is in use
  int barIndex = -1;    // open popup, -1: none
  int hotItem = -1;     // highlighted item of the popup
  int barPressed = -1;  // a command item of the bar held down
};

// Geometry shared by painting, hit-testing and the dialogs.
inline constexpr int kFrame = 3;     // border of a top-level window
inline constexpr int kCaption = 19;  // caption of a top-level window
inline constexpr int kMenuBarHeight = 19;
inline constexpr int kPopupItemHeight = 17;
inline constexpr int kPopupSeparatorHeight = 8;
inline constexpr int kDialogBaseX = 6;   // dialog unit base: average width of the dialog font
inline constexpr int kDialogBaseY = 13;  // and its height

// All that the layer holds but its backend and the windows waiting to be
// freed: a value, so that the whole of it can be kept and put back
// (headless::SaveWorld). Window classes are never changed once registered,
// so a copy shares them.
struct LayerContent {
  HandleTable<HWND, Window> windows{1};
  HandleTable<HMENU, Menu> menus{1};
  HandleTable<HACCEL, AccelTable> accels{1};
  HandleTable<HGDIOBJ, GdiObject> gdi{0x100};  // above the "system colour + 1" values
  HandleTable<HDC, DeviceContext> dcs{1};
  HandleTable<HICON, Icon> icons{1};
  std::vector<std::shared_ptr<WindowClass>> classes;
  std::deque<MSG> queue;
  bool quitPosted = false;
  int quitCode = 0;
  bool inputEnded = false;  // the backend said no more input will come
  HWND focus;
  HWND capture;
  HWND active;              // the top-level window that takes keys when nothing has the focus
  std::vector<HWND> modal;  // open modal windows, innermost last
  MenuTracking menu;
  std::uint32_t swallowKeyUp = 0;  // keysym whose release a menu already used
  unsigned modifiers = 0;
  std::bitset<256> keysDown;  // virtual keys pressed and not yet released
  // The modifier keys held, each side on its own (Shift_L ... Alt_R, by keysym
  // from Shift_L): Shift stays down while either Shift key is.
  std::bitset<16> modifierKeysDown;
  bool mouseDown = false;
  int dispatchDepth = 0;
  std::map<TopId, HWND> tops;
  TopId nextTop = 1;
  // Top-level windows to paint again: the whole window, or only the areas of
  // controls whose own drawing changed.
  struct DirtyTop {
    TopId id;
    bool whole = false;
    std::vector<Rect> areas;  // content pixels
  };
  std::vector<DirtyTop> dirty;
  std::uint64_t flushes = 0;  // FlushDirty's calls
  std::string nextTopText;  // TopDesc::text of the next top-level window made
};

struct Layer : LayerContent {
  std::vector<std::unique_ptr<Window>> graveyard;  // destroyed, freed when no dispatch runs
  std::unique_ptr<Backend> backend;
};

// Puts back content kept before (not while a message is dispatched); the
// handle counters keep going from where they are, so no object made from
// now on is named by a handle used since.
void PutBackContent(const LayerContent& saved);

Layer& L();
Backend& B();

Window* FindWindow(HWND h);  // live windows only
Window* TopLevel(Window* w);
bool IsTopLevel(const Window* w);
bool IsDescendant(HWND ancestor, HWND h);  // h is ancestor or inside it
void MarkDirty(Window* w);                 // w's top-level window is painted again, all of it
void MarkDrawnArea(Window* w);             // only w's own rectangle (a change of its drawing, not its place)
void MarkDrawnArea(Window* w, const Rect& clientArea);  // only that part of w's client area
void FlushDirty();
void Reap();

// Geometry.
int MenuBarHeightOf(const Window* top);
RECT ClientRectOf(const Window* w);   // 0, 0, width, height
Point ClientOrigin(const Window* w);  // client origin in the content of its top-level window
int BorderInset(const Window* w);     // border pixels around a child's client area
Rect ContentRectOf(const Window* w);  // the window's own rectangle (border included) in content pixels

// Fonts.
FontDesc SystemFont();
FontDesc UiFont();  // menus, message boxes, dialogs
FontDesc FontOf(const Window* w);
FontDesc FontOfHandle(HFONT font);  // empty or stale handle: the system font
FontMetrics MetricsOf(const FontDesc& f);
int WidthOf(const FontDesc& f, std::string_view text);

Rgb ToRgb(COLORREF c);
Rgb SysRgb(int index);

// Built-in classes.
void EnsureBuiltinClasses();
WindowClass* FindClass(const std::string& name);
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ToolbarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DialogWindowProc(HWND, UINT, WPARAM, LPARAM);
LRESULT MessageBoxWindowProc(HWND, UINT, WPARAM, LPARAM);

// Painting.
void PaintWindowLook(const Window* w, DrawList& out, Point origin, const Rect& clip);
void PaintMenuBar(const Window* top, DrawList& out, int width);
void PaintPopup(const Window* top, DrawList& out);
Rect Intersect(const Rect& a, const Rect& b);
bool IsEmpty(const Rect& r);
void AddFill(DrawList& out, const Rect& r, Rgb c, const Rect& clip);
void AddFrame(DrawList& out, const Rect& r, Rgb c, const Rect& clip, bool dotted = false);
void AddLine(DrawList& out, int x1, int y1, int x2, int y2, Rgb c, const Rect& clip);
void AddText(DrawList& out, int x, int y, std::string_view text, const FontDesc& f, Rgb c, const Rect& clip);
// Text with "&" mnemonics: the marked letter underlined, "&&" a plain "&".
void AddMnemonicText(DrawList& out, int x, int y, std::string_view text, const FontDesc& f, Rgb c, const Rect& clip);
std::string StripMnemonic(std::string_view text);
char MnemonicOf(std::string_view text);  // upper-cased, 0 if none
// Lines of `text` broken at CR LF / LF and wrapped at word boundaries to `width`.
std::vector<std::string> WrapLines(const FontDesc& f, std::string_view text, int width);

// Edit layout (for painting and hit-testing).
struct EditLine {
  std::size_t start = 0;  // character range [start, end) of the text
  std::size_t end = 0;
  int x = 0;  // left edge of the line's text in client coordinates
  int y = 0;
};
std::vector<EditLine> EditLayout(const Window* w);

// Toolbar layout.
Rect ToolbarButtonRectOf(const Window* w, int index);

// Menus.
struct PopupLayout {
  Rect rect;                // in content pixels
  std::vector<Rect> items;  // in content pixels
  int textWidth = 0;
};
std::vector<Rect> MenuBarLayout(const Window* top);
PopupLayout LayoutPopup(const Window* top, int barIndex);
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, Menu** owner = nullptr);
// Input routing to the menu. Each returns true if the menu took the event.
bool MenuMouse(Window* top, const Event& e, Point content);
bool MenuKey(const Event& e, int vk, char ch);
void OpenPopup(HWND top, int barIndex);
void CloseMenu();
bool OpenMenuByMnemonic(HWND top, char ch);

// Modal loops (dialogs and message boxes).
INT_PTR RunModal(HWND window);
void DestroyMenusOf(HMENU menu);

// Input from the backend: turns one event into queued messages. Returns
// false if the backend had none (or, when waiting, no more will come).
bool TakeInput(bool wait);
void DropInputState(HWND destroyed);

// The edit's single modifying primitive: replaces the selection with `text`.
void EditReplaceSelection(HWND hwnd, std::string_view text, bool fromUser);

std::shared_ptr<const Image> ImageOfIcon(HICON icon);
void ResetResources();  // keeps registered modules

}  // namespace kestrune::platform
