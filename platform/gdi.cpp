// Drawing through device contexts, kept with each window; fonts, brushes and
// the system colours.
#include <algorithm>
#include <cstring>

#include "platform/layer.h"

namespace kestrune::platform {

namespace {

// Classic grey look, as COLORREF.
COLORREF SysColour(int index) {
  // Indexes not listed here, including any out of range, give 0, which as a COLORREF is black. No
  // index is refused.
  switch (index) {
    case COLOR_SCROLLBAR:
      return RGB(192, 192, 192);
    case COLOR_ACTIVECAPTION:
      return RGB(0, 0, 128);
    case COLOR_MENU:
      return RGB(192, 192, 192);
    case COLOR_WINDOW:
      return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME:
    case COLOR_MENUTEXT:
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_3DDKSHADOW:
      return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT:
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_BTNHIGHLIGHT:
      return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT:
      return RGB(0, 0, 128);
    case COLOR_BTNFACE:
    case COLOR_3DLIGHT:
      return RGB(192, 192, 192);
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT:
      return RGB(128, 128, 128);
    default:
      return 0;
  }
}

// Once a window's retained list passes this many operations, Retain drops the oldest half. After
// any Retain the list therefore holds at most 4096 entries.
constexpr std::size_t kRetainedLimit = 4096;

// Gives the area an operation can touch, clipped to its own clip. A line's rect holds its two end
// points in any order, so they are ordered and the far edges made inclusive: a line from (5,2) to
// (1,8) gives {1,2,6,9}.
Rect BoundsOf(const DrawOp& op) {
  Rect r = op.rect;
  if (op.kind == DrawOp::Kind::Line) {
    r = Rect{std::min(op.rect.left, op.rect.right), std::min(op.rect.top, op.rect.bottom),
             std::max(op.rect.left, op.rect.right) + 1, std::max(op.rect.top, op.rect.bottom) + 1};
  }
  return Intersect(r, op.clip);
}

// True when inner lies wholly within outer. Shared edges count as inside.
bool Covers(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Adds an operation drawn through `d` to a window's retained drawing; an
// opaque fill drops the earlier operations it hides entirely.
void Retain(Window* w, DeviceContext* d, DrawOp op) {
  // The bounds are taken before op is moved into the list. An operation clipped away entirely is
  // not kept and marks nothing as drawn.
  const Rect bounds = BoundsOf(op);
  if (IsEmpty(bounds)) return;
  auto& list = w->retained;
  // Only a Fill removes earlier operations; text and lines are added on top. Any retained
  // operation whose bounds lie entirely inside the new fill can no longer show, so it is dropped
  // from the replay.
  if (op.kind == DrawOp::Kind::Fill) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const DrawOp& old) { return Covers(bounds, BoundsOf(old)); }),
        list.end());
  }
  list.push_back(std::move(op));
  // Past the limit the oldest half goes: 4097 entries become 2049, and the dropped operations are
  // never replayed.
  if (list.size() > kRetainedLimit) list.erase(list.begin(), list.begin() + kRetainedLimit / 2);
  // The drawn area is marked at most once per value of L().flushes for each device context. Later
  // operations through the same DC skip MarkDrawnArea until that counter changes.
  if (d->markedInFlush != L().flushes) {
    MarkDrawnArea(w);
    d->markedInFlush = L().flushes;
  }
}

// A DC handle is only usable while its window still exists: a DC that outlives its window yields
// null, so every drawing call on it fails. `window` may be null when the caller needs only the DC.
DeviceContext* FindDc(HDC dc, Window** window) {
  DeviceContext* d = L().dcs.Find(dc);
  if (!d) return nullptr;
  Window* w = FindWindow(d->window);
  if (!w) return nullptr;
  if (window) *window = w;
  return d;
}

// The client area in client coordinates, from 0,0 to ClientRectOf's right and bottom. It is the
// default clip for drawing through a DC.
Rect ClientClip(const Window* w) {
  const RECT c = ClientRectOf(w);
  return Rect{0, 0, c.right, c.bottom};
}

