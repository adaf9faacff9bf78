// The window's own commands: Back Space, CE, C, the angle unit, the base radio
// buttons, "Floating Point", "Arc" and the menu commands.
#include <cstdint>

#include "core/core.h"
#include "core/state.h"
#include "numtext/floattext.h"
#include "numtext/numtext.h"
#include "window/window.h"
#include "window/window_internal.h"

namespace kestrune {

namespace {

// The display is read back with room for 34 characters.
inline constexpr int kDisplayReadSize = 35;
// After Back Space the caret goes to character 33, the end of any text of up to 33 characters.
inline constexpr int kCaretAfterBackSpace = 33;

bool IsChecked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED); }

// Drops the display's last character; the shortened entry becomes the current
// value, exactly and as a float, and the panel shows it. An empty display, and
// one that locks the keypad (the out-of-range text, or any text that begins
// with "*"), stay as they are: no part of a message is read as a number.
void BackSpace() {
  Core.SwitchSourceHeld = 0;
  SendMessageA(CoreWnd.DisplayEdit, WM_GETTEXT, kDisplayReadSize, reinterpret_cast<LPARAM>(NumText.ParseText));
  const int length = lstrlenA(NumText.ParseText);
  if (length == 0 || NumText.ParseText[0] == '*') return;
  lstrcpynA(NumText.DisplayText, NumText.ParseText, length);
  SendMessageA(CoreWnd.DisplayEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(NumText.DisplayText));
  SendMessageA(CoreWnd.DisplayEdit, EM_SETSEL, kCaretAfterBackSpace, kCaretAfterBackSpace);
  SetFocus(CoreWnd.MainWindow);
  ReadEntryFromDisplay();
}

// Empties the display: the entry becomes 0, exactly and as a float, and the
// panel shows it. The pending operation and its first operand stay, so
// 2 + 3 CE = gives 2.
void ClearEntry() {
  Core.SwitchSourceHeld = 0;
  NumText.DisplayText[0] = '\0';
  SendMessageA(CoreWnd.DisplayEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(NumText.DisplayText));
  SetFocus(CoreWnd.MainWindow);
  Engine.CurrentValue = NumberRecord{};
  Engine.PointEntered = 0;
  NumText.FloatX = 0;
  FloatToText(NumText.FloatX, FloatTextUse::Entry);
  RedrawBasePanel();
}

// The ids not handled above: the angle unit, the bases, the two modes, and
// everything else (notifications of the display and the indicators), which
// goes to default processing.
LRESULT ModeChain(HWND hwnd, int id, WPARAM wParam, LPARAM lParam) {
  if (id == kDegId) {
    Core.AngleMode = kDegrees;
    SendMessageA(Wnd.RadCheck, BM_SETCHECK, BST_UNCHECKED, 0);
    NumText.PanelBase = 0;
    return DefWindowProcA(hwnd, WM_COMMAND, wParam, lParam);
  }
  if (id == kRadId) {
    Core.AngleMode = kRadians;
    SendMessageA(Wnd.DegCheck, BM_SETCHECK, BST_UNCHECKED, 0);
    NumText.PanelBase = 0;
    return DefWindowProcA(hwnd, WM_COMMAND, wParam, lParam);
  }
  NumText.PanelBase = 0;
  if (const Word base = BaseOfRadio(id); base != 0) SwitchDisplayBase(base);
  if (id == kFloatId) {
    NumText.FloatMode = IsChecked(Wnd.FloatCheck) ? 1 : 0;
    ClearAll();
    return 0;
  }
  if (id == kArcId) Core.ArcMode = IsChecked(Wnd.ArcCheck) ? 1 : 0;
  return DefWindowProcA(hwnd, WM_COMMAND, wParam, lParam);
}

}  // namespace

LRESULT HandleCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // The id is the low word taken as a signed 16-bit number; the notification code is not looked at.
  const int id = static_cast<std::int16_t>(LOWORD(wParam));
  switch (id) {
    case kCloseCommand:
      DestroyWindow(CoreWnd.MainWindow);
      return 0;
    case kCutCommand:
      SendMessageA(CoreWnd.DisplayEdit, WM_CUT, 0, 0);
      ClearAll();
      return 0;
    case kCopyCommand:
      SendMessageA(CoreWnd.DisplayEdit, WM_COPY, 0, 0);
      return 0;
    case kPasteCommand:
      ClearAll();
      SendMessageA(CoreWnd.DisplayEdit, WM_PASTE, 0, 0);
      return 0;
    case kInfoCommand:
      MessageBoxA(HWND{}, kInfoText, kInfoCaption, MB_OK);
      return 0;
    case kAboutCommand:
      DialogBoxParamA(Wnd.ModuleInstance, kAboutResource, hwnd, &AboutDialogProc, 0);
      return 0;
    case kBackSpaceCommand:
      BackSpace();
      return 0;
    case kClearEntryId:
      ClearEntry();
      return 0;
    case kClearId:
      ClearAll();
      return 0;
    default:
      return ModeChain(hwnd, id, wParam, lParam);
  }
}

void UpdateEditMenu() {
  SendMessageA(CoreWnd.DisplayEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&Core.SelStart),
               reinterpret_cast<LPARAM>(&Core.SelEnd));
  const UINT state = Core.SelEnd > Core.SelStart ? MF_ENABLED : MF_GRAYED;
  EnableMenuItem(Wnd.MainMenu, kCutCommand, MF_BYCOMMAND | state);
  EnableMenuItem(Wnd.MainMenu, kCopyCommand, MF_BYCOMMAND | state);
}

}  // namespace kestrune
