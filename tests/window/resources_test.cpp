// The resource data: the Info text to the character, and the keypad tables.
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kestrune {
namespace {

// Splits only at CR LF pairs and always gives one more piece than there are pairs. "a\r\n\r\nb"
// gives {"a", "", "b"}, a lone LF stays inside its line, and an empty text gives one empty line.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find("\r\n", start);
    // On the last piece end is npos, and substr clamps the oversized count to the rest of the
    // text.
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

TEST(InfoText, SevenLinesOf460CharactersWithNoBreakAtTheEnd) {
  const std::string text = kInfoText;
  // The 460 characters include the six CR LF pairs between the seven lines.
  EXPECT_EQ(text.size(), 460u);
  EXPECT_EQ(std::string(kInfoCaption), "DLL CALCULATOR");
  const std::vector<std::string> lines = SplitCrLf(text);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], std::string(38, ' ') + "Most of the functions are self explanatory.");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "There Are Three Two Step Functions.");
  EXPECT_EQ(lines[3], "(1). X**n  Enter the base number click the X**n button enter the exponent click =.");
  EXPECT_EQ(lines[4], "(2). HYP  Enter the X number click the HYP button enter the Y number click =.");
  EXPECT_EQ(lines[5], "(3). %  Enter the first number click the X button enter the second number click %.");
  EXPECT_EQ(lines[6], "Or Enter the first number click the +,-,x or div button enter the % number click % click =.");
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "every line break is CR LF";
}

// Each toolbar row alternates buttons and separators. Even entries are buttons whose bitmap is
// entry / 2 and whose command comes from kKeypadCommands; odd entries are blank separators.
TEST(KeypadTables, EachCommandOnceAndKeysBetweenSeparators) {
  std::set<int> commands;
  for (std::size_t row = 0; row < kKeypadRowCount; ++row) {
    // Row bitmaps use consecutive ids, 301 for row 0, 302 for row 1, and so on.
    EXPECT_EQ(KeypadBitmapIds[row], static_cast<int>(301 + row));
    for (std::size_t entry = 0; entry < kButtonsPerRow; ++entry) {
      const TBBUTTON& button = KeypadRows[row][entry];
      SCOPED_TRACE(testing::Message() << "row " << row << " entry " << entry);
      EXPECT_EQ(button.fsState, TBSTATE_ENABLED);
      EXPECT_EQ(button.dwData, 0u);
      EXPECT_EQ(button.iString, 0);
      if (entry % 2 == 1) {
        EXPECT_EQ(button.fsStyle, TBSTYLE_SEP);
        EXPECT_EQ(button.idCommand, 0);
        EXPECT_EQ(button.iBitmap, 0);
        continue;
      }
      EXPECT_EQ(button.fsStyle, TBSTYLE_BUTTON);
      EXPECT_EQ(button.iBitmap, static_cast<int>(entry / 2));
      EXPECT_EQ(button.idCommand, kKeypadCommands[row][entry / 2]);
      // insert returns false in .second for a command already seen, so a duplicate is reported
      // with its id.
      EXPECT_TRUE(commands.insert(button.idCommand).second) << button.idCommand;
    }
  }
  // 45 distinct commands whose smallest is 200 and largest 244 must fill 200..244 with no gap.
  ASSERT_EQ(commands.size(), 45u);
  EXPECT_EQ(*commands.begin(), 200);
  EXPECT_EQ(*commands.rbegin(), 244);
}

}  // namespace
}  // namespace kestrune
