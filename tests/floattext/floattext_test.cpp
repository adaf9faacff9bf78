/*
 * Tests the float text conversions in several bases. TextToFloat reads ParseText into FloatX.
 * FloatToText writes FloatIntText, FloatFracText and DisplayText from a float. FloatDigitStep
 * yields one digit. The fixture resets the number-text and x87 state around every test because the
 * conversions change the control word. Tests load chop first and then check which word each
 * conversion leaves in force: nearest after reading, chop after writing. Table rows vary base,
 * float mode, KeepResultDigits and ReciprocalPending, and some expected values are produced by
 * Read itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "numtext/floattext.h"
#include "numtext/numtext.h"
#include "numtext/state.h"
#include "x87/x87.h"

using namespace kestrune;

namespace {

// Held as a std::string so EXPECT_EQ compares the display text by content, not by pointer.
const std::string kOutOfRange = kOutOfRangeText;

class FloatTextTest : public ::testing::Test {
 protected:
  // Resetting the x87 state both here and in TearDown keeps one test's control word from leaking
  // into the next.
  void SetUp() override {
    ResetNumTextState();
    X87Reset();
  }
  void TearDown() override { X87Reset(); }
};

// The float TextToFloat makes of `text` in base 10, as an entry would.
long double Read(const char* text) {
  // CurrentBase is saved and restored so Read can build a decimal value whatever base the calling
  // test has set.
  const Word base = Engine.CurrentBase;
  Engine.CurrentBase = 10;
  std::strcpy(NumText.ParseText, text);
  TextToFloat();
  Engine.CurrentBase = base;
  return NumText.FloatX;
}

// ---------------------------------------------------------------- TextToFloat

struct TextToFloatRow {
  const char* name;
  Word base;
  const char* text;
  long double expected;
};

class TextToFloatTable : public FloatTextTest, public ::testing::WithParamInterface<TextToFloatRow> {};

TEST_P(TextToFloatTable, ReadsTheTextInTheBase) {
  const TextToFloatRow& row = GetParam();
  Engine.CurrentBase = row.base;
  std::strcpy(NumText.ParseText, row.text);
  // Chop is loaded first so the last check shows that TextToFloat itself leaves the nearest
  // control word in force.
  X87LoadControlWord(ChopControlWord);
  TextToFloat();
  EXPECT_EQ(NumText.FloatX, row.expected);
  // EXPECT_EQ treats -0 and 0 as equal, so the sign is compared on its own; Dec_MinusZero depends
  // on this.
  EXPECT_EQ(std::signbit(NumText.FloatX), std::signbit(row.expected));
  EXPECT_EQ(X87ControlWordInForce(), NearestControlWord);
}

// 0.1 in base 10 to nearest: (0 + 1) / 10 rounded once.
const long double kTenth = 1.0L / 10.0L;

// Hex_Wide needs a 64-bit significand to be exact. Hex_NoThirtyTwoCharLimit is a 4 followed by 32
// zeros in base 16: 4 * 16^32 = 2^2 * 2^128 = 2^130.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextToFloatTable,
    ::testing::Values(TextToFloatRow{"Hex_0_8_IsOneHalf", 16, "0.8", 0.5L}, TextToFloatRow{"Hex_A_8", 16, "A.8", 10.5L},
                      TextToFloatRow{"Hex_LowerCase", 16, "a.8", 10.5L}, TextToFloatRow{"Oct_7_4", 8, "7.4", 7.5L},
                      TextToFloatRow{"Bin_0_1", 2, "0.1", 0.5L}, TextToFloatRow{"Dec_MinusPointFive", 10, "-.5", -0.5L},
                      TextToFloatRow{"Dec_TrailingPoint", 10, "5.", 5.0L},
                      TextToFloatRow{"Dec_Tenth", 10, "0.1", kTenth}, TextToFloatRow{"Dec_MinusZero", 10, "-0", -0.0L},
                      TextToFloatRow{"Hex_Wide", 16, "FFFFFFFFFFFFFFFF", 18446744073709551615.0L},
                      TextToFloatRow{"Hex_NoThirtyTwoCharLimit", 16, "400000000000000000000000000000000", 0x1p130L}),
    [](const auto& info) { return std::string(info.param.name); });

// With an empty ParseText, TextToFloat changes neither FloatX nor the control word, so 42 and chop
// both remain.
TEST_F(FloatTextTest, EmptyTextLeavesFloatAndControlWordAlone) {
  NumText.FloatX = 42;
  NumText.ParseText[0] = '\0';
  X87LoadControlWord(ChopControlWord);
  TextToFloat();
  EXPECT_EQ(NumText.FloatX, 42);
  EXPECT_EQ(X87ControlWordInForce(), ChopControlWord);
}

TEST_F(FloatTextTest, FractionIsReadFromTheRightToNearest) {
  // 0.199: ((9 / 10 + 9) / 10 + 1) / 10, each step rounded to nearest.
  long double expected = 0;
  // Digits are taken last to first: 9/10 = 0.9, (0.9 + 9)/10 = 0.99, (0.99 + 1)/10 = 0.199. This
  // pins the order of the divisions, not just some nearest value of 0.199.
  for (int d : {9, 9, 1}) expected = (expected + d) / 10;
  EXPECT_EQ(Read("0.199"), expected);
}

// --------------------------------------------------------------- FloatToText

struct FloatToTextRow {
  const char* name;
  Word base;
  // The rows use 1 and 0; with 0 the float of 0.199 shows its full nineteen-digit expansion
  // instead of .199.
  Word floatMode;
  Word keep;        // KeepResultDigits
  Word reciprocal;  // ReciprocalPending
  // A function rather than a value, so rows such as Third and Tenth call Read when the test runs,
  // after the fixture has reset the state.
  long double (*value)();
  const char* intText;   // expected FloatIntText
  const char* fracText;  // expected FloatFracText
  const char* display;   // expected DisplayText; nullptr: the out-of-range text
};

class FloatToTextTable : public FloatTextTest, public ::testing::WithParamInterface<FloatToTextRow> {};

TEST_P(FloatToTextTable, WritesTheTexts) {
  const FloatToTextRow& row = GetParam();
  const long double value = row.value();
  Engine.CurrentBase = row.base;
  NumText.FloatMode = row.floatMode;
  NumText.KeepResultDigits = row.keep;
  NumText.ReciprocalPending = row.reciprocal;
  NumText.FloatX = value;
  FloatToText(NumText.FloatX);
  // A null display marks an out-of-range row: both float texts are emptied and FloatX is cleared
  // to 0.
  if (row.display == nullptr) {
    EXPECT_EQ(NumText.DisplayText, kOutOfRange);
    EXPECT_STREQ(NumText.FloatIntText, "");
    EXPECT_STREQ(NumText.FloatFracText, "");
    EXPECT_EQ(NumText.FloatX, 0);
  } else {
    EXPECT_STREQ(NumText.DisplayText, row.display);
    EXPECT_STREQ(NumText.FloatIntText, row.intText);
    EXPECT_STREQ(NumText.FloatFracText, row.fracText);
    // NaN compares unequal to itself, so the unchanged-FloatX check is made only for other values.
    if (!std::isnan(value)) {
      EXPECT_EQ(NumText.FloatX, value);
    }
  }
  // Writing leaves chop in force, whereas reading leaves nearest.
  EXPECT_EQ(X87ControlWordInForce(), ChopControlWord);
}

long double Half() { return 0.5L; }
long double MinusSevenAndAQuarter() { return -7.25L; }
long double Read0199() { return Read("0.199"); }
long double Two() { return 2.0L; }
long double MinusZero() { return -0.0L; }
long double Quarter() { return 0.25L; }
long double Third() { return Read("1") / Read("3"); }
long double Fifth() { return Read("1") / Read("5"); }
long double EighteenDigitsAndAHalf() { return 123456789012345678.5L; }
long double MinusEighteenDigitsAndAHalf() { return -123456789012345678.5L; }
long double BinaryNineteenDigitsAndAHalf() { return 262144.5L; }
long double BinaryEighteenDigitsAndAHalf() { return 131072.5L; }
long double TenToThe18() { return 1000000000000000000.0L; }
long double TenToThe25() { return 1e25L; }
long double TwoTo63() { return 9223372036854775808.0L; }
long double JustBelowTwoTo63() { return 9223372036854775807.0L; }
long double Infinity() { return std::numeric_limits<long double>::infinity(); }
long double MinusInfinity() { return -std::numeric_limits<long double>::infinity(); }
long double NotANumber() { return std::numeric_limits<long double>::quiet_NaN(); }
// 2^-150 lies below 2^-149, the smallest single-precision subnormal. The rows expect it written as
// 0 with no fraction, even with KeepResultDigits, while 2^-149 keeps nineteen zero digits.
long double Tiny() { return 0x1p-150L; }
long double MinusTiny() { return -0x1p-150L; }
long double SmallestSingle() { return 0x1p-149L; }
long double Tenth() { return Read("0.1"); }
long double TwoTo62() { return 4611686018427387904.0L; }
// 2^-12 - 2^-76: in base 16 "0.000" and sixteen "F", the last one the 19th digit.
long double HexLastDigitF() { return std::ldexp(18446744073709551615.0L, -76); }
// 1 - 8^-19: nineteen octal sevens.
long double OctalSevens() { return 1.0L - std::ldexp(1.0L, -57); }
// 1 - 2^-19: nineteen binary ones.
long double BinaryOnes() { return 1.0L - std::ldexp(1.0L, -19); }
// 2^-13 + 10 * 16^-19: in base 16 "0.0008", fourteen "0" and an "A".
long double HexLastDigitA() { return std::ldexp(1.0L, -13) + 10 * std::ldexp(1.0L, -76); }

// JustBelowTwoTo63 and TwoTo63 bracket 2^63: 9223372036854775807 is written, while
// 9223372036854775808 is out of range. KeepResultDigits pads .25 to nineteen fraction digits.
// ReciprocalPending raises the nineteenth digit of 1/3 from 3 to 4, yet 1/5 still trims to .2.
INSTANTIATE_TEST_SUITE_P(
    Decimal, FloatToTextTable,
    ::testing::Values(
        FloatToTextRow{"Half", 10, 1, 0, 0, Half, "0", ".5", "0.5"},
        FloatToTextRow{"MinusSevenAndAQuarter", 10, 1, 0, 0, MinusSevenAndAQuarter, "-7", ".25", "-7.25"},
        FloatToTextRow{"Read0199_FloatMode", 10, 1, 0, 0, Read0199, "0", ".199", "0.199"},
        FloatToTextRow{"Read0199_ExactMode", 10, 0, 0, 0, Read0199, "0", ".1989999999999999999",
                       "0.1989999999999999999"},
        FloatToTextRow{"Half_ExactMode", 10, 0, 0, 0, Half, "0", ".5", "0.5"},
        FloatToTextRow{"WholeNumberHasNoFraction", 10, 1, 0, 0, Two, "2", "", "2"},
        FloatToTextRow{"MinusZero", 10, 1, 0, 0, MinusZero, "-0", "", "-0"},
        FloatToTextRow{"KeepResultDigits", 10, 1, 1, 0, Quarter, "0", ".2500000000000000000", "0.2500000000000000000"},
        FloatToTextRow{"ReciprocalRaisesLastDigit", 10, 1, 0, 1, Third, "0", ".3333333333333333334",
                       "0.3333333333333333334"},
        FloatToTextRow{"ReciprocalOfFive", 10, 1, 0, 1, Fifth, "0", ".2", "0.2"},
        FloatToTextRow{"EighteenIntegerDigitsShow", 10, 1, 1, 0, EighteenDigitsAndAHalf, "123456789012345678",
                       ".5000000000000000000", "123456789012345678.5000000000000000000"},
        FloatToTextRow{"NineteenCharactersWithSignAreOutOfRange", 10, 1, 0, 0, MinusEighteenDigitsAndAHalf, nullptr,
                       nullptr, nullptr},
        FloatToTextRow{"WholeNineteenDigitsShow", 10, 1, 0, 0, TenToThe18, "1000000000000000000", "",
                       "1000000000000000000"},
        FloatToTextRow{"JustBelowTwoTo63", 10, 1, 0, 0, JustBelowTwoTo63, "9223372036854775807", "",
                       "9223372036854775807"},
        FloatToTextRow{"TwoTo63", 10, 1, 0, 0, TwoTo63, nullptr, nullptr, nullptr},
        FloatToTextRow{"TenToThe25", 10, 1, 0, 0, TenToThe25, nullptr, nullptr, nullptr},
        FloatToTextRow{"Infinity", 10, 1, 0, 0, Infinity, nullptr, nullptr, nullptr},
        FloatToTextRow{"MinusInfinity", 10, 0, 0, 0, MinusInfinity, nullptr, nullptr, nullptr},
        FloatToTextRow{"NaN", 10, 1, 0, 0, NotANumber, nullptr, nullptr, nullptr},
        FloatToTextRow{"BelowSmallestSingleIsZero", 10, 1, 1, 0, Tiny, "0", "", "0"},
        FloatToTextRow{"MinusBelowSmallestSingle", 10, 1, 1, 0, MinusTiny, "-0", "", "-0"},
        FloatToTextRow{"SmallestSingleHasNineteenZeros", 10, 1, 1, 0, SmallestSingle, "0", ".0000000000000000000",
                       "0.0000000000000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// In base 16, 0.1 is .1999…; without KeepResultDigits the run of nines rounds up to .2, while with
// it the digits are kept and end in A00. In binary, 262144 = 2^18 has nineteen digits and is out
// of range with its .1. 131072 = 2^17 has eighteen digits and is shown.
INSTANTIATE_TEST_SUITE_P(
    OtherBases, FloatToTextTable,
    ::testing::Values(FloatToTextRow{"Hex_TenthRoundsOnNines", 16, 1, 0, 0, Tenth, "0", ".2", "0.2"},
                      FloatToTextRow{"Hex_TenthKept", 16, 1, 1, 0, Tenth, "0", ".1999999999999999A00",
                                     "0.1999999999999999A00"},
                      FloatToTextRow{"Hex_TenTo25", 16, 1, 0, 0, TenToThe25, nullptr, nullptr, nullptr},
                      FloatToTextRow{"Oct_NaN", 8, 1, 0, 0, NotANumber, nullptr, nullptr, nullptr},
                      FloatToTextRow{"Bin_Infinity", 2, 1, 0, 0, Infinity, nullptr, nullptr, nullptr},
                      FloatToTextRow{"Bin_NineteenDigitsAndAHalf", 2, 1, 0, 0, BinaryNineteenDigitsAndAHalf, nullptr,
                                     nullptr, nullptr},
                      FloatToTextRow{"Bin_EighteenDigitsAndAHalf", 2, 1, 0, 0, BinaryEighteenDigitsAndAHalf,
                                     "100000000000000000", ".1", "100000000000000000.1"},
                      // A whole number of 63 binary digits: written in full, far past 51 characters.
                      FloatToTextRow{"Bin_TwoTo62", 2, 1, 0, 0, TwoTo62,
                                     "100000000000000000000000000000000000000000000000000000000000000", "",
                                     "100000000000000000000000000000000000000000000000000000000000000"},
                      // The raise of the last digit carries in the base instead of making a
                      // character that is no digit of it.
                      FloatToTextRow{"Hex_RaiseOfFCarries", 16, 1, 1, 1, HexLastDigitF, "0", ".0010000000000000000",
                                     "0.0010000000000000000"},
                      FloatToTextRow{"Hex_RaiseOfFCarriesThenTrims", 16, 1, 0, 1, HexLastDigitF, "0", ".001", "0.001"},
                      FloatToTextRow{"Hex_RaiseOfA", 16, 1, 1, 1, HexLastDigitA, "0", ".000800000000000000B",
                                     "0.000800000000000000B"},
                      FloatToTextRow{"Oct_RaiseOfSevenCarriesIntoInteger", 8, 1, 1, 1, OctalSevens, "1",
                                     ".0000000000000000000", "1.0000000000000000000"},
                      FloatToTextRow{"Bin_RaiseOfOneCarriesIntoInteger", 2, 1, 1, 1, BinaryOnes, "1",
                                     ".0000000000000000000", "1.0000000000000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FloatTextTest, EntryTooWideForAResultKeepsItsValueAndText) {
  NumText.FloatX = Read("9999999999999999999");
  const long double entered = NumText.FloatX;
  // FloatTextUse::Entry keeps the text of nineteen nines, 10^19 - 1, which exceeds 2^63 - 1 and so
  // cannot be shown as a result.
  FloatToText(NumText.FloatX, FloatTextUse::Entry);
  EXPECT_EQ(NumText.FloatX, entered);
  EXPECT_STREQ(NumText.DisplayText, "9999999999999999999");
  EXPECT_STREQ(NumText.FloatIntText, "9999999999999999999");
  EXPECT_STREQ(NumText.FloatFracText, "");

  FloatToText(NumText.FloatX);  // the same value as a result cannot be shown
  EXPECT_EQ(NumText.DisplayText, kOutOfRange);
  EXPECT_EQ(NumText.FloatX, 0);
}

TEST_F(FloatTextTest, EntryWithALongIntegerAndAFractionKeepsItsText) {
  // Nineteen integer digits plus a sign and a fraction are kept as entered, beyond what a result
  // may show.
  NumText.FloatX = Read("-1234567890123456789.5");
  const long double entered = NumText.FloatX;
  FloatToText(NumText.FloatX, FloatTextUse::Entry);
  EXPECT_EQ(NumText.FloatX, entered);
  EXPECT_STREQ(NumText.FloatIntText, "-1234567890123456789");
  EXPECT_STREQ(NumText.FloatFracText, ".5");
  EXPECT_STREQ(NumText.DisplayText, "-1234567890123456789.5");
}

TEST_F(FloatTextTest, WideEntryInBase16IsWrittenInFull) {
  Engine.CurrentBase = 16;
  // 2^70 + 2^20 = 4 * 16^17 + 16^5: a 4, eleven 0s, a 1 and five 0s, eighteen hex digits.
  NumText.FloatX = std::ldexp(1.0L, 70) + std::ldexp(1.0L, 20);
  FloatToText(NumText.FloatX, FloatTextUse::Entry);
  EXPECT_STREQ(NumText.FloatIntText, "400000000000100000");
  EXPECT_EQ(NumText.FloatX, std::ldexp(1.0L, 70) + std::ldexp(1.0L, 20));
}

TEST_F(FloatTextTest, EntryBeyondEveryTextIsNotShownButKept) {
  NumText.FloatX = 0x1p130L;
  // Even an entry cannot show 2^130. Unlike a result, though, FloatX keeps the value instead of
  // being cleared.
  FloatToText(NumText.FloatX, FloatTextUse::Entry);
  EXPECT_EQ(NumText.DisplayText, kOutOfRange);
  EXPECT_STREQ(NumText.FloatIntText, "");
  EXPECT_EQ(NumText.FloatX, 0x1p130L);
}

TEST_F(FloatTextTest, ConvertingTheMemoryOutOfRangeClearsFloatX) {
  NumText.FloatX = 3;
  long double memory = std::numeric_limits<long double>::infinity();
  // The value converted is a separate variable, yet going out of range clears NumText.FloatX and
  // leaves the argument infinite.
  FloatToText(memory);
  EXPECT_EQ(NumText.DisplayText, kOutOfRange);
  EXPECT_EQ(NumText.FloatX, 0);
  EXPECT_TRUE(std::isinf(memory));
}

TEST_F(FloatTextTest, CurrentValueIsPutBackAndItsLeadingZerosRecorded) {
  std::strcpy(NumText.ParseText, "-12.0050");
  ParseNumberText();
  // Compared with memcmp, so every byte of the parsed record must come back after FloatToText.
  const NumberRecord before = Engine.CurrentValue;
  NumText.LastFracLeadingZeros = 7;
  NumText.FloatX = 5.75L;
  FloatToText(NumText.FloatX);
  EXPECT_EQ(std::memcmp(&Engine.CurrentValue, &before, sizeof before), 0);
  // Two zeros stand between the point and the 5 in .0050.
  EXPECT_EQ(NumText.SavedFracLeadingZeros, 2u);
  EXPECT_EQ(NumText.LastFracLeadingZeros, 7u);  // the float's integer text leaves it alone
  // The formatting flag is expected to be clear again once FloatToText returns.
  EXPECT_EQ(NumText.FloatFormatting, 0u);
}

struct DigitStepRow {
  const char* name;
  Word base;
  long double y;
  Word digit;
};

class DigitStepTable : public FloatTextTest, public ::testing::WithParamInterface<DigitStepRow> {};

TEST_P(DigitStepTable, GivesTheWholePart) {
  Engine.CurrentBase = GetParam().base;
  // With chop in force the rows expect truncation: 3.7 gives 3, 9.999999999 gives 9 and 15.99 in
  // base 16 gives 15.
  X87LoadControlWord(ChopControlWord);
  EXPECT_EQ(FloatDigitStep(GetParam().y), GetParam().digit);
}

INSTANTIATE_TEST_SUITE_P(Rows, DigitStepTable,
                         ::testing::Values(DigitStepRow{"Dec_Zero", 10, 0.0L, 0},
                                           DigitStepRow{"Dec_ThreePointSeven", 10, 3.7L, 3},
                                           DigitStepRow{"Dec_JustBelowTen", 10, 9.999999999L, 9},
                                           DigitStepRow{"Hex_Fifteen", 16, 15.99L, 15},
                                           DigitStepRow{"Oct_Seven", 8, 7.0L, 7}, DigitStepRow{"Bin_One", 2, 1.5L, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
