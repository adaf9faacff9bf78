// What a top-level window shows: each control's look from the model, the
// drawing kept with each window, the menu bar and an open popup.
#include <algorithm>

#include "platform/layer.h"

namespace kestrune::platform {

namespace {

const Rgb kBlack{0, 0, 0};

// Moves every edge by `o`, turning a rectangle in a window's client coordinates into one in the
// top-level content; {0,0,10,5} offset by (3,4) becomes {3,4,13,9}.
Rect Offset(const Rect& r, Point o) { return Rect{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y}; }

// A 1-pixel edge: top and left in `tl`, bottom and right in `br`.
void Edge(DrawList& out, const Rect& r, Rgb tl, Rgb br, const Rect& clip) {
  // An empty rectangle adds no operations at all.
  if (IsEmpty(r)) return;
  // The two `tl` lines stop one pixel short of the far edges (right - 2, bottom - 2), while the
  // `br` lines run to right - 1 and bottom - 1. The top-right and bottom-left corner pixels
  // therefore belong only to the `br` colour.
  AddLine(out, r.left, r.top, r.right - 2, r.top, tl, clip);
  AddLine(out, r.left, r.top, r.left, r.bottom - 2, tl, clip);
  AddLine(out, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, br, clip);
  AddLine(out, r.right - 1, r.top, r.right - 1, r.bottom - 1, br, clip);
}

// Shrinks each side by `d`; Inset({0,0,10,10}, 1) gives {1,1,9,9}. A 3D edge uses it to place its
// inner ring one pixel inside the outer one.
Rect Inset(const Rect& r, int d) { return Rect{r.left + d, r.top + d, r.right - d, r.bottom - d}; }

// Two nested one-pixel rings, light on the top-left and dark on the bottom-right, so the area
// looks raised. Sunken below uses the same rings with the colours swapped, so it looks pressed in.
void Raised(DrawList& out, const Rect& r, const Rect& clip) {
  Edge(out, r, SysRgb(COLOR_BTNHIGHLIGHT), SysRgb(COLOR_3DDKSHADOW), clip);
  Edge(out, Inset(r, 1), SysRgb(COLOR_3DLIGHT), SysRgb(COLOR_BTNSHADOW), clip);
}

void Sunken(DrawList& out, const Rect& r, const Rect& clip) {
  Edge(out, r, SysRgb(COLOR_BTNSHADOW), SysRgb(COLOR_BTNHIGHLIGHT), clip);
  Edge(out, Inset(r, 1), SysRgb(COLOR_3DDKSHADOW), SysRgb(COLOR_3DLIGHT), clip);
}

// Brush values 1 to 32 are read as a system colour index plus one, so a value of 6 gives
// SysRgb(5). Other values are looked up as GDI objects. A null brush, an unknown handle or a
// non-brush object falls back to the button face colour.
Rgb Background(HBRUSH brush) {
  if (brush.value >= 1 && brush.value <= 32) return SysRgb(static_cast<int>(brush.value) - 1);
  GdiObject* o = L().gdi.Find(brush);
  if (o && o->kind == GdiObject::Kind::Brush) return ToRgb(o->colour);
  return SysRgb(COLOR_BTNFACE);
}

// Only the single window holding the layer's focus handle counts as focused.
bool Focused(const Window* w) { return L().focus == w->handle; }

// The low four style bits pick the look. A group box or an auto check box/radio button each get
// their own drawing and return early; every other kind is drawn as a push button.
void PaintButton(const Window* w, DrawList& out, const Rect& r, const Rect& clip) {
  const FontDesc f = FontOf(w);
  const FontMetrics m = MetricsOf(f);
  const DWORD kind = w->style & 0xF;
  const std::string label = StripMnemonic(w->text);
  // Width of the label without its '&' markers; it sizes the group caption gap and the focus
  // frame, and centres push-button text.
  const int tw = WidthOf(f, label);
  const Rgb text = w->disabled ? SysRgb(COLOR_GRAYTEXT) : SysRgb(COLOR_BTNTEXT);
  if (kind == BS_GROUPBOX) {
    // The frame starts half a text height below the top so the caption sits across its top line;
    // with a font height of 16 the frame begins 8 pixels down.
    const int top = r.top + m.height / 2;
    const Rect frame{r.left, top, r.right, r.bottom};
    // A shadow frame and a highlight frame offset by one pixel give an etched line.
    AddFrame(out, Rect{frame.left, frame.top, frame.right - 1, frame.bottom - 1}, SysRgb(COLOR_BTNSHADOW), clip);
    AddFrame(out, Rect{frame.left + 1, frame.top + 1, frame.right, frame.bottom}, SysRgb(COLOR_BTNHIGHLIGHT), clip);
    if (!w->text.empty()) {
      // Button-face fill behind the caption, two pixels wider than the text on each side of x =
      // left + 8, breaks the frame line under the text.
      AddFill(out, Rect{r.left + 6, r.top, r.left + 10 + tw, r.top + m.height}, SysRgb(COLOR_BTNFACE), clip);
      AddMnemonicText(out, r.left + 8, r.top, w->text, f, text, clip);
    }
    return;
  }
  if (kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON) {
    const int box = 13;
    // The 13-pixel box is vertically centred; for a control 20 high it starts (20 - 13) / 2 = 3
    // pixels down.
    const Rect b{r.left, r.top + (r.Height() - box) / 2, r.left + box, r.top + (r.Height() - box) / 2 + box};
    // While held down, the box interior shows the button face instead of the window colour.
    const Rgb inside = w->pressed ? SysRgb(COLOR_BTNFACE) : SysRgb(COLOR_WINDOW);
    if (kind == BS_AUTOCHECKBOX) {
      AddFill(out, b, inside, clip);
      Sunken(out, b, clip);
      if (w->check == BST_CHECKED) {
        // Each pass draws the two strokes of the tick one pixel lower, so the check mark is three
        // pixels thick.
        for (int d = 0; d < 3; ++d) {
          AddLine(out, b.left + 3, b.top + 5 + d, b.left + 5, b.top + 7 + d, kBlack, clip);
          AddLine(out, b.left + 5, b.top + 7 + d, b.left + 9, b.top + 3 + d, kBlack, clip);
        }
      }
    } else {
      // The radio ring is one op pushed twice: first as a filled ellipse in the interior colour,
      // then as a shadow-coloured outline over the same 12x12 square.
      DrawOp ring;
      ring.kind = DrawOp::Kind::FillEllipse;
      ring.rect = Rect{b.left, b.top, b.left + 12, b.top + 12};
      ring.clip = clip;
      ring.colour = inside;
      out.push_back(ring);
      ring.kind = DrawOp::Kind::FrameEllipse;
      ring.colour = SysRgb(COLOR_BTNSHADOW);
      out.push_back(ring);
      if (w->check == BST_CHECKED) {
        // Copying the ring keeps its clip; only the kind, a centred 4x4 rectangle and black are
        // changed for the dot.
        DrawOp dot = ring;
        dot.kind = DrawOp::Kind::FillEllipse;
        dot.rect = Rect{b.left + 4, b.top + 4, b.left + 8, b.top + 8};
        dot.colour = kBlack;
        out.push_back(dot);
      }
    }
    // The label starts 4 pixels right of the box and is centred vertically on the font height.
    const int tx = r.left + box + 4;
    const int ty = r.top + (r.Height() - m.height) / 2;
    AddMnemonicText(out, tx, ty, w->text, f, text, clip);
    // The dotted focus frame surrounds the text by one pixel and is skipped when there is no text.
    if (Focused(w) && !w->text.empty())
      AddFrame(out, Rect{tx - 1, ty - 1, tx + tw + 1, ty + m.height + 1}, kBlack, clip, true);
    return;
  }
  // Push buttons.
  AddFill(out, r, SysRgb(COLOR_BTNFACE), clip);
  Rect face = r;
  // A focused or default push button gets a black outer frame, and the 3D edge moves one pixel
  // inside it.
  const bool thick = Focused(w) || kind == BS_DEFPUSHBUTTON;
  if (thick) {
    AddFrame(out, face, kBlack, clip);
    face = Inset(face, 1);
  }
  // While pressed, the raised edge is replaced by a flat shadow frame.
  if (w->pressed) {
    AddFrame(out, face, SysRgb(COLOR_BTNSHADOW), clip);
  } else {
    Raised(out, face, clip);
  }
  const int shift = w->pressed ? 1 : 0;
  // Text is centred and shifted one pixel right and down while pressed; a button 75 wide with text
  // 35 wide puts it at left + 20, or left + 21 when pressed.
  const int tx = r.left + (r.Width() - tw) / 2 + shift;
  const int ty = r.top + (r.Height() - m.height) / 2 + shift;
  // Text is clipped to the area inside the two-pixel edge so a long label cannot overwrite the
  // border.
  AddMnemonicText(out, tx, ty, w->text, f, text, Intersect(clip, Inset(r, 2)));
  // The dotted focus rectangle sits 4 pixels inside the button.
  if (Focused(w)) AddFrame(out, Inset(r, 4), kBlack, clip, true);
}

void PaintEdit(const Window* w, DrawList& out, const Rect& r, Point origin, const Rect& clip) {
  // Read-only edits get the button face background instead of the window colour.
  const bool readOnly = (w->style & ES_READONLY) != 0;
  AddFill(out, r, readOnly ? SysRgb(COLOR_BTNFACE) : SysRgb(COLOR_WINDOW), clip);
  Rect edge = r;
  // A client edge takes the outer two pixels, and a WS_BORDER frame is then drawn inside it, not
  // over it.
  if (w->exStyle & WS_EX_CLIENTEDGE) {
    Sunken(out, edge, clip);
    edge = Inset(edge, 2);
  }
  if (w->style & WS_BORDER) AddFrame(out, edge, kBlack, clip);
  const RECT c = ClientRectOf(w);
  // Text, selection and caret are clipped to the client area in content coordinates, so they never
  // draw over the borders.
  const Rect client = Intersect(clip, Rect{origin.x, origin.y, origin.x + c.right, origin.y + c.bottom});
  const FontDesc f = FontOf(w);
  const FontMetrics m = MetricsOf(f);
  const bool focused = Focused(w);
  // The selection is the range [lo, hi) whichever end the caret is at; lo == hi means nothing is
  // selected.
  const std::size_t lo = std::min(w->anchor, w->caret), hi = std::max(w->anchor, w->caret);
  const std::string_view text = w->text;
  bool caretDrawn = false;
  for (const EditLine& line : EditLayout(w)) {
    const int x = origin.x + line.x, y = origin.y + line.y;
    // The line's raw text; trailing CR/LF are trimmed next so they are neither drawn nor counted
    // by the selection clamp below.
    std::string_view shown = text.substr(line.start, line.end - line.start);
    while (!shown.empty() && (shown.back() == '\r' || shown.back() == '\n')) shown.remove_suffix(1);
    AddText(out, x, y, shown, f, SysRgb(COLOR_WINDOWTEXT), client);
    if (focused && lo < hi) {
      // The selection is clamped to this line's visible characters; a selection 3..12 on a line
      // starting at 10 with 8 shown characters gives a = 10 and b = 12.
      const std::size_t a = std::clamp(lo, line.start, line.start + shown.size());
      const std::size_t b = std::clamp(hi, line.start, line.start + shown.size());
      if (a < b) {
        // The selected part is drawn a second time over the normal text, as a highlight fill with
        // highlight-coloured text on it.
        const int ax = x + WidthOf(f, text.substr(line.start, a - line.start));
        const std::string_view sel = text.substr(a, b - a);
        AddFill(out, Rect{ax, y, ax + WidthOf(f, sel), y + m.height}, SysRgb(COLOR_HIGHLIGHT), client);
        AddText(out, ax, y, sel, f, SysRgb(COLOR_HIGHLIGHTTEXT), client);
      }
    }
    // The caret is drawn at most once. A caret position equal to one line's end and the next
    // line's start matches both, and the first line wins. It is a one-pixel line as tall as the
    // font.
    if (focused && !caretDrawn && w->caret >= line.start && w->caret <= line.end) {
      caretDrawn = true;
      const int cx = x + WidthOf(f, text.substr(line.start, w->caret - line.start));
      AddLine(out, cx, y, cx, y + m.height - 1, SysRgb(COLOR_WINDOWTEXT), client);
    }
  }
}

void PaintStatic(const Window* w, DrawList& out, const Rect& r, Point origin, const Rect& clip) {
  AddFill(out, r, SysRgb(COLOR_BTNFACE), clip);
  // SS_SUNKEN adds a single-pixel sunken edge, and WS_BORDER a black frame, both on the full
  // rectangle.
  if (w->style & SS_SUNKEN) Edge(out, r, SysRgb(COLOR_BTNSHADOW), SysRgb(COLOR_BTNHIGHLIGHT), clip);
  if (w->style & WS_BORDER) AddFrame(out, r, kBlack, clip);
  if (w->text.empty()) return;
  const RECT c = ClientRectOf(w);
  const Rect client = Intersect(clip, Rect{origin.x, origin.y, origin.x + c.right, origin.y + c.bottom});
  const FontDesc f = FontOf(w);
  const FontMetrics m = MetricsOf(f);
  int y = origin.y;
  // Text is wrapped to the client width, and each line is placed one font height below the
  // previous. With SS_CENTER each line is centred on its own width; otherwise it is left-aligned.
  for (const std::string& line : WrapLines(f, w->text, c.right)) {
    const int tw = WidthOf(f, line);
    const int x = (w->style & SS_CENTER) ? origin.x + (c.right - tw) / 2 : origin.x;
    AddText(out, x, y, line, f, SysRgb(COLOR_WINDOWTEXT), client);
    y += m.height;
  }
}

// The toolbar background is filled by PaintWindowLook first. Here each non-separator button gets a
// face, a 3D edge and, if the toolbar has a bitmap, its image.
void PaintToolbar(const Window* w, DrawList& out, Point origin, const Rect& clip) {
  for (int i = 0; i < static_cast<int>(w->buttons.size()); ++i) {
    const TBBUTTON& b = w->buttons[static_cast<std::size_t>(i)];
    // Separators draw nothing; their space keeps the toolbar background.
    if (b.fsStyle & TBSTYLE_SEP) continue;
    const Rect r = Offset(ToolbarButtonRectOf(w, i), origin);
    // A button looks pressed while the mouse holds it (pressedIndex) or while TBSTATE_PRESSED is
    // set.
    const bool pressed = w->pressedIndex == i || (b.fsState & TBSTATE_PRESSED);
    AddFill(out, r, SysRgb(COLOR_BTNFACE), clip);
    if (pressed)
      Sunken(out, r, clip);
    else
      Raised(out, r, clip);
    if (!w->bitmap) continue;
    // The image height is limited to the bitmap's height.
    const int ih = std::min(w->imageHeight, w->bitmap->height);
    const int shift = pressed ? 1 : 0;
    DrawOp img;
    img.kind = DrawOp::Kind::Image;
    const int x = r.left + (r.Width() - w->imageWidth) / 2 + shift;
    const int y = r.top + (r.Height() - ih) / 2 + shift;
    img.rect = Rect{x, y, x + w->imageWidth, y + ih};
    // The image is clipped inside the button's two-pixel edge and shifts with the text when
    // pressed.
    img.clip = Intersect(clip, Inset(r, 2));
    img.image = w->bitmap;
    // Images sit side by side in one strip, so image iBitmap starts at x = iBitmap * imageWidth;
    // image 3 of 16-pixel images starts at 48.
    img.src = Point{b.iBitmap * w->imageWidth, 0};
    out.push_back(img);
  }
}

// A 32x32 warning sign at `o`: a yellow triangle, its black outline, then a bar and a dot.
void PaintExclamation(DrawList& out, Point o, const Rect& clip) {
  DrawOp tri;
  tri.kind = DrawOp::Kind::FillPolygon;
  tri.points = {{o.x + 16, o.y + 1}, {o.x + 31, o.y + 29}, {o.x + 1, o.y + 29}};
  tri.rect = Rect{o.x, o.y, o.x + 32, o.y + 32};
  tri.clip = clip;
  tri.colour = Rgb{255, 255, 0};
  out.push_back(tri);
  AddLine(out, o.x + 16, o.y + 1, o.x + 31, o.y + 29, kBlack, clip);
  AddLine(out, o.x + 31, o.y + 29, o.x + 1, o.y + 29, kBlack, clip);
  AddLine(out, o.x + 1, o.y + 29, o.x + 16, o.y + 1, kBlack, clip);
  AddFill(out, Rect{o.x + 15, o.y + 9, o.x + 18, o.y + 21}, kBlack, clip);
  AddFill(out, Rect{o.x + 15, o.y + 23, o.x + 18, o.y + 26}, kBlack, clip);
}

// Depth-first painting: the window's look, then its retained drawing, then its visible children
// with the clip narrowed to its client area. Later operations cover earlier ones, so children
// appear over their parent.
void PaintTree(const Window* w, DrawList& out, const Rect& clip) {
  const Rect r = Intersect(ContentRectOf(w), clip);
  // A child clipped away entirely is skipped with its whole subtree; a top-level window is always
  // painted.
  if (IsEmpty(r) && !IsTopLevel(w)) return;
  const Point origin = ClientOrigin(w);
  PaintWindowLook(w, out, origin, r);
  const RECT c = ClientRectOf(w);
  const Rect client = Intersect(r, Rect{origin.x, origin.y, origin.x + c.right, origin.y + c.bottom});
  // Retained operations are stored in client coordinates. Each copy is moved to content
  // coordinates, polygon points included, and its clip is limited to the client area.
  for (const DrawOp& kept : w->retained) {
    DrawOp op = kept;
    op.rect = Offset(op.rect, origin);
    op.clip = Intersect(Offset(op.clip, origin), client);
    for (Point& p : op.points) p = Point{p.x + origin.x, p.y + origin.y};
    out.push_back(std::move(op));
  }
  for (HWND h : w->children) {
    const Window* child = FindWindow(h);
    // Hidden children are skipped together with all their descendants.
    if (child && (child->style & WS_VISIBLE)) PaintTree(child, out, client);
  }
}

}  // namespace

// Fully clipped fills are dropped here; frames and lines are always added.
void AddFill(DrawList& out, const Rect& r, Rgb c, const Rect& clip) {
  if (IsEmpty(Intersect(r, clip))) return;
  DrawOp op;
  op.kind = DrawOp::Kind::Fill;
  op.rect = r;
  op.clip = clip;
  op.colour = c;
  out.push_back(std::move(op));
}

void AddFrame(DrawList& out, const Rect& r, Rgb c, const Rect& clip, bool dotted) {
  DrawOp op;
  op.kind = DrawOp::Kind::Frame;
  op.rect = r;
  op.clip = clip;
  op.colour = c;
  op.dotted = dotted;
  out.push_back(std::move(op));
}

// A line's endpoints are stored in the rect fields as (left, top) to (right, bottom), unsorted.
void AddLine(DrawList& out, int x1, int y1, int x2, int y2, Rgb c, const Rect& clip) {
  DrawOp op;
  op.kind = DrawOp::Kind::Line;
  op.rect = Rect{x1, y1, x2, y2};
  op.clip = clip;
  op.colour = c;
  out.push_back(std::move(op));
}

void AddText(DrawList& out, int x, int y, std::string_view text, const FontDesc& f, Rgb c, const Rect& clip) {
  // Empty text adds no operation.
  if (text.empty()) return;
  DrawOp op;
  op.kind = DrawOp::Kind::Text;
  // The bounding box is the text width by the font height, starting at (x, y).
  op.rect = Rect{x, y, x + WidthOf(f, text), y + MetricsOf(f).height};
  op.clip = clip;
  op.colour = c;
  op.text = std::string(text);
  op.font = f;
  out.push_back(std::move(op));
}

// Draws the text without markers and underlines the letter after the first single '&'. For
// "Sa&ve", `shown` is 2 at the '&', so the underline runs under 'v' starting at x + width("Sa").
// It lies one pixel below the ascent.
void AddMnemonicText(DrawList& out, int x, int y, std::string_view text, const FontDesc& f, Rgb c, const Rect& clip) {
  const std::string plain = StripMnemonic(text);
  AddText(out, x, y, plain, f, c, clip);
  // Underline the marked letter.
  std::size_t shown = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A trailing '&' with no character after it is not a marker.
    if (text[i] == '&' && i + 1 < text.size()) {
      if (text[i + 1] != '&') {
        const int ux = x + WidthOf(f, std::string_view(plain).substr(0, shown));
        const int uw = WidthOf(f, std::string_view(plain).substr(shown, 1));
        const int uy = y + MetricsOf(f).ascent + 1;
        AddLine(out, ux, uy, ux + uw - 1, uy, c, clip);
        // Only the first marked letter is underlined.
        return;
      }
      // "&&" stands for one shown '&': the second '&' is skipped, and the pair counts as one
      // character.
      ++i;
    }
    ++shown;
  }
}

