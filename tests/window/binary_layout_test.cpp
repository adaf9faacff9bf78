// The base panel's binary lines, from the base-2 text and the count of zeros
// that lead the fraction.
#include "window/binary_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrune {
namespace {

std::vector<std::string> Lines(const std::string& text, Word fracLeadingZeros) {
  BinaryLines out;
  LayOutBinaryText(text.c_str(), fracLeadingZeros, out);
  EXPECT_LE(out.count, kBinaryLineCount);
  return std::vector<std::string>(out.line, out.line + out.count);
}

std::string Ones(std::size_t n) { return std::string(n, '1'); }
std::string Minus(const std::string& digits) { return "-" + digits; }

struct LayoutCase {
  const char* name;
  std::string text;
  Word fracLeadingZeros;
  std::vector<std::string> lines;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class BinaryLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(BinaryLayout, GroupsAndLines) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(Lines(c.text, c.fracLeadingZeros), c.lines);
}

const std::string kFullLine = "1111 1111 1111 1111";

INSTANTIATE_TEST_SUITE_P(
    Examples, BinaryLayout,
    testing::Values(LayoutCase{"Fraction_1234_5", "10011010010.101", 0, {"0100 1101 0010.0101"}},
                    LayoutCase{"One", "1", 0, {"0001"}}, LayoutCase{"Zero", "0", 0, {"0000"}},
                    LayoutCase{"NineteenOnes", Ones(19), 0, {"0111 1111 1111 1111", "1111"}},
                    LayoutCase{"PointAfterFullLine", Ones(16) + ".0101", 0, {kFullLine + ".", "0101"}},
                    LayoutCase{"OneLeadingZero_0_05", "0.0101", 1, {"0000.0000 0101"}},
                    LayoutCase{"TwoLeadingZeros_0_005", "0.00101", 2, {"0000.0000 0000 0101"}},
                    LayoutCase{"SixteenDigitsNoPoint", Ones(16), 0, {kFullLine}},
                    LayoutCase{"EveryLeadingZeroAGroup", "1.0001", 3, {"0001.0000 0000 0000", "0001"}},
                    // Float mode hands the count the float text recorded, which may exceed the digits.
                    LayoutCase{"CountAboveDigits", "0.1", 2, {"0000.0000 0001"}},
                    LayoutCase{"ZerosCappedAt64",
                               "0.1",
                               30,
                               {"0000.0000 0000 0000", "0000 0000 0000 0000", "0000 0000 0000 0000",
                                "0000 0000 0000 0000", "0000 1"}},
                    LayoutCase{"Negative", "-101", 0, {"-0101"}},
                    LayoutCase{"NegativeFirstLineThreeGroups", Minus(Ones(16)), 0, {"-1111 1111 1111", "1111"}},
                    LayoutCase{"Empty", "", 0, {}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(BinaryLayoutLimits, OnlyTheFirst112CharactersAreShownOnSevenLines) {
  const std::vector<std::string> sevenFull(kBinaryLineCount, kFullLine);
  EXPECT_EQ(Lines(Ones(120), 0), sevenFull);
  EXPECT_EQ(Lines(Ones(128), 0), sevenFull);
  EXPECT_EQ(Lines(Ones(112), 0), sevenFull);
}

TEST(BinaryLayoutLimits, PointCountsAmongThe112) {
  // 108 integer digits, the point, then the fraction: the point is the 109th
  // character, so three fraction digits are shown, as a last short group.
  const std::vector<std::string> lines = Lines(Ones(108) + "." + Ones(20), 0);
  ASSERT_EQ(lines.size(), kBinaryLineCount);
  EXPECT_EQ(lines[6], "1111 1111 1111.111");
}

TEST(BinaryLayoutLimits, LongestTextsStayInsideTheWorkingTexts) {
  // A sign, 128 integer digits, the point and 128 fraction digits behind 64
  // leading zeros: more than any working text holds; only 112 are laid out.
  const std::string longest = Minus(Ones(128)) + "." + std::string(64, '0') + Ones(128);
  const std::vector<std::string> lines = Lines(longest, 64);
  ASSERT_EQ(lines.size(), kBinaryLineCount);
  EXPECT_EQ(lines[0], "-1111 1111 1111");
  for (std::size_t k = 1; k < kBinaryLineCount; ++k) EXPECT_EQ(lines[k], kFullLine) << k;
}

}  // namespace
}  // namespace kestrune
