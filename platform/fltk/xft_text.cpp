/*
 * Opens Xft fonts for the layer's font descriptions, keeps them, and measures and draws Latin-1
 * text with them. Font() looks a description up in fonts_ and otherwise calls Open(), which maps
 * the face name and weight, then fits the size: a negative height is the em in pixels, any other
 * height a cell height reached by reopening. OpenSized() reuses one fontconfig match per family,
 * weight and slant (faces_) for outline fonts and falls back to a full XftFontOpen otherwise.
 * DrawPlaced() keeps one XftDraw for its drawable until EndPaint() or another target. Fontconfig
 * starts on a background thread, and every font open waits for it first.
 */
#include "platform/fltk/xft_text.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstdlib>
#include <system_error>
#include <thread>

namespace kestrune::fltk {

namespace {

constexpr const char* kSansFamily = "Liberation Sans";

const FcChar8* Bytes(std::string_view text) { return reinterpret_cast<const FcChar8*>(text.data()); }

// Only xx is set, so glyphs stretch horizontally alone; 1.0 leaves the identity matrix.
XftMatrix WidthMatrix(double x_scale) {
  XftMatrix matrix;
  XftMatrixInit(&matrix);
  matrix.xx = x_scale;
  return matrix;
}

// A full match on every call; used whenever the cached match cannot serve, and as the last
// fallback.
XftFont* OpenFace(Display* display, int screen, const std::string& family, double pixels, int weight, bool italic,
                  double x_scale) {
  XftMatrix matrix = WidthMatrix(x_scale);
  return XftFontOpen(display, screen, XFT_FAMILY, XftTypeString, family.c_str(), XFT_PIXEL_SIZE, XftTypeDouble, pixels,
                     XFT_WEIGHT, XftTypeInteger, FcWeightFromOpenType(weight), XFT_SLANT, XftTypeInteger,
                     italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN, XFT_MATRIX, XftTypeMatrix, &matrix, nullptr);
}

// The installed font fontconfig's match settled on, as its font list holds it
// (before the request's sizes and settings were merged into it).
FcPattern* ListedFont(FcPattern* matched) {
  FcChar8* file = nullptr;
  int index = 0;
  // A match without a file or an index is not looked up; the caller then falls back to a full
  // match for each size.
  if (FcPatternGetString(matched, FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetInteger(matched, FC_INDEX, 0, &index) != FcResultMatch) {
    return nullptr;
  }
  // A font is identified by file and index together, since one collection file holds several faces
  // at different indexes. The pattern returned belongs to fontconfig's font set, not to the
  // caller.
  for (FcSetName which : {FcSetSystem, FcSetApplication}) {
    FcFontSet* set = FcConfigGetFonts(nullptr, which);
    for (int i = 0; set && i < set->nfont; ++i) {
      FcChar8* listedFile = nullptr;
      int listedIndex = 0;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &listedFile) == FcResultMatch &&
          FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &listedIndex) == FcResultMatch && listedIndex == index &&
          FcStrCmp(listedFile, file) == 0) {
        return set->fonts[i];
      }
    }
  }
  return nullptr;
}

// FcPatternAdd appends after any value already there, and index 0 is what gets read, so the old
// value is removed first or it would still win.
void SetDouble(FcPattern* pattern, const char* object, double value) {
  FcPatternDel(pattern, object);
  FcPatternAddDouble(pattern, object, value);
}

// The pen's advance (xOff), not the width of the ink.
int Advance(Display* display, XftFont* font, std::string_view text) {
  XGlyphInfo extents;
  XftTextExtents8(display, font, Bytes(text), static_cast<int>(text.size()), &extents);
  return extents.xOff;
}

// Joinable from the moment the loader starts until it is joined.
std::thread g_loading_fonts;

}  // namespace

void StartLoadingFonts() {
  if (g_loading_fonts.joinable()) return;
  try {
    // FcInit reads the configuration and the font list, which the first match would otherwise do
    // on the calling thread.
    g_loading_fonts = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread: the first font loads them, as it would without this.
    return;
  }
  // Whatever way the program ends, the thread is waited for first.
  static const bool waitAtExit = std::atexit(FinishLoadingFonts) == 0;
  (void)waitAtExit;
}

