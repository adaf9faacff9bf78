// The base panel: what is drawn where, and the state a redraw leaves.
#include <cstring>
#include <vector>

#include "numtext/floattext.h"
#include "numtext/numtext.h"
#include "numtext/state.h"
#include "tests/window/calculator_window.h"

namespace kestrune {
namespace {

using PanelTest = CalculatorWindow;

// The texts last drawn on the panel with their top-left corners.
struct Drawn {
  int x, y;
  std::string text;
  // Packed with RGB from the op's channels, so it compares directly with GetSysColor values and
  // with COLORREF literals such as 0x00FF0000.
  COLORREF colour;
};

// Keeps only the text ops of the panel's retained drawing, in drawing order, so an index into the
// result counts texts and skips fills.
std::vector<Drawn> PanelTexts() {
  std::vector<Drawn> out;
  for (const platform::DrawOp& op : platform::RetainedDrawing(Wnd.BasePanel)) {
    if (op.kind != platform::DrawOp::Kind::Text) continue;
    out.push_back({op.rect.left, op.rect.top, op.text, RGB(op.colour.r, op.colour.g, op.colour.b)});
  }
  return out;
}

// The value lines: decimal, hexadecimal, octal, then the binary lines.
std::vector<std::string> ValueLines() {
  std::vector<std::string> lines;
  for (const Drawn& d : PanelTexts()) {
    // Values are drawn at x 4 and labels at x 64, so this keeps the value lines in drawing order:
    // decimal, hex, octal, then binary lines from top to bottom.
    if (d.x == 4) lines.push_back(d.text);
  }
  return lines;
}

// The keys typed after a clear, and the value lines they must leave on the panel.
struct PanelRow {
  std::vector<const char*> keys;
  std::vector<std::string> lines;
};

TEST_F(PanelTest, WholePanelForThreeValues) {
  const PanelRow rows[] = {
      {{"1", "2", "3", "4", ".", "5"}, {"1234.5", "4D2.5", "2322.5", "0100 1101 0010.0101"}},
      {{"2", "5", "5"}, {"255", "FF", "377", "1111 1111"}},
      {{"0", ".", "0", "5"}, {"0.05", "0.05", "0.05", "0000.0000 0101"}},
  };
  for (const PanelRow& row : rows) {
    // Clearing first keeps digits from the previous row out of this row's value.
    Click(Wnd.ClearButton);
    for (const char* key : row.keys) Key(key);
    // Streaming the decimal line names the failing row. For example, 255 gives FF, 377 and one
    // binary line, "1111 1111", in groups of four.
    EXPECT_EQ(ValueLines(), row.lines) << row.lines[0];
  }
}

TEST_F(PanelTest, LabelsValuesFillAndFonts) {
  Keys({"2", "5", "5"});
  const platform::DrawList drawing = platform::RetainedDrawing(Wnd.BasePanel);
  ASSERT_FALSE(drawing.empty());
  // The background fill must come before every text; otherwise it would paint over them.
  const platform::DrawOp& fill = drawing.front();
  EXPECT_EQ(fill.kind, platform::DrawOp::Kind::Fill);
  EXPECT_EQ(fill.rect, (platform::Rect{2, 10, 159, 194}));
  EXPECT_EQ(RGB(fill.colour.r, fill.colour.g, fill.colour.b), GetSysColor(COLOR_MENU));
  EXPECT_EQ(Wnd.PanelBackColour, GetSysColor(COLOR_MENU));

  const std::vector<Drawn> texts = PanelTexts();
  // This assumes the four labels are drawn before any value.
  const std::vector<Drawn> labels(texts.begin(), texts.begin() + 4);
  const int labelY[] = {10, 40, 70, 100};
  const char* labelText[] = {"Dec", "Hex", "Oct", "Bin"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(labels[i].text, labelText[i]);
    EXPECT_EQ(labels[i].x, 64);
    EXPECT_EQ(labels[i].y, labelY[i]);
    EXPECT_EQ(labels[i].colour, 0x00FF0000u) << "blue";
  }
  const int valueY[] = {24, 54, 84, 114};
  // Four labels plus four value lines, because 255 needs only one binary line.
  ASSERT_EQ(texts.size(), 8u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(texts[4 + i].x, 4);
    EXPECT_EQ(texts[4 + i].y, valueY[i]);
    EXPECT_EQ(texts[4 + i].colour, 0u) << "black";
  }
  for (const platform::DrawOp& op : drawing) {
    // Only value texts, the ones at x 4, are checked for the fixed-pitch font and the clip.
    if (op.kind != platform::DrawOp::Kind::Text || op.rect.left != 4) continue;
    EXPECT_EQ(op.font.face, "Courier New");
    EXPECT_EQ(op.font.height, 14);
    EXPECT_EQ(op.font.width, 8);
    EXPECT_EQ(op.font.weight, 500);
    EXPECT_EQ(op.font.charSet, 255);
    EXPECT_LE(op.clip.right, 159) << "clipped to the line's rectangle";
  }
}

TEST_F(PanelTest, BinaryLinesElevenPixelsApart) {
  for (int i = 0; i < 19; ++i) Key("1");  // 1111111111111111111: 60 binary digits
  std::vector<int> tops;
  for (const Drawn& d : PanelTexts()) {
    if (d.x == 4 && d.y >= 114) tops.push_back(d.y);
  }
  // Each binary line holds 16 digits, so 60 digits take four lines, 11 pixels apart starting at
  // 114 (3 × 16 = 48 < 60 ≤ 64).
  EXPECT_EQ(tops, (std::vector<int>{114, 125, 136, 147}));
}

TEST_F(PanelTest, RedrawRestoresTheState) {
  Keys({"1", "2", ".", "5"});
  Click(Wnd.HexRadio);
  // Copied whole and compared byte by byte below, so any change to the record, including its
  // padding bytes, fails the test.
  const NumberRecord value = Engine.CurrentValue;
  const std::string display = Display();
  RedrawBasePanel();
  EXPECT_EQ(0, std::memcmp(&value, &Engine.CurrentValue, sizeof value));
  EXPECT_EQ(Engine.CurrentBase, 16u);
  // After a redraw, the previous base keeps the hex choice, and both panel fields go back to zero.
  EXPECT_EQ(NumText.PreviousBase, 16u);
  EXPECT_EQ(NumText.PanelBase, 0u);
  EXPECT_EQ(NumText.PanelPainting, 0u);
  EXPECT_EQ(Display(), display) << "the display control is not touched";
  // 12.5 is C.5 in hex, 14.5 in octal and 1100.0101 in binary.
  EXPECT_EQ(ValueLines(), (std::vector<std::string>{"12.5", "C.5", "14.5", "1100.0101"}));
}

TEST_F(PanelTest, FloatModeKeepsTheFloatTextsAndCountsTheRecordedLeadingZeros) {
  Click(Wnd.FloatCheck);
  Keys({"0", ".", "0", "5"});
  const std::string intText = NumText.FloatIntText;
  const std::string fracText = NumText.FloatFracText;
  EXPECT_EQ(fracText, ".05");
  // The redraw must leave both float texts as typed.
  RedrawBasePanel();
  EXPECT_EQ(NumText.FloatIntText, intText);
  EXPECT_EQ(NumText.FloatFracText, fracText);
  EXPECT_EQ(Display(), ".05") << "a lone zero gives way to the point";
  // The fraction 05 is written 101 with its zero copied; the zero recorded by
  // the float text makes a group of its own.
  EXPECT_EQ(ValueLines(), (std::vector<std::string>{"0.05", "0.05", "0.05", "0000.0000 0101"}));
}

TEST_F(PanelTest, LongestBinaryTextShowsSevenFullLines) {
  // 2^128 - 1: 128 binary digits, more than the 112 the panel shows.
  for (Word& w : Engine.CurrentValue.IntWords) w = 0xFFFFFFFFu;
  RedrawBasePanel();
  const std::vector<std::string> lines = ValueLines();
  // Three lines for decimal, hex and octal, then seven binary lines: 7 × 16 = 112 of the 128
  // digits.
  ASSERT_EQ(lines.size(), 3u + 7u);
  EXPECT_EQ(lines[0], "340282366920938463463374607431768211455");
  EXPECT_EQ(lines[1], std::string(32, 'F'));
  for (std::size_t k = 3; k < lines.size(); ++k) EXPECT_EQ(lines[k], "1111 1111 1111 1111") << k;
}

TEST_F(PanelTest, ValuesShownAgainWheneverTheWindowIsPainted) {
  Keys({"2", "5", "5"});
  Click(Wnd.HexRadio);  // a command that draws nothing on the panel
  // Hiding and showing the main window forces a full repaint. The check below reads the composed
  // top-level drawing, not the panel's retained list.
  ShowWindow(CoreWnd.MainWindow, SW_HIDE);
  ShowWindow(CoreWnd.MainWindow, SW_SHOWNORMAL);
  // The panel's origin in the window's content, so the value column is at panel.x + 4.
  const platform::Point panel = platform::ClientToContent(Wnd.BasePanel, {0, 0});
  std::vector<std::string> shown;
  for (const platform::DrawOp& op : platform::ComposeTop(platform::TopIdOf(CoreWnd.MainWindow))) {
    if (op.kind == platform::DrawOp::Kind::Text && op.rect.left == panel.x + 4) shown.push_back(op.text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"255", "FF", "377", "1111 1111"}));
}

}  // namespace
}  // namespace kestrune
