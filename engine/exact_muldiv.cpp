// ExactMultiply, ExactDivide, ScaledMulDiv.
//
// Operands are joined into whole numbers of their digits (12.5 -> 125 with one
// fraction digit); products and quotients of those are made at full width
// (up to 512 bits), so nothing wraps on the way. Only the result's integer
// part must fit the 128-bit record, else the result is out of range.
#include "engine/callouts.h"
#include "engine/exact.h"
#include "engine/primitives.h"
#include "engine/result.h"

namespace kestrune {

namespace {

using detail::FracWidth;
using detail::Result;

enum class Op { Multiply, Divide };

char DigitChar(Word d) { return static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10)); }

// Appends the digits of a 128-bit run in `base` to text at `at`; at least one
// digit. Returns the new end.
std::size_t AppendDigits(char* text, std::size_t at, const Word* run, Word base, Word leadingZeros) {
  Word digits[130];
  std::size_t count = detail::LowDigits(wide::Nat::FromWords(run).ToU128(), base, digits);
  if (count == 0) digits[count++] = 0;
  for (Word i = 0; i < leadingZeros; ++i) text[at++] = '0';
  while (count > 0) text[at++] = DigitChar(digits[--count]);
  return at;
}

// ParseText := the record's digits without the point, its sign in front:
// -0.05 -> "-005". A fraction of zeros is not written.
void WriteJoinedText(const NumberRecord& r, Word base) {
  char* text = S.ParseText;
  std::size_t at = 0;
  if (r.Negative == 1) text[at++] = '-';
  at = AppendDigits(text, at, r.IntWords, base, 0);
  if (FracWidth(r) != 0) at = AppendDigits(text, at, r.FracWords, base, r.FracLeadingZeros);
  text[at] = '\0';
}

// int * base^width + frac.
wide::Nat Joined(const NumberRecord& r, Word base, Word width) {
  wide::Nat j = wide::Nat::FromWords(r.IntWords);
  for (Word i = 0; i < width; ++i) j.MulSmall(base);
  return wide::Add(j, wide::Nat::FromWords(r.FracWords));
}

void MultiplyJoined() {
  const Word base = S.CurrentBase;
  const NumberRecord a = S.OperandValue;
  const NumberRecord b = S.CurrentValue;
  Word fa = S.OpContext.FirstFracCount;
  Word fb = S.OpContext.SecondFracCount;
  Word extra = 0;  // integer digits the cap removed: the product's scale

  // The cap works on multiplication operands only.
  const Word pendingOp = S.PendingOp;
  S.PendingOp = 3;
  WriteJoinedText(a, base);
  if (Callouts.ParseNumberText) Callouts.ParseNumberText();
  if (fa >= S.ParseCutCount) {
    fa -= S.ParseCutCount;
  } else {
    extra += S.ParseCutCount - fa;
    fa = 0;
  }
  const wide::Nat ja = wide::Nat::FromWords(S.CurrentValue.IntWords);
  S.ParseCutCount = 0;

  WriteJoinedText(b, base);
  if (Callouts.ParseNumberText) Callouts.ParseNumberText();
  if (fb >= S.ParseCutCount) {
    fb -= S.ParseCutCount;
  } else {
    extra += S.ParseCutCount - fb;
    fb = 0;
  }
  const wide::Nat jb = wide::Nat::FromWords(S.CurrentValue.IntWords);
  S.PendingOp = pendingOp;
  S.OperandValue = a;  // the first operand stays what it was (% reads it again)

  Result r;
  r.whole = wide::Multiply(ja, jb);
  for (Word i = 0; i < extra && r.whole.used <= 12; ++i) r.whole.MulSmall(base);
  S.OpContext.FirstFracCount = fa + fb;
  detail::MovePointLeft(r, base, fa + fb);
  detail::KeepNineteen(r, base);
  detail::Tidy(r);
  detail::StoreResult(r, S.OpContext.SignA != S.OpContext.SignB ? 1 : 0);
}

void DivideJoined() {
  const Word base = S.CurrentBase;
  Word fa = S.OpContext.FirstFracCount;
  const Word fb = S.OpContext.SecondFracCount;
  wide::Nat ja = Joined(S.OperandValue, base, fa);
  const wide::Nat jb = Joined(S.CurrentValue, base, fb);
  if (jb.IsZero()) {
    detail::SignalOutOfRange();
    return;
  }
  if (fa >= fb) {
    fa -= fb;
  } else {
    for (Word i = fb - fa; i > 0; --i) ja.MulSmall(base);
    fa = 0;
  }
  S.OpContext.FirstFracCount = fa;

  Result r;
  detail::DivideWhole(ja, jb, r);
  detail::MovePointLeft(r, base, fa);
  detail::KeepNineteen(r, base);
  if (fa > 0) detail::Tidy(r);
  detail::StoreResult(r, S.OpContext.SignA != S.OpContext.SignB ? 1 : 0);
}

void Scaled(Op op) {
  S.OpContext = OpContextRecord{};
  S.ParseCutCount = 0;
  S.OpContext.FirstFracCount = FracWidth(S.OperandValue);
  S.OpContext.SecondFracCount = FracWidth(S.CurrentValue);
  S.OpContext.SignA = S.OperandValue.Negative;
  S.OpContext.SignB = S.CurrentValue.Negative;
  S.ArithPhase = 19;
  if (op == Op::Multiply) {
    MultiplyJoined();
  } else {
    DivideJoined();
  }
  S.ArithPhase = 0;
}

}  // namespace

void ScaledMulDiv() {
  S.OutOfRange = 0;
  Scaled(S.PendingOp == 4 ? Op::Divide : Op::Multiply);
}

void ExactMultiply() {
  const NumberRecord& a = S.OperandValue;
  const NumberRecord& b = S.CurrentValue;
  if (a.FracDigits > 0 || b.FracDigits > 0) {
    Scaled(Op::Multiply);
    return;
  }
  Result r;
  r.whole = wide::Multiply(wide::Nat::FromWords(a.IntWords), wide::Nat::FromWords(b.IntWords));
  detail::StoreResult(r, a.Negative != b.Negative ? 1 : 0);
}

void ExactDivide() {
  const NumberRecord& b = S.CurrentValue;
  if (S.OperandValue.FracDigits > 0 || b.FracDigits > 0) {
    Scaled(Op::Divide);
    return;
  }
  S.OpContext.FirstFracCount = 0;
  S.OpContext.SecondFracCount = 0;
  S.OpContext.SignA = S.OperandValue.Negative;
  S.OpContext.SignB = b.Negative;
  DivideJoined();
}

}  // namespace kestrune
