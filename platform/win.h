// The windowing layer as the calculator calls it.
//
// Windows, window classes, messages, controls, menus, accelerators, dialogs,
// message boxes, drawing, the clipboard and the beep, with the names the
// calculator uses (WM_COMMAND, SendMessageA, CallWindowProcA ...). Every name
// here is this project's own, and so is every numeric value not fixed by the
// calculator itself (style bits, control ids, key codes the key map lists,
// system colour indices 4 and 15, the 20-byte toolbar button record).
//
// Spelling: an operation that takes or returns text carries the suffix "A"
// (SendMessageA, CreateWindowExA, DrawTextA ...); the others have none
// (TranslateMessage, SetFocus, GetDC ...). There is one spelling of each.
//
// Model. The layer owns the state of every window: class, procedure chain,
// rectangle, style, id, text, selection, caret, check state, pressed state,
// focus, menus, the message queue, and what was drawn on a window through
// GetDC. A backend (platform/backend.h) only shows that state and reports
// input. Everything runs on one thread.
//
// Handles are small checked values: a stale or unknown handle makes every
// operation a no-op that returns 0 (or FALSE, or an empty handle); it never
// crashes. A window destroyed inside its own procedure is safe: the dispatch
// that is running returns normally and later messages to it are dropped.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace kestrune {

// ---------------------------------------------------------------------------
// Basic types. WPARAM, LPARAM and LRESULT are pointer-sized, so a pointer or a
// handle travels in a message unchanged.
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using BOOL = int;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR: 0x00FF0000 is pure blue
using LPCSTR = const char*;
using LPSTR = char*;

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return DWORD(lo) | (DWORD(hi) << 16); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return MAKELONG(lo, hi); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
// Mouse coordinates in an LPARAM are signed 16-bit values.
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<std::int16_t>(l & 0xFFFF); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<std::int16_t>((l >> 16) & 0xFFFF); }
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16); }
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// A handle: 0 is "none"; any other value names one object while it lives
// (handles are counted up and never given out again, so a value is never
// reused by a later object).
// Build one from an integer with a cast -- (HMENU)44 as a child window's id,
// (HBRUSH)(COLOR_BTNFACE + 1) as a class background -- and turn one into a
// message argument the same way: (WPARAM)font.
template <class Tag>
struct Handle {
  std::uint32_t value = 0;

  constexpr Handle() = default;
  constexpr Handle(std::nullptr_t) {}
  template <std::integral I>
  explicit constexpr Handle(I v) : value(static_cast<std::uint32_t>(v)) {}
  explicit constexpr operator bool() const { return value != 0; }
  template <std::integral I>
  explicit constexpr operator I() const {
    return static_cast<I>(value);
  }
  friend constexpr bool operator==(Handle, Handle) = default;
};

struct WindowTag;
struct MenuTag;
struct AccelTag;
struct GdiTag;
struct DcTag;
struct ModuleTag;
struct IconTag;
struct CursorTag;

using HWND = Handle<WindowTag>;
using HMENU = Handle<MenuTag>;
using HACCEL = Handle<AccelTag>;
using HDC = Handle<DcTag>;
using HINSTANCE = Handle<ModuleTag>;
using HMODULE = HINSTANCE;
using HICON = Handle<IconTag>;
using HCURSOR = Handle<CursorTag>;
// Brushes, fonts and bitmaps share one table; SelectObject and DeleteObject
// tell them apart by what the handle names.
using HGDIOBJ = Handle<GdiTag>;
using HBRUSH = HGDIOBJ;
using HFONT = HGDIOBJ;
using HBITMAP = HGDIOBJ;

// SetWindowPos's z-order argument.
inline constexpr HWND HWND_TOPMOST{0xFFFFFFFFu};
inline constexpr HWND HWND_NOTOPMOST{0xFFFFFFFEu};

struct POINT {
  LONG x = 0;
  LONG y = 0;
};

struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};

// A resource named by number (as the calculator names all of its own) or by
// text: LoadMenuA(ModuleInstance, 102).
struct ResourceId {
  std::uint32_t id = 0;
  const char* name = nullptr;
  constexpr ResourceId(int n) : id(static_cast<std::uint32_t>(n)) {}
  constexpr ResourceId(unsigned n) : id(n) {}
  constexpr ResourceId(const char* s) : name(s) {}
};
constexpr ResourceId MAKEINTRESOURCEA(int n) { return ResourceId(n); }

