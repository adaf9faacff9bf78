// The whole calculator against exact arithmetic done here: random
// calculations of two or three numbers with + - x / in exact mode, in bases
// 10, 16, 8 and 2, keyed in through kestrune-keys' road (the keypad's buttons
// clicked on the headless calculator), the display after = compared with the
// value worked out on fractions of whole numbers of any width.
//
// The rules the expected text follows are the calculator's:
//  - an entry holds what the parser reads of the display: its first 32
//    characters (the display takes 34, 28 in base 16);
//  - a chain is evaluated left to right, each operator key carrying out the
//    operation pending before it; the running result is held as its text;
//  - + and - keep the common fraction width of their operands (0.25 + 0.25 =
//    0.50; a fraction of zeros, as in 7.00, has none), and a fraction that adds
//    up to zero is not written (1.05 + 0.95 = 2);
//  - a zero sum of opposite numbers has the first one's sign ((-5) + 5 = -0),
//    a zero difference of equal ones is positive;
//  - x and / with fraction digits work on the joined digits (1.5 -> 15); a
//    factor written with more than 19 characters (sign and a leading 0
//    counted) keeps 19, its 20th character rounding the 19th when it is "5"
//    or above by character code;
//  - a quotient has up to 19 fraction digits, the 19th raised by one when the
//    expansion goes on; a product or a moved quotient keeps 19, the 20th
//    rounding the 19th; then trailing zeros go (nothing else: 0.0000000001
//    stays);
//  - an integer part beyond 128 bits, and a division by zero, are out of
//    range, which locks the keypad;
//  - a result text longer than 32 characters keeps 32 (its last fraction
//    digits are cut), or is out of range when its integer digits do not fit.
//
// The test command runs a few thousand calculations; KESTRUNE_DIFFERENTIAL_CASES
// sets another count (100000 for a long run by hand) and
// KESTRUNE_DIFFERENTIAL_SEED another seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/support/nat.h"
#include "tools/kestrune-keys/driver.h"

namespace {

using kestrune::testsupport::Nat;

int ValueOf(char c) { return c >= 'A' ? c - 'A' + 10 : c - '0'; }
char CharOf(unsigned d) { return static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10)); }

Nat FromDigits(const std::string& digits, unsigned base) {
  Nat v;
  for (char c : digits) v = v * Nat(base) + Nat(static_cast<std::uint64_t>(ValueOf(c)));
  return v;
}

// The digits of v, at least `width` of them.
std::string Digits(Nat v, unsigned base, std::size_t width = 1) {
  std::string s;
  const Nat b(base);
  while (!v.IsZero()) {
    Nat q, r;
    DivMod(v, b, q, r);
    s += CharOf(r.Limb(0));
    v = q;
  }
  while (s.size() < width) s += '0';
  std::reverse(s.begin(), s.end());
  return s;
}

// How often the calculations reach the rules above, so that a change of the
// generator that stops reaching one is seen.
struct Reached {
  int cut = 0;         // a result text held to 32 characters
  int longFactor = 0;  // a factor of more than 19 digits, taken whole
  int raised = 0;      // a quotient's 19th digit raised
  int rounded = 0;     // a product's 20th digit rounding
  int outOfRange = 0;
} reached;

// ---------------------------------------------------------------------------
// Numbers as the calculator holds them: a text of a sign, integer digits and
// fraction digits as written (trailing zeros kept).

struct Number {
  bool negative = false;
  std::string whole;     // no leading zeros; empty for zero
  std::string fraction;  // the digits after the point, as written
  bool point = false;

  std::string Text() const {
    std::string t = negative ? "-" : "";
    t += whole.empty() ? "0" : whole;
    if (point) t += "." + fraction;
    return t;
  }
  bool ZeroFraction() const { return fraction.find_first_not_of('0') == std::string::npos; }
  // Digits after the point that count: none for a fraction of zeros (7.00).
  std::size_t Width() const { return ZeroFraction() ? 0 : fraction.size(); }
  // The joined digits at that width: 12.50 -> 1250.
  Nat Joined(unsigned base) const { return FromDigits(whole + (Width() ? fraction : ""), base); }
  Nat Whole(unsigned base) const { return FromDigits(whole, base); }
};

