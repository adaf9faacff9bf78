/*
 * Tests the x87 wrapper routines against exact bit patterns and decimal expansions. The X87
 * fixture resets the control word before and after each test, so a test that loads the chop word
 * cannot leak into the next. Bits splits a long double into its 64-bit significand and its
 * sign-and-exponent word, and StackTop reads the register-stack top from the status word. Each
 * rounding-sensitive result is computed under both control words in one test body. The
 * parameterised suites feed tables of cases through X87RoundToInt and through the trigonometric
 * routines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "x87/x87.h"

using namespace kestrune;

namespace {

// The 80-bit extended layout: the low 8 bytes are the significand with its explicit integer bit,
// and the next 2 bytes hold the sign bit and the 15-bit exponent.
struct Extended {
  std::uint64_t significand;
  std::uint16_t signExponent;
};

Extended Bits(long double v) {
  Extended e;
  // memcpy avoids aliasing the long double through other types. Only the first 10 bytes are read,
  // so any padding after them is ignored.
  std::memcpy(&e.significand, &v, 8);
  std::memcpy(&e.signExponent, reinterpret_cast<const char*>(&v) + 8, 2);
  return e;
}

// The exact decimal expansion of v, to 30 places.
std::string Decimal(long double v) {
  char text[80];
  // Thirty places after the point; the tests compare only prefixes of this text.
  std::snprintf(text, sizeof text, "%.30Lf", v);
  return text;
}

// TOP, bits 11 to 13 of the status word: unchanged across a call that leaves
// the register stack as it found it.
unsigned StackTop() {
  std::uint16_t status;
  // fnstsw stores the status word without waiting on pending exceptions. For example, status
  // 0x3800 shifted right by 11 and masked gives TOP 7.
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  return (status >> 11) & 7;
}

// NextUp(1) - 1 is the spacing of long doubles just above 1, which the tests use as a tolerance.
long double NextUp(long double v) { return std::nextafter(v, std::numeric_limits<long double>::infinity()); }

// Every test starts and ends under the control word the unit has after a reset.
class X87 : public ::testing::Test {
 protected:
  // Resetting in both places keeps every test independent of the word left by the one before.
  void SetUp() override { X87Reset(); }
  void TearDown() override { X87Reset(); }
};

// The calculator's angle constants, read from decimal text rounded to nearest.
const long double DegToRad = 0.01745329252L;
const long double RadToDeg = 57.295779513L;

TEST_F(X87, AngleConstantsHaveTheirBitPatterns) {
  EXPECT_EQ(Bits(DegToRad).significand, 0x8EFA351296E887BCu);
  EXPECT_EQ(Bits(DegToRad).signExponent, 0x3FF9u);
  EXPECT_EQ(Bits(RadToDeg).significand, 0xE52EE0D31CA5B0B2u);
  EXPECT_EQ(Bits(RadToDeg).signExponent, 0x4004u);
}

TEST_F(X87, SineOfThirtyDegrees) {
  // volatile keeps the product from being folded at compile time, so the multiply runs on the unit
  // under the word in force.
  volatile long double thirty = 30;
  long double r = X87Sin(thirty * DegToRad);
  // DegToRad is below pi/180 by about 5.7e-14. Times 30, and times cos 30° ≈ 0.866, that lifts the
  // sine by about 1.47e-12, which is the tail seen here.
  EXPECT_EQ(Decimal(r).substr(0, 19), "0.50000000000147321") << Decimal(r);
}

TEST_F(X87, ArcTangentOfOneInDegrees) {
  volatile long double one = 1;
  long double r = RadToDeg * X87Atan2(one, one);
  EXPECT_EQ(Decimal(r).substr(0, 17), "44.99999999993534") << Decimal(r);
}

TEST_F(X87, ControlWordsLoadAndReadBack) {
  EXPECT_EQ(X87ControlWordInForce(), NearestControlWord);
  X87LoadControlWord(ChopControlWord);
  EXPECT_EQ(X87ControlWordInForce(), ChopControlWord);
  X87LoadControlWord(NearestControlWord);
  EXPECT_EQ(X87ControlWordInForce(), NearestControlWord);
  X87LoadControlWord(ChopControlWord);
  // A reset after loading chop must bring back the nearest word.
  X87Reset();
  EXPECT_EQ(X87ControlWordInForce(), NearestControlWord);
}

// Results that depend on the rounding mode, computed in one function under
// both words: a result cached from the first word would show here.
TEST_F(X87, ConstantsAndSquareRootFollowTheControlWord) {
  volatile long double three = 3;
  X87LoadControlWord(NearestControlWord);
  long double pi_n = X87Pi(), l2e_n = X87Log2E(), l2t_n = X87Log2Ten(), root_n = X87Sqrt(three);
  X87LoadControlWord(ChopControlWord);
  long double pi_c = X87Pi(), l2e_c = X87Log2E(), l2t_c = X87Log2Ten(), root_c = X87Sqrt(three);
  X87LoadControlWord(NearestControlWord);
  long double pi_n2 = X87Pi();

  // Under chop, pi, log2(e) and sqrt(3) come out one unit lower in the last significand bit.
  // log2(10) matches under both words, so rounding to nearest already went toward zero there.
  EXPECT_EQ(Bits(pi_n).significand, 0xC90FDAA22168C235u);
  EXPECT_EQ(Bits(pi_n).signExponent, 0x4000u);
  EXPECT_EQ(Bits(pi_c).significand, 0xC90FDAA22168C234u);
  EXPECT_EQ(Bits(pi_n2).significand, 0xC90FDAA22168C235u);
  EXPECT_EQ(Bits(l2e_n).significand, 0xB8AA3B295C17F0BCu);
  EXPECT_EQ(Bits(l2e_n).signExponent, 0x3FFFu);
  EXPECT_EQ(Bits(l2e_c).significand, 0xB8AA3B295C17F0BBu);
  EXPECT_EQ(Bits(l2t_n).significand, 0xD49A784BCD1B8AFEu);
  EXPECT_EQ(Bits(l2t_n).signExponent, 0x4000u);
  EXPECT_EQ(Bits(l2t_c).significand, 0xD49A784BCD1B8AFEu);
  EXPECT_EQ(Bits(root_n).significand, 0xDDB3D742C265539Eu);
  EXPECT_EQ(Bits(root_c).significand, 0xDDB3D742C265539Du);
}

// C++ arithmetic on long double runs on the same unit under the same word.
TEST_F(X87, ArithmeticFollowsTheControlWord) {
  volatile long double one = 1, three = 3;
  X87LoadControlWord(ChopControlWord);
  long double chop = one / three;
  X87LoadControlWord(NearestControlWord);
  long double nearest = one / three;
  // One third in binary is 0.1010…; chop drops the rest, while nearest rounds the final A up to B.
  EXPECT_EQ(Bits(chop).significand, 0xAAAAAAAAAAAAAAAAu);
  EXPECT_EQ(Bits(nearest).significand, 0xAAAAAAAAAAAAAAABu);
}

struct RoundCase {
  const char* name;
  long double Value;
  long double Nearest;
  long double Chop;
};

class X87Round : public X87, public ::testing::WithParamInterface<RoundCase> {};

// EXPECT_EQ treats -0 and +0 as equal, so the signbit checks catch a lost sign.
TEST_P(X87Round, UnderEachControlWord) {
  const RoundCase& c = GetParam();
  X87LoadControlWord(NearestControlWord);
  long double nearest = X87RoundToInt(c.Value);
  X87LoadControlWord(ChopControlWord);
  long double chop = X87RoundToInt(c.Value);
  EXPECT_EQ(nearest, c.Nearest);
  EXPECT_EQ(std::signbit(nearest), std::signbit(c.Nearest));
  EXPECT_EQ(chop, c.Chop);
  EXPECT_EQ(std::signbit(chop), std::signbit(c.Chop));
}

// Nearest rounds ties to even (2.5 to 2, 3.5 to 4), and chop truncates toward zero (-3.7 to -3).
// 2^63 - 0.5 is exact in a 64-bit significand; nearest takes the even neighbour 2^63, and chop
// takes 2^63 - 1.
INSTANTIATE_TEST_SUITE_P(Cases, X87Round,
                         ::testing::Values(RoundCase{"TieToEvenDown", 2.5L, 2, 2}, RoundCase{"TieToEvenUp", 3.5L, 4, 3},
                                           RoundCase{"NegativeTie", -2.5L, -2, -2},
                                           RoundCase{"NegativeFraction", -3.7L, -4, -3},
                                           RoundCase{"Below1", 0.75L, 1, 0}, RoundCase{"HalfToZero", 0.5L, 0, 0},
                                           RoundCase{"NegativeHalfKeepsSign", -0.5L, -0.0L, -0.0L},
                                           RoundCase{"TieBelowTwoTo63", 0x1p63L - 0.5L, 0x1p63L, 0x1p63L - 1},
                                           RoundCase{"LargeIsWhole", 1e30L, 1e30L, 1e30L}),
                         [](const ::testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

// Arguments of magnitude 2^63 and more: the instruction alone would return x
// itself; the routines reduce by 2*pi and so agree with the instruction on
// the remainder.
struct LargeCase {
  const char* name;
  long double Value;
};

class X87Large : public X87, public ::testing::WithParamInterface<LargeCase> {};

TEST_P(X87Large, ReducedByTwoPi) {
  long double x = GetParam().Value;
  // std::remainder gives the value within pi of zero, which the assert checks, so the reduced
  // argument is one the instruction takes directly.
  long double reduced = std::remainder(x, 2 * X87Pi());
  ASSERT_LE(std::fabs(reduced), X87Pi());
  unsigned top = StackTop();

  long double s = X87Sin(x), c = X87Cos(x), t = X87Tan(x);
  X87SineCosine sc = X87SinCos(x);
  // An unchanged TOP shows that each routine popped everything it pushed.
  EXPECT_EQ(StackTop(), top);

  EXPECT_LE(std::fabs(s), 1.0L);
  EXPECT_EQ(s, X87Sin(reduced));
  EXPECT_EQ(c, X87Cos(reduced));
  EXPECT_EQ(t, X87Tan(reduced));
  EXPECT_EQ(sc.Sine, X87Sin(reduced));
  EXPECT_EQ(sc.Cosine, X87Cos(reduced));
  // The results must also be a consistent pair, not just equal to the reduced ones.
  EXPECT_NEAR(s * s + c * c, 1.0L, 1e-18L);
}

INSTANTIATE_TEST_SUITE_P(Cases, X87Large,
                         ::testing::Values(LargeCase{"TwoTo63", 0x1p63L}, LargeCase{"MinusTwoTo63", -0x1p63L},
                                           LargeCase{"TwoTo64Plus", 0x1.0000000000000002p64L},
                                           LargeCase{"TenTo30", 1e30L}, LargeCase{"TenTo4000", 1e4000L},
                                           LargeCase{"Largest", std::numeric_limits<long double>::max()}),
                         [](const ::testing::TestParamInfo<LargeCase>& info) { return std::string(info.param.name); });

// 2^63 - 1 is below the 2^63 reduction threshold, so only the range and the identity can be
// checked.
TEST_F(X87, JustBelowTwoTo63IsNotReduced) {
  // The largest argument the instruction takes itself: the result is its own,
  // not that of the 2*pi remainder.
  long double x = 0x1p63L - 1;
  long double s = X87Sin(x);
  EXPECT_LE(std::fabs(s), 1.0L);
  EXPECT_NEAR(s * s + X87Cos(x) * X87Cos(x), 1.0L, 1e-18L);
}

TEST_F(X87, NonFiniteArgumentsGiveNaNAndKeepTheStack) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  unsigned top = StackTop();
  for (long double x : {inf, -inf, nan}) {
    EXPECT_TRUE(std::isnan(X87Sin(x)));
    EXPECT_TRUE(std::isnan(X87Cos(x)));
    EXPECT_TRUE(std::isnan(X87Tan(x)));
    X87SineCosine sc = X87SinCos(x);
    EXPECT_TRUE(std::isnan(sc.Sine));
    EXPECT_TRUE(std::isnan(sc.Cosine));
    EXPECT_EQ(StackTop(), top);
  }
  // A working square root after the NaN cases shows that the unit was left usable.
  EXPECT_EQ(X87Sqrt(4), 2.0L);
}

TEST_F(X87, JointSineAndCosineMatchTheSingleInstructions) {
  volatile long double angle = 0.5235987755982988731L;
  long double ulp = NextUp(1.0L) - 1.0L;
  for (long double x : {static_cast<long double>(angle), -2.0L, 3.0L, 1e6L}) {
    X87SineCosine sc = X87SinCos(x);
    EXPECT_NEAR(sc.Sine, X87Sin(x), ulp) << x;
    EXPECT_NEAR(sc.Cosine, X87Cos(x), ulp) << x;
    // The tangent is compared with a tolerance relative to its own size, four spacings at 1 scaled
    // by |tan x|.
    EXPECT_NEAR(X87Tan(x), sc.Sine / sc.Cosine, 4 * ulp * std::fabs(X87Tan(x))) << x;
  }
}

TEST_F(X87, ArcTangentTakesTheQuadrant) {
  long double pi = X87Pi();
  // Signed zero picks the side: +0 over -1 gives pi, and -0 over -1 gives -pi.
  EXPECT_EQ(X87Atan2(0, -1), pi);
  EXPECT_EQ(X87Atan2(-0.0L, -1), -pi);
  EXPECT_EQ(X87Atan2(0, 1), 0.0L);
  EXPECT_NEAR(X87Atan2(1, -1), 3 * pi / 4, 4 * (NextUp(pi) - pi));
  EXPECT_NEAR(X87Atan2(1, 0), pi / 2, NextUp(pi) - pi);
  EXPECT_NEAR(X87Atan2(-1, -1), -3 * pi / 4, 4 * (NextUp(pi) - pi));
}

TEST_F(X87, LogarithmPowerAndScale) {
  // YLog2X(y, x) is y·log2 x: 3·log2 8 = 9, log2 0 = -inf, log2 of a negative number is NaN, and
  // dividing log2 1000 by log2 10 gives 3.
  EXPECT_EQ(X87YLog2X(3, 8), 9.0L);
  EXPECT_EQ(X87YLog2X(1, 0), -std::numeric_limits<long double>::infinity());
  EXPECT_TRUE(std::isnan(X87YLog2X(1, -1)));
  EXPECT_NEAR(X87YLog2X(1, 1000) / X87Log2Ten(), 3.0L, 1e-18L);

  // Exp2Minus1 gives 2^x - 1: 2 - 1 = 1 and 0.5 - 1 = -0.5.
  EXPECT_EQ(X87Exp2Minus1(1), 1.0L);
  EXPECT_EQ(X87Exp2Minus1(-1), -0.5L);
  EXPECT_EQ(X87Exp2Minus1(0), 0.0L);
  EXPECT_NEAR(X87Exp2Minus1(0.5L), X87Sqrt(2) - 1, 1e-19L);

  // The scale truncates its exponent toward zero: -2.7 acts as -2 (giving 0.25), and 10.9 acts as
  // 10 (-1.5 × 1024 = -1536). A factor of 2^20000 overflows to infinity.
  EXPECT_EQ(X87Scale(3, 4), 48.0L);
  EXPECT_EQ(X87Scale(1, -2.7L), 0.25L);
  EXPECT_EQ(X87Scale(-1.5L, 10.9L), -1536.0L);
  EXPECT_EQ(X87Scale(1, 20000), std::numeric_limits<long double>::infinity());

  EXPECT_EQ(X87Sqrt(2.25L), 1.5L);
  EXPECT_TRUE(std::isnan(X87Sqrt(-1)));
  // The square root of -0 keeps its negative sign.
  EXPECT_TRUE(std::signbit(X87Sqrt(-0.0L)));
}

}  // namespace
