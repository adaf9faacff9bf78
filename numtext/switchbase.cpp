#include "numtext/switchbase.h"

#include <cstring>

#include "engine/state.h"
#include "numtext/numtext.h"
#include "numtext/state.h"

namespace kestrune {

namespace {

// ParseText read as a whole number in `from`, then written in PanelBase into
// FormatText.
void ConvertParseText(Word from) {
  const Word base = Engine.CurrentBase;
  Engine.CurrentBase = from;
  ParseNumberText();
  Engine.CurrentBase = base;
  FormatNumber();
}

void SwitchFloatTexts() {
  NumText.HoldDisplayText = kHoldDisplayTextOn;
  const bool painting = NumText.PanelPainting == 1;
  // The texts FloatToText made, in the base it made them in; without them
  // (texts set by hand) the float texts in PreviousBase.
  const bool fromSource = NumText.FloatSourceBase != 0;
  const Word from = fromSource ? NumText.FloatSourceBase : NumText.PreviousBase;
  Text fracText;
  std::strcpy(fracText, fromSource ? NumText.FloatSourceFracText : NumText.FloatFracText);

  std::strcpy(NumText.ParseText, fromSource ? NumText.FloatSourceIntText : NumText.FloatIntText);
  ConvertParseText(from);
  std::strcpy(NumText.DisplayText, NumText.FormatText);
  if (!painting) std::strcpy(NumText.FloatIntText, NumText.FormatText);

  if (fracText[0] == '\0') {
    if (!painting) NumText.FloatFracText[0] = '\0';
    return;
  }

  // ".0050" -> digits "0050": two zeros copied as they stand, then 50 read as
  // a whole number. A fraction of zeros only is copied whole, so that a switch
  // does not lengthen it.
  const char* digits = fracText + 1;
  const std::size_t zeros = std::strspn(digits, "0");
  const bool onlyZeros = digits[zeros] == '\0';
  std::strcpy(NumText.ParseText, digits);
  ConvertParseText(from);

  char* point = NumText.DisplayText + std::strlen(NumText.DisplayText);
  char* out = point;
  *out++ = '.';
  std::memset(out, '0', zeros);
  out += zeros;
  if (onlyZeros) {
    *out = '\0';
  } else {
    std::strcpy(out, NumText.FormatText);
  }
  if (!painting) std::strcpy(NumText.FloatFracText, point);
}

}  // namespace

bool SwitchBase() {
  if (NumText.FloatMode == 1) {
    SwitchFloatTexts();
  } else {
    FormatNumber();
  }
  NumText.PanelBase = 0;
  NumText.HoldDisplayText = 0;
  return NumText.PanelPainting != 1;
}

}  // namespace kestrune
