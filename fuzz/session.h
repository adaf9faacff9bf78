// The headless calculator for the fuzz targets: a run from the initial state
// with a list of actions of the key driver's vocabulary (tools/actions),
// each fed as the driver feeds it -- a click on a key or a control, a menu
// item chosen with the mouse, the clipboard set by another program, a
// selection made with the mouse in the display, keys pressed and released --
// and the invariants that must hold after every one of them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tools/actions/actions.h"

namespace kestrune::fuzz {

using actions::Action;

// Runs the calculator from its initial state with `actions`. After each action
// has been taken (the message loop waits for input again) `afterEach` is called
// with the index of that action. After Close the rest is not run.
void RunSession(const std::vector<Action>& actions, const std::function<void(std::size_t)>& afterEach);

// The invariants, checked against the calculator as it is now; a broken one
// ends the process through Fail.
//  - every text buffer of the state holds its NUL within its capacity;
//  - the display holds at most 34 characters, unless it shows the
//    out-of-range text;
//  - `resultKey` (a key that ends with ShowResult) and the display changed
//    since the last check: the display is number text that the parser reads
//    whole, and CurrentValue is its value (0 for the out-of-range text).
void CheckInvariants(bool resultKey);

// While on, every redraw of the base panel in exact mode is checked: each
// line shows CurrentValue written in its base, with this file's own
// formatting (and the binary lines laid out in groups of four).
void CheckPanelRedraws(bool on);

// Whether the action is a keypad key that shows a result through ShowResult.
bool ShowsResult(const Action& action);

// Prints `what` and the action list that led to it (as kestrune-keys
// arguments), then aborts.
[[noreturn]] void Fail(const std::string& what);

// The actions of the run in progress, for Fail's report.
void NoteActions(const std::vector<Action>* actions, std::size_t done);

}  // namespace kestrune::fuzz
