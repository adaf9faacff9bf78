#pragma once

// The calculator's artwork, compiled in from the XPM files beside this header, so it is found
// whatever the library's file is called. Each image is XPM data: a header line
// "width height colours 1", one line per colour ("k c #000000", or "c None" for transparent),
// then one string of one character per pixel for each row, top row first.

namespace kestrune {

// Key faces of one keypad row: 301 to 305 name the rows top to bottom. Each strip is 144 x 15
// pixels in at most 16 colours, nine 16-pixel-wide faces side by side; face k (pixels 16k to
// 16k + 15) is the face of the row's k-th key. Returns nullptr for any other id.
const char* const* KeyFaceXpm(int bitmapId);

// The window's icon: 32 x 32 pixels in at most 16 colours, a calculator with a framed display
// strip above its keypad; the corners are transparent.
const char* const* IconXpm();

}  // namespace kestrune
