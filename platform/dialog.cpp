// Modal loops: dialogs from templates and message boxes.
#include <algorithm>
#include <string_view>

#include "platform/layer.h"

namespace kestrune::platform {

// Returns 0 for the quit message and -2 when no more input will come; both are handled in
// RunModal.
int NextMessage(MSG* msg, bool wait, bool remove);
const DialogTemplate* FindDialogResource(HINSTANCE module, ResourceId id);

namespace {

bool IsPushButton(const Window* w) {
  // A null window or one without a class is not a push button.
  return w && w->cls && w->cls->builtin == Builtin::Button &&
         ((w->style & 0xF) == BS_PUSHBUTTON || (w->style & 0xF) == BS_DEFPUSHBUTTON);
}

// The button Enter presses in `dialog`: the focused push button, else the
// default push button; its id (IDOK if there is none) and handle.
std::pair<int, HWND> EnterButton(Window* dialog) {
  Window* focus = FindWindow(L().focus);
  // A focused push button counts only if it lies inside this dialog.
  if (focus && IsPushButton(focus) && IsDescendant(dialog->handle, focus->handle)) return {focus->id, focus->handle};
  // Only direct children are searched for the default push button, and the first one found wins.
  for (HWND c : dialog->children) {
    Window* cw = FindWindow(c);
    if (cw && IsPushButton(cw) && (cw->style & 0xF) == BS_DEFPUSHBUTTON) return {cw->id, c};
  }
  // The fallback handle is whatever GetDlgItem finds for IDOK, which may be no window.
  return {IDOK, GetDlgItem(dialog->handle, IDOK)};
}

void NextTabStop(Window* dialog, bool backwards) {
  std::vector<HWND> stops;
  // Tab stops are the visible, enabled WS_TABSTOP direct children, in child order.
  for (HWND c : dialog->children) {
    Window* cw = FindWindow(c);
    if (cw && (cw->style & WS_TABSTOP) && (cw->style & WS_VISIBLE) && !cw->disabled) stops.push_back(c);
  }
  if (stops.empty()) return;
  auto it = std::find(stops.begin(), stops.end(), L().focus);
  // When focus is not on a stop, Tab and Shift+Tab both go to the first stop.
  std::size_t i = it == stops.end() ? 0 : static_cast<std::size_t>(it - stops.begin());
  // Adding size minus 1 steps back without going below zero. With 3 stops and focus on stop 0, (0
  // + 2) % 3 = 2, the last stop.
  if (it != stops.end()) i = (i + (backwards ? stops.size() - 1 : 1)) % stops.size();
  SetFocus(stops[i]);
}

// Enter, Escape and Tab within a modal window. True if the key was used.
bool DialogKey(HWND modal, const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  // Only key-downs aimed at the modal window or a window inside it are taken.
  if (msg.hwnd != modal && !IsDescendant(modal, msg.hwnd)) return false;
  Window* dialog = FindWindow(modal);
  if (!dialog) return false;
  switch (static_cast<int>(msg.wParam)) {
    case VK_RETURN: {
      const auto [id, button] = EnterButton(dialog);
      SendMessageA(modal, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), static_cast<LPARAM>(button.value));
      return true;
    }
    case VK_ESCAPE:
      // Escape sends IDCANCEL even when there is no cancel button. lParam then carries whatever
      // GetDlgItem found.
      SendMessageA(modal, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   static_cast<LPARAM>(GetDlgItem(modal, IDCANCEL).value));
      return true;
    case VK_TAB:
      // A negative key state means Shift is down, so Tab moves backwards.
      NextTabStop(dialog, GetKeyState(VK_SHIFT) < 0);
      return true;
    default:
      return false;
  }
}

// The default answer when no more input will come.
void AnswerByDefault(HWND modal) {
  Window* w = FindWindow(modal);
  if (!w) return;
  const auto [id, button] = EnterButton(w);
  SendMessageA(modal, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), static_cast<LPARAM>(button.value));
  // The default press may not end the window. If it is still open and unended, it is ended here:
  // IDOK for a message box, IDCANCEL for anything else.
  if (Window* still = FindWindow(modal); still && !still->ended) {
    still->ended = true;
    still->result = w->cls->builtin == Builtin::MessageBox ? IDOK : IDCANCEL;
  }
}

// The top-level windows that a modal window keeps from input while it runs.
std::vector<HWND> DisableOthers(HWND modal, HWND owner, bool all) {
  // Only windows disabled here are returned, so the caller re-enables exactly those and leaves
  // windows that were already disabled alone.
  std::vector<HWND> disabled;
  if (all) {
    for (auto& [v, w] : L().windows.All())
      if (!w->destroyed && IsTopLevel(w.get()) && w->handle != modal && !w->disabled && (w->style & WS_VISIBLE))
        disabled.push_back(w->handle);
  } else if (Window* o = TopLevel(FindWindow(owner)); o && !o->disabled) {
    disabled.push_back(o->handle);
  }
  for (HWND h : disabled) EnableWindow(h, FALSE);
  return disabled;
}

