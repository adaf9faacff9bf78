// Exact + - x / and whole powers on the engine's records (`Engine`).
//
// The first operand a is OperandValue, the second b is CurrentValue; both were
// read in CurrentBase. Every operation leaves its result in CurrentValue (a
// record whose counts agree with its digits: 0.50 is FracWords 50, FracDigits 2,
// FracLeadingZeros 0), sets ParseBase to CurrentBase and returns
// ExactStatus::kFits; the caller writes the result as text (FormatNumber).
//
// Out of range: an operation whose integer part would need more than 128 bits,
// and a division by zero, return ExactStatus::kOutOfRange and set Engine.OutOfRange
// to 1 instead of giving a number;
// CurrentValue is then zero and CurrentIntText and CurrentFracText are empty;
// the caller writes kOutOfRangeText (WriteExactResult). OutOfRange is cleared where an
// operation starts: by AlignOperands (which comes before ExactAdd,
// ExactSubtract, ExactMultiply and ExactDivide), by ScaledMulDiv called on its
// own, and by IntegerPower.
//
// Fraction digits: results keep at most 19 fraction digits in the base. A
// quotient whose expansion goes on past the 19th digit has that digit raised
// by one (1 / 3 = 0.3333333333333333334); a product or a moved quotient with
// more than 19 digits keeps 19, the 20th raising the 19th when it is 5 or above
// (in every base). Products and quotients lose only their trailing zeros:
// nothing else changes an exact result (0.00001 x 0.00001 = 0.0000000001);
// sums and differences keep the common fraction width of their operands
// (0.25 + 0.25 = 0.50). A raise that carries past the first fraction digit
// reaches the integer part.
//
// The width of an operand's fraction is FracDigits when FracWords is not zero,
// and 0 when it is: 7.00 counts as 7, as the formatter writes it.
#pragma once

#include "engine/state.h"

namespace kestrune {

// What an exact operation gives: a result in CurrentValue, or out of range.
enum class ExactStatus { kFits, kOutOfRange };

// Prepares every exact operation and loads WorkA := the first eight words of
// OperandValue, WorkB := those of CurrentValue.
//  - A record whose FracWords has carried to base^FracDigits or beyond gives
//    the whole units to its integer part.
//  - PendingOp 1 or 2: SignA := 1, SignB := OperandValue.Negative. When a is
//    smaller than b in magnitude the two records are swapped (through
//    SavedValue) and so are their texts (OperandIntText and OperandFracText
//    with CurrentIntText and CurrentFracText), SignA := 0 and SignB := its
//    sign. Then the fraction
//    of narrower width is scaled to the common width W (0.5 and 0.25 become
//    FracWords 50 and 25, both FracDigits 2), and OperandFracLength := W.
void AlignOperands();

// a + b with PendingOp 1 after AlignOperands. Operands of different signs are
// handed to ExactSubtract (HandOverGuard), which gives the sign of the larger
// magnitude; a zero sum of opposite operands keeps the first operand's sign
// ((-5) + 5 shows -0). The fraction keeps the common width:
// 0.7 + 0.5 = 1.2, 0.05 + 0.05 = 0.10, 1.05 + 0.95 = 2.
ExactStatus ExactAdd();

// a - b with PendingOp 2 after AlignOperands. Operands of different signs are
// handed to ExactAdd with the sign of a. Leaves PendingOp 0.
// 5.1 - 4.95 = 0.15, 5 - 12 = -7, 5.5 - 5.50 = 0 (a zero difference is positive).
ExactStatus ExactSubtract();

// The fraction carry of the sums, on the common width W = OperandFracLength:
//  - PendingOp 2 (borrow, before subtracting): one unit moves from the integer
//    half of WorkA into its fraction half (WorkA.IntWords - 1, WorkA.FracWords
//    + base^W).
//  - otherwise (carry, after adding): whole units of CurrentValue.FracWords
//    (base^W each) move into CurrentValue.IntWords; an integer part that
//    passes 128 bits sets OutOfRange.
void FractionCarry();

// a x b with PendingOp 3. Whole numbers are multiplied directly; with fraction
// digits on either side the operation goes through ScaledMulDiv.
ExactStatus ExactMultiply();

// a / b with PendingOp 4. Every divisor is divided exactly, whatever the width
// of its joined digits (7 / 8000000000 = 0.000000000875).
ExactStatus ExactDivide();

// a x b (PendingOp 3) or a / b (PendingOp 4) for operands with fraction digits.
// Each operand is joined into one whole number of its integer and fraction
// digits (1.5 -> 15 with one fraction digit).
//  - Multiplying: each joined operand, written with its sign, is read back
//    with the operand cap (ArithPhase 19: more than 19 characters keep 19, the
//    20th rounding the 19th). The characters removed come off the operand's
//    fraction digits; removed integer digits scale the product by the base
//    per digit. The product has the sum of the fraction counts as fraction
//    digits: 1.5 x 1.5 = 225 with 2 -> 2.25.
//  - Dividing: the quotient of the joined numbers, made as by DivWord, has
//    its point moved left by the dividend's extra fraction digits (when the
//    divisor has more, the dividend is scaled up instead):
//    0.001 / 0.5 = 1 / 5 = 0.2 moved 2 places -> 0.002.
// OpContext.FirstFracCount ends as the number of places the point moved,
// SignA and SignB hold the operands' signs. ArithPhase is 19 during the call
// and 0 after it.
ExactStatus ScaledMulDiv();

// x^N, x = OperandValue and N = CurrentValue, both whole (their fractions are
// not read), taken whole with their signs: (-2)^3 = -8, (-2)^2 = 4,
// 4294967297^2 = 18446744082299486209, x^0 = 1 (0^0 too). A negative
// exponent gives the reciprocal as the division 1 / x^|N| gives it:
// 2^-3 = 0.125, 3^-1 = 0.3333333333333333334; 0 to a negative power is a
// division by zero. Square and multiply: any exponent is done in at most 128
// steps; a power beyond 128 bits is out of range.
ExactStatus IntegerPower();

}  // namespace kestrune