void PaintWindowLook(const Window* w, DrawList& out, Point origin, const Rect& clip) {
  // For a top-level window the area is its client rectangle placed at `origin` and clipped. For a
  // child it is its content rectangle.
  const Rect r = IsTopLevel(w) ? Intersect(clip, Rect{origin.x, origin.y, origin.x + ClientRectOf(w).right,
                                                      origin.y + ClientRectOf(w).bottom})
                               : ContentRectOf(w);
  // Windows without a class are treated like program classes and filled with the button face.
  const Builtin kind = w->cls ? w->cls->builtin : Builtin::None;
  switch (kind) {
    case Builtin::Button:
      PaintButton(w, out, r, clip);
      break;
    case Builtin::Edit:
      PaintEdit(w, out, r, origin, clip);
      break;
    case Builtin::Static:
      PaintStatic(w, out, r, origin, clip);
      break;
    case Builtin::Toolbar:
      AddFill(out, r, SysRgb(COLOR_BTNFACE), clip);
      PaintToolbar(w, out, origin, clip);
      break;
    case Builtin::Dialog:
      AddFill(out, r, SysRgb(COLOR_BTNFACE), clip);
      break;
    case Builtin::MessageBox:
      AddFill(out, r, SysRgb(COLOR_BTNFACE), clip);
      // The exclamation sign is drawn only when the icon bits (mask 0xF0) equal
      // MB_ICONEXCLAMATION, 12 pixels in from the client origin.
      if ((w->boxType & 0xF0) == MB_ICONEXCLAMATION) PaintExclamation(out, Point{origin.x + 12, origin.y + 12}, clip);
      break;
    case Builtin::None:
      AddFill(out, r, Background(w->cls ? w->cls->background : HBRUSH{}), clip);
      break;
  }
}