// Blocks until FcInit is done; a second call, or one with no thread started, does nothing.
void FinishLoadingFonts() {
  if (g_loading_fonts.joinable()) g_loading_fonts.join();
}

XftText::XftText(Display* display, int screen, Visual* visual, Colormap colormap)
    : display_(display), screen_(screen), visual_(visual), colormap_(colormap) {}

// The loader is joined before any pattern is freed; fonts_ may hold null entries when even the
// fallback failed.
XftText::~XftText() {
  FinishLoadingFonts();
  for (auto& [key, face] : faces_) {
    FcPatternDestroy(face.request);
    if (face.font) FcPatternDestroy(face.font);
  }
  if (draw_) XftDrawDestroy(draw_);
  for (auto& [key, font] : fonts_) {
    if (font) XftFontClose(display_, font);
  }
}

// The key leaves out the size: the match is made with the size of the first call, and later sizes
// reuse it through OpenSized.
const XftText::MatchedFace& XftText::Match(const std::string& family, int weight, bool italic, double pixels) {
  const FaceKey key{family, weight, italic};
  auto found = faces_.find(key);
  if (found != faces_.end()) return found->second;
  // As XftFontOpen matches: the configuration's rules for requests, Xft's
  // defaults for this screen, then the best of the installed fonts.
  MatchedFace face;
  face.request = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family.c_str(), FC_PIXEL_SIZE, FcTypeDouble, pixels,
                                FC_WEIGHT, FcTypeInteger, FcWeightFromOpenType(weight), FC_SLANT, FcTypeInteger,
                                italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN, nullptr);
  if (face.request) {
    // The same order as XftFontOpen's, so the cached result is the font a full open would pick.
    FcConfigSubstitute(nullptr, face.request, FcMatchPattern);
    XftDefaultSubstitute(display_, screen_, face.request);
    FcResult result;
    if (FcPattern* matched = FcFontMatch(nullptr, face.request, &result)) {
      // Only an outline font is the same font at every size; a bitmap face
      // is matched again for each.
      FcBool scalable = FcFalse;
      // The listed font is referenced so it outlives the match; a bitmap or unlisted font stays
      // null, and OpenSized then does a full open every time.
      face.font = ListedFont(matched);
      if (face.font && FcPatternGetBool(face.font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable) {
        FcPatternReference(face.font);
      } else {
        face.font = nullptr;
      }
      FcPatternDestroy(matched);
    }
  }
  // Failed matches are kept too, so a family that cannot be matched is not matched again.
  return faces_.emplace(key, face).first->second;
}

XftFont* XftText::OpenSized(const std::string& family, int weight, bool italic, double pixels, double x_scale) {
  const MatchedFace& face = Match(family, weight, italic, pixels);
  if (!face.request || !face.font) return OpenFace(display_, screen_, family, pixels, weight, italic, x_scale);
  // The request at this size, merged with the font it matched: what
  // XftFontOpen gives for it, without fontconfig's rules and search again.
  FcPattern* request = FcPatternDuplicate(face.request);
  if (!request) return nullptr;
  // Xft's substitution normally sets both; 75 and 1 serve only when they are absent. The point
  // size follows: 16 pixels at 96 dpi and scale 1 give 16 / (96 / 72) = 12 points.
  double dpi = 75, scale = 1;
  FcPatternGetDouble(request, FC_DPI, 0, &dpi);
  FcPatternGetDouble(request, FC_SCALE, 0, &scale);
  SetDouble(request, FC_PIXEL_SIZE, pixels);
  if (dpi > 0 && scale > 0) SetDouble(request, FC_SIZE, pixels / scale / (dpi / 72.0));
  const XftMatrix matrix = WidthMatrix(x_scale);
  FcPatternDel(request, FC_MATRIX);
  FcPatternAddMatrix(request, FC_MATRIX, &matrix);
  // Merges the request into the listed font; XftFontOpenPattern owns the result once it succeeds,
  // so it is destroyed here only when the open fails.
  FcPattern* ready = FcFontRenderPrepare(nullptr, request, face.font);
  FcPatternDestroy(request);
  if (!ready) return nullptr;
  XftFont* opened = XftFontOpenPattern(display_, ready);
  if (!opened) FcPatternDestroy(ready);
  return opened;
}

