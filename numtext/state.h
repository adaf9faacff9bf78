// The number-text routines' state: the text buffers and the words that steer
// how a number is read, written and switched between bases. One instance,
// beside the engine's (engine/state.h), which these routines also use.
#pragma once

#include "engine/state.h"

namespace kestrune {

struct NumTextState {
  // The modes the texts are written for: float mode, a 1/x in hand (its
  // result is raised and kept whole), the base a switch starts from, the base
  // the panel is painting in (0: none) and whether the panel is painting.
  Word FloatMode = 0;
  Word ReciprocalPending = 0;
  Word PreviousBase = 0;
  Word PanelBase = 0;
  Word PanelPainting = 0;

  // Words of the formatter and the result tidying.
  Word KeepResultDigits = 0;
  Word LastFracLeadingZeros = 0;
  Word SavedFracLeadingZeros = 0;
  Word FormattedFracDigits = 0;
  Word FloatFormatting = 0;
  Word HoldDisplayText = 0;

  // The parser's staged fraction.
  FractionStageRecord FractionStage{};

  // The float value the float texts are made from and read into: an 80-bit
  // x87 extended value (long double on x86-64).
  long double FloatX = 0;

  // Text buffers.
  Text DisplayText{};
  Text ParseText{};
  Text FormatText{};
  Text FloatIntText{};
  Text FloatFracText{};
  // The float texts as FloatToText made them, and the base they are written
  // in (0: none made since the last clear). A base switch converts from these,
  // never from an earlier switch's text, so no switch loses digits for the next.
  Text FloatSourceIntText{};
  Text FloatSourceFracText{};
  Word FloatSourceBase = 0;
};

// The one instance.
extern NumTextState NumText;

// The engine's state and every word and text of the number-text routines back
// to their values at load.
void ResetNumTextState();

}  // namespace kestrune
