// The calculator's main window on the windowing layer: the window class, the
// message loop, MainWindowProc with the window commands, the controls and the
// keypad, the About and Info boxes, and the base panel.
//
// The core's own window handles (MainWindow, DisplayEdit, OperatorIndicator,
// MemoryIndicator and the two kept procedures) are filled here at WM_CREATE;
// the handles below are the window's own.
#pragma once

#include <cstddef>

#include "engine/state.h"
#include "platform/win.h"
#include "resources/resources.h"

namespace kestrune {

// Control ids of the main window. The Back Space button carries
// kBackSpaceCommand (resources.h), the command its accelerator sends; the five
// keypad hosts carry that id as well; a plain STATIC sends no commands.
inline constexpr int kClearEntryId = 2;
inline constexpr int kClearId = 3;
inline constexpr int kAngleFrameId = 14;
inline constexpr int kBaseFrameId = 15;
inline constexpr int kDegId = 19;
inline constexpr int kRadId = 20;
inline constexpr int kDecId = 21;
inline constexpr int kHexId = 22;
inline constexpr int kOctId = 23;
inline constexpr int kBinId = 24;
inline constexpr int kFloatId = 43;
inline constexpr int kDisplayId = 44;
inline constexpr int kArcId = 50;
inline constexpr int kBasePanelId = 55;
inline constexpr int kMemoryIndicatorId = 88;
inline constexpr int kOperatorIndicatorId = 89;
inline constexpr int kKeypadHostId = 1;

// The base a radio button id stands for (21 -> 10, 22 -> 16, 23 -> 8, 24 -> 2), else 0.
constexpr Word BaseOfRadio(int id) {
  switch (id) {
    case kDecId:
      return 10;
    case kHexId:
      return 16;
    case kOctId:
      return 8;
    case kBinId:
      return 2;
    default:
      return 0;
  }
}

// The window's own handles and the panel's colour: one instance, written by
// RunCalculator and at WM_CREATE.
struct WindowHandles {
  HINSTANCE ModuleInstance = nullptr;
  HMENU MainMenu = nullptr;
  HACCEL AcceleratorTable = nullptr;
  COLORREF PanelBackColour = 0;  // GetSysColor(COLOR_MENU), read at WM_CREATE
  HFONT ControlFont = nullptr;   // the labelled controls' font
  HWND FloatCheck = nullptr;
  HWND ArcCheck = nullptr;
  HWND BackSpaceButton = nullptr;
  HWND ClearEntryButton = nullptr;
  HWND ClearButton = nullptr;
  HWND DegCheck = nullptr;
  HWND RadCheck = nullptr;
  HWND DecRadio = nullptr;
  HWND HexRadio = nullptr;
  HWND OctRadio = nullptr;
  HWND BinRadio = nullptr;
  HWND BasePanel = nullptr;
  // The keypad rows, top first: the static hosts and their toolbars (kept for
  // the key driver, which clicks the toolbars' buttons).
  HWND KeypadHosts[kKeypadRowCount] = {};
  HWND KeypadToolbars[kKeypadRowCount] = {};
};
extern WindowHandles Wnd;

inline constexpr COLORREF PanelLabelColour = 0x00FF0000;  // blue
inline constexpr COLORREF PanelValueColour = 0;           // black

// Runs the calculator: registers the class "Calculator", creates the main
// window (title, 200, 68, 460 x 262, menu 102), shows it topmost, loads the
// accelerators 2007 and runs the message loop until it ends -- when the window
// is destroyed, or when the layer's backend has no more input. Only `instance`
// is used: the module whose resources the window loads (see
// RegisterCalculatorResources). The backend is the layer's active one
// (platform::InstallBackend before the call; headless if none). Returns 0.
int RunCalculator(HINSTANCE instance, HINSTANCE previous, LPCSTR commandLine, int show);
// Its two halves, for a driver that keeps one calculator for many runs:
// everything up to the loop, and the loop (which returns 0).
void OpenCalculator(HINSTANCE instance);
int RunMessageLoop();

LRESULT MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The base panel's redraw, which RunCalculator installs as the core's
// RedrawBasePanel: paints the current value on the panel in bases 10, 16, 8
// and 2. Leaves CurrentValue and CurrentBase as it found them, PreviousBase
// equal to CurrentBase, PanelBase and PanelPainting 0; overwrites DisplayText,
// ParseText and FormatText. The display control is not touched.
void PaintBasePanel();

// Places on the base panel, in its client coordinates.
inline constexpr int kPanelValueLeft = 4;
inline constexpr int kPanelValueRight = 159;
inline constexpr int kPanelDecTop = 24;
inline constexpr int kPanelHexTop = 54;
inline constexpr int kPanelOctTop = 84;
inline constexpr int kPanelBinTop = 114;
inline constexpr int kPanelBinLineStep = 11;
inline constexpr int kPanelLineHeight = 12;

}  // namespace kestrune
