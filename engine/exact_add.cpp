// AlignOperands, ExactAdd, ExactSubtract, FractionCarry.
//
// The two halves of a value are added or subtracted apart by the primitives;
// the carry out of the fraction half, and the borrow into it, are made here
// on numbers, at the common fraction width W of the two operands:
// 0.7 + 0.5 -> halves 0 and 12 at width 1 -> carry -> 1.2.
#include <cstring>
#include <utility>

#include "engine/exact.h"
#include "engine/primitives.h"
#include "engine/result.h"
#include "engine/wide.h"

namespace kestrune {

namespace {

using detail::FracWidth;
using detail::PowerOf;
using U128 = unsigned __int128;
using wide::Load;
using wide::Store;

// Whole units that a fraction has carried to (FracWords >= base^FracDigits)
// go to the integer part.
void SettleFraction(NumberRecord& r, Word base) {
  if (r.FracDigits == 0 || r.FracDigits > 32) return;
  const wide::Nat f = wide::Nat::FromWords(r.FracWords);
  // base^FracDigits fits 128 bits up to 31 digits in base 16.
  if (r.FracDigits < 32 && Load(r.FracWords) < PowerOf(base, r.FracDigits)) return;
  const wide::Nat unit = wide::Nat::Power(base, r.FracDigits);
  if (wide::Compare(f, unit) < 0) return;
  wide::Nat whole, rest;
  wide::DivMod(f, unit, whole, rest);
  rest.ToWords(r.FracWords);
  const U128 add = whole.ToU128();
  const U128 before = Load(r.IntWords);
  Store(r.IntWords, before + add);
  if (!whole.FitsU128() || before + add < before) S.OutOfRange = 1;
}

// Fractions compared at a common width.
bool MagnitudeLess(const NumberRecord& a, const NumberRecord& b, Word base) {
  const Word c = CompareWords(a.IntWords, b.IntWords, kWideWords);
  if (c != 0) return c == 2;
  const Word wa = FracWidth(a);
  const Word wb = FracWidth(b);
  const Word w = wa > wb ? wa : wb;
  const U128 fa = Load(a.FracWords) * PowerOf(base, w - wa);
  const U128 fb = Load(b.FracWords) * PowerOf(base, w - wb);
  return fa < fb;
}

void ScaleTo(NumberRecord& r, Word width, Word base) {
  const Word own = FracWidth(r);
  if (own == 0 || own >= width) return;
  Store(r.FracWords, Load(r.FracWords) * PowerOf(base, width - own));
  r.FracDigits = width;
}

// CurrentValue's fraction at width W (OperandFracLength): its counts, then
// the text.
ExactStatus FinishSum() {
  NumberRecord& v = S.CurrentValue;
  const Word base = S.CurrentBase;
  U128 f = Load(v.FracWords);
  if (f == 0) {
    v.FracDigits = 0;
    v.FracLeadingZeros = 0;
  } else {
    Word digits = 0;
    for (; f != 0; f /= base) ++digits;
    v.FracDigits = S.OperandFracLength;
    v.FracLeadingZeros = S.OperandFracLength > digits ? S.OperandFracLength - digits : 0;
  }
  S.ParseBase = base;
  return ExactStatus::kFits;
}

}  // namespace

void AlignOperands() {
  NumberRecord& a = S.OperandValue;
  NumberRecord& b = S.CurrentValue;
  const Word base = S.CurrentBase;
  S.OutOfRange = 0;
  SettleFraction(a, base);
  SettleFraction(b, base);

  if (S.PendingOp == kPendingAdd || S.PendingOp == kPendingSubtract) {
    S.OpContext.SignA = 1;
    S.OpContext.SignB = a.Negative;
    if (MagnitudeLess(a, b, base)) {
      S.SavedValue = a;
      a = b;
      b = S.SavedValue;
      std::swap(S.OperandIntText, S.CurrentIntText);
      std::swap(S.OperandFracText, S.CurrentFracText);
      S.OpContext.SignA = 0;
      S.OpContext.SignB = b.Negative;
    }
    const Word wa = FracWidth(a);
    const Word wb = FracWidth(b);
    const Word w = wa > wb ? wa : wb;
    ScaleTo(a, w, base);
    ScaleTo(b, w, base);
    S.OperandFracLength = w;
  }

  CopyWords(S.WorkA.IntWords, a.IntWords, kWideWords);
  CopyWords(S.WorkA.FracWords, a.FracWords, kWideWords);
  CopyWords(S.WorkB.IntWords, b.IntWords, kWideWords);
  CopyWords(S.WorkB.FracWords, b.FracWords, kWideWords);
}

void FractionCarry() {
  const U128 unit = PowerOf(S.CurrentBase, S.OperandFracLength);
  if (S.PendingOp == kPendingSubtract) {
    Store(S.WorkA.IntWords, Load(S.WorkA.IntWords) - 1);
    Store(S.WorkA.FracWords, Load(S.WorkA.FracWords) + unit);
    return;
  }
  NumberRecord& v = S.CurrentValue;
  const U128 f = Load(v.FracWords);
  if (f < unit) return;
  const U128 carry = f / unit;
  const U128 before = Load(v.IntWords);
  Store(v.FracWords, f % unit);
  Store(v.IntWords, before + carry);
  if (before + carry < before) S.OutOfRange = 1;
}

ExactStatus ExactAdd() {
  NumberRecord& v = S.CurrentValue;
  if (S.HandOverGuard == 0) {
    if (S.OperandValue.Negative != v.Negative) {
      S.OpContext.SignA = S.OperandValue.Negative;  // the larger magnitude's sign
      S.PendingOp = kPendingSubtract;
      S.HandOverGuard = 1;
      return ExactSubtract();
    }
  }

  AddWide();
  // CurrentValue.Negative holds the common sign, or the one ExactSubtract set.
  if (CompareWords(v.IntWords, S.WorkA.IntWords, kWideWords) == 2) S.OutOfRange = 1;
  FractionCarry();
  const ExactStatus status = S.OutOfRange == 1 ? detail::SignalOutOfRange() : FinishSum();
  S.HandOverGuard = 0;
  return status;
}

ExactStatus ExactSubtract() {
  NumberRecord& v = S.CurrentValue;
  if (S.HandOverGuard == 0) {
    if (S.OperandValue.Negative != v.Negative) {
      v.Negative = S.OpContext.SignB;  // a - (-b) and (-a) - b take the sign of a
      S.HandOverGuard = 1;
      S.PendingOp = kPendingAdd;
      return ExactAdd();
    }
    // |a| > |b| gives the sign of a, |a| < |b| the other sign, equal a positive zero.
    const bool swapped = S.OpContext.SignA == 0;
    const bool firstNegative = S.OpContext.SignB == 1;
    const bool differ = CompareWords(S.WorkA.IntWords, S.WorkB.IntWords, kWideWords) != 0 ||
                        CompareWords(S.WorkA.FracWords, S.WorkB.FracWords, kWideWords) != 0;
    S.OpContext.SignA = (swapped && !firstNegative) || (!swapped && firstNegative && differ) ? 1 : 0;
  }

  if (CompareWords(S.WorkA.FracWords, S.WorkB.FracWords, kWideWords) == 2) FractionCarry();
  v.Negative = S.OpContext.SignA;
  SubtractWide();
  const ExactStatus status = S.OutOfRange == 1 ? detail::SignalOutOfRange() : FinishSum();
  S.PendingOp = kNoPending;
  S.HandOverGuard = 0;
  return status;
}

}  // namespace kestrune
