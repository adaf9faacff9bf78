// The window class, the main window, its message loop and its procedure, and
// the About box's procedure.
#include "core/core.h"
#include "window/window.h"
#include "window/window_internal.h"

namespace kestrune {

// Registers the calculator's window class, creates the main window with its menu, shows it topmost
// and loads the accelerators; RunCalculator does this and then runs the message loop until the
// quit message arrives. MainWindowProc stores the handle and builds the controls at WM_CREATE,
// passes commands to HandleCommand, repaints the base panel on kRedrawPanelMessage and refreshes
// the Edit menu before a popup opens. Closing destroys the window, and WM_DESTROY posts the quit
// that ends the loop.
WindowHandles Wnd;

namespace {

inline constexpr const char kClassName[] = "Calculator";
inline constexpr const char kTitle[] = " CALCULATOR V1.0 Written in Assembler";
inline constexpr DWORD kMainStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;  // not visible yet
inline constexpr int kMainX = 200;
inline constexpr int kMainY = 68;
inline constexpr int kMainWidth = 460;  // outer size
inline constexpr int kMainHeight = 262;

}  // namespace

int RunCalculator(HINSTANCE instance, HINSTANCE, LPCSTR, int) {
  OpenCalculator(instance);
  return RunMessageLoop();
}

void OpenCalculator(HINSTANCE instance) {
  Wnd.ModuleInstance = instance;
  WNDCLASSA windowClass{};
  windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_GLOBALCLASS;
  windowClass.lpfnWndProc = &MainWindowProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = Wnd.ModuleInstance;
  windowClass.hIcon = LoadIconA(Wnd.ModuleInstance, kIconResource);
  windowClass.hCursor = LoadCursorA(HINSTANCE{}, IDC_ARROW);
  // A system colour index plus one is taken by the class as that colour's brush, so the background
  // follows the button-face colour.
  windowClass.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = kClassName;
  RegisterClassA(&windowClass);

  Wnd.MainMenu = LoadMenuA(Wnd.ModuleInstance, kMenuResource);
  // WM_CREATE has already stored this window's handle during this call, so the controls could use
  // it; the returned handle is the same window.
  CoreWnd.MainWindow = CreateWindowExA(0, kClassName, kTitle, kMainStyle, kMainX, kMainY, kMainWidth, kMainHeight,
                                       HWND{}, Wnd.MainMenu, Wnd.ModuleInstance, nullptr);
  ShowWindow(CoreWnd.MainWindow, SW_SHOWNORMAL);
  UpdateWindow(CoreWnd.MainWindow);
  SetWindowPos(CoreWnd.MainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
  // The loop reads this table for every message, so it must be loaded before RunMessageLoop
  // starts.
  Wnd.AcceleratorTable = LoadAcceleratorsA(Wnd.ModuleInstance, kAcceleratorResource);
}

int RunMessageLoop() {
  // Every result of GetMessageA but 0 (the quit message) is taken as a message.
  MSG message{};
  while (GetMessageA(&message, HWND{}, 0, 0) != 0) {
    // Each message reaches RouteKeyMessage first, before an accelerator can take it.
    RouteKeyMessage(message);
    // A translated accelerator has already been sent as a command to the main window, so the
    // message is neither translated nor dispatched again.
    if (TranslateAcceleratorA(CoreWnd.MainWindow, Wnd.AcceleratorTable, &message) != 0) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

LRESULT MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      CoreWnd.MainWindow = hwnd;
      CreateControls(hwnd);
      return 0;
    case WM_COMMAND:
      return HandleCommand(hwnd, wParam, lParam);
    case kRedrawPanelMessage:
      PaintBasePanel();
      return 0;
    case WM_CLOSE:
      DestroyWindow(CoreWnd.MainWindow);
      return 0;
    case WM_NOTIFY:
      return 0;
    case WM_INITMENUPOPUP:
      UpdateEditMenu();
      return 0;
    case WM_KEYDOWN:
      KeyPressedOnMainWindow(wParam);
      SetFocus(CoreWnd.DisplayEdit);
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CHAR:
      // A character CharacterForDisplay accepts is sent on to the display edit, and the edit's
      // result becomes this message's result.
      if (CharacterForDisplay(wParam)) return SendMessageA(CoreWnd.DisplayEdit, WM_CHAR, wParam, lParam);
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_DESTROY:
      PostQuitMessage(0);
      return DefWindowProcA(hwnd, message, wParam, lParam);
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // wParam is compared whole, so only OK or Cancel with notification code 0 in the high word close
  // the box; that id becomes the dialog's result.
  if (message == WM_COMMAND && (wParam == static_cast<WPARAM>(IDOK) || wParam == static_cast<WPARAM>(IDCANCEL))) {
    EndDialog(dialog, static_cast<INT_PTR>(wParam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace kestrune
