// x-helper: what the end-to-end test needs of X that the usual tools lack.
//
//   x-helper close WINDOW   asks the window to close as a window manager does
//                           for its close box: a WM_PROTOCOLS client message
//                           carrying WM_DELETE_WINDOW (WINDOW as 0x hex or decimal)
//   x-helper bells SECONDS  prints "ready" once it listens, then "bell" for each
//                           ring of the X bell during SECONDS, and exits
//   x-helper frame WINDOW   prints "X Y WIDTH HEIGHT ID" of the window's
//                           outermost window below the root (ID in decimal):
//                           its frame when a window manager framed it, else
//                           the window itself
//   x-helper above A B      succeeds when window A (its frame) is stacked above
//                           window B (its frame)
//   x-helper icon WINDOW XPM  checks the icon pixmap and mask of the window's
//                           WM_HINTS against the XPM file: the same size, each
//                           visible pixel of its colour, each transparent one
//                           outside the mask
//   x-helper clipboard-manager [mute]  a clipboard manager as desktops run
//                           one: owns CLIPBOARD_MANAGER and prints "ready";
//                           asked to SAVE_TARGETS, it reads the clipboard's
//                           UTF8_STRING, prints "saved TEXT", takes the
//                           clipboard over and serves it, and says it is done.
//                           "mute": it never answers. Runs until killed.
//
// Exit status 0 on success, 1 on failure (with a message), 2 on wrong usage.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <poll.h>

namespace {

// Sends the close request only when the window lists WM_DELETE_WINDOW among its WM_PROTOCOLS. A
// window that does not take part would ignore the message, so the helper fails with status 1
// rather than report a close that cannot happen. The event goes straight to the window with an
// empty event mask, which delivers it to the client that created the window.
int Close(Display* display, Window window) {
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Atom* offered = nullptr;
  int count = 0;
  bool takesPart = false;
  // XGetWMProtocols returns zero when the property is absent, leaving count at zero and takesPart
  // false. The list it fills in is allocated by Xlib and must be released with XFree.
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
  // The protocol's layout: data.l[0] names the protocol atom and data.l[1] carries a timestamp,
  // here CurrentTime for the server's time.
  event.xclient.data.l[0] = static_cast<long>(deleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  // XSync pushes the request out and waits for the server, so the event is delivered, and any
  // error for a bad window id is reported, before main closes the display.
  XSync(display, False);
  return 0;
}

// Counts bells through XKB BellNotify events, not by listening for sound. Selection is made and
// synced before "ready" is printed, so the test must wait for that line: a ring before it is not
// seen. The loop drains the queue, then sleeps in poll on the connection's socket until data
// arrives or the deadline passes. For SECONDS 2.5 it runs 2500 ms from the moment "ready" was
// printed.
int Bells(Display* display, double seconds) {
  // major and minor go in as the XKB version the client was built for and come back as the
  // server's.
  int opcode = 0, eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor)) {
    std::fprintf(stderr, "x-helper: the display has no XKB extension\n");
    return 1;
  }
  // Both mask arguments carry only the bell bit, which turns that one XKB event on for the core
  // keyboard and leaves other selections as they were.
  XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      // Every XKB event arrives with the single event code eventBase, and xkb_type tells them
      // apart, so the bell test needs both.
      if (event.type == eventBase && reinterpret_cast<XkbAnyEvent&>(event).xkb_type == XkbBellNotify) {
        std::printf("bell\n");
        std::fflush(stdout);
      }
    }
    // Rounded down to whole milliseconds. When less than one remains, the count is zero and the
    // helper exits instead of polling with a zero timeout.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return 0;
    pollfd wait{ConnectionNumber(display), POLLIN, 0};
    // The result of poll is ignored: whether it woke for data or timed out, the next pass drains
    // the queue and checks the time again.
    poll(&wait, 1, static_cast<int>(left.count()));
  }
}

// The window's ancestor that is a child of the root (the window itself when
// it has no frame).
Window Outermost(Display* display, Window window) {
  // Walks up one parent per query until the parent is the root. A window manager may nest the
  // client more than one level deep, so a single query is not enough. A failed query returns 0,
  // which the callers take as "no such window".
  for (;;) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    // Only root and parent are used; the child list is freed at once.
    if (children) XFree(children);
    if (parent == root) return window;
    window = parent;
  }
}

