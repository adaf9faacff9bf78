// The dispatcher: KeypadProc and its frame, digit entry, the paste check,
// ClearAll and ShowResult, and the display operations the commands share.
#include <cstdint>
#include <cstring>

#include "core/core.h"
#include "core/internal.h"
#include "engine/primitives.h"
#include "engine/wide.h"
#include "numtext/floattext.h"
#include "numtext/numtext.h"
#include "numtext/switchbase.h"
#include "x87/x87.h"

namespace kestrune {

using namespace core_detail;

HWND MainWindow;
HWND DisplayEdit;
HWND OperatorIndicator;
HWND MemoryIndicator;
WNDPROC KeypadHostPrevProc = nullptr;
WNDPROC DisplayEditPrevProc = nullptr;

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
  S.DisplayText[limit > before ? limit : before] = '\0';
  ShowDisplay(S.DisplayText);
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
    SetFocus(MainWindow);
    return;
  }
  if (text != S.DisplayText) std::strcpy(S.DisplayText, text);
  FitResultText();
  text = S.DisplayText;
  ShowDisplay(text);
  SetCaret(kResultCaret);
  SetFocus(MainWindow);
}

// The display read for a result: the out-of-range text reads as empty.
void ReadResult(char* buffer) {
  ReadDisplay(buffer, kResultRead);
  if (buffer[0] == '*') buffer[0] = '\0';
}

