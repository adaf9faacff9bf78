// The EDIT control: text, caret, selection, clipboard and scrolling.
//
// Every edit of the text (typing, cut, paste, clear) goes through
// EditReplaceSelection; WM_SETTEXT replaces the whole text and puts the caret
// at its start. The caret and the selection are two positions (anchor and
// caret) in the text, the selection being the characters between them.
#include <algorithm>

#include "platform/layer.h"

namespace kestrune::platform {

namespace {

bool ReadOnly(const Window* w) { return (w->style & ES_READONLY) != 0; }
bool Multi(const Window* w) { return (w->style & ES_MULTILINE) != 0; }
DWORD Align(const Window* w) { return w->style & (ES_CENTER | ES_RIGHT); }

// The anchor lies after the caret when the user selected backwards; the selection is always the
// span between the two.
std::size_t SelLo(const Window* w) { return std::min(w->anchor, w->caret); }
std::size_t SelHi(const Window* w) { return std::max(w->anchor, w->caret); }

struct Range {
  std::size_t start, end;
};

// Lines of text[0..) broken at LF (a CR before it is not shown) and wrapped
// at blanks to `width` pixels; a word wider than the line is broken anywhere.
std::vector<Range> WrapRanges(const FontDesc& f, std::string_view text, int width) {
  std::vector<Range> lines;
  std::size_t start = 0;
  // One pass per paragraph; the do-while pushes at least one range, so an empty text or a trailing
  // LF yields an empty line: ab then LF gives {0,2} and {3,3}.
  for (;;) {
    std::size_t hard = text.find('\n', start);
    const std::size_t paraEnd = hard == std::string_view::npos ? text.size() : hard;
    std::size_t shownEnd = paraEnd;
    // The CR is left out of the range, so End on that line stops before it.
    if (shownEnd > start && text[shownEnd - 1] == '\r') --shownEnd;
    std::size_t s = start;
    do {
      std::size_t e = shownEnd;
      // A width of zero or less turns wrapping off.
      if (width > 0 && WidthOf(f, text.substr(s, e - s)) > width) {
        // Longest prefix that fits, then back to the last blank in it.
        std::size_t fit = s;
        while (fit < shownEnd && WidthOf(f, text.substr(s, fit + 1 - s)) <= width) ++fit;
        // Even one character is too wide: it is taken anyway, so s always advances and the loop
        // ends.
        if (fit == s) fit = s + 1;
        std::size_t brk = fit;
        while (brk > s && text[brk] != ' ' && text[brk - 1] != ' ') --brk;
        if (brk > s) {
          e = brk;
          while (e < shownEnd && text[e] == ' ') ++e;
        } else {
          e = fit;
        }
      }
      lines.push_back(Range{s, e});
      s = e;
    } while (s < shownEnd);
    if (hard == std::string_view::npos) break;
    start = hard + 1;
  }
  return lines;
}

int AreaWidth(const Window* w) { return std::max(0, ClientRectOf(w).right - 2); }

void EnsureCaretVisible(Window* w) {
  if (Multi(w)) return;
  const FontDesc f = FontOf(w);
  const int area = AreaWidth(w);
  const int total = WidthOf(f, w->text);
  if (total <= area || !(w->style & ES_AUTOHSCROLL)) {
    w->scroll = 0;
    return;
  }
  const int caretX = WidthOf(f, std::string_view(w->text).substr(0, w->caret));
  // With area 100, total 300 and the caret at 250 from scroll 0, scroll becomes 150 and the caret
  // sits at the right edge; the clamp keeps the text from scrolling past its end.
  if (caretX - w->scroll > area) w->scroll = caretX - area;
  if (caretX - w->scroll < 0) w->scroll = caretX;
  w->scroll = std::clamp(w->scroll, 0, total - area);
}

std::size_t PosFromPoint(const Window* w, int x, int y) {
  const std::vector<EditLine> lines = EditLayout(w);
  if (lines.empty()) return 0;
  const FontDesc f = FontOf(w);
  const int lh = MetricsOf(f).height;
  std::size_t li = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (y >= lines[i].y) li = i;
  if (lh > 0 && !lines.empty() && y < lines[0].y) li = 0;
  const EditLine& line = lines[li];
  std::size_t best = line.start;
  int bestDist = 1 << 30;
  // Tries every boundary of the line, its end included, and keeps the nearest measured x; a tie
  // keeps the earlier position.
  for (std::size_t p = line.start; p <= line.end; ++p) {
    const int px = line.x + WidthOf(f, std::string_view(w->text).substr(line.start, p - line.start));
    const int d = std::abs(px - x);
    if (d < bestDist) {
      bestDist = d;
      best = p;
    }
  }
  return best;
}

void Notify(Window* w, WORD code) {
  SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), code), static_cast<LPARAM>(w->handle.value));
}

