// The seven wide primitives everything exact is built on.
//
// Runs of words are most significant word first. Wide arithmetic is unsigned
// and keeps the low 128 bits. AddWide, SubtractWide, MulWord and DivWord take
// their operands from the registers in `Engine` (WorkA, WorkB, OpContext) and leave
// their results in CurrentValue, ProductReg and QuotientReg.
#pragma once

#include <cstddef>

#include "engine/state.h"

namespace kestrune {

// The character of a digit below 16: "0"-"9", then "A"-"F".
inline char DigitChar(Word digit) { return static_cast<char>(digit < 10 ? '0' + digit : 'A' + (digit - 10)); }

void ZeroWords(Word* run, std::size_t count);
// The fraction 0.d1...dn in `base` into `record`'s fraction: FracWords the
// digits as one whole number, FracDigits n and FracLeadingZeros the zeros
// before the first other digit (both 0 when every digit is 0).
void SetFractionDigits(NumberRecord& record, const Word* digits, std::size_t n, Word base);
void CopyWords(Word* destination, const Word* source, std::size_t count);
// 0 equal, 1 first greater, 2 first smaller; unsigned, word 0 decides first.
Word CompareWords(const Word* first, const Word* second, std::size_t count);

// CurrentValue.IntWords := WorkA.IntWords + WorkB.IntWords, and unless
// IntegerOnlyAdd, CurrentValue.FracWords := WorkA.FracWords + WorkB.FracWords.
// No carry crosses from the fraction half to the integer half.
void AddWide();
// CurrentValue.FracWords := WorkA.FracWords - WorkB.FracWords (unless
// IntegerOnlyAdd) and CurrentValue.IntWords := WorkA.IntWords - WorkB.IntWords,
// the halves apart, no borrow between them. When WorkA.IntWords is below
// WorkB.IntWords the difference is retried the other way round once
// (WorkA := WorkB, WorkB := OperandValue's first eight words), so callers
// enter with WorkA a copy of OperandValue's.
void SubtractWide();
// ProductReg := WorkA.IntWords * (WorkB.IntWords[2]:WorkB.IntWords[3]).
void MulWord();
// QuotientReg := WorkA.IntWords / WorkB.IntWords[3]; returns the remainder.
// A zero divisor does nothing (returns 0, QuotientReg keeps its contents).
// With OpContext.QuotientOnly 0 and a remainder, it also makes the fraction
// of the quotient in CurrentValue (IntWords 0, Negative 0, the fraction fields
// as parsed): up to 19 digits in CurrentBase; when the expansion goes on past
// the 19th digit, that digit is raised by one (a carry out of the fraction
// reaches QuotientReg: in base 2, twenty 1s divided by 2^20 give 1); then the
// digits lose their trailing zeros and CurrentValue holds them as the text
// ".digits" reads (ParseBase := CurrentBase, PointEntered := 1, PlaceValue
// cleared). Exact quotients leave CurrentValue as it was.
Word DivWord();

}  // namespace kestrune
