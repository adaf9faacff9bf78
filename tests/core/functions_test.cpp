// The scientific functions, pi and the sign key.
#include <cmath>
#include <cstring>
#include <string>

#include "core/core.h"
#include "core_test_support.h"

namespace kestrune::coretest {
namespace {

// DegToRad and RadToDeg equal the eleven-digit decimals exactly, and DegToRad must differ from
// pi/180 (0.0174532925199...). Every degree input therefore carries that rounding, as the Figures
// table shows.
TEST(AngleConstants, AreTheDecimalValuesRoundedToNearest) {
  EXPECT_EQ(DegToRad, 0.01745329252L);
  EXPECT_EQ(RadToDeg, 57.295779513L);
  EXPECT_NE(DegToRad, 3.14159265358979323846264338327950288L / 180);
  // The bit patterns: significand, then the biased exponent.
  unsigned char bytes[sizeof(long double)] = {};
  // The reads take the first eight bytes as the significand and the next two as the biased
  // exponent. This matches the 80-bit extended format stored little-endian; a long double of
  // another layout gives other patterns.
  std::memcpy(bytes, &DegToRad, sizeof DegToRad);
  std::uint64_t significand = 0;
  std::uint16_t exponent = 0;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&exponent, bytes + 8, 2);
  EXPECT_EQ(significand, 0x8EFA351296E887BCull);
  EXPECT_EQ(exponent, 0x3FF9);
  // The same buffer and variables are reused for RadToDeg, and this memcpy overwrites every byte
  // read below.
  std::memcpy(bytes, &RadToDeg, sizeof RadToDeg);
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&exponent, bytes + 8, 2);
  EXPECT_EQ(significand, 0xE52EE0D31CA5B0B2ull);
  EXPECT_EQ(exponent, 0x4004);
}

// A row whose display must read as `value` within `tolerance`, and begin
// with `prefix` (the digits a figure gives).
struct NumberRow {
  const char* name;
  const char* actions;
  long double value;
  // Compared after the long double difference is cast to double, so the subtraction keeps full
  // precision and tolerances down to 1e-19 still apply.
  long double tolerance;
  // Checked as a leading match; rows with "" check only the value.
  const char* prefix;
};

class Numbers : public ::testing::TestWithParam<NumberRow> {};

TEST_P(Numbers, Shown) {
  const NumberRow& row = GetParam();
  const std::string display = RunKeys(row.actions)["display"];
  ASSERT_FALSE(display.empty());
  // A display beginning with '*' fails here, before std::stold, which throws std::invalid_argument
  // on text it cannot read as a number.
  ASSERT_NE(display[0], '*') << row.actions;
  EXPECT_NEAR(static_cast<double>(ShownNumber(display) - row.value), 0.0, static_cast<double>(row.tolerance))
      << display;
  // rfind from position 0 matches only at the start, so the leading digits are checked exactly,
  // beyond what the tolerance allows.
  EXPECT_EQ(display.rfind(row.prefix, 0), 0u) << display;
}

const long double kPi = 3.14159265358979323846264338327950288L;

// Degree inputs carry the rounded constants. 30 x 0.01745329252 exceeds pi/6 by about 1.70e-12,
// and the sine's slope there, 0.866, gives 0.5 + 1.47e-12. Likewise 60 degrees lands about 3.4e-12
// past pi/3, so the cosine reads 0.4999999999.... The arc tangent of 1 times 57.295779513 falls
// about 6.5e-11 short of 45.
INSTANTIATE_TEST_SUITE_P(
    Figures, Numbers,
    ::testing::Values(
        // 30 x 0.01745329252 is not pi/6: all 19 digits are shown.
        NumberRow{"SinOf30Degrees", "3 0 Sin", 0.50000000000147321L, 1e-17L, "0.50000000000147321"},
        NumberRow{"ArcTanOf1Degrees", "Arc 1 Tan", 44.99999999993534L, 1e-13L, "44.99999999993534"},
        NumberRow{"ArcSinOfHalfDegrees", "Arc . 5 Sin", 30, 1e-9L, ""},
        NumberRow{"ArcCosOf0Radians", "Rad Arc 0 Cos", kPi / 2, 1e-18L, "1.57079632679489661"},
        NumberRow{"ArcCotOfMinus1Radians", "Rad Arc 1 +/- Cot", 3 * kPi / 4, 1e-18L, "2.35619449019234492"},
        NumberRow{"ArcTanOf1Radians", "Rad Arc 1 Tan", kPi / 4, 1e-18L, "0.78539816339744830"},
        NumberRow{"SinOf1Radian", "Rad 1 Sin", 0.84147098480789650665L, 1e-18L, "0.84147098480789650"},
        NumberRow{"CosOf60Degrees", "6 0 Cos", 0.5L, 1e-10L, "0.4999999999"},
        NumberRow{"TanOf45Degrees", "4 5 Tan", 1, 1e-10L, ""}, NumberRow{"CscOf30Degrees", "3 0 Csc", 2, 1e-10L, ""},
        NumberRow{"SecOf60Degrees", "6 0 Sec", 2, 1e-9L, ""}, NumberRow{"CotOf45Degrees", "4 5 Cot", 1, 1e-10L, ""},
        NumberRow{"LogOf1000", "1 0 0 0 Log", 3, 1e-17L, ""}, NumberRow{"TenToMinus2", "2 +/- 10^x", 0.01L, 1e-19L, ""},
        NumberRow{"TwoToMinusOneAndAHalf", "1 . 5 +/- 2^x", 0.35355339059327376220L, 1e-18L, "0.35355339059327376"},
        NumberRow{"TenToThree", "3 10^x", 1000, 1e-15L, ""},
        NumberRow{"EToOne", "1 e^x", 2.71828182845904523536L, 1e-18L, "2.71828182845904523"},
        NumberRow{"SquareRootOf2", "2 sqrt", 1.41421356237309504880L, 1e-18L, "1.41421356237309504"},
        NumberRow{"TwoTimesPi", "2 x pi =", 2 * kPi, 1e-17L, "6.28318530717958647"},
        NumberRow{"Float_TwoTimesPi", "Float 2 x pi =", 2 * kPi, 1e-17L, "6.28318530717958647"}),
    [](const auto& info) { return std::string(info.param.name); });

