// The actions a user takes on the calculator, as kestrune-keys spells them,
// and the one road each is fed by to the calculator on the headless backend:
// kestrune-keys, its step-by-step Session, the fuzz targets and the tests all
// parse, name, feed and read back through this file.
//
// Actions (their spelling):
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
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrune::actions {

struct KeypadKey {
  std::size_t row;
  std::size_t column;
};
struct ControlClick {
  int index;  // into kControlNames
};
struct MenuChoice {
  int index;  // into kMenuNames
};
struct ClipboardText {
  std::string text;
};
struct PrimaryText {
  std::string text;
};
// The middle button clicked on the display, at its middle.
struct MiddleClick {};
struct Selection {
  int start;
  int end;
};
// One key pressed and released, with modifiers (platform::kControl,
// platform::kShift) held around it.
struct KeyStroke {
  std::string keysymName;
  unsigned modifiers;
};
struct Typing {
  std::string text;
  std::vector<KeyStroke> strokes;  // one for each character of text
};
// One key pressed (down) or released alone; the modifier keys pressed so
// and not yet released are held.
struct KeyChange {
  std::string keysymName;
  bool down;
};
using Action = std::variant<KeypadKey, ControlClick, MenuChoice, ClipboardText, PrimaryText, MiddleClick, Selection,
                            KeyStroke, Typing, KeyChange>;

inline constexpr const char* kControlNames[] = {"BS",  "CE",  "C",   "Deg",   "Rad", "Dec",
                                                "Hex", "Oct", "Bin", "Float", "Arc", "display"};
inline constexpr int kControlCount = 12;
inline constexpr const char* kMenuNames[] = {"Cut", "Copy", "Paste", "Info", "About", "Close"};
inline constexpr int kMenuCount = 6;

// The action spelt `text`, or nothing for a spelling not listed above (or a
// key name X does not know).
std::optional<Action> Parse(std::string_view text);
// The action's spelling, as Parse reads it back.
std::string Name(const Action& action);
// The key stroke that types `c` on a US keyboard, if one does.
std::optional<KeyStroke> StrokeForCharacter(char c);

// Runs the calculator from its initial state (every layer reset, a fresh
// headless backend) and feeds it `actions` one by one. Each time its message
// loop waits for input with the actions fed so far complete (a message box or
// dialog one opened answered with its default button), `onIdle` is called
// with their number: 0 before the first, 1 after it, and so on. After Close
// the rest is not fed. The window is left for the caller to read and destroy.
// The first run makes the calculator; each later one puts back the headless
// world, the state and the handles as they were when it had been made, and
// the float unit's environment as a process starts with it: a run is the same
// as one on a calculator made afresh, only faster.
void Run(const std::vector<Action>& actions, const std::function<void(std::size_t)>& onIdle);
// The next Run makes the calculator afresh.
void ForgetOpenedCalculator();
// Puts back the calculator as the first run made it now, rather than when
// the next run starts: what the last run made is freed at once.
void PutBackOpenedCalculator();

// The steps Run is made of, for a caller that keeps the loop running on its
// own (the step-by-step Session): the reset before RunCalculator, then per
// action Feed, which queues its input and returns false for an action that
// makes none (a clipboard set by another program), and ModalOpen, true while
// a message box or dialog holds the loop.
void ResetForRun();
bool Feed(const Action& action);
bool ModalOpen();

// What the window shows, one line each: display, operator, memory, dec, hex,
// oct, bin (its lines joined by " / "), checked, beeps, a "message: TITLE |
// TEXT" line for each message box or dialog shown (CR LF and LF in TEXT
// written as \n), "clipboard: TEXT" when the clipboard holds text, and
// "primary: TEXT" when the primary selection does.
std::vector<std::string> ShownLines();

}  // namespace kestrune::actions
