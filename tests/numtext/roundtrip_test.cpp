// Random number texts in all four bases: the record the parser makes and the
// text the formatter writes back, in the base read and in every other base,
// against a model worked out here on the characters (rounding included) and
// with plain 128-bit arithmetic.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>

#include "engine/primitives.h"
#include "numtext/state.h"
#include "numtext_test_util.h"

namespace kestrune::testing {
namespace {

const Word kBases[] = {2, 8, 10, 16};

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
}

std::string InBase(Wide v, Word base) {
  std::string s;
  do {
    s.insert(s.begin(), DigitChar(static_cast<int>(v % base)));
    v /= base;
  } while (v != 0);
  return s;
}

Wide ValueOf(const std::string& digits, Word base) {
  Wide v = 0;
  for (char c : digits) v = v * base + static_cast<unsigned>(DigitValue(c));
  return v;
}

// What reading `text` must give, worked out on the characters.
struct Expected {
  bool negative = false;
  bool point = false;
  std::string intPart;   // digits, upper case, after any carry (may be empty)
  std::string fracPart;  // exactly the fraction digits kept, after any carry
  Word intDigits = 0;
};

Expected Model(std::string text, Word base) {
  constexpr std::size_t kRead = 32;
  Expected e;
  // The fraction keeps 19 digits; a 20th of "5" or above raises the 19th.
  bool raise = false;
  const std::size_t point = text.find('.');
  if (point != std::string::npos && point < kRead && text.size() - point - 1 >= 20) {
    raise = text[point + 20] >= '5';
    text.resize(point + 20);
  }
  const bool raisedCharRead = raise && point + 19 < kRead;
  if (text.size() > kRead) text.resize(kRead);

  std::string body = text;
  if (!body.empty() && body[0] == '-') {
    e.negative = true;
    body.erase(0, 1);
  }
  const std::size_t bodyPoint = body.find('.');
  e.point = bodyPoint != std::string::npos;
  e.intPart = body.substr(0, bodyPoint);
  e.fracPart = e.point ? body.substr(bodyPoint + 1) : "";
  e.intDigits = static_cast<Word>(e.intPart.size());
  for (char& c : e.intPart) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (char& c : e.fracPart) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  if (raisedCharRead) {
    // Add one at the last fraction place, carrying leftward through the
    // fraction and on into the integer digits.
    bool carry = true;
    for (std::size_t i = e.fracPart.size(); carry && i-- > 0;) {
      const int d = DigitValue(e.fracPart[i]) + 1;
      carry = d == static_cast<int>(base);
      e.fracPart[i] = DigitChar(carry ? 0 : d);
    }
    for (std::size_t i = e.intPart.size(); carry && i-- > 0;) {
      const int d = DigitValue(e.intPart[i]) + 1;
      carry = d == static_cast<int>(base);
      e.intPart[i] = DigitChar(carry ? 0 : d);
    }
    if (carry) e.intPart.insert(e.intPart.begin(), '1');
  }
  return e;
}

std::size_t LeadingZeros(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? digits.size() : first;
}

// The text of the value in `base` as the formatter writes it: the fraction's
// whole number converted, behind its zeros.
std::string ExpectedText(const Expected& e, Word readBase, Word base) {
  std::string s = e.negative ? "-" : "";
  s += InBase(ValueOf(e.intPart, readBase), base);
  const Wide fraction = ValueOf(e.fracPart, readBase);
  if (fraction != 0) {
    s += '.';
    s.append(LeadingZeros(e.fracPart), '0');
    s += InBase(fraction, base);
  }
  return s;
}

// The same in the base read, on the characters alone.
std::string SameBaseText(const Expected& e) {
  std::string s = e.negative ? "-" : "";
  const std::size_t lead = LeadingZeros(e.intPart);
  s += lead == e.intPart.size() ? "0" : e.intPart.substr(lead);
  if (LeadingZeros(e.fracPart) != e.fracPart.size()) s += "." + e.fracPart;
  return s;
}

// A text in the syntax: sign, integer digits, point, fraction digits, each
// part optional; lengths reach past the 32 characters read and past the 19
// fraction digits kept, and runs of the highest digit make raises carry.
std::string RandomText(std::mt19937& rng, Word base) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto digit = [&]() {
    char c = DigitChar(pick(static_cast<int>(base)));
    if (c >= 'A' && pick(2) == 0) c = static_cast<char>(std::tolower(c));
    return c;
  };
  const char highest = DigitChar(static_cast<int>(base) - 1);
  std::string s;
  if (pick(3) == 0) s += '-';
  const int intLength = pick(4) == 0 ? pick(36) : pick(8);
  for (int i = 0; i < intLength; ++i) s += (i == 0 && pick(4) == 0) ? '0' : digit();
  if (pick(4) != 0) {
    s += '.';
    const int shape = pick(4);
    if (shape == 0) {
      // The highest digit up to the 19th place (after a few zeros), then a
      // 20th that may round.
      const int zeros = pick(3) == 0 ? pick(4) : 0;
      s += std::string(static_cast<std::size_t>(zeros), '0');
      s += std::string(static_cast<std::size_t>(19 - zeros), highest);
      s += digit();
      for (int i = pick(5); i > 0; --i) s += digit();
    } else {
      const int fracLength = shape == 1 ? 19 + pick(8) : pick(19);
      for (int i = 0; i < fracLength; ++i) s += pick(5) == 0 ? '0' : digit();
    }
  }
  return s;
}