XftFont* XftText::Open(const platform::FontDesc& font) {
  FinishLoadingFonts();
  // An empty face or "System" becomes Liberation Sans, bold, at the default cell height when no
  // height is given; "MS Sans Serif" becomes Liberation Sans with its own weight, and weight 0
  // means 400.
  const bool system = font.face.empty() || strcasecmp(font.face.c_str(), "System") == 0;
  const bool sans = strcasecmp(font.face.c_str(), "MS Sans Serif") == 0;
  const std::string family = system || sans ? kSansFamily : font.face;
  const int weight = system ? 700 : (font.weight > 0 ? font.weight : 400);
  const int height = system && font.height == 0 ? kDefaultCellHeight : font.height;

  // A first guess: for a cell height, the em is tried at the cell's size.
  double pixels = height < 0 ? -height : (height == 0 ? kDefaultCellHeight : height);
  XftFont* face = OpenSized(family, weight, font.italic, pixels, 1.0);
  if (!face) return nullptr;
  if (height >= 0) {
    // A cell height: scale the em by the face's ratio of cell to em, then
    // step it by quarter pixels while the rounded cell is still off.
    const int wanted = height == 0 ? kDefaultCellHeight : height;
    int cell = face->ascent + face->descent;
    // For example, wanted 16 with the 16-pixel face giving a cell of 19: the em becomes 16 * 16 /
    // 19, about 13.47 pixels.
    if (cell > 0 && cell != wanted) pixels = pixels * wanted / cell;
    // At most eight reopens; when the cell is still off after them, the last face is kept as it
    // is.
    for (int step = 0; step < 8 && cell != wanted && cell > 0; ++step) {
      XftFontClose(display_, face);
      face = OpenSized(family, weight, font.italic, pixels, 1.0);
      if (!face) return nullptr;
      cell = face->ascent + face->descent;
      if (cell != wanted) pixels += cell > wanted ? -0.25 : 0.25;
    }
  }
  if (font.width <= 0) return face;
  const int natural = Advance(display_, face, "x");
  XftFontClose(display_, face);
  // The width is that of "x": wanted 8 with a natural 7 gives an xx of about 1.14; the height
  // stays as fitted.
  const double scale = natural > 0 ? static_cast<double>(font.width) / natural : 1.0;
  return OpenSized(family, weight, font.italic, pixels, scale);
}

// Every field of the description is in the key, so each description is opened at most once per
// object, and a null result is kept as well.
XftFont* XftText::Font(const platform::FontDesc& font) {
  Key key{font.face, font.height, font.width, font.weight, font.italic};
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  XftFont* opened = Open(font);
  // When the description cannot be opened, a default sans-serif at the default cell height stands
  // in.
  if (!opened) opened = OpenFace(display_, screen_, "sans-serif", kDefaultCellHeight, 400, false, 1.0);
  fonts_.emplace(key, opened);
  return opened;
}

std::string XftText::FamilyOf(const platform::FontDesc& font) {
  XftFont* opened = Font(font);
  FcChar8* family = nullptr;
  // The family of the font actually opened, which differs from the one asked for when fontconfig
  // substituted another.
  if (opened && FcPatternGetString(opened->pattern, FC_FAMILY, 0, &family) == FcResultMatch && family) {
    return reinterpret_cast<const char*>(family);
  }
  return {};
}

platform::FontMetrics XftText::Metrics(const platform::FontDesc& font) {
  platform::FontMetrics metrics;
  XftFont* opened = Font(font);
  if (!opened) return metrics;
  metrics.ascent = opened->ascent;
  metrics.descent = opened->descent;
  metrics.height = opened->ascent + opened->descent;
  metrics.averageWidth = Advance(display_, opened, "x");
  return metrics;
}

