// platform-demo: one window with one control of every kind the layer offers,
// shown by the FLTK backend, so the backend can be looked at and tested
// without the calculator.
//
// It prints to standard output, one line each, flushed at once:
//   client W H        at start: the size of the main window's client area
//   at NAME X Y       at start: a point inside each control or menu item
//                     worth clicking, in the window's content pixels
//   ready             the window is shown and the loop runs
//   command ID        each WM_COMMAND the main window gets (after acting on it)
//   edit TEXT         the edit's text after Copy, Paste and Show
//   check ID STATE    a check box or radio button's state after its click
//
// Commands: the "Copy" button and Edit > Copy (Ctrl+C) select the whole edit
// and copy it; "Paste" and Edit > Paste (Ctrl+V) select it and paste over it;
// "Show" prints the edit's text; File > Message opens a message box and
// File > About a dialog; "Beep" on the menu bar rings the bell; File > Exit
// and the close box end the program.
#include <cstdio>
#include <string>

#include "platform/fltk/fltk_backend.h"
#include "platform/probe.h"
#include "platform/resource.h"
#include "platform/win.h"

using namespace kestrune;

namespace {

// Control and command ids.
enum : int {
  // Ids below 200 name controls and toolbar commands, and 2xx ids name menu commands. kFacesBitmap
  // names the bitmap resource the toolbar draws its faces from.
  kPushButton = 101,
  kCheckBox = 102,
  kRadio1 = 103,
  kRadio2 = 104,
  kRadio3 = 105,
  kGroupBox = 106,
  kEdit = 107,
  kReadOnlyEdit = 108,
  kStaticLeft = 109,
  kStaticCentred = 110,
  kStaticSunken = 111,
  kCopyButton = 112,
  kPasteButton = 113,
  kShowButton = 114,
  kToolbarHost = 115,
  kToolbar = 116,
  kPanel = 117,
  kToolOne = 121,
  kToolTwo = 122,
  kToolPlus = 123,
  kToolEquals = 124,
  kMenuMessage = 201,
  kMenuGreyed = 202,
  kMenuAbout = 203,
  kMenuExit = 204,
  kMenuCopy = 205,
  kMenuPaste = 206,
  kMenuBeep = 207,
  kFacesBitmap = 301,
};

// Four 16 x 16 key faces side by side: "1" and "2" in dark blue on white,
// "+" and "=" in red on the button face.
const char* const kFacesXpm[] = {
    "64 16 4 1",
    "  c None",
    "w c #FFFFFF",
    "b c #000080",
    "r c #FF0000",
    "                                                                ",
    " wwwwwwbbwwwwww  wwwwbbbbbbwwww                                 ",
    " wwwwwwbbwwwwww  wwwwbbbbbbwwww                                 ",
    " wwwwbbbbwwwwww  wwbbwwwwwwbbww        rr                       ",
    " wwwwbbbbwwwwww  wwbbwwwwwwbbww        rr                       ",
    " wwwwwwbbwwwwww  wwwwwwwwwwbbww        rr          rrrrrrrrrr   ",
    " wwwwwwbbwwwwww  wwwwwwwwwwbbww        rr          rrrrrrrrrr   ",
    " wwwwwwbbwwwwww  wwwwwwwwbbwwww    rrrrrrrrrr                   ",
    " wwwwwwbbwwwwww  wwwwwwwwbbwwww    rrrrrrrrrr                   ",
    " wwwwwwbbwwwwww  wwwwwwbbwwwwww        rr          rrrrrrrrrr   ",
    " wwwwwwbbwwwwww  wwwwwwbbwwwwww        rr          rrrrrrrrrr   ",
    " wwwwwwbbwwwwww  wwwwbbwwwwwwww        rr                       ",
    " wwwwwwbbwwwwww  wwwwbbwwwwwwww        rr                       ",
    " wwwwbbbbbbwwww  wwbbbbbbbbbbww                                 ",
    " wwwwbbbbbbwwww  wwbbbbbbbbbbww                                 ",
    "                                                                ",
};

// The module handle is the instance for every window made here and the owner of the faces bitmap
// resource.
HINSTANCE g_module;
HWND g_main;
// The edit that Copy, Paste and Show act on.
HWND g_edit;
// The group box that DrawPanel paints into.
HWND g_panel;
// The host's procedure before HostProc replaced it. HostProc passes it every message other than
// WM_COMMAND.
WNDPROC g_hostPrevProc;

// Flushing after each line lets a process reading the pipe see each line as soon as it is printed.
void Print(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string WindowText(HWND hwnd) {
  // Text longer than the 255 characters the buffer holds is cut short.
  char text[256];
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

void PrintAt(const char* name, HWND hwnd, platform::Rect r) {
  // Takes the centre of r, given in hwnd's client coordinates, and converts it to content pixels.
  // For r = {0, 0, 90, 22} the centre is (45, 11) before conversion.
  platform::Point p = platform::ClientToContent(hwnd, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  Print(std::string("at ") + name + " " + std::to_string(p.x) + " " + std::to_string(p.y));
}

void PrintControlAt(const char* name, int id) {
  HWND control = GetDlgItem(g_main, id);
  RECT r;
  // A control's client rectangle starts at (0, 0), so the centre printed is the middle of the
  // control.
  GetClientRect(control, &r);
  PrintAt(name, control, {r.left, r.top, r.right, r.bottom});
}

void PrintMenuAt(const char* name, platform::Rect r) {
  // The menu rectangles are used as given, with no conversion through a window.
  platform::Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  Print(std::string("at ") + name + " " + std::to_string(p.x) + " " + std::to_string(p.y));
}

// The panel: a group box painted through its device context, as a program
// paints a read-out of its own.
void DrawPanel() {
  // This paints once through a borrowed device context.
  HDC dc = GetDC(g_panel);
  RECT client;
  GetClientRect(g_panel, &client);
  // The filled area starts at y 10 and keeps 2 pixels in from the sides, leaving the group box's
  // frame line uncovered.
  RECT inside{2, 10, client.right - 2, client.bottom - 2};
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
  FillRect(dc, &inside, brush);
  // The text background matches the fill, so the labels show no box around them.
  SetBkColor(dc, GetSysColor(COLOR_MENU));
  SetTextColor(dc, RGB(0, 0, 255));
  TextOutA(dc, 8, 12, "Dec", 3);
  TextOutA(dc, 8, 40, "Bin", 3);
  HFONT font = CreateFontA(14, 8, 0, 0, 500, 0, 0, 0, OEM_CHARSET, 0, 0, 0, FF_MODERN, "Courier New");
  // The previous font is kept so it can be put back before the created font is deleted.
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT dec{60, 12, client.right - 4, 24};
  DrawTextA(dc, "1234.5", -1, &dec, DT_SINGLELINE);
  // Wider than its rectangle: cut at the right edge.
  RECT bin{60, 40, client.right - 4, 52};
  // The binary string is wider than its rectangle and is cut at the right edge.
  DrawTextA(dc, "0100 1101 0010.0101 1111 0000", -1, &bin, DT_SINGLELINE);
  // Cleanup order: the old font goes back into the DC, then the font is deleted, then the DC is
  // released, then the brush is deleted.
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(g_panel, dc);
  DeleteObject(brush);
}

void CopyEdit() {
  // A selection of 0 to -1 selects the whole text, so the copy takes all of it.
  SendMessageA(g_edit, EM_SETSEL, 0, -1);
  SendMessageA(g_edit, WM_COPY, 0, 0);
  Print("edit " + WindowText(g_edit));
}

void PasteEdit() {
  // The whole text is selected first, so the paste replaces it rather than inserting.
  SendMessageA(g_edit, EM_SETSEL, 0, -1);
  SendMessageA(g_edit, WM_PASTE, 0, 0);
  Print("edit " + WindowText(g_edit));
}

INT_PTR AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // wParam is compared whole, so only commands whose high word is 0 end the dialog. The Enter
  // key's and the close box's IDOK/IDCANCEL commands both qualify.
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    EndDialog(dialog, static_cast<INT_PTR>(wParam));
    // Returning TRUE keeps the dialog's default handling from also acting on the command.
    return TRUE;
  }
  return FALSE;
}

void ShowAbout() {
  DialogTemplate about;
  about.caption = "About the demo";
  // DS_SETFONT makes the dialog pick a font from the template rather than the shared interface
  // font.
  about.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
  about.cx = 160;
  about.cy = 90;
  // Each item gives, in order: class name, id, style, extended style, x, y, width and height in
  // dialog units, and text. The OK item is BS_DEFPUSHBUTTON, so Enter presses it.
  about.items = {
      {"STATIC", -1, WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 10, 5, 140, 18,
       "A dialog made from a template in dialog units."},
      {"EDIT", 501, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_CENTER, 0, 30, 26, 100, 20,
       "Multi-line,\r\ncentred"},
      {"STATIC", -1, WS_CHILD | WS_VISIBLE | WS_BORDER | SS_SUNKEN, 0, 30, 50, 100, 14, " "},
      {"BUTTON", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 55, 70, 50, 14, "OK"},
  };
  // The result is the value AboutProc passed to EndDialog, or -1 if the dialog ended otherwise.
  INT_PTR result = DialogBoxIndirectParamA(g_module, about, g_main, AboutProc, 0);
  Print("dialog " + std::to_string(result));
}

void OnCommand(WPARAM wParam, LPARAM) {
  // Button notifications, menu picks and accelerators all arrive with the command id in the low
  // word of wParam.
  const int id = LOWORD(wParam);
  switch (id) {
    case kCopyButton:
    case kMenuCopy:
      CopyEdit();
      break;
    case kPasteButton:
    case kMenuPaste:
      PasteEdit();
      break;
    case kShowButton:
      Print("edit " + WindowText(g_edit));
      break;
    case kCheckBox:
    case kRadio1:
    case kRadio2:
    case kRadio3:
      // A click changes the check before the parent is notified, so this prints the state after
      // the click.
      Print("check " + std::to_string(id) + " " +
            std::to_string(SendMessageA(GetDlgItem(g_main, id), BM_GETCHECK, 0, 0)));
      break;
    case kMenuMessage: {
      int answer =
          MessageBoxA(g_main, "A message box:\r\ntwo lines of text.", "Demo message", MB_OK | MB_ICONEXCLAMATION);
      Print("message " + std::to_string(answer));
      break;
    }
    case kMenuAbout:
      ShowAbout();
      break;
    case kMenuBeep:
      MessageBeep(0);
      break;
    case kMenuExit:
      // Destroying the main window leads to WM_DESTROY, which posts the quit message that ends the
      // loop in main.
      DestroyWindow(g_main);
      break;
    default:
      break;
  }
  // Every command is printed after acting on it, including the ones with no case here, such as the
  // push button and the four toolbar buttons.
  Print("command " + std::to_string(id));
}

// The toolbar's host passes the toolbar's commands on to the main window.
LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The toolbar sends its commands to its parent, this host, so they are passed on to the main
  // window. Its answer is returned unchanged.
  if (message == WM_COMMAND) return SendMessageA(g_main, WM_COMMAND, wParam, lParam);
  return CallWindowProcA(g_hostPrevProc, hwnd, message, wParam, lParam);
}

HWND Child(const char* className, const char* text, DWORD style, DWORD exStyle, int x, int y, int w, int h, int id,
           HWND parent, HFONT font = {}) {
  // Each control is forced visible and a child, and the id travels in the menu-handle argument.
  HWND hwnd = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, HMENU(id),
                              g_module, nullptr);
  // Controls made without a font keep their default one.
  if (font) SendMessageA(hwnd, WM_SETFONT, (WPARAM)font, 0);
  return hwnd;
}

