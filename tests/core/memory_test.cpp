// The memory keys MC, MR, MS, M+ and M-.
#include "core_test_support.h"

namespace kestrune::coretest {
namespace {

class MemoryTable : public Table {};

TEST_P(MemoryTable, Shows) { CheckRow(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Keys, MemoryTable,
    ::testing::Values(Row{"StoreEmptiesTheDisplay", "5 MS", {{"display", ""}, {"memory", "M"}}},
                      Row{"StoreAddRecall", "5 MS 3 M+ MR", {{"display", "8"}, {"memory", "M"}}},
                      Row{"ThenSubtract", "5 MS 3 M+ 2 M- MR", {{"display", "6"}}},
                      Row{"SubtractOnEmptyMemoryStoresTheEntry", "5 M- MR", {{"display", "5"}}},
                      Row{"AddOnEmptyMemoryStoresTheEntry", "5 M+ MR", {{"display", "5"}}},
                      Row{"RecallEmptyMemoryIsZero", "MR", {{"display", "0"}, {"memory", ""}}},
                      Row{"ClearRemovesTheMark", "5 MS MC MR", {{"display", "0"}, {"memory", ""}}},
                      Row{"ClearKeepsTheMemory", "5 MS C MR", {{"display", "5"}, {"memory", "M"}}},
                      Row{"RecallAsSecondOperand", "4 MS 2 x MR =", {{"display", "8"}}},
                      Row{"Float_RecallAsSecondOperand", "Float 4 MS 2 x MR =", {{"display", "8"}}},
                      Row{"RecallKeepsThePendingOperator", "4 MS 2 x MR", {{"display", "4"}, {"operator", ""}}},
                      Row{"RecallInHex", "Hex F F MS C MR", {{"display", "FF"}}},
                      Row{"PanelShowsTheRecall", "2 5 5 MS C MR", {{"hex", "FF"}, {"oct", "377"}}},
                      // MS carries out the pending operation: 2 + 3 MS stores 3 and leaves 5
                      // as the running result, which only the float mode's = shows.
                      Row{"StoreInChain", "2 + 3 MS =", {{"display", ""}}},
                      Row{"StoreInChainRecall", "2 + 3 MS = MR", {{"display", "3"}}},
                      Row{"Float_StoreInChain", "Float 2 + 3 MS =", {{"display", "5"}}},
                      // M+ with the memory in use drops a pending addition.
                      Row{"AddDropsPending", "1 MS 2 + 3 M+ =", {{"display", ""}}},
                      Row{"AddDropsPendingRecall", "1 MS 2 + 3 M+ = MR", {{"display", "4"}}}),
    RowName);

INSTANTIATE_TEST_SUITE_P(
    Fractions, MemoryTable,
    ::testing::Values(
        Row{"RecallKeepsZerosAfterPoint", ". 0 5 MS C MR", {{"display", "0.05"}}},
        Row{"RecallKeepsZerosAfterOtherKeys", "0 . 0 0 5 MS 7 + 1 = C MR", {{"display", "0.005"}}},
        Row{"AddHalfAndQuarter", ". 5 MS . 2 5 M+ MR", {{"display", "0.75"}}},
        Row{"AddWithCarry", "1 . 0 5 MS . 9 5 M+ MR", {{"display", "2"}}},
        Row{"AddFractionToWhole", "1 MS . 0 5 M+ MR", {{"display", "1.05"}}},
        Row{"AddSmallFractions", ". 0 5 MS . 0 5 M+ C MR", {{"display", "0.10"}}},
        Row{"SubtractWithBorrow", "5 . 1 MS 4 . 9 5 M- MR", {{"display", "0.15"}}},
        Row{"SubtractToNegative", ". 2 5 MS . 5 M- MR", {{"display", "-0.25"}}},
        Row{"SubtractKeepsZeros", "1 . 0 0 1 MS . 9 9 5 M- C MR", {{"display", "0.006"}}},
        Row{"Float_AddHalfAndQuarter", "Float . 5 MS . 2 5 M+ MR", {{"display", "0.75"}}},
        Row{"Float_AddWithinEntry", "Float 1 . 2 5 MS 2 . 5 M+ MR", {{"display", "3.75"}}},
        // Recalled in binary, 20000000.0000000001 is cut to "...0000.000000" and shown
        // whole; the zeros cut from view are not the entry's, so the panel groups the
        // next float's fraction without them.
        // A fraction stored in one base and recalled in another: every key works on
        // the number shown (.8 stored in Hex is 0.5; recalled in Dec it is 0.8).
        Row{"RecalledInAnotherBaseToAPower", "Hex . 8 MS Dec MR x^N 2 =", {{"display", "0.6399999999999999999"}}},
        Row{"RecalledInAnotherBaseSine", "Bin . 1 MS Dec MR Sin", {{"display", "0.0017453283659039792"}}},
        Row{"RecalledInAnotherBaseHyp", "Hex . 8 MS Dec 5 HYP MR =", {{"display", "5.0635955604688650923"}}},
        Row{"RecalledAfterAddingInTheNewBase",
            "Hex . 8 MS Dec 0 M+ MR x^N 2 =",
            {{"display", "0.6399999999999999999"}}},
        // The panel groups a recalled fraction by the zeros it shows, not by the entry's
        // before MR.
        Row{"Float_RecallGroupedByItsOwnZeros", "Float . 5 MS . 0 5 MR", {{"bin", "0000.0101"}}},
        Row{"Float_RecallGroupedByItsOwnZerosAfterClear", "Float . 0 5 MS C MR", {{"bin", "0000.0000 0101"}}},
        // MR's entry counts no zeros (its fraction is cut to none); the
        // Log result shown after it groups by its own one.
        Row{"Float_ResultAfterRecallGroupedByItsOwnZeros",
            "Float 2 0 0 0 0 0 0 0 . 0 0 0 0 0 0 0 0 0 1 MS Bin MR Log",
            {{"display", "111.0100110100010000010"}, {"bin", "0111.0000 0010 0110 / 1000 1000 0010"}}}),
    RowName);

}  // namespace
}  // namespace kestrune::coretest
