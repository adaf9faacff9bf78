/*
 * Runs each extended-precision operation on the x87 unit itself, loading the named rounding into
 * the control word just before the instruction. On those primitives it builds the calculator's
 * conversions between number texts and floats. TextToFloat reads a text digit by digit through x87
 * Add, Mul and Div, rounding to nearest. FloatToText writes the integer part exactly (through Nat
 * from 2^64 up), makes 19 fraction digits by repeated multiplication rounding toward zero, may
 * raise the last digit, and hands the text to TidyResultText. Every x87 wrapper loads its own
 * rounding, and the unit is left in the last one loaded.
 */
#include "tests/support/model_float.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tests/support/nat.h"

namespace kestrune::model {

namespace x87 {
namespace {

// Every instruction is a volatile asm statement, so that none moves across
// the control word load before it.
void Load(Rounding r) {
  // The two words differ only in the x87 rounding-control field (bits 10 and 11: 00 to nearest, 11
  // toward zero); both keep 64-bit precision and mask every exception.
  const std::uint16_t word = r == Rounding::Nearest ? 0x037F : 0x0F7F;
  asm volatile("fldcw %0" : : "m"(word));
}

// The unit's sine, cosine and tangent leave an argument of 2^63 or more as it
// is; the calculator first reduces such an argument by 2 pi (the unit's pi,
// doubled) with the partial remainder.
Ext Reduced(Ext a) {
  // The negated test also lets a NaN through unchanged, since every comparison with it is false;
  // only magnitudes of 2^63 and above are reduced.
  if (!(a >= 9223372036854775808.0L || a <= -9223372036854775808.0L)) return a;
  Load(Rounding::Nearest);
  Ext twoPi;
  asm volatile("fldpi\n\tfadd %%st(0), %%st" : "=t"(twoPi));
  // fprem1 takes one partial step and sets C2 (0x400 in the status word) while the reduction is
  // incomplete, so the loop repeats until C2 clears; twoPi stays in st(1) as the divisor.
  asm volatile(
      "1:\n\t"
      "fprem1\n\t"
      "fnstsw %%ax\n\t"
      "testw $0x400, %%ax\n\t"
      "jnz 1b"
      : "+t"(a)
      : "u"(twoPi)
      : "ax");
  return a;
}

}  // namespace

// The "t" and "u" constraints put a in st(0) and b in st(1), so each of these instructions
// computes st(0) op st(1) into a; Sub and Div therefore give a - b and a / b.
Ext Add(Ext a, Ext b, Rounding r) {
  Load(r);
  asm volatile("fadd %%st(1), %%st" : "+t"(a) : "u"(b));
  return a;
}
Ext Sub(Ext a, Ext b, Rounding r) {
  Load(r);
  asm volatile("fsub %%st(1), %%st" : "+t"(a) : "u"(b));
  return a;
}
Ext Mul(Ext a, Ext b, Rounding r) {
  Load(r);
  asm volatile("fmul %%st(1), %%st" : "+t"(a) : "u"(b));
  return a;
}
Ext Div(Ext a, Ext b, Rounding r) {
  Load(r);
  asm volatile("fdiv %%st(1), %%st" : "+t"(a) : "u"(b));
  return a;
}
Ext Sqrt(Ext a, Rounding r) {
  Load(r);
  asm volatile("fsqrt" : "+t"(a));
  return a;
}
Ext Sin(Ext a) {
  a = Reduced(a);
  Load(Rounding::Nearest);
  asm volatile("fsin" : "+t"(a));
  return a;
}
Ext Cos(Ext a) {
  a = Reduced(a);
  Load(Rounding::Nearest);
  asm volatile("fcos" : "+t"(a));
  return a;
}
Ext Tan(Ext a) {
  a = Reduced(a);
  Load(Rounding::Nearest);
  Ext one;
  Ext tangent;
  // fptan replaces st(0) with the tangent and pushes 1.0, leaving 1.0 on top and the tangent in
  // st(1); both are bound as outputs so the stack stays balanced, and the 1.0 is discarded.
  asm volatile("fptan" : "=t"(one), "=u"(tangent) : "0"(a));
  (void)one;
  return tangent;
}
void SinCos(Ext a, Ext& sine, Ext& cosine) {
  a = Reduced(a);
  Load(Rounding::Nearest);
  // fsincos leaves the cosine on top and the sine beneath it.
  asm volatile("fsincos" : "=t"(cosine), "=u"(sine) : "0"(a));
}
Ext Atan2(Ext y, Ext x) {
  Load(Rounding::Nearest);
  Ext result;
  // fpatan computes atan(st(1)/st(0)) = atan(y/x) in the quadrant of (x, y) and pops, so st(1) is
  // declared clobbered; fyl2x below pops the same way.
  asm volatile("fpatan" : "=t"(result) : "0"(x), "u"(y) : "st(1)");
  return result;
}
Ext YLog2X(Ext y, Ext x) {
  Load(Rounding::Nearest);
  Ext result;
  asm volatile("fyl2x" : "=t"(result) : "0"(x), "u"(y) : "st(1)");
  return result;
}
Ext Exp2Minus1(Ext a, Rounding r) {
  Load(r);
  asm volatile("f2xm1" : "+t"(a));
  return a;
}
Ext Scale(Ext a, Ext n, Rounding r) {
  Load(r);
  asm volatile("fscale" : "+t"(a) : "u"(n));
  return a;
}
Ext RoundToInt(Ext a, Rounding r) {
  Load(r);
  asm volatile("frndint" : "+t"(a));
  return a;
}
Ext Pi(Rounding r) {
  Load(r);
  Ext pi;
  asm volatile("fldpi" : "=t"(pi));
  return pi;
}
Ext Log2Ten() {
  Load(Rounding::Nearest);
  Ext v;
  asm volatile("fldl2t" : "=t"(v));
  return v;
}
Ext Log2E() {
  Load(Rounding::Nearest);
  Ext v;
  asm volatile("fldl2e" : "=t"(v));
  return v;
}

}  // namespace x87

namespace {

// An extended value from its 64-bit significand and biased exponent.
Ext FromBits(std::uint64_t significand, std::uint16_t exponent) {
  // The 80-bit value fills the low 10 bytes of long double: 8 bytes of significand (explicit
  // integer bit included), then 2 bytes of sign and biased exponent; the zeroed buffer fills the
  // padding.
  unsigned char bytes[sizeof(Ext)] = {};
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &exponent, 2);
  Ext v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

// Letters in either case: 'a' (0x61) and 'A' (0x41) both give 10, and '7' gives 7.
unsigned DigitValue(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte > 0x60) return byte - 0x57u;
  if (byte > 0x40) return byte - 0x37u;
  return byte - 0x30u;
}

}  // namespace

