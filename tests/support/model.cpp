// What each key does. A few helpers on texts come first; then Press, which
// hands each action to one short function per key or control, in the order
// of model.h; the steps the keys share come last.
#include "tests/support/model.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace kestrune::model {

namespace {

const std::string kOutOfRange = "** The output is out of range **            ";

// The float texts of an entry typed as `text` in `base`, in float mode: its
// own digits, as typed. The integer part after the sign is "0" when none was
// typed; the fraction loses its trailing zeros (and its point when no digit
// is left). Nothing for a text without a digit, or with a character that is
// no digit of the base (an 8 typed in base 8).
std::optional<FloatText> EntryTexts(const std::string& text, unsigned base) {
  const std::string sign = !text.empty() && text[0] == '-' ? "-" : "";
  const std::string body = text.substr(sign.size());
  const std::size_t point = body.find('.');
  const std::string whole = body.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : body.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  for (char c : whole + fraction) {
    const unsigned value =
        c >= '0' && c <= '9' ? unsigned(c - '0') : (c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10) : 99);
    if (value >= base) return std::nullopt;
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  FloatText t;
  t.whole = sign + (whole.empty() ? "0" : whole);
  t.fraction = fraction.empty() ? "" : "." + fraction;
  return t;
}

// The digits a key may add in a base: 0-1, 0-9 (also in base 8), 0-F.
bool DigitAllowed(char digit, unsigned base) {
  if (base == 2) return digit == '0' || digit == '1';
  if (base == 16) return true;
  return digit >= '0' && digit <= '9';
}

// A float text written in another base: the integer digits, and the fraction
// digits, each read as a whole number in `from` and written in `to`; the
// zeros right after the point are copied as they stand (a fraction of zeros
// stays as long as it was).
std::string ConvertFloatText(const FloatText& t, unsigned from, unsigned to) {
  std::string text = Format(Parse(t.whole, from), to);
  if (t.fraction.empty()) return text;
  const std::string digits = t.fraction.substr(1);
  const std::size_t zeros = digits.empty() ? 0 : std::min(digits.find_first_not_of('0'), digits.size() - 1);
  Record fraction = Parse(digits, from);
  fraction.negative = false;
  return text + "." + std::string(zeros, '0') + Format(fraction, to);
}

// The binary line of the panel: the integer digits padded on the left to
// whole groups of four; each of the fraction's `zeros` leading zeros a group
// of its own and its other digits padded on the left to whole groups; of
// that the first 112 characters (the point counted). Four groups to a line, a
// blank between groups, the point between the last integer group and the
// first fraction group (at the end of a full line); a negative value's "-"
// takes the place of the first group, drawn right before the next one. The
// panel has room for seven lines.
std::string BinaryLines(std::string text, unsigned zeros) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  const std::size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  whole.insert(0, (4 - whole.size() % 4) % 4, '0');
  if (!fraction.empty()) {
    const long digits = static_cast<long>(fraction.size()) - static_cast<long>(zeros);
    const long pad = (4 - ((digits % 4) + 4) % 4) % 4 + 3L * zeros;
    fraction.insert(0, static_cast<std::size_t>(std::min(pad, 64L)), '0');
  }
  std::string laid = whole + (fraction.empty() ? "" : "." + fraction);
  laid.resize(std::min<std::size_t>(laid.size(), 112));

  std::vector<std::string> groups;
  if (negative) groups.push_back("-");
  std::size_t pointAfter = std::string::npos;  // the group the point follows
  std::string group;
  for (char c : laid) {
    if (c == '.') {
      pointAfter = groups.size() - 1;
      continue;
    }
    group += c;
    if (group.size() == 4) {
      groups.push_back(group);
      group.clear();
    }
  }
  if (!group.empty()) groups.push_back(group);
  groups.resize(std::min<std::size_t>(groups.size(), 28));  // seven lines
  std::string lines;
  for (std::size_t k = 0; k < groups.size(); ++k) {
    if (k > 0) {
      const bool afterPoint = pointAfter == k - 1;
      if (k % 4 == 0) {
        lines += afterPoint ? ". / " : " / ";
      } else if (afterPoint) {
        lines += '.';
      } else if (!(negative && k == 1)) {
        lines += ' ';
      }
    }
    lines += groups[k];
  }
  if (!groups.empty() && pointAfter == groups.size() - 1) lines += '.';
  return lines;
}

