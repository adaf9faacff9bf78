#include "engine/callouts.h"

namespace kestrune {

EngineCallouts Callouts;

}  // namespace kestrune
