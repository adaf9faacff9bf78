/*
 * Turns a desktop's scale setting into a DeviceScale of whole quarters, and converts layer edges
 * and font sizes to device pixels and back. ToDevice rounds each edge on its own, so rectangles
 * that meet in the layer also meet on the device. ToLayer searches for the layer pixel whose
 * device span holds a point. Every text setting passes one strict number parser before it is used.
 */
#include "platform/fltk/device_scale.h"

#include <X11/Xresource.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/fltk/xft_text.h"

namespace kestrune::fltk {

namespace {

// floor(n / d) for d > 0.
int FloorDiv(int n, int d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

// A positive finite number and nothing else (blanks around it allowed).
std::optional<double> PositiveNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars must use every character, so trailing text is rejected; infinity, NaN, zero and
  // negatives are refused too.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

DeviceScale DeviceScale::Of(double factor) {
  // A factor of 1.3 gives 5.2 quarters, rounded to 5, a scale of 1.25.
  const double quarters = std::round(factor * 4);
  return DeviceScale(static_cast<int>(std::clamp(quarters, double{kMinQuarters}, double{kMaxQuarters})));
}

// Adding 2 before the floor division rounds halves up: at 1.5 (6 quarters), 3 becomes 20/4 = 5 and
// -3 becomes -16/4 = -4.
int DeviceScale::ToDevice(int v) const { return FloorDiv(v * quarters_ + 2, 4); }

platform::Rect DeviceScale::ToDevice(const platform::Rect& r) const {
  return {ToDevice(r.left), ToDevice(r.top), ToDevice(r.right), ToDevice(r.bottom)};
}

platform::FontDesc DeviceScale::ToDevice(platform::FontDesc font) const {
  // A length of the font, its sign kept (a negative height is a character
  // height, a positive one a cell height).
  auto length = [this](int v) { return v < 0 ? -ToDevice(-v) : ToDevice(v); };
  // A zero height is given a definite one at any scale but 1, so it can be scaled.
  if (font.height == 0 && quarters_ != 4) font.height = kDefaultCellHeight;
  font.height = length(font.height);
  font.width = length(font.width);
  return font;
}

int DeviceScale::ToLayer(int d) const {
  // An estimate, then corrected both ways: at 6 quarters d = 4 gives 2, and ToDevice(2) = 3 <= 4 <
  // ToDevice(3) = 5, so 2 stays.
  int x = FloorDiv(d * 4, quarters_);
  while (ToDevice(x) > d) --x;
  while (ToDevice(x + 1) <= d) ++x;
  return x;
}

int DeviceScale::ArtFactor(int art_w, int art_h, int box_w, int box_h) const {
  const int whole = quarters_ / 4;
  if (Whole()) return whole;
  const int above = whole + 1;
  // At 1.5, art is drawn at twice its size if that fits the box, else at its own size.
  return above * art_w <= box_w && above * art_h <= box_h ? above : whole;
}

std::optional<double> XftDpi(const char* resources) {
  if (!resources) return std::nullopt;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (!database) return std::nullopt;
  char* type = nullptr;
  XrmValue value{};
  std::optional<double> dpi;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    dpi = PositiveNumber(value.addr);
  }
  XrmDestroyDatabase(database);
  return dpi;
}

DeviceScale DesktopScale(const char* kestrune_scale, const char* resources, const char* gdk_scale) {
  if (kestrune_scale) {
    if (const auto factor = PositiveNumber(kestrune_scale)) return DeviceScale::Of(*factor);
  }
  // An Xft.dpi of 144 gives a scale of 1.5.
  if (const auto dpi = XftDpi(resources)) return DeviceScale::Of(*dpi / 96);
  if (gdk_scale) {
    if (const auto factor = PositiveNumber(gdk_scale)) return DeviceScale::Of(*factor);
  }
  return DeviceScale();
}

DeviceScale DesktopScale(Display* display) {
  return DesktopScale(std::getenv("KESTRUNE_SCALE"), display ? XResourceManagerString(display) : nullptr,
                      std::getenv("GDK_SCALE"));
}

}  // namespace kestrune::fltk