class RoundTrip : public NumberTextTest, public ::testing::WithParamInterface<Word> {};

TEST_P(RoundTrip, FormatOfParse) {
  const Word base = GetParam();
  std::mt19937 rng(20240 + base);
  for (int trial = 0; trial < 4000; ++trial) {
    const std::string text = RandomText(rng, base);
    SCOPED_TRACE("base " + std::to_string(base) + " text \"" + text + "\"");
    const Expected e = Model(text, base);

    ResetNumTextState();
    Parse(text.c_str(), base);
    const NumberRecord v = Engine.CurrentValue;
    const Wide fraction = ValueOf(e.fracPart, base);
    ASSERT_EQ(Decimal(ToWide(v.IntWords)), Decimal(ValueOf(e.intPart, base)));
    ASSERT_EQ(Decimal(ToWide(v.FracWords)), Decimal(fraction));
    ASSERT_EQ(v.IntDigits, e.intDigits);
    ASSERT_EQ(v.FracDigits, e.fracPart.size());
    ASSERT_EQ(v.FracLeadingZeros, LeadingZeros(e.fracPart));
    ASSERT_EQ(v.Negative, e.negative ? 1u : 0u);
    ASSERT_EQ(Engine.PointEntered, e.point ? 1u : 0u);

    FormatNumber();
    const std::string same = SameBaseText(e);
    ASSERT_EQ(std::string(NumText.FormatText), same);
    ASSERT_EQ(std::string(NumText.DisplayText), same);
    const std::size_t point = same.find('.');
    ASSERT_EQ(std::string(Engine.CurrentIntText), same.substr(0, point));
    ASSERT_EQ(std::string(Engine.CurrentFracText), point == std::string::npos ? "" : same.substr(point + 1));
    ASSERT_EQ(NumText.FormattedFracDigits, point == std::string::npos ? 0 : same.size() - point - 1);

    for (Word other : kBases) {
      NumText.PanelBase = other;
      FormatNumber();
      ASSERT_EQ(std::string(NumText.FormatText), ExpectedText(e, base, other)) << "in base " << other;
      ASSERT_EQ(Engine.CurrentBase, base);
    }
    NumText.PanelBase = 0;

    // The text written reads back to the same value (when it is short enough
    // to be read whole).
    if (same.size() > 32) continue;
    const NumberRecord first = Engine.CurrentValue;
    Parse(same.c_str(), base);
    ASSERT_EQ(ToWide(Engine.CurrentValue.IntWords), ToWide(first.IntWords));
    ASSERT_EQ(ToWide(Engine.CurrentValue.FracWords), ToWide(first.FracWords));
    ASSERT_EQ(Engine.CurrentValue.Negative, first.Negative);
  }
}

INSTANTIATE_TEST_SUITE_P(Bases, RoundTrip, ::testing::ValuesIn(kBases),
                         [](const auto& info) { return "Base" + std::to_string(info.param); });

}  // namespace
}  // namespace kestrune::testing