void PaintMenuBar(const Window* top, DrawList& out, int width) {
  // The bar spans the top kMenuBarHeight rows of the content and also serves as the clip for every
  // item drawn on it.
  const Rect bar{0, 0, width, kMenuBarHeight};
  AddFill(out, bar, SysRgb(COLOR_MENU), bar);
  Menu* menu = L().menus.Find(top->menu);
  if (!menu) return;
  const FontDesc f = UiFont();
  const FontMetrics m = MetricsOf(f);
  const MenuTracking& t = L().menu;
  const std::vector<Rect> items = MenuBarLayout(top);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = menu->items[i];
    // An item looks sunken and its text shifts by one pixel when this window's menu tracking has
    // its popup open or the mouse held on it.
    const bool open =
        t.window == top->handle && (t.barIndex == static_cast<int>(i) || t.barPressed == static_cast<int>(i));
    if (open) Edge(out, items[i], SysRgb(COLOR_BTNSHADOW), SysRgb(COLOR_BTNHIGHLIGHT), bar);
    const int shift = open ? 1 : 0;
    const int x = items[i].left + 6 + shift, y = (kMenuBarHeight - m.height) / 2 + shift;
    // Disabled items are embossed: a highlight copy one pixel down and right, then the grey text
    // over it.
    if (item.flags & (MF_GRAYED | MF_DISABLED)) {
      AddMnemonicText(out, x + 1, y + 1, item.text, f, SysRgb(COLOR_BTNHIGHLIGHT), bar);
      AddMnemonicText(out, x, y, item.text, f, SysRgb(COLOR_GRAYTEXT), bar);
    } else {
      AddMnemonicText(out, x, y, item.text, f, SysRgb(COLOR_MENUTEXT), bar);
    }
  }
}

