// The FLTK 1.3 backend on X11: each top-level window of the layer is one
// native window painted from the layer's drawing list, with the mouse, the
// keyboard (X keysyms), the close box, the CLIPBOARD selection and the bell.
// It shows the layer at the desktop's scale (device_scale.h): KESTRUNE_SCALE,
// else the X resource Xft.dpi / 96, else GDK_SCALE, else 1.
//
//   if (!kestrune::fltk::InstallFltkBackend()) { /* no display: stay headless */ }
#pragma once

#include <memory>

#include "platform/backend.h"

namespace kestrune::fltk {

// A backend on the display named by $DISPLAY, or null when it cannot be
// opened. Only one may exist at a time (FLTK's display is process-wide).
std::unique_ptr<platform::Backend> MakeFltkBackend();

// Installs MakeFltkBackend() into the layer; false (and nothing changed)
// when there is no display.
bool InstallFltkBackend();

}  // namespace kestrune::fltk
