/*
 * Points the engine's callouts at this module's number parser and formatter.
 */
#include "engine/callouts.h"
#include "numtext/numtext.h"

namespace kestrune {

void InstallNumberText() {
  Callouts.ParseNumberText = &ParseNumberText;
  Callouts.FormatNumber = &FormatNumber;
}

}  // namespace kestrune
