/*
 * Paints one layer drawing operation into the window FLTK is drawing now, converting layer
 * coordinates to device pixels through the DeviceScale. PaintScaled clips to the operation's
 * device clip and picks a painter by the operation's kind. Fills, frames and lines go through
 * FillLayer, so each layer pixel becomes the whole device block that ToDevice gives it. Ring draws
 * thick ellipse outlines, PaintImage builds an enlarged RGB buffer, and PaintText places each
 * glyph with XftText. Enlarged does the same nearest-neighbour enlargement on an Image outside of
 * painting.
 */
#include "platform/fltk/scaled_paint.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace kestrune::fltk {

namespace {

using platform::DrawOp;
using platform::Image;
using platform::Rect;

// Fills the device pixels of the layer's rectangle [l, r) x [t, b).
void FillLayer(const DeviceScale& scale, int l, int t, int r, int b) {
  // Both corners are converted rather than the size, so neighbouring layer pixels share device
  // edges with no gaps or overlaps when the scale is not whole.
  const Rect d = scale.ToDevice(Rect{l, t, r, b});
  if (d.Width() > 0 && d.Height() > 0) fl_rectf(d.left, d.top, d.Width(), d.Height());
}

void LayerPixel(const DeviceScale& scale, int x, int y) { FillLayer(scale, x, y, x + 1, y + 1); }

// A line of layer pixels from (x1, y1) to (x2, y2), both ends drawn.
void Line(const DeviceScale& scale, int x1, int y1, int x2, int y2) {
  // Horizontal and vertical lines are one rectangle; the +1 on the larger ends keeps both end
  // pixels, so (3,5)-(3,2) fills [3,4) x [2,6).
  if (x1 == x2 || y1 == y2) {
    FillLayer(scale, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
    return;
  }
  // Bresenham's line with dy kept negative, so one error term decides both steps: for (0,0)-(2,1),
  // dx 2, dy -1, error starts at 1; it plots (0,0), then steps x and y to (1,1), then only x to
  // (2,1) and stops.
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (int x = x1, y = y1;;) {
    LayerPixel(scale, x, y);
    if (x == x2 && y == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

// The outline of the ellipse inscribed in device rectangle d, `width` device
// pixels thick: the pixels whose centres lie inside the ellipse and outside
// the one `width` pixels further in.
void Ring(const Rect& d, int width) {
  // The centre and radii are halves and may end in .5; pixels are tested at their centres (x +
  // 0.5), so the ring is symmetric on both odd and even sizes.
  const double cx = (d.left + d.right) / 2.0, cy = (d.top + d.bottom) / 2.0;
  const double a = d.Width() / 2.0, b = d.Height() / 2.0;
  const double ia = a - width, ib = b - width;
  auto inside = [](double x, double y, double ra, double rb) {
    // A radius of zero or less means there is no inner ellipse, so a ring thicker than half the
    // box is drawn filled.
    return ra > 0 && rb > 0 && (x * x) / (ra * ra) + (y * y) / (rb * rb) <= 1.0;
  };
  for (int y = d.top; y < d.bottom; ++y) {
    int run = -1;
    // The loop runs one column past the box, where `on` is forced false, so a run still open at
    // the right edge is drawn too.
    for (int x = d.left; x <= d.right; ++x) {
      const double px = x + 0.5 - cx, py = y + 0.5 - cy;
      const bool on = x < d.right && inside(px, py, a, b) && !inside(px, py, ia, ib);
      if (on && run < 0) run = x;
      if (!on && run >= 0) {
        // Each horizontal run of ring pixels in a row is one fl_rectf, not one call per pixel.
        fl_rectf(run, y, x - run, 1);
        run = -1;
      }
    }
  }
}

void PaintImage(const DrawOp& op, const DeviceScale& scale) {
  const Image* image = op.image.get();
  const int w = op.rect.Width(), h = op.rect.Height();
  if (!image || w <= 0 || h <= 0) return;
  const Rect box = scale.ToDevice(op.rect);
  const Rect clip = scale.ToDevice(op.clip);
  // k is how many device pixels each source pixel becomes on each side; the art is drawn kw x kh,
  // which may be smaller than the device box.
  const int k = scale.ArtFactor(w, h, clip.Width(), clip.Height());
  const int kw = k * w, kh = k * h;
  // The buffer starts at zero, so source pixels outside the image (src offset past its edges) are
  // painted black, not skipped.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(kw) * kh * 3, 0);
  for (int y = 0; y < kh; ++y) {
    const int sy = op.src.y + y / k;
    if (sy < 0 || sy >= image->height) continue;
    for (int x = 0; x < kw; ++x) {
      const int sx = op.src.x + x / k;
      if (sx < 0 || sx >= image->width) continue;
      // Pixels are read as 0xRRGGBB in the low 24 bits; the top byte is ignored.
      const std::uint32_t pixel = image->pixels[static_cast<std::size_t>(sy) * image->width + sx];
      unsigned char* out = &rgb[(static_cast<std::size_t>(y) * kw + x) * 3];
      out[0] = (pixel >> 16) & 0xFF;
      out[1] = (pixel >> 8) & 0xFF;
      out[2] = pixel & 0xFF;
    }
  }
  // Centred on the place the layer gave it (at a whole scale: exactly there).
  fl_draw_image(rgb.data(), box.left + (box.Width() - kw) / 2, box.top + (box.Height() - kh) / 2, kw, kh, 3, 0);
}

void PaintText(const DrawOp& op, const DeviceScale& scale, XftText& text) {
  // Laid out by the layer with the unscaled font; each character goes where
  // that layout puts it, drawn with the font at the scaled size.
  std::vector<int> places;
  places.reserve(op.text.size());
  int x = op.rect.left;
  for (int advance : text.Advances(op.font, op.text)) {
    // Positions are summed in layer units and each converted on its own, so rounding never
    // accumulates: advances 7, 7 from x 0 become ToDevice(0), ToDevice(7), ToDevice(14).
    places.push_back(scale.ToDevice(x));
    x += advance;
  }
  // The baseline uses the unscaled font's ascent, matching the layer's layout, and is converted
  // once.
  const int baseline = scale.ToDevice(op.rect.top + text.Metrics(op.font).ascent);
  // The colour is packed as 0xRRGGBB for DrawPlaced; the current clip region is passed too, since
  // the Xft drawing does not go through fl_push_clip.
  const unsigned colour = (unsigned(op.colour.r) << 16) | (unsigned(op.colour.g) << 8) | op.colour.b;
  text.DrawPlaced(fl_window, scale.ToDevice(op.font), op.text, places, baseline, colour, scale.ToDevice(op.clip),
                  fl_clip_region());
}

}  // namespace

Image Enlarged(const Image& image, int k) {
  Image out;
  // k below 1 or an empty image gives an empty Image (0 x 0, no pixels).
  if (k < 1 || image.width <= 0 || image.height <= 0) return out;
  out.width = image.width * k;
  out.height = image.height * k;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // Each output pixel copies source (x / k, y / k): a 2 x 1 image at k 3 becomes 6 x 3, and
      // output (4, 2) takes source (1, 0).
      out.pixels[static_cast<std::size_t>(y) * out.width + x] =
          image.pixels[static_cast<std::size_t>(y / k) * image.width + x / k];
    }
  }
  return out;
}

void PaintScaled(const DrawOp& op, const DeviceScale& scale, XftText& text) {
  const Rect clip = scale.ToDevice(op.clip);
  // Both early returns come before fl_push_clip, so no fl_pop_clip is owed; every case below ends
  // in break, reaching the pop.
  if (clip.Width() <= 0 || clip.Height() <= 0) return;
  if (!fl_not_clipped(clip.left, clip.top, clip.Width(), clip.Height())) return;  // outside the paint's area
  const Rect& r = op.rect;
  fl_push_clip(clip.left, clip.top, clip.Width(), clip.Height());
  fl_color(op.colour.r, op.colour.g, op.colour.b);
  switch (op.kind) {
    case DrawOp::Kind::Fill:
      FillLayer(scale, r.left, r.top, r.right, r.bottom);
      break;
    case DrawOp::Kind::Frame:
      if (r.Width() <= 0 || r.Height() <= 0) break;
      if (!op.dotted) {
        // Four one-pixel edges; the side edges overlap the top and bottom ones at the corners,
        // which only repaints them.
        FillLayer(scale, r.left, r.top, r.right, r.top + 1);
        FillLayer(scale, r.left, r.bottom - 1, r.right, r.bottom);
        FillLayer(scale, r.left, r.top, r.left + 1, r.bottom);
        FillLayer(scale, r.right - 1, r.top, r.right, r.bottom);
      } else {
        // Every other pixel along the outline, starting at its top-left.
        for (int x = r.left; x < r.right; x += 2) {
          LayerPixel(scale, x, r.top);
          LayerPixel(scale, x, r.bottom - 1);
        }
        for (int y = r.top; y < r.bottom; y += 2) {
          LayerPixel(scale, r.left, y);
          LayerPixel(scale, r.right - 1, y);
        }
      }
      break;
    case DrawOp::Kind::Line:
      Line(scale, r.left, r.top, r.right, r.bottom);
      break;
    case DrawOp::Kind::FillEllipse: {
      const Rect d = scale.ToDevice(r);
      fl_pie(d.left, d.top, d.Width(), d.Height(), 0, 360);
      break;
    }
    case DrawOp::Kind::FrameEllipse:
      // Otherwise the ring is `Quarters() / 4` device pixels thick, by integer division: 6
      // quarters gives 1, 8 gives 2.
      if (scale.Quarters() == 4) {
        fl_arc(r.left, r.top, r.Width(), r.Height(), 0, 360);
      } else {
        Ring(scale.ToDevice(r), scale.Quarters() / 4);
      }
      break;
    case DrawOp::Kind::FillPolygon:
      if (op.points.size() >= 3) {
        std::vector<XPoint> points;
        for (const platform::Point& p : op.points) {
          // XPoint holds shorts, so device coordinates are narrowed here; Complex lets the X
          // server fill self-crossing outlines.
          points.push_back({static_cast<short>(scale.ToDevice(p.x)), static_cast<short>(scale.ToDevice(p.y))});
        }
        XFillPolygon(fl_display, fl_window, fl_gc, points.data(), static_cast<int>(points.size()), Complex,
                     CoordModeOrigin);
      }
      break;
    case DrawOp::Kind::Text:
      PaintText(op, scale, text);
      break;
    case DrawOp::Kind::Image:
      PaintImage(op, scale);
      break;
  }
  fl_pop_clip();
}

}  // namespace kestrune::fltk