// Reports the geometry of the outermost window. Its x and y are relative to its parent, the root,
// so they are screen coordinates even for a framed client. The id is printed in decimal, and main
// reads ids with strtoul base 0, so the printed value can be passed back as a WINDOW argument.
int Frame(Display* display, Window window) {
  const Window outer = Outermost(display, window);
  XWindowAttributes attributes{};
  if (!outer || !XGetWindowAttributes(display, outer, &attributes)) {
    std::fprintf(stderr, "x-helper: no window 0x%lx\n", window);
    return 1;
  }
  std::printf("%d %d %d %d %lu\n", attributes.x, attributes.y, attributes.width, attributes.height, outer);
  return 0;
}

// Both windows are first reduced to their outermost ancestors, because only the root's children
// share one stacking list. Example: root children [desktop, B's frame, A's frame] give at 2 and bt
// 1, so the status is 0.
int StackedAbove(Display* display, Window upper, Window lower) {
  const Window a = Outermost(display, upper), b = Outermost(display, lower);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!a || !b || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    std::fprintf(stderr, "x-helper: no such windows\n");
    return 1;
  }
  // The root's children come bottom first.
  int at = -1, bt = -1;
  for (unsigned i = 0; i < count; ++i) {
    if (children[i] == a) at = static_cast<int>(i);
    if (children[i] == b) bt = static_cast<int>(i);
  }
  if (children) XFree(children);
  // The test is strictly greater. If both arguments resolve to the same frame, at equals bt and
  // the check fails, since a window is not above itself.
  if (at > bt) return 0;
  std::fprintf(stderr, "x-helper: 0x%lx is below 0x%lx\n", upper, lower);
  return 1;
}

// An XPM file's pixels as 0xRRGGBB, or -1 for a transparent one.
bool ReadXpm(const char* path, int& width, int& height, std::vector<long>& pixels) {
  // Keeps the text between the first two double quotes of each line, which is where XPM stores its
  // header, colour and pixel strings. Lines without a pair of quotes are skipped. An unreadable
  // file gives no strings, and the function returns false.
  std::ifstream in(path);
  std::vector<std::string> strings;
  for (std::string line; std::getline(in, line);) {
    const auto open = line.find('"');
    const auto close = line.find('"', open + 1);
    if (open != std::string::npos && close != std::string::npos) {
      strings.push_back(line.substr(open + 1, close - open - 1));
    }
  }
  int colours = 0, perPixel = 0;
  // The header holds width, height, colour count and characters per pixel. Only one character per
  // pixel is handled. The file must supply the header, one string per colour and one per row.
  if (strings.empty() || std::sscanf(strings[0].c_str(), "%d %d %d %d", &width, &height, &colours, &perPixel) != 4 ||
      perPixel != 1 || static_cast<int>(strings.size()) < 1 + colours + height) {
    return false;
  }
  std::map<char, long> table;
  for (int i = 1; i <= colours; ++i) {
    // A colour string such as ". c #FF0000" has its key as the first character, then a word read
    // into c, then the value. strtol skips the '#' and reads hex, giving 0xFF0000. The value None
    // maps to -1.
    std::istringstream words(strings[static_cast<std::size_t>(i)].substr(1));
    std::string c, value;
    words >> c >> value;
    const char key = strings[static_cast<std::size_t>(i)][0];
    table[key] = value == "None" ? -1 : std::strtol(value.c_str() + 1, nullptr, 16);
  }
  for (int y = 0; y < height; ++y) {
    const std::string& row = strings[static_cast<std::size_t>(1 + colours + y)];
    // A row shorter than width fails the read; a longer row contributes only its first width
    // characters.
    if (static_cast<int>(row.size()) < width) return false;
    for (int x = 0; x < width; ++x) {
      const auto found = table.find(row[static_cast<std::size_t>(x)]);
      // A pixel character missing from the colour table becomes -2. That equals neither a colour
      // nor the -1 of transparency, so Icon counts the pixel as wrong.
      pixels.push_back(found == table.end() ? -2 : found->second);
    }
  }
  return true;
}

