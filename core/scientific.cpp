// The one-step functions: Sin, Cos, Tan, Csc, Sec, Cot and their inverses,
// Log, 2^x, 10^x, e^x, the square root, pi and the sign key. All compute on
// FloatX in 80-bit extended floating point, whatever FloatMode says, and show
// their result with ShowResult, which drops a pending operation; pi and +/-
// change only the entry and keep it.
#include <cstring>

#include "core/core.h"
#include "core/internal.h"
#include "core/state.h"
#include "numtext/floattext.h"
#include "numtext/numtext.h"
#include "x87/x87.h"

namespace kestrune {

using namespace core_detail;

namespace {

constexpr const char kPiText[] = "3.141592653589793238";

long double Atan(long double a) { return X87Atan2(a, 1.0L); }

// The direct functions and the inverse tangent keep all 19 fraction digits;
// the other inverse functions are tidied.
void Trigonometric(Word command) {
  X87Reset();
  const bool inverse = Core.ArcMode == 1;
  const bool degrees = Core.AngleMode == kDegrees;
  const long double a = degrees && !inverse ? NumText.FloatX * DegToRad : NumText.FloatX;
  long double r = 0;
  if (!inverse) {
    switch (command) {
      case CmdSin:
        r = X87Sin(a);
        break;
      case CmdCos:
        r = X87Cos(a);
        break;
      case CmdTan:
        r = X87Tan(a);
        break;
      case CmdCsc:
        r = 1.0L / X87Sin(a);
        break;
      case CmdSec:
        r = 1.0L / X87Cos(a);
        break;
      default: {
        const X87SineCosine sc = X87SinCos(a);
        r = sc.Cosine / sc.Sine;
        break;
      }
    }
  } else {
    // The inverse sine, cosine, cosecant and secant lose the sign of a.
    const long double aa = a * a;
    switch (command) {
      case CmdSin:
        r = Atan(X87Sqrt(aa / (1.0L - aa)));
        break;
      case CmdCos:
        r = Atan(X87Sqrt((1.0L - aa) / aa));
        break;
      case CmdTan:
        r = Atan(a);
        break;
      case CmdCsc:
        r = Atan(X87Sqrt(1.0L / (aa - 1.0L)));
        break;
      case CmdSec:
        r = Atan(X87Sqrt(aa - 1.0L));
        break;
      default:
        r = X87Atan2(1.0L, a);
        break;
    }
    if (degrees) r = r * RadToDeg;
  }
  NumText.FloatX = r;
  NumText.KeepResultDigits = !inverse || command == CmdTan ? 1 : 0;
  FloatToText(NumText.FloatX);
  NumText.KeepResultDigits = 0;
  ShowResult();
}

// The entry's float, converted again from the display text, then `f`.
template <class F>
void OnEntry(F f) {
  X87Reset();
  TextToFloat();
  f();
  FloatToText(NumText.FloatX);
  ShowResult();
}

void Pi() {
  NumText.FloatX = X87Pi();  // in the rounding mode in force
  FloatToText(NumText.FloatX);
  ShowDisplay(kPiText);
  SetCaret(kResultCaret);
  std::strcpy(NumText.ParseText, kPiText);
  ParseNumberText();
  RedrawBasePanel();
}

// "5" -> "-5" -> "5"; an empty display shows a lone "-", which the next digits
// extend into a negative entry.
void ToggleSign() {
  ReadDisplay(NumText.DisplayText, kDisplayRead);
  Text shown;
  std::strcpy(shown, NumText.DisplayText);
  // A sign that would make the text longer than the 32 characters the entry
  // is read from is refused with a beep, as a 33rd digit is: the last digit
  // would be shown but not counted.
  if (NumText.DisplayText[0] != '-' && std::strlen(NumText.DisplayText) >= kParsedLength) {
    Beep();
    return;
  }
  if (NumText.DisplayText[0] == '-') {
    std::strcpy(NumText.FormatText, NumText.DisplayText + 1);
  } else {
    NumText.FormatText[0] = '-';
    std::strcpy(NumText.FormatText + 1, NumText.DisplayText);
  }
  // A lone "-" (the key on an empty display) reads as -0, and taking the
  // sign off it leaves an empty entry, 0; both forms follow.
  const bool loneSign = std::strcmp(NumText.FormatText, "-") == 0;
  std::strcpy(NumText.ParseText, NumText.FormatText);
  ParseNumberText();
  if (loneSign || NumText.FormatText[0] == '\0') {
    NumText.FloatX = loneSign ? -0.0L : 0.0L;
  } else {
    std::strcpy(NumText.ParseText, NumText.FormatText);
    TextToFloat();
  }
  ShowDisplay(NumText.FormatText);
  // The float texts follow the sign, so that the panel and a base switch in
  // float mode show the value as it now is. Where they read as the number
  // shown (a result's digits, MR's, a switch's, an entry's as typed, which
  // the float's own text may not have), they keep their digits with the sign
  // turned; otherwise (pi's, which are those of the constant) they are the
  // float's own text.
  const FloatTexts before = FloatTexts::Take();
  Text stoodFor;
  std::strcpy(stoodFor, before.intText);
  std::strcat(stoodFor, before.fracText);
  Text entryInt, entryFrac;
  const bool typed = EntryFloatTexts(shown, entryInt, entryFrac) && std::strcmp(before.intText, entryInt) == 0 &&
                     std::strcmp(before.fracText, entryFrac) == 0;
  FloatToText(NumText.FloatX, FloatTextUse::Entry);
  if (NumText.FloatMode == 1 && NumText.FloatX != 0 && (std::strcmp(stoodFor, shown) == 0 || typed)) {
    before.Restore(true);
  }
  RedrawBasePanel();
}

}  // namespace

long double Pow10(long double x) { return Pow2(x * X87Log2Ten()); }

long double PowE(long double x) { return Pow2(x * X87Log2E()); }

namespace core_detail {

void RunFunctionCommand(Word command) {
  const bool empty = NumText.ParseText[0] == '\0';
  if (IsTrigCommand(command)) {
    Trigonometric(command);
    return;
  }
  switch (command) {
    case CmdSqrt:
      if (!empty) OnEntry([] { NumText.FloatX = X87Sqrt(NumText.FloatX); });
      break;
    case CmdLog:
      if (!empty) OnEntry([] { NumText.FloatX = X87YLog2X(1.0L, NumText.FloatX) / X87Log2Ten(); });
      break;
    case CmdTwoToX:
      OnEntry([] { Pow2(NumText.FloatX); });
      break;
    case CmdTenToX:
      OnEntry([] { Pow10(NumText.FloatX); });
      break;
    case CmdEToX:
      if (!empty) OnEntry([] { PowE(NumText.FloatX); });
      break;
    case CmdPi:
      Pi();
      break;
    case CmdSign:
      ToggleSign();
      break;
    default:
      break;  // a letter outside base 16, or an unknown id: nothing
  }
}

}  // namespace core_detail

}  // namespace kestrune