// ---------------------------------------------------------------------------
// Window procedures and classes.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSA {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  // A brush, or a system colour index + 1: (HBRUSH)(COLOR_BTNFACE + 1).
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
};

// Class styles. Accepted and kept; the layer repaints a whole window on any
// change, so the redraw styles change nothing.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_GLOBALCLASS = 0x4000;

// Built-in class names. "TOOLBAR" is made by CreateToolbarEx.
inline constexpr const char* WC_BUTTON = "BUTTON";
inline constexpr const char* WC_EDIT = "EDIT";
inline constexpr const char* WC_STATIC = "STATIC";
inline constexpr const char* TOOLBARCLASSNAME = "TOOLBAR";

// Registers a class; returns a non-zero atom, or 0 if a class of that name
// (compared without case) is already registered or the record has no name or
// procedure.
WORD RegisterClassA(const WNDCLASSA* wc);

// ---------------------------------------------------------------------------
// Window styles (the values the calculator writes are these bits).
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;  // same bit as WS_GROUP; top-level windows only
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;

// BUTTON styles (low four bits: the kind).
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;

// EDIT styles. Bits not named here are kept and ignored.
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;

// STATIC styles.
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_SUNKEN = 0x1000;

// Dialog template styles.
inline constexpr DWORD DS_3DLOOK = 0x0004;
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;

// Creates a window. For a child (WS_CHILD) `menu` carries the control id
// ((HMENU)44) and x, y are in the parent's client coordinates; for a
// top-level window `menu` is its menu bar and x, y, width, height are the
// outer rectangle on the screen. The class procedure receives WM_CREATE
// (lParam: a CREATESTRUCTA*) before this returns; a WM_CREATE result of -1
// destroys the window and gives an empty handle. Returns an empty handle for
// an unknown class or a stale parent.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);

struct CREATESTRUCTA {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  LPCSTR lpszName = nullptr;
  LPCSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// Sends WM_DESTROY to the window and then to each of its descendants, takes
// the focus away if it was inside, and retires every handle involved. A
// top-level window with a menu bar also destroys that menu.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
HWND GetParent(HWND hwnd);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);  // first child with that id
BOOL SetDlgItemTextA(HWND parent, int id, LPCSTR text);
int GetWindowTextA(HWND hwnd, LPSTR buffer, int size);  // WM_GETTEXT
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);            // WM_SETTEXT
BOOL GetClientRect(HWND hwnd, RECT* rect);              // 0, 0, width, height
BOOL GetWindowRect(HWND hwnd, RECT* rect);              // outer rectangle, screen coordinates
BOOL IsWindowVisible(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);  // returns TRUE if it was disabled
BOOL IsWindowEnabled(HWND hwnd);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
BOOL ShowWindow(HWND hwnd, int cmd);  // returns TRUE if it was visible
BOOL UpdateWindow(HWND hwnd);         // hands pending repaints to the backend now

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
// Moves or sizes a window; for a top-level window, HWND_TOPMOST keeps it
// above the other windows of the desktop.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

// Window words. GWL_WNDPROC replaces the window procedure and returns the one
// it replaces (subclassing); the replacement passes messages on with
// CallWindowProcA(previous, ...).
inline constexpr int GWL_WNDPROC = -1;
inline constexpr int GWL_ID = -2;
inline constexpr int GWL_STYLE = -3;
inline constexpr int GWL_USERDATA = -5;
LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongA(HWND hwnd, int index);
// The same for procedures, without casts at the call.
WNDPROC SetWindowLongA(HWND hwnd, int index, WNDPROC proc);