// A DC with no font selected, or whose handle no longer names a font, draws in SystemFont.
FontDesc DcFont(const DeviceContext* d) {
  GdiObject* f = L().gdi.Find(d->font);
  return (f && f->kind == GdiObject::Kind::Font) ? f->font : SystemFont();
}

// An object is freed only once DeleteObject has marked it and no DC still selects it as font or
// brush. SelectObject, ReleaseDC and DeleteObject all call this, so whichever of them comes last
// frees the object.
void FreeIfUnused(HGDIOBJ h) {
  GdiObject* o = L().gdi.Find(h);
  if (!o || !o->deleted) return;
  for (auto& [v, d] : L().dcs.All())
    if (d->font == h || d->brush == h) return;
  L().gdi.Take(h);
}

// One line of text in the DC's colours at x, y (client coordinates).
void TextLine(Window* w, DeviceContext* d, int x, int y, std::string_view text, const Rect& clip) {
  // One font lookup serves both operations. The cell is the text's width by the font's height,
  // with (x, y) as its top-left corner.
  const FontDesc f = DcFont(d);
  const FontMetrics m = MetricsOf(f);
  const int width = WidthOf(f, text);
  // In OPAQUE mode the cell is filled with the background colour and retained before the text, so
  // the text lands on top. Because the fill covers the whole cell, it also drops earlier retained
  // text lying inside that cell.
  if (d->bkMode == OPAQUE) {
    DrawOp fill;
    fill.kind = DrawOp::Kind::Fill;
    fill.rect = Rect{x, y, x + width, y + m.height};
    fill.clip = clip;
    fill.colour = ToRgb(d->bkColour);
    Retain(w, d, std::move(fill));
  }
  // For an empty string in OPAQUE mode the fill has zero width, so Retain discards it and nothing
  // at all is kept.
  if (text.empty()) return;
  DrawOp op;
  op.kind = DrawOp::Kind::Text;
  op.rect = Rect{x, y, x + width, y + m.height};
  op.clip = clip;
  op.colour = ToRgb(d->textColour);
  op.text = std::string(text);
  op.font = f;
  Retain(w, d, std::move(op));
}

// Brush values 1 to 32 stand for a system colour index plus one, so a value of 16 gives
// SysColour(15). Any other value must name a brush object known to the table; otherwise ok is
// false.
COLORREF BrushColour(HBRUSH brush, bool& ok) {
  ok = true;
  if (brush.value >= 1 && brush.value <= 32) return SysColour(static_cast<int>(brush.value) - 1);
  GdiObject* o = L().gdi.Find(brush);
  if (o && o->kind == GdiObject::Kind::Brush) return o->colour;
  ok = false;
  return 0;
}

}  // namespace

Rgb ToRgb(COLORREF c) { return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}; }
Rgb SysRgb(int index) { return ToRgb(SysColour(index)); }

// The overlap of two rectangles. For disjoint rectangles the result comes out inverted, which
// IsEmpty treats as empty; it is not normalised.
Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

FontDesc SystemFont() { return FontDesc{"System", 16, 7, 700, false, 0}; }
FontDesc UiFont() { return FontDesc{"MS Sans Serif", 13, 0, 400, false, 0}; }

// An unknown handle, a null handle or a handle that is not a font all fall back to SystemFont.
FontDesc FontOfHandle(HFONT font) {
  GdiObject* f = L().gdi.Find(font);
  return (f && f->kind == GdiObject::Kind::Font) ? f->font : SystemFont();
}

FontDesc FontOf(const Window* w) {
  if (w->font) return FontOfHandle(w->font);
  return SystemFont();
}

FontMetrics MetricsOf(const FontDesc& f) { return B().Metrics(f); }
// Empty text measures 0 without asking the backend.
int WidthOf(const FontDesc& f, std::string_view text) { return text.empty() ? 0 : B().TextWidth(f, text); }

}  // namespace kestrune::platform

