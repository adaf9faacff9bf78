// ParseNumberText: every field of the record, per text and base.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "numtext/state.h"
#include "numtext_test_util.h"

namespace kestrune::testing {
namespace {

// No row of the table uses 77 as a real count, so any other result means the operand cap cut the
// text.
constexpr Word kUntouched = 77;  // ParseCutCount before the call

// One table row: the text, its base and the operand-cap setting, then each field of the record the
// parse must give.
struct ParseCase {
  const char* name;
  std::string text;
  Word base;
  Word pendingOp;         // with `capPhase`, 3 switches the operand cap on
  bool capPhase;          // ArithPhase := the operand cap's phase
  // Written as decimal strings and compared through Decimal, so 128-bit values fit in the table.
  const char* intWords;   // decimal
  const char* fracWords;  // decimal
  // Integer digits read, not counting the sign; SignCountsAmongThe32 reads 31, because the sign
  // takes one of the 32 characters.
  Word intDigits;
  // Digits kept after the point, at most 19 when the fraction cap cuts.
  Word fracDigits;
  // Zeros right after the point; FracWords holds the digits after them as a whole number.
  Word fracLeadingZeros;
  Word negative;
  Word pointEntered;
  // Characters cut by the operand cap; for example, OperandCapRoundsAndCarries cuts a 21-character
  // text to 19, which gives 2.
  Word parseCutCount;
};

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// Worked example: OctalFraction "17.0704" gives int 1*8+7 = 15, fraction 704 octal = 7*64+4 = 452,
// one leading zero and 4 fraction digits.
const ParseCase kParseCases[] = {
    // name, text, base, op, cap, int, frac, IntDigits, FracDigits, FLZ, Neg, Point, Cut
    {"EmptyBase10", "", 10, 0, false, "0", "0", 0, 0, 0, 0, 0, kUntouched},
    {"EmptyBase16", "", 16, 0, false, "0", "0", 0, 0, 0, 0, 0, kUntouched},
    {"EmptyBase8", "", 8, 0, false, "0", "0", 0, 0, 0, 0, 0, kUntouched},
    {"EmptyBase2", "", 2, 0, false, "0", "0", 0, 0, 0, 0, 0, kUntouched},
    {"SignOnly", "-", 10, 0, false, "0", "0", 0, 0, 0, 1, 0, kUntouched},
    {"SignAndPoint", "-.", 10, 0, false, "0", "0", 0, 0, 0, 1, 1, kUntouched},
    {"PointFive", ".5", 10, 0, false, "0", "5", 0, 1, 0, 0, 1, kUntouched},
    {"ZeroPointZeroFive", "0.05", 10, 0, false, "0", "5", 1, 2, 1, 0, 1, kUntouched},
    {"HexUpper", "FF", 16, 0, false, "255", "0", 2, 0, 0, 0, 0, kUntouched},
    {"HexLower", "ff", 16, 0, false, "255", "0", 2, 0, 0, 0, 0, kUntouched},
    {"NegativeTwelvePointFifty", "-12.50", 10, 0, false, "12", "50", 2, 2, 0, 1, 1, kUntouched},
    {"FractionOfZeros", "1.000", 10, 0, false, "1", "0", 1, 3, 3, 0, 1, kUntouched},
    {"TrailingPoint", "5.", 10, 0, false, "5", "0", 1, 0, 0, 0, 1, kUntouched},
    {"LonePoint", ".", 10, 0, false, "0", "0", 0, 0, 0, 0, 1, kUntouched},
    {"NegativeLeadingPoint", "-.5", 10, 0, false, "0", "5", 0, 1, 0, 1, 1, kUntouched},
    {"ZerosInIntegerAreNotLeadingZeros", "100.001", 10, 0, false, "100", "1", 3, 3, 2, 0, 1, kUntouched},
    {"OctalFraction", "17.0704", 8, 0, false, "15", "452", 2, 4, 1, 0, 1, kUntouched},
    {"BinaryFraction", "-101.0011", 2, 0, false, "5", "3", 3, 4, 2, 1, 1, kUntouched},
    {"HexMixedCaseFraction", "aB.0cD", 16, 0, false, "171", "205", 2, 3, 1, 0, 1, kUntouched},
    // At most 32 characters are read.
    {"ThirtyThreeDigitsReadThirtyTwo", "123456789012345678901234567890123", 10, 0, false,
     "12345678901234567890123456789012", "0", 32, 0, 0, 0, 0, kUntouched},
    {"ThirtyFourBitsReadThirtyTwo", "1" + Repeat('0', 31) + "11", 2, 0, false, "2147483648", "0", 32, 0, 0, 0, 0,
     kUntouched},
    {"ThirtyTwoHexDigitsFillAllBits", Repeat('F', 32), 16, 0, false, "340282366920938463463374607431768211455", "0", 32,
     0, 0, 0, 0, kUntouched},
    {"SignCountsAmongThe32", "-" + Repeat('1', 32), 2, 0, false, "2147483647", "0", 31, 0, 0, 1, 0, kUntouched},
    {"PointBeyond32IsNotRead", Repeat('1', 32) + ".5", 10, 0, false, "11111111111111111111111111111111", "0", 32, 0, 0,
     0, 0, kUntouched},
    {"FractionStopsAt32", "12345678901234567890.1234567890123456789", 10, 0, false, "12345678901234567890",
     "12345678901", 20, 11, 0, 0, 1, kUntouched},
    // Fraction cap: 19 digits, the 20th rounds the 19th.
    {"FractionCapRoundsUp", "0.1234567890123456789765432", 10, 0, false, "0", "1234567890123456790", 1, 19, 0, 0, 1,
     kUntouched},
    {"FractionCapRoundsDown", "0.1234567890123456789412345", 10, 0, false, "0", "1234567890123456789", 1, 19, 0, 0, 1,
     kUntouched},
    {"FractionCapNineteenDigitsKept", "7.0000000000000000001", 10, 0, false, "7", "1", 1, 19, 18, 0, 1, kUntouched},
    {"FractionCapRaisesLastZero", "0.00000000000000000005", 10, 0, false, "0", "1", 1, 19, 18, 0, 1, kUntouched},
    {"FractionCapHexLetterRoundsUp", "0.ABCDEF0123456789ABC8", 16, 0, false, "0", "50707717074440676743869", 1, 19, 0,
     0, 1, kUntouched},
    {"FractionCapOctalFourDoesNotRound", "0.12345670123456701234", 8, 0, false, "0", "23528931761549395", 1, 19, 0, 0,
     1, kUntouched},
    {"FractionCapOctalFiveRounds", "0.12345670123456701235", 8, 0, false, "0", "23528931761549396", 1, 19, 0, 0, 1,
     kUntouched},
    {"FractionCapBinaryNeverRounds", "0." + Repeat('1', 25), 2, 0, false, "0", "524287", 1, 19, 0, 0, 1, kUntouched},
    // A raise that carries through all 19 digits carries into the integer part.
    {"CarryIntoIntegerBase10", "0.99999999999999999995", 10, 0, false, "1", "0", 1, 19, 19, 0, 1, kUntouched},
    {"CarryIntoIntegerNine", "9.99999999999999999995", 10, 0, false, "10", "0", 1, 19, 19, 0, 1, kUntouched},
    {"CarryIntoIntegerNegativeNoDigits", "-.99999999999999999999", 10, 0, false, "1", "0", 0, 19, 19, 1, 1, kUntouched},
    {"CarryIntoIntegerBase16", "0." + Repeat('F', 19) + "8", 16, 0, false, "1", "0", 1, 19, 19, 0, 1, kUntouched},
    {"CarryIntoIntegerBase16Lower", "A." + Repeat('f', 19) + "f", 16, 0, false, "11", "0", 1, 19, 19, 0, 1, kUntouched},
    {"CarryIntoIntegerBase8", "7." + Repeat('7', 19) + "5", 8, 0, false, "8", "0", 1, 19, 19, 0, 1, kUntouched},
    // A raise that carries into the zeros after the point leaves fewer of them.
    {"CarryIntoLeadingZero", "0.09999999999999999995", 10, 0, false, "0", "1000000000000000000", 1, 19, 0, 0, 1,
     kUntouched},
    {"CarryIntoSecondLeadingZero", "0.00999999999999999996", 10, 0, false, "0", "100000000000000000", 1, 19, 1, 0, 1,
     kUntouched},
    {"CarryIntoLeadingZeroBase16", "0.0" + Repeat('F', 18) + "C", 16, 0, false, "0", "4722366482869645213696", 1, 19, 0,
     0, 1, kUntouched},
    // Operand cap: ArithPhase 19 with multiplication pending.
    {"OperandCapRoundsAndCarries", "123456789012345678951", 10, 3, true, "1234567890123456790", "0", 19, 0, 0, 0, 0, 2},
    {"OperandCapOffForDivision", "123456789012345678951", 10, 4, true, "123456789012345678951", "0", 21, 0, 0, 0, 0,
     kUntouched},
    {"OperandCapOffOutsideThePhase", "123456789012345678951", 10, 3, false, "123456789012345678951", "0", 21, 0, 0, 0,
     0, kUntouched},
    {"OperandCapSignCounts", "-1234567890123456789", 10, 3, true, "123456789012345679", "0", 18, 0, 0, 1, 0, 1},
    {"OperandCapNineteenCharactersKept", "1234567890123456789", 10, 3, true, "1234567890123456789", "0", 19, 0, 0, 0, 0,
     kUntouched},
    {"OperandCapRoundsDown", "12345678901234567894", 10, 3, true, "1234567890123456789", "0", 19, 0, 0, 0, 0, 1},
    {"OperandCapBinaryNeverRounds", Repeat('1', 21), 2, 3, true, "524287", "0", 19, 0, 0, 0, 0, 2},
    {"OperandCapOctalFiveRounds", "12345670123456701235", 8, 3, true, "23528931761549396", "0", 19, 0, 0, 0, 0, 1},
    {"OperandCapHexLetterRounds", "1000000000000000000A", 16, 3, true, "4722366482869645213697", "0", 19, 0, 0, 0, 0,
     1},
    // No validation: every byte is mapped and summed at its place.
    {"ColonReadsAsTen", "1:", 10, 0, false, "20", "0", 2, 0, 0, 0, 0, kUntouched},
    {"BlankReadsAsSixteen", "1 ", 10, 0, false, "26", "0", 2, 0, 0, 0, 0, kUntouched},
    {"DigitAboveBaseIsSummed", "19", 8, 0, false, "17", "0", 2, 0, 0, 0, 0, kUntouched},
    {"LetterInBase10IsSummed", "1A", 10, 0, false, "20", "0", 2, 0, 0, 0, 0, kUntouched},
    {"RaisedHexDigitGReadsSixteen", "G", 16, 0, false, "16", "0", 1, 0, 0, 0, 0, kUntouched},
};

// Makes gtest print a failing row by its name.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseTable : public NumberTextTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTable, Record) {
  const ParseCase& c = GetParam();
  // Leftovers of an earlier call that the parse must replace.
  Engine.PointEntered = 1;
  Engine.ParseCutCount = kUntouched;
  Engine.ParseBase = 99;
  // A stray high fraction word: the parse must clear the whole 128-bit run, not only the words it
  // fills.
  Engine.CurrentValue.FracWords[1] = 5;
  Engine.CurrentValue.FracDigits = 9;
  Engine.QuotientReg[3] = 42;
  Engine.PendingOp = c.pendingOp;
  // The operand cap applies only in its phase; rows without capPhase use phase 0.
  Engine.ArithPhase = c.capPhase ? kOperandCapPhase : 0;

