// Inside the core: the display operations the commands share and the
// command families of each source file. Not for use outside core/.
#pragma once

#include <cstddef>

#include "core/core.h"
#include "engine/exact.h"
#include "engine/state.h"

namespace kestrune::core_detail {

// Caret positions of EM_SETSEL: after an entry key, and after a result. The
// display clamps both to the end of its text.
inline constexpr int kEntryCaret = 34;
inline constexpr int kResultCaret = 33;
// WM_GETTEXT buffer sizes: the frame's reads (34 characters at most) and the
// result's re-reads (33).
inline constexpr int kDisplayRead = 35;
inline constexpr int kResultRead = 34;
// The parser reads at most this many characters of a text.
inline constexpr std::size_t kParsedLength = 32;

void ShowDisplay(const char* text);        // WM_SETTEXT on DisplayEdit
void ReadDisplay(char* buffer, int size);  // WM_GETTEXT from DisplayEdit
void SetCaret(int position);               // EM_SETSEL position, position
void ShowOperator(const char* text);       // WM_SETTEXT on OperatorIndicator
void ShowMemoryMark(const char* text);     // WM_SETTEXT on MemoryIndicator
void Beep();                               // MessageBeep(0)

// A result text in DisplayText longer than the parser reads: its last
// fraction digits are cut, or it becomes kOutOfRangeText when its integer
// digits do not all fit, so that what is shown is what is read back.
void FitResultText();

// DisplayText := kOutOfRangeText, shown as a result: the keypad locks.
void ShowOutOfRange();

// The pending + - x / (PendingOp kPendingAdd to kPendingDivide) carried out
// exactly on the aligned operands, its result written as WriteExactResult does.
void RunPendingOperator();

// Writes `record` in the base CurrentValue was read in (ParseBase) and leaves
// its text split at the point in `intText` and `fracText` ("-12" and "50" for
// -12.50), as the formatter splits it. DisplayText and CurrentValue are kept;
// FormatText, ParseText and CurrentIntText/CurrentFracText are scratch.
void WriteRecordTexts(const NumberRecord& record, char* intText, char* fracText);
// CurrentIntText and CurrentFracText := the texts of CurrentValue.
void RefreshCurrentTexts();

// The float of `record` as the display would show it (written in CurrentBase,
// read back by TextToFloat). Keeps DisplayText, CurrentValue and FloatX;
// ParseText and FormatText are scratch. Resets the float unit.
long double FloatOfRecord(const NumberRecord& record);
// The value of `text` read in the current base; FloatX and the float unit's
// rounding mode are left as they were.
long double FloatOfText(const char* text);
// The float texts (and the texts a base switch converts from) := `shown`, a
// number text in the current base, split at its point.
void TakeShownAsFloatTexts(const char* shown);
// The float texts of an entry `shown` as typed in the current base: its
// integer part ("0" for none) and its fraction without trailing zeros (empty
// for none). False, and nothing written, when `shown` is not a number of the
// base.
bool EntryFloatTexts(const char* shown, Text& intText, Text& fracText);
// In float mode, after FloatToText of the entry's float: the float texts
// become the entry's own digits. The float's text is tidied as a result's
// is, which would change what the entry shows (.5991 to .6); the panel and a
// base switch read the entry as shown. Nothing for an entry that is no
// number of the base, or when FloatToText found the float out of range.
void TakeEntryAsFloatTexts(const char* entry);
// No float texts, and none for a base switch to convert from.
void ForgetFloatTexts();
// The float texts and those a base switch converts from, kept across a step
// that writes them afresh; `Restore` may put the value's sign the other way.
struct FloatTexts {
  Text intText, fracText, sourceIntText, sourceFracText;
  Word sourceBase;
  static FloatTexts Take();
  void Restore(bool otherSign = false) const;
};

// The memory as it reads in CurrentBase (at most 19 fraction digits).
NumberRecord MemoryAsShown();

// The first operand of a chain forgotten: OperandValue, its texts and the %
// save become 0 (C, and every shown result).
void ForgetOperand();

// Whether a key of the key map is down whose release is still to come to the
// display and act (keys rolled, Shift let go first): the focus stays there.
bool KeyReleaseToCome();

// Command families; each runs after the frame, with DisplayText and ParseText
// holding the display's text.
void RunOperatorCommand(Word command);  // + - x / = % x^2 HYP 1/x x^N
void RunMemoryCommand(Word command);    // MC MR MS M+ M-
void RunFunctionCommand(Word command);  // sqrt, +/-, pi, trigonometry, Log, powers

}  // namespace kestrune::core_detail
