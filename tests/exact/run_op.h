// Runs one exact operation the way the calculator's keys do: the first
// operand's text is read and taken as the operand, the second is read, then
// AlignOperands and the operation. Returns the text shown.
#pragma once

#include <string>

#include "engine/exact.h"
#include "engine/state.h"

namespace kestrune::test {

// The engine and number-text state at load, in `base`.
void FreshCalculator(Word base);

// Reads `text` into CurrentValue and formats it (CurrentIntText, CurrentFracText).
void Enter(const char* text);

// Enter(a); take it as the operand; Enter(b); AlignOperands; op ('+', '-',
// 'x', '/') or IntegerPower ('^', without AlignOperands). Returns DisplayText,
// or "out of range" when OutOfRange is set (after checking the display text).
std::string RunOp(Word base, const char* a, char op, const char* b);

}  // namespace kestrune::test
