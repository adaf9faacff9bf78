// The key driver: runs the whole calculator (RunCalculator's window and
// message loop) on the headless backend, feeds it a list of actions, each
// through the road a user's action takes, and reports what the calculator
// shows afterwards.
//
// Actions:
//   keypad keys, each a click on the key's button in its toolbar row:
//     0 ... 9, A, B, D, E, F, ., +/-, +, -, x, /, =, sqrt, %, x^2, MC, MR, MS,
//     M+, M-, HYP, 1/x, x^N, pi, Sin, Cos, Tan, Csc, Sec, Cot, Log, 2^x, 10^x,
//     e^x; and keypad:FACE for any of them (keypad:C is the key C, since a
//     bare C is the clear button)
//   window controls, each a click on the control:
//     BS, CE, C, Deg, Rad, Dec, Hex, Oct, Bin, Float, Arc, display
//   menu commands, each the item chosen with the mouse:
//     Cut, Copy, Paste, Info, About, Close
//   clip:TEXT   TEXT put on the clipboard, as by another program
//   primary:TEXT  TEXT selected in another program (the primary selection)
//   middle      the middle button clicked on the display
//   sel:S:E     characters S to E of the display selected with the mouse
//   type:TEXT   each character typed on a US keyboard (Shift held where needed)
//   key:NAME    one key pressed and released, by its X keysym name, with
//               optional Ctrl+ and Shift+ in front (key:Ctrl+v, key:KP_Add)
//   down:NAME   one key pressed, and up:NAME one key released, by its X
//               keysym name; Shift, Control and Alt pressed so are held until
//               released (down:Shift_L down:a up:Shift_L up:a)
//
// Output, one line each: display, operator, memory, dec, hex, oct, bin (its
// lines joined by " / "), checked, beeps, a "message: TITLE | TEXT" line for
// each message box or dialog shown (CR LF and LF in TEXT written as \n),
// "clipboard: TEXT" when the clipboard holds text, and "primary: TEXT" when
// the primary selection does.
#pragma once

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

}  // namespace kestrune::keys
