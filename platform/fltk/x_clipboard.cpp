/*
 * Owns a named X selection for the program through a hidden 1 x 1 window, storing its text as
 * Latin-1. SetText claims ownership, and Handle answers other clients' requests and notices loss
 * of ownership; the caller has to pass it the window's events. Text reads another owner's text
 * with Convert, which waits for the answer on the connection, in INCR pieces when it is long.
 * HandOver asks a running clipboard manager to copy the text, serving its requests meanwhile.
 * Latin1ToUtf8 and Utf8ToLatin1 convert at the boundary, since UTF8_STRING is the preferred
 * exchange format.
 */
#include "platform/fltk/x_clipboard.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>

namespace kestrune::fltk {

std::string Latin1ToUtf8(const std::string& latin1) {
  std::string out;
  for (unsigned char c : latin1) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Each byte from 0x80 becomes two: 0xE9 gives 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Utf8ToLatin1(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    // The lead byte gives how many continuation bytes follow; a stray continuation byte or an
    // invalid lead gets -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence running past the end, like an invalid lead, becomes one '?' and moves on by a
    // single byte, so decoding resynchronises on the next byte.
    if (extra < 0 || utf8.size() - i <= static_cast<std::size_t>(extra)) {
      out += '?';
      ++i;
      continue;
    }
    // The lead's payload bits: for C3 A9, 0xC3 & 0x1F is 3, then (3 << 6) | 0x29 gives 0xE9.
    unsigned code = extra == 0 ? c : c & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char next = utf8[i + k];
      if ((next & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += '?';
      ++i;
      continue;
    }
    // Characters beyond Latin-1 cannot be stored and become a single '?', consuming their whole
    // sequence.
    out += code <= 0xFF ? static_cast<char>(code) : '?';
    i += extra + 1;
  }
  return out;
}

XClipboard::XClipboard(Display* display, const char* selection) : display_(display) {
  // A window of our own is needed: selections are owned by, and converted into properties of, a
  // window.
  window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
  selection_ = XInternAtom(display_, selection, False);
  targets_ = XInternAtom(display_, "TARGETS", False);
  utf8_ = XInternAtom(display_, "UTF8_STRING", False);
  textAtom_ = XInternAtom(display_, "TEXT", False);
  string_ = XA_STRING;
  incr_ = XInternAtom(display_, "INCR", False);
  property_ = XInternAtom(display_, "KESTRUNE_CLIPBOARD", False);
  // The pieces of a long text (INCR) arrive as changes of our property.
  XSelectInput(display_, window_, PropertyChangeMask);
}

XClipboard::~XClipboard() { XDestroyWindow(display_, window_); }

void XClipboard::SetText(std::string latin1) {
  text_ = std::move(latin1);
  XSetSelectionOwner(display_, selection_, window_, CurrentTime);
  // Ownership is read back because XSetSelectionOwner reports no failure; owner_ stays false if
  // another client kept the selection.
  owner_ = XGetSelectionOwner(display_, selection_) == window_;
  XFlush(display_);
}

std::string XClipboard::Text() {
  Window owner = XGetSelectionOwner(display_, selection_);
  // While we own the selection the stored text is returned directly, without a round trip to the
  // server.
  if (owner == window_) return text_;
  if (owner == None) return {};
  return Convert(utf8_);
}

std::string XClipboard::Convert(Atom target) {
  // The old value is removed first so that a value left over from an earlier transfer is never
  // read as the answer.
  XDeleteProperty(display_, window_, property_);
  XConvertSelection(display_, selection_, target, property_, window_, CurrentTime);
  XFlush(display_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  XEvent event;
  for (;;) {
    // Only SelectionNotify events for our window are taken from the queue; others stay for the
    // toolkit. The wait polls the connection in 10 ms steps for at most one second.
    if (XCheckTypedWindowEvent(display_, window_, SelectionNotify, &event)) break;
    if (std::chrono::steady_clock::now() >= deadline) return {};
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    poll(&fd, 1, 10);
  }
  if (event.xselection.property == None) {
    // A refused UTF8_STRING is asked again as STRING; a refused STRING gives empty text.
    return target == utf8_ ? Convert(string_) : std::string{};
  }
  std::string bytes;
  Atom type = TakeProperty(bytes);
  if (type == incr_) {
    // A long text: deleting the property (done by TakeProperty) asks for the
    // first piece; each piece comes as a new value of the property, and an
    // empty one ends the text. One second at most between two pieces.
    bytes.clear();
    for (;;) {
      const auto pieceDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
      for (;;) {
        if (XCheckTypedWindowEvent(display_, window_, PropertyNotify, &event) && event.xproperty.atom == property_ &&
            event.xproperty.state == PropertyNewValue) {
          break;
        }
        if (std::chrono::steady_clock::now() >= pieceDeadline) return {};
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, 10);
      }
      std::string piece;
      const Atom pieceType = TakeProperty(piece);
      if (pieceType == None) continue;  // the notice of a value taken already
      type = pieceType;
      if (piece.empty()) break;
      bytes += piece;
    }
  }
  // Only UTF8_STRING data is converted; STRING and any other 8-bit type are returned as they came.
  return type == utf8_ ? Utf8ToLatin1(bytes) : bytes;
}

Atom XClipboard::TakeProperty(std::string& bytes) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  bytes.clear();
  // Reads up to 1 << 24 32-bit units and deletes the property in the same request (the True
  // argument), which is what lets an INCR sender send its next piece.
  if (XGetWindowProperty(display_, window_, property_, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count,
                         &remaining, &data) == Success) {
    // Only 8-bit data is kept, and the INCR marker's size value is dropped; the type is returned
    // either way, None when the property was missing.
    if (data && format == 8 && type != incr_) bytes.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
  }
  return type;
}

bool XClipboard::HandOver(std::chrono::milliseconds timeout) {
  // Nothing is handed over once another client has taken the selection or it was never ours.
  if (!owner_ || XGetSelectionOwner(display_, selection_) != window_) return false;
  const Atom manager = XInternAtom(display_, "CLIPBOARD_MANAGER", False);
  if (XGetSelectionOwner(display_, manager) == None) return false;
  // The targets worth keeping, on our window for the manager to read.
  Atom keep[] = {utf8_, string_};
  // The list of targets to save is written on our window, where the manager reads it from the
  // SAVE_TARGETS request.
  XChangeProperty(display_, window_, property_, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(keep),
                  2);
  XConvertSelection(display_, manager, XInternAtom(display_, "SAVE_TARGETS", False), property_, window_, CurrentTime);
  XFlush(display_);
  // Only the selection events of our window are taken from the queue.
  const auto ours = [](Display*, XEvent* event, XPointer self) -> Bool {
    const Window window = *reinterpret_cast<Window*>(self);
    switch (event->type) {
      case SelectionRequest:
        return event->xselectionrequest.owner == window;
      case SelectionNotify:
        return event->xselection.requestor == window;
      case SelectionClear:
        return event->xselectionclear.window == window;
      default:
        return False;
    }
  };
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    XEvent event;
    // While it waits, the manager asks us for the text; those requests go through Handle, which is
    // why the selection events of our window are taken here.
    while (XCheckIfEvent(display_, &event, ours, reinterpret_cast<XPointer>(&window_))) {
      if (event.type == SelectionNotify && event.xselection.selection == manager) {
        // The manager's answer for SAVE_TARGETS ends the wait; a None property means it refused.
        return event.xselection.property != None;
      }
      Handle(event);
    }
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    poll(&fd, 1, 10);
  }
  return false;
}