struct Outcome {
  bool outOfRange = false;
  Number number;
};

// What the display shows for a number: the parser reads back what it shows.
std::string Shown(const Outcome& o) { return o.outOfRange ? "out of range" : o.number.Text(); }

// The number text of magnitude / base^places with that many fraction digits.
Number Place(const Nat& magnitude, unsigned base, std::size_t places, bool negative) {
  Number n;
  n.negative = negative;
  Nat whole, rest;
  DivMod(magnitude, Nat::Power(base, places), whole, rest);
  n.whole = whole.IsZero() ? "" : Digits(whole, base);
  if (places > 0) {
    n.point = true;
    n.fraction = Digits(rest, base, places);
  }
  return n;
}

bool FitsRecord(const Nat& whole) { return whole.Bits() <= 128; }

// One unit more in the last fraction digit, carrying into the integer part.
void RaiseLast(Number& n, unsigned base) {
  for (std::size_t i = n.fraction.size(); i-- > 0;) {
    const unsigned d = static_cast<unsigned>(ValueOf(n.fraction[i])) + 1;
    if (d < base) {
      n.fraction[i] = CharOf(d);
      return;
    }
    n.fraction[i] = '0';
  }
  n.whole = Digits(FromDigits(n.whole, base) + Nat(1), base);
}

void KeepNineteen(Number& n, unsigned base) {
  if (n.fraction.size() <= 19) return;
  ++reached.rounded;
  const bool up = ValueOf(n.fraction[19]) >= 5;
  n.fraction.resize(19);
  if (up) RaiseLast(n, base);
}

// An exact result loses only its trailing zeros.
void Tidy(Number& n) {
  n.fraction.erase(n.fraction.find_last_not_of('0') + 1);
  n.point = !n.fraction.empty();
}

// A fraction that is all zeros is not written.
void DropZeroFraction(Number& n) {
  if (n.ZeroFraction()) {
    n.fraction.clear();
    n.point = false;
  }
}

Outcome Result(Number n, unsigned base) {
  Outcome o;
  o.outOfRange = !FitsRecord(n.Whole(base));
  if (!o.outOfRange) o.number = n;
  return o;
}

Outcome OutOfRange() {
  Outcome o;
  o.outOfRange = true;
  return o;
}

Outcome Sum(const Number& a, const Number& b, bool subtract, unsigned base) {
  const std::size_t w = std::max(a.Width(), b.Width());
  const Nat av = a.Joined(base) * Nat::Power(base, w - a.Width());
  const Nat bv = b.Joined(base) * Nat::Power(base, w - b.Width());
  const bool bNegative = subtract ? !b.negative : b.negative;
  Nat magnitude;
  bool negative = a.negative;
  if (a.negative == bNegative) {
    magnitude = av + bv;
  } else {
    const int c = Compare(av, bv);
    magnitude = c >= 0 ? av - bv : bv - av;
    if (c < 0) negative = bNegative;
    if (c == 0) negative = subtract ? false : a.negative;
  }
  Number n = Place(magnitude, base, w, negative);
  DropZeroFraction(n);
  return Result(n, base);
}

Outcome Product(const Number& a, const Number& b, unsigned base) {
  const bool negative = a.negative != b.negative;
  if (a.fraction.empty() && b.fraction.empty()) {
    Number n;
    n.negative = negative;
    const Nat p = a.Whole(base) * b.Whole(base);
    n.whole = p.IsZero() ? "" : Digits(p, base);
    return Result(n, base);
  }
  // Every digit of both factors counts: the true product.
  for (const Number* f : {&a, &b}) reached.longFactor += f->whole.size() + f->fraction.size() > 19 ? 1 : 0;
  Number n = Place(a.Joined(base) * b.Joined(base), base, a.Width() + b.Width(), negative);
  KeepNineteen(n, base);
  Tidy(n);
  return Result(n, base);
}

