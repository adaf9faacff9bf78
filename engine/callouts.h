// Routines of the layers above that the exact operations call.
//
// The engine sits below the number-text routines and the core, yet its
// operations end by formatting their result and the division primitive
// re-reads the fraction digits it makes. Those routines are reached through
// these pointers, which numtext installs once (InstallNumberText()). The
// engine includes nothing of theirs. The exact operations need both
// installed; a routine left unset is skipped.
#pragma once

#include <cstddef>

namespace kestrune {

struct EngineCallouts {
  void (*ParseNumberText)() = nullptr;  // ParseText in CurrentBase -> CurrentValue
  void (*FormatNumber)() = nullptr;     // CurrentValue -> FormatText, DisplayText, ...
};

extern EngineCallouts Callouts;

}  // namespace kestrune
