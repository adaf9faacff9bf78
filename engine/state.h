// The calculator's state: one instance, shared by every layer of the calculator.
//
// All of the calculator's values, modes and text buffers live here, in the
// lowest library, so that the engine, the number-text routines and the core
// read and write the same words by the same names. Routines take no arguments:
// they read their inputs from `S` and leave their outputs there.
//
// `ResetState()` puts every word back to its value at load, so a test starts
// from a fresh calculator without a new process.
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

// The operator waiting for its second operand (CalcState::PendingOp).
enum PendingOperator : Word {
  kNoPending = 0,
  kPendingAdd = 1,
  kPendingSubtract = 2,
  kPendingMultiply = 3,
  kPendingDivide = 4,
};

// The unit of trigonometric arguments (CalcState::AngleMode).
enum AngleUnit : Word {
  kDegrees = 1,
  kRadians = 2,
};

struct CalcState {
  // Mode and state words.
  Word CurrentBase = 10;
  Word ParseBase = 0;
  Word PreviousBase = 0;
  Word PanelBase = 0;
  Word FloatMode = 0;
  Word ArcMode = 0;
  Word AngleMode = kDegrees;    // an AngleUnit
  Word PendingOp = kNoPending;  // a PendingOperator
  Word OperandPending = 0;
  Word HypPending = 0;
  Word PowerPending = 0;
  Word ReciprocalPending = 0;
  Word PointEntered = 0;
  Word MemoryInUse = 0;
  Word KeyCommand = 0;
  Word KeepResultDigits = 0;
  Word LastFracLeadingZeros = 0;
  Word OperandFracLength = 0;
  Word SavedFracLeadingZeros = 0;
  Word PanelPainting = 0;
  Word SelStart = 0;
  Word SelEnd = 0;
  // The keyboard, one bit per virtual key: the keys whose release is to act
  // on the display (pressed there, or on the main window, which passes the
  // focus on), and those whose press already acted (a character rewritten
  // into + or x), so that their release gives no second command. The last
  // key pressed on the display; a key whose character (+ or x) waits for its
  // release, because a key pressed before it is still to act, and that
  // command.
  Word KeysToAct[8] = {};
  Word ActedKeys[8] = {};
  Word LastKeyDown = 0;
  Word WaitingKey = 0;
  Word WaitingCommand = 0;

  // Words of the engine and the number-text routines.
  Word IntegerOnlyAdd = 0;
  Word HandOverGuard = 0;
  Word ArithPhase = 0;
  Word ParseCutCount = 0;
  Word FormattedFracDigits = 0;
  Word FloatFormatting = 0;
  Word HoldDisplayText = 0;
  // 1 when the last exact operation (ExactAdd, ExactSubtract, ExactMultiply,
  // ExactDivide, ScaledMulDiv, IntegerPower) had no result to give: its
  // integer part needs more than 128 bits, or it divided by zero. Such an
  // operation leaves CurrentValue zero and kOutOfRangeText in DisplayText and
  // FormatText, and the caller shows that text with the keypad locked. It is
  // cleared where an exact operation starts: by AlignOperands (which comes
  // before every exact + - x /), by ScaledMulDiv called on its own, and by
  // IntegerPower. Nothing else writes it.
  Word OutOfRange = 0;

  // Records.
  NumberRecord CurrentValue{};
  NumberRecord OperandValue{};
  NumberRecord MemoryValue{};
  NumberRecord SavedValue{};
  NumberRecord PercentSaveValue{};
  FractionStageRecord FractionStage{};

  // Registers.
  WideRegister WorkA{};
  WideRegister WorkB{};
  Word ProductReg[kWideWords]{};
  Word QuotientReg[kWideWords]{};
  Word PlaceValue[kWideWords]{};
  OpContextRecord OpContext{};

  // Floats: 80-bit x87 extended values (long double on x86-64).
  long double FloatX = 0;
  long double FloatAcc = 0;
  long double FloatMemory = 0;

  // Text buffers.
  Text DisplayText{};
  Text ParseText{};
  Text FormatText{};
  Text CurrentIntText{};
  Text CurrentFracText{};
  Text OperandIntText{};
  Text OperandFracText{};
  Text FloatIntText{};
  Text FloatFracText{};
  // The float texts as FloatToText made them, and the base they are written
  // in (0: none made since the last clear). A base switch converts from these,
  // never from an earlier switch's text, so no switch loses digits for the next.
  Text FloatSourceIntText{};
  Text FloatSourceFracText{};
  Word FloatSourceBase = 0;
  // The entry and the first operand as they were before a run of base
  // switches (SwitchSourceHeld 1 from the first switch until any other
  // command): each switch of the run writes them anew, so switching back
  // gives them whole even where a base between could not hold them.
  NumberRecord SwitchSourceValue{};
  NumberRecord SwitchSourceOperand{};
  Word SwitchSourceHeld = 0;
};

// The one instance.
extern CalcState S;

// Every word, record, register, float and text back to its value at load.
void ResetState();

// 50 blanks: written to an indicator to empty it.
extern const char BlankText[51];
// 64 "0" characters, from which the formatter copies the zeros after the point.
extern const char ZeroRun[65];

}  // namespace kestrune
