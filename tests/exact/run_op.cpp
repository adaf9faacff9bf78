#include "tests/exact/run_op.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/exact.h"
#include "numtext/numtext.h"

namespace kestrune::test {

void Formatted(ExactStatus status) {
  if (status == ExactStatus::kFits) FormatNumber();
}

void FreshCalculator(Word base) {
  ResetState();
  S.CurrentBase = base;
}

void Enter(const char* text) {
  std::strncpy(S.ParseText, text, kTextCapacity - 1);
  ParseNumberText();
  FormatNumber();
}

std::string RunOp(Word base, const char* a, char op, const char* b) {
  FreshCalculator(base);
  Enter(a);
  std::strcpy(S.OperandIntText, S.CurrentIntText);
  std::strcpy(S.OperandFracText, S.CurrentFracText);
  S.OperandFracLength = static_cast<Word>(std::strlen(S.CurrentFracText));
  S.OperandValue = S.CurrentValue;
  Enter(b);
  switch (op) {
    case '+':
      S.PendingOp = kPendingAdd;
      break;
    case '-':
      S.PendingOp = kPendingSubtract;
      break;
    case 'x':
      S.PendingOp = kPendingMultiply;
      break;
    case '/':
      S.PendingOp = kPendingDivide;
      break;
    default:
      S.PendingOp = kNoPending;
      break;
  }
  if (op == '^') {
    Formatted(IntegerPower());
  } else {
    AlignOperands();
    switch (op) {
      case '+':
        Formatted(ExactAdd());
        break;
      case '-':
        Formatted(ExactSubtract());
        break;
      case 'x':
        Formatted(ExactMultiply());
        break;
      case '/':
        Formatted(ExactDivide());
        break;
      default:
        ADD_FAILURE() << "unknown operation " << op;
        break;
    }
  }
  if (S.OutOfRange == 1) {
    EXPECT_STREQ(S.DisplayText, kOutOfRangeText);
    return "out of range";
  }
  return S.DisplayText;
}

}  // namespace kestrune::test