// The dialog's font: its face at its point size, or smaller when the face
// drawn for it is wider or taller than the dialog units assume. A template
// measures its controls in dialog units, four to the average letter and
// eight to the line; with a wider face the texts would need more lines than
// their controls give them.
HFONT DialogFont(const DialogTemplate& t) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Converts points to pixels at 96 per inch, rounded to nearest. 8 points gives (768 + 36) / 72 =
  // 11 pixels.
  const int nominal = (t.pointSize * 96 + 36) / 72;
  FontDesc f{t.faceName, -nominal, 0, 400, false, 0};
  // Shrinks one pixel at a time until the average letter fits kDialogBaseX and the line fits
  // kDialogBaseY. If no size fits, it ends at height 2.
  for (int em = nominal; em > 1; --em) {
    f.height = -em;
    const bool narrow = WidthOf(f, kLetters) <= kDialogBaseX * static_cast<int>(kLetters.size());
    if (narrow && MetricsOf(f).height <= kDialogBaseY) break;
  }
  LOGFONTA lf;
  lf.lfHeight = f.height;
  lf.lfWeight = 400;
  // A face name longer than the buffer is cut to fit it.
  lstrcpynA(lf.lfFaceName, t.faceName.c_str(), static_cast<int>(sizeof lf.lfFaceName));
  return CreateFontIndirectA(&lf);
}

// Where a window of outer size w x h goes: over its owner, else at a fixed
// place.
RECT Place(HWND owner, int x, int y, int w, int h, bool centre) {
  // With no owner, centring uses the point (200, 150). A 200-wide window then gets x = (400 - 200)
  // / 2 = 100.
  RECT o{200, 150, 200, 150};
  if (Window* ow = TopLevel(FindWindow(owner))) o = ow->rect;
  if (centre) {
    x = (o.left + o.right - w) / 2;
    y = (o.top + o.bottom - h) / 2;
  }
  return RECT{x, y, x + w, y + h};
}

}  // namespace

// Runs until the window is ended or gone and returns its result. The window is looked up again on
// every pass because dispatching can destroy it.
INT_PTR RunModal(HWND window) {
  Layer& l = L();
  Window* w = FindWindow(window);
  if (!w) return -1;
  // Any open menu is closed before the modal loop starts.
  CloseMenu();
  // The window goes onto the modal stack for the loop's duration and is removed from it after,
  // together with the BeginModal/EndModal calls.
  l.modal.push_back(window);
  const TopId top = w->top;
  B().BeginModal(top);
  for (;;) {
    w = FindWindow(window);
    if (!w || w->ended) break;
    MSG msg;
    const int got = NextMessage(&msg, true, true);
    if (got == -2) {
      // No more input will come: answer as the default button would, and
      // let the waiting loops outside end too.
      AnswerByDefault(window);
      l.inputEnded = true;
      continue;
    }
    if (got == 0) {
      // The quit message: end this loop and leave it for the loop outside.
      PostQuitMessage(static_cast<int>(msg.wParam));
      if (Window* still = FindWindow(window)) {
        still->ended = true;
        still->result = -1;
      }
      continue;
    }
    // Enter, Escape and Tab are taken here before translation, so the focused control never
    // receives them.
    if (DialogKey(window, msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  B().EndModal(top);
  l.modal.erase(std::remove(l.modal.begin(), l.modal.end(), window), l.modal.end());
  w = FindWindow(window);
  if (!w) {
    // Destroyed while it ran: the result it was ended with, if any, is gone.
    for (auto& dead : l.graveyard)
      if (dead->handle == window) return dead->ended ? dead->result : -1;
    return -1;
  }
  return w->result;
}

// The dialog procedure sees each message first. A nonzero answer, or the window being destroyed,
// ends handling there.
LRESULT DialogWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(h);
  if (!w) return 0;
  if (w->dlgProc) {
    const INT_PTR r = w->dlgProc(h, message, wParam, lParam);
    if (r || !FindWindow(h)) return r;
  }
  switch (message) {
    case WM_CLOSE:
      // The close box becomes an IDCANCEL command, so the dialog procedure handles it the same way
      // as Cancel.
      SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), static_cast<LPARAM>(GetDlgItem(h, IDCANCEL).value));
      return 0;
    case WM_INITDIALOG:
      // The default answer is 0, so focus is moved to the first tab stop only when the dialog
      // procedure returns nonzero.
      return 0;
    default:
      return DefWindowProcA(h, message, wParam, lParam);
  }
}