// Reads the expected pixels, takes icon_pixmap and icon_mask from WM_HINTS, and checks that both
// match the XPM's size and that the mask is one bit deep. It then compares pixel by pixel through
// images fetched from the server. Every mismatch is counted, so the status reflects all pixels
// even though few are printed.
int Icon(Display* display, Window window, const char* xpmPath) {
  int width = 0, height = 0;
  std::vector<long> expected;
  if (!ReadXpm(xpmPath, width, height, expected)) {
    std::fprintf(stderr, "x-helper: cannot read %s\n", xpmPath);
    return 1;
  }
  XWMHints* hints = XGetWMHints(display, window);
  if (!hints || !(hints->flags & IconPixmapHint) || !(hints->flags & IconMaskHint)) {
    std::fprintf(stderr, "x-helper: no icon pixmap and mask in WM_HINTS\n");
    if (hints) XFree(hints);
    return 1;
  }
  const Pixmap picture = hints->icon_pixmap, mask = hints->icon_mask;
  XFree(hints);
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0, maskW = 0, maskH = 0, maskDepth = 0;
  XGetGeometry(display, picture, &root, &x, &y, &w, &h, &border, &depth);
  XGetGeometry(display, mask, &root, &x, &y, &maskW, &maskH, &border, &maskDepth);
  if (static_cast<int>(w) != width || static_cast<int>(h) != height || maskW != w || maskH != h || maskDepth != 1) {
    std::fprintf(stderr, "x-helper: icon %ux%u, mask %ux%u of depth %u; the XPM is %dx%d\n", w, h, maskW, maskH,
                 maskDepth, width, height);
    return 1;
  }
  // The picture comes as a ZPixmap, so XGetPixel yields the pixel value for the colormap lookup.
  // The mask comes as its single plane, where any nonzero bit means the pixel is shown.
  XImage* pictureImage = XGetImage(display, picture, 0, 0, w, h, AllPlanes, ZPixmap);
  XImage* maskImage = XGetImage(display, mask, 0, 0, w, h, 1, XYPixmap);
  const Colormap colormap = DefaultColormap(display, DefaultScreen(display));
  int wrong = 0;
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      const long want = expected[static_cast<std::size_t>(py * width + px)];
      const bool shown = XGetPixel(maskImage, px, py) != 0;
      // A masked-out pixel counts as -1, the same value ReadXpm gives None, so a transparent XPM
      // pixel matches only where the mask hides it.
      long got = -1;
      if (shown) {
        XColor colour{};
        colour.pixel = XGetPixel(pictureImage, px, py);
        XQueryColor(display, colormap, &colour);
        // XQueryColor returns 16-bit channels, and the top 8 bits of each are packed as 0xRRGGBB.
        // For example, red 0xFFFF, green 0x8080 and blue 0 give 0xFF8000.
        got = ((colour.red >> 8) << 16) | ((colour.green >> 8) << 8) | (colour.blue >> 8);
      }
      // wrong++ runs on every mismatch, but only the first five are printed.
      if (got != want && wrong++ < 5) {
        const auto name = [](long c) {
          char text[24];
          if (c < 0) return std::string("transparent");
          std::snprintf(text, sizeof text, "#%06lX", c);
          return std::string(text);
        };
        std::fprintf(stderr, "x-helper: icon pixel %d,%d is %s, not %s\n", px, py, name(got).c_str(),
                     name(want).c_str());
      }
    }
  }
  XDestroyImage(pictureImage);
  XDestroyImage(maskImage);
  if (wrong) return 1;
  std::printf("icon %dx%d and its mask match\n", width, height);
  return 0;
}

// Waits at most a second for the event of `type` to `window`.
bool AwaitEvent(Display* display, Window window, int type, XEvent& event) {
  // Checks the queue without blocking and waits on the socket in 10 ms steps.
  // XCheckTypedWindowEvent removes only a matching event, so unrelated events stay queued for
  // ClipboardManager's main loop.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!XCheckTypedWindowEvent(display, window, type, &event)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pollfd wait{ConnectionNumber(display), POLLIN, 0};
    poll(&wait, 1, 10);
  }
  return true;
}

