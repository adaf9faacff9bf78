/*
 * Implements fixed-capacity unsigned arithmetic on Nat values, whose limbs are stored least
 * significant first. Every operation that can shrink a value ends with Trim, so used always names
 * the highest nonzero limb. The conversions move between that order and the engine's 4-word runs,
 * which hold the most significant word first. Compare, Add and Subtract rely on the trimmed used
 * count and on the limbs above it being zero. DivMod hands one-limb divisors to DivSmall and
 * otherwise runs normalised long division.
 */
#include "engine/wide.h"

namespace kestrune::wide {

namespace {

// Drops zero limbs from the top, so zero ends with used 0 and Compare can order values by used
// alone.
void Trim(Nat& n) {
  while (n.used > 0 && n.limb[n.used - 1] == 0) --n.used;
}

}  // namespace

Nat Nat::FromU128(U128 v) {
  Nat n;
  // 2^32 + 5 gives limb[0] 5 and limb[1] 1, and Trim then leaves used 2.
  for (std::size_t i = 0; i < 4; ++i) {
    n.limb[i] = static_cast<std::uint32_t>(v);
    v >>= 32;
  }
  n.used = 4;
  Trim(n);
  return n;
}

Nat Nat::FromWords(const Word* run) {
  Nat n;
  // run[0] is the most significant word, so it lands in limb[3]; for example, {0, 0, 1, 2} gives
  // limb[0] 2 and limb[1] 1.
  for (std::size_t i = 0; i < 4; ++i) n.limb[i] = run[3 - i];
  n.used = 4;
  Trim(n);
  return n;
}

Nat Nat::Power(Word base, std::size_t exponent) {
  Nat n = FromU128(1);
  // Builds the power by repeated multiplication from 1: Power(10, 2) is 1 x 10 x 10 = 100, and
  // exponent 0 gives 1.
  for (std::size_t i = 0; i < exponent; ++i) n.MulSmall(base);
  return n;
}

U128 Nat::ToU128() const {
  U128 v = 0;
  // Shifts limbs in from limb[3] down, so any limbs above the fourth are left out of the result.
  for (std::size_t i = 4; i-- > 0;) v = (v << 32) | limb[i];
  return v;
}

void Nat::ToWords(Word* run) const {
  for (std::size_t i = 0; i < 4; ++i) run[3 - i] = limb[i];
}

void Nat::MulSmall(std::uint32_t m) {
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < used; ++i) {
    const std::uint64_t t = static_cast<std::uint64_t>(limb[i]) * m + carry;
    limb[i] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  // A carry past kLimbs limbs is dropped; on zero (used 0) the loop does nothing and the value
  // stays zero.
  if (carry != 0 && used < kLimbs) limb[used++] = static_cast<std::uint32_t>(carry);
  Trim(*this);
}

void Nat::AddSmall(std::uint32_t a) {
  std::uint64_t carry = a;
  for (std::size_t i = 0; i < used && carry != 0; ++i) {
    const std::uint64_t t = static_cast<std::uint64_t>(limb[i]) + carry;
    limb[i] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  // On zero the loop does not run, so a nonzero a becomes limb[0] with used 1; the new top limb is
  // nonzero, so no Trim is needed.
  if (carry != 0 && used < kLimbs) limb[used++] = static_cast<std::uint32_t>(carry);
}

namespace {

// The divisor as a constant lets the compiler divide by multiplying.
template <std::uint32_t D>
std::uint32_t DivideLimbs(std::uint32_t* limb, std::size_t used) {
  std::uint64_t r = 0;
  // Works from the most significant limb down, carrying each remainder (below D) into the next
  // limb: 2^32 + 5 divided by 10 leaves limb[1] 0 with r 1, then 4294967301 / 10 gives limb[0]
  // 429496730 and remainder 1.
  for (std::size_t i = used; i-- > 0;) {
    const std::uint64_t t = (r << 32) | limb[i];
    limb[i] = static_cast<std::uint32_t>(t / D);
    r = t % D;
  }
  return static_cast<std::uint32_t>(r);
}

}  // namespace

std::uint32_t Nat::DivSmall(std::uint32_t d) {
  std::uint32_t r = 0;
  // The four bases get constant divisors; any other nonzero d takes the same steps with a run-time
  // divisor.
  switch (d) {
    case 2:
      r = DivideLimbs<2>(limb, used);
      break;
    case 8:
      r = DivideLimbs<8>(limb, used);
      break;
    case 10:
      r = DivideLimbs<10>(limb, used);
      break;
    case 16:
      r = DivideLimbs<16>(limb, used);
      break;
    default: {
      std::uint64_t rest = 0;
      for (std::size_t i = used; i-- > 0;) {
        const std::uint64_t t = (rest << 32) | limb[i];
        limb[i] = static_cast<std::uint32_t>(t / d);
        rest = t % d;
      }
      r = static_cast<std::uint32_t>(rest);
    }
  }
  // The quotient's top limbs may now be zero.
  Trim(*this);
  return r;
}

int Compare(const Nat& a, const Nat& b) {
  // This holds only because both sides are trimmed: more limbs in use means a larger value.
  if (a.used != b.used) return a.used > b.used ? 1 : -1;
  for (std::size_t i = a.used; i-- > 0;) {
    if (a.limb[i] != b.limb[i]) return a.limb[i] > b.limb[i] ? 1 : -1;
  }
  return 0;
}

Nat Add(const Nat& a, const Nat& b) {
  Nat s;
  const std::size_t n = a.used > b.used ? a.used : b.used;
  std::uint64_t carry = 0;
  // Reads limbs past the shorter operand's used count, which are zero.
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t t = static_cast<std::uint64_t>(a.limb[i]) + b.limb[i] + carry;
    s.limb[i] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  s.used = n;
  // The carry out of two limbs is at most 1.
  if (carry != 0 && n < kLimbs) s.limb[s.used++] = 1;
  Trim(s);
  return s;
}

Nat Subtract(const Nat& a, const Nat& b) {
  Nat s;
  std::int64_t borrow = 0;
  // Needs a >= b, so b.used <= a.used and the last borrow is 0. For example, 2^32 - 1 borrows from
  // limb[1], leaving limb[0] 0xFFFFFFFF and used 1.
  for (std::size_t i = 0; i < a.used; ++i) {
    std::int64_t t = static_cast<std::int64_t>(a.limb[i]) - b.limb[i] - borrow;
    borrow = t < 0 ? 1 : 0;
    if (t < 0) t += std::int64_t{1} << 32;
    s.limb[i] = static_cast<std::uint32_t>(t);
  }
  s.used = a.used;
  Trim(s);
  return s;
}

Nat Multiply(const Nat& a, const Nat& b) {
  Nat p;
  // A zero operand returns p at once, with used 0.
  if (a.IsZero() || b.IsZero()) return p;
  for (std::size_t i = 0; i < a.used; ++i) {
    std::uint64_t carry = 0;
    // Row i adds a.limb[i] x b into limbs i onward; positions at kLimbs and beyond are skipped, so
    // the product keeps only its low kLimbs limbs.
    for (std::size_t j = 0; j < b.used && i + j < kLimbs; ++j) {
      const std::uint64_t t = static_cast<std::uint64_t>(a.limb[i]) * b.limb[j] + p.limb[i + j] + carry;
      p.limb[i + j] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    // This limb lies above every limb the earlier rows wrote, so it is assigned, not added.
    if (i + b.used < kLimbs) p.limb[i + b.used] = static_cast<std::uint32_t>(carry);
  }
  p.used = a.used + b.used < kLimbs ? a.used + b.used : kLimbs;
  Trim(p);
  return p;
}

// Long division by 32-bit digits (the classical normalise, estimate and
// correct method).
void DivMod(const Nat& a, const Nat& d, Nat& quotient, Nat& remainder) {
  quotient = Nat{};
  remainder = Nat{};
  // This also covers a zero dividend: quotient 0, remainder a.
  if (Compare(a, d) < 0) {
    remainder = a;
    return;
  }
  // A one-limb divisor goes through DivSmall, and its 32-bit remainder becomes a Nat.
  if (d.used == 1) {
    quotient = a;
    remainder = Nat::FromU128(quotient.DivSmall(d.limb[0]));
    return;
  }

  const std::size_t n = d.used;
  const std::size_t m = a.used - n;
  // d.limb[n - 1] is nonzero after Trim, so the count of leading zeros is defined; shifting by it
  // sets the divisor's top bit, which keeps each estimate at most two above the true digit.
  const int shift = __builtin_clz(d.limb[n - 1]);

  std::uint32_t v[kLimbs] = {};
  std::uint32_t u[kLimbs + 1] = {};
  for (std::size_t i = n; i-- > 0;) {
    // The shift != 0 test avoids shifting a 32-bit value by 32, which is undefined.
    v[i] = (d.limb[i] << shift) | (shift != 0 && i > 0 ? static_cast<std::uint32_t>(d.limb[i - 1] >> (32 - shift)) : 0);
  }
  // The bits shifted out of a's top limb go into the extra limb u[a.used], which is why u has
  // kLimbs + 1 limbs.
  u[a.used] = shift != 0 ? static_cast<std::uint32_t>(a.limb[a.used - 1] >> (32 - shift)) : 0;
  for (std::size_t i = a.used; i-- > 0;) {
    u[i] = (a.limb[i] << shift) | (shift != 0 && i > 0 ? static_cast<std::uint32_t>(a.limb[i - 1] >> (32 - shift)) : 0);
  }

  constexpr std::uint64_t kRadix = std::uint64_t{1} << 32;
  // Finds one quotient limb per position, from j = m down to 0, so the quotient has m + 1 limbs.
  for (std::size_t j = m + 1; j-- > 0;) {
    const std::uint64_t top = (static_cast<std::uint64_t>(u[j + n]) << 32) | u[j + n - 1];
    std::uint64_t qhat = top / v[n - 1];
    std::uint64_t rhat = top % v[n - 1];
    // Checks the estimate against the divisor's second limb (n >= 2 here) and lowers it; once rhat
    // reaches the radix, the test can no longer hold.
    while (qhat >= kRadix || qhat * v[n - 2] > ((rhat << 32) | u[j + n - 2])) {
      --qhat;
      rhat += v[n - 1];
      if (rhat >= kRadix) break;
    }
    std::int64_t borrow = 0;
    std::uint64_t carry = 0;
    // Subtracts qhat x divisor from the window u[j .. j + n], limb by limb, with a product carry
    // and a borrow.
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t p = qhat * v[i] + carry;
      carry = p >> 32;
      const std::int64_t t = static_cast<std::int64_t>(u[i + j]) - borrow - static_cast<std::int64_t>(p & 0xFFFFFFFFu);
      u[i + j] = static_cast<std::uint32_t>(t);
      borrow = t < 0 ? 1 : 0;
    }
    const std::int64_t t = static_cast<std::int64_t>(u[j + n]) - borrow - static_cast<std::int64_t>(carry);
    u[j + n] = static_cast<std::uint32_t>(t);
    if (t < 0) {
      // The estimate was one too large: add the divisor back.
      --qhat;
      std::uint64_t c = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t s = static_cast<std::uint64_t>(u[i + j]) + v[i] + c;
        u[i + j] = static_cast<std::uint32_t>(s);
        c = s >> 32;
      }
      u[j + n] = static_cast<std::uint32_t>(u[j + n] + c);
    }
    quotient.limb[j] = static_cast<std::uint32_t>(qhat);
  }
  quotient.used = m + 1;
  Trim(quotient);

  // The remainder is the low n limbs of u, shifted back right by shift.
  for (std::size_t i = 0; i < n; ++i) {
    remainder.limb[i] =
        (u[i] >> shift) |
        (shift != 0 ? static_cast<std::uint32_t>(static_cast<std::uint64_t>(u[i + 1]) << (32 - shift)) : 0);
  }
  remainder.used = n;
  Trim(remainder);
}

}  // namespace kestrune::wide
