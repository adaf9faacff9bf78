// Random exact + - x / in bases 2, 8, 10 and 16, within the entry limits,
// checked against arithmetic done here on whole numbers of any width: each
// operand is an integer over a power of the base, and the calculator's rules
// (the common fraction width of sums, the true products of all digits, 19
// fraction digits with the raise of the 19th in quotients and the rounding on
// the 20th, the tidying of products and quotients) are applied to the exact
// values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/exact/run_op.h"
#include "tests/support/nat.h"

namespace {

using kestrune::Word;

using Big = kestrune::testsupport::Nat;

int DigitOf(char c) {
  if (c >= 'A') return c - 'A' + 10;
  return c - '0';
}

char CharOf(int d) { return static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10); }

Big FromDigits(const std::string& digits, Word base) {
  Big v;
  for (char c : digits) v = v * Big(base) + Big(static_cast<std::uint64_t>(DigitOf(c)));
  return v;
}

// Digits of v in base, at least `width` of them (zeros in front).
std::string ToDigits(Big v, Word base, std::size_t width = 1) {
  std::string s;
  const Big b(base);
  while (!v.IsZero()) {
    Big q, r;
    DivMod(v, b, q, r);
    s.push_back(CharOf(static_cast<int>(r.Low())));
    v = q;
  }
  while (s.size() < width) s.push_back('0');
  std::reverse(s.begin(), s.end());
  return s;
}

// An operand as typed: sign, integer digits, fraction digits.
struct Operand {
  bool negative = false;
  std::string whole;     // no leading zeros; empty for zero
  std::string fraction;  // as typed, trailing zeros included
  bool point = false;

  std::string Text() const {
    std::string t = negative ? "-" : "";
    t += whole.empty() && !point ? "0" : whole;
    if (point) t += "." + fraction;
    return t;
  }
  bool FractionIsZero() const {
    return std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
  }
  // Fraction width as written back by the calculator: 7.00 has none.
  std::size_t Width() const { return FractionIsZero() ? 0 : fraction.size(); }
  // The digits joined at that width: 12.50 -> 1250.
  Big Joined(Word base) const { return FromDigits(whole + (Width() ? fraction : ""), base); }
};

// A result: magnitude = whole + frac digits after the point.
struct Shown {
  bool outOfRange = false;
  bool negative = false;
  Big whole;
  std::string frac;  // digit characters

  std::string Text(Word base) const {
    if (outOfRange) return "out of range";
    std::string t = negative ? "-" : "";
    t += ToDigits(whole, base);
    if (!frac.empty()) t += "." + frac;
    return t;
  }
};

bool FitsRecord(const Big& v) { return v.Bits() <= 128; }

// Adds one unit of the last place of `frac`, carrying into `whole`.
void RaiseLast(Big& whole, std::string& frac, Word base) {
  for (std::size_t i = frac.size(); i-- > 0;) {
    const int d = DigitOf(frac[i]) + 1;
    if (d < static_cast<int>(base)) {
      frac[i] = CharOf(d);
      return;
    }
    frac[i] = '0';
  }
  whole = whole + Big(1);
}

// At most 19 digits; a 20th of 5 or above raises the 19th.
void KeepNineteen(Big& whole, std::string& frac, Word base) {
  if (frac.size() <= 19) return;
  const bool up = DigitOf(frac[19]) >= 5;
  frac.resize(19);
  if (up) RaiseLast(whole, frac, base);
}

// An exact result loses only its trailing zeros.
void Tidy(std::string& frac) {
  const std::size_t last = frac.find_last_not_of('0');
  frac.erase(last == std::string::npos ? 0 : last + 1);
}

// value / base^places, as whole and `places` fraction digits.
void Split(const Big& value, Word base, std::size_t places, Big& whole, std::string& frac) {
  const Big unit = Big::Power(base, places);
  Big rest;
  DivMod(value, unit, whole, rest);
  frac = places ? ToDigits(rest, base, places) : "";
}

Shown ExpectSum(const Operand& a, const Operand& b, bool subtract, Word base) {
  const std::size_t w = std::max(a.Width(), b.Width());
  const Big av = a.Joined(base) * Big::Power(base, w - a.Width());
  const Big bv = b.Joined(base) * Big::Power(base, w - b.Width());
  const bool bNegative = subtract ? !b.negative : b.negative;
  Shown s;
  Big magnitude;
  if (a.negative == bNegative) {
    magnitude = av + bv;
    s.negative = a.negative;
  } else {
    const int c = Compare(av, bv);
    magnitude = c >= 0 ? av - bv : bv - av;
    if (c > 0) s.negative = a.negative;
    if (c < 0) s.negative = bNegative;
    // Equal and opposite: a sum keeps the first operand's sign, a difference
    // of equal values is positive.
    if (c == 0) s.negative = subtract ? false : a.negative;
  }
  Split(magnitude, base, w, s.whole, s.frac);
  if (s.frac.find_first_not_of('0') == std::string::npos) s.frac.clear();
  s.outOfRange = !FitsRecord(s.whole);
  return s;
}

