// Menus: the menu objects, the menu bar and its popups, mouse and keys.
#include <algorithm>
#include <cctype>

#include "platform/layer.h"

namespace kestrune::platform {

namespace {

Menu* BarOf(const Window* top) { return top ? L().menus.Find(top->menu) : nullptr; }

bool Selectable(const MenuItem& item) { return !(item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)); }

std::string LabelOf(const MenuItem& item) {
  const std::size_t tab = item.text.find('\t');
  return item.text.substr(0, tab);
}

std::string AccelOf(const MenuItem& item) {
  const std::size_t tab = item.text.find('\t');
  return tab == std::string::npos ? std::string() : item.text.substr(tab + 1);
}

void Choose(HWND top, const MenuItem& item) {
  const UINT id = item.id;
  CloseMenu();
  PostMessageA(top, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

int BarItemAt(const Window* top, Point p) {
  const std::vector<Rect> bar = MenuBarLayout(top);
  for (std::size_t i = 0; i < bar.size(); ++i)
    if (bar[i].Contains(p.x, p.y)) return static_cast<int>(i);
  return -1;
}

Menu* OpenPopupMenu(const Window* top, int barIndex) {
  Menu* bar = BarOf(top);
  if (!bar || barIndex < 0 || barIndex >= static_cast<int>(bar->items.size())) return nullptr;
  return L().menus.Find(bar->items[static_cast<std::size_t>(barIndex)].popup);
}

void MoveHot(Menu* popup, int step) {
  MenuTracking& t = L().menu;
  const int n = static_cast<int>(popup->items.size());
  int i = t.hotItem;
  for (int k = 0; k < n; ++k) {
    i = (i < 0) ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
    if (!(popup->items[static_cast<std::size_t>(i)].flags & MF_SEPARATOR)) {
      t.hotItem = i;
      return;
    }
  }
}

}  // namespace

// Removes "&" mnemonic markers, so "&File" becomes "File" and "&&" becomes "&". A "&" at the very
// end is kept, because the skip needs a following character.
std::string StripMnemonic(std::string_view text) {
  std::string r;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    r += text[i];
  }
  return r;
}

// Returns the character after the first "&" that does not start a "&&" pair, upper-cased. For
// example, "Save &As" gives 'A' and "A&&B &c" gives 'C'. A trailing "&" is never examined.
char MnemonicOf(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

// Lays bar items left to right from x 0, each as wide as its text without mnemonic markers plus 12
// pixels, all kMenuBarHeight tall. The results are content pixels, and the row does not wrap.
std::vector<Rect> MenuBarLayout(const Window* top) {
  std::vector<Rect> r;
  Menu* bar = BarOf(top);
  if (!bar) return r;
  r.reserve(bar->items.size());
  const FontDesc f = UiFont();
  int x = 0;
  for (const MenuItem& item : bar->items) {
    const int w = WidthOf(f, StripMnemonic(item.text)) + 12;
    r.push_back(Rect{x, 0, x + w, kMenuBarHeight});
    x += w;
  }
  return r;
}

// Works in two passes. The first finds the widest label, the widest accelerator text and the total
// item height. The second stacks the item rectangles under the popup's 3-pixel top edge.
PopupLayout LayoutPopup(const Window* top, int barIndex) {
  PopupLayout pl;
  Menu* popup = OpenPopupMenu(top, barIndex);
  if (!popup) return pl;
  const FontDesc f = UiFont();
  int label = 0, accel = 0, height = 0;
  for (const MenuItem& item : popup->items) {
    if (item.flags & MF_SEPARATOR) {
      height += kPopupSeparatorHeight;
      continue;
    }
    label = std::max(label, WidthOf(f, StripMnemonic(LabelOf(item))));
    accel = std::max(accel, WidthOf(f, AccelOf(item)));
    height += kPopupItemHeight;
  }
  pl.textWidth = label;
  // The 3-pixel frame on each side matches the item insets below. Example: a label 60 wide and an
  // accelerator 40 wide give 3+20+60+24+40+16+3 = 166.
  const int width = 3 + 20 + label + (accel ? 24 + accel : 0) + 16 + 3;
  // A non-null popup means OpenPopupMenu already range-checked barIndex, so this index is in
  // range.
  const Rect bar = MenuBarLayout(top)[static_cast<std::size_t>(barIndex)];
  const Rect content = ContentRectOf(top);
  int x = bar.left;
  int y = kMenuBarHeight;
  // The popup is moved left or up to fit inside the content rectangle, but never past 0. A popup
  // larger than the window therefore extends off the right or bottom. Example: content.right 200,
  // width 166 and bar.left 100 give x = 34. The 6 is the top and bottom frame.
  if (x + width > content.right) x = std::max(0, content.right - width);
  if (y + height + 6 > content.bottom) y = std::max(0, content.bottom - height - 6);
  pl.rect = Rect{x, y, x + width, y + height + 6};
  int iy = y + 3;
  for (const MenuItem& item : popup->items) {
    const int h = (item.flags & MF_SEPARATOR) ? kPopupSeparatorHeight : kPopupItemHeight;
    pl.items.push_back(Rect{x + 3, iy, x + width - 3, iy + h});
    iy += h;
  }
  return pl;
}

// By position, only `menu` itself is searched. By command, the menu's own command items are
// checked first and then each popup depth-first. Popup and separator items never match an id, and
// `owner` is set to the menu holding the match.
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, Menu** owner) {
  Menu* m = L().menus.Find(menu);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = m;
    return &m->items[item];
  }
  for (MenuItem& i : m->items) {
    if (!(i.flags & (MF_POPUP | MF_SEPARATOR)) && i.id == item) {
      if (owner) *owner = m;
      return &i;
    }
  }
  for (MenuItem& i : m->items)
    if (i.flags & MF_POPUP)
      if (MenuItem* found = FindMenuItem(i.popup, item, flags, owner)) return found;
  return nullptr;
}

