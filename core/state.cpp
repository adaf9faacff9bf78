/*
 * Defines the core's one state instance and copies the engine, number-text and core states into
 * and out of snapshots.
 */
#include "core/state.h"

namespace kestrune {

CoreState Core;

void ResetState() {
  ResetNumTextState();
  Core = CoreState{};
}

StateSnapshot TakeSnapshot() { return {Engine, NumText, Core}; }

// All three states are put back together, so a refused step leaves no partial change.
void RestoreSnapshot(const StateSnapshot& snapshot) {
  Engine = snapshot.engine;
  NumText = snapshot.numText;
  Core = snapshot.core;
}

}  // namespace kestrune
