// The layer's drawing operations painted at a device scale, into the
// drawable FLTK draws into now (inside a window's draw()).
//
// Fills, frames and lines cover whole layer pixels: each is the block of
// device pixels of that layer pixel, so at a whole scale they are exactly the
// unscaled drawing enlarged. Text is drawn with the font at the scaled size,
// each character where the unscaled layout puts it. Ellipses and polygons are
// drawn at device resolution. Pixel art (images) is enlarged by a whole
// factor, nearest neighbour: the scale when it is whole, else the largest
// factor that fits the operation's clip (the art's button), centred.
#pragma once

#include "platform/backend.h"
#include "platform/fltk/device_scale.h"
#include "platform/fltk/xft_text.h"

namespace kestrune::fltk {

void PaintScaled(const platform::DrawOp& op, const DeviceScale& scale, XftText& text);

// An image enlarged k times, nearest neighbour.
platform::Image Enlarged(const platform::Image& image, int k);

}  // namespace kestrune::fltk
