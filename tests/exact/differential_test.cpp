// Random exact + - x / in bases 2, 8, 10 and 16, within the entry limits,
// checked against the reference model's exact arithmetic on whole numbers of
// any width (tests/support/model_exact.h): each operand is an integer over a
// power of the base, and the calculator's rules (the common fraction width of
// sums, the true products of all digits, 19 fraction digits with the raise of
// the 19th in quotients and the rounding on the 20th, the tidying of products
// and quotients) are applied to the exact values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "engine/primitives.h"
#include "tests/exact/run_op.h"
#include "tests/support/model_exact.h"

namespace {

using kestrune::DigitChar;
using kestrune::Word;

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
};

char Digit(std::mt19937_64& rng, Word base, int style) {
  switch (style) {
    case 0:
      return DigitChar(static_cast<Word>(rng() % base));
    case 1:
      return rng() % 4 ? DigitChar(static_cast<Word>(base - 1)) : DigitChar(static_cast<Word>(rng() % base));
    default:
      return rng() % 4 ? '0' : DigitChar(static_cast<Word>(rng() % base));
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
        const kestrune::model::Result r = op == '+'   ? kestrune::model::Add(a.Text(), b.Text(), base)
                                          : op == '-' ? kestrune::model::Subtract(a.Text(), b.Text(), base)
                                          : op == 'x' ? kestrune::model::Multiply(a.Text(), b.Text(), base)
                                                      : kestrune::model::Divide(a.Text(), b.Text(), base);
        const std::string want = r ? *r : "out of range";
        outOfRange += r ? 0 : 1;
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
