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
// Returns true unless the panel paints: the switched text in DisplayText is
// then for the caller to show. PanelBase and HoldDisplayText are 0 afterwards.
// CurrentValue, ParseText and FormatText are scratch: a caller that needs
// CurrentValue afterwards saves it.
#pragma once

namespace kestrune {

bool SwitchBase();

}  // namespace kestrune