Outcome Quotient(const Number& a, const Number& b, unsigned base) {
  // a / b = (ja * base^fb) / (jb * base^fa): 19 fraction digits of the true
  // quotient, the 19th raised when the expansion goes on, tidied.
  const Nat ja = a.Joined(base) * Nat::Power(base, b.Width());
  const Nat jb = b.Joined(base) * Nat::Power(base, a.Width());
  if (jb.IsZero()) return OutOfRange();
  Nat q, r;
  DivMod(ja, jb, q, r);
  Nat digits, beyond;
  DivMod(r * Nat::Power(base, 19), jb, digits, beyond);
  Number n = Place(q, base, 0, a.negative != b.negative);
  n.point = true;
  n.fraction = Digits(digits, base, 19);
  if (!beyond.IsZero()) {
    ++reached.raised;
    RaiseLast(n, base);
  }
  Tidy(n);
  return Result(n, base);
}

// A result text longer than the parser reads (32 characters) keeps its first
// 32 when its integer part fits in them (a point left last goes too).
Outcome Fit(Outcome o) {
  if (o.outOfRange) return o;
  std::string text = o.number.Text();
  if (text.size() <= 32) return o;
  const std::size_t point = text.find('.');
  if (point == std::string::npos || point > 32) return OutOfRange();
  ++reached.cut;
  text.resize(32);
  if (text.back() == '.') text.pop_back();
  Number& n = o.number;
  n.fraction = text.substr(point + 1 < text.size() ? point + 1 : text.size());
  n.point = text.find('.') != std::string::npos;
  return o;
}

Outcome Apply(const Number& a, char op, const Number& b, unsigned base) {
  switch (op) {
    case '+': return Fit(Sum(a, b, false, base));
    case '-': return Fit(Sum(a, b, true, base));
    case 'x': return Fit(Product(a, b, base));
    default: return Fit(Quotient(a, b, base));
  }
}

// ---------------------------------------------------------------------------
// Random calculations.

char RandomDigit(std::mt19937_64& rng, unsigned base, int style) {
  switch (style) {
    case 0: return CharOf(static_cast<unsigned>(rng() % base));
    case 1: return rng() % 4 ? CharOf(base - 1) : CharOf(static_cast<unsigned>(rng() % base));  // highest digits
    default: return rng() % 4 ? '0' : CharOf(static_cast<unsigned>(rng() % base));           // many zeros
  }
}

// A number keyed in with at most `longest` characters in the display before
// its sign, which is given only to one of 31 characters or fewer (the sign key
// refuses a 33rd character); 19 fraction digits at most. Keys past the 32nd
// character are typed too: the entry refuses them.
Number RandomNumber(std::mt19937_64& rng, unsigned base, std::size_t longest) {
  Number n;
  n.negative = rng() % 4 == 0;
  std::size_t room = std::min(longest, n.negative ? std::size_t{31} : std::size_t{34});
  const int style = static_cast<int>(rng() % 3);
  // Short numbers are likelier, so that results stay in range often.
  if (rng() % 2) room = std::min<std::size_t>(room, 1 + rng() % 10);
  n.point = rng() % 3 != 0 && room >= 2;
  std::size_t fractionLength = 0;
  if (n.point) {
    --room;
    fractionLength = std::min<std::size_t>(rng() % 20, room);
  }
  std::size_t wholeLength = room > fractionLength ? rng() % (room - fractionLength + 1) : 0;
  if (!n.point && wholeLength == 0) wholeLength = 1;
  for (std::size_t i = 0; i < wholeLength; ++i) n.whole += RandomDigit(rng, base, style);
  n.whole.erase(0, n.whole.find_first_not_of('0'));
  if (n.whole.find_first_not_of('0') == std::string::npos) n.whole.clear();
  for (std::size_t i = 0; i < fractionLength; ++i) n.fraction += RandomDigit(rng, base, style);
  return n;
}

// The number an entry holds: the parser reads the first 32 characters of the
// display ("0" then "." shows ".", the sign stands in front).
Number Entered(const Number& typed) {
  std::string text = typed.negative ? "-" : "";
  text += typed.whole.empty() ? (typed.point ? "" : "0") : typed.whole;
  if (typed.point) text += "." + typed.fraction;
  text.resize(std::min<std::size_t>(text.size(), 32));
  Number n;
  std::size_t i = 0;
  if (text[0] == '-') {
    n.negative = true;
    i = 1;
  }
  const std::size_t point = text.find('.');
  n.whole = text.substr(i, point == std::string::npos ? std::string::npos : point - i);
  n.whole.erase(0, n.whole.find_first_not_of('0'));
  if (n.whole.find_first_not_of('0') == std::string::npos) n.whole.clear();
  if (point != std::string::npos) {
    n.point = true;
    n.fraction = text.substr(point + 1);
  }
  return n;
}