// Resets the highlight and any bar press. WM_INITMENUPOPUP is sent synchronously, so the window
// procedure can change the popup's items before it is painted. The window is looked up again
// afterwards because the handler may have destroyed it.
void OpenPopup(HWND topHandle, int barIndex) {
  Window* top = FindWindow(topHandle);
  Menu* popup = OpenPopupMenu(top, barIndex);
  Menu* bar = BarOf(top);
  if (!popup || !bar) return;
  MenuTracking& t = L().menu;
  t.window = topHandle;
  t.barIndex = barIndex;
  t.hotItem = -1;
  t.barPressed = -1;
  const HMENU sub = bar->items[static_cast<std::size_t>(barIndex)].popup;
  SendMessageA(topHandle, WM_INITMENUPOPUP, static_cast<WPARAM>(sub.value), MAKELPARAM(static_cast<WORD>(barIndex), 0));
  if (Window* still = FindWindow(topHandle)) MarkDirty(still);
}

// Marks the tracked window for repainting so the popup disappears, then resets tracking to no
// window and all indexes to -1.
void CloseMenu() {
  MenuTracking& t = L().menu;
  if (Window* w = FindWindow(t.window)) MarkDirty(w);
  t = MenuTracking{};
}

// `p` is in content pixels. There are three cases: a popup open on this window, the bar with no
// popup open, and a bar press released elsewhere. A true return means the event must not reach the
// window.
bool MenuMouse(Window* top, const Event& e, Point p) {
  MenuTracking& t = L().menu;
  const int barH = MenuBarHeightOf(top);
  const bool down = e.kind == Event::Kind::MouseDown;
  const bool up = e.kind == Event::Kind::MouseUp;
  // While a popup is open on this window, every mouse event goes to the menu; every path below
  // returns true.
  if (t.window == top->handle && t.barIndex >= 0) {
    Menu* popup = OpenPopupMenu(top, t.barIndex);
    const PopupLayout pl = LayoutPopup(top, t.barIndex);
    if (popup && pl.rect.Contains(p.x, p.y)) {
      int index = -1;
      for (std::size_t i = 0; i < pl.items.size(); ++i)
        if (pl.items[i].Contains(p.x, p.y) && !(popup->items[i].flags & MF_SEPARATOR)) index = static_cast<int>(i);
      t.hotItem = index;
      MarkDirty(top);
      // An item is chosen on release, so pressing a bar item, dragging into its popup and
      // releasing picks the item. Items that own a popup are never chosen here.
      if (up && index >= 0) {
        const MenuItem& item = popup->items[static_cast<std::size_t>(index)];
        if (Selectable(item) && !(item.flags & MF_POPUP)) Choose(top->handle, item);
      }
      return true;
    }
    // Pressing the open bar item or empty bar space closes the menu. Pressing another popup item
    // switches to it, and merely moving over one switches too.
    if (p.y >= 0 && p.y < barH) {
      const int index = BarItemAt(top, p);
      Menu* bar = BarOf(top);
      if (down) {
        if (index == t.barIndex || index < 0) {
          CloseMenu();
        } else if (bar->items[static_cast<std::size_t>(index)].flags & MF_POPUP) {
          OpenPopup(top->handle, index);
        } else {
          CloseMenu();
          // CloseMenu has just cleared tracking, so the window is set again. The later release can
          // then match the pressed command item.
          L().menu.window = top->handle;
          L().menu.barPressed = index;
        }
      } else if (!up && index >= 0 && index != t.barIndex &&
                 (bar->items[static_cast<std::size_t>(index)].flags & MF_POPUP)) {
        OpenPopup(top->handle, index);
      }
      return true;
    }
    // Outside the popup and the bar, a press dismisses the menu. A move clears the highlight, and
    // the window is repainted only if the highlight changed.
    if (down) CloseMenu();
    if (!down && !up && t.hotItem != -1) {
      t.hotItem = -1;
      MarkDirty(top);
    }
    return true;
  }
  // With no menu bar, barH is 0 and this branch never runs.
  if (barH && p.y >= 0 && p.y < barH) {
    const int index = BarItemAt(top, p);
    Menu* bar = BarOf(top);
    if (down && index >= 0) {
      const MenuItem& item = bar->items[static_cast<std::size_t>(index)];
      if (item.flags & MF_POPUP) {
        OpenPopup(top->handle, index);
      } else {
        t.window = top->handle;
        t.barPressed = index;
        MarkDirty(top);
      }
    } else if (up) {
      // The command fires only when the button is released over the same bar item it was pressed
      // on. Releasing elsewhere on the bar just cancels the press.
      if (t.window == top->handle && t.barPressed >= 0 && t.barPressed == index) {
        const MenuItem item = bar->items[static_cast<std::size_t>(index)];
        t.barPressed = -1;
        if (Selectable(item)) Choose(top->handle, item);
      }
      t.barPressed = -1;
      MarkDirty(top);
    }
    return true;
  }
  // A bar press released outside the bar is cancelled.
  if (t.barPressed >= 0 && up) {
    t = MenuTracking{};
    MarkDirty(top);
    return true;
  }
  return false;
}

