// The base panel: the current value in bases 10, 16 and 8 on a line each, and
// in base 2 in groups of four digits (window/binary_layout.h).
#include <cstring>

#include "numtext/numtext.h"
#include "numtext/state.h"
#include "numtext/switchbase.h"
#include "window/binary_layout.h"
#include "window/window.h"

namespace kestrune {

namespace {

struct Label {
  const char* text;
  int x, y;
};
inline constexpr Label kLabels[] = {{"Dec", 64, 10}, {"Hex", 64, 40}, {"Oct", 64, 70}, {"Bin", 64, 100}};

struct ValueLine {
  Word base;
  int top;
};
inline constexpr ValueLine kValueLines[] = {{10, kPanelDecTop}, {16, kPanelHexTop}, {8, kPanelOctTop}};

// The background fill leaves the group box's frame: 2 pixels at the left,
// right and bottom, 10 at the top (the frame's line runs through the caption height).
inline constexpr int kFillInset = 2;
inline constexpr int kFillTopInset = 10;

HFONT MakeValueFont() { return CreateFontA(14, 8, 0, 0, 500, 0, 0, 0, OEM_CHARSET, 0, 0, 0, FF_MODERN, "Courier New"); }

RECT LineRect(int top) { return RECT{kPanelValueLeft, top, kPanelValueRight, top + kPanelLineHeight}; }

// DisplayText := the current value in base `base`, exactly or from the float texts.
void FormatInBase(Word base) {
  NumText.PanelBase = base;
  if (NumText.FloatMode == 1) {
    SwitchBase();
  } else {
    FormatNumber();
  }
  NumText.PanelBase = 0;
}

}  // namespace

void PaintBasePanel() {
  Engine.SavedValue = Engine.CurrentValue;
  HDC dc = GetDC(Wnd.BasePanel);
  RECT area{};
  GetClientRect(Wnd.BasePanel, &area);
  area.left += kFillInset;
  area.right -= kFillInset;
  area.bottom -= kFillInset;
  area.top += kFillTopInset;
  HBRUSH brush = CreateSolidBrush(Wnd.PanelBackColour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);

  SetBkColor(dc, Wnd.PanelBackColour);
  SetTextColor(dc, PanelLabelColour);
  for (const Label& label : kLabels) TextOutA(dc, label.x, label.y, label.text, 3);

  HFONT font = MakeValueFont();
  HGDIOBJ previousFont = SelectObject(dc, font);
  SetTextColor(dc, PanelValueColour);

  NumText.PreviousBase = Engine.CurrentBase;
  NumText.PanelPainting = 1;
  for (const ValueLine& line : kValueLines) {
    FormatInBase(line.base);
    RECT place = LineRect(line.top);
    DrawTextA(dc, NumText.DisplayText, -1, &place, DT_SINGLELINE);
  }

  FormatInBase(2);
  if (NumText.FloatMode == 1) {
    // The line is the float texts converted, the zeros that lead their
    // fraction copied as they stand; each of them is a group of its own. (The
    // count FloatToText kept is the entry's before it: pi's, a result's, or
    // an entry whose digits the base does not have, would be grouped wrong.)
    const char* point = std::strchr(NumText.DisplayText, '.');
    Engine.CurrentValue.FracLeadingZeros = point == nullptr ? 0 : static_cast<Word>(std::strspn(point + 1, "0"));
  }
  BinaryLines lines;
  LayOutBinaryText(NumText.DisplayText, Engine.CurrentValue.FracLeadingZeros, lines);
  for (std::size_t k = 0; k < lines.count; ++k) {
    RECT place = LineRect(kPanelBinTop + kPanelBinLineStep * static_cast<int>(k));
    DrawTextA(dc, lines.line[k], static_cast<int>(std::strlen(lines.line[k])), &place, DT_SINGLELINE);
  }

  SelectObject(dc, previousFont);
  DeleteObject(font);
  ReleaseDC(Wnd.BasePanel, dc);
  NumText.PanelPainting = 0;
  Engine.CurrentValue = Engine.SavedValue;
  Engine.CurrentBase = NumText.PreviousBase;
}

}  // namespace kestrune