bool AcceptsDigit(Word command) {
  if (command == CmdPoint) return true;
  switch (S.CurrentBase) {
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
  if (std::strcmp(S.DisplayText, "0") == 0) S.DisplayText[0] = '\0';
  const std::size_t end = std::strlen(S.DisplayText);
  const std::size_t length = pasted ? 0 : end;
  std::memcpy(S.DisplayText + end, S.FormatText, std::strlen(S.FormatText) + 1);
  ShowDisplay(S.DisplayText);

  const std::size_t limit = S.CurrentBase == 16 ? kHexEntryLimit : kEntryLimit;
  if (std::strlen(S.DisplayText) > limit) CutEntry(limit, length);
  if (std::strlen(S.DisplayText) > kMultiplyOperandLimit && S.PendingOp == kPendingMultiply)
    CutEntry(kMultiplyOperandLimit, length);
  if (std::strlen(S.DisplayText) > kFloatOperandLimit && (S.PendingOp == kPendingDivide || S.FloatMode == 1)) {
    CutEntry(kFloatOperandLimit, length);
  }
  // The entry is read with 19 fraction digits: a 20th would be shown but not
  // counted.
  if (const std::size_t fraction = FractionLength(S.DisplayText); fraction > kFracDigitLimit) {
    CutEntry(std::strlen(S.DisplayText) - (fraction - kFracDigitLimit), length);
  }
  SetCaret(kEntryCaret);
  ReadEntryFromDisplay();
}

// The point is added exactly when the display holds none, whatever put the
// text there (typing, a result, MR, CE); on a display that has one it does
// nothing at all (no limit cuts a result it did not lengthen).
void EnterDigit(Word command) {
  if (command == CmdPoint) {
    if (std::strchr(S.DisplayText, '.') != nullptr) return;
    std::strcpy(S.FormatText, ".");
  } else {
    wsprintfA(S.FormatText, S.CurrentBase == 16 ? "%lX" : "%lu", command - CmdDigit0);
  }
  AppendEntry(false);
}

// The text just pasted into the display (in ParseText and DisplayText): lower
// case letters become capitals; every character must be a digit of the base.
void CheckPaste() {
  S.FormatText[0] = '\0';
  const Word base = S.CurrentBase;
  const unsigned char highest = base == 8 ? '7' : base == 2 ? '1' : '9';
  for (std::size_t i = 0; S.ParseText[i] != '\0'; ++i) {
    auto c = static_cast<unsigned char>(S.ParseText[i]);
    if (c > 'Z') {
      c = static_cast<unsigned char>(c - 32);
      S.ParseText[i] = static_cast<char>(c);
      S.DisplayText[i] = static_cast<char>(static_cast<unsigned char>(S.DisplayText[i]) - 32);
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

void ShowDisplay(const char* text) { SendMessageA(DisplayEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

void ReadDisplay(char* buffer, int size) {
  buffer[0] = '\0';
  SendMessageA(DisplayEdit, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer));
}

void SetCaret(int position) {
  SendMessageA(DisplayEdit, EM_SETSEL, static_cast<WPARAM>(position), static_cast<LPARAM>(position));
}

void ShowOperator(const char* text) { SendMessageA(OperatorIndicator, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

void ShowMemoryMark(const char* text) { SendMessageA(MemoryIndicator, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

void Beep() { MessageBeep(0); }

void ShowOutOfRange() {
  std::strcpy(S.DisplayText, kOutOfRangeText);
  ShowResult();
}

void WriteRecordTexts(const NumberRecord& record, char* intText, char* fracText) {
  const NumberRecord kept = S.CurrentValue;
  if (S.ParseBase == 0) S.ParseBase = S.CurrentBase;
  S.CurrentValue = record;
  S.HoldDisplayText = kHoldDisplayTextOn;
  S.PanelBase = S.ParseBase;
  FormatNumber();
  S.PanelBase = 0;
  S.HoldDisplayText = 0;
  if (intText != S.CurrentIntText) std::strcpy(intText, S.CurrentIntText);
  if (fracText != S.CurrentFracText) std::strcpy(fracText, S.CurrentFracText);
  S.CurrentValue = kept;
}

void RefreshCurrentTexts() { WriteRecordTexts(S.CurrentValue, S.CurrentIntText, S.CurrentFracText); }

long double FloatOfRecord(const NumberRecord& record) {
  const NumberRecord kept = S.CurrentValue;
  const long double entry = S.FloatX;
  Text intText, fracText;
  std::strcpy(intText, S.CurrentIntText);
  std::strcpy(fracText, S.CurrentFracText);
  S.CurrentValue = record;
  S.HoldDisplayText = kHoldDisplayTextOn;
  FormatNumber();
  S.HoldDisplayText = 0;
  std::strcpy(S.ParseText, S.FormatText);
  S.FloatX = 0;
  TextToFloat();
  const long double value = S.FloatX;
  S.FloatX = entry;
  S.CurrentValue = kept;
  std::strcpy(S.CurrentIntText, intText);
  std::strcpy(S.CurrentFracText, fracText);
  return value;
}

long double FloatOfText(const char* text) {
  const X87ControlWord mode = X87ControlWordInForce();
  const long double entry = S.FloatX;
  std::strcpy(S.ParseText, text);
  TextToFloat();
  const long double value = S.FloatX;
  S.FloatX = entry;
  X87LoadControlWord(mode);
  return value;
}

void ForgetFloatTexts() {
  S.FloatIntText[0] = '\0';
  S.FloatFracText[0] = '\0';
  S.FloatSourceIntText[0] = '\0';
  S.FloatSourceFracText[0] = '\0';
  S.FloatSourceBase = 0;
}

void TakeShownAsFloatTexts(const char* shown) {
  const char* point = std::strchr(shown, '.');
  const std::size_t whole = point == nullptr ? std::strlen(shown) : static_cast<std::size_t>(point - shown);
  std::memcpy(S.FloatIntText, shown, whole);
  S.FloatIntText[whole] = '\0';
  std::strcpy(S.FloatFracText, point == nullptr ? "" : point);
  std::strcpy(S.FloatSourceIntText, S.FloatIntText);
  std::strcpy(S.FloatSourceFracText, S.FloatFracText);
  S.FloatSourceBase = S.CurrentBase;
}

void ForgetOperand() {
  S.OperandValue = NumberRecord{};
  S.PercentSaveValue = NumberRecord{};
  S.OperandIntText[0] = '\0';
  S.OperandFracText[0] = '\0';
  S.OperandFracLength = 0;
}

// A result is read back from the display by the parser, which stops after
// kParsedLength characters, so a longer result would be held as another
// number than the one shown. One whose integer digits do not all fit is out
// of range (2 to the 127th in base 10, 2 to the 33rd in base 2); otherwise
// its last fraction digits are cut, so that the display shows what is held.
void FitResultText() {
  char* text = S.DisplayText;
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
  RebaseRecord(record, S.CurrentBase);
  if (record.FracDigits <= 19) return;
  NumberRecord held = record;
  const NumberRecord kept = S.CurrentValue;
  Text intText, fracText;
  std::strcpy(intText, S.CurrentIntText);
  std::strcpy(fracText, S.CurrentFracText);
  NumberRecord fraction = held;
  fraction.IntWords[0] = fraction.IntWords[1] = fraction.IntWords[2] = fraction.IntWords[3] = 0;
  fraction.Negative = 0;
  S.CurrentValue = fraction;
  S.HoldDisplayText = kHoldDisplayTextOn;
  FormatNumber();  // "0.digits"
  S.HoldDisplayText = 0;
  std::strcpy(S.ParseText, S.FormatText + 1);  // ".digits": the parser keeps 19
  ParseNumberText();
  const wide::U128 whole = wide::Load(held.IntWords) + wide::Load(S.CurrentValue.IntWords);
  std::memcpy(held.FracWords, S.CurrentValue.FracWords, sizeof held.FracWords);
  held.FracDigits = S.CurrentValue.FracDigits;
  held.FracLeadingZeros = S.CurrentValue.FracLeadingZeros;
  wide::Store(held.IntWords, whole);
  S.CurrentValue = kept;
  std::strcpy(S.CurrentIntText, intText);
  std::strcpy(S.CurrentFracText, fracText);
  record = held;
}

}  // namespace

void SwitchDisplayBase(Word base) {
  if (base == S.CurrentBase) return;
  char shown[kDisplayRead];
  ReadDisplay(shown, kDisplayRead);
  const bool empty = shown[0] == '\0';
  if (S.SwitchSourceHeld == 0) {
    S.SwitchSourceValue = S.CurrentValue;
    S.SwitchSourceOperand = S.OperandValue;
    S.SwitchSourceHeld = 1;
  }
  S.OperandValue = S.SwitchSourceOperand;
  const NumberRecord source = S.SwitchSourceValue;
  S.CurrentValue = source;
  S.PreviousBase = S.CurrentBase;
  S.CurrentBase = base;
  S.PanelBase = base;
  if (SwitchBase()) ShowSwitchedText(S.DisplayText);

  // The values held now read as their texts in the new base read.
  ReadDisplay(shown, kDisplayRead);
  if (shown[0] == '*') {
    S.CurrentValue = source;  // kept whole for a switch back
  } else if (empty) {
    // The entry behind an empty display (the running result of a chain) is
    // held as the first operand is.
    S.CurrentValue = source;
    CapFraction(S.CurrentValue);
  } else {
    std::strcpy(S.ParseText, shown);
    ParseNumberText();
    FormatNumber();
    if (S.FloatMode == 1) {
      // A float is the value of the text it now shows.
      S.FloatX = FloatOfText(shown);
    } else if (std::strcmp(S.DisplayText, shown) != 0) {
      // The entry keeps 19 fraction digits: a longer fraction is shown as
      // the entry holds it, so that what is shown is what is worked on.
      ShowDisplay(S.DisplayText);
      SetCaret(kResultCaret);
    }
  }
  S.ParseBase = base;
  RefreshCurrentTexts();
  CapFraction(S.OperandValue);
  WriteRecordTexts(S.OperandValue, S.OperandIntText, S.OperandFracText);
  S.OperandFracLength = static_cast<Word>(std::strlen(S.OperandFracText));
  if (S.FloatMode == 0) {
    // In exact mode the floats follow the values as they now read.
    // Behind an empty display the float keeps the last number typed, as the
    // chain's float entry does (2 + 3 + = shows 10, its float 8).
    if (!empty && shown[0] != '*') S.FloatX = FloatOfRecord(S.CurrentValue);
    if (S.OperandPending == 1) S.FloatAcc = FloatOfRecord(S.OperandValue);
  }
  S.SwitchSourceHeld = 1;  // the parse above is no other command
  // The panel shows the entry as it now reads; PreviousBase keeps naming the
  // base switched from.
  const Word previous = S.PreviousBase;
  RedrawBasePanel();
  S.PreviousBase = previous;
}

NumberRecord core_detail::MemoryAsShown() {
  NumberRecord memory = S.MemoryValue;
  CapFraction(memory);
  return memory;
}

void ReadEntryFromDisplay() {
  lstrcpynA(S.ParseText, S.DisplayText, kDisplayRead - 1);
  ParseNumberText();
  lstrcpynA(S.ParseText, S.DisplayText, kDisplayRead - 1);
  TextToFloat();
  if (S.DisplayText[0] == '\0') S.FloatX = 0;  // an emptied entry is 0 in both forms
  FloatToText(S.FloatX, FloatTextUse::Entry);
  RedrawBasePanel();
}

void RedrawBasePanel() {
  if (IsWindow(MainWindow)) SendMessageA(MainWindow, kRedrawPanelMessage, 0, 0);
}

void RunKeypadCommand(Word command) {
  ShowOperator(BlankText);
  if (S.KeyCommand != 0) {
    command = S.KeyCommand;
    S.KeyCommand = 0;
    if (!KeyReleaseToCome()) SetFocus(MainWindow);
  }
  ReadDisplay(S.DisplayText, kDisplayRead);
  ReadDisplay(S.ParseText, kDisplayRead);
  // A key that leaves the entry alone (MC, a point on a display that has one)
  // does not end a run of base switches; any other key does.
  const bool leavesEntry =
      command == CmdMemoryClear || (command == CmdPoint && std::strchr(S.DisplayText, '.') != nullptr);
  if (!leavesEntry) S.SwitchSourceHeld = 0;
  if (S.ParseText[0] == '*') return;  // the out-of-range text locks the keypad
  Dispatch(command);
}

LRESULT KeypadProc(HWND host, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) RunKeypadCommand(static_cast<Word>(wParam));
  if (KeypadHostPrevProc == nullptr) return DefWindowProcA(host, message, wParam, lParam);
  return CallWindowProcA(KeypadHostPrevProc, host, message, wParam, lParam);
}

void ShowResult() {
  FitResultText();
  if (S.DisplayText[0] == '*') {
    // Nothing of a result that cannot be shown stays behind for the panel or
    // a base switch to show.
    ForgetFloatTexts();
  }
  ShowDisplay(S.DisplayText);
  SetCaret(kResultCaret);
  S.OperandPending = 0;
  S.HypPending = 0;
  S.PowerPending = 0;
  S.ReciprocalPending = 0;
  S.PendingOp = kNoPending;
  S.PointEntered = 0;
  ForgetOperand();  // a % after a result has no hidden first operand

  ReadResult(S.ParseText);
  ParseNumberText();
  FormatNumber();
  RedrawBasePanel();

  ReadResult(S.ParseText);
  ParseNumberText();

  S.FloatAcc = 0;
  S.FloatX = 0;
  ReadResult(S.ParseText);
  TextToFloat();
}

void ClearAll() {
  for (char* text : {S.DisplayText, S.FormatText, S.ParseText, S.CurrentIntText, S.CurrentFracText, S.FloatIntText,
                     S.FloatFracText, S.FloatSourceIntText, S.FloatSourceFracText}) {
    text[0] = '\0';
  }
  S.FloatSourceBase = 0;
  S.SwitchSourceHeld = 0;
  S.HypPending = 0;
  S.PowerPending = 0;
  S.ReciprocalPending = 0;
  S.PendingOp = kNoPending;
  S.PointEntered = 0;

  ShowDisplay(S.DisplayText);
  SetFocus(MainWindow);
  ShowOperator(BlankText);

  S.CurrentValue = NumberRecord{};
  ZeroWords(S.QuotientReg, kWideWords);
  ZeroWords(S.ProductReg, kWideWords);
  ZeroWords(S.PlaceValue, kWideWords);
  RedrawBasePanel();

  S.OperandPending = 0;
  S.FloatX = 0;
  S.FloatAcc = 0;
  ForgetOperand();  // no first operand is left behind for % to pick up
}

}  // namespace kestrune