void PaintPopup(const Window* top, DrawList& out) {
  const MenuTracking& t = L().menu;
  // Nothing is drawn unless this window is tracking its menu with a bar item open; the popup menu
  // is the one that bar item refers to.
  if (t.window != top->handle || t.barIndex < 0) return;
  Menu* bar = L().menus.Find(top->menu);
  if (!bar) return;
  Menu* popup = L().menus.Find(bar->items[static_cast<std::size_t>(t.barIndex)].popup);
  if (!popup) return;
  const PopupLayout pl = LayoutPopup(top, t.barIndex);
  // The clip is the whole content of the top-level window, so the popup can cover the menu bar and
  // every control.
  const Rect clip = ContentRectOf(top);
  AddFill(out, pl.rect, SysRgb(COLOR_MENU), clip);
  Raised(out, pl.rect, clip);
  const FontDesc f = UiFont();
  const FontMetrics m = MetricsOf(f);
  for (std::size_t i = 0; i < popup->items.size(); ++i) {
    const MenuItem& item = popup->items[i];
    const Rect r = pl.items[i];
    if (item.flags & MF_SEPARATOR) {
      // Separators are a shadow line over a highlight line through the middle of the item
      // rectangle.
      const int y = (r.top + r.bottom) / 2 - 1;
      AddLine(out, r.left + 1, y, r.right - 2, y, SysRgb(COLOR_BTNSHADOW), clip);
      AddLine(out, r.left + 1, y + 1, r.right - 2, y + 1, SysRgb(COLOR_BTNHIGHLIGHT), clip);
      continue;
    }
    const bool hot = t.hotItem == static_cast<int>(i);
    const bool grey = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    if (hot) AddFill(out, r, SysRgb(COLOR_HIGHLIGHT), clip);
    // Text after the first tab is the accelerator, right-aligned 14 pixels from the item's right
    // edge; without a tab there is only the label.
    const std::size_t tab = item.text.find('\t');
    const std::string label = item.text.substr(0, tab);
    const std::string accel = tab == std::string::npos ? "" : item.text.substr(tab + 1);
    const int y = r.top + (r.Height() - m.height) / 2;
    const int ax = r.right - 14 - WidthOf(f, accel);
    // Draws the label and the accelerator offset by `dx` both across and down.
    auto draw = [&](int dx, Rgb c) {
      AddMnemonicText(out, r.left + 17 + dx, y + dx, label, f, c, clip);
      if (!accel.empty()) AddText(out, ax + dx, y + dx, accel, f, c, clip);
    };
    // Grey items that are not hot get an embossed highlight copy first; a hot grey item is drawn
    // grey straight on the highlight.
    if (grey && !hot) draw(1, SysRgb(COLOR_BTNHIGHLIGHT));
    draw(0, grey ? SysRgb(COLOR_GRAYTEXT) : hot ? SysRgb(COLOR_HIGHLIGHTTEXT) : SysRgb(COLOR_MENUTEXT));
    // The check mark is two line strokes at the item's left, in the same colour as the item's
    // text.
    if (item.flags & MF_CHECKED) {
      const Rgb c = hot ? SysRgb(COLOR_HIGHLIGHTTEXT) : SysRgb(COLOR_MENUTEXT);
      AddLine(out, r.left + 5, y + 6, r.left + 7, y + 8, c, clip);
      AddLine(out, r.left + 7, y + 8, r.left + 11, y + 4, c, clip);
    }
  }
}

// An unknown id or a window already gone yields an empty list. Otherwise the order is background
// fill, menu bar, window tree, then popup, so an open popup is drawn over everything else.
DrawList ComposeTop(TopId id) {
  // The main window's list holds about 600 drawings: room for them at once,
  // rather than copied into every larger block on the way there.
  DrawList out;
  out.reserve(1024);
  Layer& l = L();
  auto it = l.tops.find(id);
  if (it == l.tops.end()) return out;
  const Window* top = FindWindow(it->second);
  if (!top) return out;
  const Rect content = ContentRectOf(top);
  AddFill(out, content, SysRgb(COLOR_BTNFACE), content);
  // The bar's width is content.right, since the content starts at x = 0.
  if (MenuBarHeightOf(top)) PaintMenuBar(top, out, content.right);
  PaintTree(top, out, content);
  PaintPopup(top, out);
  return out;
}

}  // namespace kestrune::platform
