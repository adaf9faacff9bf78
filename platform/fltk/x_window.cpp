// FLTK's X record of a window (Fl_X) is reached only with FL_INTERNALS.
#define FL_INTERNALS 1

#include "platform/fltk/x_window.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <map>

namespace kestrune::fltk {

Window CreateUnmappedWindow(Fl_Window& window) {
  // The events FLTK selects on the windows it makes itself.
  XSetWindowAttributes attributes{};
  attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | KeymapStateMask |
                          FocusChangeMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask |
                          PropertyChangeMask | PointerMotionMask;
  attributes.colormap = fl_colormap;
  attributes.border_pixel = 0;
  attributes.bit_gravity = ForgetGravity;
  const Window xid = XCreateWindow(fl_display, RootWindow(fl_display, fl_screen), window.x(), window.y(), window.w(),
                                   window.h(), 0, fl_visual->depth, InputOutput, fl_visual->visual,
                                   CWEventMask | CWColormap | CWBorderPixel | CWBitGravity, &attributes);
  Fl_X* record = Fl_X::set_xid(&window, xid);
  // With the X window in place, FLTK writes what it keeps of the window.
  window.label(window.label(), window.iconlabel());
  Atom deleteWindow = XInternAtom(fl_display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(fl_display, xid, &deleteWindow, 1);
  record->sendxjunk();
  if (window.xclass()) {
    XClassHint hint{const_cast<char*>(window.xclass()), const_cast<char*>(window.xclass())};
    XSetClassHint(fl_display, xid, &hint);
  }
  record->set_icons();
  // The machine and the process id, for a window manager that offers to end
  // a program that does not answer.
  XSetWMProperties(fl_display, xid, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr);
  long pid = static_cast<long>(getpid());
  XChangeProperty(fl_display, xid, XInternAtom(fl_display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  return xid;
}

void MapCreatedWindow(Window xid) { XMapWindow(fl_display, xid); }

XIconPixmaps::XIconPixmaps(Display* display, const platform::Image& image) : display_(display) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    return;
  }
  const int screen = DefaultScreen(display_);
  const Window root = RootWindow(display_, screen);
  const auto w = static_cast<unsigned>(image.width), h = static_cast<unsigned>(image.height);
  picture_ = XCreatePixmap(display_, root, w, h, static_cast<unsigned>(DefaultDepth(display_, screen)));
  mask_ = XCreatePixmap(display_, root, w, h, 1);
  GC pictureGc = XCreateGC(display_, picture_, 0, nullptr);
  GC maskGc = XCreateGC(display_, mask_, 0, nullptr);
  XSetForeground(display_, maskGc, 0);
  XFillRectangle(display_, mask_, maskGc, 0, 0, w, h);
  XSetForeground(display_, maskGc, 1);
  // The screen's pixel value of each colour, asked once per colour.
  std::map<std::uint32_t, unsigned long> pixelOf;
  const Colormap colormap = DefaultColormap(display_, screen);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
      const std::uint32_t rgb = image.pixels[at];
      auto found = pixelOf.find(rgb);
      if (found == pixelOf.end()) {
        XColor colour{};
        colour.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 0x101);
        colour.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 0x101);
        colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 0x101);
        colour.flags = DoRed | DoGreen | DoBlue;
        const unsigned long pixel =
            XAllocColor(display_, colormap, &colour) ? colour.pixel : BlackPixel(display_, screen);
        found = pixelOf.emplace(rgb, pixel).first;
      }
      XSetForeground(display_, pictureGc, found->second);
      XDrawPoint(display_, picture_, pictureGc, x, y);
      const bool shown = image.opaque.size() != image.pixels.size() || image.opaque[at] != 0;
      if (shown) XDrawPoint(display_, mask_, maskGc, x, y);
    }
  }
  XFreeGC(display_, pictureGc);
  XFreeGC(display_, maskGc);
}

XIconPixmaps::~XIconPixmaps() {
  if (picture_ != None) XFreePixmap(display_, picture_);
  if (mask_ != None) XFreePixmap(display_, mask_);
}

void SetWmHints(Display* display, Window xid, const XIconPixmaps* icon) {
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  if (icon && icon->picture() != None) {
    hints.flags |= IconPixmapHint | IconMaskHint;
    hints.icon_pixmap = icon->picture();
    hints.icon_mask = icon->mask();
  }
  XSetWMHints(display, xid, &hints);
}

}  // namespace kestrune::fltk
