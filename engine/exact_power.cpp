// IntegerPower: x^N for whole x and N, with their signs.
#include "engine/exact.h"
#include "engine/result.h"
#include "engine/wide.h"

namespace kestrune {

namespace {

using U128 = unsigned __int128;
using wide::Load;
using wide::Store;

// x^n by square and multiply, most significant exponent bit first, so every
// partial power divides x^n: the first one past 128 bits shows that x^n is.
// Returns false when x^n needs more than 128 bits.
bool PowerFits(U128 x, U128 n, U128& power) {
  if (n == 0 || x == 1) {
    power = 1;
    return true;
  }
  if (x == 0) {
    power = 0;
    return true;
  }
  if (n >= 128) return false;  // x >= 2
  U128 p = 1;
  for (int bit = 6; bit >= 0; --bit) {
    if (__builtin_mul_overflow(p, p, &p)) return false;
    if (((n >> bit) & 1) != 0 && __builtin_mul_overflow(p, x, &p)) return false;
  }
  power = p;
  return true;
}

}  // namespace

ExactStatus IntegerPower() {
  Engine.OutOfRange = 0;
  const U128 x = Load(Engine.OperandValue.IntWords);
  const U128 n = Load(Engine.CurrentValue.IntWords);
  const Word negative = Engine.OperandValue.Negative == 1 && (n & 1) != 0 ? 1 : 0;
  const bool reciprocal = Engine.CurrentValue.Negative == 1 && n != 0;

  U128 power = 0;
  const bool fits = PowerFits(x, n, power);
  detail::Result r;
  if (!reciprocal) {
    if (!fits) return detail::SignalOutOfRange();
    r.whole = wide::Nat::FromU128(power);
  } else {
    if (x == 0) return detail::SignalOutOfRange();
    // Past 128 bits the 19 digits of 1 / x^n are all zeros whatever x^n is:
    // 2^128 stands for it.
    wide::Nat divisor = wide::Nat::FromU128(power);
    if (!fits) {
      divisor = wide::Nat::FromU128(U128{1} << 64);
      divisor = wide::Multiply(divisor, divisor);
    }
    detail::DivideWhole(wide::Nat::FromU128(1), divisor, r);
  }
  return detail::StoreResult(r, negative);
}

}  // namespace kestrune
