// Text on X11 through Xft: fonts matched by face, height, width and weight
// with fontconfig, measured and drawn in device pixels.
#pragma once

// The layer's interface first: X's headers define None and Expose as macros.
#include "platform/backend.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xft/Xft.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace kestrune::fltk {

// The cell height of a font asked for with height 0.
inline constexpr int kDefaultCellHeight = 16;

// Fontconfig reads its configuration and its caches of the installed fonts
// the first time a font is matched: several milliseconds, which a program
// otherwise spends between its window appearing and its first text drawn.
// StartLoadingFonts does it on a thread of its own, while the display is
// opened and the windows made; the first font opened waits for it
// (FinishLoadingFonts, also called before the program goes away).
void StartLoadingFonts();
void FinishLoadingFonts();

// The faces asked for by name are fontconfig's answer for that name: on
// Debian with fonts-liberation, "Courier New" is "Liberation Mono", whose
// advance widths are those of Courier New. "MS Sans Serif" and "System" are a
// plain sans face; an empty face is the system font, a bold sans face of 16
// pixels of cell.
//
// Sizes: a height < 0 is the character height (the em) in pixels, a height
// > 0 the cell height (ascent + descent), reached by scaling the em by the
// face's own ratio; 0 is 16 pixels of cell. A width > 0 is the average
// character width (the advance of "x"), reached by scaling the face
// horizontally; 0 keeps its proportions. Weights follow the OpenType scale
// (400 regular, 500 medium, 700 bold); a face without the weight asked for
// gives its nearest one.
class XftText {
 public:
  XftText(Display* display, int screen, Visual* visual, Colormap colormap);
  ~XftText();
  XftText(const XftText&) = delete;
  XftText& operator=(const XftText&) = delete;

  // The opened font for a request (cached; never null once the display has
  // any font at all).
  XftFont* Font(const platform::FontDesc& font);
  // The family fontconfig chose ("Liberation Mono").
  std::string FamilyOf(const platform::FontDesc& font);
  platform::FontMetrics Metrics(const platform::FontDesc& font);
  // Advance width of a Latin-1 text in pixels.
  int Width(const platform::FontDesc& font, std::string_view latin1);
  // The advance of each character of a Latin-1 text; they add up to Width.
  std::vector<int> Advances(const platform::FontDesc& font, std::string_view latin1);

  // Draws a Latin-1 text in colour 0xRRGGBB with its cell's top-left at
  // (x, y), clipped to `clip`, on `target` (the drawable FLTK draws into).
  // The background is left as it is.
  void Draw(Drawable target, const platform::FontDesc& font, std::string_view latin1, int x, int y, unsigned colour,
            const platform::Rect& clip);
  // The same with each character placed by hand: character i with its
  // origin at (x[i], baseline). A text laid out with one font and drawn with
  // a larger one keeps its layout this way. `within`, when given, clips it
  // further: the areas a paint of damaged areas redraws, so that no text
  // outside them is drawn a second time over itself.
  void DrawPlaced(Drawable target, const platform::FontDesc& font, std::string_view latin1, const std::vector<int>& x,
                  int baseline, unsigned colour, const platform::Rect& clip, Region within = nullptr);
  // Ends the drawing on the last target (called at the end of each paint, as
  // FLTK may free its back buffer afterwards).
  void EndPaint();

 private:
  using Key = std::tuple<std::string, int, int, int, bool>;
  // A face (family, weight, italic) as fontconfig matched it once: its
  // request after the configuration's rules and the installed font chosen
  // (null when that is a bitmap font, matched again at each size).
  using FaceKey = std::tuple<std::string, int, bool>;
  struct MatchedFace {
    FcPattern* request = nullptr;
    FcPattern* font = nullptr;
  };
  XftFont* Open(const platform::FontDesc& font);
  const MatchedFace& Match(const std::string& family, int weight, bool italic, double pixels);
  XftFont* OpenSized(const std::string& family, int weight, bool italic, double pixels, double x_scale);
  Display* display_;
  int screen_;
  Visual* visual_;
  Colormap colormap_;
  std::map<Key, XftFont*> fonts_;
  std::map<FaceKey, MatchedFace> faces_;
  XftDraw* draw_ = nullptr;
  Drawable drawTarget_ = 0;
};

}  // namespace kestrune::fltk
