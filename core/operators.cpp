// Operators and =: the chain of ApplyPendingOp, EvaluatePending, the two-step
// functions x^N and HYP, %, 1/x, x^2 and Pow2.
//
// A chain is held as the first operand (OperandValue with its texts, exactly;
// FloatAcc as a float), the operator in PendingOp, and the entry as second
// operand (CurrentValue and FloatX). In exact mode + - x / run on the records,
// in float mode on the floats.
#include <cmath>
#include <cstring>

#include "core/core.h"
#include "core/internal.h"
#include "core/state.h"
#include "engine/exact.h"
#include "numtext/floattext.h"
#include "numtext/numtext.h"
#include "x87/x87.h"

namespace kestrune {

using namespace core_detail;

namespace {

// An operator + - x / waits for its second operand.
bool OperatorPending() { return Engine.PendingOp >= kPendingAdd && Engine.PendingOp <= kPendingDivide; }

// The operand of a chain: texts, fraction width and record of CurrentValue.
void TakeExactOperand() {
  std::strcpy(Engine.OperandIntText, Engine.CurrentIntText);
  std::strcpy(Engine.OperandFracText, Engine.CurrentFracText);
  Engine.OperandFracLength = static_cast<Word>(std::strlen(Engine.CurrentFracText));
  Engine.OperandValue = Engine.CurrentValue;
}

// Step one of the chain: the entry becomes the first operand unless a chain
// is running already.
void TakeOperandIfNone() {
  if (Core.OperandPending != 0) return;
  RefreshCurrentTexts();
  TakeExactOperand();
  Core.FloatAcc = NumText.FloatX;
  Core.OperandPending = 1;
}

// FloatAcc := the float of the text in DisplayText (a result just formatted).
// FloatX is kept.
void TakeFloatOfDisplay() {
  const long double entry = NumText.FloatX;
  std::strcpy(NumText.ParseText, NumText.DisplayText);
  TextToFloat();
  Core.FloatAcc = NumText.FloatX;
  NumText.FloatX = entry;
}

// The exact half of the chain. `entryEmpty`: the display was empty when the
// key came; `chainRunning`: a first operand was pending before the key.
// Returns false when the result went out of range (and is shown).
bool ApplyExact(bool entryEmpty, bool chainRunning) {
  if (Engine.PendingOp == kPendingDivide && entryEmpty) return true;  // no divisor yet: the operand stays
  // Nothing pending and nothing typed since MS, M+, M- or %: the running
  // result stays the operand (5 MS x 3 = is 15, as in float mode).
  if (Engine.PendingOp == kNoPending && entryEmpty && chainRunning) return true;
  AlignOperands();
  const bool ran = OperatorPending();
  if (ran) {
    RunPendingOperator();
    Engine.PendingOp = kNoPending;
  }
  // A result is held to what the parser reads back; an entry (nothing ran)
  // may be longer, and is read as the entry keys read it.
  if (ran) FitResultText();
  if (Engine.OutOfRange == 1 || NumText.DisplayText[0] == '*') {
    ShowOutOfRange();
    return false;
  }
  std::strcpy(NumText.ParseText, NumText.DisplayText);
  ParseNumberText();
  FormatNumber();
  TakeExactOperand();
  // The float first operand follows the running result, so that a power and
  // a hypotenuse use it too; with nothing pending it is the entry's float
  // (3 MS 4 HYP 5 = takes 4, as float mode does).
  if (ran) {
    TakeFloatOfDisplay();
  } else if (!entryEmpty && NumText.FloatMode == 0) {  // (% runs this half in float mode too)
    Core.FloatAcc = NumText.FloatX;
  }
  return true;
}

// FloatAcc (op) FloatX in r for the pending + - x / (PendingOp kPendingAdd to
// kPendingDivide), in the float unit's mode as it stands. A division by zero
// shows the out-of-range text and gives false.
bool RunPendingFloatOperator(long double& r) {
  switch (Engine.PendingOp) {
    case kPendingAdd:
      r = Core.FloatAcc + NumText.FloatX;
      return true;
    case kPendingSubtract:
      r = Core.FloatAcc - NumText.FloatX;
      return true;
    case kPendingMultiply:
      r = Core.FloatAcc * NumText.FloatX;
      return true;
    default:
      if (NumText.FloatX == 0) {
        ShowOutOfRange();
        return false;
      }
      r = Core.FloatAcc / NumText.FloatX;
      return true;
  }
}

bool ApplyFloat(bool entryEmpty) {
  X87Reset();
  long double r = Core.FloatAcc;
  // A division with no divisor yet waits: the operand stays.
  const bool ran = OperatorPending() && !(Engine.PendingOp == kPendingDivide && entryEmpty);
  if (ran) {
    if (!RunPendingFloatOperator(r)) return false;
    Engine.PendingOp = kNoPending;
  } else if (!OperatorPending() && !entryEmpty) {
    // Nothing pending: a number typed since the operand was taken (after
    // MS, M+, M- or %) replaces it, as in exact mode.
    r = NumText.FloatX;
  }
  Core.FloatAcc = r;
  return true;
}

// The chain without a new operator. `arithmetic`: the % key runs the exact
// half in float mode too.
enum class ChainArithmetic { ByMode, Exact };

// A pending x^N or HYP is completed first, as = completes it: its result is
// shown, taken as the entry, and so becomes the chain's first operand
// (2 x^N 3 + 1 = is 9). False when that result is out of range.
bool CompleteTwoStep() {
  if (Core.PowerPending == 0 && Core.HypPending == 0) return true;
  EvaluatePending();
  // The panel's redraw used the texts as scratch: read the result back.
  ReadDisplay(NumText.DisplayText, kDisplayRead);
  ReadDisplay(NumText.ParseText, kDisplayRead);
  return NumText.ParseText[0] != '*';
}

bool ApplyChain(ChainArithmetic arithmetic) {
  if (!CompleteTwoStep()) return false;
  const bool entryEmpty = NumText.ParseText[0] == '\0';
  const bool chainRunning = Core.OperandPending == 1;
  TakeOperandIfNone();
  const bool exact = NumText.FloatMode == 0 || arithmetic == ChainArithmetic::Exact;
  if (!(exact ? ApplyExact(entryEmpty, chainRunning) : ApplyFloat(entryEmpty))) return false;
  NumText.DisplayText[0] = '\0';
  ShowDisplay(NumText.DisplayText);
  Engine.PointEntered = 0;
  return true;
}

// a to the power n as 2^(n log2 a), where that has a value: a base of 0 gives
// 0 for n > 0 and 1 for n = 0; a negative base with a whole exponent gives
// |a|^n with the sign of (-1)^n. Other negative bases give a NaN, and 0 to a
// negative power an infinity (both out of range).
long double FloatPower(long double a, long double n) {
  if (a == 0 && n >= 0) return n == 0 ? 1.0L : 0.0L;
  if (a < 0 && n == std::trunc(n)) {
    const long double p = Pow2(X87YLog2X(n, -a));
    return std::fmod(n, 2.0L) != 0 ? -p : p;
  }
  return Pow2(X87YLog2X(n, a));
}

// Float evaluation of =, also for powers and hypotenuses in exact mode.
void EvaluateFloat() {
  X87Reset();
  long double r;
  if (OperatorPending()) {
    if (!RunPendingFloatOperator(r)) return;
  } else if (Core.PowerPending == 1) {
    r = FloatPower(Core.FloatAcc, NumText.FloatX);
  } else if (Core.HypPending == 1) {
    Core.FloatAcc = Core.FloatAcc * Core.FloatAcc;
    r = X87Sqrt(NumText.FloatX * NumText.FloatX + Core.FloatAcc);
  } else if (Core.OperandPending == 1 && NumText.ParseText[0] == '\0') {
    r = Core.FloatAcc;  // on an empty display: the chain value whose operator was dropped
  } else {
    return;  // nothing pending: the shown number stays
  }
  NumText.FloatX = r;
  Core.FloatAcc = r;
  FloatToText(NumText.FloatX);
  ShowResult();
}

// The first operand of % in float mode: the float chain's running result,
// read exactly from its text. Returns false if it cannot be shown.
bool TakeFloatAccAsOperand() {
  const NumberRecord entry = Engine.CurrentValue;
  FloatToText(Core.FloatAcc, FloatTextUse::Entry);
  if (NumText.DisplayText[0] == '*') {
    ShowOutOfRange();
    return false;
  }
  std::strcpy(NumText.ParseText, NumText.DisplayText);
  ParseNumberText();
  FormatNumber();
  TakeExactOperand();
  Engine.CurrentValue = entry;
  return true;
}

bool OutOfRangeShown() {
  if (Engine.OutOfRange != 1 && NumText.DisplayText[0] != '*') return false;
  ShowOutOfRange();
  return true;
}

// a + b % gives a + a x b / 100; a x b % shows a x b / 100. Computed exactly
// in both modes; the pending operator and the first operand are restored.
// With no operator pending, a x b becomes the chain's first operand in both
// modes. A pending x^N or HYP is completed first.
void Percent() {
  if (!CompleteTwoStep()) return;
  if (NumText.FloatMode == 1 && Core.OperandPending == 1 && !TakeFloatAccAsOperand()) return;
  RefreshCurrentTexts();

  const Word pending = Engine.PendingOp;
  const long double floatFirst = Core.FloatAcc;
  Engine.PendingOp = kPendingMultiply;
  AlignOperands();
  Core.PercentSaveValue = Engine.OperandValue;
  std::strcpy(NumText.FloatIntText, Engine.OperandIntText);
  std::strcpy(NumText.FloatFracText, Engine.OperandFracText);
  WriteExactResult(ExactMultiply());
  FitResultText();  // a product the parser cannot read back whole is out of range
  if (OutOfRangeShown()) return;
  FormatNumber();

  Engine.PendingOp = kNoPending;
  if (!ApplyChain(ChainArithmetic::Exact)) return;
  // With nothing pending the product is the chain value, in both its forms.
  if (pending == 0) Core.FloatAcc = FloatOfRecord(Engine.OperandValue);

  std::strcpy(NumText.ParseText, ".01");
  ParseNumberText();
  FormatNumber();
  AlignOperands();
  Engine.PendingOp = kPendingMultiply;
  WriteExactResult(ExactMultiply());
  if (OutOfRangeShown()) return;
  FormatNumber();
  FitResultText();  // held to what the display shows, as a result is
  ShowDisplay(NumText.DisplayText);
  SetCaret(kResultCaret);
  // The entry, which the panel shows, is the percentage as shown.
  std::strcpy(NumText.ParseText, NumText.DisplayText);
  ParseNumberText();

  Engine.PendingOp = pending;
  if (pending > 0) {
    // The first operand in both its forms: a power or a hypotenuse that
    // replaces a waiting division takes the float one.
    Engine.OperandValue = Core.PercentSaveValue;
    std::strcpy(Engine.OperandIntText, NumText.FloatIntText);
    std::strcpy(Engine.OperandFracText, NumText.FloatFracText);
    Core.FloatAcc = floatFirst;
  }
  // The percentage shown is the entry in both forms: the float chain takes it
  // as its second operand, and a scientific key or the memory works on it.
  Text percentage;
  std::strcpy(percentage, NumText.DisplayText);
  std::strcpy(NumText.ParseText, NumText.DisplayText);
  TextToFloat();
  FloatToText(NumText.FloatX, FloatTextUse::Entry);
  TakeEntryAsFloatTexts(percentage);
  RedrawBasePanel();
}

void Square() {
  if (NumText.ParseText[0] == '\0') return;
  if (NumText.FloatMode == 1) {
    X87Reset();
    TextToFloat();
    NumText.FloatX = NumText.FloatX * NumText.FloatX;
    FloatToText(NumText.FloatX);
  } else {
    RefreshCurrentTexts();
    TakeExactOperand();
    Engine.PendingOp = kPendingMultiply;
    AlignOperands();
    WriteExactResult(ExactMultiply());
  }
  ShowResult();
}

void Reciprocal() {
  if (NumText.ParseText[0] == '\0') return;
  std::strcpy(Engine.OperandIntText, "1");
  Engine.OperandFracText[0] = '\0';
  Engine.OperandFracLength = 0;
  Engine.OperandValue = NumberRecord{};
  Engine.OperandValue.IntWords[kWideWords - 1] = 1;
  Engine.PendingOp = kPendingDivide;
  NumText.ReciprocalPending = 1;
  Core.FloatAcc = 1;
  EvaluatePending();
}

const char* OperatorText(Word command) {
  static const char* const texts[] = {"+", "-", "x", "/"};
  return texts[command - CmdAdd];
}

}  // namespace

bool ApplyPendingOp() { return ApplyChain(ChainArithmetic::ByMode); }

void EvaluatePending() {
  if (NumText.FloatMode == 1) {
    EvaluateFloat();
    return;
  }
  AlignOperands();
  if (OperatorPending()) {
    RunPendingOperator();
    ShowResult();
  } else if (Core.PowerPending == 1) {
    if (Engine.OperandValue.FracDigits == 0 && Engine.CurrentValue.FracDigits == 0) {
      WriteExactResult(IntegerPower());
      ShowResult();
    } else {
      EvaluateFloat();
    }
  } else if (Core.HypPending == 1) {
    EvaluateFloat();
  }
}

long double Pow2(long double x) {
  X87LoadControlWord(ChopControlWord);
  const long double whole = X87RoundToInt(x);  // toward zero
  const long double fraction = x - whole;      // strictly between -1 and 1
  const long double p = X87Exp2Minus1(fraction) + 1.0L;
  const long double s = X87Scale(1.0L, whole);
  NumText.FloatX = p * s;  // stored before the rounding mode changes back
  X87LoadControlWord(NearestControlWord);
  return NumText.FloatX;
}

namespace core_detail {

void RunPendingOperator() {
  switch (Engine.PendingOp) {
    case kPendingAdd:
      WriteExactResult(ExactAdd());
      break;
    case kPendingSubtract:
      WriteExactResult(ExactSubtract());
      break;
    case kPendingMultiply:
      WriteExactResult(ExactMultiply());
      break;
    default:
      WriteExactResult(ExactDivide());
      break;
  }
}

void RunOperatorCommand(Word command) {
  if (IsOperatorCommand(command)) {
    ShowOperator(OperatorText(command));
    if (ApplyPendingOp()) Engine.PendingOp = kPendingAdd + (command - CmdAdd);
    return;
  }
  switch (command) {
    case CmdEquals:
      ShowOperator("=");
      EvaluatePending();
      break;
    // Like an operator key, x^N and HYP replace a division left waiting on an
    // empty display: = then completes them, not the division.
    case CmdPower:
      if (ApplyPendingOp()) {
        Engine.PendingOp = kNoPending;
        Core.PowerPending = 1;
      }
      break;
    case CmdHyp:
      if (ApplyPendingOp()) {
        Engine.PendingOp = kNoPending;
        Core.HypPending = 1;
      }
      break;
    case CmdReciprocal:
      Reciprocal();
      break;
    case CmdSquare:
      Square();
      break;
    case CmdPercent:
      Percent();
      break;
    default:
      break;
  }
}

}  // namespace core_detail

}  // namespace kestrune