int XftText::Width(const platform::FontDesc& font, std::string_view latin1) {
  XftFont* opened = Font(font);
  return opened && !latin1.empty() ? Advance(display_, opened, latin1) : 0;
}

std::vector<int> XftText::Advances(const platform::FontDesc& font, std::string_view latin1) {
  std::vector<int> advances;
  XftFont* opened = Font(font);
  if (!opened) return std::vector<int>(latin1.size(), 0);
  advances.reserve(latin1.size());
  // Each byte is measured alone, so no kerning between neighbours enters the advances.
  for (char c : latin1) advances.push_back(Advance(display_, opened, std::string_view(&c, 1)));
  return advances;
}

void XftText::Draw(Drawable target, const platform::FontDesc& font, std::string_view latin1, int x, int y,
                   unsigned colour, const platform::Rect& clip) {
  XftFont* opened = Font(font);
  if (!opened) return;
  std::vector<int> places;
  places.reserve(latin1.size());
  for (int advance : Advances(font, latin1)) {
    places.push_back(x);
    x += advance;
  }
  // The y given is the top of the cell; the baseline is the ascent below it.
  DrawPlaced(target, font, latin1, places, y + opened->ascent, colour, clip);
}

void XftText::DrawPlaced(Drawable target, const platform::FontDesc& font, std::string_view latin1,
                         const std::vector<int>& x, int baseline, unsigned colour, const platform::Rect& clip,
                         Region within) {
  XftFont* opened = Font(font);
  // Nothing is drawn for empty text, an empty clip, or fewer positions than bytes.
  if (!opened || latin1.empty() || x.size() < latin1.size() || clip.Width() <= 0 || clip.Height() <= 0) return;
  // One XftDraw serves consecutive calls on the same drawable; a new target replaces it.
  if (draw_ && drawTarget_ != target) EndPaint();
  if (!draw_) {
    draw_ = XftDrawCreate(display_, target, visual_, colormap_);
    drawTarget_ = target;
  }
  XRectangle rectangle{static_cast<short>(clip.left), static_cast<short>(clip.top),
                       static_cast<unsigned short>(clip.Width()), static_cast<unsigned short>(clip.Height())};
  // The clip rectangle is cut to the region; Xft keeps a copy of the clip, so the temporary region
  // is freed at once.
  if (within) {
    Region area = XCreateRegion();
    XUnionRectWithRegion(&rectangle, area, area);
    XIntersectRegion(area, within, area);
    XftDrawSetClip(draw_, area);
    XDestroyRegion(area);
  } else {
    XftDrawSetClipRectangles(draw_, 0, 0, &rectangle, 1);
  }
  // 0xRRGGBB with each 8-bit channel widened by 0x101 (0xFF to 0xFFFF), fully opaque.
  XRenderColor render{static_cast<unsigned short>(((colour >> 16) & 0xFF) * 0x101),
                      static_cast<unsigned short>(((colour >> 8) & 0xFF) * 0x101),
                      static_cast<unsigned short>((colour & 0xFF) * 0x101), 0xFFFF};
  XftColor xftColour;
  XftColorAllocValue(display_, visual_, colormap_, &render, &xftColour);
  std::vector<XftCharSpec> glyphs;
  glyphs.reserve(latin1.size());
  for (std::size_t i = 0; i < latin1.size(); ++i) {
    // Each byte is taken as its Latin-1 code point and drawn at its own x on the shared baseline.
    glyphs.push_back(XftCharSpec{static_cast<FcChar32>(static_cast<unsigned char>(latin1[i])), static_cast<short>(x[i]),
                                 static_cast<short>(baseline)});
  }
  XftDrawCharSpec(draw_, &xftColour, opened, glyphs.data(), static_cast<int>(glyphs.size()));
  XftColorFree(display_, visual_, colormap_, &xftColour);
}

// The next DrawPlaced creates a fresh draw for its target.
void XftText::EndPaint() {
  if (draw_) XftDrawDestroy(draw_);
  draw_ = nullptr;
  drawTarget_ = 0;
}

}  // namespace kestrune::fltk
