#include "fuzz/session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/core.h"
#include "engine/primitives.h"
#include "engine/state.h"
#include "engine/wide.h"
#include "numtext/state.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/probe.h"
#include "resources/resources.h"
#include "tools/actions/actions.h"
#include "window/window.h"

namespace kestrune::fuzz {

namespace {

using U128 = unsigned __int128;

const std::vector<Action>* NotedActions = nullptr;
std::size_t NotedDone = 0;
bool PanelChecks = false;
std::string LastDisplay;  // the display as the last check found it

std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Values of texts and records, written here afresh for the checks.

struct Value {
  bool negative = false;
  U128 whole = 0;
  std::string fraction;  // digit characters, no trailing zeros
};

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Number text written by the calculator as a result: an optional "-", digits
// of the base, at most one point; all of it within what the parser reads (32
// characters, 19 fraction digits). False for any other text.
bool ReadResultText(const std::string& text, Word base, Value& value) {
  value = Value{};
  if (text.size() > 32) return false;
  std::size_t i = 0;
  if (!text.empty() && text[0] == '-') {
    value.negative = true;
    i = 1;
  }
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      if (point) return false;
      point = true;
      continue;
    }
    const int d = DigitValue(c);
    if (d >= static_cast<int>(base)) return false;
    if (point) {
      value.fraction += c;
    } else {
      const U128 before = value.whole;
      value.whole = value.whole * base + static_cast<unsigned>(d);
      if ((value.whole - static_cast<unsigned>(d)) / base != before) return false;
    }
  }
  if (value.fraction.size() > 19) return false;
  value.fraction.erase(value.fraction.find_last_not_of('0') + 1);
  return true;
}

// Appends the digits of v (none for 0).
void AppendDigits(std::string& s, U128 v, Word base) {
  char digits[130];
  std::size_t n = 0;
  for (; v != 0; v /= base) digits[n++] = DigitChar(static_cast<unsigned>(v % base));
  while (n > 0) s += digits[--n];
}

std::string DigitsOf(U128 v, Word base) {
  std::string s;
  AppendDigits(s, v, base);
  return s;
}

// The value of a record read in `base`: FracWords over base^FracDigits. False
// when the fraction is not below one.
bool ValueOfRecord(const NumberRecord& r, Word base, Value& value) {
  value = Value{};
  value.negative = r.Negative != 0;
  value.whole = wide::Load(r.IntWords);
  const std::string digits = DigitsOf(wide::Load(r.FracWords), base);
  if (digits.empty()) return true;
  if (digits.size() > r.FracDigits) return false;
  value.fraction = std::string(r.FracDigits - digits.size(), '0') + digits;
  value.fraction.erase(value.fraction.find_last_not_of('0') + 1);
  return true;
}

std::string Describe(const Value& v, Word base) {
  std::string s = v.negative ? "-" : "";
  s += v.whole == 0 ? "0" : DigitsOf(v.whole, base);
  if (!v.fraction.empty()) s += "." + v.fraction;
  return s;
}

// A record written as the calculator writes values, into `s`: the integer
// digits, and when FracWords is not zero ".", FracLeadingZeros zeros (at most
// 64) and the digits of FracWords.
void WriteRecord(const NumberRecord& r, Word base, std::string& s) {
  s.assign(r.Negative ? "-" : "");
  const U128 whole = wide::Load(r.IntWords);
  if (whole == 0) s += '0';
  AppendDigits(s, whole, base);
  const U128 fraction = wide::Load(r.FracWords);
  if (fraction != 0) {
    s += '.';
    s.append(std::min<Word>(r.FracLeadingZeros, 64), '0');
    AppendDigits(s, fraction, base);
  }
}

// The binary text as the panel lays it out, blanks left out: the integer
// part padded with zeros to whole groups of four, the fraction's digits after
// its Z leading zeros padded to whole groups and each leading zero made a
// group of its own (at most 64 zeros added), the first 112 characters, as
// many groups as seven lines hold.
void LayOutBinary(std::string_view text, Word leadingZeros, std::string& laid) {
  const std::string_view digits = text[0] == '-' ? text.substr(1) : text;
  const std::size_t point = digits.find('.');
  const std::string_view whole = digits.substr(0, point);
  laid.assign((4 - whole.size() % 4) % 4, '0');
  laid += whole;
  if (point != std::string_view::npos) {
    const std::string_view fraction = digits.substr(point + 1);
    const Word significant = static_cast<Word>(fraction.size()) - leadingZeros;
    std::uint64_t zeros = (4 - significant % 4) % 4 + 3ull * leadingZeros;
    laid += '.';
    laid.append(std::min<std::uint64_t>(zeros, 64), '0');
    laid += fraction;
  }
  if (laid.size() > 112) laid.resize(112);
  // Seven lines of four groups; a negative value's first line holds three.
  const std::size_t groups = text[0] == '-' ? 27 : 28;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < laid.size(); ++i) {
    if (laid[i] != '.' && ++shown > 4 * groups) {
      laid.resize(i);
      return;
    }
  }
}

