/*
 * Tests the engine's word-level primitives on runs of 32-bit Words and on the shared Engine
 * record: zeroing, copying, unsigned comparison, addition and subtraction of the integer and
 * fraction halves, a 64-bit multiply, and word division with its fraction digits. Values go in and
 * out through wide::Store and wide::Load, which move a 128-bit number to and from a four-word run.
 * AddWide, SubtractWide, MulWord and DivWord take no arguments: they read WorkA and WorkB and
 * write CurrentValue, ProductReg or QuotientReg. Each test begins with ResetEngineState, so
 * registers left by one test cannot pass another.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <cstring>

#include "engine/primitives.h"
#include "engine/wide.h"

using namespace kestrune;

namespace {

using U128 = unsigned __int128;

void Put(Word* run, U128 v) { wide::Store(run, v); }
U128 Get(const Word* run) { return wide::Load(run); }

class Primitives : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineState(); }
};

}  // namespace

TEST_F(Primitives, ZeroAndCopyTouchOnlyTheirCount) {
  Word run[6] = {1, 2, 3, 4, 5, 6};
  ZeroWords(run + 1, 3);
  EXPECT_EQ(run[0], 1u);
  EXPECT_EQ(run[1] | run[2] | run[3], 0u);
  EXPECT_EQ(run[4], 5u);
  Word to[4] = {9, 9, 9, 9};
  const Word from[4] = {7, 8, 10, 11};
  CopyWords(to, from, 3);
  EXPECT_EQ(to[0], 7u);
  EXPECT_EQ(to[2], 10u);
  EXPECT_EQ(to[3], 9u);
}

TEST_F(Primitives, CompareWordsIsUnsignedAndMostSignificantFirst) {
  struct Row {
    const char* name;
    Word a[4];
    Word b[4];
    Word expected;
  };
  // CompareWords returns 0 for equal runs, 1 when the first is greater and 2 when the second is.
  // Index 0 is the most significant word, and words compare unsigned, so 0x80000000 beats
  // 0x7FFFFFFF followed by all ones.
  const Row rows[] = {
      {"top bit is greater", {0x80000000u, 0, 0, 0}, {0x7FFFFFFFu, 0xFFFFFFFFu, 0, 0}, 1},
      {"last word decides", {1, 2, 3, 4}, {1, 2, 3, 5}, 2},
      {"equal", {1, 2, 3, 4}, {1, 2, 3, 4}, 0},
      {"first word beats later", {2, 0, 0, 0}, {1, 9, 9, 9}, 1},
  };
  for (const Row& r : rows) {
    Word a[4], b[4];
    CopyWords(a, r.a, 4);
    CopyWords(b, r.b, 4);
    EXPECT_EQ(CompareWords(a, b, 4), r.expected) << r.name;
    // A second call must give the same answer, so comparing leaves both runs as they were.
    EXPECT_EQ(CompareWords(a, b, 4), r.expected) << r.name << " (unchanged runs)";
  }
}

// AddWide sums WorkA and WorkB into CurrentValue half by half: integers 3+4 give 7 and fractions
// 7+5 give 12.
TEST_F(Primitives, AddWideKeepsTheHalvesApart) {
  Put(Engine.WorkA.IntWords, 3);
  Put(Engine.WorkB.IntWords, 4);
  Put(Engine.WorkA.FracWords, 7);
  Put(Engine.WorkB.FracWords, 5);
  AddWide();
  EXPECT_EQ(Get(Engine.CurrentValue.IntWords), 7u);
  EXPECT_EQ(Get(Engine.CurrentValue.FracWords), 12u);

  // A fraction carry past 128 bits does not reach the integer half.
  Put(Engine.WorkA.FracWords, ~U128(0));
  Put(Engine.WorkB.FracWords, 2);
  AddWide();
  // (2^128 - 1) + 2 wraps to 1 in the fraction half, while the integer half stays 7.
  EXPECT_EQ(Get(Engine.CurrentValue.FracWords), 1u);
  EXPECT_EQ(Get(Engine.CurrentValue.IntWords), 7u);

  // With IntegerOnlyAdd set, CurrentValue's fraction half keeps what it held, here 99.
  Engine.IntegerOnlyAdd = 1;
  Put(Engine.CurrentValue.FracWords, 99);
  AddWide();
  EXPECT_EQ(Get(Engine.CurrentValue.FracWords), 99u);
}

// When WorkA is smaller (3 - 5), SubtractWide swaps WorkA and WorkB and subtracts again, giving 2
// with WorkA now 5 and WorkB 3.
TEST_F(Primitives, SubtractWideRetriesTheOtherWayRound) {
  Put(Engine.OperandValue.IntWords, 3);
  Put(Engine.WorkA.IntWords, 3);
  Put(Engine.WorkB.IntWords, 5);
  SubtractWide();
  EXPECT_EQ(Get(Engine.CurrentValue.IntWords), 2u);
  EXPECT_EQ(Get(Engine.WorkA.IntWords), 5u);
  EXPECT_EQ(Get(Engine.WorkB.IntWords), 3u);

  // A difference with its top bit set is not taken for a negative one.
  ResetEngineState();
  // 2^127 + 5 minus 1 gives 2^127 + 4. The set top bit is read as magnitude, so no swap happens
  // and WorkB keeps 1.
  Put(Engine.OperandValue.IntWords, (U128(1) << 127) + 5);
  Put(Engine.WorkA.IntWords, (U128(1) << 127) + 5);
  Put(Engine.WorkB.IntWords, 1);
  SubtractWide();
  EXPECT_TRUE(Get(Engine.CurrentValue.IntWords) == (U128(1) << 127) + 4);
  EXPECT_EQ(Get(Engine.WorkB.IntWords), 1u);

  // No borrow between the halves.
  ResetEngineState();
  Put(Engine.WorkA.IntWords, 5);
  Put(Engine.WorkA.FracWords, 1);
  Put(Engine.WorkB.IntWords, 2);
  Put(Engine.WorkB.FracWords, 3);
  SubtractWide();
  EXPECT_EQ(Get(Engine.CurrentValue.IntWords), 3u);
  // The fraction 1 - 3 wraps to 2^128 - 2, while the integer half is simply 5 - 2 = 3.
  EXPECT_EQ(Get(Engine.CurrentValue.FracWords), ~U128(0) - 1);
}

// MulWord multiplies WorkA's integer half by the low 64 bits of WorkB's and keeps the low 128 bits
// in ProductReg. (2^64-1)^2 = 2^128 - 2^65 + 1 fits, 2^100 times 2^40 wraps to 0, and 0xDEAD in
// the high words has no effect.
TEST_F(Primitives, MulWordUsesTheLowSixtyFourBitsOfTheMultiplier) {
  struct Row {
    const char* name;
    U128 a;
    U128 m;
    U128 expected;
  };
  const U128 max64 = ~std::uint64_t{0};
  const Row rows[] = {
      {"full 64x64", max64, max64, (U128(1) << 127) * 2 - (U128(1) << 65) + 1},
      {"lost above 128 bits", U128(1) << 100, U128(1) << 40, 0},
      {"high multiplier words ignored", 12345, (U128(0xDEAD) << 64) | 1000, 12345000},
      {"128x32", ~U128(0) / 3, 3, ~U128(0)},
  };
  for (const Row& r : rows) {
    Put(Engine.WorkA.IntWords, r.a);
    Put(Engine.WorkB.IntWords, r.m);
    MulWord();
    EXPECT_TRUE(Get(Engine.ProductReg) == r.expected) << r.name;
  }
}

// With QuotientOnly set, DivWord stores the integer quotient in QuotientReg and returns the
// remainder: 255 / 16 gives 15 remainder 15.
TEST_F(Primitives, DivWordIntegerQuotient) {
  Engine.OpContext.QuotientOnly = 1;
  Put(Engine.WorkA.IntWords, 255);
  Put(Engine.WorkB.IntWords, 16);
  EXPECT_EQ(DivWord(), 15u);
  EXPECT_EQ(Get(Engine.QuotientReg), 15u);

  const U128 big = (U128(0xFEDCBA9876543210ull) << 64) | 0x0123456789ABCDEFull;
  Put(Engine.WorkA.IntWords, big);
  // A divisor just under 2^32 checks division across all four words against native 128-bit
  // arithmetic.
  Put(Engine.WorkB.IntWords, 0xFFFFFFFBu);
  EXPECT_EQ(DivWord(), static_cast<Word>(big % 0xFFFFFFFBu));
  EXPECT_TRUE(Get(Engine.QuotientReg) == big / 0xFFFFFFFBu);
}

// WorkB is left zero by the reset, so in both modes DivWord changes nothing: QuotientReg keeps 77
// and the fraction keeps 5.
TEST_F(Primitives, DivWordByZeroChangesNothing) {
  Put(Engine.QuotientReg, 77);
  Put(Engine.CurrentValue.FracWords, 5);
  Put(Engine.WorkA.IntWords, 100);
  for (Word only : {0u, 1u}) {
    Engine.OpContext.QuotientOnly = only;
    DivWord();
    EXPECT_EQ(Get(Engine.QuotientReg), 77u);
    EXPECT_EQ(Get(Engine.CurrentValue.FracWords), 5u);
  }
}

// Without QuotientOnly, a zero remainder writes no fraction: 8 / 2 gives 4, and CurrentValue keeps
// its fraction words 5 and digit count 1.
TEST_F(Primitives, DivWordExactQuotientMakesNoFraction) {
  Put(Engine.WorkA.IntWords, 8);
  Put(Engine.WorkB.IntWords, 2);
  Put(Engine.CurrentValue.FracWords, 5);
  Engine.CurrentValue.FracDigits = 1;
  EXPECT_EQ(DivWord(), 0u);
  EXPECT_EQ(Get(Engine.QuotientReg), 4u);
  EXPECT_EQ(Get(Engine.CurrentValue.FracWords), 5u);
  EXPECT_EQ(Engine.CurrentValue.FracDigits, 1u);
}

namespace {

// fracWords is the fraction's digits read as one integer, fracDigits their count, and
// fracLeadingZeros the zeros between the point and the first nonzero digit. So 1/8 is 125 with 3
// digits and none leading.
struct DivRow {
  const char* name;
  Word base;
  U128 dividend;
  Word divisor;
  U128 quotient;
  U128 fracWords;
  Word fracDigits;
  Word fracLeadingZeros;
};

std::string DivRowName(const ::testing::TestParamInfo<DivRow>& info) { return info.param.name; }

// Lets gtest print a failing row by its name instead of its raw bytes.
void PrintTo(const DivRow& row, std::ostream* os) { *os << row.name; }

class DivWordFraction : public ::testing::TestWithParam<DivRow> {};

// Each row checks that fraction-mode DivWord writes the quotient and CurrentValue's fraction
// fields, keeps CurrentValue's integer half and sign at zero, and leaves OperandFracText alone.
TEST_P(DivWordFraction, MakesRaisesAndTidiesTheDigits) {
  const DivRow& row = GetParam();
  ResetEngineState();
  Engine.CurrentBase = row.base;
  std::strcpy(Engine.OperandFracText, "kept");
  Put(Engine.WorkA.IntWords, row.dividend);
  Put(Engine.WorkB.IntWords, row.divisor);
  DivWord();
  EXPECT_TRUE(Get(Engine.QuotientReg) == row.quotient);
  EXPECT_TRUE(Get(Engine.CurrentValue.FracWords) == row.fracWords);
  EXPECT_EQ(Engine.CurrentValue.FracDigits, row.fracDigits);
  EXPECT_EQ(Engine.CurrentValue.FracLeadingZeros, row.fracLeadingZeros);
  EXPECT_EQ(Get(Engine.CurrentValue.IntWords), 0u);
  EXPECT_EQ(Engine.CurrentValue.Negative, 0u);
  EXPECT_STREQ(Engine.OperandFracText, "kept");
}

// Quotients get 19 fraction digits, the 19th raised by one when more digits follow, then trailing
// zeros removed. 1/3 thus ends ...334. In base 2, 1/3 becomes 0.0101010101010101011: as an integer
// that is 0x2AAAB, with one leading zero.
const DivRow kDivRows[] = {
    {"Half", 10, 7, 2, 3, 5, 1, 0},
    {"Eighth", 10, 1, 8, 0, 125, 3, 0},
    {"ThirdRaised", 10, 1, 3, 0, 3333333333333333334ull, 19, 0},
    {"TwoThirds", 10, 2, 3, 0, 6666666666666666667ull, 19, 0},
    {"TwentyTwoSevenths", 10, 22, 7, 3, 1428571428571428572ull, 19, 0},
    {"Base16Third", 16, 1, 3, 0, 0x5555555555555556ull + (U128(0x555) << 64), 19, 0},
    {"Base2Third", 2, 1, 3, 0, 0x2AAAB, 19, 1},
    // The raise comes before the tidying, on the 19th digit only.
    {"RaiseBeforeTidying", 10, 1000000000, 3333333333u, 0, 3000000000300000001ull, 19, 0},
    // Only trailing zeros go: .10000000001 keeps its digits.
    {"Base2TidyFromThePoint", 2, 0x401, 0x800, 0, 0x401, 11, 0},
    // Nineteen 1s raised carry into the quotient.
    {"Base2RaiseCarries", 2, (1u << 20) - 1, 1u << 20, 1, 0, 0, 0},
    // Leading zeros are digits like any other: nine of them keep the fraction.
    {"NineZeros", 10, 1, 2000000000, 0, 5, 10, 9},
};
// Each instance is named after its row, and gtest requires these names to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Primitives, DivWordFraction, ::testing::ValuesIn(kDivRows), DivRowName);

}  // namespace
