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
INSTANTIATE_TEST_SUITE_P(RecallAsSecondOperand, Interactions,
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
INSTANTIATE_TEST_SUITE_P(PointFollowsTheDisplay, Interactions,
                         ::testing::Values(Row{"AfterRecall", "1 . 5 MS C MR . 2", {{"display", "1.52"}}},
                                           Row{"AfterClearEntry", "1 . 5 CE . 5", {{"display", ".5"}}},
                                           Row{"AfterResultWithPoint", "1 . 5 + 2 = . 5", {{"display", "3.55"}}},
                                           Row{"AfterWholeResult", "2 + 3 = . 5", {{"display", "5.5"}}},
                                           Row{"AfterBackSpaceKeepsThePoint", "1 . 5 BS . 5", {{"display", "1.5"}}},
                                           Row{"AfterBackSpaceOverThePoint", "1 . 5 BS BS . 5", {{"display", "1.5"}}},
                                           Row{"AfterPi", "pi . 5", {{"display", "3.1415926535897932385"}}}),
                         RowName);

// C and the Floating Point toggle leave no first operand for % to use.
INSTANTIATE_TEST_SUITE_P(ClearLeavesNoOperand, Interactions,
                         ::testing::Values(Row{"Fresh", "1 0 %", {{"display", "0"}}},
                                           Row{"AfterResult", "2 0 0 + 5 = C 1 0 %", {{"display", "0"}}},
                                           Row{"AfterOperator", "2 0 0 + C 1 0 %", {{"display", "0"}}},
                                           Row{"Float_AfterResult", "Float 2 0 0 + 5 = C 1 0 %", {{"display", "0"}}},
                                           Row{"AfterFloatToggle", "2 0 0 + Float Float 1 0 %", {{"display", "0"}}}),
                         RowName);

// M+ and M- keep only what the display can show and read back: a longer sum
// is refused with a beep, and nothing changes.
INSTANTIATE_TEST_SUITE_P(
    MemoryHoldsOnlyWhatShows, Interactions,
    ::testing::Values(Row{"SumTooLong",
                          "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 MS 1 M+",
                          {{"display", "1"}, {"beeps", "1"}, {"memory", "M"}}},
                      Row{"SumTooLongKeepsTheMemory",
                          "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 MS 1 M+ MR",
                          {{"display", "99999999999999999999999999999999"}}},
                      Row{"DifferenceTooLong",
                          "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 +/- MS 1 M- MR",
                          {{"display", "-9999999999999999999999999999999"}}},
                      Row{"FractionTooLong",
                          "1 2 3 4 5 6 7 8 9 0 1 2 3 . 1 MS . 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 M+ MR",
                          {{"display", "1234567890123.1"}, {"beeps", "1"}}},
                      Row{"RefusedKeepsThePendingOperator",
                          "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 MS C 5 - 1 M+ =",
                          {{"display", "4"}}},
                      Row{"LongestSumFits",
                          "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 MS 1 M+ MR",
                          {{"display", "10000000000000000000000000000000"}}}),
    RowName);

// An exact result is the true value: 19 fraction digits at most, trailing
// zeros dropped, nothing else; float mode tidies its own results.
INSTANTIATE_TEST_SUITE_P(
    ExactResultsKeepTheirDigits, Interactions,
    ::testing::Values(
        Row{"QuotientAfterNineZeros", "1 / 3 0 0 0 0 0 0 0 0 0 =", {{"display", "0.0000000003333333334"}}},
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
    ::testing::Values(
        Row{"ThirdThroughBinary", "Float 1 / 3 = Bin Dec", {{"display", "0.3333333333333333333"}}},
        Row{"ThirdThroughEveryBase", "Float 1 / 3 = Hex Oct Bin Dec", {{"display", "0.3333333333333333333"}}},
        Row{"WideWholeThroughBinary", "Float 4 2 9 4 9 6 7 2 9 6 Bin Dec", {{"display", "4294967296"}}},
        Row{"WideWholeInBinaryIsOutOfRange", "Float 4 2 9 4 9 6 7 2 9 6 Bin", {{"display", kOutOfRange}}},
        Row{"LeadingZerosThroughHex", "Float 1 2 . 0 5 Hex Dec", {{"display", "12.05"}}},
        Row{"ThenComputes", "Float 1 / 4 = Bin Dec x 4 =", {{"display", "1"}}},
        Row{"StoredAfterASwitch", "Float 1 . 5 Hex MS Dec C MR", {{"display", "1.5"}}}),
    RowName);

// Back Space leaves a display that locks the keypad as it is.
INSTANTIATE_TEST_SUITE_P(BackSpaceOnTheOutOfRangeText, Interactions,
                         ::testing::Values(Row{"Unchanged", "1 / 0 = BS", {{"display", kOutOfRange}, {"dec", "0"}}},
                                           Row{"StillLocked", "1 / 0 = BS BS 5", {{"display", kOutOfRange}}},
                                           Row{"ClearEntryUnlocks", "1 / 0 = BS CE 5", {{"display", "5"}}},
                                           Row{"PastedStar", "clip:*12 Paste BS", {{"display", "*12"}}}),
                         RowName);

// Float mode, = with nothing pending: a number typed since MS, M+ or % stays
// shown; only on an empty display does = show the chain value.
INSTANTIATE_TEST_SUITE_P(Float_EqualsKeepsTheEntry, Interactions,
                         ::testing::Values(Row{"AfterStore", "Float 5 MS 7 =", {{"display", "7"}}},
                                           Row{"AfterPercent", "Float 5 0 % 7 =", {{"display", "7"}}},
                                           Row{"AfterAdd", "Float 5 MS 3 M+ 4 =", {{"display", "4"}}},
                                           Row{"EmptyShowsTheChainValue", "Float 2 + 3 MS =", {{"display", "5"}}}),
                         RowName);

// M+ and M- leave the entry as the chain's first operand, in both modes.
INSTANTIATE_TEST_SUITE_P(
    EntryAfterMemoryAdd, Interactions,
    ::testing::Values(Row{"Add", "5 MS 3 M+ x 2 =", {{"display", "6"}}},
                      Row{"Float_Add", "Float 5 MS 3 M+ x 2 =", {{"display", "6"}}},
                      Row{"Subtract", "5 MS 3 M- x 2 =", {{"display", "6"}}},
                      Row{"DropsHypotenuse", "1 MS 3 HYP 4 M+ + 1 =", {{"display", "5"}}},
                      Row{"Float_DropsHypotenuse", "Float 1 MS 3 HYP 4 M+ + 1 =", {{"display", "5"}}}),
    RowName);

// % has no hidden first operand: after a result it is that of a fresh %, and
// in both modes it leaves a x b as the chain's first operand.
INSTANTIATE_TEST_SUITE_P(
    PercentOperand, Interactions,
    ::testing::Values(Row{"AfterSum", "2 + 3 = CE 5 %", {{"display", "0"}}},
                      Row{"AfterSquare", "9 2 x^2 CE 1 0 %", {{"display", "0"}}},
                      Row{"TwiceWithFraction", "1 . 5 MS 5 % %", {{"display", "0.005625"}}},
                      Row{"Float_TwiceWithFraction", "Float 1 . 5 MS 5 % %", {{"display", "0.005625"}}},
                      Row{"TwiceFromZero", "3 % 8 6 %", {{"display", "0"}}},
                      Row{"Float_TwiceFromZero", "Float 3 % 8 6 %", {{"display", "0"}}},
                      Row{"Float_ChainValueIsTheProduct", "Float 2 . 5 MS 2 % 4 %", {{"display", "0.0027"}}},
                      Row{"CompletesPower", "2 x^N 3 %", {{"display", "0"}}},
                      Row{"Float_CompletesPower", "Float 2 x^N 3 %", {{"display", "0"}}},
                      Row{"PanelShowsThePercentage", "2 0 0 + 1 0 %", {{"display", "20"}, {"dec", "20"}}},
                      Row{"ProductTooLongIsOutOfRange",
                          "1 4 1 4 1 7 1 1 3 5 9 6 6 2 2 2 7 2 . 2 4 5 1 1 7 1 8 7 5 MS + MR %",
                          {{"display", kOutOfRange}}}),
    RowName);

// Back Space to an empty display and CE make the entry 0 in both forms; the
// pending operation stays.
INSTANTIATE_TEST_SUITE_P(
    EmptiedEntryIsZero, Interactions,
    ::testing::Values(Row{"Float_BackSpaceThenStore", "Float 9 BS MS C MR", {{"display", "0"}, {"dec", "0"}}},
                      Row{"BackSpaceThenEquals", "2 + 3 BS =", {{"display", "2"}}},
                      Row{"Float_BackSpaceThenEquals", "Float 2 + 3 BS =", {{"display", "2"}}},
                      Row{"BackSpaceThenSine", "9 BS Sin", {{"display", "0"}}},
                      Row{"ClearEntryThenEquals", "2 + 3 CE =", {{"display", "2"}}},
                      Row{"Float_ClearEntryThenEquals", "Float 2 + 3 CE =", {{"display", "2"}}},
                      Row{"ClearEntryThenSine", "5 CE Sin", {{"display", "0"}}},
                      Row{"ClearEntryThenStore", "5 CE MS C MR", {{"display", "0"}}},
                      Row{"Float_ClearEntryThenAdd", "Float 5 CE + 1 =", {{"display", "1"}}},
                      Row{"SignOnEmpty", "+/-", {{"display", "-"}, {"dec", "-0"}}}),
    RowName);

// Float x^N where 2^(n log2 a) has no value but the power has.
INSTANTIATE_TEST_SUITE_P(Float_PowerOfZeroAndNegative, Interactions,
                         ::testing::Values(Row{"ZeroSquared", "Float 0 x^N 2 =", {{"display", "0"}}},
                                           Row{"ZeroToZero", "Float 0 x^N 0 =", {{"display", "1"}}},
                                           Row{"NegativeCubed", "Float 2 +/- x^N 3 =", {{"display", "-8"}}},
                                           Row{"NegativeSquared", "Float 2 +/- x^N 2 =", {{"display", "4"}}},
                                           Row{"ZeroToAHalf", "0 x^N . 5 =", {{"display", "0"}}},
                                           Row{"ZeroToMinusOne", "Float 0 x^N 1 +/- =", {{"display", kOutOfRange}}}),
                         RowName);

// A base switch leaves an empty display empty, and after it every key works
// on what the display shows; switching straight back shows the entry whole.
INSTANTIATE_TEST_SUITE_P(
    BaseSwitchAndHeldValues, Interactions,
    ::testing::Values(
        Row{"EmptyAfterOperator", "1 2 + Hex 5 =", {{"display", "11"}}},
        Row{"EmptyAfterPower", "2 x^N Hex 3 =", {{"display", "8"}}},
        Row{"EmptyAfterStore", "7 MS Hex", {{"display", ""}}}, Row{"EmptyAtStart", "Hex", {{"display", ""}}},
        Row{"EntryAsShown", "1 + . 5 Bin =", {{"display", "1.101"}}},
        Row{"EntryAsShownInHex", "1 x . 1 2 Hex =", {{"display", "0.C"}}},
        Row{"OperandInTheNewBase", ". 5 + Bin CE 1 =", {{"display", "1.101"}}},
        // 0.0777...7|74 octal rounds on its 20th digit to 0.1: the carry takes the zero's place
        Row{"HeldFractionRoundsIntoItsLeadingZero",
            "Hex 3 . 0 F F F F F F F F F F F F F F keypad:C + Oct",
            {{"oct", "3.1000000000000000000"}, {"hex", "3.40000000000000"}}},
        Row{"RecallInTheNewBase", ". 5 MS Bin C 1 + MR =", {{"display", "1.101"}}},
        Row{"AddToMemoryInTheNewBase", "1 MS . 5 Bin M+ MR", {{"display", "1.101"}}},
        Row{"CutWhileInBinary",
            "2 1 4 7 4 8 3 6 4 7 . 5 Bin",
            {{"display", "1111111111111111111111111111111"}, {"dec", "2147483647"}}},
        Row{"WholeWhenSwitchedBack", "2 1 4 7 4 8 3 6 4 7 . 5 Bin Dec", {{"display", "2147483647.5"}}},
        // A float result cut to the display's 32 characters: the panel and the next
        // switch read the digits shown.
        Row{"Float_ResultCutPanelAsShown",
            "Float 9 9 9 9 9 9 9 9 9 9 9 9 8 / 3 =",
            {{"display", "3333333333332.666666746139526367"}, {"dec", "3333333333332.666666746139526367"}}},
        Row{"Float_ResultCutThenHex",
            "Float 9 9 9 9 9 9 9 9 9 9 9 9 8 / 3 = Hex",
            {{"display", "3081A263554.94079DF9B3644DF"}}},
        Row{"Float_ResultCutInBinaryThenDecimal",
            "Float Bin 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 / 1 1 1 = Dec",
            {{"display", "9362.0018724"}}},
        // +/- turns the sign of the digits the number stands for, and a key refused
        // whole leaves them: the panel and the next switch keep a result's digits.
        Row{"Float_SignOfSmallResultThenHex",
            "Float . 0 0 0 0 0 0 0 1 Sin +/- Hex",
            {{"display", "-0.00000000068079C63"}, {"dec", "-0.0000000001745329251"}}},
        Row{"Float_SignOfKeptDigits", "Float 1 / 7 = +/-", {{"dec", "-0.1428571428571428571"}}},
        Row{"Float_SignOfRecall", "8 2 5 2 5 2 9 3 3 3 7 2 . 1 MS Float MR +/- Hex", {{"display", "-C024E86EFC.1"}}},
        Row{"Float_RefusedDigitAfterCutResult",
            "Float 9 9 9 9 9 9 9 9 9 9 9 9 8 / 3 = 5 Hex",
            {{"display", "3081A263554.94079DF9B3644DF"}}},
        Row{"Float_SignOfTypedEntry", "Float 1 . 5 +/- Hex", {{"display", "-1.5"}}},
        // pi's texts are the constant's, not the digits shown in Hex: +/- writes
        // the float of the number shown.
        Row{"Float_SignOfPiInHex", "Float Hex pi +/-", {{"hex", "-3.1415926535897934000"}}},
        Row{"Float_SignOfPi", "Float pi +/-", {{"dec", "-3.1415926535897932380"}}},
        // An entry's float texts are its digits as typed, not the float's text
        // tidied as a result's is (.5991 read .6 on the panel and after a switch).
        Row{"Float_EntryOnThePanelAsTyped", "Float 0 . 5 9 9 1", {{"dec", "0.5991"}, {"hex", "0.1767"}}},
        Row{"Float_EntrySwitchedBackAsTyped", "Float 1 2 . 1 2 9 9 5 Hex Dec", {{"display", "12.12995"}}},
        Row{"Float_EntryAfterSwitchesWorkedOn", "Float 0 . 5 9 9 1 Hex Dec x 1 0 0 0 0 =", {{"display", "5991"}}},
        Row{"Float_EntryWithNineZerosKept", "Float 1 . 0 0 0 0 0 0 0 0 0 1 Hex Dec", {{"display", "1.0000000001"}}},
        Row{"Float_SignOfEntryAsTyped", "Float 0 . 5 9 9 1 +/- Hex", {{"display", "-0.1767"}}},
        Row{"Float_ShortenedEntryAsTyped", "Float 0 . 5 9 9 1 2 BS", {{"dec", "0.5991"}}},
        Row{"Float_EntryTrailingZerosDropped", "Float 0 . 5 0 0 Hex", {{"display", "0.5"}}},
        // The binary line groups a result's fraction by the result's own leading
        // zeros, not by those of the operand before it.
        Row{"Float_ResultGroupedByItsOwnZeros", "Float 0 . 5 x 0 . 1 =", {{"bin", "0000.0000 0101"}}},
        Row{"Float_FunctionGroupedByItsOwnZeros",
            "Float 0 . 0 0 5 x^2",
            {{"bin", "0000.0000 0000 0000 / 0000 0001 1001"}}},
        // pi's texts are the constant's: 3.00121FB in Bin's own digits has two
        // leading zeros, whatever the entry before had.
        Row{"Float_PiGroupedByItsOwnZeros", "Float Bin pi", {{"bin", "0011.0000 0000 0001 / 0010 0001 1111 1011"}}},
        Row{"Float_PiAfterAnEntryWithZeros",
            "Float . 0 0 5 pi",
            {{"bin", "0011.0001 0011 1010 / 0110 0110 0001 1010 / 1110 1011 1000 0011 / 1110 1110 0010 0101 / 1110"}}},
        // A 9 typed in Oct is no octal digit: the texts are the float's own (0.11),
        // and the line is grouped by their zeros, not the typed ones.
        // The percentage shown is the entry: its digits, not the float's tidied.
        Row{"Float_PercentageAsShown", "Float 1 x . 9 9 9 % Hex", {{"display", "0.003E7"}, {"dec", "0.00999"}}},
        Row{"Float_OctEntryWithANineGroupedAsItReads", "Float Oct . 0 9", {{"oct", "0.11"}, {"bin", "0000.1001"}}},
        Row{"Float_ResultTooLongInBinary",
            "Float Bin 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 x 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 x 1 1 =",
            {{"display", kOutOfRange}, {"dec", "0"}}},
        Row{"Float_ResultTooLongThenDecimal",
            "Float Bin 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 x 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 x 1 1 = Dec",
            {{"display", "0"}}}),
    RowName);

// Exact products take every digit of both factors; quotients get their 19th
// fraction digit raised at the same place whatever the operands' widths.
INSTANTIATE_TEST_SUITE_P(
    TrueProductsAndQuotients, Interactions,
    ::testing::Values(Row{"WideFactorTimesHalf",
                          "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 x . 5 =",
                          {{"display", "6172839450617283945061728394506"}}},
                      Row{"TwentyDigitsTimesOnePointZero",
                          "2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 x 1 . 0 =",
                          {{"display", "20000000000000000001"}}},
                      Row{"PercentOfAWideNumber",
                          "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 + 1 0 0 %",
                          {{"display", "1234567890123456789012"}}},
                      Row{"HexWideFactor",
                          "Hex 1 2 3 4 5 6 7 8 9 A B keypad:C D E F 1 2 3 4 5 6 7 8 9 x . 8 =",
                          {{"display", "91A2B3C4D5E6F7891A2B3C4.8"}}},
                      Row{"ShownThirdTimesThree", "1 / 3 = x 3 =", {{"display", "1.0000000000000000002"}}},
                      Row{"SquareOfShownRoot", "2 sqrt x^2", {{"display", "1.9999999999999999997"}}},
                      Row{"FractionalDividendRaised", "2 . 5 / 3 =", {{"display", "0.8333333333333333334"}}},
                      Row{"TenthOverThreeRaised", ". 1 / 3 =", {{"display", "0.0333333333333333334"}}}),
    RowName);

// What a base switch, MR or the entry shows is what the keys after it work on.
INSTANTIATE_TEST_SUITE_P(
    ShownIsHeld, Interactions,
    ::testing::Values(
        // Exact mode: the entry keeps 19 fraction digits; a longer fraction in
        // the new base is shown as held, and switching back shows it whole.
        Row{"LongBinaryFractionShownAsHeld",
            ". 9 9 9 9 9 9 Bin",
            {{"display", "0.1111010000100011111"}, {"dec", "0.499999"}}},
        Row{"LongBinaryFractionBack", ". 9 9 9 9 9 9 Bin Dec", {{"display", "0.999999"}}},
        Row{"ThirdInBinaryShownAsHeld", "1 / 3 = Bin", {{"display", "0.1011100100001001100"}}},
        Row{"ThirdInBinaryWorkedOn", "1 / 3 = Bin + 0 =", {{"display", "0.1011100100001001100"}}},
        Row{"OctalFractionShownAsHeld",
            ". 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 Oct + 0 =",
            {{"display", "0.1044204172175723004"}}},
        // Float mode: the float is the value of the text shown.
        Row{"Float_SwitchedFractionWorkedOn", "Float Hex . 8 Dec + 0 =", {{"display", "0.8"}}},
        Row{"Float_SwitchedMixedWorkedOn", "Float 1 . 5 Hex + 0 =", {{"display", "1.5"}}},
        Row{"Float_SwitchedReciprocal", "Float Hex . 8 Dec 1/x", {{"display", "1.25"}}},
        Row{"Float_RecallInAnotherBase", "Float 1 . 5 MS Hex MR + 0 =", {{"display", "1.5"}}},
        Row{"Float_RecallInBinary", "Float . 5 MS Bin MR + 0 =", {{"display", "0.101"}}},
        // The entry is no longer than the 32 characters it is read from.
        Row{"ThirtyThirdDigitRefused",
            "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 + 1 =",
            {{"display", "11111111111111111111111111111112"}, {"beeps", "1"}}},
        Row{"SignOnThirtyTwoRefused",
            "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 +/- + 1 =",
            {{"display", "10000000000000000000000000000001"}, {"beeps", "1"}}},
        Row{"PointAfterThirtyOneDigitsThenDigitRefused",
            "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 . 5 + 1 =",
            {{"display", "1234567890123456789012345678902"}, {"beeps", "1"}}},
        // MR shows the memory as the entry holds it, and in float mode the
        // float texts a later switch converts are the ones MR showed.
        Row{"RecallLongBinaryFractionAsHeld",
            ". 9 9 9 9 9 9 MS Bin MR",
            {{"display", "0.1111010000100011111"}, {"dec", "0.499999"}}},
        Row{"RecallThirdInBinaryAsHeld", "1 / 3 = MS Bin MR", {{"display", "0.1011100100001001100"}}},
        Row{"Float_RecallThenSwitch", "Float 1 2 . 5 MS Hex MR Dec", {{"display", "12.5"}}},
        Row{"Float_RecallBinaryThenSwitch", "Float . 5 MS Bin MR Dec", {{"display", "0.5"}}},
        Row{"Float_RecallRunBack", "Float 1 . 5 MS Hex MR Bin Hex", {{"display", "1.5"}, {"hex", "1.5"}}},
        Row{"Float_RecallPanelFollows", "Float 1 . 5 MS Hex MR", {{"display", "1.5"}, {"hex", "1.5"}}},
        Row{"Float_RecallSecondOperandThenSwitch", "Float 1 . 5 MS C Hex 5 + MR Dec =", {{"display", "6.5"}}},
        // A run of switches back gives the first operand whole too.
        Row{"RunBackKeepsTheAddend", "1 / 3 = + Bin Dec 0 =", {{"display", "0.3333333333333333334"}}},
        Row{"RunBackKeepsTheFactor", "1 / 3 = x Bin Dec 3 =", {{"display", "1.0000000000000000002"}}},
        Row{"RunBackKeepsTheOperandOfATypedEntry", "1 / 3 = x 3 Bin Dec =", {{"display", "1.0000000000000000002"}}},
        Row{"RunBackAfterStore", ". 9 9 9 9 9 9 MS + Bin Dec MR =", {{"display", "1.999998"}}},
        Row{"RunSurvivesAPointThatDoesNothing", "1 / 3 = Bin . Dec", {{"display", "0.3333333333333333334"}}},
        Row{"RunSurvivesMemoryClear", "1 / 3 = Bin MC Dec", {{"display", "0.3333333333333333334"}}},
        // On an empty display the entry behind it (a chain's running result)
        // is held in the new base as the first operand is: they stay equal;
        // its float stays the last number typed, so a run of switches back
        // changes nothing.
        Row{"EmptyDisplaySwitchKeepsTheRunningResultEqual", "9 HYP - Bin =", {{"display", "0"}}},
        Row{"EmptyDisplaySwitchThenPower", "9 HYP - Bin x^N =", {{"display", "1"}}},
        Row{"EmptyDisplaySwitchThenAdd", "9 HYP - Bin + =", {{"display", "0"}}},
        Row{"EmptyDisplayRunBackThenHypotenuse", "2 x 3 HYP Bin Dec =", {{"display", "6.708203932499369089"}}},
        Row{"EmptyDisplayRunBackThenFunction", "2 + 3 + Bin Dec 2^x", {{"display", "8"}}},
        // A refused key never shortens the number shown.
        Row{"HexDigitAfterAWideResultRefused",
            "Hex F F F F F F F F F F F F F F F F x F F F F F F F F F F F F F F F F = 1",
            {{"display", "FFFFFFFFFFFFFFFE0000000000000001"}, {"beeps", "1"}}},
        Row{"HexDigitAfterSignedEntryRefused",
            "Hex 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 +/- 5",
            {{"display", "-1234567890123456789012345678"}, {"beeps", "1"}}},
        Row{"Float_DigitAfterAResultRefused",
            "Float 1 / 3 = 5",
            {{"display", "0.3333333333333333333"}, {"beeps", "1"}}},
        Row{"TwentiethFractionDigitRefused",
            ". 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 5",
            {{"display", ".1234567890123456789"}, {"beeps", "1"}}},
        Row{"DigitAfterNineteenDigitResultRefused",
            "1 / 7 = 5",
            {{"display", "0.1428571428571428572"}, {"beeps", "1"}}},
        // MS carries out a pending division as an operator key does: it waits
        // for a divisor on an empty display, and a typed 0 is out of range.
        Row{"StoreWaitsForTheDivisor", "5 / MS 2 =", {{"display", "2.5"}}},
        Row{"StoreWaitsThenTimes", "6 / MS x 3 =", {{"display", "18"}}},
        Row{"StoreOnEmptyMemoryByMPlusWaits", "5 / M+ 2 =", {{"display", "2.5"}}},
        Row{"StoreDividesByATypedZero", "2 / 0 MS 5 =", {{"display", kOutOfRange}}},
        Row{"Float_StoreWaitsForTheDivisor", "Float 5 / MS 2 =", {{"display", "2.5"}}},
        // and takes what was typed since, whatever it is, or keeps the chain
        // value when nothing was.
        Row{"StoreTakesATypedFraction", "3 MS . 6 MS x 2 =", {{"display", "1.2"}}},
        Row{"StoreTakesATypedZero", "3 MS 0 MS x 2 =", {{"display", "0"}}},
        Row{"StoreTakesThePercentShown", "3 % MS HYP 4 =", {{"display", "4"}}},
        Row{"StoreTwiceKeepsTheChainValue", "9 MS MS x 2 =", {{"display", "18"}}},
        Row{"StoreTwiceThenPower", "9 MS MS x^N 2 =", {{"display", "81"}}},
        // % with nothing pending: the product is the chain value in both forms,
        // and the panel shows the percentage as the display holds it.
        Row{"PercentProductIsTheFloatOperandToo", "1 % BS HYP 4 =", {{"display", "4"}}},
        Row{"PercentCutPanelFollows",
            "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 MS 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 %",
            {{"display", "999999999999999800000000000000.0"}, {"dec", "999999999999999800000000000000"}}},
        // A memory too wide for the base shows the out-of-range text, and a
        // switch from it shows 0 in both modes.
        Row{"Float_RecallTooWideThenSwitch", "Float 6 0 0 2 0 0 0 6 0 5 MS Bin MR Dec", {{"display", "0"}}},
        // A point on a display that has one changes nothing: no limit cuts it.
        Row{"Float_PointOnAResult", "Float 1 / 3 = .", {{"display", "0.3333333333333333333"}, {"beeps", "0"}}},
        Row{"PointOnARecalledSecondFactor",
            "1 / 3 = MS C 2 x MR .",
            {{"display", "0.3333333333333333334"}, {"beeps", "0"}}},
        Row{"PointOnARecalledSecondFactorThenEquals",
            "1 / 3 = MS C 2 x MR . =",
            {{"display", "0.6666666666666666668"}}}),
    RowName);

// Keys that must show what the same key shows on the number written out.
struct SameAs {
  const char* name;
  const char* actions;
  const char* plain;
};

class ShowsTheSame : public ::testing::TestWithParam<SameAs> {};

TEST_P(ShowsTheSame, Display) {
  EXPECT_EQ(RunKeys(GetParam().actions)["display"], RunKeys(GetParam().plain)["display"]) << GetParam().actions;
}

// Exact mode: the float of a shown value is that value, also after %, after
// MS on an empty display, and after MR.
INSTANTIATE_TEST_SUITE_P(FloatFollowsTheShownValue, ShowsTheSame,
                         ::testing::Values(SameAs{"PercentThenSine", "2 0 0 + 1 0 % Sin", "2 0 Sin"},
                                           SameAs{"PercentThenCosine", "5 0 x 5 0 % Cos", "2 5 Cos"},
                                           SameAs{"PercentStoredThenRecalled", "2 0 0 + 1 0 % MS C MR Tan", "2 0 Tan"},
                                           SameAs{"ChainStoredThenRecalled", "2 + 3 + MS C MR Sin", "5 Sin"},
                                           SameAs{"SwitchedEntry", "1 . 5 Bin Dec Sin", "1 . 5 Sin"},
                                           SameAs{"HypotenuseAfterStore", "3 MS 4 HYP 5 =", "4 HYP 5 ="},
                                           SameAs{"FloatPowerAfterStore", "3 MS 4 x^N . 5 =", "4 x^N . 5 ="}),
                         [](const ::testing::TestParamInfo<SameAs>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrune::coretest