// ---------------------------------------------------------------------------
// Messages. The numbers are this layer's own.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0011;  // lParam: CREATESTRUCTA*; -1 refuses
inline constexpr UINT WM_DESTROY = 0x0012;
inline constexpr UINT WM_CLOSE = 0x0013;  // default: DestroyWindow
inline constexpr UINT WM_QUIT = 0x0014;   // wParam: the exit code
// Not sent: windows are shown from the model and from what was drawn on them
// through GetDC, which the layer keeps. Defined for procedures that list it.
inline constexpr UINT WM_PAINT = 0x0015;
inline constexpr UINT WM_SETFOCUS = 0x0016;   // wParam: window that lost it
inline constexpr UINT WM_KILLFOCUS = 0x0017;  // wParam: window that gets it
inline constexpr UINT WM_SETTEXT = 0x0021;    // lParam: const char* (null = empty); TRUE
// wParam: buffer size in characters including the terminator; lParam: char*.
// Copies at most size-1 characters and always terminates (size 0 writes
// nothing); returns the number of characters copied.
inline constexpr UINT WM_GETTEXT = 0x0022;
inline constexpr UINT WM_GETTEXTLENGTH = 0x0023;
inline constexpr UINT WM_SETFONT = 0x0024;  // wParam: HFONT (0 = system font); lParam: redraw
inline constexpr UINT WM_GETFONT = 0x0025;
inline constexpr UINT WM_NOTIFY = 0x0031;  // defined; the layer sends none
// wParam: low word the id, high word the notification code (0 for a button
// click, a menu item and a toolbar button; 1 for an accelerator); lParam: the
// control's handle, or 0.
inline constexpr UINT WM_COMMAND = 0x0032;
inline constexpr UINT WM_INITDIALOG = 0x0033;     // wParam: first control; lParam: the param
inline constexpr UINT WM_INITMENUPOPUP = 0x0034;  // wParam: HMENU of the popup; lParam: index
// Keys. wParam: the virtual-key code. lParam: bits 0-15 repeat count (1),
// bits 16-23 the character the key makes with the modifiers then held (0 if
// none; TranslateMessage posts it as WM_CHAR), bit 24 an extended key (the
// pad's Enter), bit 31 set for a release.
inline constexpr UINT WM_KEYDOWN = 0x0041;
inline constexpr UINT WM_KEYUP = 0x0042;
inline constexpr UINT WM_CHAR = 0x0043;        // wParam: the character
inline constexpr UINT WM_SYSKEYDOWN = 0x0044;  // keys pressed with Alt held
inline constexpr UINT WM_SYSKEYUP = 0x0045;
inline constexpr UINT WM_SYSCHAR = 0x0046;
// Mouse, to the window under the pointer (or the one holding the capture).
// lParam: MAKELPARAM(x, y) in its client coordinates; wParam: MK_* bits.
inline constexpr UINT WM_MOUSEMOVE = 0x0051;
inline constexpr UINT WM_LBUTTONDOWN = 0x0052;
inline constexpr UINT WM_LBUTTONUP = 0x0053;
inline constexpr UINT WM_MBUTTONDOWN = 0x0054;  // the middle button
inline constexpr UINT WM_MBUTTONUP = 0x0055;
inline constexpr UINT WM_CUT = 0x0061;    // edit: selection to the clipboard, then removed
inline constexpr UINT WM_COPY = 0x0062;   // edit: selection to the clipboard
inline constexpr UINT WM_PASTE = 0x0063;  // edit: clipboard text replaces the selection
// WM_PASTE's wParam: 0 pastes the clipboard, PASTE_PRIMARY the primary
// selection (what a middle click pastes).
inline constexpr WPARAM PASTE_PRIMARY = 1;
inline constexpr UINT WM_CLEAR = 0x0064;  // edit: selection removed
inline constexpr UINT WM_USER = 0x0400;   // first number free for a program's own messages

inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;

// Edit control. Positions are character indices.
// EM_GETSEL: wParam DWORD* start, lParam DWORD* end (either may be 0);
// returns MAKELONG(start, end), each capped at 0xFFFF.
inline constexpr UINT EM_GETSEL = 0x0101;
// EM_SETSEL: wParam start, lParam end, as signed values. Each is clamped to
// 0..length (a negative end means the end of the text); a start of -1 only
// removes the selection. The caret goes to `end`; the selection is the range
// between the two, in either order.
inline constexpr UINT EM_SETSEL = 0x0102;
// EM_REPLACESEL: lParam const char*; replaces the selection (the caret's
// place when there is none). Every change an edit makes goes through it.
inline constexpr UINT EM_REPLACESEL = 0x0103;

// Buttons.
inline constexpr UINT BM_GETCHECK = 0x0111;
inline constexpr UINT BM_SETCHECK = 0x0112;  // wParam: BST_*
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;

// Notification codes (high word of WM_COMMAND's wParam).
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD EN_SETFOCUS = 0x0301;
inline constexpr WORD EN_KILLFOCUS = 0x0302;
inline constexpr WORD EN_CHANGE = 0x0303;  // after the edit's text changed