Ext FloatOperation(int op, Ext a, Ext b) {
  const Rounding n = Rounding::Nearest;
  switch (op) {
    case 1:
      return x87::Add(a, b, n);
    case 2:
      return x87::Sub(a, b, n);
    case 3:
      return x87::Mul(a, b, n);
    default:
      return x87::Div(a, b, n);
  }
}

Result Exact(int op, const std::string& a, const std::string& b, unsigned base) {
  switch (op) {
    case 1:
      return Add(a, b, base);
    case 2:
      return Subtract(a, b, base);
    case 3:
      return Multiply(a, b, base);
    default:
      return Divide(a, b, base);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The actions.

bool Calculator::Press(std::string_view action) {
  static const std::string_view kDigits[] = {"0", "1", "2", "3", "4",        "5", "6", "7",
                                             "8", "9", "A", "B", "keypad:C", "D", "E", "F"};
  static const std::string_view kOperators[] = {"+", "-", "x", "/"};
  static const std::string_view kTrigonometric[] = {"Sin", "Cos", "Tan", "Csc", "Sec", "Cot"};
  static const std::string_view kFunctions[] = {"sqrt", "Log", "2^x", "10^x", "e^x"};
  static const std::string_view kKeys[] = {".",  "+/-", "=",  "%",   "x^2", "MC",  "MR",
                                           "MS", "M+",  "M-", "HYP", "1/x", "x^N", "pi"};
  static const std::pair<std::string_view, unsigned> kBases[] = {{"Dec", 10}, {"Hex", 16}, {"Oct", 8}, {"Bin", 2}};

  if (action.starts_with("clip:")) {
    clipboard_ = std::string(action.substr(5));
    return true;
  }
  // A run of base switches ends at any other key or control that can touch
  // the values (not MC, a point on a display that has one, Deg, Rad, Arc).
  const auto base = std::find_if(std::begin(kBases), std::end(kBases), [&](auto& b) { return b.first == action; });
  const bool idlePoint = action == "." && display_.find('.') != std::string::npos;
  const bool modeOnly = action == "MC" || action == "Deg" || action == "Rad" || action == "Arc";
  if (base == std::end(kBases) && !modeOnly && !idlePoint) switching_ = false;

  const auto digit = std::find(std::begin(kDigits), std::end(kDigits), action);
  const auto op = std::find(std::begin(kOperators), std::end(kOperators), action);
  const auto trig = std::find(std::begin(kTrigonometric), std::end(kTrigonometric), action);
  const auto function = std::find(std::begin(kFunctions), std::end(kFunctions), action);
  const bool key = digit != std::end(kDigits) || op != std::end(kOperators) || trig != std::end(kTrigonometric) ||
                   function != std::end(kFunctions) ||
                   std::find(std::begin(kKeys), std::end(kKeys), action) != std::end(kKeys);
  if (key) {
    // Every keypad key first blanks the operator indicator; while the display
    // shows the out-of-range text (or any text that begins with "*") that is
    // all a key does.
    indicator_.clear();
    if (Locked()) {
      // nothing more
    } else if (digit != std::end(kDigits)) {
      Digit("0123456789ABCDEF"[digit - std::begin(kDigits)]);
    } else if (op != std::end(kOperators)) {
      Operator(static_cast<int>(op - std::begin(kOperators)) + 1);
    } else if (trig != std::end(kTrigonometric)) {
      Trigonometric(action);
    } else if (function != std::end(kFunctions)) {
      Function(action);
    } else if (action == ".") {
      Point();
    } else if (action == "+/-") {
      Sign();
    } else if (action == "=") {
      Equals();
    } else if (action == "%") {
      Percent();
    } else if (action == "x^2") {
      Square();
    } else if (action == "MC") {
      MemoryClear();
    } else if (action == "MR") {
      MemoryRecall();
    } else if (action == "MS") {
      MemoryStore();
    } else if (action == "M+" || action == "M-") {
      MemoryAddOrSubtract(action == "M-");
    } else if (action == "HYP" || action == "x^N") {
      TwoStep(action == "x^N");
    } else if (action == "1/x") {
      Reciprocal();
    } else if (action == "pi") {
      Pi();
    }
  } else if (action == "BS") {
    BackSpace();
  } else if (action == "CE") {
    ClearEntry();
  } else if (action == "C") {
    ClearAll();
  } else if (action == "Deg" || action == "Rad") {
    radians_ = action == "Rad";
  } else if (action == "Arc") {
    arc_ = !arc_;
  } else if (action == "Float") {
    floatMode_ = !floatMode_;
    ClearAll();
  } else if (base != std::end(kBases)) {
    SwitchBase(base->second);
  } else if (action == "Paste") {
    Paste();
  } else {
    return false;
  }
  shown_.display = display_;
  shown_.operatorText = indicator_;
  shown_.memoryText = memoryInUse_ ? "M" : "";
  return true;
}

// ---------------------------------------------------------------------------
// Entry.

// A digit key adds its digit when the base has it (8 and 9 also in base 8).
void Calculator::Digit(char digit) {
  if (DigitAllowed(digit, base_)) Append(std::string(1, digit));
}

// The point is added exactly when the display has none; otherwise the key
// does nothing at all.
void Calculator::Point() {
  if (display_.find('.') == std::string::npos) Append(".");
}

// +/- puts a "-" in front of the display or takes it away; the pending
// operation stays; in float mode the float texts turn their sign with it. On an empty display it shows a lone "-", read
// as -0. A sign that would make the text longer than the 32 characters the entry is read from is refused with a beep
// (in every base).
void Calculator::Sign() {
  const std::string shownBefore = display_;
  const std::string text = !display_.empty() && display_[0] == '-' ? display_.substr(1) : "-" + display_;
  if (text.size() > 32) return;
  display_ = text;
  ReadEntry(text);
  if (text.empty()) x_ = 0;  // an emptied display is 0, as after Back Space
  // Float mode: where the float texts read as the number shown, they keep
  // their digits with the sign turned (a result's, MR's or an entry's digits
  // are not the float's own), for a number not 0; otherwise the float's own
  // text.
  const FloatText before = floatText_;
  const unsigned beforeBase = floatTextBase_;
  WriteFloat(x_);
  const std::optional<FloatText> typed = EntryTexts(shownBefore, base_);
  const bool asTyped = typed && beforeBase == base_ && typed->Text() == before.Text();
  if (floatMode_ && x_ != 0 && (ConvertFloatText(before, beforeBase, base_) == shownBefore || asTyped)) {
    floatText_ = before;
    floatText_.whole = before.whole[0] == '-' ? before.whole.substr(1) : "-" + before.whole;
    floatTextBase_ = beforeBase;
  }
  RedrawPanel();
}

// The entry extends the text in the display, also a result's. A lone "0"
// gives way to a digit or point (a pasted "0", nothing appended, stays). The entry takes 32 characters, the 32 it is
// read from (28 in base 16), 16 while a multiplication is pending (the second factor) and 19 while a division is
// pending or in float mode, and 19 fraction digits. A key past a limit is refused with a beep and never shortens what
// is shown (the display is still read again); a longer paste is cut to the limit.
void Calculator::Append(const std::string& piece) {
  std::string text = display_ == "0" && !piece.empty() ? "" : display_;
  std::size_t limit = base_ == 16 ? 28 : 32;
  if (op_ == 3) limit = std::min<std::size_t>(limit, 16);
  if (op_ == 4 || floatMode_) limit = std::min<std::size_t>(limit, 19);
  const std::size_t point = text.find('.');
  const bool refused =
      text.size() + piece.size() > limit || (point != std::string::npos && text.size() + piece.size() - point - 1 > 19);
  if (!refused) text += piece;
  display_ = text;
  ReadEntry(display_);
  // A refused key leaves the float texts as they were.
  const FloatText texts = floatText_;
  const unsigned textsBase = floatTextBase_;
  WriteFloat(x_);
  if (refused && !piece.empty()) {
    floatText_ = texts;
    floatTextBase_ = textsBase;
  } else {
    TakeEntryTexts();
  }
  RedrawPanel();
}

// ---------------------------------------------------------------------------
// Operators, =, and the two-step functions.

// + - x /: a pending x^N or HYP is completed first, as = completes it; then
// the pending operation is carried out into the first operand, and the key's
// operation waits for the second. The display is emptied.
void Calculator::Operator(int op) {
  indicator_ = std::string(1, "+-x/"[op - 1]);
  CompleteTwoStep();
  if (Locked()) return;
  ApplyPending();
  if (Locked()) return;
  op_ = op;
}

// A value held apart from the display (the first operand, the memory) as it
// reads in the current base: its text there read back, 19 fraction digits at
// most, the 20th rounding (the integer part whole, so that what is computed
// with a wide one may not fit the display).
// A number written with fraction digits stays one (x^N then works on the
// floats), also when they are zeros that the text in this base leaves out.
Record Calculator::Held(const Record& r) const {
  Record held = Parse(Text(r), base_, std::string::npos);
  if (held.fractionDigits == 0) {
    held.fractionDigits = r.fractionDigits;
    held.leadingZeros = r.leadingZeros;  // the zeros of 2.0 stand as they are
  }
  return held;
}

// A value as the entry shows and holds it in the current base: its text
// there held to what the display takes (out of range when its integer part
// does not fit), read back as the entry reads it, and shown as it is held.
Result Calculator::AsEntry(const Record& r) const {
  const Result text = Fit(Text(r));
  if (!text) return text;
  return Text(Parse(*text, base_));
}

// The chain's first operand, in both forms.
void Calculator::TakeFirst(const Record& first, Ext acc) {
  first_ = first;
  acc_ = acc;
  chain_ = true;
}

// The step an operator key, x^N, HYP, MS and % share:
//  - the first operand is taken from the entry when there is no chain yet,
//    or when nothing is pending and the display shows a number (one typed,
//    recalled or computed since the chain's value was made);
//  - a pending operation is carried out into the first operand (exact mode:
//    on the records, its result read back as the entry too; float mode: on
//    the floats). A division waits while the display is empty, and the first
//    operand and the entry stay as they are. A result out of range is shown
//    as a result is, and locks the keypad;
//  - the display is emptied.
void Calculator::ApplyPending() {
  if (!chain_ || (op_ == 0 && !display_.empty())) TakeFirst(entry_, x_);
  if (floatMode_) unit_ = Rounding::Nearest;  // the float path starts from a reset unit
  if (op_ != 0 && (op_ != 4 || !display_.empty())) {
    if (!floatMode_) {
      const Result r = Fit(Exact(op_, Text(first_), Text(entry_), base_));
      if (!r) {
        ShowResult(r);
        return;
      }
      entry_ = Parse(*r, base_);
      TakeFirst(entry_, TextToFloat(*r, base_));
      unit_ = Rounding::Nearest;
    } else {
      if (op_ == 4 && x_ == 0) {
        ShowResult(std::nullopt);
        return;
      }
      acc_ = FloatOperation(op_, acc_, x_);
    }
    op_ = 0;
  }
  display_.clear();
}

// =: the pending operation with the entry as its second operand. Exact mode
// with nothing pending does nothing; float mode with nothing pending shows
// the chain's first operand, but only when there is a chain and nothing has
// been typed since (the display is empty).
void Calculator::Equals() {
  indicator_ = "=";
  if (floatMode_ && op_ == 0 && !powerPending_ && !hypPending_ && (!display_.empty() || !chain_)) {
    unit_ = Rounding::Nearest;  // the float evaluation still resets the unit
    return;
  }
  Evaluate();
}

void Calculator::Evaluate() {
  if (floatMode_) {
    FloatEvaluate();
  } else if (op_ != 0) {
    ShowResult(Exact(op_, Text(first_), Text(entry_), base_));
  } else if (powerPending_ && first_.fractionDigits == 0 && entry_.fractionDigits == 0) {
    ShowResult(Power(Text(first_), Text(entry_), base_));
  } else if (powerPending_ || hypPending_) {
    FloatEvaluate();
  }
}

// The float evaluation: + - x / on the floats (a division by zero is out of
// range); x^N as 2^(n log2 a), with 0 to a power and a negative base to a
// whole power given their true values; HYP as the root of the sum of the
// squares; with nothing pending the first operand.
void Calculator::FloatEvaluate() {
  const Rounding n = Rounding::Nearest;
  unit_ = n;
  Ext r = acc_;
  if (op_ == 4 && x_ == 0) {
    ShowResult(std::nullopt);
    return;
  }
  switch (op_) {
    case 1:
    case 2:
    case 3:
    case 4:
      r = FloatOperation(op_, acc_, x_);
      break;
    default:
      if (powerPending_) {
        const Ext a = acc_;
        const Ext e = x_;
        const bool whole = x87::RoundToInt(e, n) == e;
        if (a == 0) {
          r = e > 0 ? 0.0L : e == 0 ? 1.0L : std::numeric_limits<Ext>::infinity();
        } else if (a < 0 && whole) {
          r = Pow2(x87::YLog2X(e, -a));
          const Ext half = x87::Div(e, 2, n);
          if (x87::RoundToInt(half, n) != half) r = -r;
        } else {
          r = Pow2(x87::YLog2X(e, a));
        }
      } else if (hypPending_) {
        const Ext a2 = x87::Mul(acc_, acc_, n);
        r = x87::Sqrt(x87::Add(x87::Mul(x_, x_, n), a2, n), n);
      }
  }
  ShowFloatResult(r, false, false);
}

// A pending x^N or HYP is completed as = completes it.
void Calculator::CompleteTwoStep() {
  if (powerPending_ || hypPending_) Evaluate();
}

// x^N and HYP: the entry is the first number, the second is entered next. A
// division waiting on an empty display is replaced, as an operator replaces it.
void Calculator::TwoStep(bool power) {
  CompleteTwoStep();
  if (Locked()) return;
  ApplyPending();
  if (Locked()) return;
  op_ = 0;
  powerPending_ = power;
  hypPending_ = !power;
}

// %: the first operand times the entry over 100, always exact (".01" read in
// the current base; in float mode the first operand is the chain's float as
// its text reads). It shows the percentage as the entry; a pending
// operation stays to take it as its second operand. With nothing pending the
// product becomes the first operand. The product is held to what the display
// takes, as a result is (out of range when its integer part does not fit).
void Calculator::Percent() {
  CompleteTwoStep();
  if (Locked()) return;
  // Float mode: the chain's first operand is its float, as written (out of
  // range when it has no text, at 2^128 or more). Writing it leaves the unit
  // rounding toward zero, as every float text does.
  if (floatMode_) {
    const FloatText written = FloatToText(acc_, base_, true, false, false);
    unit_ = Rounding::TowardZero;
    if (written.outOfRange && written.whole.empty()) {  // 2^128 or more: no text to take
      ShowResult(std::nullopt);
      return;
    }
    first_ = Parse(written.Text(), base_);
  }
  const Result product = Fit(Multiply(Text(first_), Text(entry_), base_));
  if (!product) {
    ShowResult(std::nullopt);
    return;
  }
  if (op_ == 0) {
    TakeFirst(Parse(*product, base_), TextToFloat(*product, base_));
  }
  const Result whole = Multiply(*product, Format(Parse(".01", base_), base_), base_);
  const Result percentage = Fit(whole);
  display_ = percentage ? *percentage : kOutOfRange;
  ReadEntry(Locked() ? "" : display_);
  WriteFloat(x_);
  TakeEntryTexts();  // the percentage shown is the entry
  RedrawPanel();
}

// x^2: the entry times itself, exact in exact mode.
void Calculator::Square() {
  if (display_.empty()) return;
  if (floatMode_) {
    const Ext x = TextToFloat(display_.substr(0, 34), base_);
    ShowFloatResult(x87::Mul(x, x, Rounding::Nearest), false, false);
  } else {
    ShowResult(Multiply(Text(entry_), Text(entry_), base_));
  }
}

// 1/x: 1 divided by the entry; a pending operation is dropped. In float mode
// the reciprocal's 19th digit is raised and its text tidied.
void Calculator::Reciprocal() {
  if (display_.empty()) return;
  TakeFirst(Parse("1", base_), 1);
  op_ = 4;
  if (!floatMode_) {
    ShowResult(Divide("1", Text(entry_), base_));
    return;
  }
  unit_ = Rounding::Nearest;  // the float division resets the unit
  if (x_ == 0) {
    ShowResult(std::nullopt);
  } else {
    ShowFloatResult(x87::Div(1, x_, Rounding::Nearest), false, true);
  }
}

// ---------------------------------------------------------------------------
// Memory.

void Calculator::MemoryClear() {
  memory_ = Record{};
  floatMemory_ = 0;
  memoryInUse_ = false;
}

// MR shows the memory as the entry shows and holds it in the current base,
// and the entry is what it shows, its float too (the value of the text
// shown); in float mode the float texts are that text. The pending operation and its first
// operand stay, so the memory can be the second operand.
void Calculator::MemoryRecall() {
  const Result shown = AsEntry(memory_);
  display_ = shown ? *shown : kOutOfRange;
  x_ = floatMode_ && !Locked() ? TextToFloat(display_, base_) : floatMemory_;
  WriteFloat(x_);
  // A memory the display cannot show leaves no float texts, as a result out
  // of range does: the panel shows 0.
  if (!shown) floatText_ = FloatText{};
  entry_ = Parse(Locked() ? "" : display_, base_);
  if (floatMode_ && !Locked()) {
    const std::size_t point = display_.find('.');
    floatText_.whole = display_.substr(0, point);
    floatText_.fraction = point == std::string::npos ? "" : display_.substr(point);
  }
  // Shown, the float is the value of the text shown, in exact mode too: a
  // fraction stored in another base reads differently now.
  if (!floatMode_ && !Locked()) x_ = TextToFloat(display_, base_);
  RedrawPanel();
}

// MS stores the entry (exact mode: its float is that of the exact value),
// then acts as an operator key without an operator of its own.
void Calculator::MemoryStore() {
  memory_ = entry_;
  if (floatMode_) {
    floatMemory_ = x_;
  } else {
    floatMemory_ = TextToFloat(Text(entry_), base_);
    unit_ = Rounding::Nearest;
  }
  memoryInUse_ = true;
  CompleteTwoStep();
  if (Locked()) return;
  ApplyPending();
}

// M+ and M- add the entry to the memory (as it reads in the current base) or
// take it away; on an empty memory they store it, as MS does. A sum that is
// out of range or wider than the display is refused with a beep and changes
// nothing. Otherwise the display is emptied, a pending operation (an
// operator, x^N, HYP) is dropped and the entry becomes the chain's first
// operand (as an operator key takes it: when the display shows a number).
// The float memory adds in the unit's rounding as the last key left it
// (toward zero after an entry key); the float texts stay the entry's.
void Calculator::MemoryAddOrSubtract(bool subtract) {
  if (!memoryInUse_) {
    MemoryStore();
    return;
  }
  const std::string held = Text(Held(memory_));
  const Result sum = subtract ? Subtract(held, Text(entry_), base_) : Add(held, Text(entry_), base_);
  if (!sum || sum->size() > 32) return;
  memory_ = Parse(*sum, base_);
  if (floatMode_) {
    floatMemory_ = subtract ? x87::Sub(floatMemory_, x_, unit_) : x87::Add(floatMemory_, x_, unit_);
  } else {
    floatMemory_ = TextToFloat(*sum, base_);
  }
  unit_ = Rounding::Nearest;
  op_ = 0;
  powerPending_ = false;
  hypPending_ = false;
  if (!chain_ || !display_.empty()) TakeFirst(entry_, x_);
  display_.clear();
}

// ---------------------------------------------------------------------------
// Scientific functions: on the floats in both modes; they end like =, so a
// pending operation is dropped.

// The six trigonometric keys take the entry's float as it is. Degrees are
// converted with 0.01745329252 on the way in (direct functions) and with
// 57.295779513 on the way out (inverse functions). The inverse functions use
// only a x a (so they lose the sign of a) except the arc cotangent. The
// direct functions and the arc tangent show all 19 digits; the other inverse
// functions are tidied.
void Calculator::Trigonometric(std::string_view key) {
  const Rounding n = Rounding::Nearest;
  unit_ = n;
  Ext a = x_;
  if (!arc_ && !radians_) a = x87::Mul(a, DegToRad(), n);
  const Ext aa = x87::Mul(a, a, n);
  auto atan = [](Ext v) { return x87::Atan2(v, 1); };
  Ext r = 0;
  if (!arc_) {
    if (key == "Sin") r = x87::Sin(a);
    if (key == "Cos") r = x87::Cos(a);
    if (key == "Tan") r = x87::Tan(a);
    if (key == "Csc") r = x87::Div(1, x87::Sin(a), n);
    if (key == "Sec") r = x87::Div(1, x87::Cos(a), n);
    if (key == "Cot") {
      Ext sine, cosine;
      x87::SinCos(a, sine, cosine);
      r = x87::Div(cosine, sine, n);
    }
  } else {
    if (key == "Sin") r = atan(x87::Sqrt(x87::Div(aa, x87::Sub(1, aa, n), n), n));
    if (key == "Cos") r = atan(x87::Sqrt(x87::Div(x87::Sub(1, aa, n), aa, n), n));
    if (key == "Tan") r = atan(a);
    if (key == "Csc") r = atan(x87::Sqrt(x87::Div(1, x87::Sub(aa, 1, n), n), n));
    if (key == "Sec") r = atan(x87::Sqrt(x87::Sub(aa, 1, n), n));
    if (key == "Cot") r = x87::Atan2(1, a);
    if (!radians_) r = x87::Mul(r, RadToDeg(), n);
  }
  ShowFloatResult(r, !arc_ || key == "Tan", false);
}

// sqrt, Log, 2^x, 10^x, e^x read the display again (sqrt, Log and e^x do
// nothing on an empty one; 2^x and 10^x then take the entry's float).
void Calculator::Function(std::string_view key) {
  const Rounding n = Rounding::Nearest;
  if (display_.empty() && (key == "sqrt" || key == "Log" || key == "e^x")) return;
  if (!display_.empty()) x_ = TextToFloat(display_.substr(0, 34), base_);
  unit_ = n;
  Ext r = 0;
  if (key == "sqrt") r = x87::Sqrt(x_, n);
  if (key == "Log") r = x87::Div(x87::YLog2X(1, x_), x87::Log2Ten(), n);
  if (key == "2^x") r = Pow2(x_);
  if (key == "10^x") r = Pow2(x87::Mul(x_, x87::Log2Ten(), n));
  if (key == "e^x") r = Pow2(x87::Mul(x_, x87::Log2E(), n));
  ShowFloatResult(r, false, false);
}

// pi: the float is the unit's pi (rounded as the unit last rounded), the
// display shows its first 19 decimals, read as the entry in the current base;
// the pending operation stays.
void Calculator::Pi() {
  x_ = x87::Pi(unit_);
  WriteFloat(x_);
  display_ = "3.141592653589793238";
  entry_ = Parse(display_, base_);
  RedrawPanel();
}

// ---------------------------------------------------------------------------
// Window controls.

// Back Space takes the last character off the display and reads it again
// (an emptied display is 0); it leaves the out-of-range text as it is.
void Calculator::BackSpace() {
  if (display_.empty() || Locked()) return;
  display_.pop_back();
  ReadEntry(display_);
  if (display_.empty()) x_ = 0;
  WriteFloat(x_);
  TakeEntryTexts();
  RedrawPanel();
}

// CE empties the display and makes the entry 0; the pending operation stays.
void Calculator::ClearEntry() {
  display_.clear();
  entry_ = Record{};
  x_ = 0;
  WriteFloat(x_);
  RedrawPanel();
}

// C (and the Floating Point box, which clears) forgets the entry and the
// chain; the memory and the modes stay.
void Calculator::ClearAll() {
  display_.clear();
  indicator_.clear();
  op_ = 0;
  powerPending_ = false;
  hypPending_ = false;
  TakeFirst(Record{}, 0);
  chain_ = false;
  entry_ = Record{};
  x_ = 0;
  floatText_ = FloatText{};
  RedrawPanel();
}

// A base switch writes the display in the new base, an empty one staying
// empty. A run of switches writes from the values before the run, so that
// switching straight back shows them whole.
// Exact mode: the entry as it shows and holds in the new base (out of range
// when its integer part does not fit, the entry then as before the run), in
// both forms. On an empty display the entry (a chain's running result) is
// held as the first operand is; its float stays the last number typed. The
// first operand is what it reads in the new base, and its float follows.
// Float mode: the float texts are written in the new base, held to what the
// display takes, and the float value is what is shown; behind an empty
// display the entry is held in the new base and the float stays.
void Calculator::SwitchBase(unsigned base) {
  if (base == base_) return;
  if (!switching_) {
    switching_ = true;
    entryBeforeSwitch_ = entry_;
    firstBeforeSwitch_ = first_;
  }
  base_ = base;
  if (!floatMode_) {
    if (!display_.empty()) {
      const Result text = AsEntry(entryBeforeSwitch_);
      display_ = text ? *text : kOutOfRange;
      entry_ = text ? Parse(*text, base) : entryBeforeSwitch_;
      if (text) x_ = TextToFloat(*text, base);
    } else {
      entry_ = Held(entryBeforeSwitch_);
    }
    first_ = Held(firstBeforeSwitch_);
    // The floats are read again (which resets the unit) from an entry the new
    // base shows, and from a first operand; the out-of-range text reads nothing.
    if ((!display_.empty() && !Locked()) || chain_) {
      acc_ = TextToFloat(Text(first_), base);
      unit_ = Rounding::Nearest;
    }
  } else if (!display_.empty()) {
    const Result text = Fit(ConvertFloatText(floatText_, floatTextBase_, base));
    display_ = text ? *text : kOutOfRange;
    entry_ = Parse(Locked() ? "" : display_, base);
    if (!Locked()) x_ = TextToFloat(display_, base);  // the unit's rounding stays
  } else {
    entry_ = Held(entryBeforeSwitch_);  // the float stays
  }
  RedrawPanel();
}

// Paste clears, then the display takes the clipboard's first line;
// lower-case letters become capitals. A text that begins with "*" locks the
// keypad. Otherwise any character of its first 34 that is not a digit of the
// base (no point, no sign) clears again and shows the paste error; else the
// text, cut to what the entry takes, is entered as typed digits are.
void Calculator::Paste() {
  ClearAll();
  std::string text = clipboard_.substr(0, clipboard_.find_first_of("\r\n"));
  if (!text.empty() && text[0] == '*') {
    display_ = text.substr(0, 34);
    return;
  }
  text.resize(std::min<std::size_t>(text.size(), 34));
  for (char& c : text) {
    if (static_cast<unsigned char>(c) > 'Z') c = static_cast<char>(c - 32);
    const char highest = base_ == 2 ? '1' : base_ == 8 ? '7' : '9';
    if (!((c >= '0' && c <= highest) || (base_ == 16 && c >= 'A' && c <= 'F'))) {
      ClearAll();
      return;
    }
  }
  const std::size_t limit = floatMode_ ? 19 : base_ == 16 ? 28 : 32;
  display_ = text.substr(0, limit);
  Append("");
}

// ---------------------------------------------------------------------------
// Shared steps.

// The entry read from a text: the exact value, and (unless the text is
// empty) its float.
void Calculator::ReadEntry(const std::string& text) {
  entry_ = Parse(text, base_);
  if (!text.empty()) {
    x_ = TextToFloat(text, base_);
    unit_ = Rounding::Nearest;
  }
}

// In float mode the float texts of the entry shown are its digits as typed
// (the float's own text is tidied as a result's, which can change them).
void Calculator::TakeEntryTexts() {
  if (!floatMode_) return;
  if (const std::optional<FloatText> typed = EntryTexts(display_, base_)) {
    floatText_.whole = typed->whole;
    floatText_.fraction = typed->fraction;
  }
}

// Writes a float as text: the float texts, from which float mode draws the
// panel and switches the base. A value is never lost to them: a float too
// wide for a result is written in full and keeps its value. False when the
// text is too wide for a result.
bool Calculator::WriteFloat(Ext value, bool keepDigits, bool reciprocal) {
  floatText_ = FloatToText(value, base_, floatMode_, keepDigits, reciprocal);
  floatTextBase_ = base_;
  unit_ = Rounding::TowardZero;
  return !floatText_.outOfRange;
}

// A float result: written as text, then shown as a result.
void Calculator::ShowFloatResult(Ext value, bool keepDigits, bool reciprocal) {
  x_ = value;
  const bool written = WriteFloat(value, keepDigits, reciprocal);
  ShowResult(written ? Result(floatText_.Text()) : Result());
  // Cut to fit the display, a float mode result's texts are the text shown.
  if (written && floatMode_ && !Locked() && display_.size() < floatText_.Text().size()) {
    const std::size_t point = display_.find('.');
    floatText_.whole = display_.substr(0, point);
    floatText_.fraction = point == std::string::npos ? "" : display_.substr(point);
    floatTextBase_ = base_;
    RedrawPanel();
  }
}

// A result is shown (held to what the display takes and the parser reads),
// every pending operation is dropped, the chain ends (leaving no first
// operand behind), and the entry, in both forms, is the shown text. An
// out-of-range result also clears the float texts.
void Calculator::ShowResult(const Result& text) {
  const Result shown = Fit(text);
  display_ = shown ? *shown : kOutOfRange;
  if (!shown) floatText_ = FloatText{};
  op_ = 0;
  powerPending_ = false;
  hypPending_ = false;
  TakeFirst(Record{}, 0);
  chain_ = false;
  x_ = 0;
  ReadEntry(shown ? display_.substr(0, 33) : "");
  RedrawPanel();
}

// The base panel shows the entry in the four bases: exact mode its record,
// float mode the float texts written in each base. Each zero that leads the
// binary line's fraction is a group of its own: in exact mode the record's,
// in float mode the zeros the float texts' fraction begins with, copied.
void Calculator::RedrawPanel() {
  if (!floatMode_) {
    shown_.dec = Format(entry_, 10);
    shown_.hex = Format(entry_, 16);
    shown_.oct = Format(entry_, 8);
    shown_.bin = BinaryLines(Format(entry_, 2), entry_.leadingZeros);
  } else {
    shown_.dec = ConvertFloatText(floatText_, floatTextBase_, 10);
    shown_.hex = ConvertFloatText(floatText_, floatTextBase_, 16);
    shown_.oct = ConvertFloatText(floatText_, floatTextBase_, 8);
    const std::string bin = ConvertFloatText(floatText_, floatTextBase_, 2);
    const std::size_t point = bin.find('.');
    const std::size_t zeros = point == std::string::npos ? 0 : bin.find_first_not_of('0', point + 1);
    const std::size_t count =
        point == std::string::npos ? 0 : (zeros == std::string::npos ? bin.size() : zeros) - point - 1;
    shown_.bin = BinaryLines(bin, static_cast<unsigned>(count));
  }
}

}  // namespace kestrune::model
