// The whole calculator against exact arithmetic on fractions: random
// calculations of two or three numbers with + - x / in exact mode, in bases
// 10, 16, 8 and 2, keyed in through kestrune-keys' road (the keypad's buttons
// clicked on the headless calculator), the display after = compared with the
// value worked out by the reference arithmetic of tests/support/model_exact.h,
// on whole numbers of any width, whose rules it states.
//
// What the keys give it: an entry holds what the parser reads of the display,
// its first 32 characters (the display takes 34, 28 in base 16); a chain is
// evaluated left to right, each operator key carrying out the operation
// pending before it, and the running result is held as its text; an
// out-of-range result locks the keypad.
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

#include "tests/support/environment.h"
#include "tests/support/model_exact.h"
#include "tools/kestrune-keys/driver.h"

namespace {

namespace model = kestrune::model;

char CharOf(unsigned d) { return static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10)); }

// How often the calculations reach the rules above, so that a change of the
// generator that stops reaching one is seen.
struct Reached {
  int cut = 0;         // a result text held to 32 characters
  int longFactor = 0;  // a factor of more than 19 digits, taken whole
  int outOfRange = 0;
} reached;

// A number as typed: a sign, integer digits and fraction digits as written.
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
};

// One operation on the running result as its text reads, by the reference
// arithmetic (tests/support/model_exact.h), held to what the display shows.
model::Result Apply(const std::string& a, char op, const Number& b, unsigned base) {
  const std::string bText = b.Text();
  model::Result r;
  switch (op) {
    case '+':
      r = model::Add(a, bText, base);
      break;
    case '-':
      r = model::Subtract(a, bText, base);
      break;
    case 'x': {
      const bool fraction = a.find('.') != std::string::npos || b.point;
      const auto digits = [](const std::string& t) {
        return t.size() - (t[0] == '-') - (t.find('.') != std::string::npos);
      };
      if (fraction && (digits(a) > 19 || digits(bText) > 19)) ++reached.longFactor;
      r = model::Multiply(a, bText, base);
      break;
    }
    default:
      r = model::Divide(a, bText, base);
      break;
  }
  if (r && r->size() > 32 && model::Fit(r)) ++reached.cut;
  return model::Fit(r);
}

// ---------------------------------------------------------------------------
// Random calculations.

char RandomDigit(std::mt19937_64& rng, unsigned base, int style) {
  switch (style) {
    case 0:
      return CharOf(static_cast<unsigned>(rng() % base));
    case 1:
      return rng() % 4 ? CharOf(base - 1) : CharOf(static_cast<unsigned>(rng() % base));  // highest digits
    default:
      return rng() % 4 ? '0' : CharOf(static_cast<unsigned>(rng() % base));  // many zeros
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

TEST(CalculatorDifferential, ChainsOfExactOperationsAgreeWithArithmeticOnFractions) {
  const int cases = kestrune::testsupport::FromEnvironment("KESTRUNE_DIFFERENTIAL_CASES", 2000);
  const auto seed =
      static_cast<std::uint64_t>(kestrune::testsupport::FromEnvironment("KESTRUNE_DIFFERENTIAL_SEED", 6061));
  std::mt19937_64 rng(seed);
  const char ops[] = {'+', '-', 'x', '/'};
  int disagreements = 0;
  reached = Reached{};
  model::reached = model::Reached{};
  for (int i = 0; i < cases; ++i) {
    const std::size_t b = rng() % 4;
    const unsigned base = kBases[b];
    const std::size_t longest = base == 16 ? 28 : 34;
    const int count = rng() % 2 ? 3 : 2;

    std::vector<std::string> keys = {kBaseButton[b]};
    const Number first = RandomNumber(rng, base, longest);
    KeysOf(first, keys);
    model::Result expected = Entered(first).Text();
    for (int k = 1; k < count; ++k) {
      const char op = ops[rng() % 4];
      const std::size_t room = op == 'x' ? 16 : op == '/' ? 19 : longest;
      const Number operand = RandomNumber(rng, base, room);
      keys.push_back(op == 'x' ? "x" : std::string(1, op));
      KeysOf(operand, keys);
      // Each operation is carried out by the key after its second number (the
      // next operator or =), on the running result as its text reads.
      if (expected) expected = Apply(*expected, op, Entered(operand), base);
    }
    keys.push_back("=");

    const kestrune::keys::Outcome run = kestrune::keys::RunActions(keys);
    ASSERT_EQ(run.exitCode, 0) << run.error;
    ASSERT_FALSE(run.lines.empty());
    std::string got = run.lines[0].substr(std::string("display: ").size());
    if (got.rfind("**", 0) == 0) got = "out of range";
    const std::string want = expected ? *expected : "out of range";
    reached.outOfRange += expected ? 0 : 1;
    if (got != want) {
      ++disagreements;
      ADD_FAILURE() << "case " << i << " (seed " << seed << "), base " << base << ":\n  " << Quoted(keys)
                    << "\n  shows " << got << "\n  expected " << want;
      if (disagreements >= 20) break;
    }
  }
  std::printf(
      "%d calculations, %d disagreements; %d results out of range, %d cut to 32 characters, %d factors "
      "of more than 19 digits, %d quotients raised, %d fractions rounded on the 20th digit\n",
      cases, disagreements, reached.outOfRange, reached.cut, reached.longFactor, model::reached.raised,
      model::reached.rounded);
  if (cases >= 1000) {
    EXPECT_GT(reached.outOfRange, 0);
    EXPECT_GT(reached.cut, 0);
    EXPECT_GT(reached.longFactor, 0);
    EXPECT_GT(model::reached.raised, 0);
    EXPECT_GT(model::reached.rounded, 0);
  }
}

}  // namespace
