#include "platform/fltk/x_focus.h"

#include <X11/Xatom.h>

namespace kestrune::fltk {

namespace {

// X errors of the requests made meanwhile are ignored: the windows asked
// about belong to others, or may go away while they are asked about.
class IgnoreXErrors {
 public:
  explicit IgnoreXErrors(Display* display) : display_(display) {
    XSync(display_, False);
    previous_ = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~IgnoreXErrors() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  IgnoreXErrors(const IgnoreXErrors&) = delete;
  IgnoreXErrors& operator=(const IgnoreXErrors&) = delete;

 private:
  Display* display_;
  XErrorHandler previous_;
};

bool Viewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The X server's time now: the time of a change made to a property of
// `window` (which selects property changes) for the purpose.
Time ServerTime(Display* display, Window window) {
  const Atom atom = XInternAtom(display, "KESTRUNE_TIME", False);
  XChangeProperty(display, window, atom, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
  XEvent event;
  XWindowEvent(display, window, PropertyChangeMask, &event);
  return event.type == PropertyNotify ? event.xproperty.time : CurrentTime;
}

}  // namespace

XFocusKeeper::XFocusKeeper(Display* display) : display_(display) {}

bool XFocusKeeper::AnotherProgramHasFocus() {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  if (focus == None || focus == PointerRoot || focus == DefaultRootWindow(display_) || focus == lastFocused_) {
    return false;
  }
  // A window manager parks the focus on a window of its own that no one
  // sees (override-redirect, input-only or unmapped) while no program has it.
  IgnoreXErrors ignore(display_);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, focus, &attributes)) return false;
  return !attributes.override_redirect && attributes.c_class == InputOutput && attributes.map_state == IsViewable;
}

void XFocusKeeper::Note(const XEvent& event) {
  switch (event.type) {
    case FocusIn:
      // The pointer's passing focus (PointerRoot) is not the window's own.
      if (event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior) break;
      lastFocused_ = event.xfocus.window;
      if (event.xfocus.window == restore_) restore_ = None;
      break;
    case FocusOut:
      if (event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior) break;
      // Given to another program: the user's choice, kept from now on.
      if (lastFocused_ == event.xfocus.window && AnotherProgramHasFocus()) lastFocused_ = None;
      break;
    case ReparentNotify:
      // Framed or unframed: a window manager came or went, and took the focus
      // with it (or will take it in passing).
      if (event.xreparent.window == lastFocused_ && !AnotherProgramHasFocus()) restore_ = lastFocused_;
      break;
    case MapNotify:
      if (event.xmap.window == restore_) TryRestore(restore_);
      break;
    case Expose:
      if (event.xexpose.window == restore_) TryRestore(restore_);
      break;
    default:
      break;
  }
}

void XFocusKeeper::TryRestore(Window window) {
  // Not before the window shows (in its frame, when it has one): the focus
  // cannot go to a window that is not viewable. The window takes it itself,
  // as ICCCM lets a window that takes input do while its program has the
  // focus: asking a window manager that is still starting (_NET_ACTIVE_WINDOW)
  // is answered only some of the time.
  IgnoreXErrors ignore(display_);
  if (!Viewable(display_, window)) return;
  restore_ = None;
  XSetInputFocus(display_, window, RevertToPointerRoot, ServerTime(display_, window));
}

}  // namespace kestrune::fltk
