/*
 * Defines the resource data the header declares: the flat menu list, accelerators, About dialog,
 * Info text and keypad face names. The toolbar records of the keypad rows are built at compile
 * time from kKeypadCommands, so they need no start-up code.
 */
#include "resources/resources.h"

namespace kestrune {

// Close has depth 0 and a command, so it stands on the bar as an item of its own rather than
// opening a popup.
const MenuEntry kMainMenu[kMainMenuSize] = {
    {0, "&Close", kCloseCommand},         {0, "&Edit", 0},
    {1, "&Cut\tCtrl+x", kCutCommand},     {1, "&Copy\tCtrl+c", kCopyCommand},
    {1, "&Paste\tCtrl+v", kPasteCommand}, {0, "&Information", 0},
    {1, "&Info", kInfoCommand},           {1, "&About", kAboutCommand},
};

// 'X', 'C' and 'V' are virtual-key codes of the letter keys, which is why the uppercase letters
// are used.
const ACCEL kAccelerators[kAcceleratorCount] = {
    {FVIRTKEY | FCONTROL, 'X', kCutCommand},
    {FVIRTKEY | FCONTROL, 'C', kCopyCommand},
    {FVIRTKEY | FCONTROL, 'V', kPasteCommand},
    {FVIRTKEY, VK_BACK, kBackSpaceCommand},
};

const char kContactAddress[] = "kestrune@example.org";

const DialogTemplate& AboutDialogTemplate() {
  // Coordinates are dialog units, scaled by the 8-point font DS_SETFONT sets; the sunken static at
  // 47,57 sized 105x28 sits one unit inside the framed one at 46,56 sized 107x30.
  static const DialogTemplate about = {
      .caption = "About The Calculator",
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK,
      .exStyle = 0,
      .x = 50,
      .y = 136,
      .cx = 194,
      .cy = 112,
      .pointSize = 8,
      .faceName = "MS Sans Serif",
      .items =
          {
              {"STATIC", -1, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER, 0, 32, 5, 134, 36,
               "This calculator program was written entirely in assembler that takes advantage of "
               "the new Windows 98 user interface."},
              {"EDIT", kContactEditId, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_CENTER, 0, 46, 31, 107, 20,
               std::string("Any comments, send to: ") + kContactAddress},
              {"STATIC", -1, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_GROUP | SS_SUNKEN, 0, 46, 56, 107, 30, " "},
              {"STATIC", -1, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_GROUP | SS_SUNKEN | SS_CENTER, 0, 47, 57, 105, 28,
               "Write your next Windows program in ASSEMBLER. \nIf I can do it anyone can."},
              {"BUTTON", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 73, 92, 50, 14, "OK"},
          },
  };
  return about;
}

const char kInfoCaption[] = "DLL CALCULATOR";
const char kInfoText[] =
    "                                      Most of the functions are self explanatory.\r\n"
    "\r\n"
    "There Are Three Two Step Functions.\r\n"
    "(1). X**n  Enter the base number click the X**n button enter the exponent click =.\r\n"
    "(2). HYP  Enter the X number click the HYP button enter the Y number click =.\r\n"
    "(3). %  Enter the first number click the X button enter the second number click %.\r\n"
    "Or Enter the first number click the +,-,x or div button enter the % number click % click =.";

// Entry [r][k] names the same key as kKeypadCommands[r][k] and face k of bitmap 301 + r; the
// tables must change together.
const char* const kKeypadFaces[kKeypadRowCount][kKeysPerRow] = {
    {"Sin", "Cot", "MC", "7", "8", "9", "+", "sqrt", "HYP"}, {"Cos", "Log", "MR", "4", "5", "6", "-", "%", "1/x"},
    {"Tan", "2^x", "MS", "1", "2", "3", "x", "x^2", "x^N"},  {"Csc", "10^x", "M+", "0", ".", "=", "/", "+/-", "pi"},
    {"Sec", "e^x", "M-", "A", "B", "C", "D", "E", "F"},
};

namespace {

// Key k (image k, its command) at entry 2k; separators of the default width between.
constexpr TBBUTTON KeyButton(int image, int command) {
  // dwData and iString stay 0, so the button shows only its image.
  return TBBUTTON{image, command, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 0};
}
constexpr TBBUTTON Separator() { return TBBUTTON{0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {0, 0}, 0, 0}; }

struct Rows {
  TBBUTTON buttons[kKeypadRowCount][kButtonsPerRow];
};

constexpr Rows MakeRows() {
  Rows rows{};
  for (std::size_t r = 0; r < kKeypadRowCount; ++r) {
    for (std::size_t k = 0; k < kKeysPerRow; ++k) {
      // Keys take even slots 0, 2, ... 16 and separators the odd slots 1 to 15, filling all 17 of
      // kButtonsPerRow.
      rows.buttons[r][2 * k] = KeyButton(static_cast<int>(k), kKeypadCommands[r][k]);
      if (k + 1 < kKeysPerRow) rows.buttons[r][2 * k + 1] = Separator();
    }
  }
  return rows;
}

constexpr Rows kRows = MakeRows();

}  // namespace

// Exposes the array inside kRows by reference, so the header sees plain records while kRows stays
// local.
const TBBUTTON (&KeypadRows)[kKeypadRowCount][kButtonsPerRow] = kRows.buttons;

}  // namespace kestrune
