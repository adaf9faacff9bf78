// The FLTK 1.3 backend on X11: each top-level window of the layer is one
// native window painted from the layer's drawing list, with the mouse, the
// keyboard (X keysyms), the close box, the CLIPBOARD selection and the bell.
//
//   if (!kestrune::fltk::InstallFltkBackend()) { /* no display: stay headless */ }
#pragma once

#include <memory>

#include "platform/backend.h"

namespace kestrune::fltk {

// Device pixels per pixel of the layer. Every coordinate and font size
// crossing between the layer and X goes through this one number.
inline constexpr int kScale = 1;

// A backend on the display named by $DISPLAY, or null when it cannot be
// opened. Only one may exist at a time (FLTK's display is process-wide).
std::unique_ptr<platform::Backend> MakeFltkBackend();

// Installs MakeFltkBackend() into the layer; false (and nothing changed)
// when there is no display.
bool InstallFltkBackend();

}  // namespace kestrune::fltk