// Dialog and message box results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// ---------------------------------------------------------------------------
// Messages and the queue.
struct MSG {
  HWND hwnd;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

// Calls the window's procedure now and returns its result. The procedure may
// send to its own window again (it is entered again) or destroy the window.
// 0 for a stale handle.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Queues a message for the window (or, with an empty handle, for the loop
// itself, handed out with an empty hwnd). FALSE for a stale handle.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Ends the message loop: once the queue is empty, GetMessageA returns 0.
void PostQuitMessage(int exitCode);
// Takes the next message: posted messages first, then input from the backend
// (waiting for it). Returns 0 on the quit message, else non-zero. Filters are
// not supported: pass an empty handle and 0, 0.
BOOL GetMessageA(MSG* msg, HWND filter, UINT first, UINT last);
inline constexpr UINT PM_NOREMOVE = 0;
inline constexpr UINT PM_REMOVE = 1;
// As GetMessageA without waiting: FALSE when nothing is queued and the backend
// has no input ready.
BOOL PeekMessageA(MSG* msg, HWND filter, UINT first, UINT last, UINT remove);
// For a key press that makes a character, posts WM_CHAR (WM_SYSCHAR with Alt)
// to the same window. Returns TRUE if it posted one.
BOOL TranslateMessage(const MSG* msg);
// Calls the procedure of msg->hwnd; a message for a stale window is dropped.
LRESULT DispatchMessageA(const MSG* msg);
// Default handling: WM_CLOSE destroys the window; WM_SETTEXT, WM_GETTEXT and
// WM_GETTEXTLENGTH act on the window's text; Alt+F4 sends WM_CLOSE to the
// top-level window; Alt with a menu mnemonic opens that menu; everything else
// returns 0.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls `proc` with the message: how a replacement procedure passes a message
// on to the one it replaced.
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------
// Keyboard focus.
// Moves the keyboard focus; the window that loses it gets WM_KILLFOCUS and
// the one that gets it WM_SETFOCUS. Returns the window that had it. An empty
// handle takes the focus from every window.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// 0x8000 set while the key is down (kept for every key and the mouse button,
// as of the input message being handled).
std::int16_t GetKeyState(int virtualKey);

// Virtual-key codes.
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;  // both Enter keys; the pad's has bit 24 in lParam
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;  // Alt
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
// '0'..'9' are 0x30-0x39 and 'A'..'Z' 0x41-0x5A.
inline constexpr int VK_NUMPAD0 = 0x60;  // to VK_NUMPAD9 = 0x69
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
inline constexpr int VK_F1 = 0x70;  // to VK_F12 = 0x7B
inline constexpr int VK_F4 = 0x73;
inline constexpr int VK_F10 = 0x79;
inline constexpr int VK_OEM_1 = 0xBA;       // ; and :
inline constexpr int VK_OEM_PLUS = 0xBB;    // = and +
inline constexpr int VK_OEM_COMMA = 0xBC;   // , and <
inline constexpr int VK_OEM_MINUS = 0xBD;   // - and _
inline constexpr int VK_OEM_PERIOD = 0xBE;  // . and >
inline constexpr int VK_OEM_2 = 0xBF;       // / and ?
inline constexpr int VK_OEM_3 = 0xC0;       // ` and ~
inline constexpr int VK_OEM_4 = 0xDB;       // [ and {
inline constexpr int VK_OEM_5 = 0xDC;       // \ and |
inline constexpr int VK_OEM_6 = 0xDD;       // ] and }
inline constexpr int VK_OEM_7 = 0xDE;       // ' and "

// ---------------------------------------------------------------------------
// Accelerators.
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt = FVIRTKEY;  // FVIRTKEY and the modifiers that must be held
  WORD key = 0;           // virtual-key code
  WORD cmd = 0;           // command id
};

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count);
HACCEL LoadAcceleratorsA(HINSTANCE instance, ResourceId id);
BOOL DestroyAcceleratorTable(HACCEL table);
// For a key press (WM_KEYDOWN or WM_SYSKEYDOWN, whichever window it is for)
// whose key and modifiers match an entry exactly (Shift, Ctrl and Alt each
// held if and only if the entry names it), sends WM_COMMAND with
// MAKEWPARAM(cmd, 1) and lParam 0 to `hwnd` and returns non-zero: the caller
// then does nothing more with the message. Otherwise returns 0.
int TranslateAcceleratorA(HWND hwnd, HACCEL table, MSG* msg);

// ---------------------------------------------------------------------------
// Menus. A menu bar is drawn along the top of its window, above the client
// area. A command item directly on the bar sends its command when clicked;
// a popup item opens its popup, and each time a popup opens the window gets
// WM_INITMENUPOPUP first. "&" before a letter underlines it and makes it the
// item's mnemonic ("&&" is a plain "&"); the text after a tab is shown
// right-aligned. A greyed item is drawn grey and does nothing. A chosen item
// posts WM_COMMAND with MAKEWPARAM(id, 0) and lParam 0 to the window.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_BYPOSITION = 0x0400;

