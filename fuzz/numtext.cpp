// Fuzz target: the number-text routines on any input.
//
// The first byte picks the routine (low three bits) and the base (next two
// bits); the rest is the routine's input:
//   0, 5  ParseNumberText of any text of up to 120 bytes (the operand cap on
//         or off by bit 7), then FormatNumber in the base and in another;
//         the written text is number text of that base
//   1, 6  format o parse on a text in the syntax built from the bytes: the
//         text comes back as the calculator writes it (no leading zeros, a
//         zero fraction dropped, upper case), the counts of the record agree
//         with the text, and parse o format o parse gives the same record
//   2     TrimResultText on any text with any point position: the text only
//         gets shorter, and at most one character is raised by one
//   3     FloatToText of any 80-bit float: the out-of-range text, or number
//         text of the base whose parts are the two float texts
//   4     TextToFloat of any text of up to 120 bytes
//   7     FloatToText of any 80-bit float in float mode, then SwitchBase to
//         the base the byte after it picks: each float text is read as a
//         whole number in one base and written in the other, so the sign,
//         the whole part's value, the count of zeros after the point and the
//         value of the digits after them are what they were (for texts
//         the parser reads whole: 32 characters)
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/state.h"
#include "fuzz/session.h"
#include "numtext/floattext.h"
#include "numtext/numtext.h"
#include "numtext/state.h"
#include "numtext/switchbase.h"
#include "x87/x87.h"

