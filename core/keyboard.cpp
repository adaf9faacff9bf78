// The keyboard's way in: DisplayEditProc turns the release of a key into a
// keypad command, and hands pasted text to the paste check.
//
// A key acts once, on its release, wherever the keyboard focus was when it was
// pressed; the display itself takes no edits from typing: characters are not
// inserted (+ and * become the add and multiply keys), and keys that would
// delete are not passed on. The mouse's selection, Cut, Copy and Paste work
// as in any edit.
#include <cstring>

#include "core/core.h"
#include "core/internal.h"
#include "core/state.h"

namespace kestrune {

using namespace core_detail;

namespace {

bool NavigationKey(WPARAM key) {
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_SHIFT:
    case VK_CONTROL:
      return true;
    default:
      return false;
  }
}

bool Has(const Word (&keys)[8], WPARAM key) { return (keys[(key & 0xFF) / 32] >> (key % 32) & 1) != 0; }

void Mark(Word (&keys)[8], WPARAM key, bool on) {
  Word& bits = keys[(key & 0xFF) / 32];
  const Word bit = Word{1} << (key % 32);
  bits = on ? (bits | bit) : (bits & ~bit);
}

// Whether a key of the key map other than `except` is down whose release is
// still to act on the display.
bool ReleaseToCome(WPARAM except) {
  for (int word = 0; word < 8; ++word) {
    if (Core.KeysToAct[word] == 0) continue;  // mostly none at all
    for (int key = word * 32; key < word * 32 + 32; ++key) {
      const auto k = static_cast<WPARAM>(key);
      if (k != except && Has(Core.KeysToAct, k) && GetKeyState(key) < 0 && KeyMapCommand(k) != 0) return true;
    }
  }
  return false;
}

// The commands one message runs, in order, each some number of times.
struct Commands {
  Word command[kMostWaiting + 1] = {};
  Word times[kMostWaiting + 1] = {};
  int count = 0;
  void Add(Word c, Word n = 1) {
    command[count] = c;
    times[count++] = n;
  }
};

// A key whose character acted: its release gives nothing more.
void ActedByCharacter(WPARAM key) { Mark(Core.KeysToAct, key, false); }

// The first `count` waiting characters act now, in order: their commands
// are added to `acted`.
void ActWaiting(int count, Commands& acted) {
  const int waiting = static_cast<int>(Core.WaitingCount);
  for (int i = 0; i < count; ++i) {
    const WaitingCharacter& w = Core.Waiting[i];
    acted.Add(w.command, w.times);
    // The characters typed after it no longer wait for it; its key is done
    // unless it typed one of them too (its press repeated).
    bool again = false;
    for (int j = i + 1; j < waiting; ++j) {
      Mark(Core.Waiting[j].waitsFor, w.key, false);
      again = again || Core.Waiting[j].key == w.key;
    }
    if (!again) ActedByCharacter(w.key);
  }
  for (int j = count; j < waiting; ++j) Core.Waiting[j - count] = Core.Waiting[j];
  for (int j = waiting - count; j < kMostWaiting; ++j) Core.Waiting[j] = WaitingCharacter{};
  Core.WaitingCount = static_cast<Word>(waiting - count);
}

bool Empty(const Word (&keys)[8]) {
  for (const Word bits : keys) {
    if (bits != 0) return false;
  }
  return true;
}

// After `key` has been let go (or a character has acted): the characters at
// the head of the queue that wait for nothing any more act, in order.
void ActReady(WPARAM key, Commands& acted) {
  for (int i = 0; i < static_cast<int>(Core.WaitingCount); ++i) Mark(Core.Waiting[i].waitsFor, key, false);
  while (Core.WaitingCount > 0 && Empty(Core.Waiting[0].waitsFor)) ActWaiting(1, acted);
}

// The key's character (+ or x) is to act once the keys still to act now
// have acted. A full queue lets its oldest act first.
void Wait(WPARAM key, Word command, Commands& acted) {
  WaitingCharacter w;
  w.key = static_cast<Word>(key);
  w.command = command;
  for (int other = 0; other < 256; ++other) {
    const auto k = static_cast<WPARAM>(other);
    Mark(w.waitsFor, k, k != key && Has(Core.KeysToAct, k) && GetKeyState(other) < 0 && KeyMapCommand(k) != 0);
  }
  // The same key repeating its character, with nothing pressed between:
  // one more time for the last in the queue.
  if (Core.WaitingCount > 0) {
    WaitingCharacter& last = Core.Waiting[Core.WaitingCount - 1];
    if (last.key == w.key && last.command == w.command &&
        std::memcmp(last.waitsFor, w.waitsFor, sizeof w.waitsFor) == 0) {
      ++last.times;
      return;
    }
  }
  if (Core.WaitingCount == kMostWaiting) ActWaiting(1, acted);
  Core.Waiting[Core.WaitingCount++] = w;
}

// A new press of the key, whatever an earlier press did; its release is to
// act on the display (a character it typed that still waits keeps waiting).
void Pressed(WPARAM key) {
  Core.LastKeyDown = static_cast<Word>(key & 0xFF);
  Mark(Core.KeysToAct, key, true);
}

// The commands a key's release gives, and the key's marks cleared: its own
// (none when its press was not to act here, or a character of it acted),
// or those of the characters waiting up to the last it typed; then those of
// the characters its release lets act.
void Released(WPARAM key, Commands& acted) {
  int last = -1;
  for (int i = 0; i < static_cast<int>(Core.WaitingCount); ++i) {
    if (Core.Waiting[i].key == key) last = i;
  }
  if (last >= 0) {
    ActWaiting(last + 1, acted);
  } else if (Has(Core.KeysToAct, key) && KeyMapCommand(key) != 0) {
    acted.Add(KeyMapCommand(key));
  }
  Mark(Core.KeysToAct, key, false);
  ActReady(key, acted);
}

}  // namespace

