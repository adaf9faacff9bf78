// The pieces of MainWindowProc, one file each.
#pragma once

#include "platform/win.h"

namespace kestrune {

// WM_CREATE: makes the control font and every control, installs the core's
// procedures on the display and the keypad hosts.
void CreateControls(HWND hwnd);

// WM_COMMAND: the window commands; returns the message's result.
LRESULT HandleCommand(HWND hwnd, WPARAM wParam, LPARAM lParam);

// WM_INITMENUPOPUP: enables Cut and Copy while the display has a selection.
void UpdateEditMenu();

}  // namespace kestrune
