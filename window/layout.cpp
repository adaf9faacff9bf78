// WM_CREATE: every control of the main window, in the order they are made.
#include <iterator>

#include "core/core.h"
#include "window/window.h"
#include "window/window_internal.h"

namespace kestrune {

namespace {

// The display's style carries bit 0x8000, which names no edit style.
inline constexpr DWORD kDisplayExtraBit = 0x8000;

inline constexpr DWORD kPushButton = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
inline constexpr DWORD kCheckBox = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;
inline constexpr DWORD kGroupBox = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
inline constexpr DWORD kRadioButton = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
// The operator and memory indicators are read-only edits with centred text.
inline constexpr DWORD kIndicator = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_READONLY | ES_CENTER;
// ES_AUTOHSCROLL lets the display take text longer than its 315 pixels, and ES_RIGHT keeps that
// text against its right edge.
inline constexpr DWORD kDisplay = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT | kDisplayExtraBit;
inline constexpr DWORD kKeypadHost = WS_CHILD | WS_VISIBLE | SS_LEFT;
inline constexpr DWORD kKeypadToolbar = WS_CHILD | WS_VISIBLE | CCS_NODIVIDER;

// With System, Create sends no WM_SETFONT and the control keeps the font it is made with; with
// Control, it gets Wnd.ControlFont.
enum class Font { System, Control };

// One row of a creation table; Create makes a control from it and applies the font, handle and
// subclassing rules it gives.
struct ControlDesc {
  const char* className;
  const char* text;  // nullptr: no window text
  DWORD exStyle;
  DWORD style;
  int x, y, width, height;
  int id;
  Font font;
  HWND* keptAs;                     // nullptr: the handle is not kept
  WNDPROC subclassWith = nullptr;   // replacement procedure, installed right after creation
  WNDPROC* keepPrevious = nullptr;  // where the replaced procedure is kept
};

// The controls made before the keypad, in order; client coordinates.
const ControlDesc kControls[] = {
    {WC_BUTTON, "Floating Point", 0, kCheckBox, 4, 4, 130, 12, kFloatId, Font::Control, &Wnd.FloatCheck},
    {WC_EDIT, nullptr, WS_EX_CLIENTEDGE, kDisplay, 135, 0, 315, 22, kDisplayId, Font::System, &CoreWnd.DisplayEdit,
     &DisplayEditProc, &CoreWnd.DisplayEditPrevProc},
    {WC_BUTTON, "Arc", 0, kCheckBox, 182, 32, 40, 12, kArcId, Font::Control, &Wnd.ArcCheck},
    {WC_EDIT, nullptr, WS_EX_CLIENTEDGE, kIndicator, 239, 26, 25, 21, kMemoryIndicatorId, Font::System,
     &CoreWnd.MemoryIndicator},
    {WC_BUTTON, "Back Space", 0, kPushButton, 271, 26, 80, 20, kBackSpaceCommand, Font::Control, &Wnd.BackSpaceButton},
    {WC_EDIT, nullptr, WS_EX_CLIENTEDGE, kIndicator, 363, 26, 25, 21, kOperatorIndicatorId, Font::System,
     &CoreWnd.OperatorIndicator},
    {WC_BUTTON, "CE", 0, kPushButton, 399, 26, 20, 20, kClearEntryId, Font::Control, &Wnd.ClearEntryButton},
    {WC_BUTTON, "C", 0, kPushButton, 429, 26, 20, 20, kClearId, Font::Control, &Wnd.ClearButton},
    {WC_BUTTON, nullptr, 0, kGroupBox, 178, 43, 85, 28, kAngleFrameId, Font::System, nullptr},
    {WC_BUTTON, nullptr, 0, kGroupBox, 271, 43, 178, 28, kBaseFrameId, Font::System, nullptr},
    {WC_BUTTON, "Deg", 0, kCheckBox, 182, 55, 39, 12, kDegId, Font::Control, &Wnd.DegCheck},
    {WC_BUTTON, "Rad", 0, kCheckBox, 222, 55, 39, 12, kRadId, Font::Control, &Wnd.RadCheck},
    {WC_BUTTON, "Dec", 0, kRadioButton, 275, 55, 40, 12, kDecId, Font::Control, &Wnd.DecRadio},
    {WC_BUTTON, "Hex", 0, kRadioButton, 318, 55, 40, 12, kHexId, Font::Control, &Wnd.HexRadio},
    {WC_BUTTON, "Oct", 0, kRadioButton, 361, 55, 40, 12, kOctId, Font::Control, &Wnd.OctRadio},
    {WC_BUTTON, "Bin", 0, kRadioButton, 404, 55, 40, 12, kBinId, Font::Control, &Wnd.BinRadio},
};

// The keypad rows: hosts at x 178, 29 pixels apart from y 74, 272 x 24.
inline constexpr int kKeypadLeft = 178;
// Row r's host is at y = 74 + 29 r, for example 132 for row 2; with a height of 24, this leaves 5
// pixels between rows.
inline constexpr int kKeypadTop = 74;
inline constexpr int kKeypadRowStep = 29;
inline constexpr int kKeypadWidth = 272;
inline constexpr int kKeypadHeight = 24;
inline constexpr int kKeySize = 16;  // button and image, both ways

// The base panel, made last.
const ControlDesc kBasePanelDesc = {WC_BUTTON,    nullptr,       0, kGroupBox, 4, 18, 161, 196, kBasePanelId,
                                    Font::System, &Wnd.BasePanel};

// The id travels as the HMENU argument, so it comes back as the control id in WM_COMMAND, which
// HandleCommand dispatches on.
HWND Create(const ControlDesc& desc, HWND parent) {
  HWND control = CreateWindowExA(desc.exStyle, desc.className, desc.text, desc.style, desc.x, desc.y, desc.width,
                                 desc.height, parent, HMENU(desc.id), Wnd.ModuleInstance, nullptr);
  if (desc.font == Font::Control) {
    // Wnd.ControlFont has to be made before any control is, which is why CreateControls makes it
    // first.
    SendMessageA(control, WM_SETFONT, static_cast<WPARAM>(Wnd.ControlFont), 0);
  }
  if (desc.keptAs) *desc.keptAs = control;
  // The replaced procedure is written through keepPrevious, so any row that sets subclassWith must
  // also give keepPrevious; the display row does.
  if (desc.subclassWith) *desc.keepPrevious = SetWindowLongA(control, GWL_WNDPROC, desc.subclassWith);
  return control;
}

HFONT MakeControlFont() {
  LOGFONTA font{};
  // A negative height asks for a character height of 12 rather than a cell height of 12.
  font.lfHeight = -12;
  font.lfWeight = 500;
  // lstrcpynA stops at the buffer's size, keeping room for the terminating NUL.
  lstrcpynA(font.lfFaceName, "Courier New", sizeof font.lfFaceName);
  return CreateFontIndirectA(&font);
}

// Each row is a static host, subclassed with KeypadProc, that holds one toolbar.
void CreateKeypadRow(std::size_t row, HWND parent) {
  HWND host = CreateWindowExA(0, WC_STATIC, nullptr, kKeypadHost, kKeypadLeft,
                              kKeypadTop + kKeypadRowStep * static_cast<int>(row), kKeypadWidth, kKeypadHeight, parent,
                              HMENU(kKeypadHostId), Wnd.ModuleInstance, nullptr);
  Wnd.KeypadHosts[row] = host;
  // Each row writes this same field, so after the loop it holds the value returned for the last
  // row.
  CoreWnd.KeypadHostPrevProc = SetWindowLongA(host, GWL_WNDPROC, &KeypadProc);
  // The row's bitmap id serves both as the toolbar's id and as the bitmap resource; the toolbar
  // gets kKeysPerRow images and kButtonsPerRow buttons from KeypadRows[row], with buttons and
  // images 16 by 16.
  Wnd.KeypadToolbars[row] =
      CreateToolbarEx(host, kKeypadToolbar, static_cast<UINT>(KeypadBitmapIds[row]), static_cast<int>(kKeysPerRow),
                      Wnd.ModuleInstance, static_cast<UINT_PTR>(KeypadBitmapIds[row]), KeypadRows[row],
                      static_cast<int>(kButtonsPerRow), kKeySize, kKeySize, kKeySize, kKeySize, sizeof(TBBUTTON));
}

}  // namespace

void CreateControls(HWND hwnd) {
  Wnd.PanelBackColour = GetSysColor(COLOR_MENU);
  Wnd.ControlFont = MakeControlFont();
  for (const ControlDesc& desc : kControls) Create(desc, hwnd);
  // Deg and Rad are plain checkboxes, not radio buttons, so only this call checks Deg at the
  // start, and ModeChain unchecks the other one by hand later.
  SendMessageA(Wnd.DegCheck, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(Wnd.DecRadio, BM_SETCHECK, BST_CHECKED, 0);
  for (std::size_t row = 0; row < kKeypadRowCount; ++row) CreateKeypadRow(row, hwnd);
  Create(kBasePanelDesc, hwnd);
}

}  // namespace kestrune
