// Digit entry, the entry limits and their beeps, the paste check, the lock of
// the out-of-range text, and what the panel shows of an entry.
#include <string>

#include "core/core.h"
#include "core_test_support.h"

namespace kestrune::coretest {
namespace {

// The doubled backslash puts a backslash and an n into the expected text, not a line break.
// CheckRow compares it with the text after "message: " on one of the driver's output lines, so the
// whole message sits on that one line.
const std::string kPasteError = "DLL CALCULATOR | Your Paste Selection Is Out Of\\nRange For The Base Setting!";

// Gives n copies of the action, each followed by a blank: Repeat("1", 3) is "1 1 1 ". The trailing
// blank is harmless because Split reads with >>. An n of zero or less gives an empty string, so
// the row runs only its leading key, such as "Hex ".
std::string Repeat(const char* action, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) (out += action) += ' ';
  return out;
}

// One fixture serves the Digits, Paste and OutOfRangeLock tables below, so the single TEST_P runs
// every row of all three, each from a fresh RunKeys call.
class EntryTable : public Table {};

TEST_P(EntryTable, Shows) { CheckRow(GetParam()); }

// Hex letters are typed as keypad:C because a bare C is the clear key, as ClearUnlocks shows. In
// PanelShowsTheEntry, 1234 is 4D2 in base 16, 2322 in base 8 and 0100 1101 0010 in base 2, grouped
// by four. The fraction 5 appears as 5, 5 and 0101, not as a base form of one half.
INSTANTIATE_TEST_SUITE_P(
    Digits, EntryTable,
    ::testing::Values(Row{"ZeroThenFive", "0 5", {{"display", "5"}}}, Row{"ZeroThenPoint", "0 .", {{"display", "."}}},
                      Row{"ZeroThenZero", "0 0", {{"display", "0"}}},
                      Row{"SecondPointDropped", "1 . 5 . 2", {{"display", "1.52"}}},
                      Row{"OctalTakesEightAndNine", "Oct 8 9", {{"display", "89"}}},
                      Row{"BinaryTakesOnlyZeroAndOne", "Bin 1 0 7 2 1", {{"display", "101"}}},
                      Row{"LettersOnlyInBase16", "1 A keypad:C F", {{"display", "1"}}},
                      Row{"HexLetters", "Hex A keypad:C 0 F", {{"display", "AC0F"}}},
                      Row{"DigitsExtendAResult", "2 + 3 = 4", {{"display", "54"}}},
                      Row{"SignThenDigits", "+/- 4 2", {{"display", "-42"}}},
                      Row{"OperatorIndicatorBlankedByNextKey", "2 + 3", {{"display", "3"}, {"operator", ""}}},
                      Row{"PanelShowsTheEntry",
                          "1 2 3 4 . 5",
                          {{"dec", "1234.5"}, {"hex", "4D2.5"}, {"oct", "2322.5"}, {"bin", "0100 1101 0010.0101"}}}),
    RowName);

// The limit rows are built from repeated keys.
struct LimitRow {
  const char* name;
  // A std::string rather than a const char*, because the rows join a base key and Repeat at run
  // time.
  std::string actions;
  std::size_t length;
  // Kept as text because it is compared with the driver's "beeps" line. Each refused key beeps
  // once, so Bin with 34 ones keeps 32 digits and expects "2".
  const char* beeps;
};

class Limits : public ::testing::TestWithParam<LimitRow> {};

// Only the length of the display and the beep count are checked, not which digits stay.
TEST_P(Limits, CutWithOneBeep) {
  const Shown shown = RunKeys(GetParam().actions);
  EXPECT_EQ(shown["display"].size(), GetParam().length) << shown["display"];
  EXPECT_EQ(shown["beeps"], GetParam().beeps);
}

// The limit depends on what is pending: 32 digits in base 10 and base 2, 28 in base 16, 16 for the
// factor after x, and 19 after / or in Float mode. After + even 25 digits are taken. A lambda
// names these rows because RowName accepts only Row parameters.
INSTANTIATE_TEST_SUITE_P(Rows, Limits,
                         ::testing::Values(LimitRow{"Base10_ThirtyTwo", Repeat("1", 32), 32, "0"},
                                           LimitRow{"Base10_ThirtyThirdRefused", Repeat("1", 33), 32, "1"},
                                           LimitRow{"Base16_TwentyNinthRefused", "Hex " + Repeat("A", 29), 28, "1"},
                                           LimitRow{"Base2_ThirtyThirdRefused", "Bin " + Repeat("1", 34), 32, "2"},
                                           LimitRow{"Multiply_SixteenthTaken", "2 x " + Repeat("3", 16), 16, "0"},
                                           LimitRow{"Multiply_SeventeenthRefused", "2 x " + Repeat("3", 17), 16, "1"},
                                           LimitRow{"Divide_TwentiethRefused", "2 / " + Repeat("3", 20), 19, "1"},
                                           LimitRow{"Float_TwentiethRefused", "Float " + Repeat("3", 20), 19, "1"},
                                           LimitRow{"Add_NoSecondOperandLimit", "2 + " + Repeat("3", 25), 25, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused paste empties the display and raises exactly one message, which CheckRow requires. An
// over-long paste is cut to the base's limit with one beep, however many characters it drops: 40
// digits keep 32, and 32 hex characters keep 28.
INSTANTIATE_TEST_SUITE_P(
    Paste, EntryTable,
    ::testing::Values(Row{"HexLowerCaseBecomesUpper", "Hex clip:ff Paste", {{"display", "FF"}, {"beeps", "0"}}},
                      Row{"DecimalDigits", "clip:1234 Paste 5", {{"display", "12345"}}},
                      Row{"PointRefused", "7 clip:1.5 Paste", {{"display", ""}, {"message", kPasteError}}},
                      Row{"MinusRefused", "clip:-5 Paste", {{"display", ""}, {"message", kPasteError}}},
                      Row{"OctalRefusesEight", "Oct clip:18 Paste", {{"display", ""}, {"message", kPasteError}}},
                      Row{"BinaryRefusesTwo", "Bin clip:102 Paste", {{"display", ""}, {"message", kPasteError}}},
                      Row{"LettersRefusedInBase10", "clip:1a Paste", {{"display", ""}, {"message", kPasteError}}},
                      Row{"LongPasteKeepsThirtyTwo",
                          "clip:1234567890123456789012345678901234567890 Paste",
                          {{"display", "12345678901234567890123456789012"}, {"beeps", "1"}}},
                      Row{"LongPasteInBase16IsCut",
                          "Hex clip:1234567890ABCDEF1234567890ABCDEF Paste",
                          {{"display", "1234567890ABCDEF1234567890AB"}, {"beeps", "1"}}},
                      Row{"PasteByKeyboard", "clip:77 key:Ctrl+v", {{"display", "77"}}},
                      // A pasted zero is kept, and is the entry the next key works on.
                      Row{"ZeroKept", "clip:0 Paste", {{"display", "0"}, {"dec", "0"}}},
                      Row{"ZeroIsTheEntry", "clip:0 Paste 1/x", {{"display", kOutOfRange}}},
                      Row{"Float_ZeroIsTheEntry", "Float clip:0 Paste e^x", {{"display", "1"}}},
                      Row{"ZeroThenDigitReplacesIt", "clip:0 Paste 5", {{"display", "5"}}},
                      Row{"RefusalKeepsTheMemory", "5 MS clip:x Paste MR", {{"display", "5"}, {"memory", "M"}}},
                      // Text that begins with "*" is not checked, and locks the keypad.
                      Row{"AsteriskLocks", "clip:*12 Paste 5 +", {{"display", "*12"}, {"operator", ""}}}),
    RowName);

// After "5 / 0 =" the out-of-range text stays, and other keys only blank the operator and memory
// indicators. C and CE lift the lock. After CE the held values are zero, so "+ 3 =" gives 3 in
// both modes, and the panel reads 0.
INSTANTIATE_TEST_SUITE_P(OutOfRangeLock, EntryTable,
                         ::testing::Values(Row{"KeysOnlyBlankTheIndicator",
                                               "5 / 0 = 7 + 2 MS sqrt",
                                               {{"display", kOutOfRange}, {"operator", ""}, {"memory", ""}}},
                                           Row{"TypedKeysToo", "5 / 0 = type:7+", {{"display", kOutOfRange}}},
                                           Row{"ValuesAreZero", "5 / 0 = CE + 3 =", {{"display", "3"}}},
                                           Row{"FloatValuesAreZero", "Float 5 / 0 = CE + 3 =", {{"display", "3"}}},
                                           Row{"ClearUnlocks", "5 / 0 = C 7", {{"display", "7"}}},
                                           Row{"ClearEntryUnlocks", "5 / 0 = CE 7", {{"display", "7"}}},
                                           Row{"PanelShowsZero", "5 / 0 =", {{"dec", "0"}, {"hex", "0"}}}),
                         RowName);

}  // namespace
}  // namespace kestrune::coretest