LRESULT MessageBoxWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(h);
  if (!w) return 0;
  switch (message) {
    case WM_COMMAND:
      // OK and Cancel commands both end the box with IDOK.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        // One OK button: every answer is IDOK.
        w->ended = true;
        w->result = IDOK;
      }
      return 0;
    case WM_CLOSE:
      // Closing the box also ends it with IDOK.
      w->ended = true;
      w->result = IDOK;
      return 0;
    default:
      return DefWindowProcA(h, message, wParam, lParam);
  }
}

}  // namespace kestrune::platform

namespace kestrune {

using namespace platform;

namespace {

HFONT UiFontHandle() {
  static HFONT font;
  // The cached font is made again whenever the GDI table no longer finds its handle. One font is
  // shared by message boxes and dialogs without DS_SETFONT.
  if (!L().gdi.Find(font)) {
    const FontDesc f = UiFont();
    font = CreateFontA(f.height, 0, 0, 0, f.weight, 0, 0, 0, 0, 0, 0, 0, 0, f.face.c_str());
  }
  return font;
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  EnsureBuiltinClasses();
  const std::string message = text ? text : "";
  const FontDesc f = UiFont();
  const FontMetrics m = MetricsOf(f);
  const std::vector<std::string> lines = WrapLines(f, message, 0);
  int textW = 0;
  for (const std::string& line : lines) textW = std::max(textW, WidthOf(f, line));
  const int textH = m.height * static_cast<int>(lines.size());
  // The icon field is bits 4 to 7 of the type. Only the exclamation icon makes room for a 32-pixel
  // icon.
  const bool icon = (type & 0xF0) == MB_ICONEXCLAMATION;
  const int textX = icon ? 12 + 32 + 12 : 12;
  const int bodyH = std::max(textH, icon ? 32 : 0);
  // The client is at least wide enough for the text plus margins, the 75-pixel button with 12
  // pixels on each side, and 160 pixels. With an icon and a 100-pixel line this gives 56 + 100 +
  // 12 = 168.
  const int clientW = std::max({textX + textW + 12, 75 + 24, 160});
  // Height is made of a 12-pixel margin, the body, a 12-pixel gap, the 23-pixel button and 10
  // pixels below.
  const int clientH = 12 + bodyH + 12 + 23 + 10;
  const int outerW = clientW + 2 * kFrame;
  const int outerH = clientH + 2 * kFrame + kCaption;

  HWND prevFocus = GetFocus();
  const RECT r = Place(owner ? owner : L().active, 0, 0, outerW, outerH, true);
  // The message text is set only for the window's creation and cleared right after.
  L().nextTopText = message;
  const HWND box = CreateWindowExA(0, "#MESSAGEBOX", caption ? caption : "Error", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                   r.left, r.top, outerW, outerH, owner, nullptr, nullptr, nullptr);
  L().nextTopText.clear();
  Window* w = FindWindow(box);
  if (!w) return 0;
  w->boxType = type;
  const HWND label = CreateWindowExA(0, WC_STATIC, message.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, textX,
                                     12 + (bodyH - textH) / 2, textW, textH, box, HMENU(0xFFFF), nullptr, nullptr);
  SendMessageA(label, WM_SETFONT, static_cast<WPARAM>(UiFontHandle()), 0);
  const HWND ok = CreateWindowExA(0, WC_BUTTON, "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                  (clientW - 75) / 2, 12 + bodyH + 12, 75, 23, box, HMENU(IDOK), nullptr, nullptr);
  SendMessageA(ok, WM_SETFONT, static_cast<WPARAM>(UiFontHandle()), 0);
  // Passing true disables every visible, enabled top-level window, not just the owner.
  const std::vector<HWND> disabled = DisableOthers(box, owner, true);
  ShowWindow(box, SW_SHOW);
  SetFocus(ok);
  INT_PTR result = RunModal(box);
  // The disabled windows are re-enabled before the box is destroyed, and the old focus is restored
  // only if that window still exists.
  for (HWND d : disabled) EnableWindow(d, TRUE);
  DestroyWindow(box);
  if (IsWindow(prevFocus)) SetFocus(prevFocus);
  // A box that was destroyed or ended by a quit message reports IDOK.
  return result == -1 ? IDOK : static_cast<int>(result);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
  EnsureBuiltinClasses();
  // Converts dialog units to pixels: four horizontal units make one kDialogBaseX, and eight
  // vertical units make one kDialogBaseY.
  auto px = [](int v) { return v * kDialogBaseX / 4; };
  auto py = [](int v) { return v * kDialogBaseY / 8; };
  const int clientW = px(t.cx), clientH = py(t.cy);
  const bool caption = (t.style & WS_CAPTION) == WS_CAPTION;
  const int outerW = clientW + 2 * kFrame;
  const int outerH = clientH + 2 * kFrame + (caption ? kCaption : 0);
  // The template position is taken relative to the owner's client area: the owner's left edge plus
  // its frame, caption and client origin.
  int x = px(t.x), y = py(t.y);
  if (Window* o = TopLevel(FindWindow(owner))) {
    const Point origin = ClientOrigin(o);
    x += o->rect.left + kFrame + origin.x;
    y += o->rect.top + kFrame + ((o->style & WS_CAPTION) == WS_CAPTION ? kCaption : 0) + origin.y;
  }
  std::string texts;
  // All non-empty item texts, joined with newlines, are handed over for the dialog window's
  // creation.
  for (const DialogItemTemplate& item : t.items) {
    if (item.text.empty()) continue;
    if (!texts.empty()) texts += '\n';
    texts += item.text;
  }
  HWND prevFocus = GetFocus();
  // A font made by DialogFont belongs to this dialog and is deleted at the end; the shared
  // interface font is never deleted here.
  const HFONT font = (t.style & DS_SETFONT) ? DialogFont(t) : UiFontHandle();
  L().nextTopText = texts;
  const HWND dialog = CreateWindowExA(t.exStyle, "#DIALOG", t.caption.c_str(), t.style & ~(WS_VISIBLE | WS_CHILD), x, y,
                                      outerW, outerH, owner, nullptr, instance, nullptr);
  L().nextTopText.clear();
  Window* w = FindWindow(dialog);
  if (!w) {
    if (font != UiFontHandle()) DeleteObject(font);
    return -1;
  }
  w->font = font;
  for (const DialogItemTemplate& item : t.items) {
    // Each control is made a child of the dialog. Its visibility comes from the item's own style,
    // and an id of -1 is passed through as an unsigned value.
    const HWND c = CreateWindowExA(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                                   px(item.x), py(item.y), px(item.cx), py(item.cy), dialog,
                                   HMENU(static_cast<std::uint32_t>(item.id)), instance, nullptr);
    SendMessageA(c, WM_SETFONT, static_cast<WPARAM>(font), 0);
  }
  // Creating a control can destroy the dialog.
  if (!FindWindow(dialog)) return -1;
  // The procedure is attached only after the controls exist, so messages sent while they are
  // created do not reach it.
  w->dlgProc = proc;
  const std::vector<HWND> disabled = DisableOthers(dialog, owner, false);
  HWND firstTab;
  // The first direct child with WS_TABSTOP is the candidate for first focus. firstTab stays
  // default-constructed when there is none.
  for (HWND c : w->children)
    if (Window* cw = FindWindow(c); cw && (cw->style & WS_TABSTOP)) {
      firstTab = c;
      break;
    }
  // WM_INITDIALOG gets that child's handle as wParam. A nonzero answer asks for focus to be put
  // there.
  const LRESULT init = SendMessageA(dialog, WM_INITDIALOG, static_cast<WPARAM>(firstTab.value), param);
  INT_PTR result = -1;
  if (FindWindow(dialog)) {
    if (init && firstTab) SetFocus(firstTab);
    ShowWindow(dialog, SW_SHOW);
    // When focus is not inside the dialog, the dialog itself becomes the active window.
    if (!L().focus || !IsDescendant(dialog, L().focus)) L().active = dialog;
    result = RunModal(dialog);
  }
  for (HWND d : disabled) EnableWindow(d, TRUE);
  DestroyWindow(dialog);
  // A null handle is passed when the font is the shared one, so that font survives.
  DeleteObject(font == UiFontHandle() ? HFONT{} : font);
  if (IsWindow(prevFocus)) SetFocus(prevFocus);
  return result;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, ResourceId id, HWND owner, DLGPROC proc, LPARAM param) {
  const DialogTemplate* t = FindDialogResource(instance, id);
  if (!t) return -1;
  // The dialog is built from a copy of the found template.
  const DialogTemplate copy = *t;
  return DialogBoxIndirectParamA(instance, copy, owner, proc, param);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  Window* w = FindWindow(dialog);
  // Only windows of the dialog class can be ended here, so a message box returns FALSE.
  if (!w || !w->cls || w->cls->builtin != Builtin::Dialog) return FALSE;
  // This only marks the dialog as ended. RunModal sees the mark on its next pass, leaves its loop
  // and returns the result.
  w->ended = true;
  w->result = result;
  return TRUE;
}

}  // namespace kestrune
