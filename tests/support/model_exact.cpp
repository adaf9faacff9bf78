#include "tests/support/model_exact.h"

#include <algorithm>
#include <cstdint>

namespace kestrune::model {

Reached reached;

namespace {

// The value of one character as the parser reads it: "0"-"9", "A"-"F" and
// "a"-"f", and the characters one code above them (":" is ten, "G" sixteen).
unsigned ValueOf(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte > 0x60) return byte - 0x57u;
  if (byte > 0x40) return byte - 0x37u;
  return byte ^ 0x30u;
}

char CharOf(unsigned d) { return static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10)); }

Nat FromDigits(std::string_view digits, unsigned base) {
  Nat v;
  for (char c : digits) v.MulAdd(base, ValueOf(c));
  return v;
}

// The digits of v in `base`, at least `width` of them.
std::string Digits(Nat v, unsigned base, std::size_t width = 1) {
  std::string s;
  while (!v.IsZero()) s += CharOf(v.DivideBy(base));
  while (s.size() < width) s += '0';
  std::reverse(s.begin(), s.end());
  return s;
}

// A number text taken apart: sign, integer digits without leading zeros, and
// the fraction digits as written.
struct Number {
  bool negative = false;
  std::string whole;  // empty for zero
  std::string fraction;
  bool point = false;

  static Number Of(std::string_view text) {
    Number n;
    if (!text.empty() && text[0] == '-') {
      n.negative = true;
      text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    n.whole = std::string(text.substr(0, point));
    n.whole.erase(0, n.whole.find_first_not_of('0'));
    if (n.whole.find_first_not_of('0') == std::string::npos) n.whole.clear();
    if (point != std::string_view::npos) {
      n.point = true;
      n.fraction = std::string(text.substr(point + 1));
    }
    return n;
  }
  std::string Text() const {
    std::string t = negative ? "-" : "";
    t += whole.empty() ? "0" : whole;
    if (point) t += "." + fraction;
    return t;
  }
  bool ZeroFraction() const { return fraction.find_first_not_of('0') == std::string::npos; }
  // Digits after the point that count: none for a fraction of zeros (7.00).
  std::size_t Width() const { return ZeroFraction() ? 0 : fraction.size(); }
  // The joined digits at that width: 12.50 -> 1250.
  Nat Joined(unsigned base) const { return FromDigits(whole + (Width() ? fraction : ""), base); }
  Nat Whole(unsigned base) const { return FromDigits(whole, base); }
};

// The number text of magnitude / base^places with that many fraction digits.
Number Place(const Nat& magnitude, unsigned base, std::size_t places, bool negative) {
  Number n;
  n.negative = negative;
  const std::string digits = Digits(magnitude, base, places + 1);
  n.whole = digits.substr(0, digits.size() - places);
  n.whole.erase(0, n.whole.find_first_not_of('0'));
  if (places > 0) {
    n.point = true;
    n.fraction = digits.substr(digits.size() - places);
  }
  return n;
}

// One unit more in the last fraction digit, carrying into the integer part.
void RaiseLast(Number& n, unsigned base) {
  for (std::size_t i = n.fraction.size(); i-- > 0;) {
    const unsigned d = ValueOf(n.fraction[i]) + 1;
    if (d < base) {
      n.fraction[i] = CharOf(d);
      return;
    }
    n.fraction[i] = '0';
  }
  n.whole = Digits(FromDigits(n.whole, base) + Nat(1), base);
}

// 19 fraction digits at most, the 20th rounding the 19th.
void KeepNineteen(Number& n, unsigned base) {
  if (n.fraction.size() <= 19) return;
  ++reached.rounded;
  const bool up = ValueOf(n.fraction[19]) >= 5;
  n.fraction.resize(19);
  if (up) RaiseLast(n, base);
}

// An exact product or quotient loses only its trailing zeros.
void DropTrailingZeros(Number& n) {
  n.fraction.erase(n.fraction.find_last_not_of('0') + 1);
  n.point = !n.fraction.empty();
}

Result Checked(const Number& n, unsigned base) {
  if (n.Whole(base).Bits() > 128) return std::nullopt;
  return n.Text();
}

Result Sum(const Number& a, const Number& b, bool subtract, unsigned base) {
  const std::size_t w = std::max(a.Width(), b.Width());
  const Nat av = a.Joined(base) * Nat::Power(base, w - a.Width());
  const Nat bv = b.Joined(base) * Nat::Power(base, w - b.Width());
  const bool bNegative = subtract ? !b.negative : b.negative;
  Nat magnitude;
  bool negative = a.negative;
  if (a.negative == bNegative) {
    magnitude = av + bv;
  } else {
    const int c = Compare(av, bv);
    magnitude = c >= 0 ? av - bv : bv - av;
    if (c < 0) negative = bNegative;
    if (c == 0) negative = subtract ? false : a.negative;
  }
  Number n = Place(magnitude, base, w, negative);
  if (n.ZeroFraction()) {
    n.fraction.clear();
    n.point = false;
  }
  return Checked(n, base);
}

// The true product: the joined digits multiplied, the point placed, the 20th
// fraction digit rounding the 19th.
Result Product(const Number& a, const Number& b, unsigned base) {
  const bool negative = a.negative != b.negative;
  if (a.fraction.empty() && b.fraction.empty()) {
    Number n;
    n.negative = negative;
    const Nat p = a.Whole(base) * b.Whole(base);
    n.whole = p.IsZero() ? "" : Digits(p, base);
    return Checked(n, base);
  }
  Number n = Place(a.Joined(base) * b.Joined(base), base, a.Width() + b.Width(), negative);
  KeepNineteen(n, base);
  DropTrailingZeros(n);
  return Checked(n, base);
}

// The true quotient of the joined digits brought to a common width, with 19
// fraction digits, the 19th raised by one when the expansion goes on.
Result Quotient(const Number& a, const Number& b, unsigned base) {
  const Nat dividend = a.Joined(base) * Nat::Power(base, b.Width());
  const Nat divisor = b.Joined(base) * Nat::Power(base, a.Width());
  if (divisor.IsZero()) return std::nullopt;
  Nat q, r;
  DivMod(dividend, divisor, q, r);
  Nat digits, beyond;
  DivMod(r * Nat::Power(base, 19), divisor, digits, beyond);
  Number n = Place(q, base, 0, a.negative != b.negative);
  n.point = true;
  n.fraction = Digits(digits, base, 19);
  if (!beyond.IsZero()) {
    ++reached.raised;
    RaiseLast(n, base);
  }
  DropTrailingZeros(n);
  return Checked(n, base);
}

}  // namespace

