/*
 * Tests SwitchBase, which rewrites the shown number for a new base. SwitchTo mimics a base button
 * by setting PreviousBase, CurrentBase and PanelBase before calling it. Switch records DisplayText
 * only when SwitchBase returns true, so Shown lists what would reach the display. Exact values are
 * written afresh from the parsed value, while float-mode texts are converted from the previous
 * base. A panel-painting call only produces display text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "numtext/numtext.h"
#include "numtext/state.h"
#include "numtext/switchbase.h"

using namespace kestrune;

namespace {

// Cleared in SetUp so each test sees only its own switches.
std::vector<std::string> Shown;  // the texts a switch gave to show, in order

// Switches as the calculator does, noting the text it would show.
void Switch() {
  if (SwitchBase()) Shown.emplace_back(NumText.DisplayText);
}

class SwitchBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetNumTextState();
    Shown.clear();
  }

  // Switches from the base in force to `to`, as the base buttons do.
  static void SwitchTo(Word to) {
    // PreviousBase is read before CurrentBase is overwritten; the reverse order would make the two
    // equal.
    NumText.PreviousBase = Engine.CurrentBase;
    Engine.CurrentBase = to;
    NumText.PanelBase = to;
    Switch();
  }
};

// 255 becomes FF on the display, while CurrentIntText and ParseBase stay decimal and PanelBase is
// reset to 0.
TEST_F(SwitchBaseTest, ExactValueIsWrittenAfreshInTheNewBase) {
  std::strcpy(NumText.ParseText, "255");
  ParseNumberText();
  FormatNumber();
  SwitchTo(16);
  EXPECT_STREQ(NumText.DisplayText, "FF");
  EXPECT_STREQ(Engine.CurrentIntText, "255");
  EXPECT_EQ(Engine.ParseBase, 10u);
  EXPECT_EQ(NumText.PanelBase, 0u);
  EXPECT_EQ(Shown, std::vector<std::string>{"FF"});
}

struct FloatSwitchRow {
  const char* name;
  Word from;
  Word to;
  const char* intText;
  const char* fracText;
  const char* display;  // also what the display is given
  const char* newInt;
  const char* newFrac;
};

class FloatSwitchTable : public SwitchBaseTest, public ::testing::WithParamInterface<FloatSwitchRow> {};

TEST_P(FloatSwitchTable, ConvertsTheFloatTexts) {
  const FloatSwitchRow& row = GetParam();
  NumText.FloatMode = 1;
  Engine.CurrentBase = row.from;
  std::strcpy(NumText.FloatIntText, row.intText);
  std::strcpy(NumText.FloatFracText, row.fracText);
  // Seeded with a marker so a switch that wrote no display text fails the first check.
  std::strcpy(NumText.DisplayText, "unchanged?");
  SwitchTo(row.to);
  EXPECT_STREQ(NumText.DisplayText, row.display);
  EXPECT_STREQ(NumText.FloatIntText, row.newInt);
  EXPECT_STREQ(NumText.FloatFracText, row.newFrac);
  EXPECT_EQ(Shown, std::vector<std::string>{row.display});
  EXPECT_EQ(NumText.PanelBase, 0u);
  EXPECT_EQ(NumText.HoldDisplayText, 0u);
  EXPECT_EQ(Engine.CurrentBase, row.to);
  EXPECT_EQ(Engine.ParseBase, row.from);
}

// The fraction's digits are converted as a whole number, keeping leading zeros: .25 to binary
// gives .11001 because 25 = 11001, and .5 gives .101 because 5 = 101. The last row is 2^63 - 1,
// which is sixty-three binary ones.
INSTANTIATE_TEST_SUITE_P(
    Rows, FloatSwitchTable,
    ::testing::Values(FloatSwitchRow{"DecToHex_ZerosAfterPointCopied", 10, 16, "12", ".05", "C.05", "C", ".05"},
                      FloatSwitchRow{"HexBackToDec", 16, 10, "C", ".05", "12.05", "12", ".05"},
                      FloatSwitchRow{"DecToBin_FractionAsWholeNumber", 10, 2, "-7", ".25", "-111.11001", "-111",
                                     ".11001"},
                      FloatSwitchRow{"HalfToHex", 10, 16, "0", ".5", "0.5", "0", ".5"},
                      FloatSwitchRow{"HalfToBin", 10, 2, "0", ".5", "0.101", "0", ".101"},
                      FloatSwitchRow{"NoFractionNoPoint", 10, 16, "255", "", "FF", "FF", ""},
                      FloatSwitchRow{"EmptyTextsShowZero", 10, 8, "", "", "0", "0", ""},
                      FloatSwitchRow{"FractionOfZerosKeepsItsLength", 10, 16, "3", ".000", "3.000", "3", ".000"},
                      FloatSwitchRow{"LongBinaryIntegerFitsTheTexts", 10, 2, "-9223372036854775807", "",
                                     "-111111111111111111111111111111111111111111111111111111111111111",
                                     "-111111111111111111111111111111111111111111111111111111111111111", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitchBaseTest, PanelLineLeavesTheFloatTextsAndTheDisplayAlone) {
  NumText.FloatMode = 1;
  Engine.CurrentBase = 10;
  NumText.PreviousBase = 10;
  std::strcpy(NumText.FloatIntText, "12");
  std::strcpy(NumText.FloatFracText, ".05");
  NumText.PanelPainting = 1;
  NumText.PanelBase = 16;
  // PanelPainting with PanelBase 16 writes C.05 for the panel but returns false, leaving the float
  // texts and CurrentBase decimal.
  Switch();
  EXPECT_STREQ(NumText.DisplayText, "C.05");
  EXPECT_STREQ(NumText.FloatIntText, "12");
  EXPECT_STREQ(NumText.FloatFracText, ".05");
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(NumText.PanelBase, 0u);
  EXPECT_EQ(Engine.CurrentBase, 10u);
}

TEST_F(SwitchBaseTest, RepeatedSwitchesOfAFractionOfZerosStayBounded) {
  NumText.FloatMode = 1;
  std::strcpy(NumText.FloatIntText, "0");
  std::strcpy(NumText.FloatFracText, ".0000000000000000000");
  // Two hundred alternating switches between binary and decimal must keep a fraction of nineteen
  // zeros at exactly that length.
  for (int k = 0; k < 200; ++k) SwitchTo(k % 2 == 0 ? 2 : 10);
  EXPECT_STREQ(NumText.FloatFracText, ".0000000000000000000");
}

}  // namespace