namespace kestrune {

using namespace platform;

COLORREF GetSysColor(int index) { return SysColour(index); }

// Each call makes a new DC bound to the window, with its own font, brush and colours, so two GetDC
// calls give two handles. Returns null for an unknown window.
HDC GetDC(HWND hwnd) {
  if (!FindWindow(hwnd)) return nullptr;
  auto d = std::make_unique<DeviceContext>();
  d->window = hwnd;
  return L().dcs.Add(std::move(d));
}

// The window argument is ignored; the DC is found by its handle alone. The DC is taken out of the
// table first, so its own font and brush no longer count as in use, and already-deleted ones are
// freed here.
int ReleaseDC(HWND, HDC dc) {
  std::unique_ptr<DeviceContext> d = L().dcs.Take(dc);
  if (!d) return 0;
  FreeIfUnused(d->font);
  FreeIfUnused(d->brush);
  return 1;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiObject::Kind::Brush;
  o->colour = colour;
  return L().gdi.Add(std::move(o));
}

// Only face, height, width, weight, italic and charset are kept. The face is read up to its NUL or
// the full array, whichever comes first. A negative width becomes 0 (keep proportions) and a
// weight of 0 or less becomes 400.
HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (!font) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiObject::Kind::Font;
  o->font.face.assign(font->lfFaceName, strnlen(font->lfFaceName, sizeof font->lfFaceName));
  o->font.height = font->lfHeight;
  o->font.width = std::max<LONG>(0, font->lfWidth);
  o->font.weight = font->lfWeight > 0 ? font->lfWeight : 400;
  o->font.italic = font->lfItalic != 0;
  o->font.charSet = font->lfCharSet;
  return L().gdi.Add(std::move(o));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONTA lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  lstrcpynA(lf.lfFaceName, faceName, static_cast<int>(sizeof lf.lfFaceName));
  // Escapement, orientation, underline, strike-out, the precision fields, quality and pitch are
  // filled in but not kept by CreateFontIndirectA.
  return CreateFontIndirectA(&lf);
}

// Only fonts and brushes can be selected. A deleted object, or a DC whose window is gone, gives
// null and changes nothing. The previous object may be freed here if it was deleted and no DC
// holds it, so the handle returned may no longer name an object.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* d = FindDc(dc, nullptr);
  GdiObject* o = L().gdi.Find(object);
  if (!d || !o || o->deleted) return nullptr;
  HGDIOBJ previous;
  if (o->kind == GdiObject::Kind::Font) {
    previous = d->font;
    d->font = object;
  } else if (o->kind == GdiObject::Kind::Brush) {
    previous = d->brush;
    d->brush = object;
  } else {
    return nullptr;
  }
  FreeIfUnused(previous);
  return previous;
}

// Deleting only marks the object. It is freed at once if no DC selects it, otherwise when the last
// DC holding it lets go. A second delete returns FALSE.
BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = L().gdi.Find(object);
  if (!o || o->deleted) return FALSE;
  o->deleted = true;
  FreeIfUnused(object);
  return TRUE;
}

// The rectangle is clipped only to the client area. The brush passed is used, never the DC's
// selected brush. Returns 0 for an unknown DC, a null rect, or a brush that is neither a system
// colour nor a known brush.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Window* w = nullptr;
  DeviceContext* d = FindDc(dc, &w);
  if (!d || !rect) return 0;
  bool ok = false;
  const COLORREF c = BrushColour(brush, ok);
  if (!ok) return 0;
  DrawOp op;
  op.kind = DrawOp::Kind::Fill;
  op.rect = Rect{rect->left, rect->top, rect->right, rect->bottom};
  op.clip = ClientClip(w);
  op.colour = ToRgb(c);
  Retain(w, d, std::move(op));
  return 1;
}