namespace kestrune {
namespace {

constexpr std::size_t kLongestText = 120;  // what a 121-byte buffer holds
const Word kBases[4] = {10, 16, 8, 2};

void Check(bool ok, const std::string& what) {
  if (!ok) fuzz::Fail(what);
}

void CheckTexts() {
  for (const char* text : {NumText.DisplayText, NumText.ParseText, NumText.FormatText, Engine.CurrentIntText,
                           Engine.CurrentFracText, NumText.FloatIntText, NumText.FloatFracText}) {
    Check(std::memchr(text, '\0', kTextCapacity) != nullptr, "a text runs past its buffer");
  }
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Number text as the calculator writes it: "-"? digits ("." digits)?, with
// every digit below `base` and capital letters.
bool IsWrittenNumber(const char* text, Word base) {
  std::size_t i = text[0] == '-' ? 1 : 0;
  std::size_t digits = 0;
  bool point = false;
  for (; text[i] != '\0'; ++i) {
    if (text[i] == '.') {
      if (point || digits == 0) return false;
      point = true;
      digits = 0;
      continue;
    }
    if (DigitValue(text[i]) >= static_cast<int>(base)) return false;
    ++digits;
  }
  return digits > 0;
}

std::string Take(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size < kLongestText ? size : kLongestText);
}

void SetParseText(const std::string& text) {
  std::memcpy(NumText.ParseText, text.data(), text.size());
  NumText.ParseText[text.size()] = '\0';
}

// ---------------------------------------------------------------------------

void ParseAnything(Word base, bool operandCap, const std::uint8_t* data, std::size_t size) {
  Engine.CurrentBase = base;
  Engine.ArithPhase = operandCap ? kOperandCapPhase : 0;
  Engine.PendingOp = operandCap ? 3 : 0;
  SetParseText(Take(data, size));
  ParseNumberText();
  Engine.ArithPhase = 0;
  Engine.PendingOp = kNoPending;
  CheckTexts();
  FormatNumber();
  CheckTexts();
  Check(IsWrittenNumber(NumText.FormatText, base), std::string("written as '") + NumText.FormatText + "'");
  Check(std::strcmp(NumText.FormatText, NumText.DisplayText) == 0, "DisplayText differs from FormatText");
  for (Word other : kBases) {
    NumText.PanelBase = other;
    FormatNumber();
    NumText.PanelBase = 0;
    CheckTexts();
    Check(Engine.CurrentBase == base, "FormatNumber with PanelBase changed CurrentBase");
    Check(IsWrittenNumber(NumText.FormatText, other),
          std::string("written in another base as '") + NumText.FormatText + "'");
  }
}

void RoundTrip(Word base, const std::uint8_t* data, std::size_t size) {
  static const char kDigits[] = "0123456789ABCDEF";
  static const char kLower[] = "0123456789abcdef";
  // Sign, integer digits and fraction digits of the text from the bytes.
  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  const std::uint8_t shape = next();
  const bool negative = shape & 1;
  const bool point = shape & 2;
  std::size_t wholeLength = next() % 33;
  std::size_t fracLength = point ? next() % 20 : 0;
  while ((negative ? 1 : 0) + wholeLength + (point ? 1 : 0) + fracLength > 32) {
    if (wholeLength > 0) {
      --wholeLength;
    } else {
      --fracLength;
    }
  }
  std::string text = negative ? "-" : "";
  std::string whole, fraction;
  for (std::size_t i = 0; i < wholeLength; ++i) {
    const std::uint8_t b = next();
    whole += kDigits[b % base];
    text += (b & 0x80) ? kLower[b % base] : kDigits[b % base];
  }
  if (point) text += '.';
  for (std::size_t i = 0; i < fracLength; ++i) {
    const std::uint8_t b = next();
    fraction += kDigits[b % base];
    text += (b & 0x80) ? kLower[b % base] : kDigits[b % base];
  }

  // The text as the calculator writes the value back.
  std::string want = negative ? "-" : "";
  const std::size_t firstDigit = whole.find_first_not_of('0');
  want += firstDigit == std::string::npos ? "0" : whole.substr(firstDigit);
  const bool zeroFraction = fraction.find_first_not_of('0') == std::string::npos;
  if (!zeroFraction) want += "." + fraction;

  Engine.CurrentBase = base;
  SetParseText(text);
  ParseNumberText();
  const NumberRecord first = Engine.CurrentValue;
  const std::size_t leadingZeros = zeroFraction ? fraction.size() : fraction.find_first_not_of('0');
  Check(first.FracDigits == fraction.size(), "FracDigits of '" + text + "'");
  Check(first.FracLeadingZeros == leadingZeros, "FracLeadingZeros of '" + text + "'");
  Check(first.IntDigits == wholeLength, "IntDigits of '" + text + "'");
  Check(first.Negative == (negative ? 1u : 0u), "Negative of '" + text + "'");
  Check(Engine.PointEntered == (point ? 1u : 0u), "PointEntered of '" + text + "'");
  Check(Engine.ParseBase == base, "ParseBase of '" + text + "'");
  FormatNumber();
  CheckTexts();
  Check(want == NumText.FormatText,
        "'" + text + "' is written back as '" + NumText.FormatText + "', not '" + want + "'");

  SetParseText(NumText.FormatText);
  ParseNumberText();
  const NumberRecord second = Engine.CurrentValue;
  Check(std::memcmp(first.IntWords, second.IntWords, sizeof first.IntWords) == 0 &&
            std::memcmp(first.FracWords, second.FracWords, sizeof first.FracWords) == 0 &&
            first.Negative == second.Negative &&
            (zeroFraction ||
             (first.FracDigits == second.FracDigits && first.FracLeadingZeros == second.FracLeadingZeros)),
        "'" + text + "' read again from '" + want + "' is another record");
}

void TrimAnything(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::uint8_t flags = data[0];
  std::string text = Take(data + 1, size - 1);
  text = text.substr(0, text.find('\0'));
  if (text.empty()) return;
  NumText.FloatMode = flags & 1;
  NumText.ReciprocalPending = (flags >> 1) & 1;
  const std::size_t p = (flags >> 2) % text.size();
  char buffer[kTextCapacity];
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  TrimResultText(buffer, p);
  const std::size_t length = std::strlen(buffer);
  Check(length <= text.size(), "TrimResultText made '" + text + "' longer");
  int raised = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (buffer[i] == text[i]) continue;
    ++raised;
    Check(static_cast<unsigned char>(buffer[i]) == static_cast<unsigned char>(text[i] + 1),
          "TrimResultText changed '" + text + "' into '" + buffer + "'");
  }
  Check(raised <= 1, "TrimResultText raised more than one character of '" + text + "'");
  NumText.FloatMode = 0;
  NumText.ReciprocalPending = 0;
}

void FloatAnything(Word base, const std::uint8_t* data, std::size_t size) {
  unsigned char bytes[sizeof(long double)] = {};
  const std::size_t n = size < 10 ? size : 10;
  std::memcpy(bytes, data, n);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  const std::uint8_t flags = size > 10 ? data[10] : 0;
  Engine.CurrentBase = base;
  NumText.KeepResultDigits = flags & 1;
  NumText.ReciprocalPending = (flags >> 1) & 1;
  NumText.FloatMode = (flags >> 2) & 1;
  const FloatTextUse use = (flags >> 3) & 1 ? FloatTextUse::Entry : FloatTextUse::Result;
  Engine.CurrentValue.IntWords[3] = 12345;
  const NumberRecord before = Engine.CurrentValue;
  FloatToText(value, use);
  X87Reset();
  CheckTexts();
  Check(std::memcmp(&before, &Engine.CurrentValue, sizeof before) == 0, "FloatToText changed CurrentValue");
  if (std::strcmp(NumText.DisplayText, kOutOfRangeText) != 0) {
    Check(IsWrittenNumber(NumText.DisplayText, base) ||
              (NumText.DisplayText[0] != '\0' &&
               IsWrittenNumber(std::string(NumText.DisplayText).append("0").c_str(), base)),
          std::string("FloatToText wrote '") + NumText.DisplayText + "'");
    Check(std::string(NumText.FloatIntText) + NumText.FloatFracText == NumText.DisplayText,
          std::string("the float texts '") + NumText.FloatIntText + "' and '" + NumText.FloatFracText + "' are not '" +
              NumText.DisplayText + "'");
  }
}

void TextToFloatAnything(Word base, const std::uint8_t* data, std::size_t size) {
  Engine.CurrentBase = base;
  SetParseText(Take(data, size));
  TextToFloat();
  X87Reset();
  CheckTexts();
}

// A float text as SwitchBase reads it: an optional "-" and a whole number,
// or a "." (optional), zeros, and a whole number. False when a character is
// not a digit of the base or the number does not fit in 128 bits.
struct FloatPart {
  bool negative = false;
  std::size_t zeros = 0;
  unsigned __int128 value = 0;
};
bool ReadFloatPart(const std::string& text, Word base, bool fraction, FloatPart& part) {
  std::size_t i = 0;
  if (!fraction && i < text.size() && text[i] == '-') part.negative = true, ++i;
  if (fraction && i < text.size() && text[i] == '.') ++i;
  if (fraction) {
    while (i < text.size() && text[i] == '0') ++part.zeros, ++i;
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    const unsigned d = c >= '0' && c <= '9' ? static_cast<unsigned>(c - '0')
                       : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                                              : 99;
    if (d >= base) return false;
    if (part.value > (~static_cast<unsigned __int128>(0) - d) / base) return false;
    part.value = part.value * base + d;
  }
  return true;
}

void SwitchAnything(Word base, const std::uint8_t* data, std::size_t size) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, data, size < 10 ? size : 10);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  const Word to = kBases[(size > 10 ? data[10] : 0) & 3];
  Engine.CurrentBase = base;
  NumText.FloatMode = 1;
  FloatToText(value, FloatTextUse::Result);
  X87Reset();
  if (std::strcmp(NumText.DisplayText, kOutOfRangeText) == 0) return;
  const std::string whole = NumText.FloatIntText;
  const std::string fraction = NumText.FloatFracText;
  // The parser reads 32 characters of each; a longer text is not switched
  // (the calculator shows the out-of-range text for a result that long).
  if (whole.size() > 32 || fraction.size() > 33) return;
  FloatPart wholeBefore, fractionBefore;
  if (!ReadFloatPart(whole, base, false, wholeBefore) || !ReadFloatPart(fraction, base, true, fractionBefore)) return;

  Engine.CurrentBase = to;
  NumText.PreviousBase = base;
  NumText.PanelBase = to;
  NumText.PanelPainting = 0;
  const bool forDisplay = SwitchBase();
  X87Reset();
  CheckTexts();
  const std::string shown = "'" + whole + fraction + "' in base " + std::to_string(base) + " switched to base " +
                            std::to_string(to) + " is '" + NumText.DisplayText + "'";
  Check(forDisplay, shown + ", not for the display");
  Check(std::string(NumText.FloatIntText) + NumText.FloatFracText == NumText.DisplayText,
        shown + ": the float texts are '" + NumText.FloatIntText + "' and '" + NumText.FloatFracText + "'");
  FloatPart wholeAfter, fractionAfter;
  Check(ReadFloatPart(NumText.FloatIntText, to, false, wholeAfter) &&
            ReadFloatPart(NumText.FloatFracText, to, true, fractionAfter),
        shown + ": not digits of the base");
  Check(wholeAfter.negative == wholeBefore.negative && wholeAfter.value == wholeBefore.value &&
            fractionAfter.zeros == fractionBefore.zeros && fractionAfter.value == fractionBefore.value,
        shown + ": another number");
}

}  // namespace
}  // namespace kestrune

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrune;
  if (size == 0) return 0;
  ResetNumTextState();
  const std::uint8_t head = data[0];
  const Word base = kBases[(head >> 3) & 3];
  const bool operandCap = (head & 0x80) != 0;
  ++data;
  --size;
  switch (head & 7) {
    case 0:
    case 5:
      ParseAnything(base, operandCap, data, size);
      break;
    case 1:
    case 6:
      RoundTrip(base, data, size);
      break;
    case 2:
      TrimAnything(data, size);
      break;
    case 3:
      FloatAnything(base, data, size);
      break;
    case 7:
      SwitchAnything(base, data, size);
      break;
    default:
      TextToFloatAnything(base, data, size);
      break;
  }
  return 0;
}