  Parse(c.text.c_str(), c.base);

  const NumberRecord& v = Engine.CurrentValue;
  // Compared as decimal strings, so a failure prints a readable number.
  EXPECT_EQ(Decimal(ToWide(v.IntWords)), c.intWords);
  EXPECT_EQ(Decimal(ToWide(v.FracWords)), c.fracWords);
  EXPECT_EQ(v.IntDigits, c.intDigits);
  EXPECT_EQ(v.FracDigits, c.fracDigits);
  EXPECT_EQ(v.FracLeadingZeros, c.fracLeadingZeros);
  EXPECT_EQ(v.Negative, c.negative);
  EXPECT_EQ(Engine.PointEntered, c.pointEntered);
  EXPECT_EQ(Engine.ParseCutCount, c.parseCutCount);
  EXPECT_EQ(Engine.ParseBase, c.base);
  // The parse must leave QuotientReg zero, even after the stale 42 written above.
  EXPECT_EQ(ToWide(Engine.QuotientReg), 0u);
  EXPECT_EQ(Engine.IntegerOnlyAdd, 0u);
  // Parse sets CurrentBase before the call, so this checks that parsing does not change it.
  EXPECT_EQ(Engine.CurrentBase, c.base);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseTable, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ParseText = NumberTextTest;

// The mended carries are what a caller sees: the value shows as 1, not as a
// unit hidden among the fraction digits.
TEST_F(ParseText, CarriedFractionFormatsAsTheWholeNumber) {
  // The 20th digit, 5, raises the 19th; the carry runs through all nineteen 9's and into the
  // integer, so the fraction becomes 0 and no point is written.
  Parse("0.99999999999999999995", 10);
  FormatNumber();
  EXPECT_STREQ(NumText.FormatText, "1");
  Parse("-0.99999999999999999999", 10);
  FormatNumber();
  EXPECT_STREQ(NumText.FormatText, "-1");
  // The carry turns the fraction into 1 followed by 18 zeros and takes up the one leading zero, so
  // FracLeadingZeros is 0 and all 19 digits are written.
  Parse("0.09999999999999999995", 10);
  FormatNumber();
  EXPECT_STREQ(NumText.FormatText, "0.1000000000000000000");
}

// The text is consumed: characters become digit values, and the caps cut it.
TEST_F(ParseText, ConsumesTheTextInPlace) {
  // Digits are replaced in place by their values, with 'f' becoming 15, while the sign and the
  // point stay as characters.
  Parse("-1.f", 16);
  EXPECT_EQ(NumText.ParseText[0], '-');
  EXPECT_EQ(NumText.ParseText[1], 1);
  EXPECT_EQ(NumText.ParseText[2], '.');
  EXPECT_EQ(NumText.ParseText[3], 15);

  Engine.ArithPhase = kOperandCapPhase;
  Engine.PendingOp = kPendingMultiply;
  Parse("123456789012345678951", 10);
  // The operand cap ends the text after 19 characters by writing a terminator there.
  EXPECT_EQ(NumText.ParseText[19], 0);
  EXPECT_EQ(NumText.ParseText[18], 10);  // the raised "9", read as ten
}

// A text that fills the whole buffer without a terminator is read safely.
TEST_F(ParseText, UnterminatedBufferIsReadWithinBounds) {
  // Multiplication is pending in the operand cap's phase, so the operand cap is on for the first
  // read.
  Engine.ArithPhase = kOperandCapPhase;
  Engine.PendingOp = kPendingMultiply;
  // The whole buffer is filled with '1' and has no terminator, so only the caps end the read.
  std::memset(NumText.ParseText, '1', kTextCapacity);
  Engine.CurrentBase = 10;
  ParseNumberText();
  EXPECT_EQ(Decimal(ToWide(Engine.CurrentValue.IntWords)), "1111111111111111111");
  // 19 characters are kept, and every other character in the buffer counts as cut.
  EXPECT_EQ(Engine.ParseCutCount, kTextCapacity - 19);

  // After the reset the operand cap is off, so the fraction cap cuts the second read: 5 integer
  // ones, the point, then 19 of the remaining ones.
  ResetNumTextState();
  std::memset(NumText.ParseText, '1', kTextCapacity);
  NumText.ParseText[5] = '.';
  ParseNumberText();
  EXPECT_EQ(Decimal(ToWide(Engine.CurrentValue.IntWords)), "11111");
  EXPECT_EQ(Decimal(ToWide(Engine.CurrentValue.FracWords)), "1111111111111111111");
}

}  // namespace
}  // namespace kestrune::testing