bool XClipboard::Handle(const XEvent& event) {
  // Returns true for events addressed to this clipboard; losing the selection only clears owner_,
  // and the stored text stays.
  if (event.type == SelectionClear && event.xselectionclear.window == window_) {
    owner_ = false;
    return true;
  }
  if (event.type != SelectionRequest || event.xselectionrequest.owner != window_) return false;
  const XSelectionRequestEvent& request = event.xselectionrequest;
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = request.display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  // Clients that give no property get the answer in a property named after the target.
  reply.property = request.property != None ? request.property : request.target;
  if (request.selection != selection_ || !owner_) {
    reply.property = None;
  } else if (request.target == targets_) {
    Atom offered[] = {targets_, utf8_, string_, textAtom_};
    XChangeProperty(display_, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(offered), 4);
  } else if (request.target == utf8_ || request.target == textAtom_) {
    std::string utf8 = Latin1ToUtf8(text_);
    XChangeProperty(display_, request.requestor, reply.property, utf8_, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
  } else if (request.target == string_) {
    XChangeProperty(display_, request.requestor, reply.property, string_, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
  } else {
    reply.property = None;
  }
  XEvent out;
  out.xselection = reply;
  // The reply tells the requestor the property is written, or refused when its property is None.
  XSendEvent(display_, request.requestor, False, NoEventMask, &out);
  XFlush(display_);
  return true;
}

}  // namespace kestrune::fltk