class FunctionsTable : public Table {};

TEST_P(FunctionsTable, Shows) { CheckRow(GetParam()); }

// Bare rows run in exact mode, and Float_ rows switch the mode first. 10^99999 in
// PowerOverflowIsOutOfRange overflows, and pi shows 19 significant digits even in Hex.
INSTANTIATE_TEST_SUITE_P(
    Exact, FunctionsTable,
    ::testing::Values(
        Row{"TwoToTen", "1 0 2^x", {{"display", "1024"}}}, Row{"SquareRootOf9", "9 sqrt", {{"display", "3"}}},
        // On an empty display 2^x and 10^x take the last entry; e^x, Log and
        // the square root do nothing.
        Row{"TwoToXOnEmpty", "5 + 2^x", {{"display", "32"}}}, Row{"EToXOnEmpty", "5 + e^x", {{"display", ""}}},
        Row{"LogOnEmpty", "5 + Log", {{"display", ""}}}, Row{"SqrtOnEmpty", "5 + sqrt", {{"display", ""}}},
        Row{"SqrtOfNegativeIsOutOfRange", "4 +/- sqrt", {{"display", kOutOfRange}}},
        Row{"LogOfZeroIsOutOfRange", "0 Log", {{"display", kOutOfRange}}},
        Row{"ArcSinOf2IsOutOfRange", "Arc 2 Sin", {{"display", kOutOfRange}}},
        Row{"PowerOverflowIsOutOfRange", "9 9 9 9 9 10^x", {{"display", kOutOfRange}}},
        Row{"Pi", "pi", {{"display", "3.141592653589793238"}}},
        Row{"PiKeepsThePendingOperation", "1 + pi", {{"display", "3.141592653589793238"}, {"operator", ""}}},
        Row{"PiReadInBase16", "Hex pi", {{"display", "3.141592653589793238"}}},
        Row{"SignOfFive", "5 +/-", {{"display", "-5"}, {"dec", "-5"}}},
        Row{"SignTwice", "5 +/- +/-", {{"display", "5"}}},
        Row{"Float_SignOnThePanel", "Float 5 +/-", {{"dec", "-5"}, {"bin", "-0101"}}},
        Row{"Float_SignSurvivesABaseSwitch", "Float 1 2 +/- Hex", {{"display", "-C"}}},
        Row{"SignOnEmpty", "+/-", {{"display", "-"}}},
        Row{"SignKeepsThePendingOperation", "7 - 2 +/- =", {{"display", "9"}}}),
    RowName);

// In exact mode a function between an operator and = drops the operation.
TEST(Functions, DropThePendingMultiplication) {
  // Comparing two runs keeps the sine's digits out of the test. Had the multiplication been
  // carried out, the first run would show about 2 x 0.5000000000015, which is 1.000000000003.
  EXPECT_EQ(RunKeys("2 x 3 0 Sin =")["display"], RunKeys("3 0 Sin")["display"]);
}

// The arc sine, cosine, cosecant and secant lose the sign of their argument.
TEST(InverseFunctions, LoseTheSign) {
  // The arc sine of -0.5 would be -30 degrees; the test holds that the display matches the one for
  // 0.5.
  EXPECT_EQ(RunKeys("Arc . 5 +/- Sin")["display"], RunKeys("Arc . 5 Sin")["display"]);
  EXPECT_EQ(RunKeys("Arc . 5 +/- Cos")["display"], RunKeys("Arc . 5 Cos")["display"]);
}

// An entry too long for a result's text keeps its value.
INSTANTIATE_TEST_SUITE_P(EnteredValueKept, FunctionsTable,
                         ::testing::Values(Row{"Float_NineteenDigitsPlusOne",
                                               "Float 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 + 1 =",
                                               {{"display", "1234567890123456790"}}},
                                           Row{"Float_BeyondTwoTo63DividedBy3",
                                               "Float 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 / 3 =",
                                               {{"display", "3333333333333333333"}}},
                                           Row{"Float_WideHexEntry",
                                               "Float Hex 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 / 1 0 0 =",
                                               {{"display", "100000000000000"}}},
                                           Row{"Float_WideEntrySwitchesBase",
                                               "Float Hex 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 Dec",
                                               {{"display", "18446744073709551616"}}},
                                           Row{"Float_WideEntryOnThePanel",
                                               "Float 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9",
                                               {{"dec", "9999999999999999999"}}},
                                           Row{"Float_BackSpaceKeepsWideEntry",
                                               "Float Hex 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 BS / 1 0 0 =",
                                               {{"display", "100000000000000"}}}),
                         RowName);

// 12345678901234567890 is above 2^63. The test holds only that it is not read as 0, whose cosine
// would show 1, and that its display does not begin with '*'.
TEST(EnteredValueKept, TrigonometryOfALongEntryIsNotOfZero) {
  const std::string display = RunKeys("Rad 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 Cos")["display"];
  EXPECT_NE(display, "1");  // cos 0
  EXPECT_NE(display[0], '*');
}

}  // namespace
}  // namespace kestrune::coretest
