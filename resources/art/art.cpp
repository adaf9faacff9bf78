/*
 * Hands out the calculator's XPM artwork, compiled into this file; the includes sit in an unnamed
 * namespace so their arrays stay private to it.
 */
#include "resources/art/art.h"

namespace kestrune {
namespace {

#include "keys301.xpm"
#include "keys302.xpm"
#include "keys303.xpm"
#include "keys304.xpm"
#include "keys305.xpm"
#include "icon101.xpm"

}  // namespace

const char* const* KeyFaceXpm(int bitmapId) {
  switch (bitmapId) {
    case 301:
      return keys301_xpm;
    case 302:
      return keys302_xpm;
    case 303:
      return keys303_xpm;
    case 304:
      return keys304_xpm;
    case 305:
      return keys305_xpm;
    // Any id outside 301 to 305 lands here, so callers must check for nullptr before reading the
    // image.
    default:
      return nullptr;
  }
}

const char* const* IconXpm() { return icon101_xpm; }

}  // namespace kestrune