bool core_detail::KeyReleaseToCome() { return ReleaseToCome(0); }

void KeyPressedOnMainWindow(WPARAM key) { Pressed(key); }

bool CharacterForDisplay(WPARAM character) {
  if (character != '+' && character != '*') return false;
  // The pad's + and * act on their release like any key; a key that types
  // the character only with Shift (Shift+=, Shift+8) acts by it, as on the
  // display, and not by its own release.
  const Word command = character == '+' ? CmdAdd : CmdMultiply;
  return KeyMapCommand(Core.LastKeyDown) != command;
}

void RouteKeyMessage(MSG& message) {
  // A press is to act only where the main window or the display takes it
  // (they mark it); one taken by an accelerator or another window is not.
  if (message.message == WM_KEYDOWN) Mark(Core.KeysToAct, message.wParam, false);
  if (message.message == WM_KEYUP && Has(Core.KeysToAct, message.wParam) && KeyMapCommand(message.wParam) != 0) {
    message.hwnd = CoreWnd.DisplayEdit;
  }
}

Word KeyMapCommand(WPARAM key) {
  if (key >= '0' && key <= '9') return CmdDigit0 + static_cast<Word>(key - '0');
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return CmdDigit0 + static_cast<Word>(key - VK_NUMPAD0);
  if (key >= 'A' && key <= 'F') return CmdDigit0 + 10 + static_cast<Word>(key - 'A');
  switch (key) {
    case VK_DECIMAL:
    case VK_OEM_PERIOD:
      return CmdPoint;
    case VK_ADD:
      return CmdAdd;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
      return CmdSubtract;
    case VK_MULTIPLY:
    case VK_OEM_1:
      return CmdMultiply;
    case VK_DIVIDE:
    case VK_OEM_2:
      return CmdDivide;
    case VK_RETURN:
    case VK_OEM_PLUS:
      return CmdEquals;
    default:
      return 0;
  }
}

LRESULT DisplayEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  Commands commands;  // run once the edit has seen the message
  bool passOn = true;

  if (message == WM_KEYDOWN) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    Core.SelStart = start;
    Core.SelEnd = end;
    if (Core.SelEnd > Core.SelStart && wParam != static_cast<WPARAM>(VK_CONTROL)) {
      ClearAll();
      SetFocus(edit);  // the key's release still comes here and acts
    }
    passOn = NavigationKey(wParam);
    Pressed(wParam);
  }

  if (message == WM_PASTE) {
    ClearAll();
    commands.Add(PasteCheckCommand);
  } else {
    bool rewritten = false;
    if (message == WM_CHAR) {
      passOn = false;  // typed characters are never inserted
      Word command = 0;
      if (wParam == '+') command = CmdAdd;
      if (wParam == '*') command = CmdMultiply;
      const WPARAM key = Core.LastKeyDown;
      // The pad's + and * act on their own release, like any key; a key
      // that types the character only with Shift (Shift+=, Shift+8) acts by
      // the character.
      if (command != 0 && KeyMapCommand(key) != command) {
        const bool held = GetKeyState(static_cast<int>(key)) < 0;
        if (held && ReleaseToCome(key)) {
          // Keys pressed before are still to act: this one acts after them,
          // when the last of them is let go (or on its own release, if that
          // comes first: keys act in the order they are let go).
          Wait(key, command, commands);
        } else {
          // It acts now, as the add or multiply key; its release gives
          // nothing more.
          if (held) ActedByCharacter(key);
          message = WM_KEYUP;
          wParam = command == CmdAdd ? VK_ADD : VK_MULTIPLY;
          rewritten = true;
          passOn = true;
          commands.Add(command);
        }
      }
    }
    if (message == WM_KEYUP) {
      // A key acts whatever is held when it is let go, if its press was to
      // act here (not an accelerator's, Ctrl+C, nor another window's); a + or
      // * typed is never an accelerator's: it acts with Ctrl held too.
      if (!rewritten) Released(wParam, commands);
      if (!KeyReleaseToCome()) SetFocus(CoreWnd.MainWindow);
      // The entry's limits are those of the keypad's digits: a key typed is
      // refused where a key clicked is, and no key cuts the number shown.
    }
  }

  LRESULT result = 0;
  if (passOn && CoreWnd.DisplayEditPrevProc != nullptr) {
    result = CallWindowProcA(CoreWnd.DisplayEditPrevProc, edit, message, wParam, lParam);
  }
  // Of a longer paste only the first 34 characters stay: those the paste
  // check reads (also when it does not run, for a text that begins with "*").
  if (message == WM_PASTE && SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0) > kDisplayRead - 1) {
    ReadDisplay(NumText.ParseText, kDisplayRead);
    ShowDisplay(NumText.ParseText);
  }
  if (message == WM_CUT) ClearAll();
  for (int i = 0; i < commands.count; ++i) {
    for (Word n = 0; n < commands.times[i]; ++n) RunTypedCommand(commands.command[i]);
  }
  return result;
}

}  // namespace kestrune
