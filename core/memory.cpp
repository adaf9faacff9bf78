// The memory keys MC, MR, MS, M+ and M-. The memory is held exactly
// (MemoryValue) and as a float (FloatMemory), survives ClearAll, and shows
// "M" in MemoryIndicator while it holds a value. M+ and M- on an empty memory
// store the entry, as MS does.
#include <cstring>

#include "core/core.h"
#include "core/internal.h"
#include "core/state.h"
#include "engine/exact.h"
#include "numtext/floattext.h"
#include "numtext/numtext.h"

namespace kestrune {

using namespace core_detail;

namespace {

void ClearMemory() {
  Core.MemoryInUse = 0;
  Core.FloatMemory = 0;
  Core.MemoryValue = NumberRecord{};
  ShowMemoryMark(BlankText);
}

// The memory's float: in float mode the float given; in exact mode always the
// float of the exact value, so that MR then a function works on the number
// MR shows.
long double MemoryFloat(const NumberRecord& memory, long double floatValue) {
  return NumText.FloatMode == 1 ? floatValue : FloatOfRecord(memory);
}

// Like an operator key without a new operator: the pending operation is
// carried out into the operand and the display is emptied.
void StoreMemory() {
  Core.MemoryInUse = 1;
  Core.MemoryValue = Engine.CurrentValue;
  Core.FloatMemory = MemoryFloat(Core.MemoryValue, NumText.FloatX);
  ShowMemoryMark("M");
  // The chain sees the display as an operator key does: a division waits
  // while it is empty, and divides by a typed 0 (out of range).
  ReadDisplay(NumText.ParseText, kDisplayRead);
  ApplyPendingOp();
}

// Memory + entry (PendingOp 1) or memory - entry (PendingOp 2). The float is
// added without a reset of the float unit, so it rounds in the mode the last
// float step left (toward zero after an entry key). Then, as after MS, the
// entry is the chain's first operand and the display is emptied; a pending
// operator, x^N or HYP is dropped.
//
// The memory only ever holds a value the display can show and read back: a
// sum beyond 128 bits, or whose text (sign included) is longer than the 32
// characters the parser reads, is refused with a beep, and the calculator is
// left exactly as it was.
void AddToMemory(Word pendingOp) {
  const StateSnapshot before = TakeSnapshot();
  const long double floatSum =
      pendingOp == kPendingAdd ? Core.FloatMemory + NumText.FloatX : Core.FloatMemory - NumText.FloatX;

  // The sum reads the texts of both operands: the memory's as the first.
  WriteRecordTexts(MemoryAsShown(), Engine.OperandIntText, Engine.OperandFracText);
  Engine.OperandFracLength = static_cast<Word>(std::strlen(Engine.OperandFracText));
  RefreshCurrentTexts();
  Engine.OperandValue = MemoryAsShown();
  Engine.PendingOp = pendingOp;
  AlignOperands();
  RunPendingOperator();
  if (Engine.OutOfRange == 1 || std::strlen(NumText.DisplayText) > kParsedLength) {
    RestoreSnapshot(before);
    Beep();
    return;
  }
  // The memory keeps the record of the text the sum was written as, so that
  // its zeros after the point are counted right.
  std::strcpy(NumText.ParseText, NumText.DisplayText);
  ParseNumberText();
  const NumberRecord memory = Engine.CurrentValue;
  const long double floatMemory = MemoryFloat(memory, floatSum);

  RestoreSnapshot(before);
  Core.MemoryValue = memory;
  Core.FloatMemory = floatMemory;
  Engine.PendingOp = kNoPending;
  Core.PowerPending = 0;
  Core.HypPending = 0;
  ShowMemoryMark("M");
  ApplyPendingOp();
}

// Shows the memory as the entry. The pending operation (an operator, x^N or
// HYP) and its first operand stay as they are, so the memory can serve as the
// second operand of a chain in both modes: 10 - 3 MR = subtracts the memory.
void RecallMemory() {
  NumText.FloatX = Core.FloatMemory;
  FloatToText(NumText.FloatX, FloatTextUse::Entry);
  Engine.CurrentValue = Core.MemoryValue;
  FormatNumber();
  FitResultText();  // held to what the display shows, as a result is
  ShowDisplay(NumText.DisplayText);
  SetCaret(kResultCaret);
  // The entry is what the display shows, in the base in force; a fraction
  // longer than the 19 digits the entry keeps is shown as it is kept.
  Text shown;
  std::strcpy(shown, NumText.DisplayText);
  std::strcpy(NumText.ParseText, shown[0] == '*' ? "" : shown);
  ParseNumberText();
  FormatNumber();
  if (shown[0] == '*') {
    // Nothing of a memory the display cannot show stays behind for the panel
    // or a base switch, as after a result out of range.
    std::strcpy(NumText.DisplayText, shown);
    ForgetFloatTexts();
  } else {
    if (std::strcmp(NumText.DisplayText, shown) != 0) {
      ShowDisplay(NumText.DisplayText);
      SetCaret(kResultCaret);
      // Read again from the text now shown: a fraction of zeros only
      // ("1.0000" shown as "1") leaves no zeros counted after the point,
      // which the panel would group the next float by.
      std::strcpy(NumText.ParseText, NumText.DisplayText);
      ParseNumberText();
    }
    // The float worked on is the value shown, in both modes, as after a
    // result: the memory written in another base than it was stored in reads
    // differently from its float (.8 stored in Hex is 0.5; recalled in Dec,
    // 0.8). In float mode the float texts that the panel and a base switch
    // read are written from it too.
    NumText.FloatX = FloatOfText(NumText.DisplayText);
    if (NumText.FloatMode == 1) TakeShownAsFloatTexts(NumText.DisplayText);
  }
  RedrawBasePanel();
}

}  // namespace

namespace core_detail {

void RunMemoryCommand(Word command) {
  switch (command) {
    case CmdMemoryClear:
      ClearMemory();
      break;
    case CmdMemoryRecall:
      RecallMemory();
      break;
    case CmdMemoryStore:
      StoreMemory();
      break;
    case CmdMemoryAdd:
    case CmdMemorySubtract:
      if (Core.MemoryInUse == 0) {
        StoreMemory();
      } else {
        AddToMemory(command == CmdMemoryAdd ? kPendingAdd : kPendingSubtract);
      }
      break;
    default:
      break;
  }
}

}  // namespace core_detail

}  // namespace kestrune
