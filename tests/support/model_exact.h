// The model's exact side: numbers as the calculator reads and writes them,
// and exact + - x / and powers with the calculator's rules, on whole numbers
// of any width (tests/support/nat.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tests/support/nat.h"

namespace kestrune::model {

using testsupport::Nat;

// A number as the calculator holds it exactly: the integer digits read as a
// whole number, and the fraction digits read as a second whole number after
// `leadingZeros` zeros. -12.50 is {negative, 12, 50, 0 zeros, 2 digits};
// 0.05 is {5, 1 zero, 2 digits}; 1.000 is {1, 0, 3 zeros, 3 digits}, written
// back as 1. The fraction is carried between bases as a whole number: 0.5
// read in base 10 is written 0.101 in base 2.
struct Record {
  bool negative = false;
  Nat whole;
  Nat fraction;
  unsigned leadingZeros = 0;
  unsigned fractionDigits = 0;  // the digits read after the point
};

// A text read in `base`: at most its first `limit` characters (the parser's
// 32); a fraction of more than 19 digits keeps 19, its 20th digit raising the
// 19th by one when it is "5" or above by character code (a raised "9" reads
// as ten and carries, into the integer part too); a lone "-" or the empty
// text is zero.
Record Parse(std::string_view text, unsigned base, std::size_t limit = 32);

// A record written in `base`: "-" for a negative one (also -0), the integer
// digits, and when the fraction is not zero ".", its leading zeros and its
// digits.
std::string Format(const Record& r, unsigned base);

// The result of an exact operation: its text, or nothing when it is out of
// range.
using Result = std::optional<std::string>;

// Exact + - x / of two number texts in `base`, as the calculator does them:
//  - + and - keep the common fraction width of their operands (0.25 + 0.25 =
//    0.50; a fraction of zeros counts as none), a fraction that adds up to
//    zero is not written, a zero sum has the first operand's sign when the
//    signs differ (-5 + 5 = -0) and a zero difference of equal numbers is 0;
//  - x gives the true product, its fraction rounded to 19 digits on the
//    20th;
//  - / gives the true quotient with 19 fraction digits at most, the 19th
//    raised by one when the expansion goes on;
//  - a product or quotient loses its trailing zeros and nothing else;
//  - an integer part beyond 128 bits and a division by zero are out of range;
//  - a text longer than 32 characters keeps its first 32 (a point left last
//    goes too), or is out of range when its integer part does not fit in them.
Result Add(const std::string& a, const std::string& b, unsigned base);
Result Subtract(const std::string& a, const std::string& b, unsigned base);
Result Multiply(const std::string& a, const std::string& b, unsigned base);
Result Divide(const std::string& a, const std::string& b, unsigned base);
// a to the power n, both whole numbers: the true power (its sign that of the
// power of a negative base), 1 / a^-n as a quotient for a negative n.
Result Power(const std::string& a, const std::string& n, unsigned base);

// Held to what the display can show and the parser read back (the last rule
// above).
Result Fit(const Result& r);

// How often the rules above were reached since the counts were last set to
// zero, so that a test's generator that stops reaching one is seen.
struct Reached {
  int rounded = 0;  // a product's fraction rounded on its 20th digit
  int raised = 0;   // a quotient's 19th digit raised
};
extern Reached reached;

}  // namespace kestrune::model
