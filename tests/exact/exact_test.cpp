// Exact + - x / and powers through their texts, as the keys run them: the
// first operand read and taken, the second read, AlignOperands, the operation.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "engine/exact.h"
#include "numtext/numtext.h"
#include "numtext/state.h"
#include "tests/exact/run_op.h"

using namespace kestrune;
using kestrune::test::RunOp;

namespace {

// One operation given as two typed operands in a base. Rows are named for gtest, so names must
// stay unique within a table.
struct OpRow {
  const char* name;
  Word base;
  const char* a;
  char op;
  const char* b;
  const char* shown;  // DisplayText, or "out of range"
};

std::string RowName(const ::testing::TestParamInfo<OpRow>& info) { return info.param.name; }

// Lets a failing parameter print as the operation it stands for.
void PrintTo(const OpRow& row, std::ostream* os) {
  *os << "base " << row.base << ": " << row.a << " " << row.op << " " << row.b;
}

class ExactOp : public ::testing::TestWithParam<OpRow> {};

TEST_P(ExactOp, Shows) {
  const OpRow& row = GetParam();
  EXPECT_EQ(RunOp(row.base, row.a, row.op, row.b), row.shown)
      << "base " << row.base << ": " << row.a << " " << row.op << " " << row.b;
}

const OpRow kAdd[] = {
    {"FractionCarries", 10, "0.7", '+', "0.5", "1.2"},
    {"LeadingZeroCarries", 10, "0.05", '+', "0.05", "0.10"},
    {"OneSideFraction", 10, "1", '+', "0.05", "1.05"},
    {"SmallFractionSide", 10, "2", '+', "0.005", "2.005"},
    {"WidthsDiffer", 10, "0.5", '+', "0.25", "0.75"},
    {"CarryOverTwoDigits", 10, "0.95", '+', "0.06", "1.01"},
    {"ZeroFractionVanishes", 10, "1.05", '+', "0.95", "2"},
    {"MixedSignsKeepZerosAfterPoint", 10, "5712.662", '+', "-37.658", "5675.004"},
    {"BothNegative", 10, "-300", '+', "-6.0788", "-306.0788"},
    {"OppositesFirstPositive", 10, "5", '+', "-5", "0"},
    {"OppositesFirstNegativeGiveMinusZero", 10, "-5", '+', "5", "-0"},
    {"NegativeSecondLarger", 10, "3", '+', "-5", "-2"},
    {"NegativeFirstLarger", 10, "-5", '+', "3", "-2"},
    {"NegativeFirstSmaller", 10, "-3", '+', "5", "2"},
    {"ZeroFractionSecondWider", 10, "0.5", '+', "7.00", "7.5"},
    {"ZeroFractionFirstWider", 10, "7.00", '+', "0.5", "7.5"},
    {"ZeroFractionSmallerWider", 10, "5.5", '+', "0.000", "5.5"},
    {"Base16SeventeenDigits", 16, "0.FFFFFFFFFFFFFFFFF", '+', "0.1", "1.0FFFFFFFFFFFFFFFF"},
    {"Base16NineteenDigits", 16, "0.123456789ABCDEF0123", '+', "0.F", "1.023456789ABCDEF0123"},
    {"Base2Carry", 2, "0.1", '+', "0.1", "1"},
    {"Base8Carry", 8, "7.7", '+', "0.1", "10"},
    {"OperandRaisedIntoItsInteger", 10, "0.99999999999999999995", '+', "1", "2"},
    {"IntegerPast128Bits", 16, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", '+', "1", "out of range"},
};
INSTANTIATE_TEST_SUITE_P(Add, ExactOp, ::testing::ValuesIn(kAdd), RowName);

// A negative operand turns the subtraction into an addition (0.5 - -0.7 = 1.2), and a larger
// second operand gives a negative result (5 - 12 = -7). Zeros after the point are kept: 1.001 -
// 0.995 shows 0.006. Equal operands show 0, even when both are negative.
const OpRow kSubtract[] = {
    {"Borrow", 10, "5.1", '-', "4.95", "0.15"},
    {"BorrowKeepsZerosAfterPoint", 10, "1.001", '-', "0.995", "0.006"},
    {"NoBorrowZerosAfterPoint", 10, "0.3", '-', "0.25", "0.05"},
    {"WholeSwapped", 10, "5", '-', "12", "-7"},
    {"NegativesFirstLarger", 10, "-5", '-', "-3", "-2"},
    {"NegativesFirstSmaller", 10, "-3", '-', "-5", "2"},
    {"EqualFractions", 10, "0.5", '-', "0.5", "0"},
    {"EqualWhole", 10, "3", '-', "3", "0"},
    {"EqualNegatives", 10, "-5", '-', "-5", "0"},
    {"NegativeSecondGoesToAdd", 10, "0.5", '-', "-0.7", "1.2"},
    {"NegativeFirstGoesToAdd", 10, "-0.5", '-', "0.7", "-1.2"},
    {"LeadingZerosKept", 10, "1.05", '-', "1", "0.05"},
    {"TrailingZeroEqual", 10, "5.5", '-', "5.50", "0"},
    {"TrailingZeroEqualOtherWay", 10, "5.50", '-', "5.5", "0"},
    {"ZeroFractionWider", 10, "-0.5", '-', "7.00", "-7.5"},
    {"Base16NineteenDigitsBorrow", 16, "1.0000000000000000001", '-', "0.F", "0.1000000000000000001"},
    {"Base16SeventeenDigitsBorrow", 16, "0.1", '-', "0.00000000000000001", "0.0FFFFFFFFFFFFFFFF"},
    {"TopBitSetIsNotNegative", 16, "80000000000000000000000000000005", '-', "1", "80000000000000000000000000000004"},
};
INSTANTIATE_TEST_SUITE_P(Subtract, ExactOp, ::testing::ValuesIn(kSubtract), RowName);

// Products use every digit of both operands as one whole number and place the point by the sum of
// the fraction widths. So 0.25 x 0.4 is 0.100, shown as 0.1 after tidying. Past 19 fraction digits
// the 20th rounds the 19th: 0.3333333333 squared, 0.11111111108888888889, shows ...8889. -3 x 0
// keeps its sign as -0.
const OpRow kMultiply[] = {
    {"Whole", 10, "6", 'x', "7", "42"},
    {"WholeNegatives", 10, "-3", 'x', "-4", "12"},
    {"WholeWide", 10, "9999999999999999999", 'x', "9999999999999999", "99999999999999989990000000000000001"},
    {"WholeSecondPast64Bits", 10, "3", 'x', "18446744073709551617", "55340232221128654851"},
    {"WholeNegativeZeroKeepsSign", 10, "-3", 'x', "0", "-0"},
    {"WholePast128Bits", 10, "1000000000000000000000000", 'x', "1000000000000000", "out of range"},
    {"WholeJustFits", 16, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", 'x', "1", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
    {"WholeBase16Past128Bits", 16, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", 'x', "2", "out of range"},
    {"Fractions", 10, "1.5", 'x', "1.5", "2.25"},
    {"TrailingZerosTidied", 10, "0.25", 'x', "0.4", "0.1"},
    {"ZerosAfterPoint", 10, "-0.5", 'x', "0.01", "-0.005"},
    {"FractionTimesZero", 10, "0.5", 'x', "0", "0"},
    {"TinyProduct", 10, "0.0001", 'x', "0.0001", "0.00000001"},
    {"NegativeFractions", 10, "-0.05", 'x', "-0.05", "0.0025"},
    {"SignsDiffer", 10, "12.5", 'x', "-0.2", "-2.5"},
    {"Base16", 16, "A.8", 'x', "2", "15"},
    {"ZeroFractionOperand", 10, "7.00", 'x', "1.5", "10.5"},
    {"EveryDigitOfAFactorCounts", 10, "123456789012345678.95", 'x', "1.5", "185185183518518518.425"},
    {"WideFactorKeepsItsIntegerDigits", 10, "123456789012345678901234.5", 'x', "0.5", "61728394506172839450617.25"},
    {"LongFractionTakenWhole", 10, "0.1234567890123456789", 'x', "2", "0.2469135780246913578"},
    {"FractionPast128Bits", 10, "1000000000000000000000000.5", 'x', "1000000000000000", "out of range"},
    {"Base16JoinedPast128Bits", 16, "FFFFFFFFFFFFFFF.FFF", 'x', "FFFFFFFFFFFFFFF.F",
     "FFFFFFFFFFFFFFFEFF000000000000.0001"},
    {"ProductFractionPastNineteen", 10, "0.123456789", 'x', "0.0000000001234567", "0.0000000000152415678"},
    {"ProductTwentiethDigitRounds", 10, "0.3333333333", 'x', "0.3333333333", "0.1111111110888888889"},
    {"ProductRaiseCarriesIntoInteger", 10, "0.99999999995", 'x', "1.00000000005", "1"},
};
INSTANTIATE_TEST_SUITE_P(Multiply, ExactOp, ::testing::ValuesIn(kMultiply), RowName);

// Quotients follow DivWord's rules: 19 digits, the 19th raised when more digits follow, trailing
// zeros tidied. The operands' fraction widths only move the point: 7 / 0.5 is 70 / 5 = 14, and
// 0.001 / 0.5 is 0.002. Any zero divisor, even 0 / 0.0, is out of range.
const OpRow kDivide[] = {
    {"Whole", 10, "7", '/', "2", "3.5"},
    {"OneThirdRaised", 10, "1", '/', "3", "0.3333333333333333334"},
    {"TwoThirds", 10, "2", '/', "3", "0.6666666666666666667"},
    {"TwentyTwoSevenths", 10, "22", '/', "7", "3.1428571428571428572"},
    {"NegativeDivisor", 10, "7", '/', "-2", "-3.5"},
    {"DivisorFractionLonger", 10, "7", '/', "0.5", "14"},
    {"LargeDividend", 10, "1234567890", '/', "0.5", "2469135780"},
    {"PointMovesLeft", 10, "0.001", '/', "0.5", "0.002"},
    {"PointMovesLeftNegative", 10, "-0.05", '/', "10", "-0.005"},
    {"QuotientRaisedWhateverTheWidths", 10, "0.1", '/', "3", "0.0333333333333333334"},
    {"ByThousandth", 10, "100", '/', "0.001", "100000"},
    {"Base8", 8, "7", '/', "2", "3.4"},
    {"Base16", 16, "FF", '/', "3", "55"},
    {"Base16OneThird", 16, "1", '/', "3", "0.5555555555555555556"},
    {"Base2OneThird", 2, "1", '/', "11", "0.0101010101010101011"},
    {"ZeroDividend", 10, "0", '/', "5", "0"},
    {"NineZerosStay", 10, "1", '/', "2000000000", "0.0000000005"},
    {"ZeroFractionDividend", 10, "7.00", '/', "2", "3.5"},
    {"JoinedDivisorPast32Bits", 10, "100", '/', "665568.8829", "0.0001502474087494634"},
    {"JoinedDivisorNineteenCharacters", 10, "1", '/', "1.00000000000000001", "0.9999999999999999901"},
    {"Base2TidiedAtThePoint", 2, "10000000001", '/', "100000000000", "0.10000000001"},
    {"RaiseBeforeTidying", 10, "1000000000", '/', "3333333333", "0.3000000000300000001"},
    {"Base2RaiseCarriesIntoInteger", 2, "11111111111111111111", '/', "100000000000000000000", "1"},
    {"Base16FractionWordOne", 16, "1", '/', "0.10000000000000000", "10"},
    {"ScaledDividendPast128Bits", 10, "1000000000000000000000000000000", '/', "1.00000000000000001",
     "999999999999999990000000000000.0001"},
    {"QuotientPast128Bits", 10, "10000000000000000000000000000000", '/', "0.0000000000000000001", "out of range"},
    {"ByZero", 10, "5", '/', "0", "out of range"},
    {"NegativeByZero", 10, "-5", '/', "0", "out of range"},
    {"FractionByZero", 10, "5.5", '/', "0", "out of range"},
    {"ZeroByZero", 10, "0", '/', "0.0", "out of range"},
};
INSTANTIATE_TEST_SUITE_P(Divide, ExactOp, ::testing::ValuesIn(kDivide), RowName);

// The exponent is taken as a whole number, and a negative one gives a reciprocal under the
// quotient rules, so 3^-1 ends in 4. 2^-200 shows only the raised 19th digit, since all 19 digits
// are zero before it. 10^38 fits under 2^128 (about 3.4e38) but 10^39 does not. 1 to 4294967296 is
// 1, while 2 to it is out of range.
const OpRow kPower[] = {
    {"TwoToTen", 10, "2", '^', "10", "1024"},
    {"ExponentZero", 10, "3", '^', "0", "1"},
    {"ZeroToZero", 10, "0", '^', "0", "1"},
    {"ZeroToFive", 10, "0", '^', "5", "0"},
    {"TenToThirtyEight", 10, "10", '^', "38", "100000000000000000000000000000000000000"},
    {"TenToThirtyNine", 10, "10", '^', "39", "out of range"},
    {"TwoTo127", 10, "2", '^', "127", "170141183460469231731687303715884105728"},
    {"TwoTo128", 10, "2", '^', "128", "out of range"},
    {"BaseTakenWhole", 10, "4294967297", '^', "2", "18446744082299486209"},
    {"Base16Square", 16, "FFFFFFFFFFFFFFFF", '^', "2", "FFFFFFFFFFFFFFFE0000000000000001"},
    {"NegativeOdd", 10, "-2", '^', "3", "-8"},
    {"NegativeEven", 10, "-2", '^', "2", "4"},
    {"NegativeExponent", 10, "2", '^', "-3", "0.125"},
    {"NegativeBaseNegativeExponent", 10, "-2", '^', "-3", "-0.125"},
    {"ReciprocalRaised", 10, "3", '^', "-1", "0.3333333333333333334"},
    {"ReciprocalNineZeros", 10, "10", '^', "-10", "0.0000000001"},
    {"ReciprocalPast128Bits", 10, "2", '^', "-200", "0.0000000000000000001"},
    {"ZeroToNegative", 10, "0", '^', "-1", "out of range"},
    {"OneToLargestWord", 10, "1", '^', "4294967295", "1"},
    {"MinusOneToLargestWord", 10, "-1", '^', "4294967295", "-1"},
    {"ExponentTakenWhole", 10, "2", '^', "4294967296", "out of range"},
    {"OneToWideExponent", 10, "1", '^', "4294967296", "1"},
    {"TwoToLargestWord", 10, "2", '^', "4294967295", "out of range"},
};
INSTANTIATE_TEST_SUITE_P(Power, ExactOp, ::testing::ValuesIn(kPower), RowName);

// Each test starts from a fresh base-10 calculator. Tests that need another base set CurrentBase
// before entering their operands.
class ExactFixture : public ::testing::Test {
 protected:
  void SetUp() override { test::FreshCalculator(10); }

  // Enter(a) as the first operand, Enter(b) as the second.
  void Operands(const char* a, const char* b) {
    test::Enter(a);
    // The first entry's texts and value are saved as the operand, because entering b replaces the
    // current texts and value.
    std::strcpy(Engine.OperandIntText, Engine.CurrentIntText);
    std::strcpy(Engine.OperandFracText, Engine.CurrentFracText);
    Engine.OperandValue = Engine.CurrentValue;
    test::Enter(b);
  }
};

// With 3 + 5.5, AlignOperands puts the larger magnitude first by swapping the values, texts and
// sign flags. WorkA then holds 5 and fraction 5, and WorkB holds 3.
TEST_F(ExactFixture, AlignSwapsTheSmallerFirstOperand) {
  Operands("3", "5.5");
  Engine.PendingOp = kPendingAdd;
  AlignOperands();
  EXPECT_EQ(Engine.OperandValue.IntWords[3], 5u);
  EXPECT_EQ(Engine.CurrentValue.IntWords[3], 3u);
  EXPECT_EQ(Engine.OpContext.SignA, 0u);
  EXPECT_STREQ(Engine.OperandIntText, "5");
  EXPECT_STREQ(Engine.OperandFracText, "5");
  EXPECT_STREQ(Engine.CurrentIntText, "3");
  EXPECT_EQ(Engine.WorkA.IntWords[3], 5u);
  EXPECT_EQ(Engine.WorkA.FracWords[3], 5u);
  EXPECT_EQ(Engine.WorkB.IntWords[3], 3u);
}

// -2.5 and 2.50 have equal magnitudes, so no swap happens: OperandValue stays negative, and both
// SignA and SignB end as 1 for this subtraction.
TEST_F(ExactFixture, AlignKeepsEqualMagnitudesInOrder) {
  Operands("-2.5", "2.50");
  Engine.PendingOp = kPendingSubtract;
  AlignOperands();
  EXPECT_EQ(Engine.OpContext.SignA, 1u);
  EXPECT_EQ(Engine.OpContext.SignB, 1u);
  EXPECT_EQ(Engine.OperandValue.Negative, 1u);
}

// 0.5 is scaled to 50 to match the two digits of 0.25, and the common width 2 goes into both
// OperandValue.FracDigits and OperandFracLength.
TEST_F(ExactFixture, AlignScalesTheNarrowerFraction) {
  Operands("0.5", "0.25");
  Engine.PendingOp = kPendingAdd;
  AlignOperands();
  EXPECT_EQ(Engine.WorkA.FracWords[3], 50u);
  EXPECT_EQ(Engine.WorkB.FracWords[3], 25u);
  EXPECT_EQ(Engine.OperandValue.FracDigits, 2u);
  EXPECT_EQ(Engine.OperandFracLength, 2u);
}

TEST_F(ExactFixture, AlignScalesBase16FractionsPastSixtyFourBits) {
  Engine.CurrentBase = 16;
  Operands("0.1", "0.0000000000000000001");
  Engine.PendingOp = kPendingAdd;
  AlignOperands();
  // 1 * 16^18 = 2^72: word 1 of the fraction.
  EXPECT_EQ(Engine.WorkA.FracWords[0], 0u);
  EXPECT_EQ(Engine.WorkA.FracWords[1], 0x100u);
  EXPECT_EQ(Engine.WorkA.FracWords[2], 0u);
  EXPECT_EQ(Engine.WorkA.FracWords[3], 0u);
  // The common width is the longer operand's 19 digits, so 0.1 is scaled by 16^18 to match.
  EXPECT_EQ(Engine.OperandFracLength, 19u);
}

// For a product the operands keep their own widths and order: 2 stays 2 and 0.25 stays 25.
TEST_F(ExactFixture, AlignLeavesProductOperandsAlone) {
  Operands("2", "0.25");
  Engine.PendingOp = kPendingMultiply;
  AlignOperands();
  EXPECT_EQ(Engine.OperandValue.IntWords[3], 2u);
  EXPECT_EQ(Engine.CurrentValue.FracWords[3], 25u);
  EXPECT_EQ(Engine.WorkB.FracWords[3], 25u);
}

// FractionCarry takes OperandFracLength as the point's position. For this subtraction it borrows
// one from WorkA's integer and adds 10^2 to its fraction: 5 and 10 become 4 and 110. For the
// addition, a fraction of 345 at width 2 carries 3, so 1 becomes 4 and 45 remains.
TEST_F(ExactFixture, FractionCarryBorrowsAndCarries) {
  Engine.OperandFracLength = 2;
  Engine.WorkA.IntWords[3] = 5;
  Engine.WorkA.FracWords[3] = 10;
  Engine.PendingOp = kPendingSubtract;
  FractionCarry();
  EXPECT_EQ(Engine.WorkA.IntWords[3], 4u);
  EXPECT_EQ(Engine.WorkA.FracWords[3], 110u);

  Engine.PendingOp = kPendingAdd;
  Engine.CurrentValue.IntWords[3] = 1;
  Engine.CurrentValue.FracWords[3] = 345;
  FractionCarry();
  EXPECT_EQ(Engine.CurrentValue.IntWords[3], 4u);
  EXPECT_EQ(Engine.CurrentValue.FracWords[3], 45u);
  EXPECT_EQ(Engine.OutOfRange, 0u);
}

// A fraction of 12 at width 1 carries 1 into an integer half of all ones, which overflows, so
// OutOfRange is set.
TEST_F(ExactFixture, FractionCarryPast128BitsIsOutOfRange) {
  Engine.OperandFracLength = 1;
  Engine.PendingOp = kPendingAdd;
  for (Word& w : Engine.CurrentValue.IntWords) w = 0xFFFFFFFFu;
  Engine.CurrentValue.FracWords[3] = 12;
  FractionCarry();
  EXPECT_EQ(Engine.OutOfRange, 1u);
}

TEST_F(ExactFixture, SumRecordAgreesWithItsText) {
  // The record left for the memory keys reads back as the text shows it.
  Operands("0.05", "0.006");
  Engine.PendingOp = kPendingAdd;
  AlignOperands();
  // 0.05 + 0.006 aligns to 50 + 6 = 56 at three digits, one of them the zero after the point.
  // HandOverGuard must be 0 once the result is written.
  WriteExactResult(ExactAdd());
  EXPECT_STREQ(NumText.DisplayText, "0.056");
  EXPECT_EQ(Engine.CurrentValue.FracWords[3], 56u);
  EXPECT_EQ(Engine.CurrentValue.FracDigits, 3u);
  EXPECT_EQ(Engine.CurrentValue.FracLeadingZeros, 1u);
  EXPECT_EQ(Engine.HandOverGuard, 0u);
}

// With operands of different signs the subtraction becomes an addition: -4 - 3 shows -7 and leaves
// PendingOp at 1. A direct subtraction such as 4 - 3 ends with PendingOp 0.
TEST_F(ExactFixture, SubtractLeavesNoPendingOperator) {
  Operands("-4", "3");
  Engine.PendingOp = kPendingSubtract;
  AlignOperands();
  WriteExactResult(ExactSubtract());
  EXPECT_STREQ(NumText.DisplayText, "-7");
  EXPECT_EQ(Engine.HandOverGuard, 0u);
  EXPECT_EQ(Engine.PendingOp, 1u);  // handed over to the addition, which leaves it
  Operands("4", "3");
  Engine.PendingOp = kPendingSubtract;
  AlignOperands();
  WriteExactResult(ExactSubtract());
  EXPECT_EQ(Engine.PendingOp, 0u);
}

// Divisors wider than one word, in the integer or the fraction part, follow the same 19-digit
// rules. 1 / 3000000000 is nine zeros, then threes, with the 19th digit raised to 4. 4294967295 /
// 4294967295 is exactly 1.
TEST_F(ExactFixture, WideDivisorIsDividedExactly) {
  struct Row {
    const char* dividend;
    const char* divisor;
    const char* quotient;
  };
  const Row rows[] = {
      {"7", "8000000000", "0.000000000875"},  // integer word 2: 8000000000 > 2^32
      {"5", "5000000000", "0.000000001"},
      {"1", "3000000000", "0.0000000003333333334"},              // one word; the nine zeros stay
      {"5", "0.12345678901", "40.5000003652695032944"},          // fraction word 2
      {"-1", "99999999999999999999", "-0.0000000000000000001"},  // all but the raise is zero
      {"123456789012345678901234567890", "98765432109876543210", "1249999988.6093750001548828124"},
      {"4294967295", "4294967295", "1"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(test::RunOp(10, row.dividend, '/', row.divisor), row.quotient) << row.dividend << " / " << row.divisor;
  }
}

// With ReciprocalPending set, 1 / 2000000000 still keeps the 5 after nine zeros, as an ordinary
// quotient does.
TEST_F(ExactFixture, ReciprocalKeepsADigitAfterNineZeros) {
  Operands("1", "2000000000");
  NumText.ReciprocalPending = 1;
  Engine.PendingOp = kPendingDivide;
  AlignOperands();
  WriteExactResult(ExactDivide());
  EXPECT_STREQ(NumText.DisplayText, "0.0000000005");
}

TEST_F(ExactFixture, ScaledMulDivSquaresOnItsOwn) {
  // The x^2 key: both operands the entry, no alignment before.
  test::Enter("-1.5");
  Engine.OperandValue = Engine.CurrentValue;
  Engine.PendingOp = kPendingMultiply;
  // OutOfRange starts at 1 so the test shows that ScaledMulDiv clears it. ArithPhase must be back
  // at 0 and FirstFracCount at 2 afterwards.
  Engine.OutOfRange = 1;
  WriteExactResult(ScaledMulDiv());
  EXPECT_STREQ(NumText.DisplayText, "2.25");
  EXPECT_EQ(Engine.OutOfRange, 0u);
  EXPECT_EQ(Engine.ArithPhase, 0u);
  EXPECT_EQ(Engine.OpContext.FirstFracCount, 2u);
}

// An overflow puts kOutOfRangeText in both the display and format texts and leaves CurrentValue's
// integer half all zero.
TEST_F(ExactFixture, OutOfRangeLeavesZeroAndTheMessage) {
  Engine.CurrentBase = 16;
  Operands("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "2");
  Engine.PendingOp = kPendingMultiply;
  AlignOperands();
  WriteExactResult(ExactMultiply());
  EXPECT_EQ(Engine.OutOfRange, 1u);
  EXPECT_STREQ(NumText.DisplayText, kOutOfRangeText);
  EXPECT_STREQ(NumText.FormatText, kOutOfRangeText);
  for (Word w : Engine.CurrentValue.IntWords) EXPECT_EQ(w, 0u);

  // The next operation starts afresh.
  Operands("2", "3");
  Engine.PendingOp = kPendingAdd;
  AlignOperands();
  WriteExactResult(ExactAdd());
  EXPECT_EQ(Engine.OutOfRange, 0u);
  EXPECT_STREQ(NumText.DisplayText, "5");
}

// For bases 2 to 40 and exponents 0 to 130, IntegerPower must match repeated multiplication in 128
// bits and report out of range from the first overflowing exponent on. p is multiplied only after
// each check, so at exponent n it holds x^n. over latches once x^(n+1) exceeds 2^128 - 1.
TEST(IntegerPowerSteps, SquareAndMultiplyAgreesWithRepeatedMultiplication) {
  using U128 = unsigned __int128;
  for (unsigned x = 2; x <= 40; ++x) {
    U128 p = 1;
    bool over = false;
    for (unsigned n = 0; n <= 130; ++n) {
      // Each case starts from a fresh calculator, so nothing left by the previous power carries
      // over.
      test::FreshCalculator(16);
      Engine.OperandValue.IntWords[3] = x;
      Engine.CurrentValue.IntWords[3] = n;
      WriteExactResult(IntegerPower());
      ASSERT_EQ(Engine.OutOfRange, over ? 1u : 0u) << x << "^" << n;
      if (!over) {
        U128 got = 0;
        // The four words are read most significant first, 32 bits each, to rebuild the 128-bit
        // result.
        for (Word w : Engine.CurrentValue.IntWords) got = (got << 32) | w;
        ASSERT_TRUE(got == p) << x << "^" << n;
      }
      over = over || __builtin_mul_overflow(p, U128{x}, &p);
    }
  }
}

}  // namespace
