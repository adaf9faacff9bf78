// The calculator core's state: its modes, the operations in hand, the memory,
// the float chain and the keyboard. One instance, above the number-text
// routines' (numtext/state.h) and the engine's (engine/state.h), which the
// core also uses.
#pragma once

#include "numtext/state.h"

namespace kestrune {

// The unit of trigonometric arguments (CoreState::AngleMode).
enum AngleUnit : Word {
  kDegrees = 1,
  kRadians = 2,
};

// A character (+ or x) that waits for the keys pressed before it: it acts
// when the last of them has acted, or on its own key's release if that comes
// first (with those typed before it, first).
struct WaitingCharacter {
  Word key = 0;      // the key that typed it
  Word command = 0;  // CmdAdd or CmdMultiply
  Word times = 1;    // typed so many times over (its key repeating)
  Word waitsFor[8] = {};
};
inline constexpr int kMostWaiting = 32;

struct CoreState {
  // Mode and state words.
  Word ArcMode = 0;
  Word AngleMode = kDegrees;  // an AngleUnit
  Word OperandPending = 0;
  Word HypPending = 0;
  Word PowerPending = 0;
  Word MemoryInUse = 0;
  // The display's selection as last read (a key on the display, the Edit menu).
  Word SelStart = 0;
  Word SelEnd = 0;
  // The keyboard, one bit per virtual key: the keys whose release is to act
  // on the display (pressed there, or on the main window, which passes the
  // focus on; a key whose character, + or x, acted is no longer one). The last
  // key pressed on the display. The characters (+ or x) typed while keys
  // pressed before them were still to act, oldest first (WaitingCharacter).
  Word KeysToAct[8] = {};
  Word LastKeyDown = 0;
  WaitingCharacter Waiting[kMostWaiting] = {};
  Word WaitingCount = 0;

  // Records.
  NumberRecord MemoryValue{};
  NumberRecord PercentSaveValue{};

  // Floats: 80-bit x87 extended values (long double on x86-64).
  long double FloatAcc = 0;
  long double FloatMemory = 0;

  // The entry and the first operand as they were before a run of base
  // switches (SwitchSourceHeld 1 from the first switch until any other
  // command): each switch of the run writes them anew, so switching back
  // gives them whole even where a base between could not hold them.
  NumberRecord SwitchSourceValue{};
  NumberRecord SwitchSourceOperand{};
  Word SwitchSourceHeld = 0;
};

// The one instance.
extern CoreState Core;

// The whole calculator's state -- the engine's, the number-text routines' and
// the core's -- back to its values at load.
void ResetState();

// A copy of the whole calculator's state, to be put back when a step is refused.
struct StateSnapshot {
  EngineState engine;
  NumTextState numText;
  CoreState core;
};
StateSnapshot TakeSnapshot();
void RestoreSnapshot(const StateSnapshot& snapshot);

}  // namespace kestrune
