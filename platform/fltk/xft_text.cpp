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

XftFont* OpenFace(Display* display, int screen, const std::string& family, double pixels, int weight, bool italic,
                  double x_scale) {
  XftMatrix matrix;
  XftMatrixInit(&matrix);
  matrix.xx = x_scale;
  return XftFontOpen(display, screen, XFT_FAMILY, XftTypeString, family.c_str(), XFT_PIXEL_SIZE, XftTypeDouble, pixels,
                     XFT_WEIGHT, XftTypeInteger, FcWeightFromOpenType(weight), XFT_SLANT, XftTypeInteger,
                     italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN, XFT_MATRIX, XftTypeMatrix, &matrix, nullptr);
}

int Advance(Display* display, XftFont* font, std::string_view text) {
  XGlyphInfo extents;
  XftTextExtents8(display, font, Bytes(text), static_cast<int>(text.size()), &extents);
  return extents.xOff;
}

std::thread g_loading_fonts;

}  // namespace

void StartLoadingFonts() {
  if (g_loading_fonts.joinable()) return;
  try {
    g_loading_fonts = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread: the first font loads them, as it would without this.
    return;
  }
  // Whatever way the program ends, the thread is waited for first.
  static const bool waitAtExit = std::atexit(FinishLoadingFonts) == 0;
  (void)waitAtExit;
}

void FinishLoadingFonts() {
  if (g_loading_fonts.joinable()) g_loading_fonts.join();
}

XftText::XftText(Display* display, int screen, Visual* visual, Colormap colormap)
    : display_(display), screen_(screen), visual_(visual), colormap_(colormap) {}

XftText::~XftText() {
  FinishLoadingFonts();
  if (draw_) XftDrawDestroy(draw_);
  for (auto& [key, font] : fonts_) {
    if (font) XftFontClose(display_, font);
  }
}

XftFont* XftText::Open(const platform::FontDesc& font) {
  FinishLoadingFonts();
  const bool system = font.face.empty() || strcasecmp(font.face.c_str(), "System") == 0;
  const bool sans = strcasecmp(font.face.c_str(), "MS Sans Serif") == 0;
  const std::string family = system || sans ? kSansFamily : font.face;
  const int weight = system ? 700 : (font.weight > 0 ? font.weight : 400);
  const int height = system && font.height == 0 ? kDefaultCellHeight : font.height;

  double pixels = height < 0 ? -height : (height == 0 ? kDefaultCellHeight : height);
  XftFont* face = OpenFace(display_, screen_, family, pixels, weight, font.italic, 1.0);
  if (!face) return nullptr;
  if (height >= 0) {
    // A cell height: scale the em by the face's ratio of cell to em, then
    // step it by quarter pixels while the rounded cell is still off.
    const int wanted = height == 0 ? kDefaultCellHeight : height;
    int cell = face->ascent + face->descent;
    if (cell > 0 && cell != wanted) pixels = pixels * wanted / cell;
    for (int step = 0; step < 8 && cell != wanted && cell > 0; ++step) {
      XftFontClose(display_, face);
      face = OpenFace(display_, screen_, family, pixels, weight, font.italic, 1.0);
      if (!face) return nullptr;
      cell = face->ascent + face->descent;
      if (cell != wanted) pixels += cell > wanted ? -0.25 : 0.25;
    }
  }
  if (font.width <= 0) return face;
  const int natural = Advance(display_, face, "x");
  XftFontClose(display_, face);
  const double scale = natural > 0 ? static_cast<double>(font.width) / natural : 1.0;
  return OpenFace(display_, screen_, family, pixels, weight, font.italic, scale);
}

XftFont* XftText::Font(const platform::FontDesc& font) {
  Key key{font.face, font.height, font.width, font.weight, font.italic};
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  XftFont* opened = Open(font);
  if (!opened) opened = OpenFace(display_, screen_, "sans-serif", kDefaultCellHeight, 400, false, 1.0);
  fonts_.emplace(key, opened);
  return opened;
}

std::string XftText::FamilyOf(const platform::FontDesc& font) {
  XftFont* opened = Font(font);
  FcChar8* family = nullptr;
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
  DrawPlaced(target, font, latin1, places, y + opened->ascent, colour, clip);
}

void XftText::DrawPlaced(Drawable target, const platform::FontDesc& font, std::string_view latin1,
                         const std::vector<int>& x, int baseline, unsigned colour, const platform::Rect& clip,
                         Region within) {
  XftFont* opened = Font(font);
  if (!opened || latin1.empty() || x.size() < latin1.size() || clip.Width() <= 0 || clip.Height() <= 0) return;
  if (draw_ && drawTarget_ != target) EndPaint();
  if (!draw_) {
    draw_ = XftDrawCreate(display_, target, visual_, colormap_);
    drawTarget_ = target;
  }
  XRectangle rectangle{static_cast<short>(clip.left), static_cast<short>(clip.top),
                       static_cast<unsigned short>(clip.Width()), static_cast<unsigned short>(clip.Height())};
  if (within) {
    Region area = XCreateRegion();
    XUnionRectWithRegion(&rectangle, area, area);
    XIntersectRegion(area, within, area);
    XftDrawSetClip(draw_, area);
    XDestroyRegion(area);
  } else {
    XftDrawSetClipRectangles(draw_, 0, 0, &rectangle, 1);
  }
  XRenderColor render{static_cast<unsigned short>(((colour >> 16) & 0xFF) * 0x101),
                      static_cast<unsigned short>(((colour >> 8) & 0xFF) * 0x101),
                      static_cast<unsigned short>((colour & 0xFF) * 0x101), 0xFFFF};
  XftColor xftColour;
  XftColorAllocValue(display_, visual_, colormap_, &render, &xftColour);
  std::vector<XftCharSpec> glyphs;
  glyphs.reserve(latin1.size());
  for (std::size_t i = 0; i < latin1.size(); ++i) {
    glyphs.push_back(XftCharSpec{static_cast<FcChar32>(static_cast<unsigned char>(latin1[i])), static_cast<short>(x[i]),
                                 static_cast<short>(baseline)});
  }
  XftDrawCharSpec(draw_, &xftColour, opened, glyphs.data(), static_cast<int>(glyphs.size()));
  XftColorFree(display_, visual_, colormap_, &xftColour);
}

void XftText::EndPaint() {
  if (draw_) XftDrawDestroy(draw_);
  draw_ = nullptr;
  drawTarget_ = 0;
}

}  // namespace kestrune::fltk
