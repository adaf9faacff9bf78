// Runs one exact operation the way the calculator's keys do: the first
// operand's text is read and taken as the operand, the second is read, then
// AlignOperands and the operation. Returns the text shown.
#pragma once

#include <string>

#include "engine/exact.h"
#include "engine/state.h"

namespace kestrune::test {

// ResetState and the number-text routines installed.
void FreshCalculator(Word base);

// What the calculator does with an exact operation's status: a result that
// fits is written as text (FormatNumber).
void Formatted(ExactStatus status);

// Reads `text` into CurrentValue and formats it (CurrentIntText, CurrentFracText).
void Enter(const char* text);

// Enter(a); take it as the operand; Enter(b); AlignOperands; op ('+', '-',
// 'x', '/') or IntegerPower ('^', without AlignOperands). Returns DisplayText,
// or "out of range" when OutOfRange is set (after checking the display text).
std::string RunOp(Word base, const char* a, char op, const char* b);

}  // namespace kestrune::test