// Returns the previous colour, or 0xFFFFFFFF for an unknown DC; RGB never produces that value,
// since its top byte is always zero.
COLORREF SetBkColor(HDC dc, COLORREF colour) {
  DeviceContext* d = FindDc(dc, nullptr);
  if (!d) return 0xFFFFFFFFu;
  const COLORREF old = d->bkColour;
  d->bkColour = colour;
  return old;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  DeviceContext* d = FindDc(dc, nullptr);
  if (!d) return 0xFFFFFFFFu;
  const COLORREF old = d->textColour;
  d->textColour = colour;
  return old;
}

// Modes other than OPAQUE and TRANSPARENT are rejected with 0 and leave the DC unchanged.
int SetBkMode(HDC dc, int mode) {
  DeviceContext* d = FindDc(dc, nullptr);
  if (!d || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  const int old = d->bkMode;
  d->bkMode = mode;
  return old;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  Window* w = nullptr;
  DeviceContext* d = FindDc(dc, &w);
  if (!d || length < 0 || (!text && length > 0)) return FALSE;
  // A null text is accepted only with length 0. The text ends at the first NUL within length:
  // "ab\0cd" with length 5 draws "ab".
  const std::size_t n = text ? strnlen(text, static_cast<std::size_t>(length)) : 0;
  TextLine(w, d, x, y, std::string_view(text ? text : "", std::min<std::size_t>(n, length)), ClientClip(w));
  return TRUE;
}

// Returns the height of all lines together, even when DT_VCENTER or DT_BOTTOM moved them: three
// lines in a 16-pixel font give 48.
int DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format) {
  Window* w = nullptr;
  DeviceContext* d = FindDc(dc, &w);
  if (!d || !rect) return 0;
  std::string_view s;
  // A negative length reads up to the NUL; otherwise the text stops at length or at an earlier
  // NUL. A null text counts and draws as one empty line.
  if (text)
    s = length < 0 ? std::string_view(text) : std::string_view(text, strnlen(text, static_cast<std::size_t>(length)));
  const FontDesc f = DcFont(d);
  const FontMetrics m = MetricsOf(f);
  // The text on one line, or its lines split at each LF (a CR before it dropped).
  const auto eachLine = [&](auto&& take) {
    if (format & DT_SINGLELINE) {
      take(s);
      return;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
      if (i == s.size() || s[i] == '\n') {
        std::string_view line = s.substr(start, i - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        take(line);
        start = i + 1;
      }
    }
  };
  int lineCount = 0;
  // The lines are walked twice with the same splitter, once to count and once to draw, so both
  // passes agree. A trailing LF makes a final empty line: "a\nb\n" counts 3.
  eachLine([&](std::string_view) { ++lineCount; });
  const Rect box{rect->left, rect->top, rect->right, rect->bottom};
  // Unless DT_NOCLIP is set, drawing is clipped to the box as well as to the client area.
  const Rect clip = (format & DT_NOCLIP) ? ClientClip(w) : Intersect(ClientClip(w), box);
  const int total = m.height * lineCount;
  int y = box.top;
  // Vertical placement applies only with DT_SINGLELINE; text of several lines always starts at the
  // top. A 20-pixel box with a 16-pixel font centres at top + 2.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = box.top + (box.Height() - m.height) / 2;
    else if (format & DT_BOTTOM)
      y = box.bottom - m.height;
  }
  eachLine([&](std::string_view line) {
    const int width = WidthOf(f, line);
    int x = box.left;
    // Each line is placed on its own. A 40-pixel line centred in a 100-wide box starts at left +
    // 30; a line wider than its box starts left of it.
    if (format & DT_CENTER)
      x = box.left + (box.Width() - width) / 2;
    else if (format & DT_RIGHT)
      x = box.right - width;
    // Each line goes through TextLine, so in OPAQUE mode the background is filled only across that
    // line's own width.
    TextLine(w, d, x, y, line, clip);
    y += m.height;
  });
  return total;
}

}  // namespace kestrune
