#include "numtext/floattext.h"

#include <cmath>
#include <cstring>

#include "engine/primitives.h"
#include "numtext/numtext.h"
#include "numtext/state.h"
#include "x87/x87.h"

namespace kestrune {

namespace {

constexpr long double kTwoTo63 = 9223372036854775808.0L;
constexpr long double kTwoTo128 = 340282366920938463463374607431768211456.0L;
// The smallest magnitude that survives a conversion to single precision
// toward zero: fractions below it count as none.
constexpr long double kSmallestSingle = 0x1p-149L;
constexpr std::size_t kLongestFloatIntText = 18;
constexpr int kFloatFracDigits = 19;

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

void ClearCurrentValue() {
  Engine.CurrentValue = NumberRecord{};
  ZeroWords(Engine.QuotientReg, kWideWords);
  ZeroWords(Engine.ProductReg, kWideWords);
  ZeroWords(Engine.PlaceValue, kWideWords);
}

// The integer part of the float in the text buffers: `magnitude` (< 2^128, a
// whole number) with `negative`, through the formatter, in CurrentBase.
void WriteIntegerText(unsigned __int128 magnitude, bool negative) {
  ClearCurrentValue();
  for (int k = 3; k >= 0; --k) {
    Engine.CurrentValue.IntWords[k] = static_cast<Word>(magnitude);
    magnitude >>= 32;
  }
  Engine.CurrentValue.Negative = negative ? 1 : 0;
  NumText.FloatFormatting = 1;
  FormatNumber();
  NumText.FloatFormatting = 0;
  std::strcpy(NumText.FloatIntText, NumText.DisplayText);
}

// A whole number from 2^63 up to (not including) 2^128, as a 128-bit integer.
unsigned __int128 WideWholeNumber(long double x) {
  int exponent = 0;
  const long double significand = std::frexp(x, &exponent);  // x = significand * 2^exponent
  const auto top = static_cast<unsigned long long>(std::ldexp(significand, 64));
  return static_cast<unsigned __int128>(top) << (exponent - 64);
}

// Adds one unit in the last place of a number text ("-0.129" -> "-0.12A" in
// base 16; "0.1F" -> "0.20"; "F.F" -> "10.0"), carrying in `base`.
void RaiseLastDigit(char* text, Word base) {
  std::size_t i = std::strlen(text);
  while (i > 0) {
    --i;
    const char c = text[i];
    if (c == '.') continue;
    if (c == '-') {
      ++i;
      break;
    }
    const int v = DigitValue(c) + 1;
    if (static_cast<Word>(v) < base) {
      text[i] = DigitChar(static_cast<Word>(v));
      return;
    }
    text[i] = '0';
    if (i == 0) break;
  }
  // Carried past the first digit: a new leading "1" at index i.
  std::memmove(text + i + 1, text + i, std::strlen(text + i) + 1);
  text[i] = '1';
}

}  // namespace

void TextToFloat() {
  char* text = NumText.ParseText;
  // Mapped in place, a "0" becomes the byte 0: the length is taken first.
  const std::size_t length = std::strlen(text);
  if (length == 0) return;

  bool negative = false;
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte > 0x60) {
      text[i] = static_cast<char>(byte - 0x57);
    } else if (byte > 0x40) {
      text[i] = static_cast<char>(byte - 0x37);
    } else if (byte == '.') {
    } else if (byte == '-') {
      negative = true;
    } else {
      text[i] = static_cast<char>(byte - 0x30);
    }
  }
  // Mapped digits are small values; only "." and "-" keep their codes.
  std::size_t i = negative ? 1 : 0;

  X87Reset();
  const long double base = Engine.CurrentBase;
  long double acc = 0;
  for (; i < length && text[i] != '.'; ++i) acc = acc * base + static_cast<unsigned char>(text[i]);

  long double fraction = 0;
  if (i < length) {
    for (std::size_t d = length; d > i + 1;) {
      --d;
      fraction = (fraction + static_cast<unsigned char>(text[d])) / base;
    }
  }
  const long double value = acc + fraction;
  NumText.FloatX = negative ? -value : value;
}

Word FloatDigitStep(long double y) {
  const Word base = Engine.CurrentBase;
  const long double scaled = y * static_cast<long double>(base);
  const auto whole = static_cast<std::int32_t>(scaled);
  return static_cast<Word>(whole) / base;
}

void FloatToText(long double& value, FloatTextUse use) {
  Engine.SavedValue = Engine.CurrentValue;
  NumText.FloatIntText[0] = '\0';
  NumText.FloatFracText[0] = '\0';
  X87LoadControlWord(ChopControlWord);

  long double x = value;
  const bool negative = std::signbit(x);
  if (negative) x = -x;

  const Word base = Engine.CurrentBase;
  bool outOfRange = false;
  bool hasFraction = false;

  if (std::isnan(x) || std::isinf(x) || x >= kTwoTo128 || (x >= kTwoTo63 && use == FloatTextUse::Result)) {
    outOfRange = true;
  } else if (x >= kTwoTo63) {
    // An entry this wide is a whole number; its text is written in full.
    WriteIntegerText(WideWholeNumber(x), negative);
    std::strcpy(NumText.DisplayText, NumText.FloatIntText);
  } else {
    const long double whole = X87RoundToInt(x);  // toward zero under the chop word
    WriteIntegerText(static_cast<unsigned long long>(whole), negative);

    long double f = x - whole;
    if (f < kSmallestSingle) {
      std::strcpy(NumText.DisplayText, NumText.FloatIntText);
    } else {
      hasFraction = true;
      char* out = NumText.FloatFracText;
      *out++ = '.';
      for (int k = 0; k < kFloatFracDigits; ++k) {
        f = f * static_cast<long double>(base);
        const Word d = FloatDigitStep(f);
        f = f - static_cast<long double>(d);
        *out++ = DigitChar(d);
      }
      *out = '\0';
      const std::size_t intLength = std::strlen(NumText.FloatIntText);
      std::memcpy(NumText.DisplayText, NumText.FloatIntText, intLength);
      std::memcpy(NumText.DisplayText + intLength, NumText.FloatFracText,
                  static_cast<std::size_t>(out - NumText.FloatFracText) + 1);
      outOfRange = use == FloatTextUse::Result && std::strlen(NumText.FloatIntText) > kLongestFloatIntText;
    }
  }

  if (outOfRange) {
    std::strcpy(NumText.DisplayText, kOutOfRangeText);
    NumText.FloatIntText[0] = '\0';
    NumText.FloatFracText[0] = '\0';
    if (use == FloatTextUse::Result) NumText.FloatX = 0;
  } else if (hasFraction) {
    char* text = NumText.DisplayText;
    if (NumText.ReciprocalPending == 1 && text[std::strlen(text) - 1] != '9') RaiseLastDigit(text, base);
    const std::size_t p = static_cast<std::size_t>(std::strchr(text, '.') - text);
    if (NumText.KeepResultDigits != 1) TrimResultText(text, p);
    std::memcpy(NumText.FloatIntText, text, p);
    NumText.FloatIntText[p] = '\0';
    std::strcpy(NumText.FloatFracText, text + p);
  }

  Engine.CurrentValue = Engine.SavedValue;
  NumText.SavedFracLeadingZeros = Engine.CurrentValue.FracLeadingZeros;
  std::strcpy(NumText.FloatSourceIntText, NumText.FloatIntText);
  std::strcpy(NumText.FloatSourceFracText, NumText.FloatFracText);
  NumText.FloatSourceBase = base;
}

}  // namespace kestrune
