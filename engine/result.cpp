/*
 * Builds the results of exact operations: digits of a whole number, a point moved left, a cut back
 * to nineteen fraction digits, and a division of whole numbers into a quotient plus fraction
 * digits. A Result collects a whole part and fraction digits; the operations shape it with
 * MovePointLeft, KeepNineteen, DivideWhole and Tidy, then StoreResult writes it into CurrentValue,
 * or SignalOutOfRange clears CurrentValue. DivideWhole's one-word path runs DivWord through the
 * Engine registers and overwrites CurrentValue, so it must come before StoreResult.
 */
#include "engine/result.h"

#include <cstdint>
#include "engine/primitives.h"

namespace kestrune::detail {

std::size_t LowDigits(wide::U128 v, Word base, Word* out) {
  std::size_t n = 0;
  // Bases that are powers of two are masked and shifted: in base 16 the shift is 4 and each digit
  // is the low four bits.
  if ((base & (base - 1)) == 0) {
    const int shift = __builtin_ctz(base);
    for (; v != 0; v >>= shift) out[n++] = static_cast<Word>(v) & (base - 1);
    return n;
  }
  if (base == 10) {
    // 19 digits at a time: one wide division per chunk, the rest on 64 bits.
    constexpr std::uint64_t kChunk = 10000000000000000000ull;
    // Above 64 bits, 19 decimal digits are peeled per chunk, and all 19 are written, zeros
    // included, because higher digits still follow.
    while ((v >> 64) != 0) {
      const wide::U128 q = v / kChunk;
      std::uint64_t rest = static_cast<std::uint64_t>(v - q * kChunk);
      for (int i = 0; i < 19; ++i, rest /= 10) out[n++] = static_cast<Word>(rest % 10);
      v = q;
    }
    for (std::uint64_t w = static_cast<std::uint64_t>(v); w != 0; w /= 10) out[n++] = static_cast<Word>(w % 10);
    return n;
  }
  for (; v != 0; v /= base) out[n++] = static_cast<Word>(v % base);
  return n;
}

Word FracWidth(const NumberRecord& r) {
  // A record whose FracDigits is set but whose FracWords are all zero has width 0.
  for (Word w : r.FracWords) {
    if (w != 0) return r.FracDigits;
  }
  return 0;
}

wide::U128 PowerOf(Word base, Word exponent) {
  wide::U128 p = 1;
  for (Word i = 0; i < exponent; ++i) p *= base;
  return p;
}

void RaiseLast(Result& r, Word base) {
  // From the last digit leftward, a digit that reaches base becomes 0 and carries on; if every
  // digit carried (0.99 in base 10), the whole part gains one and the digits stay as zeros until
  // Tidy.
  for (std::size_t i = r.count; i-- > 0;) {
    if (++r.frac[i] < base) return;
    r.frac[i] = 0;
  }
  r.whole.AddSmall(1);
}

void KeepNineteen(Result& r, Word base) {
  if (r.count <= kKeptFracDigits) return;
  // Only the 20th digit decides; digits past it are not looked at.
  const bool up = r.frac[kKeptFracDigits] >= 5;
  r.count = kKeptFracDigits;
  if (up) RaiseLast(r, base);
}

void MovePointLeft(Result& r, Word base, Word places) {
  if (places == 0) return;
  // The whole part's digits, least significant first (512 bits at most).
  Word digits[wide::kLimbs * 32];
  std::size_t n = 0;
  if (r.whole.FitsU128()) {
    n = LowDigits(r.whole.ToU128(), base, digits);
  } else {
    for (wide::Nat w = r.whole; !w.IsZero() && n < wide::kLimbs * 32;) digits[n++] = w.DivSmall(base);
  }
  // After the point: `places` digits of the whole part (zeros beyond its
  // top), then the fraction; only the first kMaxResultDigits are kept.
  Word moved[kMaxResultDigits];
  const std::size_t total = places + r.count < kMaxResultDigits ? places + r.count : kMaxResultDigits;
  for (std::size_t j = 0; j < total; ++j) {
    if (j < places) {
      // Position j takes whole-part digit places-1-j, so whole 5 with places 3 gives 0.005.
      const std::size_t from = places - 1 - j;
      moved[j] = from < n ? digits[from] : 0;
    } else {
      moved[j] = r.frac[j - places];
    }
  }
  if (r.whole.FitsU128()) {
    wide::U128 whole = 0;
    // The digits at places and above, most significant first, are the new whole part: 125 with one
    // place gives 12 and fraction 5.
    for (std::size_t i = n; i-- > places;) whole = whole * base + digits[i];
    r.whole = wide::Nat::FromU128(whole);
  } else {
    wide::Nat whole;
    for (std::size_t i = n; i-- > places;) {
      whole.MulSmall(base);
      whole.AddSmall(digits[i]);
    }
    r.whole = whole;
  }
  for (std::size_t j = 0; j < total; ++j) r.frac[j] = moved[j];
  r.count = total;
}

void Tidy(Result& r) {
  while (r.count > 0 && r.frac[r.count - 1] == 0) --r.count;
}

void FractionDigitsOf(const NumberRecord& v, Word base, Result& r) {
  r.count = 0;
  Word digits[130];
  std::size_t n = LowDigits(wide::Nat::FromWords(v.FracWords).ToU128(), base, digits);
  if (n == 0) return;
  // FracWords 5 with two leading zeros gives the digits 0, 0, 5.
  for (Word i = 0; i < v.FracLeadingZeros && r.count < kMaxResultDigits; ++i) r.frac[r.count++] = 0;
  while (n > 0 && r.count < kMaxResultDigits) r.frac[r.count++] = digits[--n];
}

ExactStatus SignalOutOfRange() {
  Engine.OutOfRange = 1;
  Engine.CurrentValue = NumberRecord{};
  Engine.CurrentIntText[0] = '\0';
  Engine.CurrentFracText[0] = '\0';
  return ExactStatus::kOutOfRange;
}

ExactStatus StoreResult(const Result& r, Word negative) {
  if (!r.whole.FitsU128()) return SignalOutOfRange();
  NumberRecord& v = Engine.CurrentValue;
  r.whole.ToWords(v.IntWords);
  const Word base = Engine.CurrentBase;
  SetFractionDigits(v, r.frac, r.count, base);
  v.Negative = negative;
  Engine.ParseBase = base;
  return ExactStatus::kFits;
}

void DivideWhole(const wide::Nat& a, const wide::Nat& d, Result& r) {
  const Word base = Engine.CurrentBase;
  r = Result{};
  // CurrentValue is cleared first because DivWord leaves it untouched on an exact quotient, so
  // FractionDigitsOf then reads an empty fraction.
  if (d.used == 1 && a.FitsU128()) {
    // The word division makes and tidies the digits itself.
    a.ToWords(Engine.WorkA.IntWords);
    ZeroWords(Engine.WorkA.FracWords, kWideWords);
    ZeroWords(Engine.WorkB.IntWords, 2 * kWideWords);
    Engine.WorkB.IntWords[3] = d.limb[0];
    Engine.OpContext.QuotientOnly = 0;
    Engine.CurrentValue = NumberRecord{};
    DivWord();
    r.whole = wide::Nat::FromWords(Engine.QuotientReg);
    FractionDigitsOf(Engine.CurrentValue, base, r);
    return;
  }

  wide::Nat rest;
  DivMod(a, d, r.whole, rest);
  if (rest.IsZero()) return;
  // All 19 digits at once: rest * base^19 / d.
  wide::Nat scaled = wide::Multiply(rest, wide::Nat::FromU128(PowerOf(base, kKeptFracDigits)));
  wide::Nat digits, beyond;
  DivMod(scaled, d, digits, beyond);
  Word low[130];
  const std::size_t n = LowDigits(digits.ToU128(), base, low);  // below base^19
  // Fewer than 19 digits are padded with leading zeros.
  for (std::size_t i = 0; i < kKeptFracDigits; ++i) r.frac[kKeptFracDigits - 1 - i] = i < n ? low[i] : 0;
  r.count = kKeptFracDigits;
  if (!beyond.IsZero()) RaiseLast(r, base);
  Tidy(r);
}

}  // namespace kestrune::detail