Shown ExpectProduct(const Operand& a, const Operand& b, Word base) {
  Shown s;
  s.negative = a.negative != b.negative;
  if (!a.point || a.fraction.empty()) {
    if (!b.point || b.fraction.empty()) {
      s.whole = FromDigits(a.whole, base) * FromDigits(b.whole, base);
      s.outOfRange = !FitsRecord(s.whole);
      return s;
    }
  }
  // Every digit of both operands counts: the true product.
  const Big product = a.Joined(base) * b.Joined(base);
  Split(product, base, a.Width() + b.Width(), s.whole, s.frac);
  KeepNineteen(s.whole, s.frac, base);
  Tidy(s.frac);
  s.outOfRange = !FitsRecord(s.whole);
  return s;
}

Shown ExpectQuotient(const Operand& a, const Operand& b, Word base) {
  Shown s;
  s.negative = a.negative != b.negative;
  // a / b = (ja * base^fb) / (jb * base^fa): 19 fraction digits of the true
  // quotient, the 19th raised when more follow, then tidied.
  const Big ja = a.Joined(base) * Big::Power(base, b.Width());
  const Big jb = b.Joined(base) * Big::Power(base, a.Width());
  if (jb.IsZero()) {
    s.outOfRange = true;
    return s;
  }
  Big q, r;
  DivMod(ja, jb, q, r);
  Big digits, beyond;
  DivMod(r * Big::Power(base, 19), jb, digits, beyond);
  std::string frac = ToDigits(digits, base, 19);
  if (!beyond.IsZero()) RaiseLast(q, frac, base);
  Tidy(frac);
  std::string none;
  Split(q, base, 0, s.whole, none);
  s.frac = frac;
  s.outOfRange = !FitsRecord(s.whole);
  return s;
}

char Digit(std::mt19937_64& rng, Word base, int style) {
  switch (style) {
    case 0:
      return CharOf(static_cast<int>(rng() % base));
    case 1:
      return rng() % 4 ? CharOf(static_cast<int>(base - 1)) : CharOf(static_cast<int>(rng() % base));
    default:
      return rng() % 4 ? '0' : CharOf(static_cast<int>(rng() % base));
  }
}

// A typed operand of at most maxChars characters and 19 fraction digits.
Operand MakeOperand(std::mt19937_64& rng, Word base, std::size_t maxChars) {
  Operand o;
  o.negative = rng() % 4 == 0;
  std::size_t room = maxChars - (o.negative ? 1 : 0);
  const int style = static_cast<int>(rng() % 3);
  o.point = rng() % 3 != 0;
  std::size_t fracLen = 0;
  if (o.point) {
    --room;
    fracLen = std::min<std::size_t>(rng() % 20, room);
  }
  const std::size_t wholeLen = room > fracLen ? rng() % (room - fracLen + 1) : 0;
  for (std::size_t i = 0; i < wholeLen; ++i) o.whole.push_back(Digit(rng, base, style));
  o.whole.erase(0, o.whole.find_first_not_of('0'));
  if (o.whole.find_first_not_of('0') == std::string::npos) o.whole.clear();
  for (std::size_t i = 0; i < fracLen; ++i) o.fraction.push_back(Digit(rng, base, style));
  return o;
}

TEST(Differential, RandomExactOperationsAgreeWithWholeNumberArithmetic) {
  constexpr std::uint64_t kSeed = 20240611;
  constexpr int kCasesPerBaseAndOp = 300;
  std::mt19937_64 rng(kSeed);
  const Word bases[] = {2, 8, 10, 16};
  const char ops[] = {'+', '-', 'x', '/'};
  int outOfRange = 0;
  for (Word base : bases) {
    const std::size_t longest = base == 16 ? 28 : 32;
    for (char op : ops) {
      const std::size_t secondLongest = op == 'x' ? 16 : op == '/' ? 19 : longest;
      for (int i = 0; i < kCasesPerBaseAndOp; ++i) {
        const Operand a = MakeOperand(rng, base, longest);
        const Operand b = MakeOperand(rng, base, secondLongest);
        const std::string got = kestrune::test::RunOp(base, a.Text().c_str(), op, b.Text().c_str());
        const Shown s = op == '+'   ? ExpectSum(a, b, false, base)
                        : op == '-' ? ExpectSum(a, b, true, base)
                        : op == 'x' ? ExpectProduct(a, b, base)
                                    : ExpectQuotient(a, b, base);
        const std::string want = s.Text(base);
        outOfRange += s.outOfRange ? 1 : 0;
        ASSERT_EQ(got, want) << "seed " << kSeed << ", case " << i << ", base " << base << ": " << a.Text() << " " << op
                             << " " << b.Text();
      }
    }
  }
  // The generator reaches the paths it is meant to.
  std::printf("%d out of range\n", outOfRange);
  EXPECT_GT(outOfRange, 0);
}

}  // namespace
