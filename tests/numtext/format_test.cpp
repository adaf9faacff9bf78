// FormatNumber: the text of a record in each base, the split texts, and the
// words it leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "numtext/state.h"
#include "numtext_test_util.h"

namespace kestrune::testing {
namespace {

// Every bit of the 128-bit value set, which gives the longest text in each base, such as 128 ones
// in base 2 or 32 F's in base 16.
constexpr Wide kAllOnes = ~Wide{0};
// Written before FormatNumber into fields that it writes only in some cases, so a field still
// holding 99 afterwards shows that the call left it alone.
constexpr Word kUntouched = 99;

// One table row: the record and the three bases set before FormatNumber, then the text and the
// count of characters after the point that it must produce.
struct FormatCase {
  const char* name;
  Wide intWords;
  // The fraction is kept as a whole number and written in the output base behind its leading
  // zeros; for example, 5 in base 2 is "101", so HalfInBase2 gives "0.101".
  Wide fracWords;
  Word fracLeadingZeros;
  Word negative;
  Word currentBase;
  Word panelBase;
  Word parseBase;
  std::string text;
  // Counts every character after the point, leading zeros included: "0.05" gives 2, and
  // Full128BitsBase2 gives 3 zeros + 128 ones = 131.
  Word formattedFracDigits;
};

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// Worked example: TwelvePointFiftyInBase16 writes 12 as C and 50 as 0x32, giving "C.32";
// FractionOfZerosVanishes shows that leading zeros with a zero fraction write no point at all.
const FormatCase kFormatCases[] = {
    // name, IntWords, FracWords, FLZ, Negative, CurrentBase, PanelBase, ParseBase, text, frac chars
    {"Zero", 0, 0, 0, 0, 10, 0, 10, "0", 0},
    {"NegativeZero", 0, 0, 0, 1, 10, 0, 10, "-0", 0},
    {"TwoFiftyFiveBase16", 255, 0, 0, 0, 16, 0, 16, "FF", 0},
    {"TwoFiftyFiveBase8", 255, 0, 0, 0, 8, 0, 8, "377", 0},
    {"TwoFiftyFiveBase2", 255, 0, 0, 0, 2, 0, 2, "11111111", 0},
    {"TwelvePointFifty", 12, 50, 0, 0, 10, 0, 10, "12.50", 2},
    {"ZeroPointZeroFive", 0, 5, 1, 0, 10, 0, 10, "0.05", 2},
    {"FractionOfZerosVanishes", 1, 0, 3, 0, 10, 0, 10, "1", 0},
    {"FractionMultipleOfTwoTo32", 0, Wide{1} << 32, 0, 0, 10, 0, 10, "0.4294967296", 10},
    {"HalfInBase8", 0, 5, 0, 0, 8, 0, 10, "0.5", 1},
    {"HalfInBase16", 0, 5, 0, 0, 16, 0, 10, "0.5", 1},
    {"HalfInBase2", 0, 5, 0, 0, 2, 0, 10, "0.101", 3},
    {"TwelvePointFiftyInBase16", 12, 50, 0, 0, 16, 0, 10, "C.32", 2},
    {"LeadingZerosStayZerosInBase2", 0, 5, 1, 0, 2, 0, 10, "0.0101", 4},
    {"PanelBaseOverridesCurrentBase", 255, 0, 0, 1, 10, 16, 10, "-FF", 0},
    {"HexDigitsAreCapitals", 0xABCDEF, 0x10FA, 2, 0, 16, 0, 16, "ABCDEF.0010FA", 6},
    // The longest texts: every bit set, in every base.
    {"Full128BitsBase2", kAllOnes, kAllOnes, 3, 1, 2, 0, 2, "-" + Repeat('1', 128) + ".000" + Repeat('1', 128), 131},
    {"Full128BitsBase8", kAllOnes, 0, 0, 0, 8, 0, 8, "3" + Repeat('7', 42), 0},
    {"Full128BitsBase10", kAllOnes, kAllOnes, 0, 0, 10, 0, 10,
     "340282366920938463463374607431768211455.340282366920938463463374607431768211455", 39},
    {"Full128BitsBase16", kAllOnes, 1, 0, 0, 16, 0, 16, Repeat('F', 32) + ".1", 1},
    // More zeros after the point than ZeroRun holds are cut to its 64.
    {"LeadingZerosCappedAt64", 1, 1, 200, 0, 10, 0, 10, "1." + Repeat('0', 64) + "1", 65},
};

// Makes gtest print a failing row by its name instead of its raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatTable : public NumberTextTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTable, Text) {
  const FormatCase& c = GetParam();
  FromWide(Engine.CurrentValue.IntWords, c.intWords);
  FromWide(Engine.CurrentValue.FracWords, c.fracWords);
  Engine.CurrentValue.FracLeadingZeros = c.fracLeadingZeros;
  Engine.CurrentValue.Negative = c.negative;
  Engine.CurrentBase = c.currentBase;
  NumText.PanelBase = c.panelBase;
  Engine.ParseBase = c.parseBase;
  // Sentinel values, so the test can tell whether FormatNumber wrote these fields.
  NumText.FormattedFracDigits = kUntouched;
  NumText.LastFracLeadingZeros = kUntouched;
  std::strcpy(Engine.CurrentIntText, "int?");
  std::strcpy(Engine.CurrentFracText, "frac?");
  // A nonzero word, so the check below shows that FormatNumber clears QuotientReg.
  Engine.QuotientReg[2] = 3;
  // Copied so the byte comparison below can show that formatting leaves the record exactly as it
  // found it.
  const NumberRecord before = Engine.CurrentValue;

