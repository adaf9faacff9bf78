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
  for (int key = 1; key < 256; ++key) {
    const auto k = static_cast<WPARAM>(key);
    if (k != except && Has(Core.KeysToAct, k) && GetKeyState(key) < 0 && KeyMapCommand(k) != 0) return true;
  }
  return false;
}

void StopWaiting() {
  Core.WaitingKey = Core.WaitingCommand = 0;
  for (Word& bits : Core.WaitingFor) bits = 0;
}

// The key's character (+ or x) is to act once the keys still to act now
// have acted.
void Wait(WPARAM key, Word command) {
  Core.WaitingKey = static_cast<Word>(key);
  Core.WaitingCommand = command;
  for (int other = 1; other < 256; ++other) {
    const auto k = static_cast<WPARAM>(other);
    Mark(Core.WaitingFor, k, k != key && Has(Core.KeysToAct, k) && GetKeyState(other) < 0 && KeyMapCommand(k) != 0);
  }
}

// A key whose character acted: its release gives nothing more.
void ActedByCharacter(WPARAM key) {
  Mark(Core.KeysToAct, key, false);
  Mark(Core.ActedKeys, key, true);
}

// A new press of the key, whatever an earlier press did; its release is to
// act on the display.
void Pressed(WPARAM key) {
  Core.LastKeyDown = static_cast<Word>(key & 0xFF);
  Mark(Core.KeysToAct, key, true);
  Mark(Core.ActedKeys, key, false);
  if (Core.WaitingKey == key) StopWaiting();
}

// The command a key's release gives, and the key's marks cleared.
Word Released(WPARAM key) {
  Word command = Has(Core.ActedKeys, key) ? 0 : KeyMapCommand(key);
  if (Core.WaitingKey == key && Core.WaitingCommand != 0) command = Core.WaitingCommand;
  Mark(Core.KeysToAct, key, false);
  Mark(Core.ActedKeys, key, false);
  if (Core.WaitingKey == key) StopWaiting();
  return command;
}

// The waiting character's command once the release of `key` has let go the
// last key it waited for (the character then has acted), or 0.
Word WaitOver(WPARAM key) {
  if (Core.WaitingKey == 0 || Core.WaitingKey == key || !Has(Core.WaitingFor, key)) return 0;
  Mark(Core.WaitingFor, key, false);
  for (const Word bits : Core.WaitingFor) {
    if (bits != 0) return 0;
  }
  const Word command = Core.WaitingCommand;
  ActedByCharacter(Core.WaitingKey);
  StopWaiting();
  return command;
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
  Word keyCommand = 0;  // the command this message runs, once the edit has seen it
  Word waitedCommand = 0;  // and after it, a waiting character's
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
    keyCommand = PasteCheckCommand;
  } else {
    bool rewritten = false;
    if (message == WM_CHAR) {
      passOn = false;  // typed characters are never inserted
      if (wParam == '+' || wParam == '*') {
        const Word command = wParam == '+' ? CmdAdd : CmdMultiply;
        const WPARAM key = Core.LastKeyDown;
        const bool held = GetKeyState(static_cast<int>(key)) < 0;
        if (held && ReleaseToCome(key)) {
          // Keys pressed before are still to act: this one acts after them,
          // when the last of them is let go (or on its own release, if that
          // comes first: keys act in the order they are let go).
          Wait(key, command);
        } else {
          // It acts now, as the add or multiply key; its release gives
          // nothing more.
          if (held) ActedByCharacter(key);
          message = WM_KEYUP;
          wParam = command == CmdAdd ? VK_ADD : VK_MULTIPLY;
          rewritten = true;
          passOn = true;
        }
      }
    }
    if (message == WM_KEYUP) {
      // A key whose press was an accelerator (Ctrl held) gives no command; one
      // whose press came here acts, whatever is held when it is let go.
      // A + or * typed is never an accelerator's: it acts with Ctrl held too.
      const bool chord = !rewritten && GetKeyState(VK_CONTROL) < 0 && wParam != static_cast<WPARAM>(VK_CONTROL) &&
                         !Has(Core.KeysToAct, wParam);
      const Word command = rewritten ? KeyMapCommand(wParam) : Released(wParam);
      if (!rewritten) waitedCommand = WaitOver(wParam);
      if (!KeyReleaseToCome()) SetFocus(CoreWnd.MainWindow);
      // The entry's limits are those of the keypad's digits: a key typed is
      // refused where a key clicked is, and no key cuts the number shown.
      keyCommand = chord ? 0 : command;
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
  if (keyCommand != 0) RunTypedCommand(keyCommand);
  if (waitedCommand != 0) RunTypedCommand(waitedCommand);
  return result;
}

}  // namespace kestrune