const char* const kBaseButton[] = {"Dec", "Hex", "Oct", "Bin"};
const unsigned kBases[] = {10, 16, 8, 2};

// The keypad keys that enter a number: digits and the point, then +/- for a
// negative one.
void KeysOf(const Number& n, std::vector<std::string>& keys) {
  const std::string text = (n.whole.empty() ? "0" : n.whole) + (n.point ? "." + n.fraction : "");
  for (char c : text) {
    if (c == 'C') {
      keys.push_back("keypad:C");
    } else {
      keys.push_back(std::string(1, c));
    }
  }
  if (n.negative) keys.push_back("+/-");
}

std::string Quoted(const std::vector<std::string>& keys) {
  std::string s = "kestrune-keys";
  for (const std::string& k : keys) s += " " + k;
  return s;
}

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

TEST(CalculatorDifferential, ChainsOfExactOperationsAgreeWithArithmeticOnFractions) {
  const int cases = FromEnvironment("KESTRUNE_DIFFERENTIAL_CASES", 2000);
  const auto seed = static_cast<std::uint64_t>(FromEnvironment("KESTRUNE_DIFFERENTIAL_SEED", 6061));
  std::mt19937_64 rng(seed);
  const char ops[] = {'+', '-', 'x', '/'};
  int disagreements = 0;
  reached = Reached{};
  for (int i = 0; i < cases; ++i) {
    const std::size_t b = rng() % 4;
    const unsigned base = kBases[b];
    const std::size_t longest = base == 16 ? 28 : 34;
    const int count = rng() % 2 ? 3 : 2;

    std::vector<std::string> keys = {kBaseButton[b]};
    const Number first = RandomNumber(rng, base, longest);
    KeysOf(first, keys);
    Outcome expected;
    expected.number = Entered(first);
    for (int k = 1; k < count; ++k) {
      const char op = ops[rng() % 4];
      const std::size_t room = op == 'x' ? 16 : op == '/' ? 19 : longest;
      const Number operand = RandomNumber(rng, base, room);
      keys.push_back(op == 'x' ? "x" : std::string(1, op));
      KeysOf(operand, keys);
      // Each operation is carried out by the key after its second number (the
      // next operator or =), on the running result as its text reads.
      if (!expected.outOfRange) expected = Apply(expected.number, op, Entered(operand), base);
    }
    keys.push_back("=");

    const kestrune::keys::Outcome run = kestrune::keys::RunActions(keys);
    ASSERT_EQ(run.exitCode, 0) << run.error;
    ASSERT_FALSE(run.lines.empty());
    std::string got = run.lines[0].substr(std::string("display: ").size());
    if (got.rfind("**", 0) == 0) got = "out of range";
    const std::string want = Shown(expected);
    reached.outOfRange += expected.outOfRange ? 1 : 0;
    if (got != want) {
      ++disagreements;
      ADD_FAILURE() << "case " << i << " (seed " << seed << "), base " << base << ":\n  " << Quoted(keys)
                    << "\n  shows " << got << "\n  expected " << want;
      if (disagreements >= 20) break;
    }
  }
  std::printf("%d calculations, %d disagreements; %d results out of range, %d cut to 32 characters, %d factors "
              "of more than 19 digits, %d quotients raised, %d fractions rounded on the 20th digit\n",
              cases, disagreements, reached.outOfRange, reached.cut, reached.longFactor, reached.raised, reached.rounded);
  if (cases >= 1000) {
    EXPECT_GT(reached.outOfRange, 0);
    EXPECT_GT(reached.cut, 0);
    EXPECT_GT(reached.longFactor, 0);
    EXPECT_GT(reached.raised, 0);
    EXPECT_GT(reached.rounded, 0);
  }
}

}  // namespace