Ext DegToRad() { return FromBits(0x8EFA351296E887BCull, 0x3FF9); }
Ext RadToDeg() { return FromBits(0xE52EE0D31CA5B0B2ull, 0x4004); }

// With a = 3.5, i = 3 and f = 0.5, so the result is (2^0.5 - 1 + 1) * 8; for a = -2.5, chopping
// gives i = -2 and f = -0.5, keeping f within the -1..1 that f2xm1 accepts.
Ext Pow2(Ext a) {
  const Rounding chop = Rounding::TowardZero;
  const Ext i = x87::RoundToInt(a, chop);
  const Ext f = x87::Sub(a, i, chop);
  const Ext p = x87::Add(x87::Exp2Minus1(f, chop), 1.0L, chop);
  const Ext s = x87::Scale(1.0L, i, chop);
  return x87::Mul(p, s, chop);
}

Ext TextToFloat(std::string_view text, unsigned base) {
  const Rounding nearest = Rounding::Nearest;
  // The sign is found anywhere in the text but removed only from the front, so a "-" is read only
  // as the first character.
  const bool negative = text.find('-') != std::string_view::npos;
  if (negative) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  Ext whole = 0;
  for (char c : text.substr(0, point)) {
    whole = x87::Add(x87::Mul(whole, static_cast<Ext>(base), nearest), static_cast<Ext>(DigitValue(c)), nearest);
  }
  Ext fraction = 0;
  if (point != std::string_view::npos) {
    const std::string_view digits = text.substr(point + 1);
    // Horner from the right: ".25" gives (0 + 5) / 10 = 0.5, then (0.5 + 2) / 10 = 0.25; "12"
    // gives 1, then 1 * 10 + 2 = 12 above.
    for (std::size_t i = digits.size(); i-- > 0;) {
      fraction = x87::Div(x87::Add(fraction, static_cast<Ext>(DigitValue(digits[i])), nearest), static_cast<Ext>(base),
                          nearest);
    }
  }
  const Ext value = x87::Add(whole, fraction, nearest);
  return negative ? -value : value;
}

namespace {

// The digits of the whole number x (x >= 0, no fraction bits).
std::string WholeDigits(Ext x, unsigned base) {
  // Below 2^64 the value converts exactly to uint64_t; digits are prepended, and the do loop
  // writes "0" for zero.
  if (x < 18446744073709551616.0L) {  // 2^64
    auto w = static_cast<std::uint64_t>(x);
    std::string s;
    do {
      const unsigned d = static_cast<unsigned>(w % base);
      s.insert(s.begin(), static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10)));
      w /= base;
    } while (w != 0);
    return s;
  }
  std::uint64_t significand = 0;
  std::uint16_t exponent = 0;
  std::memcpy(&significand, &x, 8);
  std::memcpy(&exponent, reinterpret_cast<const char*>(&x) + 8, 2);
  // From 2^64 up the value is significand * 2^(exponent - 16383 - 63), so the significand is
  // doubled `shift` times: 2^64 has significand 2^63 and shift 1. FloatToText keeps x below 2^128,
  // so shift is at most 64.
  testsupport::Nat w(significand);
  const int shift = (exponent & 0x7FFF) - 16383 - 63;
  for (int i = 0; i < shift; ++i) w = w + w;
  std::string s;
  do {
    std::uint32_t d = 0;
    d = w.DivideBy(base);
    s.insert(s.begin(), static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10)));
  } while (!w.IsZero());
  return s;
}