  FormatNumber();

  EXPECT_EQ(std::string(NumText.FormatText), c.text);
  EXPECT_EQ(std::string(NumText.DisplayText), c.text);
  EXPECT_EQ(NumText.FormattedFracDigits, c.formattedFracDigits);
  EXPECT_EQ(Engine.CurrentBase, c.currentBase);
  EXPECT_EQ(NumText.PanelBase, c.panelBase);
  EXPECT_EQ(Engine.OpContext.QuotientOnly, 0u);
  EXPECT_EQ(ToWide(Engine.QuotientReg), 0u);  // the exact operations start from it
  EXPECT_EQ(std::memcmp(&before, &Engine.CurrentValue, sizeof before), 0);

  // The panel base, when it is nonzero, takes the place of the current base for the written text.
  const Word written = c.panelBase != 0 ? c.panelBase : c.currentBase;
  // The split texts are written only when the output base is the base the value was read in;
  // HalfInBase8 writes base 8 after a base 10 read, so "int?" and "frac?" stay.
  if (written == c.parseBase) {
    const std::size_t point = c.text.find('.');
    // The integer text keeps the sign, and the fraction text is empty when no point was written.
    EXPECT_EQ(std::string(Engine.CurrentIntText), c.text.substr(0, point));
    EXPECT_EQ(std::string(Engine.CurrentFracText), point == std::string::npos ? "" : c.text.substr(point + 1));
  } else {
    EXPECT_STREQ(Engine.CurrentIntText, "int?");
    EXPECT_STREQ(Engine.CurrentFracText, "frac?");
  }
  // Only a base 10 text sets LastFracLeadingZeros; PanelBaseOverridesCurrentBase writes base 16,
  // so the field keeps 99.
  EXPECT_EQ(NumText.LastFracLeadingZeros, written == 10 ? c.fracLeadingZeros : kUntouched);
}

// Names each instance after its row, so a failing test shows a readable name.
INSTANTIATE_TEST_SUITE_P(Records, FormatTable, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

using FormatText = NumberTextTest;

// A value read in base 10 and shown in another base on the panel: the split
// texts belong to the base it was read in.
TEST_F(FormatText, PanelBaseKeepsSplitTextsOfTheReadBase) {
  // Read in base 10, then formatted in base 10: the split texts and LastFracLeadingZeros come from
  // this text.
  Parse("-12.05", 10);
  FormatNumber();
  EXPECT_STREQ(Engine.CurrentIntText, "-12");
  EXPECT_STREQ(Engine.CurrentFracText, "05");
  EXPECT_EQ(NumText.LastFracLeadingZeros, 1u);

  NumText.LastFracLeadingZeros = kUntouched;
  NumText.PanelBase = 16;
  FormatNumber();
  // 12 is written as C, and the fraction 5 keeps its one leading zero, giving "-C.05".
  EXPECT_STREQ(NumText.FormatText, "-C.05");
  EXPECT_STREQ(Engine.CurrentIntText, "-12");
  EXPECT_STREQ(Engine.CurrentFracText, "05");
  // Written in base 16, so LastFracLeadingZeros is not set.
  EXPECT_EQ(NumText.LastFracLeadingZeros, kUntouched);
  // The panel base changes only the written text, never CurrentBase.
  EXPECT_EQ(Engine.CurrentBase, 10u);

  Engine.CurrentBase = 16;  // the base switched; the panel still writes base 10
  NumText.PanelBase = 10;
  std::strcpy(Engine.CurrentIntText, "int?");
  std::strcpy(Engine.CurrentFracText, "frac?");
  FormatNumber();
  // The panel writes base 10, which matches ParseBase, so the split texts are written again even
  // though CurrentBase is now 16.
  EXPECT_STREQ(NumText.FormatText, "-12.05");
  EXPECT_STREQ(Engine.CurrentIntText, "-12");
  EXPECT_STREQ(Engine.CurrentFracText, "05");
  EXPECT_EQ(NumText.LastFracLeadingZeros, 1u);
  EXPECT_EQ(Engine.CurrentBase, 16u);
}

TEST_F(FormatText, HoldDisplayTextKeepsTheDisplay) {
  Parse("42", 10);
  std::strcpy(NumText.DisplayText, "shown");
  // With the hold on, FormatText is still built but DisplayText stays as it was.
  NumText.HoldDisplayText = kHoldDisplayTextOn;
  FormatNumber();
  EXPECT_STREQ(NumText.FormatText, "42");
  EXPECT_STREQ(NumText.DisplayText, "shown");

  NumText.HoldDisplayText = 1;  // only the hold value holds
  FormatNumber();
  // With any value other than the hold value, DisplayText gets the new text again.
  EXPECT_STREQ(NumText.DisplayText, "42");
}

TEST_F(FormatText, FloatFormattingLeavesLastFracLeadingZeros) {
  Parse("0.005", 10);
  NumText.LastFracLeadingZeros = kUntouched;
  // Float formatting still writes the text, but leaves LastFracLeadingZeros unset.
  NumText.FloatFormatting = 1;
  FormatNumber();
  EXPECT_STREQ(NumText.FormatText, "0.005");
  EXPECT_EQ(NumText.LastFracLeadingZeros, kUntouched);
}

// The widest base-2 value read from text keeps its split texts whole.
TEST_F(FormatText, LongestSplitTextsFitTheirBuffers) {
  FromWide(Engine.CurrentValue.IntWords, kAllOnes);
  FromWide(Engine.CurrentValue.FracWords, kAllOnes);
  // 64 is the most zeros the record can hold after the point, so this gives the longest fraction
  // text.
  Engine.CurrentValue.FracLeadingZeros = 64;
  Engine.CurrentValue.Negative = 1;
  Engine.CurrentBase = 2;
  Engine.ParseBase = 2;
  FormatNumber();
  EXPECT_EQ(std::string(Engine.CurrentIntText), "-" + Repeat('1', 128));
  EXPECT_EQ(std::string(Engine.CurrentFracText), Repeat('0', 64) + Repeat('1', 128));
  // 1 sign + 128 ones + 1 point + 64 zeros + 128 ones = 322 characters.
  EXPECT_EQ(std::strlen(NumText.FormatText), 1 + 128 + 1 + 64 + 128u);
}

}  // namespace
}  // namespace kestrune::testing