// Owns CLIPBOARD_MANAGER through a 1x1 window it never maps, then serves selection requests
// forever. On SAVE_TARGETS it converts CLIPBOARD to UTF8_STRING into its own property, reads and
// deletes that property, and takes CLIPBOARD over. From then on owner is true, and TARGETS,
// UTF8_STRING and STRING requests are answered from the saved text. This lasts until a
// SelectionClear for CLIPBOARD. Each request except a muted SAVE_TARGETS gets a SelectionNotify,
// where property None means refused.
int ClipboardManager(Display* display, bool mute) {
  const Atom manager = XInternAtom(display, "CLIPBOARD_MANAGER", False);
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  const Atom save = XInternAtom(display, "SAVE_TARGETS", False);
  const Atom targets = XInternAtom(display, "TARGETS", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom property = XInternAtom(display, "X_HELPER_SAVED", False);
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  // XSetSelectionOwner returns no status, so ownership is confirmed by reading the owner back.
  XSetSelectionOwner(display, manager, window, CurrentTime);
  if (XGetSelectionOwner(display, manager) != window) {
    std::fprintf(stderr, "x-helper: another clipboard manager runs\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  std::string saved;
  bool owner = false;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    // Handled before the request filter, so losing CLIPBOARD to another client stops the old text
    // from being served.
    if (event.type == SelectionClear && event.xselectionclear.selection == clipboard) owner = false;
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent request = event.xselectionrequest;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    if (request.selection == manager && request.target == save) {
      // In mute mode the request gets no SelectionNotify at all.
      if (mute) continue;
      // Read the clipboard from its owner, then own it.
      XConvertSelection(display, clipboard, utf8, property, window, CurrentTime);
      XEvent answer;
      // If the clipboard owner answers with property None, or no answer arrives within a second,
      // reply.property stays None and the saving client is told the save failed.
      if (AwaitEvent(display, window, SelectionNotify, answer) && answer.xselection.property != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Reads up to 1<<20 32-bit units and deletes the property once read (delete True). For
        // 8-bit data, count is the number of bytes.
        if (XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success &&
            data) {
          saved.assign(reinterpret_cast<char*>(data), count);
          XFree(data);
          XSetSelectionOwner(display, clipboard, window, CurrentTime);
          // Read back so that owner is true only if the takeover took effect.
          owner = XGetSelectionOwner(display, clipboard) == window;
          std::printf("saved %s\n", saved.c_str());
          std::fflush(stdout);
          // A requester that names no property is answered under the target's atom, here
          // SAVE_TARGETS. The empty NULL-typed value of format 32 is the reply that marks the save
          // as done.
          reply.property = request.property != None ? request.property : save;
          XChangeProperty(display, request.requestor, reply.property, XInternAtom(display, "NULL", False), 32,
                          PropModeReplace, nullptr, 0);
        }
      }
    } else if (request.selection == clipboard && owner) {
      // Same fallback as for SAVE_TARGETS: no property named means the target atom is used.
      reply.property = request.property != None ? request.property : request.target;
      if (request.target == targets) {
        // TARGETS lists only TARGETS and UTF8_STRING, though STRING requests are served below as
        // well.
        Atom offered[] = {targets, utf8};
        XChangeProperty(display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(offered), 2);
      } else if (request.target == utf8 || request.target == XA_STRING) {
        // The saved bytes go out under the requested type in format 8, so a STRING request gets
        // the same UTF-8 bytes unchanged.
        XChangeProperty(display, request.requestor, reply.property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(saved.data()), static_cast<int>(saved.size()));
      } else {
        reply.property = None;
      }
    }
    XEvent out{};
    out.xselection = reply;
    // The reply is sent with an empty event mask, which delivers it to the client that created the
    // requestor window.
    XSendEvent(display, request.requestor, False, NoEventMask, &out);
    XFlush(display);
  }
}

}  // namespace

// Checks the whole command line before opening the display, so wrong usage exits 2 even without an
// X server. Window ids go through strtoul base 0: 0x-prefixed hex, a leading 0 as octal, decimal
// otherwise, and 0 for a non-number. status starts at 1, and each accepted command overwrites it.
int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  // clipboard-manager takes an optional literal "mute". argc == 3 therefore means mute was given,
  // which is what the call below passes.
  const bool manager = command == "clipboard-manager" && (argc == 2 || (argc == 3 && std::string(argv[2]) == "mute"));
  const bool known = manager || (argc == 3 && (command == "close" || command == "bells" || command == "frame")) ||
                     (argc == 4 && (command == "above" || command == "icon"));
  if (!known) {
    std::fprintf(stderr,
                 "usage: x-helper close WINDOW | bells SECONDS | frame WINDOW | above A B | icon WINDOW XPM |\n"
                 "       clipboard-manager [mute]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x-helper: cannot open the display\n");
    return 1;
  }
  const auto window = [&](int i) { return static_cast<Window>(std::strtoul(argv[i], nullptr, 0)); };
  int status = 1;
  if (command == "close") status = Close(display, window(2));
  if (command == "bells") status = Bells(display, std::atof(argv[2]));
  if (command == "frame") status = Frame(display, window(2));
  if (command == "above") status = StackedAbove(display, window(2), window(3));
  if (command == "icon") status = Icon(display, window(2), argv[3]);
  if (manager) status = ClipboardManager(display, argc == 3);
  XCloseDisplay(display);
  return status;
}
