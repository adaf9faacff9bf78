// Inside the engine: a result under construction, as a whole part and the
// digits after the point in CurrentBase, and the steps shared by the exact
// operations that finish one. Not for use outside engine/.
#pragma once

#include <cstddef>

#include "engine/exact.h"
#include "engine/state.h"
#include "engine/wide.h"

namespace kestrune::detail {

// Fraction digits a result may hold before it is cut back to 19: a product
// of two 19-digit fractions, or a 19-digit quotient moved by 19 places.
inline constexpr std::size_t kMaxResultDigits = 40;
inline constexpr std::size_t kKeptFracDigits = 19;

struct Result {
  wide::Nat whole;
  Word frac[kMaxResultDigits] = {};  // digit values, the first after the point first
  std::size_t count = 0;
};

// The digits of v in base, least significant first, into `out` (room for 128);
// returns their count, 0 for v = 0.
std::size_t LowDigits(wide::U128 v, Word base, Word* out);

// Width of a record's fraction: FracDigits, or 0 when FracWords is zero.
Word FracWidth(const NumberRecord& r);

// base^exponent; exponent at most 19 in base 16 (2^76).
wide::U128 PowerOf(Word base, Word exponent);

// Adds one unit of the last digit's place, carrying leftward and, past the
// first digit, into the whole part.
void RaiseLast(Result& r, Word base);

// Keeps 19 fraction digits: a 20th of 5 or above raises the 19th.
void KeepNineteen(Result& r, Word base);

// Moves the point `places` digits to the left: the low digits of the whole
// part go in front of the fraction.
void MovePointLeft(Result& r, Word base, Word places);

// Trailing zero digits go (an all-zero fraction goes whole). Nothing else
// changes the value: an exact result keeps every digit it has, 0.0000000001
// included.
void Tidy(Result& r);

// The digits of a record's fraction: FracLeadingZeros zeros, then FracWords.
void FractionDigitsOf(const NumberRecord& v, Word base, Result& r);

// CurrentValue := the result with the given sign, counts set from its digits
// (kFits); a whole part beyond 128 bits signals out of range.
ExactStatus StoreResult(const Result& r, Word negative);

// OutOfRange := 1, CurrentValue zero, CurrentIntText and CurrentFracText empty.
ExactStatus SignalOutOfRange();

// a / d (d not zero) made into a result: the whole quotient and up to 19
// fraction digits, the 19th raised when the expansion goes on, then tidied.
// Divisors of one word whose dividend fits 128 bits go through DivWord.
void DivideWhole(const wide::Nat& a, const wide::Nat& d, Result& r);

}  // namespace kestrune::detail
