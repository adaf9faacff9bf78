#include "numtext/switchbase.h"

#include <cstring>

#include "engine/state.h"
#include "numtext/numtext.h"

namespace kestrune {

namespace {

// ParseText read as a whole number in `from`, then written in PanelBase into
// FormatText.
void ConvertParseText(Word from) {
  const Word base = S.CurrentBase;
  S.CurrentBase = from;
  ParseNumberText();
  S.CurrentBase = base;
  FormatNumber();
}

void SwitchFloatTexts() {
  S.HoldDisplayText = kHoldDisplayTextOn;
  const bool painting = S.PanelPainting == 1;
  // The texts FloatToText made, in the base it made them in; without them
  // (texts set by hand) the float texts in PreviousBase.
  const bool fromSource = S.FloatSourceBase != 0;
  const Word from = fromSource ? S.FloatSourceBase : S.PreviousBase;
  Text fracText;
  std::strcpy(fracText, fromSource ? S.FloatSourceFracText : S.FloatFracText);

  std::strcpy(S.ParseText, fromSource ? S.FloatSourceIntText : S.FloatIntText);
  ConvertParseText(from);
  std::strcpy(S.DisplayText, S.FormatText);
  if (!painting) std::strcpy(S.FloatIntText, S.FormatText);

  if (fracText[0] == '\0') {
    if (!painting) S.FloatFracText[0] = '\0';
    return;
  }

  // ".0050" -> digits "0050": two zeros copied as they stand, then 50 read as
  // a whole number. A fraction of zeros only is copied whole, so that a switch
  // does not lengthen it.
  const char* digits = fracText + 1;
  const std::size_t zeros = std::strspn(digits, "0");
  const bool onlyZeros = digits[zeros] == '\0';
  std::strcpy(S.ParseText, digits);
  ConvertParseText(from);

  char* point = S.DisplayText + std::strlen(S.DisplayText);
  char* out = point;
  *out++ = '.';
  std::memset(out, '0', zeros);
  out += zeros;
  if (onlyZeros) {
    *out = '\0';
  } else {
    std::strcpy(out, S.FormatText);
  }
  if (!painting) std::strcpy(S.FloatFracText, point);
}

}  // namespace

bool SwitchBase() {
  if (S.FloatMode == 1) {
    SwitchFloatTexts();
  } else {
    FormatNumber();
  }
  S.PanelBase = 0;
  S.HoldDisplayText = 0;
  return S.PanelPainting != 1;
}

}  // namespace kestrune