// One unit more in the last place of a number text, carrying in the base
// (over the point into the integer digits).
void RaiseLastDigit(std::string& text, unsigned base) {
  // Sign and point are skipped, and digits are read as "0"-"9" or uppercase "A"-"F". "0.19" in
  // base 10 becomes "0.20"; "9.9" carries through every digit to "0.0", and "1" goes in after any
  // sign, giving "10.0".
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] == '.' || text[i] == '-') continue;
    const unsigned d = (text[i] <= '9' ? text[i] - '0' : text[i] - 'A' + 10) + 1;
    if (d < base) {
      text[i] = static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10));
      return;
    }
    text[i] = '0';
  }
  text.insert(text[0] == '-' ? 1 : 0, "1");
}

bool NineZerosAt(const std::string& text, std::size_t at) {
  return at + 9 <= text.size() && text.compare(at, 9, "000000000") == 0;
}

}  // namespace

void TidyResultText(std::string& text, std::size_t point, bool floatMode, bool reciprocal) {
  // Without a reciprocal, nine zeros right after the point drop the point and all after it:
  // "5.000000000123" becomes "5".
  if (!reciprocal && NineZerosAt(text, point + 1)) {
    text.resize(point);
    return;
  }
  if (!floatMode) {
    // The last >= point test keeps integer zeros: "2.500" becomes "2.5", and "2.000" stops at the
    // point as "2.".
    const std::size_t last = text.find_last_not_of('0');
    if (last != std::string::npos && last >= point) text.resize(last + 1);
    return;
  }
  // Starting at point + 2 makes text[q - 1] at least the first fraction digit, so rule (b) never
  // touches the point. For (b), "0.12999" stops at q = 4 and gives "0.13"; for (a),
  // "1.250000000000" finds nine zeros at q = 5, backs over one zero and gives "1.25".
  for (std::size_t q = point + 2; q < text.size(); ++q) {
    if (q >= point + 4 && NineZerosAt(text, q)) {
      while (text[q - 1] == '0') --q;
      // For a reciprocal, which skips the first rule, "3.0000000000000" backs up to q = 2, then
      // drops the point to give "3".
      if (q - 1 == point) --q;
      text.resize(q);
      return;
    }
    if (text[q - 1] != '9' && text[q - 1] != 'F' && q + 1 < text.size() && text[q] == '9' && text[q + 1] == '9') {
      ++text[q - 1];
      text.resize(q);
      return;
    }
  }
}

FloatText FloatToText(Ext value, unsigned base, bool floatMode, bool keepDigits, bool reciprocal) {
  const Rounding chop = Rounding::TowardZero;
  FloatText out;
  if (!std::isfinite(value)) {
    out.outOfRange = true;
    return out;
  }
  const bool negative = std::signbit(value);
  const Ext x = negative ? -value : value;
  if (x >= 0x1p128L) {  // beyond any record: no text at all
    out.outOfRange = true;
    return out;
  }
  const Ext w = std::trunc(x);
  out.whole = (negative ? "-" : "") + WholeDigits(w, base);
  // The integer digits are already in out.whole when this returns, but no fraction is made.
  if (x >= 9223372036854775808.0L) {  // 2^63 or more: written whole, out of range
    out.outOfRange = true;
    return out;
  }
  Ext f = x87::Sub(x, w, chop);
  if (f < 0x1p-149L) return out;  // no fraction (below the least single-precision value)
  std::string text = out.whole + ".";
  std::size_t point = out.whole.size();
  for (int i = 0; i < 19; ++i) {
    f = x87::Mul(f, static_cast<Ext>(base), chop);
    const auto d = static_cast<unsigned>(static_cast<std::uint64_t>(f));
    f = x87::Sub(f, static_cast<Ext>(d), chop);
    text += static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10));
  }
  // The sign counts: "-" and 18 digits make 19 characters, which is out of range.
  out.outOfRange = out.whole.size() > 18;
  // Only the 19th digit is checked against "9"; in bases below ten a raised top digit, such as "1"
  // in base 2, still carries.
  if (reciprocal && text.back() != '9') {
    RaiseLastDigit(text, base);
    // A raise that carries over the point changes the integer digits too:
    // 0.1111111111111111111 in base 2 becomes 1.0000000000000000000.
    point = text.find('.');
    out.whole = text.substr(0, point);
  }
  if (!keepDigits) TidyResultText(text, point, floatMode, reciprocal);
  out.fraction = text.substr(point);
  return out;
}

}  // namespace kestrune::model
