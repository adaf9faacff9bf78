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
  const Word base = Engine.CurrentBase;
  Engine.CurrentValue = NumberRecord{};
  SetFractionDigits(Engine.CurrentValue, digits, n, base);
  Engine.ParseBase = base;
  Engine.PointEntered = 1;
  ZeroWords(Engine.QuotientReg, kWideWords);
  ZeroWords(Engine.PlaceValue, kWideWords);
}

void SubtractOnce() {
  if (Engine.IntegerOnlyAdd != 1)
    Store(Engine.CurrentValue.FracWords, Load(Engine.WorkA.FracWords) - Load(Engine.WorkB.FracWords));
  Store(Engine.CurrentValue.IntWords, Load(Engine.WorkA.IntWords) - Load(Engine.WorkB.IntWords));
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
  Store(Engine.CurrentValue.IntWords, Load(Engine.WorkA.IntWords) + Load(Engine.WorkB.IntWords));
  if (Engine.IntegerOnlyAdd != 1)
    Store(Engine.CurrentValue.FracWords, Load(Engine.WorkA.FracWords) + Load(Engine.WorkB.FracWords));
}

void SubtractWide() {
  // Retried when the integer difference borrowed (WorkA below WorkB), not when
  // its top bit is set: 2^127 + 5 - 1 is a difference, not a negative one.
  const bool negative = CompareWords(Engine.WorkA.IntWords, Engine.WorkB.IntWords, kWideWords) == 2;
  SubtractOnce();
  if (negative) {
    CopyWords(Engine.WorkA.IntWords, Engine.WorkB.IntWords, kWideWords);
    CopyWords(Engine.WorkA.FracWords, Engine.WorkB.FracWords, kWideWords);
    CopyWords(Engine.WorkB.IntWords, Engine.OperandValue.IntWords, kWideWords);
    CopyWords(Engine.WorkB.FracWords, Engine.OperandValue.FracWords, kWideWords);
    SubtractOnce();
  }
}

void MulWord() {
  const std::uint64_t m = (static_cast<std::uint64_t>(Engine.WorkB.IntWords[2]) << 32) | Engine.WorkB.IntWords[3];
  Store(Engine.ProductReg, Load(Engine.WorkA.IntWords) * m);
}

Word DivWord() {
  const Word d = Engine.WorkB.IntWords[3];
  if (d == 0) return 0;

  std::uint64_t r = 0;
  for (std::size_t i = 0; i < kWideWords; ++i) {
    const std::uint64_t part = (r << 32) | Engine.WorkA.IntWords[i];
    Engine.QuotientReg[i] = static_cast<Word>(part / d);
    r = part % d;
  }
  const Word remainder = static_cast<Word>(r);
  if (Engine.OpContext.QuotientOnly == 1) return remainder;

  // Fraction digits of r / d in the current base: at most 19, the last one
  // raised by one when the expansion goes on beyond it.
  const Word base = Engine.CurrentBase;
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
      if (i == 0) Store(Engine.QuotientReg, Load(Engine.QuotientReg) + 1);
    }
  }

  // The digits without their trailing zeros (a raise can leave some) are the
  // fraction, as the text "." and the digits reads.
  while (n > 0 && digits[n - 1] == 0) --n;
  Word quotient[kWideWords];
  CopyWords(quotient, Engine.QuotientReg, kWideWords);
  if (n > 0) {
    StoreFraction(digits, n);
  } else {
    // Nothing left after the point: the fraction is zero.
    ZeroWords(&Engine.CurrentValue.IntWords[0], sizeof(NumberRecord) / sizeof(Word));
  }
  CopyWords(Engine.QuotientReg, quotient, kWideWords);
  return remainder;
}

}  // namespace kestrune
