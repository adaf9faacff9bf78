#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "numtext/numtext.h"
#include "numtext/switchbase.h"

using namespace kestrune;

namespace {

std::vector<std::string> Shown;  // the texts a switch gave to show, in order

// Switches as the calculator does, noting the text it would show.
void Switch() {
  if (SwitchBase()) Shown.emplace_back(S.DisplayText);
}

class SwitchBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    Shown.clear();
  }

  // Switches from the base in force to `to`, as the base buttons do.
  static void SwitchTo(Word to) {
    S.PreviousBase = S.CurrentBase;
    S.CurrentBase = to;
    S.PanelBase = to;
    Switch();
  }
};

TEST_F(SwitchBaseTest, ExactValueIsWrittenAfreshInTheNewBase) {
  std::strcpy(S.ParseText, "255");
  ParseNumberText();
  FormatNumber();
  SwitchTo(16);
  EXPECT_STREQ(S.DisplayText, "FF");
  EXPECT_STREQ(S.CurrentIntText, "255");
  EXPECT_EQ(S.ParseBase, 10u);
  EXPECT_EQ(S.PanelBase, 0u);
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
  S.FloatMode = 1;
  S.CurrentBase = row.from;
  std::strcpy(S.FloatIntText, row.intText);
  std::strcpy(S.FloatFracText, row.fracText);
  std::strcpy(S.DisplayText, "unchanged?");
  SwitchTo(row.to);
  EXPECT_STREQ(S.DisplayText, row.display);
  EXPECT_STREQ(S.FloatIntText, row.newInt);
  EXPECT_STREQ(S.FloatFracText, row.newFrac);
  EXPECT_EQ(Shown, std::vector<std::string>{row.display});
  EXPECT_EQ(S.PanelBase, 0u);
  EXPECT_EQ(S.HoldDisplayText, 0u);
  EXPECT_EQ(S.CurrentBase, row.to);
  EXPECT_EQ(S.ParseBase, row.from);
}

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
  S.FloatMode = 1;
  S.CurrentBase = 10;
  S.PreviousBase = 10;
  std::strcpy(S.FloatIntText, "12");
  std::strcpy(S.FloatFracText, ".05");
  S.PanelPainting = 1;
  S.PanelBase = 16;
  Switch();
  EXPECT_STREQ(S.DisplayText, "C.05");
  EXPECT_STREQ(S.FloatIntText, "12");
  EXPECT_STREQ(S.FloatFracText, ".05");
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(S.PanelBase, 0u);
  EXPECT_EQ(S.CurrentBase, 10u);
}

TEST_F(SwitchBaseTest, RepeatedSwitchesOfAFractionOfZerosStayBounded) {
  S.FloatMode = 1;
  std::strcpy(S.FloatIntText, "0");
  std::strcpy(S.FloatFracText, ".0000000000000000000");
  for (int k = 0; k < 200; ++k) SwitchTo(k % 2 == 0 ? 2 : 10);
  EXPECT_STREQ(S.FloatFracText, ".0000000000000000000");
}

}  // namespace
