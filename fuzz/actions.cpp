// Fuzz target: any bytes decoded into a list of the key driver's actions --
// keypad keys, window controls, menu commands, clipboard texts of any bytes
// and any length up to 1 MiB, selections, keys and typing, modes and bases --
// run on the headless calculator, with the invariants of fuzz/session.h
// checked after every action and at every redraw of the base panel.
//
// Decoding, one action per opcode byte (a byte that is missing reads as 0):
//   0-89     a keypad key (45 keys, each twice as likely as the rest)
//   90-125   a window control (12 of them, three ways each: Dec ... Bin,
//            Float, Arc and the rest)
//   126-137  a menu command (Cut, Copy, Paste, Info, About; Close only for 137)
//   138-150  a clipboard text: the next byte n; n < 128: the next n bytes;
//            n >= 128: the next 2 bytes give a length up to 4 KiB and the next
//            (n % 8) + 1 bytes a pattern repeated to that length
//   151      a long clipboard text, rare on purpose (each costs a few copies of
//            a megabyte): the next byte n, the next 3 bytes a length up to
//            1 MiB, then (n % 8) + 1 bytes of pattern
//   152-171  a selection: the next two bytes, each modulo 40
//   172-231  a key: the next byte picks the key, its top two bits Ctrl, Shift
//   232-255  typing: the next byte n, then (n % 8) + 1 characters, each byte
//            picking one of the characters a US keyboard types
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/session.h"
#include "platform/backend.h"
#include "resources/resources.h"

namespace {

namespace actions = kestrune::actions;
using actions::Action;

constexpr std::size_t kMostActions = 64;
constexpr std::size_t kLongClipboard = 1 << 12;
constexpr std::size_t kLongestClipboard = 1 << 20;

const char* const kKeys[] = {
    "0",      "1",        "2",         "3",           "4",           "5",         "6",          "7",
    "8",      "9",        "a",         "b",           "c",           "d",         "e",          "f",
    "g",      "x",        "period",    "plus",        "minus",       "asterisk",  "slash",      "equal",
    "Return", "KP_Enter", "KP_Add",    "KP_Subtract", "KP_Multiply", "KP_Divide", "KP_Decimal", "KP_0",
    "KP_5",   "KP_9",     "semicolon", "BackSpace",   "Delete",      "Left",      "Right",      "Home",
    "End",    "Insert",   "Escape",    "Tab",         "space",       "comma",     "v",          "F4",
};
constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

const char kTyped[] = "0123456789abcdefABCDEFxyz.+-*/=;% ^,";

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Repeats `text` (not empty) until it is `length` bytes long, by doubling.
void Repeat(std::string& text, std::size_t length) {
  text.reserve(length);
  while (text.size() < length) text.append(text, 0, std::min(text.size(), length - text.size()));
  text.resize(length);
}

Action Decode(Reader& in) {
  const std::uint8_t op = in.Byte();
  if (op < 90) {
    const std::size_t key = op % 45;
    return actions::KeypadKey{key / 9, key % 9};
  }
  if (op < 126) return actions::ControlClick{(op - 90) % actions::kControlCount};
  if (op < 138) return actions::MenuChoice{op == 137 ? 5 : (op - 126) % 5};
  if (op < 152) {
    std::string text;
    const std::uint8_t n = in.Byte();
    if (op < 151 && n < 128) {
      for (int i = 0; i < n && !in.Done(); ++i) text += static_cast<char>(in.Byte());
    } else {
      std::size_t length = op == 151 ? in.Byte() : 0;
      length = (length << 8) | in.Byte();
      length = (length << 8) | in.Byte();
      length %= (op == 151 ? kLongestClipboard : kLongClipboard) + 1;
      for (int i = 0; i <= n % 8; ++i) text += static_cast<char>(in.Byte());
      Repeat(text, length);
    }
    return actions::ClipboardText{std::move(text)};
  }
  if (op < 172) {
    const int start = in.Byte() % 40;
    return actions::Selection{start, in.Byte() % 40};
  }
  if (op < 232) {
    const std::uint8_t k = in.Byte();
    unsigned modifiers = 0;
    if (k & 0x80) modifiers |= kestrune::platform::kControl;
    if (k & 0x40) modifiers |= kestrune::platform::kShift;
    return actions::KeyStroke{kKeys[(k & 0x3F) % kKeyCount], modifiers};
  }
  actions::Typing typing;
  const int n = in.Byte() % 8 + 1;
  for (int i = 0; i < n; ++i) {
    const char c = kTyped[in.Byte() % (sizeof kTyped - 1)];
    typing.text += c;
    typing.strokes.push_back(*actions::StrokeForCharacter(c));
  }
  return typing;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  std::vector<Action> actions;
  while (!in.Done() && actions.size() < kMostActions) actions.push_back(Decode(in));
  kestrune::fuzz::CheckPanelRedraws(true);
  kestrune::fuzz::RunSession(
      actions, [&](std::size_t i) { kestrune::fuzz::CheckInvariants(kestrune::fuzz::ShowsResult(actions[i])); });
  kestrune::fuzz::CheckPanelRedraws(false);
  return 0;
}
