// Base switching: the current value rewritten in another base.
//
// Callers set CurrentBase (the base after the switch), PreviousBase (the base
// the float texts are written in), PanelBase (the base to write in) and
// PanelPainting (1 while the base panel paints) before the call.
//
//   exact mode  CurrentValue formatted in PanelBase into DisplayText.
//   float mode  FloatIntText and FloatFracText each read as a whole number in
//               PreviousBase and written in PanelBase; the zeros directly
//               after the point are copied as they stand. "12" ".05" in base
//               10 become "C" ".05" in base 16; "-7" ".25" become "-111"
//               ".11001" in base 2. Unless the panel paints, the float texts
//               take the new text.
//
// Unless the panel paints, the switched text is shown through the display
// hook (the display takes DisplayText, its caret goes to 33, the main window
// takes the focus back). PanelBase and HoldDisplayText are 0 afterwards.
// CurrentValue, ParseText and FormatText are scratch: a caller that needs
// CurrentValue afterwards saves it.
#pragma once

namespace kestrune {

void SwitchBase();

// Shows `text` in the display after a switch. The core installs it; until then
// (and for the number-text tests) it is nullptr and nothing is shown.
using SwitchedTextDisplay = void (*)(const char* text);
void SetSwitchedTextDisplay(SwitchedTextDisplay show);

}  // namespace kestrune
