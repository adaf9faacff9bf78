// The engine's state: one instance of the records, registers and words the
// exact arithmetic works on.
//
// The calculator's state is split by the layer that owns it: this file holds
// every word the engine reads or writes (among them the mode words it needs,
// the base and the pending operator); numtext/state.h the text buffers and the
// words of the number-text routines; core/state.h the calculator's own words.
// Each word lives in the lowest layer that uses it, and the layers above read
// it there. Routines take few arguments: they read their inputs from these
// instances and leave their outputs there.
//
// `ResetEngineState()` puts every word back to its value at load, so a test
// starts from a fresh engine without a new process.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrune {

using Word = std::uint32_t;

// A wide number: four words, word 0 the most significant. Unsigned 128 bits;
// wide arithmetic keeps the low 128 bits.
inline constexpr std::size_t kWideWords = 4;

// An exact value. -12.50 read in base 10 is IntWords 12, FracWords 50,
// IntDigits 2, FracDigits 2, FracLeadingZeros 0, Negative 1.
// Value = (-1)^Negative * (IntWords + FracWords / base^FracDigits), base being
// the one the record was read in.
struct NumberRecord {
  Word IntWords[kWideWords];   // magnitude of the integer part
  Word FracWords[kWideWords];  // the fraction digits read as one whole number
  Word IntDigits;              // characters before the point when parsed (sign not counted)
  Word FracDigits;             // digits after the point, leading and trailing zeros included
  Word FracLeadingZeros;       // "0" digits directly after the point
  Word Negative;               // 1 if negative
};
static_assert(sizeof(NumberRecord) == 12 * sizeof(Word));

// The primitives' operands: the first two fields of a record.
struct WideRegister {
  Word IntWords[kWideWords];
  Word FracWords[kWideWords];
};

// The last eight words of a record; only the parser stages a fraction here.
struct FractionStageRecord {
  Word FracWords[kWideWords];
  Word IntDigits;
  Word FracDigits;
  Word FracLeadingZeros;
  Word Negative;
};

// Scratch of the exact operations.
struct OpContextRecord {
  Word FirstFracCount;
  Word SecondFracCount;
  Word QuotientOnly;  // DivWord: 1 = integer quotient only, 0 = also the fraction digits
  Word SignA;
  Word SignB;
};

// Text buffers are single-byte and NUL-terminated. They are sized for the
// longest text any routine can write -- a sign, 128 integer digits, a point,
// up to 64 leading zeros and 128 fraction digits -- so that no text, in any
// base, ever runs past its buffer. The calculator's own reads of the display
// stay at the display's limits (35 characters and fewer).
inline constexpr std::size_t kTextCapacity = 1 + 128 + 1 + 64 + 128 + 1 + 13;  // 336
using Text = char[kTextCapacity];

inline constexpr const char kOutOfRangeText[] =
    "** The output is out of range **            ";  // 32 characters and 12 blanks

// The operator waiting for its second operand (EngineState::PendingOp).
enum PendingOperator : Word {
  kNoPending = 0,
  kPendingAdd = 1,
  kPendingSubtract = 2,
  kPendingMultiply = 3,
  kPendingDivide = 4,
};

struct EngineState {
  // The base records are read and written in, the base the last record was
  // read in, the operator in hand, and whether the entry has a point.
  Word CurrentBase = 10;
  Word ParseBase = 0;
  Word PendingOp = kNoPending;  // a PendingOperator
  Word PointEntered = 0;
  // The fraction width both operands of a sum are scaled to.
  Word OperandFracLength = 0;

  // Words of the exact operations and the parser.
  Word IntegerOnlyAdd = 0;
  Word HandOverGuard = 0;
  Word ArithPhase = 0;
  Word ParseCutCount = 0;
  // 1 when the last exact operation (ExactAdd, ExactSubtract, ExactMultiply,
  // ExactDivide, ScaledMulDiv, IntegerPower) had no result to give: its
  // integer part needs more than 128 bits, or it divided by zero. Such an
  // operation leaves CurrentValue zero and its texts empty, and returns
  // ExactStatus::kOutOfRange; the caller writes kOutOfRangeText and shows it
  // with the keypad locked. It is cleared where an exact operation starts: by
  // AlignOperands (which comes before every exact + - x /), by ScaledMulDiv
  // called on its own, and by IntegerPower. Nothing else writes it.
  Word OutOfRange = 0;

  // Records, and the digit texts of the entry and the first operand, which
  // travel with their records.
  NumberRecord CurrentValue{};
  NumberRecord OperandValue{};
  NumberRecord SavedValue{};
  Text CurrentIntText{};
  Text CurrentFracText{};
  Text OperandIntText{};
  Text OperandFracText{};

  // Registers.
  WideRegister WorkA{};
  WideRegister WorkB{};
  Word ProductReg[kWideWords]{};
  Word QuotientReg[kWideWords]{};
  Word PlaceValue[kWideWords]{};
  OpContextRecord OpContext{};
};

// The one instance.
extern EngineState Engine;

// Every word, record, register and text of the engine back to its value at load.
void ResetEngineState();

// 50 blanks: written to an indicator to empty it.
extern const char BlankText[51];
// 64 "0" characters, from which the formatter copies the zeros after the point.
extern const char ZeroRun[65];

}  // namespace kestrune
