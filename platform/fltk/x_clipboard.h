// An X selection (CLIPBOARD, or PRIMARY), both ways, for single-byte
// (Latin-1) texts.
//
// Copying claims the selection for a private unmapped window and answers
// other programs' requests for it (TARGETS, UTF8_STRING, STRING, TEXT) from
// the X event loop. Reading asks the owner for UTF8_STRING (then STRING) and
// waits for the answer at most one second, taking only that answer from the
// event queue, so no other event is handled meanwhile. A text longer than one
// request allows comes in pieces (the INCR protocol), each awaited at most one
// second.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>

namespace kestrune::fltk {

class XClipboard {
 public:
  explicit XClipboard(Display* display, const char* selection = "CLIPBOARD");
  ~XClipboard();
  XClipboard(const XClipboard&) = delete;
  XClipboard& operator=(const XClipboard&) = delete;

  void SetText(std::string latin1);
  // The clipboard's text, empty when there is none or the owner does not answer.
  std::string Text();
  // Answers the selection events addressed to the private window; false for
  // any other event, which is left to the caller.
  bool Handle(const XEvent& event);
  // For a program about to end: when it owns the selection and a clipboard
  // manager runs (the CLIPBOARD_MANAGER selection has an owner), asks the
  // manager to keep the text (SAVE_TARGETS) and answers its requests until
  // it says it is done, at most `timeout`. Returns whether it took the text.
  bool HandOver(std::chrono::milliseconds timeout);

 private:
  std::string Convert(Atom target);
  // Reads and deletes the property the owner wrote; returns its type.
  Atom TakeProperty(std::string& bytes);
  Display* display_;
  Window window_;
  Atom selection_, targets_, utf8_, textAtom_, string_, incr_, property_;
  std::string text_;
  bool owner_ = false;
};

// Latin-1 bytes as UTF-8, and back (a code point above 0xFF becomes "?").
std::string Latin1ToUtf8(const std::string& latin1);
std::string Utf8ToLatin1(const std::string& utf8);

}  // namespace kestrune::fltk
