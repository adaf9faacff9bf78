// TrimResultText: rules A, B and C on result texts.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "numtext/state.h"
#include "numtext_test_util.h"

namespace kestrune::testing {
namespace {

// Sentinel for p: the largest size_t, which no index into the 64-byte buffer can reach. The test
// body replaces it with the offset of the text's "." found by strchr, and every row that uses it
// contains a ".".
constexpr std::size_t kAtPoint = static_cast<std::size_t>(-1);  // p := index of the "."

// One table row: the input text, the position handed to TrimResultText, the two NumText flags set
// before the call, and the exact text expected afterwards.
struct TrimCase {
  const char* name;
  const char* text;
  // Bare digit texts use 0 here. A p equal to the text's length, as in NoFraction where "12" has p
  // 2, leaves nothing after p to trim.
  std::size_t p;
  // Written to NumText.FloatMode before the call. In the float rows, a run of nines rounds up: in
  // "0.12991" the "99" after "12" lifts the 2 to 3, giving "0.13".
  Word floatMode;
  // Written to NumText.ReciprocalPending. The exact-mode pair with the same input "0.000000000500"
  // shows its effect: without it the fraction is dropped to "0", and with it only the trailing
  // zeros go.
  Word reciprocalPending;
  const char* expected;
};

const TrimCase kTrimCases[] = {
    // Float mode: rules A and C.
    {"FloatTrailingZeros", "0.5000000000000000000", kAtPoint, 1, 0, "0.5"},
    {"FloatWholeNumber", "2.0000000000000000000", kAtPoint, 1, 0, "2"},
    {"FloatNinesRoundUp", "0.1989999999999999999", kAtPoint, 1, 0, "0.199"},
    {"FloatNinesAfterLeadingZero", "0.0999999999999999999", kAtPoint, 1, 0, "0.1"},
    {"FloatShortNinePair", "0.12991", kAtPoint, 1, 0, "0.13"},
    {"FloatNineZerosCutWhatFollows", "0.1230000000001000000", kAtPoint, 1, 0, "0.123"},
    {"FloatNinesFromFirstDigitStay", "1.9999999999999999999", kAtPoint, 1, 0, "1.9999999999999999999"},
    {"FloatSingleNineStays", "0.1909", kAtPoint, 1, 0, "0.1909"},
    {"FloatEightZerosStay", "0.1200000000", kAtPoint, 1, 0, "0.1200000000"},
    {"FloatNegative", "-7.2500000000000000000", kAtPoint, 1, 0, "-7.25"},
    {"FloatHexNinesRound", "0.1999999999999999A00", kAtPoint, 1, 0, "0.2"},
    {"FloatHexFRunsStay", "0.1FFFFFFFFFFFFFFFFFF", kAtPoint, 1, 0, "0.1FFFFFFFFFFFFFFFFFF"},
    // Float mode with the reciprocal pending: rule A is off.
    {"ReciprocalKeepsSmallFraction", "0.0000000001000000000", kAtPoint, 1, 1, "0.0000000001"},
    {"ReciprocalAllZerosDropsPoint", "0.0000000000000000001", kAtPoint, 1, 1, "0"},
    // Exact mode: rules A and B.
    {"ExactTrailingZeros", "12.500", kAtPoint, 0, 0, "12.5"},
    {"ExactInnerZerosStay", "1.0500", kAtPoint, 0, 0, "1.05"},
    {"ExactOnlyZerosKeepPoint", "12.000", kAtPoint, 0, 0, "12."},
    {"ExactNineZerosDropFraction", "0.000000000500", kAtPoint, 0, 0, "0"},
    {"ExactNinesStay", "0.1989999999999999999", kAtPoint, 0, 0, "0.1989999999999999999"},
    {"ExactReciprocalOnlyTrailingZeros", "0.000000000500", kAtPoint, 0, 1, "0.0000000005"},
    {"ExactNothingToDo", "3.1428571428571428572", kAtPoint, 0, 0, "3.1428571428571428572"},
    // A bare digit text whose first digit stands in the place of the point.
    {"DigitsNineZerosEmptyTheText", "10000000001", 0, 0, 0, ""},
    {"DigitsTrailingZeros", "5000", 0, 0, 0, "5"},
    {"DigitsAllZeros", "000", 0, 0, 0, ""},
    // Nothing after p: nothing changes.
    {"NoFraction", "12", 2, 0, 0, "12"},
    {"PointLast", "12.", kAtPoint, 1, 0, "12."},
};

// gtest finds this through argument-dependent lookup, so failure messages show the case name
// instead of the struct's raw bytes.
void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

// NumberTextTest supplies the NumText state that the flags of each row are written into.
class TrimTable : public NumberTextTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(TrimTable, Text) {
  const TrimCase& c = GetParam();
  NumText.FloatMode = c.floatMode;
  NumText.ReciprocalPending = c.reciprocalPending;
  // TrimResultText edits the text in place, so each literal is copied into a writable buffer. The
  // longest input has 21 characters and fits with its terminator.
  char text[64];
  std::strcpy(text, c.text);
  // The pointer difference is the index of the "."; for "0.5000000000000000000" p is 1.
  const std::size_t p = c.p == kAtPoint ? std::strchr(text, '.') - text : c.p;
  TrimResultText(text, p);
  // Comparing whole C strings checks that trimming moved the terminator: "12.500" becomes "12.5"
  // through a NUL written at index 4.
  EXPECT_STREQ(text, c.expected);
}

// gtest uses the returned string as the test name, so every case name must be unique and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, TrimTable, ::testing::ValuesIn(kTrimCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrune::testing
