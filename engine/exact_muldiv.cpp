// ExactMultiply, ExactDivide, ScaledMulDiv.
//
// Operands are joined into whole numbers of their digits (12.5 -> 125 with one
// fraction digit); products and quotients of those are made at full width
// (up to 512 bits), so nothing wraps on the way. Only the result's integer
// part must fit the 128-bit record, else the result is out of range.
#include "engine/exact.h"
#include "engine/primitives.h"
#include "engine/result.h"

namespace kestrune {

namespace {

using detail::FracWidth;
using detail::Result;

enum class Op { Multiply, Divide };

// int * base^width + frac.
wide::Nat Joined(const NumberRecord& r, Word base, Word width) {
  wide::Nat j = wide::Nat::FromWords(r.IntWords);
  for (Word i = 0; i < width; ++i) j.MulSmall(base);
  return wide::Add(j, wide::Nat::FromWords(r.FracWords));
}

// Both operands are multiplied whole, every digit of each taken: the product
// is the true value, its fraction then kept to nineteen digits.
ExactStatus MultiplyJoined() {
  const Word base = Engine.CurrentBase;
  const Word fa = Engine.OpContext.FirstFracCount;
  const Word fb = Engine.OpContext.SecondFracCount;
  Result r;
  r.whole = wide::Multiply(Joined(Engine.OperandValue, base, fa), Joined(Engine.CurrentValue, base, fb));
  Engine.OpContext.FirstFracCount = fa + fb;
  detail::MovePointLeft(r, base, fa + fb);
  detail::KeepNineteen(r, base);
  detail::Tidy(r);
  return detail::StoreResult(r, Engine.OpContext.SignA != Engine.OpContext.SignB ? 1 : 0);
}

// a / b = (ja * base^fb) / (jb * base^fa) for the joined digits ja, jb and
// the fraction widths fa, fb: one division of whole numbers, so every
// inexact quotient gets its nineteen fraction digits and the raise of the
// nineteenth at the same place, whatever widths its operands had.
ExactStatus DivideJoined() {
  const Word base = Engine.CurrentBase;
  const Word fa = Engine.OpContext.FirstFracCount;
  const Word fb = Engine.OpContext.SecondFracCount;
  wide::Nat ja = Joined(Engine.OperandValue, base, fa);
  wide::Nat jb = Joined(Engine.CurrentValue, base, fb);
  if (jb.IsZero()) return detail::SignalOutOfRange();
  for (Word i = 0; i < fb; ++i) ja.MulSmall(base);
  for (Word i = 0; i < fa; ++i) jb.MulSmall(base);
  Engine.OpContext.FirstFracCount = 0;

  Result r;
  detail::DivideWhole(ja, jb, r);
  return detail::StoreResult(r, Engine.OpContext.SignA != Engine.OpContext.SignB ? 1 : 0);
}

ExactStatus Scaled(Op op) {
  Engine.OpContext = OpContextRecord{};
  Engine.ParseCutCount = 0;
  Engine.OpContext.FirstFracCount = FracWidth(Engine.OperandValue);
  Engine.OpContext.SecondFracCount = FracWidth(Engine.CurrentValue);
  Engine.OpContext.SignA = Engine.OperandValue.Negative;
  Engine.OpContext.SignB = Engine.CurrentValue.Negative;
  Engine.ArithPhase = 19;
  const ExactStatus status = op == Op::Multiply ? MultiplyJoined() : DivideJoined();
  Engine.ArithPhase = 0;
  return status;
}

}  // namespace

ExactStatus ScaledMulDiv() {
  Engine.OutOfRange = 0;
  return Scaled(Engine.PendingOp == kPendingDivide ? Op::Divide : Op::Multiply);
}

ExactStatus ExactMultiply() {
  const NumberRecord& a = Engine.OperandValue;
  const NumberRecord& b = Engine.CurrentValue;
  if (a.FracDigits > 0 || b.FracDigits > 0) return Scaled(Op::Multiply);
  Result r;
  r.whole = wide::Multiply(wide::Nat::FromWords(a.IntWords), wide::Nat::FromWords(b.IntWords));
  return detail::StoreResult(r, a.Negative != b.Negative ? 1 : 0);
}

ExactStatus ExactDivide() {
  const NumberRecord& b = Engine.CurrentValue;
  if (Engine.OperandValue.FracDigits > 0 || b.FracDigits > 0) return Scaled(Op::Divide);
  Engine.OpContext.FirstFracCount = 0;
  Engine.OpContext.SecondFracCount = 0;
  Engine.OpContext.SignA = Engine.OperandValue.Negative;
  Engine.OpContext.SignB = b.Negative;
  return DivideJoined();
}

}  // namespace kestrune
