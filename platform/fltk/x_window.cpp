// FLTK's X record of a window (Fl_X) is reached only with FL_INTERNALS.
#define FL_INTERNALS 1

#include "platform/fltk/x_window.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

namespace kestrune::fltk {

// Order matters: the X window must be registered with FLTK before the label and FLTK's hints are
// written, since FLTK writes them to the window's xid, and all of it must be in place before the
// window is mapped.
Window CreateUnmappedWindow(Fl_Window& window) {
  // The events FLTK selects on the windows it makes itself.
  XSetWindowAttributes attributes{};
  attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | KeymapStateMask |
                          FocusChangeMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask |
                          PropertyChangeMask | PointerMotionMask;
  attributes.colormap = fl_colormap;
  attributes.border_pixel = 0;
  // With ForgetGravity the server discards the contents on a resize, so the whole window is
  // exposed and repainted.
  attributes.bit_gravity = ForgetGravity;
  // The colormap is given explicitly because a window whose visual differs from its parent's needs
  // one of its own, or the request fails.
  const Window xid = XCreateWindow(fl_display, RootWindow(fl_display, fl_screen), window.x(), window.y(), window.w(),
                                   window.h(), 0, fl_visual->depth, InputOutput, fl_visual->visual,
                                   CWEventMask | CWColormap | CWBorderPixel | CWBitGravity, &attributes);
  Fl_X* record = Fl_X::set_xid(&window, xid);
  // With the X window in place, FLTK writes what it keeps of the window.
  window.label(window.label(), window.iconlabel());
  Atom deleteWindow = XInternAtom(fl_display, "WM_DELETE_WINDOW", False);
  // With WM_DELETE_WINDOW listed, a window manager asks the program by a ClientMessage to close
  // the window instead of breaking its connection.
  XSetWMProtocols(fl_display, xid, &deleteWindow, 1);
  record->sendxjunk();
  if (window.xclass()) {
    // Both the instance name and the class name are the window's xclass; without one no class hint
    // is set.
    XClassHint hint{const_cast<char*>(window.xclass()), const_cast<char*>(window.xclass())};
    XSetClassHint(fl_display, xid, &hint);
  }
  record->set_icons();
  // The machine and the process id, for a window manager that offers to end
  // a program that does not answer.
  XSetWMProperties(fl_display, xid, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr);
  // Format-32 property data is passed to Xlib as an array of long, so the pid is widened to long
  // before its address is taken.
  long pid = static_cast<long>(getpid());
  XChangeProperty(fl_display, xid, XInternAtom(fl_display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  return xid;
}

// Mapping is what a window manager reacts to, so every property meant for it is written before
// this call.
void MapCreatedWindow(Window xid) { XMapWindow(fl_display, xid); }

void PreloadAtoms(Display* display) {
  static const char* const kNames[] = {
      // FLTK's, as it opens the display.
      "WM_DELETE_WINDOW", "WM_PROTOCOLS", "_MOTIF_WM_HINTS", "TARGETS", "CLIPBOARD", "TIMESTAMP", "PRIMARY_TIMESTAMP",
      "CLIPBOARD_TIMESTAMP", "XdndAware", "XdndSelection", "XdndEnter", "XdndTypeList", "XdndPosition", "XdndLeave",
      "XdndDrop", "XdndStatus", "XdndActionCopy", "XdndFinished", "text/uri-list", "text/plain;charset=UTF-8",
      "text/plain;charset=utf-8", "text/plain", "TEXT", "COMPOUND_TEXT", "UTF8_STRING", "image/bmp", "image/png",
      "INCR", "_NET_WM_PID", "_NET_WM_NAME", "_NET_WM_ICON_NAME", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_STATE",
      "_NET_WM_STATE_FULLSCREEN", "_NET_WM_FULLSCREEN_MONITORS", "_NET_WORKAREA", "_NET_WM_ICON",
      "_NET_ACTIVE_WINDOW",
      // This backend's own.
      "PRIMARY", "CLIPBOARD_MANAGER", "SAVE_TARGETS", "KESTRUNE_CLIPBOARD", "KESTRUNE_TIME", "_NET_WM_STATE_ABOVE",
      "_NET_WM_STATE_MODAL", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"};
  // The count follows the array, so adding a name needs no other change.
  constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);
  Atom atoms[kCount];
  // The atoms are created if missing; the answers are not needed here.
  XInternAtoms(display, const_cast<char**>(kNames), kCount, False, atoms);
}

namespace {

// A colour channel (0-255) placed in a TrueColor visual's mask.
unsigned long Channel(unsigned value, unsigned long mask) {
  // A channel the visual lacks gets 0; a zero mask would also keep the shift loop below from
  // ending.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  // The mask's lowest set bit gives the shift and its run of set bits the width: 0xF800 gives
  // shift 11 and 5 bits.
  int bits = 0;
  while (((mask >> (shift + bits)) & 1) != 0) ++bits;
  // 200 into 5 bits is 200 >> 3 = 25, placed as 25 << 11 = 0xC800; a 10-bit channel widens
  // instead, 255 becoming 1020.
  const unsigned long scaled = bits >= 8 ? value << (bits - 8) : value >> (8 - bits);
  return (scaled << shift) & mask;
}

}  // namespace

XIconPixmaps::XIconPixmaps(Display* display, const platform::Image& image) : display_(display) {
  // A 16 by 16 image needs exactly 256 pixels; any other count, or a size that is not positive,
  // leaves both pixmaps None, and the icon is then left out of the hints.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    return;
  }
  const int screen = DefaultScreen(display_);
  const Window root = RootWindow(display_, screen);
  Visual* visual = DefaultVisual(display_, screen);
  const auto depth = static_cast<unsigned>(DefaultDepth(display_, screen));
  const auto w = static_cast<unsigned>(image.width), h = static_cast<unsigned>(image.height);
  // Both pictures are made here and sent in one request each.
  XImage* picture = XCreateImage(display_, visual, depth, ZPixmap, 0, nullptr, w, h, 32, 0);
  XImage* mask = XCreateImage(display_, visual, 1, ZPixmap, 0, nullptr, w, h, 8, 0);
  if (!picture || !mask) {
    if (picture) XDestroyImage(picture);
    if (mask) XDestroyImage(mask);
    return;
  }
  // Zeroed memory; a failed allocation skips the loop and the pixmaps, and the images are still
  // destroyed.
  picture->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(picture->bytes_per_line) * h, 1));
  mask->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(mask->bytes_per_line) * h, 1));
  // The screen's pixel value of each colour: on a TrueColor screen worked out
  // from its masks; otherwise asked of the server, once per colour.
  const bool trueColour = visual->c_class == TrueColor;
  // Each distinct colour is worked out, or allocated from the server, once.
  std::map<std::uint32_t, unsigned long> pixelOf;
  const Colormap colormap = DefaultColormap(display_, screen);
  for (int y = 0; y < image.height && picture->data && mask->data; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
      const std::uint32_t rgb = image.pixels[at];
      // Pixels are 0xRRGGBB: 0x336699 gives r 0x33, g 0x66, b 0x99.
      const unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
      auto found = pixelOf.find(rgb);
      if (found == pixelOf.end()) {
        unsigned long pixel = 0;
        if (trueColour) {
          pixel = Channel(r, visual->red_mask) | Channel(g, visual->green_mask) | Channel(b, visual->blue_mask);
        } else {
          XColor colour{};
          // Multiplying by 0x101 widens 8 bits to X's 16: 0xFF becomes 0xFFFF, 0x80 becomes
          // 0x8080.
          colour.red = static_cast<unsigned short>(r * 0x101);
          colour.green = static_cast<unsigned short>(g * 0x101);
          colour.blue = static_cast<unsigned short>(b * 0x101);
          colour.flags = DoRed | DoGreen | DoBlue;
          // A colour the colormap cannot give is drawn black.
          pixel = XAllocColor(display_, colormap, &colour) ? colour.pixel : BlackPixel(display_, screen);
        }
        found = pixelOf.emplace(rgb, pixel).first;
      }
      XPutPixel(picture, x, y, found->second);
      // An opacity list that does not match the pixels in length is ignored, and every pixel is
      // shown.
      const bool shown = image.opaque.size() != image.pixels.size() || image.opaque[at] != 0;
      XPutPixel(mask, x, y, shown ? 1 : 0);
    }
  }
  if (picture->data && mask->data) {
    // XPutImage needs a GC made for a drawable of the same depth, hence one GC per pixmap, freed
    // once the pictures are sent.
    picture_ = XCreatePixmap(display_, root, w, h, depth);
    mask_ = XCreatePixmap(display_, root, w, h, 1);
    GC pictureGc = XCreateGC(display_, picture_, 0, nullptr);
    GC maskGc = XCreateGC(display_, mask_, 0, nullptr);
    XPutImage(display_, picture_, pictureGc, picture, 0, 0, 0, 0, w, h);
    XPutImage(display_, mask_, maskGc, mask, 0, 0, 0, 0, w, h);
    XFreeGC(display_, pictureGc);
    XFreeGC(display_, maskGc);
  }
  XDestroyImage(picture);  // and its data
  XDestroyImage(mask);
}

XIconPixmaps::~XIconPixmaps() {
  // Only the pixmaps actually made are freed.
  if (picture_ != None) XFreePixmap(display_, picture_);
  if (mask_ != None) XFreePixmap(display_, mask_);
}

void SetWmHints(Display* display, Window xid, const XIconPixmaps* icon) {
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  // The mask is made with the picture, so a picture guarantees both hints are valid; a null icon
  // or one that failed to build sets neither.
  if (icon && icon->picture() != None) {
    hints.flags |= IconPixmapHint | IconMaskHint;
    hints.icon_pixmap = icon->picture();
    hints.icon_mask = icon->mask();
  }
  XSetWMHints(display, xid, &hints);
}

}  // namespace kestrune::fltk
