// X keysyms to virtual-key codes and characters, for a US keyboard.
#include <array>
#include <cstring>

#include "platform/backend.h"
#include "platform/win.h"

namespace kestrune::platform {

namespace {

// Pairs an X keysym name with its code, so KeysymFromName can turn a spelled-out name into the
// value that KeyFromKeysym takes.
struct NamedKeysym {
  const char* name;
  std::uint32_t keysym;
};

// Printable keysyms are their Latin-1 codes; these are their X names.
constexpr NamedKeysym kPrintableNames[] = {
    {"space", 0x20},        {"exclam", 0x21},      {"quotedbl", 0x22},   {"numbersign", 0x23},  {"dollar", 0x24},
    {"percent", 0x25},      {"ampersand", 0x26},   {"apostrophe", 0x27}, {"parenleft", 0x28},   {"parenright", 0x29},
    {"asterisk", 0x2A},     {"plus", 0x2B},        {"comma", 0x2C},      {"minus", 0x2D},       {"period", 0x2E},
    {"slash", 0x2F},        {"colon", 0x3A},       {"semicolon", 0x3B},  {"less", 0x3C},        {"equal", 0x3D},
    {"greater", 0x3E},      {"question", 0x3F},    {"at", 0x40},         {"bracketleft", 0x5B}, {"backslash", 0x5C},
    {"bracketright", 0x5D}, {"asciicircum", 0x5E}, {"underscore", 0x5F}, {"grave", 0x60},       {"braceleft", 0x7B},
    {"bar", 0x7C},          {"braceright", 0x7D},  {"asciitilde", 0x7E},
};

// One key that is not a plain Latin-1 character. It holds the key's X name and keysym, the virtual
// key it reports, the character it types (0 for none) and whether it is reported as an extended
// key.
struct NonPrintingKey {
  const char* name;
  std::uint32_t keysym;
  int vk;
  char ch;
  bool extended;
};

// Both functions search this table from the top. Prior and Page_Up share a keysym, and so do Next
// and Page_Down, so either name finds it and both rows give the same virtual key.
constexpr NonPrintingKey kNonPrintingKeys[] = {
    {"BackSpace", 0xFF08, VK_BACK, 8, false},
    {"Tab", 0xFF09, VK_TAB, '\t', false},
    {"Return", 0xFF0D, VK_RETURN, '\r', false},
    {"Escape", 0xFF1B, VK_ESCAPE, 0x1B, false},
    {"Delete", 0xFFFF, VK_DELETE, 0, false},
    {"Home", 0xFF50, VK_HOME, 0, false},
    {"Left", 0xFF51, VK_LEFT, 0, false},
    {"Up", 0xFF52, VK_UP, 0, false},
    {"Right", 0xFF53, VK_RIGHT, 0, false},
    {"Down", 0xFF54, VK_DOWN, 0, false},
    {"Prior", 0xFF55, VK_PRIOR, 0, false},
    {"Page_Up", 0xFF55, VK_PRIOR, 0, false},
    {"Next", 0xFF56, VK_NEXT, 0, false},
    {"Page_Down", 0xFF56, VK_NEXT, 0, false},
    {"End", 0xFF57, VK_END, 0, false},
    {"Insert", 0xFF63, VK_INSERT, 0, false},
    {"KP_Enter", 0xFF8D, VK_RETURN, '\r', true},
    {"KP_Home", 0xFF95, VK_HOME, 0, false},
    {"KP_Left", 0xFF96, VK_LEFT, 0, false},
    {"KP_Up", 0xFF97, VK_UP, 0, false},
    {"KP_Right", 0xFF98, VK_RIGHT, 0, false},
    {"KP_Down", 0xFF99, VK_DOWN, 0, false},
    {"KP_Prior", 0xFF9A, VK_PRIOR, 0, false},
    {"KP_Next", 0xFF9B, VK_NEXT, 0, false},
    {"KP_End", 0xFF9C, VK_END, 0, false},
    {"KP_Insert", 0xFF9E, VK_INSERT, 0, false},
    {"KP_Delete", 0xFF9F, VK_DELETE, 0, false},
    {"KP_Multiply", 0xFFAA, VK_MULTIPLY, '*', false},
    {"KP_Add", 0xFFAB, VK_ADD, '+', false},
    {"KP_Subtract", 0xFFAD, VK_SUBTRACT, '-', false},
    {"KP_Decimal", 0xFFAE, VK_DECIMAL, '.', false},
    {"KP_Divide", 0xFFAF, VK_DIVIDE, '/', false},
    {"KP_0", 0xFFB0, VK_NUMPAD0 + 0, '0', false},
    {"KP_1", 0xFFB1, VK_NUMPAD0 + 1, '1', false},
    {"KP_2", 0xFFB2, VK_NUMPAD0 + 2, '2', false},
    {"KP_3", 0xFFB3, VK_NUMPAD0 + 3, '3', false},
    {"KP_4", 0xFFB4, VK_NUMPAD0 + 4, '4', false},
    {"KP_5", 0xFFB5, VK_NUMPAD0 + 5, '5', false},
    {"KP_6", 0xFFB6, VK_NUMPAD0 + 6, '6', false},
    {"KP_7", 0xFFB7, VK_NUMPAD0 + 7, '7', false},
    {"KP_8", 0xFFB8, VK_NUMPAD0 + 8, '8', false},
    {"KP_9", 0xFFB9, VK_NUMPAD0 + 9, '9', false},
    {"F1", 0xFFBE, VK_F1 + 0, 0, false},
    {"F2", 0xFFBF, VK_F1 + 1, 0, false},
    {"F3", 0xFFC0, VK_F1 + 2, 0, false},
    {"F4", 0xFFC1, VK_F1 + 3, 0, false},
    {"F5", 0xFFC2, VK_F1 + 4, 0, false},
    {"F6", 0xFFC3, VK_F1 + 5, 0, false},
    {"F7", 0xFFC4, VK_F1 + 6, 0, false},
    {"F8", 0xFFC5, VK_F1 + 7, 0, false},
    {"F9", 0xFFC6, VK_F1 + 8, 0, false},
    {"F10", 0xFFC7, VK_F1 + 9, 0, false},
    {"F11", 0xFFC8, VK_F1 + 10, 0, false},
    {"F12", 0xFFC9, VK_F1 + 11, 0, false},
    {"Shift_L", 0xFFE1, VK_SHIFT, 0, false},
    {"Shift_R", 0xFFE2, VK_SHIFT, 0, false},
    {"Control_L", 0xFFE3, VK_CONTROL, 0, false},
    {"Control_R", 0xFFE4, VK_CONTROL, 0, false},
    {"Alt_L", 0xFFE9, VK_MENU, 0, false},
    {"Alt_R", 0xFFEA, VK_MENU, 0, false},
};

// The keys of the main block that carry two characters: unshifted, shifted,
// and the virtual key.
struct DualKey {
  char plain;
  char shifted;
  int vk;
};

// On the digit row the virtual key is the digit's own character code. The space entry has the same
// character in both columns, so Shift leaves it unchanged.
constexpr DualKey kDualKeys[] = {
    {'1', '!', '1'},          {'2', '@', '2'},          {'3', '#', '3'},           {'4', '$', '4'},
    {'5', '%', '5'},          {'6', '^', '6'},          {'7', '&', '7'},           {'8', '*', '8'},
    {'9', '(', '9'},          {'0', ')', '0'},          {';', ':', VK_OEM_1},      {'=', '+', VK_OEM_PLUS},
    {',', '<', VK_OEM_COMMA}, {'-', '_', VK_OEM_MINUS}, {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},
    {'`', '~', VK_OEM_3},     {'[', '{', VK_OEM_4},     {'\\', '|', VK_OEM_5},     {']', '}', VK_OEM_6},
    {'\'', '"', VK_OEM_7},    {' ', ' ', VK_SPACE},
};

}  // namespace

// Checks the non-printing table first and returns its row as it is, so neither modifier changes
// keypad or function keys. Otherwise it tries letters, then the dual-character table, and last
// applies Ctrl. A keysym found nowhere leaves the KeyInfo as default-constructed.
KeyInfo KeyFromKeysym(std::uint32_t keysym, unsigned modifiers) {
  KeyInfo k;
  const bool shift = (modifiers & kShift) != 0;
  const bool ctrl = (modifiers & kControl) != 0;
  for (const NonPrintingKey& s : kNonPrintingKeys) {
    if (s.keysym == keysym) {
      k.virtualKey = s.vk;
      k.character = s.ch;
      k.extended = s.extended;
      return k;
    }
  }
  // Lowercase letters report the uppercase virtual key. For example, keysym 'q' gives virtual key
  // 'Q' and character 'q', or 'Q' when Shift is held.
  if (keysym >= 'a' && keysym <= 'z') {
    k.virtualKey = static_cast<int>(keysym - 'a' + 'A');
    k.character = static_cast<char>(shift ? k.virtualKey : static_cast<int>(keysym));
  } else if (keysym >= 'A' && keysym <= 'Z') {
    // An uppercase keysym already reflects Shift, so it types itself whether or not the Shift bit
    // is set.
    k.virtualKey = static_cast<int>(keysym);
    k.character = static_cast<char>(keysym);
  } else {
    // A keysym can match either column. If it matches the shifted column it always types the
    // shifted character, so keysym '!' gives virtual key '1' and character '!'. Space is found
    // through its plain column.
    for (const DualKey& d : kDualKeys) {
      if (keysym == static_cast<unsigned char>(d.plain)) {
        k.virtualKey = d.vk;
        k.character = shift ? d.shifted : d.plain;
        break;
      }
      if (keysym == static_cast<unsigned char>(d.shifted)) {
        k.virtualKey = d.vk;
        k.character = d.shifted;
        break;
      }
    }
  }
  // Runs only for a recognised key. For example, Ctrl with keysym 'c' gives virtual key 'C' and
  // character 'C' - 'A' + 1 = 3. Return, BackSpace and Escape keep their own characters under
  // Ctrl.
  if (ctrl && k.virtualKey != 0) {
    // Ctrl with a letter types its control character; with anything else,
    // nothing.
    if (k.virtualKey >= 'A' && k.virtualKey <= 'Z')
      k.character = static_cast<char>(k.virtualKey - 'A' + 1);
    else if (k.virtualKey != VK_RETURN && k.virtualKey != VK_BACK && k.virtualKey != VK_ESCAPE)
      k.character = 0;
  }
  return k;
}

// Any single printable character other than space is its own keysym, so "q" returns 'q'. Longer
// names are looked up in the printable-name table, then in the non-printing table. An unknown name
// returns 0, and so does the empty name.
std::uint32_t KeysymFromName(std::string_view name) {
  if (name.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(name[0]);
    if (c > 0x20 && c < 0x7F) return c;
  }
  for (const NamedKeysym& n : kPrintableNames)
    if (name == n.name) return n.keysym;
  for (const NonPrintingKey& s : kNonPrintingKeys)
    if (name == s.name) return s.keysym;
  return 0;
}

}  // namespace kestrune::platform