HMENU CreateMenu();       // an empty menu bar
HMENU CreatePopupMenu();  // an empty popup
// Appends an item: a command (id in `idOrPopup`), a separator, or with
// MF_POPUP a popup ((UINT_PTR)popupHandle in `idOrPopup`), which then belongs
// to this menu.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
HMENU LoadMenuA(HINSTANCE instance, ResourceId id);
BOOL DestroyMenu(HMENU menu);  // with its popups
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
// Greys (MF_GRAYED or MF_DISABLED) or enables (MF_ENABLED) an item found by
// command id (searched in the popups too) or by position (MF_BYPOSITION).
// Returns the item's previous MF_GRAYED/MF_DISABLED bits, or -1 if there is
// no such item.
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
// MF_CHECKED or 0; returns the previous check bit, or -1.
int CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The item's MF_* bits, or 0xFFFFFFFF if there is none.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);

// ---------------------------------------------------------------------------
// Message boxes and dialogs.
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_TASKMODAL = 0x2000;

// Shows a box with `text` (CR LF or LF break lines), `caption` as its title,
// the exclamation icon with MB_ICONEXCLAMATION, and one OK button; returns
// IDOK once it is answered (OK, Enter, Escape or its close box). While it is
// open no other window of the program takes input. The owner may be empty.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// A dialog template, positions and sizes in dialog units: one horizontal unit
// is a quarter of the dialog font's average character width, one vertical
// unit an eighth of its height.
struct DialogItemTemplate {
  std::string className;  // "BUTTON", "EDIT", "STATIC" ...
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string text;
};

struct DialogTemplate {
  std::string caption;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // cx, cy: the client area
  int pointSize = 8;                 // with DS_SETFONT
  std::string faceName = "MS Sans Serif";
  std::vector<DialogItemTemplate> items;
};

// Runs a modal dialog: creates the window and its controls, sends them the
// dialog font, sends WM_INITDIALOG (focus to the first WS_TABSTOP control when
// it returns TRUE), shows it, disables the owner and handles input until
// EndDialog; then destroys it, enables the owner, gives the focus back to the
// window that had it and returns EndDialog's result (-1 for a missing
// template). Messages go to `proc` first; where it returns FALSE the dialog's
// default handling follows. Enter sends WM_COMMAND for the focused push
// button, or else the default push button (IDOK if there is none); Escape and
// the close box send WM_COMMAND IDCANCEL.
INT_PTR DialogBoxParamA(HINSTANCE instance, ResourceId id, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param);
// Ends the modal dialog `dialog` with `result` once the current message has
// been handled.
BOOL EndDialog(HWND dialog, INT_PTR result);

// ---------------------------------------------------------------------------
// Drawing. What is drawn through a window's device context is kept with the
// window (in its client coordinates) and shown over the control's own look
// each time the window is shown; a later opaque fill or opaque text covering
// an earlier drawing replaces it. Every drawing is clipped to the client area.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);  // 1 if released

HBRUSH CreateSolidBrush(COLORREF colour);
// Fills [left, right) x [top, bottom) with the brush (or a system colour
// index + 1 in its place).
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
COLORREF SetBkColor(HDC dc, COLORREF colour);    // returns the previous one
COLORREF SetTextColor(HDC dc, COLORREF colour);  // returns the previous one
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;  // the default: text cells are filled with the background colour
int SetBkMode(HDC dc, int mode);
// Draws `length` characters with their top-left corner at x, y.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);

inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOCLIP = 0x0100;
// Draws `length` characters (-1: up to the terminator) in `rect`, aligned by
// `format`, clipped to the rectangle unless DT_NOCLIP. Without DT_SINGLELINE,
// CR LF and LF break lines. Returns the height of the text drawn.
int DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format);

// Fonts. A face is matched to an installed font of the same metrics where
// there is one ("Courier New" to a metric-compatible monospace face).
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE OEM_CHARSET = 255;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE FF_MODERN = 0x30;

struct LOGFONTA {
  LONG lfHeight = 0;  // < 0: character height in pixels; > 0: cell height; 0: default
  LONG lfWidth = 0;   // average character width, 0: from the height
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;  // 0 default, 400 normal, 700 bold
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[32] = {};
};

HFONT CreateFontIndirectA(const LOGFONTA* font);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName);
// Selects a font or a brush into the device context; returns the one it
// replaces (the context's default at first).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Frees a brush, font or bitmap; an object still selected stays usable by
// that context until it is released.
BOOL DeleteObject(HGDIOBJ object);

