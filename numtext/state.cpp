/*
 * Defines the one number-text state; its reset also resets engine state.
 */
#include "numtext/state.h"

namespace kestrune {

NumTextState NumText;

void ResetNumTextState() {
  ResetEngineState();
  NumText = NumTextState{};
}

}  // namespace kestrune