// Always returns true, so every key goes to the menu while it is tracked. If the window, bar or
// open popup is gone, the menu is closed.
bool MenuKey(const Event&, int vk, char ch) {
  MenuTracking& t = L().menu;
  Window* top = FindWindow(t.window);
  Menu* bar = BarOf(top);
  Menu* popup = OpenPopupMenu(top, t.barIndex);
  if (!top || !bar || !popup) {
    CloseMenu();
    return true;
  }
  MarkDirty(top);
  const int n = static_cast<int>(bar->items.size());
  switch (vk) {
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10:
      CloseMenu();
      return true;
    case VK_LEFT:
    case VK_RIGHT: {
      const int step = vk == VK_RIGHT ? 1 : -1;
      int i = t.barIndex;
      // Wraps around the bar and skips command items. Since the n-th step lands back on barIndex,
      // a lone popup is simply reopened with its highlight cleared.
      for (int k = 0; k < n; ++k) {
        i = (i + step + n) % n;
        if (bar->items[static_cast<std::size_t>(i)].flags & MF_POPUP) {
          OpenPopup(top->handle, i);
          return true;
        }
      }
      return true;
    }
    case VK_UP:
      MoveHot(popup, -1);
      return true;
    case VK_DOWN:
      MoveHot(popup, 1);
      return true;
    case VK_RETURN:
      if (t.hotItem >= 0 && t.hotItem < static_cast<int>(popup->items.size())) {
        const MenuItem item = popup->items[static_cast<std::size_t>(t.hotItem)];
        if (Selectable(item) && !(item.flags & MF_POPUP)) Choose(top->handle, item);
      }
      return true;
    default:
      break;
  }
  // Keys without a character give 0 and are ignored. Otherwise the first item with the matching
  // mnemonic ends the search, even when it is grayed or owns a popup, in which case nothing
  // happens.
  const char want = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (want == 0) return true;
  for (const MenuItem& item : popup->items) {
    if (MnemonicOf(item.text) == want) {
      if (Selectable(item) && !(item.flags & MF_POPUP)) Choose(top->handle, MenuItem(item));
      return true;
    }
  }
  return true;
}