Record Parse(std::string_view input, unsigned base, std::size_t limit) {
  std::string text(input);
  // The fraction cap, made where the parser meets the point (within the
  // characters it reads).
  const std::size_t point = text.find('.');
  if (point != std::string::npos && point < limit && text.size() - point - 1 >= 20) {
    if (static_cast<unsigned char>(text[point + 20]) >= '5') ++text[point + 19];
    text.resize(point + 20);
  }
  if (text.size() > limit) text.resize(limit);
  Record r;
  r.negative = text.find('-') != std::string::npos;
  std::string digits = text;
  if (r.negative) digits.erase(0, 1);
  const std::size_t p = digits.find('.');
  r.whole = FromDigits(std::string_view(digits).substr(0, p), base);
  if (p != std::string::npos) {
    const std::string_view fraction = std::string_view(digits).substr(p + 1);
    r.fraction = FromDigits(fraction, base);
    r.fractionDigits = static_cast<unsigned>(fraction.size());
    while (r.leadingZeros < fraction.size() && fraction[r.leadingZeros] == '0') ++r.leadingZeros;
    // A raised fraction of all highest digits is a whole unit: it carries
    // into the integer part.
    const Nat unit = Nat::Power(base, fraction.size());
    if (Compare(r.fraction, unit) >= 0) {
      r.whole = r.whole + Nat(1);
      r.fraction = r.fraction - unit;
    }
    // A raise that carries into a leading zero takes its place: 0.0777...7|7
    // in base 8 reads 0.1000...0.
    if (!r.fraction.IsZero())
      r.leadingZeros = r.fractionDigits - static_cast<unsigned>(Digits(r.fraction, base).size());
  }
  return r;
}

std::string Format(const Record& r, unsigned base) {
  std::string t = r.negative ? "-" : "";
  t += Digits(r.whole, base);
  if (!r.fraction.IsZero()) t += "." + std::string(r.leadingZeros, '0') + Digits(r.fraction, base);
  return t;
}

Result Add(const std::string& a, const std::string& b, unsigned base) {
  return Sum(Number::Of(a), Number::Of(b), false, base);
}
Result Subtract(const std::string& a, const std::string& b, unsigned base) {
  return Sum(Number::Of(a), Number::Of(b), true, base);
}
Result Multiply(const std::string& a, const std::string& b, unsigned base) {
  return Product(Number::Of(a), Number::Of(b), base);
}
Result Divide(const std::string& a, const std::string& b, unsigned base) {
  return Quotient(Number::Of(a), Number::Of(b), base);
}

Result Power(const std::string& a, const std::string& n, unsigned base) {
  const Number x = Number::Of(a);
  const Number e = Number::Of(n);
  const Nat magnitude = x.Whole(base);
  const Nat exponent = e.Whole(base);
  Nat p(1);
  if (magnitude.Bits() > 1) {  // |a| >= 2: beyond 128 bits long before the exponent 129
    if (exponent.Bits() > 8) {
      if (!e.negative) return std::nullopt;
      p = Nat::Power(2, 129);  // any value beyond 128 bits gives the same quotient
    } else {
      for (std::uint32_t i = 0; i < exponent.Low(); ++i) p = p * magnitude;
    }
  } else if (magnitude.IsZero() && !exponent.IsZero()) {
    p = Nat();
  }
  const bool odd = !exponent.IsZero() && (exponent.Low() & 1) != 0;
  Number power;
  power.negative = x.negative && odd;
  power.whole = p.IsZero() ? "" : Digits(p, base);
  if (!e.negative || exponent.IsZero()) return Checked(power, base);
  Number one;
  one.whole = "1";
  return Quotient(one, power, base);
}

Result Fit(const Result& r) {
  if (!r || r->size() <= 32) return r;
  const std::size_t point = r->find('.');
  if (point == std::string::npos || point > 32) return std::nullopt;
  std::string text = r->substr(0, 32);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace kestrune::model