void CheckPanel() {
  // Kept from one check to the next, so that a check allocates nothing.
  static std::string lines[3], binary, want, text2;
  for (std::string& line : lines) line.clear();
  binary.clear();
  bool negativeShown = false;
  bool anyBinary = false;
  const int tops[3] = {kPanelDecTop, kPanelHexTop, kPanelOctTop};
  for (const platform::DrawOp& op : platform::RetainedDrawing(Wnd.BasePanel)) {
    if (op.kind != platform::DrawOp::Kind::Text || op.rect.left != kPanelValueLeft) continue;
    for (int i = 0; i < 3; ++i) {
      if (op.rect.top == tops[i]) lines[i] = op.text;
    }
    const int step = op.rect.top - kPanelBinTop;
    if (step >= 0 && step % kPanelBinLineStep == 0) {
      if (!anyBinary) negativeShown = op.text.starts_with('-');
      anyBinary = true;
      for (char c : op.text) {
        if (c != ' ' && c != '-') binary += c;
      }
    }
  }
  const NumberRecord& r = Engine.CurrentValue;
  const Word bases[3] = {10, 16, 8};
  for (int i = 0; i < 3; ++i) {
    WriteRecord(r, bases[i], want);
    if (lines[i] != want) {
      Fail("panel line of base " + std::to_string(bases[i]) + " shows '" + lines[i] + "', the value written is '" +
           want + "'");
    }
  }
  WriteRecord(r, 2, text2);
  LayOutBinary(text2, r.FracLeadingZeros, want);
  if (binary != want || (r.Negative != 0) != negativeShown) {
    Fail("panel's binary lines show '" + binary + "' (blanks and sign left out), the value written is '" + text2 +
         "'");
  }
}

// The main window's procedure, subclassed: each redraw of the base panel is
// checked once it is painted.
WNDPROC MainProc = nullptr;

LRESULT CheckingMainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallWindowProcA(MainProc, hwnd, message, wParam, lParam);
  if (message == kRedrawPanelMessage && PanelChecks && NumText.FloatMode == 0) CheckPanel();
  return result;
}

bool IsOutOfRangeText(const std::string& text) { return text == kOutOfRangeText; }

}  // namespace

bool ShowsResult(const Action& action) {
  if (const auto* key = std::get_if<actions::KeypadKey>(&action)) {
    const Word command = static_cast<Word>(kKeypadCommands[key->row][key->column]);
    return command == CmdEquals || command == CmdSqrt || command == CmdSquare || command == CmdReciprocal ||
           IsTrigCommand(command) || (command >= CmdLog && command <= CmdEToX);
  }
  // Typed keys are left out: the release of any key cuts a long display in
  // float mode or with x or / pending without reading it again, also when
  // the key then has nothing to do.
  return false;
}

void NoteActions(const std::vector<Action>* actions, std::size_t done) {
  NotedActions = actions;
  NotedDone = done;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "\n*** invariant broken: %s\n", Escaped(what).c_str());
  if (NotedActions != nullptr) {
    std::fprintf(stderr, "*** after %zu of these actions (kestrune-keys arguments):\n", NotedDone + 1);
    for (std::size_t i = 0; i < NotedActions->size(); ++i) {
      std::string name = actions::Name((*NotedActions)[i]);
      if (name.size() > 200) name = name.substr(0, 200) + "...(" + std::to_string(name.size()) + " bytes)";
      std::fprintf(stderr, "  '%s'%s\n", Escaped(name).c_str(), i == NotedDone ? "   <- here" : "");
    }
  }
  std::fflush(stderr);
  std::abort();
}

void CheckPanelRedraws(bool on) { PanelChecks = on; }

void CheckInvariants(bool resultKey) {
  const char* const texts[] = {NumText.DisplayText,    NumText.ParseText,      NumText.FormatText,
                               Engine.CurrentIntText,  Engine.CurrentFracText, Engine.OperandIntText,
                               Engine.OperandFracText, NumText.FloatIntText,   NumText.FloatFracText};
  for (const char* text : texts) {
    if (std::memchr(text, '\0', kTextCapacity) == nullptr) Fail("a text of the state runs past its buffer");
  }

  const std::string display = platform::GetControlState(CoreWnd.DisplayEdit).text;
  if (display.size() > 34 && !IsOutOfRangeText(display)) {
    Fail("the display holds " + std::to_string(display.size()) + " characters: '" + display.substr(0, 300) + "'");
  }

  // A key that had nothing to do (= with nothing pending, a function on an
  // empty display, any key while the keypad is locked) leaves the display.
  const bool changed = display != LastDisplay;
  LastDisplay = display;
  if (!resultKey || !changed) return;
  Value shown;
  if (IsOutOfRangeText(display) || display.empty()) {
    shown = Value{};
  } else if (!ReadResultText(display, Engine.CurrentBase, shown)) {
    Fail("the result '" + display + "' is not number text that is read back whole in base " +
         std::to_string(Engine.CurrentBase));
  }
  Value held;
  if (!ValueOfRecord(Engine.CurrentValue, Engine.ParseBase != 0 ? Engine.ParseBase : Engine.CurrentBase, held)) {
    Fail("CurrentValue's fraction words exceed its digit count after the result '" + display + "'");
  }
  // The out-of-range text and the empty display read as zero, of either sign.
  if (display.empty() || IsOutOfRangeText(display)) held.negative = false;
  if (held.negative != shown.negative || held.whole != shown.whole || held.fraction != shown.fraction) {
    Fail("the display shows '" + display + "' but CurrentValue is " + Describe(held, Engine.CurrentBase));
  }
}

void RunSession(const std::vector<Action>& list, const std::function<void(std::size_t)>& afterEach) {
  LastDisplay.clear();
  bool started = false;
  actions::Run(list, [&](std::size_t done) {
    if (!started) {
      started = true;
      MainProc = SetWindowLongA(CoreWnd.MainWindow, GWL_WNDPROC, &CheckingMainProc);
    }
    if (done == 0) return;
    NoteActions(&list, done - 1);
    afterEach(done - 1);
  });
  // What the run made is freed within it, so that libFuzzer sees no input
  // whose allocations outlive it (and does not run it again to look for a
  // leak).
  actions::PutBackOpenedCalculator();
  NoteActions(nullptr, 0);
}

}  // namespace kestrune::fuzz
