// The keyboard focus across a change of window manager.
//
// A window manager that ends (killed, restarted, replaced) takes its frames
// with it: the program's window is put back on the root window, which unmaps
// it for a moment, and the focus leaves it (the X server reverts it, or the
// window manager parks it on a window of its own). A window manager that
// starts takes the window into a new frame the same way. When the program's
// window was the last to have the focus and no other program's window has
// it now, the window takes the focus back once it shows again.
#pragma once

#include <X11/Xlib.h>

namespace kestrune::fltk {

class XFocusKeeper {
 public:
  explicit XFocusKeeper(Display* display);

  // Notes an event of one of the program's top-level windows (the caller
  // filters them); the event is left to others as well.
  void Note(const XEvent& event);

 private:
  bool AnotherProgramHasFocus();
  void TryRestore(Window window);
  Display* display_;
  Window lastFocused_ = None;  // had the focus last, and no other program's window took it since
  Window restore_ = None;      // to be given the focus again once it shows
};

}  // namespace kestrune::fltk
