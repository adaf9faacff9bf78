// How many device pixels one pixel of the layer is, and where that number
// comes from.
//
// The layer lays everything out in its own pixels: the main window's client
// area is 454 x 218 of them whatever the screen. The FLTK backend shows each
// of them as a block of device pixels: at 2 a layer pixel is 2 x 2 device
// pixels, at 1.5 it is 1 or 2 device pixels wide, so that edge v of the layer
// is device edge round(1.5 v) and neighbouring rectangles still meet without
// a gap. The scale is kept in quarter steps (1, 1.25, 1.5, ... 4), which
// binary arithmetic holds exactly.
#pragma once

// The layer's interface first: X's headers define None and Expose as macros.
#include "platform/backend.h"

#include <X11/Xlib.h>

#include <optional>
#include <string_view>

namespace kestrune::fltk {

class DeviceScale {
 public:
  static constexpr int kMinQuarters = 4;   // 1
  static constexpr int kMaxQuarters = 16;  // 4

  DeviceScale() = default;
  // The nearest quarter step to `factor`, held to 1 ... 4.
  static DeviceScale Of(double factor);

  double Factor() const { return quarters_ / 4.0; }
  int Quarters() const { return quarters_; }
  bool Whole() const { return quarters_ % 4 == 0; }

  // Edge (or point) v of the layer as a device edge: round(v * scale).
  int ToDevice(int v) const;
  platform::Rect ToDevice(const platform::Rect& r) const;
  // The font to draw with for a font the layer lays out with: the same face
  // with its height and width scaled.
  platform::FontDesc ToDevice(platform::FontDesc font) const;
  // The layer pixel that device pixel d belongs to: the x with
  // ToDevice(x) <= d < ToDevice(x + 1).
  int ToLayer(int d) const;

  // The whole factor pixel art of art_w x art_h pixels is drawn at inside a
  // device box of box_w x box_h: the scale itself when it is whole; else the
  // largest whole factor up to the next one above the scale that still fits
  // the box, and never less than the whole part of the scale.
  int ArtFactor(int art_w, int art_h, int box_w, int box_h) const;

 private:
  explicit DeviceScale(int quarters) : quarters_(quarters) {}
  int quarters_ = 4;
};

// The scale a desktop asks for, from the values it sets: KESTRUNE_SCALE if
// it holds a positive number, else the X resource Xft.dpi over 96, else
// GDK_SCALE, else 1. `resources` is the text of the X resource database (the
// root window's RESOURCE_MANAGER property); null values are unset.
DeviceScale DesktopScale(const char* kestrune_scale, const char* resources, const char* gdk_scale);

// DesktopScale from this process's environment and the display's resources.
DeviceScale DesktopScale(Display* display);

// Xft.dpi in the text of an X resource database, if it holds a positive number.
std::optional<double> XftDpi(const char* resources);

}  // namespace kestrune::fltk
