// The thin interface under the windowing layer.
//
// The layer (platform/win.h) owns every window, control, menu and message. A
// backend shows the layer's top-level windows and reports input; it knows
// nothing of controls. Each top-level window of the layer -- the main window,
// a dialog, a message box -- is one native window whose content (menu bar
// and client area, no caption or border: those are the native window's) the
// layer describes as a list of drawing operations, in content pixels.
//
// The layer calls a backend from the one thread that runs the program; a
// backend calls the layer (ComposeTop, the key tables) only from inside a
// Backend method or from its own drawing callbacks on that same thread.
//
// Two backends: platform/headless/ (no display; tests and tools) and
// platform/fltk/ (FLTK 1.3 on X11).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::platform {

// Names one top-level window for the life of the program (never reused).
using TopId = std::uint32_t;

struct Point {
  int x = 0;
  int y = 0;
};

// [left, right) x [top, bottom).
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// An image: width x height pixels, row by row from the top, each 0x00RRGGBB.
// A transparent pixel holds the colour it shows on a button face; `opaque`
// says which pixels are transparent: empty when none is, else one entry per
// pixel, 0 for a transparent one.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint8_t> opaque;
};

// A font as a program asks for it. The backend picks the closest installed
// face ("Courier New" -> a metric-compatible monospace face such as Liberation
// Mono; "MS Sans Serif" and "System" -> a plain sans face).
struct FontDesc {
  std::string face;  // empty: the system font
  int height = 0;    // < 0: character height in pixels; > 0: cell height; 0: the face's default
  int width = 0;     // average character width; 0: natural for the height
  int weight = 400;  // 400 normal, 700 bold
  bool italic = false;
  int charSet = 0;
  friend bool operator==(const FontDesc&, const FontDesc&) = default;
};

struct FontMetrics {
  int ascent = 0;  // baseline below the top of a text cell
  int descent = 0;
  int height = 0;  // ascent + descent: the height of a line
  int averageWidth = 0;
};

// One drawing operation, in content pixels of a top-level window. Each is
// clipped to `clip`. A backend paints a window by running its list in order
// over nothing (the list begins with a fill of the whole content).
struct DrawOp {
  enum class Kind {
    Fill,         // rect filled with colour
    Frame,        // 1-pixel outline just inside rect (dotted: alternate pixels)
    Line,         // from (rect.left, rect.top) to (rect.right, rect.bottom), both ends drawn
    FillEllipse,  // the ellipse inscribed in rect
    FrameEllipse,
    FillPolygon,  // points
    Text,         // text with the top-left of its cell at (rect.left, rect.top)
    Image,        // image pixels [src.x, src.x + rect.width) x [src.y, ...) to rect
  };
  Kind kind = Kind::Fill;
  Rect rect;
  Rect clip;
  Rgb colour;
  bool dotted = false;
  std::vector<Point> points;
  std::string text;  // single-byte text, one line (no line breaks)
  FontDesc font;
  std::shared_ptr<const Image> image;
  Point src;
};

using DrawList = std::vector<DrawOp>;

// How a top-level window is shown.
enum class TopKind {
  Main,        // a program window: caption, close box, maybe a minimise box
  Dialog,      // a modal dialog: caption and close box, owned by another window
  MessageBox,  // the same, for a message box
};

struct TopDesc {
  TopKind kind = TopKind::Main;
  std::string title;
  std::string className;  // the window's class (X's WM_CLASS of a main window)
  Rect outer;             // requested outer rectangle on the screen
  int contentWidth = 0;   // size of what ComposeTop draws
  int contentHeight = 0;
  bool minimizable = false;
  TopId owner = 0;  // 0: none
  // A message box's message, or a dialog's control texts one to a line: for
  // a backend that records what it was asked to show.
  std::string text;
  std::shared_ptr<const Image> icon;  // may be empty
};

// Keyboard modifiers held during an input event.
enum Modifier : unsigned {
  kShift = 1,
  kControl = 2,
  kAlt = 4,
};

