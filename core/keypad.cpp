// The dispatcher: KeypadProc and its frame, digit entry, the paste check,
// ClearAll and ShowResult, and the display operations the commands share.
#include <cstdint>
#include <cstring>

#include "core/core.h"
#include "core/internal.h"
#include "core/state.h"
#include "engine/primitives.h"
#include "engine/wide.h"
#include "numtext/floattext.h"
#include "numtext/numtext.h"
#include "numtext/switchbase.h"
#include "x87/x87.h"

namespace kestrune {

using namespace core_detail;

CoreWindows CoreWnd;

namespace {

// An extended float from its significand (integer bit included) and its
// biased exponent.
long double ExtendedFromBits(std::uint64_t significand, std::uint16_t exponent) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &significand, sizeof significand);
  std::memcpy(bytes + sizeof significand, &exponent, sizeof exponent);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Entry limits: the 32 characters the entry is read from (a character past
// them would be shown but not counted), in base 16 the narrower digits' share
// of the display, the second operand of a multiplication, and that of a
// division or any float operand.
constexpr std::size_t kEntryLimit = kParsedLength;
constexpr std::size_t kHexEntryLimit = 28;
constexpr std::size_t kMultiplyOperandLimit = 16;
constexpr std::size_t kFloatOperandLimit = 19;
constexpr std::size_t kFracDigitLimit = 19;

// A text past a limit is cut back to it with a beep; a text that was already
// longer (a result, MR) only loses what was just appended, so that a refused
// key never shortens the number shown.
void CutEntry(std::size_t limit, std::size_t before) {
  Beep();
  NumText.DisplayText[limit > before ? limit : before] = '\0';
  ShowDisplay(NumText.DisplayText);
}

// The characters after the point, 0 when there is none.
std::size_t FractionLength(const char* text) {
  const char* point = std::strchr(text, '.');
  return point == nullptr ? 0 : std::strlen(point + 1);
}

// The value in the new base is held to what the display can show and the
// parser read back, as a result is: a value whose integer digits do not fit
// shows the out-of-range text (switching back shows it again). An empty
// display (after an operator, CE, MS) stays empty: nothing was entered yet.
void ShowSwitchedText(const char* text) {
  char shown[kDisplayRead];
  ReadDisplay(shown, kDisplayRead);
  if (shown[0] == '\0') {
    SetFocus(CoreWnd.MainWindow);
    return;
  }
  if (text != NumText.DisplayText) std::strcpy(NumText.DisplayText, text);
  FitResultText();
  text = NumText.DisplayText;
  ShowDisplay(text);
  SetCaret(kResultCaret);
  SetFocus(CoreWnd.MainWindow);
}

// The display read for a result: the out-of-range text reads as empty.
void ReadResult(char* buffer) {
  ReadDisplay(buffer, kResultRead);
  if (buffer[0] == '*') buffer[0] = '\0';
}

bool AcceptsDigit(Word command) {
  if (command == CmdPoint) return true;
  switch (Engine.CurrentBase) {
    case 16:
      return command >= CmdDigit0 && command <= CmdDigitF;
    case 2:
      return command == CmdDigit0 || command == CmdDigit0 + 1;
    default:  // 10 and 8: 8 and 9 are taken in base 8 too
      return command >= CmdDigit0 && command <= CmdDigit0 + 9;
  }
}

// Appends FormatText to the entry, holds it to the limits and reads it again
// into CurrentValue and FloatX.
// `pasted`: the display holds a pasted text, which the limits cut from its
// start; otherwise what was there before the key is never cut.
void AppendEntry(bool pasted) {
  Text before;
  std::strcpy(before, NumText.DisplayText);
  // A lone zero gives way to the digit or point typed after it; a pasted "0"
  // (nothing appended) stays.
  if (!pasted && std::strcmp(NumText.DisplayText, "0") == 0) NumText.DisplayText[0] = '\0';
  const std::size_t end = std::strlen(NumText.DisplayText);
  const std::size_t length = pasted ? 0 : end;
  std::memcpy(NumText.DisplayText + end, NumText.FormatText, std::strlen(NumText.FormatText) + 1);
  ShowDisplay(NumText.DisplayText);

  const std::size_t limit = Engine.CurrentBase == 16 ? kHexEntryLimit : kEntryLimit;
  if (std::strlen(NumText.DisplayText) > limit) CutEntry(limit, length);
  if (std::strlen(NumText.DisplayText) > kMultiplyOperandLimit && Engine.PendingOp == kPendingMultiply)
    CutEntry(kMultiplyOperandLimit, length);
  if (std::strlen(NumText.DisplayText) > kFloatOperandLimit &&
      (Engine.PendingOp == kPendingDivide || NumText.FloatMode == 1)) {
    CutEntry(kFloatOperandLimit, length);
  }
  // The entry is read with 19 fraction digits: a 20th would be shown but not
  // counted.
  if (const std::size_t fraction = FractionLength(NumText.DisplayText); fraction > kFracDigitLimit) {
    CutEntry(std::strlen(NumText.DisplayText) - (fraction - kFracDigitLimit), length);
  }
  SetCaret(kEntryCaret);
  // A key refused whole leaves the float texts as they were: they may hold
  // the digits of a result, which the float's own text would not.
  ReadEntryFromDisplay(!pasted && std::strcmp(NumText.DisplayText, before) == 0);
}

// The point is added exactly when the display holds none, whatever put the
// text there (typing, a result, MR, CE); on a display that has one it does
// nothing at all (no limit cuts a result it did not lengthen).
void EnterDigit(Word command) {
  if (command == CmdPoint) {
    if (std::strchr(NumText.DisplayText, '.') != nullptr) return;
    std::strcpy(NumText.FormatText, ".");
  } else {
    wsprintfA(NumText.FormatText, Engine.CurrentBase == 16 ? "%lX" : "%lu", command - CmdDigit0);
  }
  AppendEntry(false);
}

// The text just pasted into the display (in ParseText and DisplayText): lower
// case letters become capitals; every character must be a digit of the base.
void CheckPaste() {
  NumText.FormatText[0] = '\0';
  const Word base = Engine.CurrentBase;
  const unsigned char highest = base == 8 ? '7' : base == 2 ? '1' : '9';
  for (std::size_t i = 0; NumText.ParseText[i] != '\0'; ++i) {
    auto c = static_cast<unsigned char>(NumText.ParseText[i]);
    if (c > 'Z') {
      c = static_cast<unsigned char>(c - 32);
      NumText.ParseText[i] = static_cast<char>(c);
      NumText.DisplayText[i] = static_cast<char>(static_cast<unsigned char>(NumText.DisplayText[i]) - 32);
    }
    const bool digit = c >= '0' && c <= highest;
    const bool letter = base == 16 && c >= 'A' && c <= 'F';
    if (!digit && !letter) {
      ClearAll();
      MessageBoxA(HWND{}, kPasteErrorText, kCalculatorTitle, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
      return;
    }
  }
  AppendEntry(true);
}

void Dispatch(Word command) {
  if (command == PasteCheckCommand) {
    CheckPaste();
  } else if ((IsDigitCommand(command) || command == CmdPoint) && AcceptsDigit(command)) {
    EnterDigit(command);
  } else if (IsMemoryCommand(command)) {
    RunMemoryCommand(command);
  } else if (IsOperatorCommand(command) || command == CmdEquals || command == CmdPercent || command == CmdSquare ||
             command == CmdHyp || command == CmdReciprocal || command == CmdPower) {
    RunOperatorCommand(command);
  } else {
    RunFunctionCommand(command);
  }
}

}  // namespace

const long double DegToRad = ExtendedFromBits(0x8EFA351296E887BCull, 0x3FF9);
const long double RadToDeg = ExtendedFromBits(0xE52EE0D31CA5B0B2ull, 0x4004);

namespace core_detail {

void ShowDisplay(const char* text) { SendMessageA(CoreWnd.DisplayEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

void ReadDisplay(char* buffer, int size) {
  buffer[0] = '\0';
  SendMessageA(CoreWnd.DisplayEdit, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer));
}

void SetCaret(int position) {
  SendMessageA(CoreWnd.DisplayEdit, EM_SETSEL, static_cast<WPARAM>(position), static_cast<LPARAM>(position));
}

void ShowOperator(const char* text) {
  SendMessageA(CoreWnd.OperatorIndicator, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void ShowMemoryMark(const char* text) {
  SendMessageA(CoreWnd.MemoryIndicator, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void Beep() { MessageBeep(0); }

void ShowOutOfRange() {
  std::strcpy(NumText.DisplayText, kOutOfRangeText);
  ShowResult();
}

void WriteRecordTexts(const NumberRecord& record, char* intText, char* fracText) {
  const NumberRecord kept = Engine.CurrentValue;
  if (Engine.ParseBase == 0) Engine.ParseBase = Engine.CurrentBase;
  Engine.CurrentValue = record;
  NumText.HoldDisplayText = kHoldDisplayTextOn;
  NumText.PanelBase = Engine.ParseBase;
  FormatNumber();
  NumText.PanelBase = 0;
  NumText.HoldDisplayText = 0;
  if (intText != Engine.CurrentIntText) std::strcpy(intText, Engine.CurrentIntText);
  if (fracText != Engine.CurrentFracText) std::strcpy(fracText, Engine.CurrentFracText);
  Engine.CurrentValue = kept;
}

void RefreshCurrentTexts() { WriteRecordTexts(Engine.CurrentValue, Engine.CurrentIntText, Engine.CurrentFracText); }

long double FloatOfRecord(const NumberRecord& record) {
  const NumberRecord kept = Engine.CurrentValue;
  const long double entry = NumText.FloatX;
  Text intText, fracText;
  std::strcpy(intText, Engine.CurrentIntText);
  std::strcpy(fracText, Engine.CurrentFracText);
  Engine.CurrentValue = record;
  NumText.HoldDisplayText = kHoldDisplayTextOn;
  FormatNumber();
  NumText.HoldDisplayText = 0;
  std::strcpy(NumText.ParseText, NumText.FormatText);
  NumText.FloatX = 0;
  TextToFloat();
  const long double value = NumText.FloatX;
  NumText.FloatX = entry;
  Engine.CurrentValue = kept;
  std::strcpy(Engine.CurrentIntText, intText);
  std::strcpy(Engine.CurrentFracText, fracText);
  return value;
}

long double FloatOfText(const char* text) {
  const X87ControlWord mode = X87ControlWordInForce();
  const long double entry = NumText.FloatX;
  std::strcpy(NumText.ParseText, text);
  TextToFloat();
  const long double value = NumText.FloatX;
  NumText.FloatX = entry;
  X87LoadControlWord(mode);
  return value;
}

void ForgetFloatTexts() {
  NumText.FloatIntText[0] = '\0';
  NumText.FloatFracText[0] = '\0';
  NumText.FloatSourceIntText[0] = '\0';
  NumText.FloatSourceFracText[0] = '\0';
  NumText.FloatSourceBase = 0;
}

FloatTexts FloatTexts::Take() {
  FloatTexts t{};
  std::strcpy(t.intText, NumText.FloatIntText);
  std::strcpy(t.fracText, NumText.FloatFracText);
  std::strcpy(t.sourceIntText, NumText.FloatSourceIntText);
  std::strcpy(t.sourceFracText, NumText.FloatSourceFracText);
  t.sourceBase = NumText.FloatSourceBase;
  return t;
}

namespace {

void CopySigned(char* to, const char* from, bool otherSign) {
  if (!otherSign) {
    std::strcpy(to, from);
  } else if (from[0] == '-') {
    std::strcpy(to, from + 1);
  } else {
    to[0] = '-';
    std::strcpy(to + 1, from);
  }
}

}  // namespace

void FloatTexts::Restore(bool otherSign) const {
  CopySigned(NumText.FloatIntText, intText, otherSign);
  std::strcpy(NumText.FloatFracText, fracText);
  CopySigned(NumText.FloatSourceIntText, sourceIntText, otherSign);
  std::strcpy(NumText.FloatSourceFracText, sourceFracText);
  NumText.FloatSourceBase = sourceBase;
}

void TakeShownAsFloatTexts(const char* shown) {
  const char* point = std::strchr(shown, '.');
  const std::size_t whole = point == nullptr ? std::strlen(shown) : static_cast<std::size_t>(point - shown);
  std::memcpy(NumText.FloatIntText, shown, whole);
  NumText.FloatIntText[whole] = '\0';
  std::strcpy(NumText.FloatFracText, point == nullptr ? "" : point);
  std::strcpy(NumText.FloatSourceIntText, NumText.FloatIntText);
  std::strcpy(NumText.FloatSourceFracText, NumText.FloatFracText);
  NumText.FloatSourceBase = Engine.CurrentBase;
}

bool EntryFloatTexts(const char* shown, Text& intText, Text& fracText) {
  const Word base = Engine.CurrentBase;
  const char* start = shown[0] == '-' ? shown + 1 : shown;
  const char* point = nullptr;
  bool digit = false;
  for (const char* c = start; *c != '\0'; ++c) {
    if (*c == '.' && point == nullptr) {
      point = c;
      continue;
    }
    const int value = *c >= '0' && *c <= '9' ? *c - '0' : (*c >= 'A' && *c <= 'F' ? *c - 'A' + 10 : -1);
    if (value < 0 || static_cast<Word>(value) >= base) return false;
    digit = true;
  }
  if (!digit) return false;
  const char* end = point != nullptr ? point : start + std::strlen(start);
  const std::size_t sign = static_cast<std::size_t>(start - shown);
  std::memcpy(intText, shown, sign);
  if (end == start) {
    intText[sign] = '0';  // ".5" is 0.5, "-.5" -0.5
    intText[sign + 1] = '\0';
  } else {
    std::memcpy(intText + sign, start, static_cast<std::size_t>(end - start));
    intText[sign + static_cast<std::size_t>(end - start)] = '\0';
  }
  fracText[0] = '\0';
  if (point != nullptr) {
    std::size_t length = std::strlen(point);
    while (length > 1 && point[length - 1] == '0') --length;
    if (length > 1) {
      std::memcpy(fracText, point, length);
      fracText[length] = '\0';
    }
  }
  return true;
}

void TakeEntryAsFloatTexts(const char* entry) {
  if (NumText.FloatMode != 1 || NumText.DisplayText[0] == '*') return;
  Text texts, fracText;
  if (!EntryFloatTexts(entry, texts, fracText)) return;
  std::strcat(texts, fracText);
  TakeShownAsFloatTexts(texts);
}

void ForgetOperand() {
  Engine.OperandValue = NumberRecord{};
  Core.PercentSaveValue = NumberRecord{};
  Engine.OperandIntText[0] = '\0';
  Engine.OperandFracText[0] = '\0';
  Engine.OperandFracLength = 0;
}

// A result is read back from the display by the parser, which stops after
// kParsedLength characters, so a longer result would be held as another
// number than the one shown. One whose integer digits do not all fit is out
// of range (2 to the 127th in base 10, 2 to the 33rd in base 2); otherwise
// its last fraction digits are cut, so that the display shows what is held.
void FitResultText() {
  char* text = NumText.DisplayText;
  if (text[0] == '*') return;
  const std::size_t length = std::strlen(text);
  if (length <= kParsedLength) return;
  const char* point = std::strchr(text, '.');
  const std::size_t integerLength = point != nullptr ? static_cast<std::size_t>(point - text) : length;
  if (integerLength > kParsedLength) {
    std::strcpy(text, kOutOfRangeText);
    return;
  }
  text[kParsedLength] = '\0';
  if (text[kParsedLength - 1] == '.') text[kParsedLength - 1] = '\0';
}

}  // namespace core_detail

namespace {

// A record written in CurrentBase and read back as the parser reads a number
// of the display: its fraction holds at most 19 digits, the 20th rounding the
// 19th (a carry reaches the integer part). The integer part is kept whole.
// `record` may be CurrentValue itself, which the cut uses as scratch.
void CapFraction(NumberRecord& record) {
  RebaseRecord(record, Engine.CurrentBase);
  if (record.FracDigits <= 19) return;
  NumberRecord held = record;
  const NumberRecord kept = Engine.CurrentValue;
  Text intText, fracText;
  std::strcpy(intText, Engine.CurrentIntText);
  std::strcpy(fracText, Engine.CurrentFracText);
  NumberRecord fraction = held;
  fraction.IntWords[0] = fraction.IntWords[1] = fraction.IntWords[2] = fraction.IntWords[3] = 0;
  fraction.Negative = 0;
  Engine.CurrentValue = fraction;
  NumText.HoldDisplayText = kHoldDisplayTextOn;
  FormatNumber();  // "0.digits"
  NumText.HoldDisplayText = 0;
  std::strcpy(NumText.ParseText, NumText.FormatText + 1);  // ".digits": the parser keeps 19
  ParseNumberText();
  const wide::U128 whole = wide::Load(held.IntWords) + wide::Load(Engine.CurrentValue.IntWords);
  std::memcpy(held.FracWords, Engine.CurrentValue.FracWords, sizeof held.FracWords);
  held.FracDigits = Engine.CurrentValue.FracDigits;
  held.FracLeadingZeros = Engine.CurrentValue.FracLeadingZeros;
  wide::Store(held.IntWords, whole);
  Engine.CurrentValue = kept;
  std::strcpy(Engine.CurrentIntText, intText);
  std::strcpy(Engine.CurrentFracText, fracText);
  record = held;
}

}  // namespace

void SwitchDisplayBase(Word base) {
  if (base == Engine.CurrentBase) return;
  char shown[kDisplayRead];
  ReadDisplay(shown, kDisplayRead);
  const bool empty = shown[0] == '\0';
  if (Core.SwitchSourceHeld == 0) {
    Core.SwitchSourceValue = Engine.CurrentValue;
    Core.SwitchSourceOperand = Engine.OperandValue;
    Core.SwitchSourceHeld = 1;
  }
  Engine.OperandValue = Core.SwitchSourceOperand;
  const NumberRecord source = Core.SwitchSourceValue;
  Engine.CurrentValue = source;
  NumText.PreviousBase = Engine.CurrentBase;
  Engine.CurrentBase = base;
  NumText.PanelBase = base;
  if (SwitchBase()) ShowSwitchedText(NumText.DisplayText);

  // The values held now read as their texts in the new base read.
  ReadDisplay(shown, kDisplayRead);
  if (shown[0] == '*') {
    Engine.CurrentValue = source;  // kept whole for a switch back
  } else if (empty) {
    // The entry behind an empty display (the running result of a chain) is
    // held as the first operand is.
    Engine.CurrentValue = source;
    CapFraction(Engine.CurrentValue);
  } else {
    std::strcpy(NumText.ParseText, shown);
    ParseNumberText();
    FormatNumber();
    if (NumText.FloatMode == 1) {
      // A float is the value of the text it now shows.
      NumText.FloatX = FloatOfText(shown);
    } else if (std::strcmp(NumText.DisplayText, shown) != 0) {
      // The entry keeps 19 fraction digits: a longer fraction is shown as
      // the entry holds it, so that what is shown is what is worked on.
      ShowDisplay(NumText.DisplayText);
      SetCaret(kResultCaret);
    }
  }
  Engine.ParseBase = base;
  RefreshCurrentTexts();
  CapFraction(Engine.OperandValue);
  WriteRecordTexts(Engine.OperandValue, Engine.OperandIntText, Engine.OperandFracText);
  Engine.OperandFracLength = static_cast<Word>(std::strlen(Engine.OperandFracText));
  if (NumText.FloatMode == 0) {
    // In exact mode the floats follow the values as they now read.
    // Behind an empty display the float keeps the last number typed, as the
    // chain's float entry does (2 + 3 + = shows 10, its float 8).
    if (!empty && shown[0] != '*') NumText.FloatX = FloatOfRecord(Engine.CurrentValue);
    if (Core.OperandPending == 1) Core.FloatAcc = FloatOfRecord(Engine.OperandValue);
  }
  Core.SwitchSourceHeld = 1;  // the parse above is no other command
  // The panel shows the entry as it now reads; PreviousBase keeps naming the
  // base switched from.
  const Word previous = NumText.PreviousBase;
  RedrawBasePanel();
  NumText.PreviousBase = previous;
}

NumberRecord core_detail::MemoryAsShown() {
  NumberRecord memory = Core.MemoryValue;
  CapFraction(memory);
  return memory;
}

void ReadEntryFromDisplay(bool keepFloatTexts) {
  Text entry;
  lstrcpynA(entry, NumText.DisplayText, kDisplayRead - 1);
  lstrcpynA(NumText.ParseText, NumText.DisplayText, kDisplayRead - 1);
  ParseNumberText();
  lstrcpynA(NumText.ParseText, NumText.DisplayText, kDisplayRead - 1);
  TextToFloat();
  if (NumText.DisplayText[0] == '\0') NumText.FloatX = 0;  // an emptied entry is 0 in both forms
  const FloatTexts kept = FloatTexts::Take();
  FloatToText(NumText.FloatX, FloatTextUse::Entry);
  if (keepFloatTexts) {
    kept.Restore();
  } else {
    TakeEntryAsFloatTexts(entry);
  }
  RedrawBasePanel();
}

void RedrawBasePanel() {
  if (IsWindow(CoreWnd.MainWindow)) SendMessageA(CoreWnd.MainWindow, kRedrawPanelMessage, 0, 0);
}

namespace {

void RunCommand(Word command, bool typed) {
  ShowOperator(BlankText);
  if (typed && !KeyReleaseToCome()) SetFocus(CoreWnd.MainWindow);
  ReadDisplay(NumText.DisplayText, kDisplayRead);
  std::strcpy(NumText.ParseText, NumText.DisplayText);
  // A key that leaves the entry alone (MC, a point on a display that has one)
  // does not end a run of base switches; any other key does.
  const bool leavesEntry =
      command == CmdMemoryClear || (command == CmdPoint && std::strchr(NumText.DisplayText, '.') != nullptr);
  if (!leavesEntry) Core.SwitchSourceHeld = 0;
  if (NumText.ParseText[0] == '*') return;  // the out-of-range text locks the keypad
  Dispatch(command);
}

}  // namespace

void RunKeypadCommand(Word command) { RunCommand(command, false); }

void RunTypedCommand(Word command) { RunCommand(command, true); }

LRESULT KeypadProc(HWND host, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    // A key's click; the host itself has nothing to do with it.
    RunKeypadCommand(static_cast<Word>(wParam));
    return 0;
  }
  if (CoreWnd.KeypadHostPrevProc == nullptr) return DefWindowProcA(host, message, wParam, lParam);
  return CallWindowProcA(CoreWnd.KeypadHostPrevProc, host, message, wParam, lParam);
}

namespace {

// No operator, x^N, HYP or 1/x waits any more, and the entry has no point.
void DropPendingOperations() {
  Core.HypPending = 0;
  Core.PowerPending = 0;
  NumText.ReciprocalPending = 0;
  Engine.PendingOp = kNoPending;
  Engine.PointEntered = 0;
}

}  // namespace

void ShowResult() {
  const std::size_t written = std::strlen(NumText.DisplayText);
  FitResultText();
  if (NumText.DisplayText[0] == '*') {
    // Nothing of a result that cannot be shown stays behind for the panel or
    // a base switch to show.
    ForgetFloatTexts();
  } else if (NumText.FloatMode == 1 && std::strlen(NumText.DisplayText) < written) {
    // A float result cut to what the display shows: the panel and a base
    // switch read the digits shown, not the ones cut.
    TakeShownAsFloatTexts(NumText.DisplayText);
  }
  ShowDisplay(NumText.DisplayText);
  SetCaret(kResultCaret);
  Core.OperandPending = 0;
  DropPendingOperations();
  ForgetOperand();  // a % after a result has no hidden first operand

  ReadResult(NumText.ParseText);
  ParseNumberText();
  FormatNumber();
  RedrawBasePanel();

  ReadResult(NumText.ParseText);
  ParseNumberText();

  Core.FloatAcc = 0;
  NumText.FloatX = 0;
  ReadResult(NumText.ParseText);
  TextToFloat();
}

void ClearAll() {
  for (char* text :
       {NumText.DisplayText, NumText.FormatText, NumText.ParseText, Engine.CurrentIntText, Engine.CurrentFracText,
        NumText.FloatIntText, NumText.FloatFracText, NumText.FloatSourceIntText, NumText.FloatSourceFracText}) {
    text[0] = '\0';
  }
  NumText.FloatSourceBase = 0;
  Core.SwitchSourceHeld = 0;
  DropPendingOperations();

  ShowDisplay(NumText.DisplayText);
  SetFocus(CoreWnd.MainWindow);
  ShowOperator(BlankText);

  Engine.CurrentValue = NumberRecord{};
  ZeroWords(Engine.QuotientReg, kWideWords);
  ZeroWords(Engine.ProductReg, kWideWords);
  ZeroWords(Engine.PlaceValue, kWideWords);
  RedrawBasePanel();

  Core.OperandPending = 0;
  NumText.FloatX = 0;
  Core.FloatAcc = 0;
  ForgetOperand();  // no first operand is left behind for % to pick up
}

}  // namespace kestrune
