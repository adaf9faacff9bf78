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

// Whether a key of the key map is down.
bool CommandKeyHeld() {
  for (int key = 1; key < 256; ++key) {
    if (GetKeyState(key) < 0 && KeyMapCommand(static_cast<WPARAM>(key)) != 0) return true;
  }
  return false;
}

}  // namespace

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
  S.KeyCommand = 0;
  bool passOn = true;

  if (message == WM_KEYDOWN) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    S.SelStart = start;
    S.SelEnd = end;
    if (S.SelEnd > S.SelStart && wParam != static_cast<WPARAM>(VK_CONTROL)) {
      ClearAll();
      SetFocus(edit);  // the key's release still comes here and acts
    }
    passOn = NavigationKey(wParam);
  }

  if (message == WM_PASTE) {
    ClearAll();
    S.KeyCommand = PasteCheckCommand;
  } else {
    if (message == WM_CHAR) {
      if (wParam == '+') {
        message = WM_KEYUP;
        wParam = VK_ADD;
      } else if (wParam == '*') {
        message = WM_KEYUP;
        wParam = VK_MULTIPLY;
      } else {
        passOn = false;  // typed characters are never inserted
      }
    }
    if (message == WM_KEYUP) {
      // A key whose press was an accelerator (Ctrl held) gives no command.
      const bool chord = GetKeyState(VK_CONTROL) < 0 && wParam != static_cast<WPARAM>(VK_CONTROL);
      // Shift let go before the key it shifted leaves the focus here, where
      // that key's release then comes and acts as after Shift's release.
      if (wParam != static_cast<WPARAM>(VK_SHIFT) || !CommandKeyHeld()) SetFocus(MainWindow);
      // The entry's limits are those of the keypad's digits: a key typed is
      // refused where a key clicked is, and no key cuts the number shown.
      S.KeyCommand = chord ? 0 : KeyMapCommand(wParam);
    }
  }

  LRESULT result = 0;
  if (passOn && DisplayEditPrevProc != nullptr) {
    result = CallWindowProcA(DisplayEditPrevProc, edit, message, wParam, lParam);
  }
  // Of a longer paste only the first 34 characters stay: those the paste
  // check reads (also when it does not run, for a text that begins with "*").
  // The messages sent here come back through this procedure and clear
  // KeyCommand, so it is kept across them.
  if (message == WM_PASTE) {
    const Word command = S.KeyCommand;
    if (SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0) > kDisplayRead - 1) {
      ReadDisplay(S.ParseText, kDisplayRead);
      ShowDisplay(S.ParseText);
    }
    S.KeyCommand = command;
  }
  if (message == WM_CUT) ClearAll();
  if (S.KeyCommand != 0) RunKeypadCommand(0);
  return result;
}

}  // namespace kestrune
