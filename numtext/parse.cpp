// ParseNumberText: ParseText in CurrentBase -> CurrentValue.
//
// Two passes over the text. The first, left to right, maps each character to
// its digit value in place, counts the characters before the point and the
// zeros right after it, and applies the fraction cap. The second, right to
// left, sums digit x place value modulo 2^128; at the point the digits summed
// so far become the fraction and the sum starts again at the units place for
// the integer part.
#include <cstddef>

#include "engine/primitives.h"
#include "engine/wide.h"
#include "numtext/numtext.h"
#include "numtext/state.h"

namespace kestrune {

namespace {

constexpr std::size_t kMaxRead = 32;         // characters read at most
constexpr std::size_t kFractionKeep = 19;    // fraction digits kept
constexpr std::size_t kOperandKeep = 19;     // characters kept under the operand cap
constexpr unsigned char kRoundUpFrom = '5';  // a cut-off character at or above this raises

// The fraction cap looks at most 20 characters past a point among the first 32.
static_assert(kMaxRead + kFractionKeep + 1 < kTextCapacity);

using Wide = unsigned __int128;

// Length of a text held in a buffer of `capacity` bytes, never reading past it.
std::size_t BoundedLength(const unsigned char* text, std::size_t capacity) {
  std::size_t n = 0;
  while (n < capacity && text[n] != 0) ++n;
  return n;
}

void ClearValueAndRegisters() {
  Engine.CurrentValue = NumberRecord{};
  ZeroWords(Engine.QuotientReg, kWideWords);
  ZeroWords(Engine.ProductReg, kWideWords);
  ZeroWords(Engine.PlaceValue, kWideWords);
}

// After a raise, the fraction digits summed so far (`fraction`, `digits` of
// them, `unit` = base^digits) may have carried past their width. A carry out
// of all of them leaves the fraction at base^digits: take that whole unit off
// and report it for the integer part. A carry into the zeros after the point
// leaves fewer of them: count them again.
bool SettleRaisedFraction(Wide& fraction, Wide unit, Word digits) {
  NumberRecord& v = Engine.CurrentValue;
  const Wide base = Engine.CurrentBase;
  bool carry = false;
  if (unit != 0 && fraction >= unit) {
    fraction -= unit;
    carry = true;
  }
  Wide limit = 1;  // base^(digits - FracLeadingZeros): the width the zeros leave
  for (Word i = v.FracLeadingZeros; i < digits; ++i) limit *= base;
  if (carry || fraction >= limit) {
    Word width = 0;
    for (Wide rest = fraction; rest != 0; rest /= base) ++width;
    v.FracLeadingZeros = width <= digits ? digits - width : 0;
  }
  return carry;
}

}  // namespace

void ParseNumberText() {
  unsigned char* text = reinterpret_cast<unsigned char*>(NumText.ParseText);
  NumberRecord& v = Engine.CurrentValue;

  // Reset.
  Engine.PointEntered = 0;
  Word zeroRun = 0;
  Word pointSeen = 0;
  ClearValueAndRegisters();
  bool raised = false;

  // Operand cap: the exact multiplication keeps 19 characters of its operands.
  if (Engine.ArithPhase == kOperandCapPhase && Engine.PendingOp == kPendingMultiply) {
    const std::size_t length = BoundedLength(text, kTextCapacity);
    if (length > kOperandKeep) {
      if (text[kOperandKeep] >= kRoundUpFrom) {
        ++text[kOperandKeep - 1];
        raised = true;
      }
      text[kOperandKeep] = 0;
      Engine.ParseCutCount = static_cast<Word>(length - kOperandKeep);
    }
  }

  // First pass: map the characters in place, count, cap the fraction.
  std::size_t n = 0;
  for (; n < kMaxRead && text[n] != 0; ++n) {
    const unsigned char c = text[n];
    if (c > 0x60) {
      text[n] = static_cast<unsigned char>(c - 0x57);
      zeroRun = 0;
    } else if (c > 0x40) {
      text[n] = static_cast<unsigned char>(c - 0x37);
      zeroRun = 0;
    } else if (c == '.') {
      zeroRun = 1;
      pointSeen = 1;
      Engine.PointEntered = 1;
      // Fraction cap: when 20 or more characters follow the point, keep 19,
      // the 20th raising the 19th.
      std::size_t following = 0;
      while (following <= kFractionKeep && text[n + 1 + following] != 0) ++following;
      if (following > kFractionKeep) {
        if (text[n + 1 + kFractionKeep] >= kRoundUpFrom) {
          ++text[n + kFractionKeep];
          raised = true;
        }
        text[n + 1 + kFractionKeep] = 0;
      }
    } else if (c == '-') {
      v.Negative = 1;
    } else {
      text[n] = static_cast<unsigned char>(c ^ 0x30);
      if (text[n] == 0 && zeroRun == 1) {
        ++v.FracLeadingZeros;
      } else {
        zeroRun = 0;
      }
    }
    if (pointSeen == 0) v.IntDigits = static_cast<Word>(n + 1);
  }

  // The terminating NUL reads as one digit zero for the empty text and for a
  // text holding only the sign.
  if (n == 0) n = 1;
  if (n == 1 && v.Negative == 1) n = 2;

  Engine.ParseBase = Engine.CurrentBase;
  Word digitCount = 0;

  // A sign in front is not summed: the leftmost character is skipped.
  std::size_t toRead = n;
  if (v.Negative == 1) {
    if (v.IntDigits > 0) --v.IntDigits;
    --toRead;
  }

  // Second pass: right to left, sum += digit x place; place *= base, both
  // modulo 2^128, exactly as MulWord and AddWide make them. The sum is kept
  // here rather than in the registers; they are left at the end as the
  // digit-by-digit primitives leave them.
  const Wide base = Engine.CurrentBase;
  Wide sum = 0;
  Wide place = 1;
  Wide previousPlace = 0;
  bool anyDigit = false;
  for (std::size_t k = 0; k < toRead; ++k) {
    const unsigned char c = text[n - 1 - k];
    if (c != '.') {
      ++digitCount;
      sum += c * place;
      previousPlace = place;
      place *= base;
      anyDigit = true;
      continue;
    }
    // The point: what was summed so far is the fraction.
    const bool carry = raised && SettleRaisedFraction(sum, place, digitCount);
    wide::Store(NumText.FractionStage.FracWords, sum);
    NumText.FractionStage.IntDigits = v.IntDigits;
    NumText.FractionStage.FracDigits = digitCount;
    NumText.FractionStage.FracLeadingZeros = v.FracLeadingZeros;
    NumText.FractionStage.Negative = v.Negative;
    ClearValueAndRegisters();
    CopyWords(v.FracWords, NumText.FractionStage.FracWords, kWideWords);
    v.IntDigits = NumText.FractionStage.IntDigits;
    v.FracDigits = NumText.FractionStage.FracDigits;
    v.FracLeadingZeros = NumText.FractionStage.FracLeadingZeros;
    v.Negative = NumText.FractionStage.Negative;
    sum = carry ? 1 : 0;  // the unit the fraction carried out
    place = 1;
  }

  wide::Store(v.IntWords, sum);
  wide::Store(Engine.PlaceValue, place);
  wide::Store(Engine.ProductReg, place);
  if (anyDigit) {
    wide::Store(Engine.WorkA.IntWords, previousPlace);
    ZeroWords(Engine.WorkB.IntWords, kWideWords);
    Engine.WorkB.IntWords[3] = Engine.CurrentBase;
  }
}

}  // namespace kestrune
