// The calculator's resources as data: menu 102, accelerators 2007, the About
// box 2000, the keypad tables of the five toolbar rows (bitmaps 301 to 305),
// the Info text. The artwork (icon 101, key faces) is in resources/art.
#pragma once

#include <cstddef>

#include "platform/win.h"

namespace kestrune {

// Resource ids of the calculator's module.
inline constexpr int kIconResource = 101;
inline constexpr int kMenuResource = 102;
inline constexpr int kAboutResource = 2000;
inline constexpr int kAcceleratorResource = 2007;

// Menu and accelerator commands.
inline constexpr WORD kCloseCommand = 6003;
inline constexpr WORD kCutCommand = 6004;
inline constexpr WORD kCopyCommand = 6005;
inline constexpr WORD kPasteCommand = 6006;
inline constexpr WORD kInfoCommand = 6026;
inline constexpr WORD kAboutCommand = 6027;
inline constexpr WORD kBackSpaceCommand = 1;  // also the "Back Space" button's id

// Menu 102, top to bottom. An entry of depth 0 stands on the menu bar; an entry
// of depth 1 belongs to the popup named last at depth 0. A popup has command 0.
struct MenuEntry {
  int depth;
  const char* text;  // "\t" separates the item from its shortcut
  WORD command;
};
inline constexpr std::size_t kMainMenuSize = 8;
extern const MenuEntry kMainMenu[kMainMenuSize];

// Accelerator table 2007: all virtual-key entries.
inline constexpr std::size_t kAcceleratorCount = 4;
extern const ACCEL kAccelerators[kAcceleratorCount];

// The About box 2000.
inline constexpr int kContactEditId = 501;
extern const char kContactAddress[];
const DialogTemplate& AboutDialogTemplate();

// The Info box (command 6026): caption and text (seven lines, CR LF between them).
extern const char kInfoCaption[];
extern const char kInfoText[];

// The keypad: five rows of nine keys, top row first. Key k of a row shows image
// k of the row's bitmap and sends its command id to the row's keypad host.
inline constexpr std::size_t kKeypadRowCount = 5;
inline constexpr std::size_t kKeysPerRow = 9;
inline constexpr std::size_t kButtonsPerRow = 2 * kKeysPerRow - 1;  // keys with separators between
inline constexpr int KeypadBitmapIds[kKeypadRowCount] = {301, 302, 303, 304, 305};
// Command ids: digits 200 + value (0 to F), point 216, +/- 217, + - x / = 218 to 222,
// sqrt % x^2 223 to 225, MC MR MS M+ M- 226 to 230, HYP 1/x x^N pi 231 to 234,
// Sin Cos Tan Csc Sec Cot 235 to 240, Log 2^x 10^x e^x 241 to 244.
inline constexpr int kKeypadCommands[kKeypadRowCount][kKeysPerRow] = {
    {235, 240, 226, 207, 208, 209, 218, 223, 231},  // Sin Cot MC 7 8 9 + sqrt HYP
    {236, 241, 227, 204, 205, 206, 219, 224, 232},  // Cos Log MR 4 5 6 - % 1/x
    {237, 242, 228, 201, 202, 203, 220, 225, 233},  // Tan 2^x MS 1 2 3 x x^2 x^N
    {238, 243, 229, 200, 216, 222, 221, 217, 234},  // Csc 10^x M+ 0 . = / +/- pi
    {239, 244, 230, 210, 211, 212, 213, 214, 215},  // Sec e^x M- A B C D E F
};
// The faces' names, as the key driver spells them ("7", "sqrt", "x^N" ...).
extern const char* const kKeypadFaces[kKeypadRowCount][kKeysPerRow];
// The toolbar records of each row: key, separator, key ... key.
extern const TBBUTTON (&KeypadRows)[kKeypadRowCount][kButtonsPerRow];

}  // namespace kestrune

namespace kestrune {

// The name the calculator's module is registered under.
inline constexpr const char kModuleName[] = "Kestrune.DLL";

// Registers the module kModuleName with the layer, with every resource above
// and the artwork (icon 101, bitmaps 301 to 305); the same module on every
// call. Returns its handle.
HINSTANCE RegisterCalculatorResources();

}  // namespace kestrune
