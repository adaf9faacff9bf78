/*
 * Test helper that drives the exact engine the way key presses would. It resets the number-text
 * state in the given base and reads the first operand, then copies that operand's texts, fraction
 * length and value into the Operand fields. It then reads the second operand, sets PendingOp and
 * runs AlignOperands with the chosen Exact operation, or IntegerPower for '^' without alignment.
 * WriteExactResult stores the result, and the display text is returned, or a fixed marker when
 * OutOfRange is set.
 */
#include "tests/exact/run_op.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/exact.h"
#include "numtext/numtext.h"
#include "numtext/state.h"

namespace kestrune::test {

void FreshCalculator(Word base) {
  ResetNumTextState();
  Engine.CurrentBase = base;
}

void Enter(const char* text) {
  std::strncpy(NumText.ParseText, text, kTextCapacity - 1);
  ParseNumberText();
  FormatNumber();
}

std::string RunOp(Word base, const char* a, char op, const char* b) {
  FreshCalculator(base);
  Enter(a);
  // The operand copy must happen before the second Enter, which overwrites the Current texts and
  // CurrentValue.
  std::strcpy(Engine.OperandIntText, Engine.CurrentIntText);
  std::strcpy(Engine.OperandFracText, Engine.CurrentFracText);
  Engine.OperandFracLength = static_cast<Word>(std::strlen(Engine.CurrentFracText));
  Engine.OperandValue = Engine.CurrentValue;
  Enter(b);
  switch (op) {
    case '+':
      Engine.PendingOp = kPendingAdd;
      break;
    case '-':
      Engine.PendingOp = kPendingSubtract;
      break;
    case 'x':
      Engine.PendingOp = kPendingMultiply;
      break;
    case '/':
      Engine.PendingOp = kPendingDivide;
      break;
    default:
      // '^' and any unknown character leave no pending operation.
      Engine.PendingOp = kNoPending;
      break;
  }
  if (op == '^') {
    WriteExactResult(IntegerPower());
  } else {
    AlignOperands();
    switch (op) {
      case '+':
        WriteExactResult(ExactAdd());
        break;
      case '-':
        WriteExactResult(ExactSubtract());
        break;
      case 'x':
        WriteExactResult(ExactMultiply());
        break;
      case '/':
        WriteExactResult(ExactDivide());
        break;
      default:
        ADD_FAILURE() << "unknown operation " << op;
        break;
    }
  }
  if (Engine.OutOfRange == 1) {
    EXPECT_STREQ(NumText.DisplayText, kOutOfRangeText);
    return "out of range";
  }
  return NumText.DisplayText;
}

}  // namespace kestrune::test
