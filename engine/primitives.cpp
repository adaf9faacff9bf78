#include "engine/primitives.h"

#include <cstdint>
#include <cstring>

#include "engine/wide.h"

namespace kestrune {

namespace {

using U128 = unsigned __int128;
using wide::Load;
using wide::Store;

// CurrentValue := 0.d1...dn in the current base (n > 0, dn not 0), as the
// parser leaves the text ".d1...dn": FracWords the digits as a whole number,
// FracDigits n, FracLeadingZeros the zeros before the first other digit;
// ParseBase the base, PointEntered 1, QuotientReg and PlaceValue cleared.
void StoreFraction(const Word* digits, std::size_t n) {
  const Word base = S.CurrentBase;
  S.CurrentValue = NumberRecord{};
  SetFractionDigits(S.CurrentValue, digits, n, base);
  S.ParseBase = base;
  S.PointEntered = 1;
  ZeroWords(S.QuotientReg, kWideWords);
  ZeroWords(S.PlaceValue, kWideWords);
}

void SubtractOnce() {
  if (S.IntegerOnlyAdd != 1) Store(S.CurrentValue.FracWords, Load(S.WorkA.FracWords) - Load(S.WorkB.FracWords));
  Store(S.CurrentValue.IntWords, Load(S.WorkA.IntWords) - Load(S.WorkB.IntWords));
}

}  // namespace

void SetFractionDigits(NumberRecord& record, const Word* digits, std::size_t n, Word base) {
  U128 f = 0;
  Word zeros = 0;
  bool leading = true;
  for (std::size_t i = 0; i < n; ++i) {
    f = f * base + digits[i];
    if (leading && digits[i] == 0) {
      ++zeros;
    } else {
      leading = false;
    }
  }
  Store(record.FracWords, f);
  record.FracDigits = leading ? 0 : static_cast<Word>(n);
  record.FracLeadingZeros = leading ? 0 : zeros;
}

void ZeroWords(Word* run, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) run[i] = 0;
}

void CopyWords(Word* destination, const Word* source, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) destination[i] = source[i];
}

Word CompareWords(const Word* first, const Word* second, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (first[i] != second[i]) return first[i] > second[i] ? 1 : 2;
  }
  return 0;
}

void AddWide() {
  Store(S.CurrentValue.IntWords, Load(S.WorkA.IntWords) + Load(S.WorkB.IntWords));
  if (S.IntegerOnlyAdd != 1) Store(S.CurrentValue.FracWords, Load(S.WorkA.FracWords) + Load(S.WorkB.FracWords));
}

void SubtractWide() {
  // Retried when the integer difference borrowed (WorkA below WorkB), not when
  // its top bit is set: 2^127 + 5 - 1 is a difference, not a negative one.
  const bool negative = CompareWords(S.WorkA.IntWords, S.WorkB.IntWords, kWideWords) == 2;
  SubtractOnce();
  if (negative) {
    CopyWords(S.WorkA.IntWords, S.WorkB.IntWords, kWideWords);
    CopyWords(S.WorkA.FracWords, S.WorkB.FracWords, kWideWords);
    CopyWords(S.WorkB.IntWords, S.OperandValue.IntWords, kWideWords);
    CopyWords(S.WorkB.FracWords, S.OperandValue.FracWords, kWideWords);
    SubtractOnce();
  }
}

void MulWord() {
  const std::uint64_t m = (static_cast<std::uint64_t>(S.WorkB.IntWords[2]) << 32) | S.WorkB.IntWords[3];
  Store(S.ProductReg, Load(S.WorkA.IntWords) * m);
}

Word DivWord() {
  const Word d = S.WorkB.IntWords[3];
  if (d == 0) return 0;

  std::uint64_t r = 0;
  for (std::size_t i = 0; i < kWideWords; ++i) {
    const std::uint64_t part = (r << 32) | S.WorkA.IntWords[i];
    S.QuotientReg[i] = static_cast<Word>(part / d);
    r = part % d;
  }
  const Word remainder = static_cast<Word>(r);
  if (S.OpContext.QuotientOnly == 1) return remainder;

  // Fraction digits of r / d in the current base: at most 19, the last one
  // raised by one when the expansion goes on beyond it.
  const Word base = S.CurrentBase;
  Word digits[19];
  std::size_t n = 0;
  while (r != 0 && n < 19) {
    const std::uint64_t t = r * base;
    digits[n++] = static_cast<Word>(t / d);
    r = t % d;
  }
  if (n == 0) return remainder;

  if (r != 0) {
    // The raise adds one unit of the 19th place; a run of the highest digit
    // carries leftward, and past the first digit into the integer quotient.
    std::size_t i = n;
    while (i > 0) {
      --i;
      if (++digits[i] < base) break;
      digits[i] = 0;
      if (i == 0) Store(S.QuotientReg, Load(S.QuotientReg) + 1);
    }
  }

  // The digits without their trailing zeros (a raise can leave some) are the
  // fraction, as the text "." and the digits reads.
  while (n > 0 && digits[n - 1] == 0) --n;
  Word quotient[kWideWords];
  CopyWords(quotient, S.QuotientReg, kWideWords);
  if (n > 0) {
    StoreFraction(digits, n);
  } else {
    // Nothing left after the point: the fraction is zero.
    ZeroWords(&S.CurrentValue.IntWords[0], sizeof(NumberRecord) / sizeof(Word));
  }
  CopyWords(S.QuotientReg, quotient, kWideWords);
  return remainder;
}

}  // namespace kestrune