// A matching popup item opens with its first non-separator item highlighted, and a selectable
// command item is chosen at once. Returns false when there is no bar or no match.
bool OpenMenuByMnemonic(HWND topHandle, char ch) {
  Window* top = FindWindow(topHandle);
  Menu* bar = BarOf(top);
  if (!bar) return false;
  const char want = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (std::size_t i = 0; i < bar->items.size(); ++i) {
    const MenuItem& item = bar->items[i];
    if (MnemonicOf(item.text) != want) continue;
    if (item.flags & MF_POPUP) {
      OpenPopup(topHandle, static_cast<int>(i));
      L().menu.hotItem = -1;
      if (Menu* p = OpenPopupMenu(top, static_cast<int>(i))) MoveHot(p, 1);
    } else if (Selectable(item)) {
      Choose(topHandle, MenuItem(item));
    }
    return true;
  }
  return false;
}

// Takes the menu out of the table and, recursively, its popups, freeing each when `m` goes out of
// scope. A popup reached twice is simply not found the second time. Handles still held elsewhere
// then find nothing.
void DestroyMenusOf(HMENU menu) {
  std::unique_ptr<Menu> m = L().menus.Take(menu);
  if (!m) return;
  for (const MenuItem& item : m->items)
    if (item.flags & MF_POPUP) DestroyMenusOf(item.popup);
}

}  // namespace kestrune::platform

namespace kestrune {

using namespace platform;

HMENU CreateMenu() { return L().menus.Add(std::make_unique<Menu>()); }

HMENU CreatePopupMenu() {
  auto m = std::make_unique<Menu>();
  m->isPopup = true;
  return L().menus.Add(std::move(m));
}

// Only the five known flags are kept, and separators get empty text. A popup item must name a live
// menu, otherwise FALSE is returned and nothing is appended; its id stays 0.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  Menu* m = L().menus.Find(menu);
  if (!m) return FALSE;
  MenuItem item;
  item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
  item.text = (text && !(flags & MF_SEPARATOR)) ? text : "";
  if (flags & MF_POPUP) {
    item.popup = HMENU(idOrPopup);
    if (!L().menus.Find(item.popup)) return FALSE;
  } else {
    item.id = static_cast<UINT>(idOrPopup);
  }
  m->items.push_back(item);
  return TRUE;
}

