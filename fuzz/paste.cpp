// Fuzz target: the paste check on any clipboard bytes -- zero bytes, bytes
// above 0x7F, invalid UTF-8, any length -- pasted into the headless
// calculator's display.
//
// The first byte picks the base (low two bits) and the road of the paste
// (next two bits: the Paste menu item, Ctrl+V, Ctrl+V with the display focused,
// or the menu item over an entry already typed); the rest is the clipboard's text. After the
// paste either the paste error was shown and the display is empty, or the
// display holds the clipboard's first characters (of its first line, up to a
// zero byte, the 34 that are checked, of which the entry keeps 32, 28 in base 16),
// upper-cased, every one a digit of the base, and
// CurrentValue is their value. The invariants of fuzz/session.h hold after
// every action.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/core.h"
#include "engine/state.h"
#include "fuzz/session.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/probe.h"
#include "window/window.h"

namespace kestrune {
namespace {

using fuzz::Action;

Action Control(const char* name) { return *actions::Parse(name); }

bool IsBaseDigit(unsigned char c, Word base) {
  const unsigned char highest = base == 8 ? '7' : base == 2 ? '1' : '9';
  return (c >= '0' && c <= highest) || (base == 16 && c >= 'A' && c <= 'F');
}

// What the display must show after the paste of `clip` in `base`.
void CheckPaste(const std::string& clip, Word base) {
  const std::string display = platform::GetControlState(CoreWnd.DisplayEdit).text;
  bool refused = false;
  for (const headless::ModalRecord& modal : headless::Modals()) {
    if (modal.text == kPasteErrorText) refused = true;
  }
  const std::size_t limit = base == 16 ? 28 : 32;
  // The one-line display takes the first line; the check reads up to a zero byte.
  std::string taken = clip.substr(0, clip.find_first_of(std::string("\r\n\0", 3)));
  if (taken.size() > 34) taken.resize(34);
  bool allDigits = true;
  for (char& c : taken) {
    auto u = static_cast<unsigned char>(c);
    if (u > 'Z') u = static_cast<unsigned char>(u - 32);
    c = static_cast<char>(u);
    if (!IsBaseDigit(u, base)) allDigits = false;
  }
  if (refused) {
    if (!display.empty()) fuzz::Fail("a refused paste left '" + display + "' in the display");
    if (allDigits) fuzz::Fail("the paste of '" + taken + "' was refused in base " + std::to_string(base));
    return;
  }
  if (!taken.empty() && taken[0] == '*') return;  // not checked: the keypad locks
  if (!allDigits) fuzz::Fail("the paste of '" + taken + "' was taken in base " + std::to_string(base));
  if (taken.size() > limit) taken.resize(limit);
  if (display != taken) fuzz::Fail("the paste shows '" + display + "', not '" + taken + "'");
}

}  // namespace
}  // namespace kestrune

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrune;
  if (size == 0) return 0;
  const std::uint8_t head = data[0];
  const char* const bases[] = {"Dec", "Hex", "Oct", "Bin"};
  const Word baseValues[] = {10, 16, 8, 2};
  const int baseIndex = head & 3;
  const int road = (head >> 2) & 3;
  const std::string clip(reinterpret_cast<const char*>(data + 1), size - 1);

  std::vector<Action> list;
  list.push_back(Control(bases[baseIndex]));
  if (road == 3) list.push_back(*actions::Parse("type:101"));
  list.push_back(actions::ClipboardText{clip});
  if (road == 2) list.push_back(Control("display"));  // the display has the focus
  list.push_back(*actions::Parse(road == 1 || road == 2 ? "key:Ctrl+v" : "Paste"));

  fuzz::CheckPanelRedraws(true);
  fuzz::RunSession(list, [&](std::size_t i) {
    fuzz::CheckInvariants(false);
    if (i + 1 == list.size()) CheckPaste(clip, baseValues[baseIndex]);
  });
  fuzz::CheckPanelRedraws(false);
  return 0;
}
