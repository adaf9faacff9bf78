/*
 * Defines the one engine instance, resets it by assigning a value-initialised EngineState, and
 * defines the blank and zero texts, whose sizes are checked at compile time.
 */
#include "engine/state.h"

namespace kestrune {

EngineState Engine;

void ResetEngineState() { Engine = EngineState{}; }

const char BlankText[51] = "                                                  ";
const char ZeroRun[65] = "0000000000000000000000000000000000000000000000000000000000000000";

static_assert(sizeof(BlankText) == 51 && sizeof(ZeroRun) == 65);
static_assert(sizeof(kOutOfRangeText) == 32 + 12 + 1);

}  // namespace kestrune