struct Event {
  enum class Kind {
    None,
    MouseDown,  // left button pressed at (x, y) in the content of `top`
    MouseUp,
    MouseMove,   // pointer moved (with or without the button)
    MiddleDown,  // middle button pressed at (x, y) in the content of `top`
    MiddleUp,
    KeyDown,  // key pressed: `keysym` is its X keysym
    KeyUp,
    Close,   // the close box, the window menu or the window manager asked to close `top`
    Expose,  // `top` needs painting; the layer needs none of these (it may ignore them)
    Quit,    // no more input will come (the headless backend at the end of its input)
  };
  Kind kind = Kind::None;
  TopId top = 0;
  int x = 0;
  int y = 0;
  std::uint32_t keysym = 0;
  unsigned modifiers = 0;  // Modifier bits
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Native top-level windows. The layer creates one hidden, then shows it.
  virtual void CreateTop(TopId id, const TopDesc& desc) = 0;
  virtual void ShowTop(TopId id, bool visible) = 0;
  virtual void DestroyTop(TopId id) = 0;
  virtual void SetTopTitle(TopId id, std::string_view title) = 0;
  virtual void SetTopmost(TopId id, bool topmost) = 0;
  // The outer rectangle or the content size changed (SetWindowPos, SetMenu).
  virtual void MoveTop(TopId id, const Rect& outer, int contentWidth, int contentHeight) = 0;
  // Asks for `area` (content pixels) of `id` to be painted again from
  // ComposeTop(id); the backend may paint at once or later, and more.
  virtual void Invalidate(TopId id, const Rect& area) = 0;

  // Input. WaitEvent blocks until an event is there; PollEvent returns false
  // at once when none is. Events of a destroyed window may still arrive and
  // are ignored by the layer.
  virtual Event WaitEvent() = 0;
  virtual bool PollEvent(Event& event) = 0;

  // Tells the backend that `id` is modal (input to other windows of the
  // program is ignored by the layer) until EndModal. Answering is the layer's
  // work; the headless backend uses these to answer by itself.
  virtual void BeginModal(TopId id) = 0;
  virtual void EndModal(TopId id) = 0;

  // The clipboard (the X CLIPBOARD selection), single-byte text.
  virtual void SetClipboardText(std::string_view text) = 0;
  virtual std::string GetClipboardText() = 0;
  // The primary selection (X's PRIMARY): the text selected last, in this
  // program or another, which a middle click pastes. Single-byte text.
  virtual void SetPrimaryText(std::string_view text) = 0;
  virtual std::string GetPrimaryText() = 0;

  virtual void Bell() = 0;

  // Text measurement with the face the backend draws for `font`.
  virtual FontMetrics Metrics(const FontDesc& font) = 0;
  virtual int TextWidth(const FontDesc& font, std::string_view text) = 0;
};

// Installs the backend the layer uses from now on (replacing any other).
// Before any is installed the layer installs the headless backend by itself.
void InstallBackend(std::unique_ptr<Backend> backend);
Backend& ActiveBackend();

// What the layer shows in top-level window `id` now: for a backend's paint.
DrawList ComposeTop(TopId id);

// Keys. The layer maps X keysyms to the calculator's virtual-key codes and
// characters for a US keyboard; both backends use this one table.
struct KeyInfo {
  int virtualKey = 0;     // 0: a key the layer does not know
  char character = 0;     // what the key types with `modifiers` (0: nothing)
  bool extended = false;  // the pad's Enter
};
// Accepts a keysym as the key carries it unshifted ("a", "8") or shifted
// ("A", "asterisk"): "A" gives key A and "A"; "a" with Shift does the same;
// "asterisk" gives key 8 and "*"; "KP_Add" gives VK_ADD and "+".
KeyInfo KeyFromKeysym(std::uint32_t keysym, unsigned modifiers);
// The X keysym for a name as X spells it ("Return", "KP_Add", "BackSpace",
// "semicolon", "a", "A", "F4" ...); 0 for an unknown name.
std::uint32_t KeysymFromName(std::string_view name);

}  // namespace kestrune::platform
