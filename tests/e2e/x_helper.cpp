// x-helper: what the end-to-end test needs of X that the usual tools lack.
//
//   x-helper close WINDOW   asks the window to close as a window manager does
//                           for its close box: a WM_PROTOCOLS client message
//                           carrying WM_DELETE_WINDOW (WINDOW as 0x hex or decimal)
//   x-helper bells SECONDS  prints "ready" once it listens, then "bell" for each
//                           ring of the X bell during SECONDS, and exits
//
// Exit status 0 on success, 1 on failure (with a message), 2 on wrong usage.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <poll.h>

namespace {

int Close(Display* display, Window window) {
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Atom* offered = nullptr;
  int count = 0;
  bool takesPart = false;
  if (XGetWMProtocols(display, window, &offered, &count)) {
    for (int i = 0; i < count; ++i) takesPart = takesPart || offered[i] == deleteWindow;
    XFree(offered);
  }
  if (!takesPart) {
    std::fprintf(stderr, "x-helper: window 0x%lx does not take WM_DELETE_WINDOW\n", window);
    return 1;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(deleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return 0;
}

int Bells(Display* display, double seconds) {
  int opcode = 0, eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor)) {
    std::fprintf(stderr, "x-helper: the display has no XKB extension\n");
    return 1;
  }
  XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == eventBase && reinterpret_cast<XkbAnyEvent&>(event).xkb_type == XkbBellNotify) {
        std::printf("bell\n");
        std::fflush(stdout);
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return 0;
    pollfd wait{ConnectionNumber(display), POLLIN, 0};
    poll(&wait, 1, static_cast<int>(left.count()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
  const bool bells = argc == 3 && std::strcmp(argv[1], "bells") == 0;
  if (!close && !bells) {
    std::fprintf(stderr, "usage: x-helper close WINDOW | x-helper bells SECONDS\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x-helper: cannot open the display\n");
    return 1;
  }
  const int status = close ? Close(display, std::strtoul(argv[2], nullptr, 0)) : Bells(display, std::atof(argv[2]));
  XCloseDisplay(display);
  return status;
}