void SetCaret(Window* w, std::size_t pos, bool extend) {
  // Without extend the anchor follows and the selection collapses; with it the anchor stays, so
  // the selection grows or shrinks.
  w->caret = std::min(pos, w->text.size());
  if (!extend) w->anchor = w->caret;
  EnsureCaretVisible(w);
  MarkDrawnArea(w);
}

// A selection the user made (with the mouse, or Shift and the arrows)
// becomes the primary selection, for a middle click here or elsewhere.
void OfferSelection(const Window* w) {
  if (SelLo(w) == SelHi(w)) return;
  B().SetPrimaryText(std::string_view(w->text).substr(SelLo(w), SelHi(w) - SelLo(w)));
}

std::size_t LineOf(const std::vector<EditLine>& lines, std::size_t pos) {
  std::size_t li = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (pos >= lines[i].start) li = i;
  return li;
}

void KeyDown(HWND h, Window* w, int vk) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const std::size_t len = w->text.size();
  switch (vk) {
    case VK_LEFT:
      // Without Shift, Left on a selection collapses it to its start instead of moving; Right does
      // the same at its end.
      if (!shift && SelLo(w) != SelHi(w))
        SetCaret(w, SelLo(w), false);
      else
        SetCaret(w, w->caret > 0 ? w->caret - 1 : 0, shift);
      break;
    case VK_RIGHT:
      if (!shift && SelLo(w) != SelHi(w))
        SetCaret(w, SelHi(w), false);
      else
        SetCaret(w, std::min(len, w->caret + 1), shift);
      break;
    case VK_HOME:
    case VK_END:
    case VK_UP:
    case VK_DOWN: {
      if (!Multi(w)) {
        SetCaret(w, (vk == VK_HOME || vk == VK_UP) ? 0 : len, shift);
        break;
      }
      const std::vector<EditLine> lines = EditLayout(w);
      const std::size_t li = LineOf(lines, w->caret);
      if (vk == VK_HOME) {
        SetCaret(w, lines[li].start, shift);
      } else if (vk == VK_END) {
        SetCaret(w, lines[li].end, shift);
      } else {
        // The target is held to the first or last line, and the caret's pixel x is looked up on
        // it, so Up and Down keep the on-screen column rather than the character count.
        const std::size_t target = vk == VK_UP ? (li > 0 ? li - 1 : li) : std::min(lines.size() - 1, li + 1);
        const FontDesc f = FontOf(w);
        const int x =
            lines[li].x + WidthOf(f, std::string_view(w->text).substr(lines[li].start, w->caret - lines[li].start));
        SetCaret(w, PosFromPoint(w, x, lines[target].y), shift);
      }
      break;
    }
    case VK_DELETE:
      if (shift) {
        SendMessageA(h, WM_CUT, 0, 0);
      } else if (!ReadOnly(w)) {
        if (SelLo(w) == SelHi(w)) {
          if (w->caret >= len) break;
          // With no selection the character after the caret is selected and replaced by nothing;
          // at the end of the text nothing happens.
          w->anchor = w->caret + 1;
        }
        EditReplaceSelection(h, "", true);
      }
      break;
    case VK_INSERT:
      if (ctrl)
        SendMessageA(h, WM_COPY, 0, 0);
      else if (shift)
        SendMessageA(h, WM_PASTE, 0, 0);
      break;
    default:
      break;
  }
  // Shift with any key, not only a moving one, offers the selection; w is used only if h still
  // names a window after the messages sent above.
  if (shift && FindWindow(h)) OfferSelection(w);
}