void CreateControls(HWND hwnd) {
  LOGFONTA logical{};
  // A negative height asks for a character height of 12 pixels rather than a cell height.
  logical.lfHeight = -12;
  logical.lfWeight = 500;
  lstrcpyA(logical.lfFaceName, "Courier New");
  HFONT font = CreateFontIndirectA(&logical);

  Child(WC_BUTTON, "&Push me", BS_PUSHBUTTON, 0, 8, 8, 90, 22, kPushButton, hwnd, font);
  Child(WC_BUTTON, "Check box", BS_AUTOCHECKBOX, 0, 8, 36, 110, 14, kCheckBox, hwnd, font);
  Child(WC_BUTTON, "Group box", BS_GROUPBOX, 0, 8, 56, 120, 74, kGroupBox, hwnd, font);
  // No control here has WS_GROUP, so a radio button's group reaches from the first child to the
  // last. These three are its only automatic radio buttons.
  Child(WC_BUTTON, "Radio 1", BS_AUTORADIOBUTTON, 0, 16, 74, 100, 14, kRadio1, hwnd, font);
  Child(WC_BUTTON, "Radio 2", BS_AUTORADIOBUTTON, 0, 16, 92, 100, 14, kRadio2, hwnd, font);
  Child(WC_BUTTON, "Radio 3", BS_AUTORADIOBUTTON, 0, 16, 110, 100, 14, kRadio3, hwnd, font);
  // Radio 1 starts checked. A click on another radio clears it.
  SendMessageA(GetDlgItem(hwnd, kRadio1), BM_SETCHECK, BST_CHECKED, 0);

  g_edit = Child(WC_EDIT, "Kestrune 123", WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT, WS_EX_CLIENTEDGE, 140, 8, 200, 22,
                 kEdit, hwnd);
  Child(WC_EDIT, "read-only", WS_BORDER | ES_READONLY | ES_CENTER, WS_EX_CLIENTEDGE, 350, 8, 96, 22, kReadOnlyEdit,
        hwnd);
  Child(WC_BUTTON, "Copy", BS_PUSHBUTTON, 0, 140, 36, 60, 20, kCopyButton, hwnd, font);
  Child(WC_BUTTON, "Paste", BS_PUSHBUTTON, 0, 206, 36, 60, 20, kPasteButton, hwnd, font);
  Child(WC_BUTTON, "Show", BS_PUSHBUTTON, 0, 272, 36, 60, 20, kShowButton, hwnd, font);

  Child(WC_STATIC, "Static left", SS_LEFT, 0, 140, 64, 140, 16, kStaticLeft, hwnd);
  Child(WC_STATIC, "Static centred", SS_CENTER, 0, 140, 84, 140, 16, kStaticCentred, hwnd);
  Child(WC_STATIC, "Sunken", SS_SUNKEN, 0, 140, 104, 140, 20, kStaticSunken, hwnd);

  HWND host = Child(WC_STATIC, nullptr, SS_LEFT, 0, 140, 132, 120, 24, kToolbarHost, hwnd);
  // The host is subclassed before the toolbar is made inside it, so the toolbar's first command
  // already reaches HostProc.
  g_hostPrevProc = SetWindowLongA(host, GWL_WNDPROC, HostProc);
  // The buttons use images 0 to 3 of the faces bitmap. The separators' iBitmap of 0 gives them the
  // default 8-pixel width.
  static const TBBUTTON buttons[] = {
      {0, kToolOne, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 0},
      {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {0, 0}, 0, 0},
      {1, kToolTwo, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 0},
      {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {0, 0}, 0, 0},
      {2, kToolPlus, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 0},
      {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {0, 0}, 0, 0},
      {3, kToolEquals, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 0},
  };
  // With 16 x 16 sizes, CreateToolbarEx makes 23 x 22 buttons. The seven entries then span 0..116,
  // which fits in the host's 120-pixel width.
  CreateToolbarEx(host, WS_CHILD | WS_VISIBLE | CCS_NODIVIDER, kToolbar, 4, g_module, kFacesBitmap, buttons, 7, 16, 16,
                  16, 16, sizeof(TBBUTTON));

  // The panel group box has no caption; DrawPanel paints its contents.
  g_panel = Child(WC_BUTTON, nullptr, BS_GROUPBOX, 0, 300, 64, 146, 92, kPanel, hwnd);
}

LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // The controls are made while the main window handles its creation message.
      CreateControls(hwnd);
      return 0;
    case WM_COMMAND:
      OnCommand(wParam, lParam);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

HMENU MakeMenu() {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  // The text after the tab only shows the shortcut. The keys themselves come from the accelerator
  // table in main.
  AppendMenuA(file, MF_STRING, kMenuMessage, "&Message...\tCtrl+M");
  AppendMenuA(file, MF_STRING | MF_GRAYED, kMenuGreyed, "&Greyed item");
  AppendMenuA(file, MF_STRING, kMenuAbout, "&About...");
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(file, MF_STRING, kMenuExit, "E&xit");
  HMENU edit = CreatePopupMenu();
  AppendMenuA(edit, MF_STRING, kMenuCopy, "&Copy\tCtrl+C");
  AppendMenuA(edit, MF_STRING, kMenuPaste, "&Paste\tCtrl+V");
  // Popups are attached by their handle value. File, Edit and Beep are bar items 0, 1 and 2, the
  // indices main uses to locate them.
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)file.value, "&File");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)edit.value, "&Edit");
  AppendMenuA(bar, MF_STRING, kMenuBeep, "&Beep");
  return bar;
}

}  // namespace

int main() {
  if (!fltk::InstallFltkBackend()) {
    std::fprintf(stderr, "platform-demo: cannot open the X display\n");
    // Exit status 2 means the backend could not be installed.
    return 2;
  }
  g_module = platform::RegisterModule("platform-demo");
  // The bitmap is registered before the window is created, so CreateToolbarEx finds it when the
  // controls are made.
  platform::AddBitmapResource(g_module, kFacesBitmap, platform::ImageFromXpm(kFacesXpm));

  WNDCLASSA wc;
  wc.lpfnWndProc = MainProc;
  wc.hInstance = g_module;
  wc.hCursor = LoadCursorA({}, IDC_ARROW);
  // A system colour index plus one stands for that colour's brush, as in the Win32 convention.
  wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
  wc.lpszClassName = "KestruneDemo";
  RegisterClassA(&wc);

  // Ctrl+C, Ctrl+V and Ctrl+M become WM_COMMAND messages with the Copy, Paste and Message menu
  // ids.
  const ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'C', kMenuCopy},
                        {FVIRTKEY | FCONTROL, 'V', kMenuPaste},
                        {FVIRTKEY | FCONTROL, 'M', kMenuMessage}};
  HACCEL accelerators = CreateAcceleratorTableA(keys, 3);

  g_main = CreateWindowExA(0, "KestruneDemo", "Kestrune platform demo", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 40,
                           40, 460, 220, {}, MakeMenu(), g_module, nullptr);
  ShowWindow(g_main, SW_SHOWNORMAL);
  UpdateWindow(g_main);
  // The panel is painted after UpdateWindow, so the group box's own paint does not cover it.
  DrawPanel();

  RECT client;
  GetClientRect(g_main, &client);
  Print("client " + std::to_string(client.right) + " " + std::to_string(client.bottom));
  // These rectangles are the ones DrawPanel uses for the "Dec" label and the decimal text, in the
  // panel's client coordinates.
  PrintAt("panel-label", g_panel, {8, 12, 28, 24});
  PrintAt("panel-dec", g_panel, {60, 12, 120, 24});
  PrintControlAt("push", kPushButton);
  PrintControlAt("check", kCheckBox);
  PrintControlAt("radio2", kRadio2);
  PrintControlAt("edit", kEdit);
  PrintControlAt("copy", kCopyButton);
  PrintControlAt("paste", kPasteButton);
  PrintControlAt("show", kShowButton);
  HWND toolbar = GetDlgItem(GetDlgItem(g_main, kToolbarHost), kToolbar);
  PrintAt("tool0", toolbar, platform::ToolbarButtonRect(toolbar, 0));
  // Toolbar entry 4 is the third real button (kToolPlus), since entries 1 and 3 are separators.
  PrintAt("tool2", toolbar, platform::ToolbarButtonRect(toolbar, 4));
  PrintMenuAt("menu-file", platform::MenuBarItemRect(g_main, 0));
  PrintMenuAt("menu-edit", platform::MenuBarItemRect(g_main, 1));
  PrintMenuAt("menu-beep", platform::MenuBarItemRect(g_main, 2));
  // File item 1 is the greyed one and item 2 is About. The separator comes after them at index 3.
  PrintMenuAt("menu-file-message", platform::PopupItemRect(g_main, 0, 0));
  PrintMenuAt("menu-file-greyed", platform::PopupItemRect(g_main, 0, 1));
  PrintMenuAt("menu-file-about", platform::PopupItemRect(g_main, 0, 2));
  PrintMenuAt("menu-edit-copy", platform::PopupItemRect(g_main, 1, 0));
  PrintMenuAt("menu-edit-paste", platform::PopupItemRect(g_main, 1, 1));
  Print("ready");

  MSG msg;
  while (GetMessageA(&msg, {}, 0, 0)) {
    // Accelerators are checked first, so Ctrl+C reaches OnCommand as a command instead of going to
    // the focused control as a key.
    if (TranslateAcceleratorA(g_main, accelerators, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  DestroyAcceleratorTable(accelerators);
  return 0;
}
