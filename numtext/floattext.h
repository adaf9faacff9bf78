// Float text: the calculator's 80-bit floats to and from number text in the
// current base.
//
//   TextToFloat   ParseText in CurrentBase -> FloatX. "A.8" in base 16 reads
//                 10.5: the fraction is a true fraction of the base. Resets
//                 the float unit (round to nearest) before it computes; an
//                 empty ParseText leaves FloatX and the unit as they are.
//   FloatToText   a float -> FloatIntText ("-7"), FloatFracText (".25", or
//                 empty) and DisplayText ("-7.25") in CurrentBase, with 19
//                 fraction digits before tidying. Leaves the unit in
//                 round-toward-zero mode and CurrentValue as it found it.
//
// A result that cannot be shown -- 2^63 or more, an infinity, a NaN, or an
// integer text of more than 18 characters (sign counted) in front of a
// fraction -- gives kOutOfRangeText in DisplayText, empty float texts and
// FloatX 0. An entry (the text the user typed, pasted or shortened) is never
// lost that way: for it the float texts are written whenever they can be (a
// whole number up to 2^128 in full, any integer length), and FloatX is never
// touched.
#pragma once

#include "engine/state.h"

namespace kestrune {

// What the text of a FloatToText call is for.
enum class FloatTextUse {
  Result,  // a value about to be shown as a result
  Entry,   // the value of the entry just typed, pasted or shortened
};

void TextToFloat();

// `value` is FloatX or FloatMemory. Reads ReciprocalPending (raise of the last
// digit, with carry in every base; a last "9" is left alone) and
// KeepResultDigits (no TrimResultText). Sets SavedFracLeadingZeros.
void FloatToText(long double& value, FloatTextUse use = FloatTextUse::Result);

// One fraction digit: y (>= 0, already multiplied by the base) times the base
// once more toward zero, truncated to a 32-bit integer and divided by the base
// as integers. For y >= 0 that is the whole part of y.
Word FloatDigitStep(long double y);

}  // namespace kestrune
