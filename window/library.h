// The library entry's one call into the calculator.
#pragma once

namespace kestrune {

// Runs the calculator on the calling thread: registers the resources, opens
// the X display named by $DISPLAY and runs the main window until it is closed.
// When no display can be opened it writes why on standard error and ends the
// process with status 1 (a library entry cannot fail its load, so the program
// that loads the library learns of it by its exit status).
void AttachCalculator();

}  // namespace kestrune