namespace {

// Each submenu is built fully before being appended. A template item with an empty popup list,
// empty text and id 0 becomes a separator.
void Build(HMENU menu, const MenuTemplate& items) {
  for (const MenuItemTemplate& t : items) {
    if (!t.popup.empty()) {
      const HMENU sub = CreatePopupMenu();
      Build(sub, t.popup);
      AppendMenuA(menu, MF_POPUP | t.flags, static_cast<UINT_PTR>(sub.value), t.text.c_str());
    } else if (t.text.empty() && t.id == 0) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuA(menu, MF_STRING | t.flags, t.id, t.text.c_str());
    }
  }
}

}  // namespace

namespace platform {
Module* FindModule(HINSTANCE instance);
std::uint32_t ResourceKey(const Module& m, ResourceId id);
}  // namespace platform

// Returns nullptr for an unknown module or resource id. Each call builds a new menu tree with new
// handles.
HMENU LoadMenuA(HINSTANCE instance, ResourceId id) {
  Module* m = FindModule(instance);
  if (!m) return nullptr;
  auto it = m->menus.find(ResourceKey(*m, id));
  if (it == m->menus.end()) return nullptr;
  const HMENU bar = CreateMenu();
  Build(bar, it->second);
  return bar;
}

BOOL DestroyMenu(HMENU menu) {
  if (!L().menus.Find(menu)) return FALSE;
  DestroyMenusOf(menu);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  return (w && IsTopLevel(w) && L().menus.Find(w->menu)) ? w->menu : HMENU{};
}

// An empty `menu` removes the bar. Example: removing a 19-pixel bar moves rect.bottom up by 19. An
// open menu on this window is closed, since its indexes refer to the old bar.
BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window* w = FindWindow(hwnd);
  if (!w || !IsTopLevel(w)) return FALSE;
  if (menu && !L().menus.Find(menu)) return FALSE;
  // The client area keeps its size; the outer rectangle grows or shrinks.
  const int before = MenuBarHeightOf(w);
  w->menu = menu;
  w->rect.bottom += MenuBarHeightOf(w) - before;
  if (L().menu.window == hwnd) CloseMenu();
  if (w->top) {
    const Rect content = ContentRectOf(w);
    B().MoveTop(w->top, Rect{w->rect.left, w->rect.top, w->rect.right, w->rect.bottom}, content.right, content.bottom);
  }
  MarkDirty(w);
  return TRUE;
}

// Command items have an empty popup handle, so they give an empty handle here.
HMENU GetSubMenu(HMENU menu, int position) {
  Menu* m = L().menus.Find(menu);
  if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return nullptr;
  return m->items[static_cast<std::size_t>(position)].popup;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = L().menus.Find(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

namespace {

// Menus do not record which windows show them, so every live window with a menu is repainted.
void MarkMenuWindowsDirty() {
  for (auto& [v, w] : L().windows.All())
    if (!w->destroyed && w->menu) MarkDirty(w.get());
}

}  // namespace

// Returns the item's previous grayed and disabled bits, or -1 if it is not found. `flags` also
// chooses by-position lookup.
int EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* i = FindMenuItem(menu, item, flags);
  if (!i) return -1;
  const int previous = static_cast<int>(i->flags & (MF_GRAYED | MF_DISABLED));
  i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  MarkMenuWindowsDirty();
  return previous;
}

int CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* i = FindMenuItem(menu, item, flags);
  if (!i) return -1;
  const int previous = static_cast<int>(i->flags & MF_CHECKED);
  i->flags = (i->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  MarkMenuWindowsDirty();
  return previous;
}

// Not found gives all bits set.
UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* i = FindMenuItem(menu, item, flags);
  return i ? i->flags : 0xFFFFFFFFu;
}

// Without a buffer, the stored length is returned. Otherwise at most size-1 characters are copied
// and the copied length is returned. The stored text still holds "&" markers and any tab part.
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  MenuItem* i = FindMenuItem(menu, item, flags);
  if (!i) return 0;
  if (!buffer || size <= 0) return static_cast<int>(i->text.size());
  lstrcpynA(buffer, i->text.c_str(), size);
  return lstrlenA(buffer);
}

}  // namespace kestrune
