// Operators and =, chaining, x^N, HYP, 1/x, x^2, %, and the float division
// that the exact division falls back on; each row in exact mode and, where
// the modes differ or must agree, in float mode ("Float" first).
#include <cmath>
#include <utility>
#include <string>

#include "core_test_support.h"

namespace kestrune::coretest {
namespace {

class OperatorsTable : public Table {};

TEST_P(OperatorsTable, Shows) { CheckRow(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Chain, OperatorsTable,
                         ::testing::Values(Row{"Add", "1 2 + 3 =", {{"display", "15"}, {"operator", "="}}},
                                           Row{"SubtractNegative", "5 - 1 2 =", {{"display", "-7"}}},
                                           Row{"MultiplyFractions", "1 . 5 x 1 . 5 =", {{"display", "2.25"}}},
                                           Row{"Divide", "7 / 2 =", {{"display", "3.5"}}},
                                           Row{"DivideThirds", "1 / 3 =", {{"display", "0.3333333333333333334"}}},
                                           Row{"Chain", "2 + 3 x 4 =", {{"display", "20"}}},
                                           Row{"OperatorShowsItsSign", "2 x", {{"display", ""}, {"operator", "x"}}},
                                           Row{"DivideIndicator", "2 /", {{"operator", "/"}}},
                                           Row{"HexDivide", "Hex F F / 3 =", {{"display", "55"}}},
                                           Row{"OctalDivide", "Oct 7 / 2 =", {{"display", "3.4"}}},
                                           Row{"Float_Add", "Float 2 + 3 =", {{"display", "5"}}},
                                           Row{"Float_Divide", "Float 1 / 4 =", {{"display", "0.25"}}},
                                           Row{"Float_Chain", "Float 2 + 3 x 4 =", {{"display", "20"}}},
                                           // An operator or = on an empty display takes the running result
                                           // (exact) or the last entry (float) as the entry.
                                           Row{"EmptyEntryTakesRunningResult", "2 + 3 + =", {{"display", "10"}}},
                                           Row{"Float_EmptyEntryTakesLastEntry", "Float 2 + 3 + =", {{"display", "8"}}},
                                           // = with nothing pending leaves the shown result, in both modes.
                                           Row{"EqualsAloneKeepsEntry", "5 =", {{"display", "5"}, {"operator", "="}}},
                                           Row{"EqualsTwiceKeepsResult", "2 + 3 = =", {{"display", "5"}}},
                                           Row{"Float_EqualsTwiceKeepsResult", "Float 2 + 3 = =", {{"display", "5"}}},
                                           Row{"Float_EqualsAloneKeepsEntry", "Float 5 =", {{"display", "5"}}},
                                           // A function between an operator and = drops the pending operation.
                                           Row{"FunctionDropsPending", "2 + 9 sqrt =", {{"display", "3"}}},
                                           Row{"Float_FunctionDropsPending", "Float 2 + 9 sqrt =", {{"display", "3"}}}),
                         RowName);

// A result is read back from the display, 32 characters at most: it is shown
// only as far as it is read, and is out of range when its integer digits do
// not all fit.
INSTANTIATE_TEST_SUITE_P(
    LongResults, OperatorsTable,
    ::testing::Values(Row{"ThirtyOneDigits",
                          "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 x 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 =",
                          {{"display", "9999999999999989000000000000001"}, {"dec", "9999999999999989000000000000001"}}},
                      Row{"ThirtyFourDigitsOutOfRange",
                          "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 x 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 = x 1 0 0 0 =",
                          {{"display", kOutOfRange}, {"dec", "0"}}},
                      Row{"RunningResultTooLongIsOutOfRange",
                          "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 x 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 x 1 0 0 0 +",
                          {{"display", kOutOfRange}}},
                      Row{"RunningResultOfThirtyTwoDigitsGoesOn",
                          "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 x 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 x 1 0 + 1 =",
                          {{"display", "99999999999999890000000000000011"}}},
                      Row{"TwoToThe127OutOfRange", "2 x^N 1 2 7 =", {{"display", kOutOfRange}}},
                      Row{"FractionCutToWhatIsRead",
                          "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 0 / 7 =",
                          {{"display", "176366841446208111.4285714285714"},
                           {"dec", "176366841446208111.4285714285714"}}},
                      Row{"BinaryPastThirtyTwoDigits", "Bin 1 0 x^N 1 0 0 0 0 0 =", {{"display", kOutOfRange}}},
                      Row{"BinaryThirtyTwoDigits",
                          "Bin 1 0 x^N 1 1 1 1 1 =",
                          {{"display", "10000000000000000000000000000000"}, {"dec", "2147483648"}}}),
    RowName);

INSTANTIATE_TEST_SUITE_P(
    DivisionByZero, OperatorsTable,
    ::testing::Values(
        Row{"Exact", "5 / 0 =", {{"display", kOutOfRange}}},
        Row{"ExactFraction", "5 . 5 / 0 . 0 0 =", {{"display", kOutOfRange}}},
        Row{"ExactNegative", "5 +/- / 0 =", {{"display", kOutOfRange}}},
        Row{"ExactInChain", "5 / 0 + 2 =", {{"display", kOutOfRange}}},
        Row{"Float", "Float 5 / 0 =", {{"display", kOutOfRange}}},
        Row{"FloatInChain", "Float 5 / 0 +", {{"display", kOutOfRange}}},
        Row{"ReciprocalOfZero", "0 1/x", {{"display", kOutOfRange}}},
        Row{"Float_ReciprocalOfZero", "Float 0 1/x", {{"display", kOutOfRange}}},
        // A divisor whose lowest word is zero is no zero divisor.
        Row{"Float_DivisorTwoTo32", "Float 8 5 8 9 9 3 4 5 9 2 / 4 2 9 4 9 6 7 2 9 6 =", {{"display", "2"}}},
        // An operator on an empty display skips the division and keeps the
        // first operand.
        Row{"SecondDivideKeepsOperand", "5 / / 2 =", {{"display", "2.5"}}},
        Row{"Float_SecondDivideKeepsOperand", "Float 5 / / 2 =", {{"display", "2.5"}}},
        Row{"DivideThenTimesOnEmpty", "8 / x 3 =", {{"display", "24"}}},
        // x^N and HYP replace it as an operator does: = completes them.
        Row{"DivideThenPowerOnEmpty", "8 / x^N 2 =", {{"display", "64"}}},
        Row{"Float_DivideThenPowerOnEmpty", "Float 8 / x^N 2 =", {{"display", "64"}}},
        Row{"DivideThenHypotenuseOnEmpty", "8 / HYP 6 =", {{"display", "10"}}},
        Row{"DivideThenPowerThenPower", "8 / x^N 2 x^N 3 =", {{"display", "262144"}}},
        Row{"HexDivideThenPowerOnEmpty", "Hex 8 / x^N 2 =", {{"display", "40"}}}),
    RowName);

INSTANTIATE_TEST_SUITE_P(
    TwoStep, OperatorsTable,
    ::testing::Values(
        Row{"Hypotenuse", "3 HYP 4 =", {{"display", "5"}}},
        Row{"Float_Hypotenuse", "Float 3 HYP 4 =", {{"display", "5"}}},
        Row{"PowerExact", "2 x^N 1 0 =", {{"display", "1024"}}}, Row{"PowerOfZero", "3 x^N 0 =", {{"display", "1"}}},
        Row{"PowerTenTo31", "1 0 x^N 3 1 =", {{"display", "10000000000000000000000000000000"}}},
        Row{"PowerTenTo32IsTooLongToShow", "1 0 x^N 3 2 =", {{"display", kOutOfRange}}},
        Row{"PowerBeyond128BitsIsOutOfRange", "1 0 x^N 3 9 =", {{"display", kOutOfRange}}},
        Row{"Float_Power", "Float 2 x^N 1 0 =", {{"display", "1024"}}},
        Row{"PowerAfterChain", "2 + 3 x^N 2 =", {{"display", "25"}}},
        Row{"ReciprocalOfFour", "4 1/x", {{"display", "0.25"}}},
        Row{"Float_ReciprocalOfFour", "Float 4 1/x", {{"display", "0.25"}}},
        Row{"Float_ReciprocalOfThree", "Float 3 1/x", {{"display", "0.3333333333333333334"}}},
        // The raise of the last digit of a reciprocal carries in base 16:
        // ...003F becomes ...0040.
        Row{"Float_Hex_ReciprocalRaiseCarries", "Float Hex 1 0 5 2 1/x", {{"display", "0.000FAF9C007D7CE0040"}}},
        Row{"ReciprocalReplacesPending", "2 + 4 1/x =", {{"display", "0.25"}}},
        Row{"SquareOfNegative", "3 +/- x^2", {{"display", "9"}}},
        Row{"Float_SquareOfNegative", "Float 3 +/- x^2", {{"display", "9"}}},
        Row{"SquareOfFraction", "1 . 5 x^2", {{"display", "2.25"}}},
        Row{"SquareBeyond128Bits", "Hex 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 x^2", {{"display", kOutOfRange}}},
        Row{"SquareOnEmptyDoesNothing", "2 + x^2", {{"display", ""}}}),
    RowName);

INSTANTIATE_TEST_SUITE_P(
    Percent, OperatorsTable,
    ::testing::Values(Row{"AddPercentShows", "2 0 0 + 1 0 %", {{"display", "20"}}},
                      Row{"AddPercentEquals", "2 0 0 + 1 0 % =", {{"display", "220"}}},
                      Row{"Float_AddPercentShows", "Float 2 0 0 + 1 0 %", {{"display", "20"}}},
                      Row{"Float_AddPercentEquals", "Float 2 0 0 + 1 0 % =", {{"display", "220"}}},
                      Row{"TimesPercent", "6 x 5 0 %", {{"display", "3"}}},
                      Row{"Float_TimesPercent", "Float 6 x 5 0 %", {{"display", "3"}}},
                      Row{"SubtractPercent", "5 0 - 1 0 % =", {{"display", "45"}}},
                      Row{"Float_SubtractPercent", "Float 5 0 - 1 0 % =", {{"display", "45"}}},
                      Row{"PercentOfRunningResult", "1 0 0 + 1 0 0 + 5 0 % =", {{"display", "300"}}},
                      Row{"Float_PercentOfRunningResult", "Float 1 0 0 + 1 0 0 + 5 0 % =", {{"display", "300"}}},
                      Row{"Float_PercentOfFraction", "Float 2 . 5 + 1 0 % =", {{"display", "2.75"}}},
                      // The first operand comes back in its float form too: a power or a
                      // hypotenuse that replaces the waiting division works on 5, not on 3.
                      Row{"PowerAfterPercentOfWaitingDivision", "5 / 3 % CE x^N . 5 =",
                          {{"display", "2.2360679774997896961"}}},
                      Row{"HypotenuseAfterPercentOfWaitingDivision", "5 / 3 % CE HYP =", {{"display", "5"}}}),
    RowName);

// 5 + 3 / 5000000000: the divisor is too wide for the word division, and the
// float division divides the running result 8, not the first number 5.
// A divisor wider than one word is divided exactly, on the running result.
TEST(WideDivisor, IsDividedExactly) {
  const std::pair<const char*, const char*> rows[] = {
      {"5 + 3 / 5 0 0 0 0 0 0 0 0 0 =", "0.0000000016"},
      {"7 / 8 0 0 0 0 0 0 0 0 0 =", "0.000000000875"},
      {"1 / 3 0 0 0 0 0 0 0 0 0 0 =", "0.0000000000333333334"},
      {"Hex 1 / 3 0 0 0 0 0 0 0 0 =", "0.0000000055555555556"},
      {"1 / 3 0 0 0 0 0 0 0 0 0 . 5 =", "0.0000000003333333333"},
  };
  for (const auto& [keys, display] : rows) EXPECT_EQ(RunKeys(keys)["display"], display) << keys;
}

TEST(PowerWithFraction, IsTheFloatPower) {
  const Shown shown = RunKeys("2 x^N . 5 =");
  EXPECT_NEAR(static_cast<double>(ShownNumber(shown["display"])), std::sqrt(2.0), 1e-15);
  EXPECT_EQ(shown["display"].rfind("1.41421356237309504", 0), 0u) << shown["display"];
}

TEST(PowerWithFraction, AfterAnExactChainUsesTheRunningResult) {
  EXPECT_EQ(RunKeys("2 + 2 x^N . 5 =")["display"], "2");
}

}  // namespace
}  // namespace kestrune::coretest
