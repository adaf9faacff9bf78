// Routines of the layers above that the exact operations call.
//
// The engine sits below the number-text routines and the core, yet its
// operations end by formatting their result, the division primitive re-reads
// the fraction digits it makes, and a wide divisor goes to the float division.
// Those routines are reached through these pointers, which the layers above
// install once (numtext: InstallNumberText(); core: its own start-up). The
// engine includes nothing of theirs. The exact operations need the first three
// installed; a routine left unset is skipped.
#pragma once

#include <cstddef>

namespace kestrune {

struct EngineCallouts {
  void (*ParseNumberText)() = nullptr;  // ParseText in CurrentBase -> CurrentValue
  void (*FormatNumber)() = nullptr;     // CurrentValue -> FormatText, DisplayText, ...
  // Tidies the fraction of `text` in place; `p` is the index of the character
  // just before its fraction digits (normally the point).
  void (*TrimResultText)(char* text, std::size_t p) = nullptr;
  // FloatAcc / FloatX, written into DisplayText as a result. ExactDivide
  // calls it for a divisor with a non-zero word among IntWords 0 to 2 or
  // FracWords word 2 and relies on nothing else from it.
  void (*FloatDivide)() = nullptr;
};

extern EngineCallouts Callouts;

}  // namespace kestrune
