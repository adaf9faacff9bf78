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
  if (!whole.FitsU128() || before + add < before) Engine.OutOfRange = 1;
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
  NumberRecord& v = Engine.CurrentValue;
  const Word base = Engine.CurrentBase;
  U128 f = Load(v.FracWords);
  if (f == 0) {
    v.FracDigits = 0;
    v.FracLeadingZeros = 0;
  } else {
    Word digits = 0;
    for (; f != 0; f /= base) ++digits;
    v.FracDigits = Engine.OperandFracLength;
    v.FracLeadingZeros = Engine.OperandFracLength > digits ? Engine.OperandFracLength - digits : 0;
  }
  Engine.ParseBase = base;
  return ExactStatus::kFits;
}

}  // namespace

void AlignOperands() {
  NumberRecord& a = Engine.OperandValue;
  NumberRecord& b = Engine.CurrentValue;
  const Word base = Engine.CurrentBase;
  Engine.OutOfRange = 0;
  SettleFraction(a, base);
  SettleFraction(b, base);

  if (Engine.PendingOp == kPendingAdd || Engine.PendingOp == kPendingSubtract) {
    Engine.OpContext.SignA = 1;
    Engine.OpContext.SignB = a.Negative;
    if (MagnitudeLess(a, b, base)) {
      Engine.SavedValue = a;
      a = b;
      b = Engine.SavedValue;
      std::swap(Engine.OperandIntText, Engine.CurrentIntText);
      std::swap(Engine.OperandFracText, Engine.CurrentFracText);
      Engine.OpContext.SignA = 0;
      Engine.OpContext.SignB = b.Negative;
    }
    const Word wa = FracWidth(a);
    const Word wb = FracWidth(b);
    const Word w = wa > wb ? wa : wb;
    ScaleTo(a, w, base);
    ScaleTo(b, w, base);
    Engine.OperandFracLength = w;
  }

  CopyWords(Engine.WorkA.IntWords, a.IntWords, kWideWords);
  CopyWords(Engine.WorkA.FracWords, a.FracWords, kWideWords);
  CopyWords(Engine.WorkB.IntWords, b.IntWords, kWideWords);
  CopyWords(Engine.WorkB.FracWords, b.FracWords, kWideWords);
}

void FractionCarry() {
  const U128 unit = PowerOf(Engine.CurrentBase, Engine.OperandFracLength);
  if (Engine.PendingOp == kPendingSubtract) {
    Store(Engine.WorkA.IntWords, Load(Engine.WorkA.IntWords) - 1);
    Store(Engine.WorkA.FracWords, Load(Engine.WorkA.FracWords) + unit);
    return;
  }
  NumberRecord& v = Engine.CurrentValue;
  const U128 f = Load(v.FracWords);
  if (f < unit) return;
  const U128 carry = f / unit;
  const U128 before = Load(v.IntWords);
  Store(v.FracWords, f % unit);
  Store(v.IntWords, before + carry);
  if (before + carry < before) Engine.OutOfRange = 1;
}

ExactStatus ExactAdd() {
  NumberRecord& v = Engine.CurrentValue;
  if (Engine.HandOverGuard == 0) {
    if (Engine.OperandValue.Negative != v.Negative) {
      Engine.OpContext.SignA = Engine.OperandValue.Negative;  // the larger magnitude's sign
      Engine.PendingOp = kPendingSubtract;
      Engine.HandOverGuard = 1;
      return ExactSubtract();
    }
  }

  AddWide();
  // CurrentValue.Negative holds the common sign, or the one ExactSubtract set.
  if (CompareWords(v.IntWords, Engine.WorkA.IntWords, kWideWords) == 2) Engine.OutOfRange = 1;
  FractionCarry();
  const ExactStatus status = Engine.OutOfRange == 1 ? detail::SignalOutOfRange() : FinishSum();
  Engine.HandOverGuard = 0;
  return status;
}

ExactStatus ExactSubtract() {
  NumberRecord& v = Engine.CurrentValue;
  if (Engine.HandOverGuard == 0) {
    if (Engine.OperandValue.Negative != v.Negative) {
      v.Negative = Engine.OpContext.SignB;  // a - (-b) and (-a) - b take the sign of a
      Engine.HandOverGuard = 1;
      Engine.PendingOp = kPendingAdd;
      return ExactAdd();
    }
    // |a| > |b| gives the sign of a, |a| < |b| the other sign, equal a positive zero.
    const bool swapped = Engine.OpContext.SignA == 0;
    const bool firstNegative = Engine.OpContext.SignB == 1;
    const bool differ = CompareWords(Engine.WorkA.IntWords, Engine.WorkB.IntWords, kWideWords) != 0 ||
                        CompareWords(Engine.WorkA.FracWords, Engine.WorkB.FracWords, kWideWords) != 0;
    Engine.OpContext.SignA = (swapped && !firstNegative) || (!swapped && firstNegative && differ) ? 1 : 0;
  }

  if (CompareWords(Engine.WorkA.FracWords, Engine.WorkB.FracWords, kWideWords) == 2) FractionCarry();
  v.Negative = Engine.OpContext.SignA;
  SubtractWide();
  const ExactStatus status = Engine.OutOfRange == 1 ? detail::SignalOutOfRange() : FinishSum();
  Engine.PendingOp = kNoPending;
  Engine.HandOverGuard = 0;
  return status;
}

}  // namespace kestrune
