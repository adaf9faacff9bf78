// The key driver: runs the whole calculator (RunCalculator's window and
// message loop) on the headless backend, feeds it a list of actions, each
// through the road a user's action takes, and reports what the calculator
// shows afterwards.
//
// The actions are those of tools/actions/actions.h, spelt as it spells them.
//
// Output, one line each: display, operator, memory, dec, hex, oct, bin (its
// lines joined by " / "), checked, beeps, a "message: TITLE | TEXT" line for
// each message box or dialog shown (CR LF and LF in TEXT written as \n),
// "clipboard: TEXT" when the clipboard holds text, and "primary: TEXT" when
// the primary selection does.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::keys {

struct Outcome {
  int exitCode = 0;
  std::vector<std::string> lines;  // standard output, one entry per line
  std::string error;               // standard error
};

// Checks every action first: an unknown one gives exit code 2 and the error
// "kestrune-keys: unknown action 'X'" and runs nothing. Otherwise runs the
// calculator from its initial state with the actions and gives exit code 0.
// After Close the window is gone: later actions are not run, and the output
// shows the state as the window last showed it.
Outcome RunActions(const std::vector<std::string>& actions);

// Whether `action` is one of the above.
bool IsKnownAction(std::string_view action);

// The calculator run one action at a time: the constructor starts it from its
// initial state (as RunActions does) and waits until its message loop is idle;
// each Step feeds one action, by the same road, and waits until the loop is
// idle again (a message box the action opened has been answered), so what it
// returns is what the window shows after that action. The lines are those of
// RunActions. The calculator runs on a thread of its own, which waits while no
// action is being fed; the destructor ends its message loop and destroys the
// window.
//
// The calculator's state is one instance: only one Session may be alive at a
// time, and RunActions must not run meanwhile.
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Feeds `action`. An unknown action gives exit code 2 and the error of
  // RunActions, and feeds nothing. After Close, later actions are not fed and
  // the lines stay those the window last showed.
  Outcome Step(std::string_view action);
  // What the window shows now.
  std::vector<std::string> Lines() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kestrune::keys