void Char(HWND h, Window* w, unsigned char ch) {
  switch (ch) {
    // Ctrl+C, Ctrl+V and Ctrl+X arrive as codes 3, 0x16 and 0x18.
    case 3:
      SendMessageA(h, WM_COPY, 0, 0);
      return;
    case 0x16:
      SendMessageA(h, WM_PASTE, 0, 0);
      return;
    case 0x18:
      SendMessageA(h, WM_CUT, 0, 0);
      return;
    case 8:
      if (ReadOnly(w)) return;
      if (SelLo(w) == SelHi(w)) {
        if (w->caret == 0) return;
        // Backspace with no selection selects the character before the caret, then replaces it
        // with nothing.
        w->anchor = w->caret - 1;
      }
      EditReplaceSelection(h, "", true);
      return;
    case '\r':
      // Enter inserts CR LF in a multiline control; a single-line one ignores it.
      if (Multi(w) && !ReadOnly(w)) EditReplaceSelection(h, "\r\n", true);
      return;
    default:
      break;
  }
  // Other control codes and DEL are dropped silently; only a printable character beeps on a
  // read-only control.
  if (ch < 0x20 || ch == 0x7F) return;
  if (ReadOnly(w)) {
    MessageBeep(0);
    return;
  }
  const char c = static_cast<char>(ch);
  EditReplaceSelection(h, std::string_view(&c, 1), true);
}

}  // namespace

std::vector<std::string> WrapLines(const FontDesc& f, std::string_view text, int width) {
  std::vector<std::string> out;
  for (const Range& r : WrapRanges(f, text, width)) {
    std::string line(text.substr(r.start, r.end - r.start));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(line);
  }
  return out;
}

std::vector<EditLine> EditLayout(const Window* w) {
  std::vector<EditLine> lines;
  const FontDesc f = FontOf(w);
  const FontMetrics m = MetricsOf(f);
  const RECT c = ClientRectOf(w);
  const int area = AreaWidth(w);
  // One line, aligned only while it fits; wider text starts at 1 minus the scroll. With area 100
  // and text width 40, centring gives x = 31.
  if (!Multi(w)) {
    const int tw = WidthOf(f, w->text);
    int x = 1;
    if (tw <= area) {
      if (Align(w) & ES_RIGHT)
        x = 1 + area - tw;
      else if (Align(w) & ES_CENTER)
        x = 1 + (area - tw) / 2;
    } else {
      x = 1 - w->scroll;
    }
    lines.push_back(EditLine{0, w->text.size(), x, std::max(0, (c.bottom - m.height) / 2)});
    return lines;
  }
  // Multiline text is wrapped to the area and stacked from y = 1, one font height apart, each line
  // aligned by its own width.
  int y = 1;
  for (const Range& r : WrapRanges(f, w->text, area)) {
    const int tw = WidthOf(f, std::string_view(w->text).substr(r.start, r.end - r.start));
    int x = 1;
    if (Align(w) & ES_RIGHT)
      x = 1 + area - tw;
    else if (Align(w) & ES_CENTER)
      x = 1 + (area - tw) / 2;
    lines.push_back(EditLine{r.start, r.end, x, y});
    y += m.height;
  }
  return lines;
}

void EditReplaceSelection(HWND h, std::string_view text, bool fromUser) {
  Window* w = FindWindow(h);
  if (!w) return;
  std::string s(text);
  // Typed or pasted text in a single-line control is cut at its first CR or LF; EM_REPLACESEL
  // passes fromUser false and is not cut.
  if (!Multi(w) && fromUser) {
    const std::size_t br = s.find_first_of("\r\n");
    if (br != std::string::npos) s.resize(br);
  }
  const std::size_t lo = SelLo(w), hi = SelHi(w);
  if (fromUser && !Multi(w) && !(w->style & ES_AUTOHSCROLL) && !s.empty()) {
    // Without automatic scrolling the text stops where the control ends.
    const FontDesc f = FontOf(w);
    // Characters drop from the end of the insert until the text without the selection plus the
    // insert fits; if none fits, the control beeps and keeps even its selection.
    const std::string rest = w->text.substr(0, lo) + w->text.substr(hi);
    while (!s.empty() && WidthOf(f, rest + s) > AreaWidth(w)) s.pop_back();
    if (s.empty()) {
      MessageBeep(0);
      return;
    }
  }
  // An empty insert into an empty selection changes nothing and sends no EN_CHANGE.
  if (lo == hi && s.empty()) return;
  w->text.replace(lo, hi - lo, s);
  w->anchor = w->caret = lo + s.size();
  EnsureCaretVisible(w);
  MarkDrawnArea(w);
  Notify(w, EN_CHANGE);
}