// System colours (classic grey look).
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
COLORREF GetSysColor(int index);  // 0 for an unknown index

// ---------------------------------------------------------------------------
// Toolbars.
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTYLE_BUTTON = 0x00;
inline constexpr BYTE TBSTYLE_SEP = 0x01;
inline constexpr DWORD CCS_NODIVIDER = 0x00000040;

// One button of a toolbar: 20 bytes.
struct TBBUTTON {
  std::int32_t iBitmap = 0;    // image index; for a separator its width (0: the default, 8)
  std::int32_t idCommand = 0;  // sent as WM_COMMAND to the toolbar's parent
  BYTE fsState = 0;            // TBSTATE_*; a button without TBSTATE_ENABLED is grey and inert
  BYTE fsStyle = 0;            // TBSTYLE_BUTTON or TBSTYLE_SEP
  BYTE bReserved[2] = {0, 0};
  std::uint32_t dwData = 0;
  std::int32_t iString = 0;
};
static_assert(sizeof(TBBUTTON) == 20);

// Registers the toolbar class (and nothing else; the other classes are always
// there).
void InitCommonControls();
// Makes a toolbar along the top of `parent`, as wide as the parent's client
// area: buttons of max(dxButton, dxBitmap + 7) x max(dyButton, dyBitmap + 6)
// pixels, each showing image iBitmap of the bitmap resource (images of
// dxBitmap x dyBitmap side by side), separated by the separators' widths.
// A button is drawn pressed while the mouse is held on it, and a click sends
// WM_COMMAND with MAKEWPARAM(idCommand, 0) and the toolbar's handle to the
// parent. Returns an empty handle if `structSize` is not sizeof(TBBUTTON).
HWND CreateToolbarEx(HWND parent, DWORD style, UINT id, int bitmapCount, HINSTANCE bitmapInstance, UINT_PTR bitmapId,
                     const TBBUTTON* buttons, int buttonCount, int dxButton, int dyButton, int dxBitmap, int dyBitmap,
                     UINT structSize);

// ---------------------------------------------------------------------------
// Icons and cursors (only as class fields).
inline constexpr ResourceId IDC_ARROW{32512};
HICON LoadIconA(HINSTANCE instance, ResourceId id);
HCURSOR LoadCursorA(HINSTANCE instance, ResourceId id);

// ---------------------------------------------------------------------------
// The beep.
BOOL MessageBeep(UINT type);

// ---------------------------------------------------------------------------
// Text functions. A null source counts as empty; none writes past what it
// is given.
int lstrlenA(LPCSTR s);
LPSTR lstrcpyA(LPSTR dst, LPCSTR src);
// Copies at most n-1 characters and always terminates (n <= 0 writes nothing).
LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int n);
LPSTR lstrcatA(LPSTR dst, LPCSTR src);
int lstrcmpiA(LPCSTR a, LPCSTR b);  // <0, 0, >0, ignoring ASCII case
inline constexpr DWORD LOCALE_USER_DEFAULT = 0;
inline constexpr DWORD NORM_IGNORECASE = 0x0001;
inline constexpr int CSTR_LESS_THAN = 1;
inline constexpr int CSTR_EQUAL = 2;
inline constexpr int CSTR_GREATER_THAN = 3;
// Compares a[0..lengthA) with b[0..lengthB) (-1: up to the terminator);
// returns CSTR_*.
int CompareStringA(DWORD locale, DWORD flags, LPCSTR a, int lengthA, LPCSTR b, int lengthB);
// printf-like, at most 1024 characters with the terminator: %%, %c, %s, %d,
// %i, %u, %x, %X, each with an optional "0", a width and an "l" (all integers
// are 32-bit). Returns the number of characters written.
int wsprintfA(LPSTR buffer, LPCSTR format, ...);

// ---------------------------------------------------------------------------
// Modules.
// The module registered under `name` (compared without case; see
// platform/resource.h), or the program's own module for a null name.
HMODULE GetModuleHandleA(LPCSTR name);
// The command line of the process, its words separated by blanks.
LPCSTR GetCommandLineA();
using FARPROC = void (*)();
// Loads a shared library by the name the calculator gives: "Name.dll" is
// looked for as libName.so beside the running program, then on the usual
// library path; any other name as it is. Empty handle on failure.
HMODULE LoadLibraryA(LPCSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
[[noreturn]] void ExitProcess(UINT code);

}  // namespace kestrune
