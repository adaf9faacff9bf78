// The native X window of an FLTK window, made by the backend itself so that
// everything a window manager reads when it takes the window on -- title,
// class, protocols, size and position hints, state, icon -- is in place
// before the window is first mapped. (FLTK maps a window in the same call
// that creates it; a window manager that reads the properties before the
// program has changed them places the window by the wrong ones.)
//
//   Window xid = CreateUnmappedWindow(window);   // FLTK's xid from now on
//   ... XSetWMNormalHints, XChangeProperty ...
//   MapCreatedWindow(window);                     // then the window shows
#pragma once

// The layer's names first: X's headers define some of them (None) as macros.
#include "platform/backend.h"

#include <FL/Fl_Window.H>
#include <X11/Xlib.h>

namespace kestrune::fltk {

// Creates `window`'s X window unmapped at the window's position and size,
// with the window's title, class, WM_DELETE_WINDOW, FLTK's size hints and
// icons, and hands it to FLTK: from now on window.shown() is true and FLTK
// paints it and takes its events.
Window CreateUnmappedWindow(Fl_Window& window);

// Maps a window made by CreateUnmappedWindow.
void MapCreatedWindow(Window xid);

// Asks the server for the atoms FLTK and this backend name, all in one
// request, before FLTK opens the display: Xlib keeps the answers, and each
// XInternAtom after it is answered from them instead of by a round trip of
// its own (some fifty of them at start-up).
void PreloadAtoms(Display* display);

// An icon as two server pixmaps: the picture at the screen's depth, and a
// one-bit mask of its visible pixels (all of them for an image with no
// transparent pixel). They live as long as this object.
class XIconPixmaps {
 public:
  XIconPixmaps(Display* display, const platform::Image& image);
  ~XIconPixmaps();
  XIconPixmaps(const XIconPixmaps&) = delete;
  XIconPixmaps& operator=(const XIconPixmaps&) = delete;
  Pixmap picture() const { return picture_; }
  Pixmap mask() const { return mask_; }

 private:
  Display* display_;
  Pixmap picture_ = None;
  Pixmap mask_ = None;
};

// WM_HINTS: the window takes keyboard input and starts in its normal state;
// the icon as pixmap and mask when one is given.
void SetWmHints(Display* display, Window xid, const XIconPixmaps* icon);

}  // namespace kestrune::fltk
