// The model's float side: the 80-bit x87 float unit and the rules by which
// the calculator turns text into floats and floats into text.
//
// Every operation here runs on the unit itself (x86-64 `long double` is the
// x87 extended format) under a rounding the caller names, so the model rounds
// exactly where the calculator's unit rounds. The calculator leaves its unit
// rounding toward zero after it writes a float as text and resets it to round
// to nearest before it computes; the model keeps that state as a `Rounding`
// and passes it in.
#pragma once

#include <string>
#include <string_view>

namespace kestrune::model {

using Ext = long double;

enum class Rounding { Nearest, TowardZero };

// One instruction (or one arithmetic operation) of the unit each.
namespace x87 {
Ext Add(Ext a, Ext b, Rounding r);
Ext Sub(Ext a, Ext b, Rounding r);
Ext Mul(Ext a, Ext b, Rounding r);
Ext Div(Ext a, Ext b, Rounding r);
Ext Sqrt(Ext a, Rounding r);
Ext Sin(Ext a);
Ext Cos(Ext a);
Ext Tan(Ext a);
void SinCos(Ext a, Ext& sine, Ext& cosine);
Ext Atan2(Ext y, Ext x);              // fpatan: the angle of the point (x, y)
Ext YLog2X(Ext y, Ext x);             // fyl2x: y * log2(x), one rounding (to nearest)
Ext Exp2Minus1(Ext a, Rounding r);    // f2xm1, for -1 <= a <= 1
Ext Scale(Ext a, Ext n, Rounding r);  // fscale: a * 2^trunc(n)
Ext RoundToInt(Ext a, Rounding r);    // frndint
Ext Pi(Rounding r);                   // fldpi: pi rounded as the unit rounds
Ext Log2Ten();                        // fldl2t, rounded to nearest
Ext Log2E();                          // fldl2e, rounded to nearest
}  // namespace x87

// The degree conversions the calculator uses: 0.01745329252 and
// 57.295779513 rounded to the nearest extended value (not pi/180).
Ext DegToRad();
Ext RadToDeg();

// 2 to the power a, as the calculator makes it: the whole part i (toward
// zero) and the rest f, 2^f from 2^f - 1, scaled by 2^i, all rounding toward
// zero.
Ext Pow2(Ext a);

// A number text read as a float in `base`: the integer digits from the left
// (acc * base + digit), the fraction digits from the right ((fr + digit) /
// base), each step rounded to nearest; "-" in front negates. An empty text
// has no value: the caller keeps the float it had.
Ext TextToFloat(std::string_view text, unsigned base);

// A float written as text in `base`.
struct FloatText {
  bool outOfRange = false;  // too wide for a result: a result shows the out-of-range text
  std::string whole;        // sign and integer digits
  std::string fraction;     // "." and the fraction digits, or empty
  std::string Text() const { return whole + fraction; }
};

// How a float is written: the integer part exactly; then, unless the rest is
// below 2^-149, 19 fraction digits made by multiplying by the base and taking
// the whole part, rounding toward zero. A reciprocal's 19th digit is raised
// by one, carrying in the base, unless it is "9". Then, unless `keepDigits`, the text is
// tidied by TidyResultText. Out of range: 2^63 or more (written whole), and a
// text with a fraction whose integer part (sign counted) has more than 18
// characters; infinities and NaNs (no text at all).
FloatText FloatToText(Ext value, unsigned base, bool floatMode, bool keepDigits, bool reciprocal);

// The tidying of a result's fraction, `point` the index of its ".":
//  - nine "0"s right after the point drop the whole fraction (not for a
//    reciprocal);
//  - exact mode: trailing "0"s go (the point stays when only zeros followed);
//  - float mode: at the first place from the second fraction digit on where
//    either holds, (a) from the fourth fraction digit on, nine "0"s: the text
//    ends before them and the zeros before them (and a point left last); or
//    (b) a digit other than "9" (and "F", which has no digit above it)
//    followed by "99": that digit is raised by one and the text ends after it.
// The digits "0" and "9" are compared as characters in every base.
void TidyResultText(std::string& text, std::size_t point, bool floatMode, bool reciprocal);

}  // namespace kestrune::model
