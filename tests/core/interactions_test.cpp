// Where keys meet: memory with a pending operation, the point after CE or MR,
// a two-step function followed by an operator, float mode after MS, a base
// switch and back, C before %, M+ beyond what the display holds, Back Space
// on the out-of-range text. Each table is one rule, with the sequences that
// show it in both modes where the modes differ in how they get there.
#include "core_test_support.h"

namespace kestrune::coretest {
namespace {

class Interactions : public Table {};

TEST_P(Interactions, Shows) { CheckRow(GetParam()); }

// After MS, M+, M- or % with nothing pending, the next number typed is the
// first operand of the next operator; with nothing typed, the stored chain
// value stays the operand.
INSTANTIATE_TEST_SUITE_P(
    EntryAfterMemory, Interactions,
    ::testing::Values(Row{"Float_AfterStore", "Float 5 MS 4 x 3 =", {{"display", "12"}}},
                      Row{"AfterStore", "5 MS 4 x 3 =", {{"display", "12"}}},
                      Row{"Float_AfterAddToEmptyMemory", "Float 5 M+ 4 x 3 =", {{"display", "12"}}},
                      Row{"Float_AfterAdd", "Float 5 MS 1 M+ 4 - 1 =", {{"display", "3"}}},
                      Row{"Float_AfterSubtract", "Float 5 MS 1 M- 6 / 4 =", {{"display", "1.5"}}},
                      Row{"Float_AfterPercent", "Float 2 0 0 % 5 x 2 =", {{"display", "10"}}},
                      Row{"Float_NothingTypedKeepsTheOperand", "Float 5 MS x 3 =", {{"display", "15"}}},
                      Row{"NothingTypedKeepsTheOperand", "5 MS x 3 =", {{"display", "15"}}},
                      Row{"ChainValueKeptAfterStore", "2 + 3 MS x 4 =", {{"display", "20"}}}),
    RowName);

// MR gives the entry only: the pending operation and its first operand stay.
INSTANTIATE_TEST_SUITE_P(
    RecallAsSecondOperand, Interactions,
    ::testing::Values(Row{"Float_Subtract", "Float 5 MS C 1 0 - 3 MR =", {{"display", "5"}}},
                      Row{"Subtract", "5 MS C 1 0 - 3 MR =", {{"display", "5"}}},
                      Row{"Hypotenuse", "3 MS C 4 HYP MR =", {{"display", "5"}}},
                      Row{"Float_Hypotenuse", "Float 3 MS C 4 HYP MR =", {{"display", "5"}}},
                      Row{"Power", "2 MS C 3 x^N MR =", {{"display", "9"}}},
                      Row{"Float_Divide", "Float 4 MS C 1 0 / 7 MR =", {{"display", "2.5"}}},
                      Row{"ShowsTheMemory", "Float 4 MS C 1 0 / 7 MR", {{"display", "4"}}}),
    RowName);

// A pending x^N or HYP is completed, as = completes it, when an operator, x^N,
// HYP or MS comes; its result is the chain's first operand.
INSTANTIATE_TEST_SUITE_P(
    TwoStepThenOperator, Interactions,
    ::testing::Values(Row{"PowerThenAdd", "2 x^N 3 + 1 =", {{"display", "9"}}},
                      Row{"Float_PowerThenAdd", "Float 2 x^N 3 + 1 =", {{"display", "9"}}},
                      Row{"HypotenuseThenMultiply", "3 HYP 4 x 2 =", {{"display", "10"}}},
                      Row{"Float_HypotenuseThenSubtract", "Float 3 HYP 4 - 1 =", {{"display", "4"}}},
                      Row{"PowerThenPower", "2 x^N 3 x^N 2 =", {{"display", "64"}}},
                      Row{"HypotenuseThenPower", "6 HYP 8 x^N 2 =", {{"display", "100"}}},
                      Row{"PowerThenStore", "2 x^N 3 MS C MR", {{"display", "3"}}},
                      Row{"Float_PowerThenStoreKeepsTheResult", "Float 2 x^N 3 MS =", {{"display", "8"}}},
                      Row{"PowerBeyond128BitsThenAdd", "2 x^N 2 0 0 + 1 =", {{"display", kOutOfRange}}}),
    RowName);

// The point is added exactly when the display has none.
INSTANTIATE_TEST_SUITE_P(
    PointFollowsTheDisplay, Interactions,
    ::testing::Values(Row{"AfterRecall", "1 . 5 MS C MR . 2", {{"display", "1.52"}}},
                      Row{"AfterClearEntry", "1 . 5 CE . 5", {{"display", ".5"}}},
                      Row{"AfterResultWithPoint", "1 . 5 + 2 = . 5", {{"display", "3.55"}}},
                      Row{"AfterWholeResult", "2 + 3 = . 5", {{"display", "5.5"}}},
                      Row{"AfterBackSpaceKeepsThePoint", "1 . 5 BS . 5", {{"display", "1.5"}}},
                      Row{"AfterBackSpaceOverThePoint", "1 . 5 BS BS . 5", {{"display", "1.5"}}},
                      Row{"AfterPi", "pi . 5", {{"display", "3.1415926535897932385"}}}),
    RowName);

// C and the Floating Point toggle leave no first operand for % to use.
INSTANTIATE_TEST_SUITE_P(
    ClearLeavesNoOperand, Interactions,
    ::testing::Values(Row{"Fresh", "1 0 %", {{"display", "0"}}},
                      Row{"AfterResult", "2 0 0 + 5 = C 1 0 %", {{"display", "0"}}},
                      Row{"AfterOperator", "2 0 0 + C 1 0 %", {{"display", "0"}}},
                      Row{"Float_AfterResult", "Float 2 0 0 + 5 = C 1 0 %", {{"display", "0"}}},
                      Row{"AfterFloatToggle", "2 0 0 + Float Float 1 0 %", {{"display", "0"}}}),
    RowName);

// M+ and M- keep only what the display can show and read back: a longer sum
// is refused with a beep, and nothing changes. (A 32-digit entry made
// negative reads as its first 32 characters: the sign and 31 nines.)
INSTANTIATE_TEST_SUITE_P(
    MemoryHoldsOnlyWhatShows, Interactions,
    ::testing::Values(
        Row{"SumTooLong", "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 MS 1 M+", {{"display", "1"}, {"beeps", "1"}, {"memory", "M"}}},
        Row{"SumTooLongKeepsTheMemory", "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 MS 1 M+ MR", {{"display", "99999999999999999999999999999999"}}},
        Row{"DifferenceTooLong", "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 +/- MS 1 M- MR", {{"display", "-9999999999999999999999999999999"}}},
        Row{"FractionTooLong",
            "1 2 3 4 5 6 7 8 9 0 1 2 3 . 1 MS . 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 M+ MR",
            {{"display", "1234567890123.1"}, {"beeps", "1"}}},
        Row{"RefusedKeepsThePendingOperator", "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 MS C 5 - 1 M+ =", {{"display", "4"}}},
        Row{"LongestSumFits", "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 MS 1 M+ MR", {{"display", "10000000000000000000000000000000"}}}),
    RowName);

// An exact result is the true value: 19 fraction digits at most, trailing
// zeros dropped, nothing else; float mode tidies its own results.
INSTANTIATE_TEST_SUITE_P(
    ExactResultsKeepTheirDigits, Interactions,
    ::testing::Values(Row{"QuotientAfterNineZeros", "1 / 3 0 0 0 0 0 0 0 0 0 =", {{"display", "0.0000000003333333334"}}},
                      Row{"ProductAfterNineZeros", ". 0 0 0 0 1 x . 0 0 0 0 1 =", {{"display", "0.0000000001"}}},
                      Row{"ProductOfTinyAndWhole", ". 0 0 0 0 0 0 0 0 0 5 x 3 =", {{"display", "0.0000000015"}}},
                      Row{"SquareRoundsThe20thDigit", "1 / 2 0 0 0 0 0 0 0 0 0 = x^2", {{"display", "0.0000000000000000003"}}},
                      Row{"PercentOfTiny", ". 0 0 0 0 0 0 0 0 0 1 x 5 0 %", {{"display", "0.00000000005"}}},
                      Row{"Float_KeepsItsTidying", "Float 1 / 3 0 0 0 0 0 0 0 0 0 =", {{"display", "0"}}}),
    RowName);

// A base switch in float mode writes the kept value anew each time: switching
// back shows it as it was.
INSTANTIATE_TEST_SUITE_P(
    Float_BaseSwitchAndBack, Interactions,
    ::testing::Values(Row{"ThirdThroughBinary", "Float 1 / 3 = Bin Dec", {{"display", "0.3333333333333333333"}}},
                      Row{"ThirdThroughEveryBase", "Float 1 / 3 = Hex Oct Bin Dec", {{"display", "0.3333333333333333333"}}},
                      Row{"WideWholeThroughBinary", "Float 4 2 9 4 9 6 7 2 9 6 Bin Dec", {{"display", "4294967296"}}},
                      Row{"WideWholeInBinaryIsOutOfRange", "Float 4 2 9 4 9 6 7 2 9 6 Bin", {{"display", kOutOfRange}}},
                      Row{"LeadingZerosThroughHex", "Float 1 2 . 0 5 Hex Dec", {{"display", "12.05"}}},
                      Row{"ThenComputes", "Float 1 / 4 = Bin Dec x 4 =", {{"display", "1"}}},
                      Row{"StoredAfterASwitch", "Float 1 . 5 Hex MS Dec C MR", {{"display", "1.5"}}}),
    RowName);

// Back Space leaves a display that locks the keypad as it is.
INSTANTIATE_TEST_SUITE_P(
    BackSpaceOnTheOutOfRangeText, Interactions,
    ::testing::Values(Row{"Unchanged", "1 / 0 = BS", {{"display", kOutOfRange}, {"dec", "0"}}},
                      Row{"StillLocked", "1 / 0 = BS BS 5", {{"display", kOutOfRange}}},
                      Row{"ClearEntryUnlocks", "1 / 0 = BS CE 5", {{"display", "5"}}},
                      Row{"PastedStar", "clip:*12 Paste BS", {{"display", "*12"}}}),
    RowName);

}  // namespace
}  // namespace kestrune::coretest