LRESULT EditProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(h);
  if (!w) return 0;
  switch (message) {
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      w->anchor = w->caret = 0;
      w->scroll = 0;
      MarkDrawnArea(w);
      Notify(w, EN_CHANGE);
      return TRUE;
    case EM_GETSEL: {
      const DWORD lo = static_cast<DWORD>(SelLo(w)), hi = static_cast<DWORD>(SelHi(w));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = lo;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = hi;
      // The return value packs both ends into words, each capped at 0xFFFF; the pointers in wParam
      // and lParam receive the full values.
      return static_cast<LRESULT>(
          MAKELONG(static_cast<WORD>(std::min<DWORD>(lo, 0xFFFF)), static_cast<WORD>(std::min<DWORD>(hi, 0xFFFF))));
    }
    case EM_SETSEL: {
      const long long len = static_cast<long long>(w->text.size());
      // Read as signed 32-bit, so -1 passed in a wider WPARAM still compares as -1.
      long long start = static_cast<std::int32_t>(wParam);
      long long end = static_cast<std::int32_t>(lParam);
      // A start of -1 keeps the caret and drops the selection; a negative end means the end of the
      // text, so 0 and -1 select all. A start above the end gives a backward selection.
      if (start == -1) {
        w->anchor = w->caret;
      } else {
        if (end < 0) end = len;
        start = std::clamp(start, 0LL, len);
        end = std::clamp(end, 0LL, len);
        w->anchor = static_cast<std::size_t>(start);
        w->caret = static_cast<std::size_t>(end);
      }
      EnsureCaretVisible(w);
      MarkDrawnArea(w);
      return 0;
    }
    case EM_REPLACESEL:
      EditReplaceSelection(h, lParam ? reinterpret_cast<const char*>(lParam) : "", false);
      return 0;
    case WM_CUT:
      if (ReadOnly(w) || SelLo(w) == SelHi(w)) return 0;
      B().SetClipboardText(std::string_view(w->text).substr(SelLo(w), SelHi(w) - SelLo(w)));
      EditReplaceSelection(h, "", false);
      return 0;
    case WM_COPY:
      if (SelLo(w) != SelHi(w)) B().SetClipboardText(std::string_view(w->text).substr(SelLo(w), SelHi(w) - SelLo(w)));
      return 0;
    case WM_PASTE: {
      if (ReadOnly(w)) return 0;
      const std::string clip = wParam == PASTE_PRIMARY ? B().GetPrimaryText() : B().GetClipboardText();
      // Pasted text meets the limits typing does: cut at a line break in a single-line control and
      // trimmed to the width without automatic scrolling.
      if (!clip.empty()) EditReplaceSelection(h, clip, true);
      return 0;
    }
    case WM_CLEAR:
      if (!ReadOnly(w)) EditReplaceSelection(h, "", false);
      return 0;
    case WM_CHAR:
      Char(h, w, static_cast<unsigned char>(wParam));
      return 0;
    case WM_KEYDOWN:
      KeyDown(h, w, static_cast<int>(wParam));
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(h);
      if (!FindWindow(h)) return 0;
      const std::size_t pos = PosFromPoint(w, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      SetCaret(w, pos, (wParam & MK_SHIFT) != 0);
      w->dragging = true;
      L().capture = h;
      return 0;
    }
    case WM_MOUSEMOVE:
      if (w->dragging) SetCaret(w, PosFromPoint(w, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), true);
      return 0;
    case WM_LBUTTONUP:
      if (w->dragging) {
        w->dragging = false;
        if (L().capture == h) L().capture = nullptr;
        OfferSelection(w);
      }
      return 0;
    case WM_MBUTTONDOWN:
      // The primary selection pasted where the button is, as a paste is.
      if (ReadOnly(w) || w->dragging) return 0;
      SetCaret(w, PosFromPoint(w, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), false);
      SendMessageA(h, WM_PASTE, PASTE_PRIMARY, 0);
      return 0;
    case WM_SETFOCUS:
      MarkDrawnArea(w);
      Notify(w, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      w->dragging = false;
      if (L().capture == h) L().capture = nullptr;
      MarkDrawnArea(w);
      Notify(w, EN_KILLFOCUS);
      return 0;
    default:
      return DefWindowProcA(h, message, wParam, lParam);
  }
}

}  // namespace kestrune::platform
