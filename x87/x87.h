// The x87 float unit, used directly: control words and the unit's own
// instructions on 80-bit extended values.
//
// `long double` on x86-64 is the x87 extended format: sign, 15-bit biased
// exponent, 64-bit significand with an explicit integer bit. Every routine
// here runs its x87 instruction on such values, so its rounding follows the
// control word in force, as the instruction's does. Arithmetic written in C++
// on `long double` runs on the same unit under the same control word.
//
// The control word is per-thread state of the unit. Each routine is an
// opaque call whose assembly is volatile and clobbers memory and the whole
// register stack, so the compiler neither moves it across a control-word
// load nor reuses a result computed under another control word.
#pragma once

#include <cstdint>

namespace kestrune {

using X87ControlWord = std::uint16_t;

// All exceptions masked, 64-bit precision, round to nearest (the unit's
// state after a reset).
inline constexpr X87ControlWord NearestControlWord = 0x037F;
// All exceptions masked, 64-bit precision, round toward zero.
inline constexpr X87ControlWord ChopControlWord = 0x0F7F;

// fldcw: makes `word` the control word. Exceptions stay masked only when the
// word masks them; the calculator loads the two words above and no other.
void X87LoadControlWord(X87ControlWord word);
// fnstcw: the control word in force.
X87ControlWord X87ControlWordInForce();
// fninit: resets the unit: control word 0x037F, status cleared, stack empty.
void X87Reset();

// fsin, fcos, fptan: sine, cosine and tangent of x in radians. For
// |x| >= 2^63, where the instruction alone leaves x unchanged and sets C2, x is
// first reduced with fprem1 by 2*pi (pi as fldpi gives it, doubled exactly)
// and the instruction runs on the remainder. Infinities and NaNs give a NaN.
long double X87Sin(long double x);
long double X87Cos(long double x);
long double X87Tan(long double x);

// fsincos: sine and cosine of x from one evaluation, reduced as above.
struct X87SineCosine {
  long double Sine;
  long double Cosine;
};
X87SineCosine X87SinCos(long double x);

// fpatan: the angle of the point (x, y), atan(y / x) taken into the quadrant
// of the point: -pi to pi. X87Atan2(1, 1) is pi/4, X87Atan2(1, -1) is 3*pi/4.
long double X87Atan2(long double y, long double x);

// fyl2x: y * log2(x). x < 0 gives a NaN; x = 0 gives an infinity of the sign
// opposite to y.
long double X87YLog2X(long double y, long double x);

// f2xm1: 2^x - 1, for -1 <= x <= 1; outside that range the result is
// undefined (the instruction's own limit).
long double X87Exp2Minus1(long double x);

// fscale: x * 2^n with n truncated toward zero to a whole number
// (X87Scale(1, -2.7) is 0.25).
long double X87Scale(long double x, long double n);

// frndint: x rounded to a whole number under the control word in force:
// 2.5 gives 2 under NearestControlWord (ties to even) and 2 under
// ChopControlWord; -3.7 gives -4 and -3.
long double X87RoundToInt(long double x);

// fsqrt: the square root; a negative x (other than -0) gives a NaN.
long double X87Sqrt(long double x);

// fldpi, fldl2t, fldl2e: pi, log2(10) and log2(e) with a 64-bit significand,
// rounded under the control word in force (pi ends in ...C235 to nearest and
// in ...C234 toward zero).
long double X87Pi();
long double X87Log2Ten();
long double X87Log2E();

}  // namespace kestrune
