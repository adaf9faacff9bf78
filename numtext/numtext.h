// Number text: the exact value CurrentValue to and from the text buffers, in
// base 2, 8, 10 or 16.
//
// Number text is an optional leading "-", digits of the base ("0"-"9", "A"-"F"
// or "a"-"f"), and at most one ".", with digits on either side of it or on one
// side only: "-12.50", ".5", "5.", "ff". The representation follows the text:
// -12.50 read in base 10 is IntWords 12, FracWords 50, IntDigits 2,
// FracDigits 2, FracLeadingZeros 0, Negative 1; 0.05 is FracWords 5,
// FracDigits 2, FracLeadingZeros 1.
//
// Every routine reads its inputs from `NumText` (numtext/state.h) and `Engine`
// (engine/state.h) and leaves its outputs there.
#pragma once

#include <cstddef>

#include "engine/exact.h"
#include "engine/state.h"

namespace kestrune {

// HoldDisplayText holds this value while FormatNumber must leave DisplayText
// alone; any other value lets it write.
inline constexpr Word kHoldDisplayTextOn = 8;

// ArithPhase holds this value while the exact multiplication and division read
// their joined operand texts; with PendingOp 3 the parser then caps its text
// at this many characters.
inline constexpr Word kOperandCapPhase = 19;

// Reads ParseText in CurrentBase into CurrentValue, from scratch.
//  - At most 32 characters are read. Nothing is validated: each byte above
//    0x60 reads as byte - 0x57, above 0x40 as byte - 0x37, any other byte but
//    "." and "-" as byte XOR 0x30 (":" is ten, a blank sixteen), and every
//    digit is summed at its place value whatever the base.
//  - A fraction keeps 19 digits; when a 20th follows, a 20th of "5" or above
//    (by character code, in every base) raises the 19th by one. A raise that
//    carries through all 19 digits carries into the integer part:
//    0.99999999999999999995 reads as 1 (FracWords 0, FracDigits 19,
//    FracLeadingZeros 19), and one that carries into the zeros after the point
//    shortens their count: 0.09999999999999999995 reads as 0.1 written with 19
//    digits.
//  - Operand cap: with ArithPhase kOperandCapPhase and PendingOp 3 a text of
//    more than 19 characters (sign included) keeps 19, the 20th rounding the
//    19th as above, and ParseCutCount := the number of characters removed.
//    ParseCutCount is not touched otherwise.
//  - ParseBase := CurrentBase; PointEntered := 1 when a point was read, else 0.
//  - The empty text and a lone "-" read as zero (the latter with Negative 1).
// ParseText is consumed: its characters are replaced by their digit values and
// it may be cut. WorkA, WorkB and ProductReg are changed; QuotientReg and
// PlaceValue are cleared at the start.
void ParseNumberText();

// Writes CurrentValue into FormatText and, unless HoldDisplayText is
// kHoldDisplayTextOn, into DisplayText: an optional "-", the integer digits
// (at least one), and when FracWords is not zero ".", FracLeadingZeros zeros
// (at most 64) and the digits of FracWords. Digits above 9 are "A"-"F".
//  - Base: PanelBase when it is not 0, else CurrentBase; CurrentBase is left as
//    it was and PanelBase is not reset.
//  - The fraction is converted as a whole number: 12.50 read in base 10 is
//    written C.32 in base 16.
//  - When the base written equals ParseBase, CurrentIntText and
//    CurrentFracText := the text split at its point (the sign stays with the
//    integer part, the point goes to neither).
//  - FormattedFracDigits := the number of characters after the point, 0 when
//    there is no fraction.
//  - LastFracLeadingZeros := FracLeadingZeros when the base written is 10 and
//    FloatFormatting is 0.
// The longest text (a sign, 128 integer digits in base 2, a point, 64 zeros and
// 128 fraction digits) fits every buffer. ParseText is used as scratch; WorkA,
// the low word of WorkB.IntWords and QuotientReg are changed.
void FormatNumber();

// An exact operation's result written as text: one that fits as FormatNumber
// writes it (FormatText, DisplayText, CurrentIntText and CurrentFracText); for
// one out of range, kOutOfRangeText into DisplayText and FormatText (the
// operation has emptied CurrentIntText and CurrentFracText).
void WriteExactResult(ExactStatus status);

// `record` as its text in `base` reads back: the integer part and the
// fraction's digits (a whole number) and leading zeros stay; IntDigits and
// FracDigits become the counts of digits written in `base` (0.5 read in base
// 10 has one fraction digit; written in base 2 it is 0.101, three).
void RebaseRecord(NumberRecord& record, Word base);

// Tidies the fraction of `text` in place. `p` is the index of the character
// just before the fraction digits, normally the point. In this order:
//  A. When the nine characters after p are all "0" and ReciprocalPending is 0,
//     the text ends at p (point and fraction go) and nothing else happens.
//  B. FloatMode 0: a run of "0" at the end of the text from p on is cut off
//     (12.500 -> 12.5, 12.000 -> 12.).
//  C. FloatMode 1: at the first fraction position q from the second digit on
//     where one holds: nine "0" from q, q being the fourth digit or later, cut
//     the text before the run of zeros that ends there (and a point left last);
//     or a "9" pair at q and q+1 after a character other than "9" (and other
//     than "F", which has no next digit), raise that character by one code
//     and cut at q (0.12991 -> 0.13).
// "0" and "9" are compared literally in every base.
void TrimResultText(char* text, std::size_t p);

}  // namespace kestrune
