// Drawing kept with a window, text functions, and the key table.
#include <cstring>

#include "platform/resource.h"
#include "platform_fixture.h"

namespace kestrune::platformtest {
namespace {

using platform::DrawOp;

TEST_F(LayerTest, DrawingThroughADeviceContextIsKeptWithTheWindow) {
  HWND panel = Child("BUTTON", "", BS_GROUPBOX, 4, 18, 161, 196, 55);
  // The lambda repaints the panel much as a paint routine would: fill the inner area, draw a
  // label, then draw the value in its own font. It runs twice with different values.
  auto redraw = [&](const char* value) {
    HDC dc = GetDC(panel);
    RECT r;
    GetClientRect(panel, &r);
    // The inset leaves the group box frame alone; the extra 10 at the top keeps clear of the
    // frame's caption line.
    r.left += 2;
    r.top += 10;
    r.right -= 2;
    r.bottom -= 2;
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    SetBkColor(dc, GetSysColor(COLOR_MENU));
    SetTextColor(dc, RGB(0, 0, 255));
    TextOutA(dc, 64, 10, "Dec", 3);
    HFONT font = CreateFontA(14, 8, 0, 0, 500, 0, 0, 0, OEM_CHARSET, 0, 0, 0, FF_MODERN, "Courier New");
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, 0);
    RECT line{4, 24, 159, 36};
    DrawTextA(dc, value, -1, &line, DT_SINGLELINE);
    // The previous font is selected back before the created one is deleted, so the DC never holds
    // a deleted font.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(panel, dc);
  };
  redraw("1234.5");
  redraw("255");
  // The second fill covered the first drawing: only the second is kept.
  EXPECT_EQ(platform::RetainedTexts(panel), (std::vector<std::string>{"Dec", "255"}));
  const platform::DrawList kept = platform::RetainedDrawing(panel);
  const DrawOp& value = kept.back();
  EXPECT_EQ(value.kind, DrawOp::Kind::Text);
  EXPECT_EQ(value.font.face, "Courier New");
  EXPECT_EQ(value.font.height, 14);
  EXPECT_EQ(value.font.width, 8);
  EXPECT_EQ(value.colour, (platform::Rgb{0, 0, 0}));
  // DT_SINGLELINE clips to the rectangle, so the kept clip equals `line`.
  EXPECT_EQ(value.clip, (platform::Rect{4, 24, 159, 36}));  // DT_SINGLELINE clips to the rectangle
  // The list ends with the value text, so the "Dec" label sits three entries from the end and its
  // opaque background fill sits four from the end.
  EXPECT_EQ(kept[kept.size() - 3].text, "Dec");
  EXPECT_EQ(kept[kept.size() - 3].colour, (platform::Rgb{0, 0, 255}));
  EXPECT_EQ(kept[kept.size() - 4].colour, (platform::Rgb{192, 192, 192}));  // opaque background
  // What the window shows includes the kept drawing, moved to the window's place.
  bool shown = false;
  for (const DrawOp& op : platform::ComposeTop(platform::TopIdOf(main_)))
    if (op.kind == DrawOp::Kind::Text && op.text == "255") {
      shown = true;
      // The panel's x of 4 plus the line rectangle's left of 4 gives 8 in top-level coordinates.
      EXPECT_EQ(op.rect.left, 4 + 4);
    }
  EXPECT_TRUE(shown);
}

TEST_F(LayerTest, StaleDrawingHandlesAreNoOps) {
  // The DC is released at once, so every call below uses a stale handle.
  HDC dc = GetDC(main_);
  ReleaseDC(main_, dc);
  RECT r{0, 0, 10, 10};
  // The brush argument follows the system-colour convention of COLOR_BTNFACE + 1. The call fails
  // because of the released DC, not because of the brush.
  EXPECT_EQ(FillRect(dc, &r, HBRUSH(COLOR_BTNFACE + 1)), 0);
  EXPECT_FALSE(TextOutA(dc, 0, 0, "x", 1));
  EXPECT_EQ(DrawTextA(dc, "x", 1, &r, DT_SINGLELINE), 0);
  HBRUSH brush = CreateSolidBrush(0);
  EXPECT_TRUE(DeleteObject(brush));
  // A second DeleteObject on the same handle fails, so handles are not reused within this check.
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_TRUE(platform::RetainedDrawing(main_).empty());
}

TEST(TextFunctions, CopyWithLimitAlwaysTerminates) {
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  // The count includes the terminator: 5 copies "1234" and writes NUL at index 4, leaving index 5
  // as '#'.
  lstrcpynA(buffer, "123456789", 5);
  EXPECT_STREQ(buffer, "1234");
  EXPECT_EQ(buffer[5], '#');
  lstrcpynA(buffer, "12", 5);
  EXPECT_STREQ(buffer, "12");
  std::memset(buffer, '#', sizeof buffer);
  // A count of 1 has room for the terminator only. A count of 0 writes nothing at all.
  lstrcpynA(buffer, "abc", 1);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], '#');
  lstrcpynA(buffer, "abc", 0);
  EXPECT_EQ(buffer[1], '#');
  EXPECT_EQ(lstrlenA(nullptr), 0);
  EXPECT_EQ(lstrcmpiA("abc", "ABC"), 0);
  EXPECT_LT(lstrcmpiA("abc", "abd"), 0);
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, "Kestrune.DLL", -1, "kestrune.dll", -1), CSTR_EQUAL);
  // "ab" is a prefix of "abc", so it sorts first even though case and locale flags are 0.
  EXPECT_EQ(CompareStringA(0, 0, "ab", 2, "abc", 3), CSTR_LESS_THAN);
}

struct FormatCase {
  const char* name;
  const char* format;
  // Held as 32 bits. 0xFFFFFFFF prints as -1 under %d and as 4294967295 under %u.
  std::uint32_t value;
  const char* expected;
};

class Wsprintf : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Wsprintf, FormatsThirtyTwoBitValues) {
  char buffer[64];
  const int n = wsprintfA(buffer, GetParam().format, GetParam().value);
  EXPECT_STREQ(buffer, GetParam().expected);
  // The return value counts the characters written, without the terminator.
  EXPECT_EQ(n, static_cast<int>(std::strlen(GetParam().expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Wsprintf,
    ::testing::Values(FormatCase{"DigitDecimal", "%lu", 7, "7"}, FormatCase{"DigitHex", "%lX", 12, "C"},
                      FormatCase{"LowerHex", "%x", 255, "ff"}, FormatCase{"Signed", "%d", 0xFFFFFFFFu, "-1"},
                      FormatCase{"Unsigned", "%u", 0xFFFFFFFFu, "4294967295"},
                      FormatCase{"ZeroPadded", "%04X", 0xA, "000A"}, FormatCase{"Percent", "100%% %u", 5, "100% 5"}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
  const char* name;
  const char* keysym;
  // Modifier bits such as platform::kShift and platform::kControl. character 0 means the key
  // produces no character.
  unsigned modifiers;
  int vk;
  char character;
};

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, MapsKeysymsToKeysAndCharacters) {
  const KeyCase& c = GetParam();
  const std::uint32_t keysym = platform::KeysymFromName(c.keysym);
  // KeysymFromName returns 0 for unknown names, so stopping here keeps KeyFromKeysym from being
  // tested with 0.
  ASSERT_NE(keysym, 0u);
  const platform::KeyInfo k = platform::KeyFromKeysym(keysym, c.modifiers);
  EXPECT_EQ(k.virtualKey, c.vk);
  // The virtual key stays the unshifted key while the character follows the modifiers. For
  // example, Shift+8 gives vk '8' and '*', and Control+c gives vk 'C' and character 3.
  EXPECT_EQ(k.character, c.character);
}

INSTANTIATE_TEST_SUITE_P(
    Us, KeyTable,
    ::testing::Values(
        KeyCase{"Digit", "7", 0, '7', '7'}, KeyCase{"ShiftedDigit", "8", platform::kShift, '8', '*'},
        KeyCase{"AsteriskKeysym", "asterisk", platform::kShift, '8', '*'},
        KeyCase{"PadDigit", "KP_3", 0, VK_NUMPAD0 + 3, '3'}, KeyCase{"PadDecimal", "KP_Decimal", 0, VK_DECIMAL, '.'},
        KeyCase{"PadAdd", "KP_Add", 0, VK_ADD, '+'}, KeyCase{"PadSubtract", "KP_Subtract", 0, VK_SUBTRACT, '-'},
        KeyCase{"PadMultiply", "KP_Multiply", 0, VK_MULTIPLY, '*'},
        KeyCase{"PadDivide", "KP_Divide", 0, VK_DIVIDE, '/'}, KeyCase{"PadEnter", "KP_Enter", 0, VK_RETURN, '\r'},
        KeyCase{"Return", "Return", 0, VK_RETURN, '\r'}, KeyCase{"BackSpace", "BackSpace", 0, VK_BACK, 8},
        KeyCase{"Semicolon", "semicolon", 0, VK_OEM_1, ';'}, KeyCase{"Slash", "slash", 0, VK_OEM_2, '/'},
        KeyCase{"Period", "period", 0, VK_OEM_PERIOD, '.'}, KeyCase{"Minus", "minus", 0, VK_OEM_MINUS, '-'},
        KeyCase{"Equal", "equal", 0, VK_OEM_PLUS, '='},
        KeyCase{"PlusKeysym", "plus", platform::kShift, VK_OEM_PLUS, '+'}, KeyCase{"LowerLetter", "a", 0, 'A', 'a'},
        KeyCase{"ShiftedLetter", "a", platform::kShift, 'A', 'A'},
        KeyCase{"UpperKeysym", "A", platform::kShift, 'A', 'A'},
        KeyCase{"ControlLetter", "c", platform::kControl, 'C', 3}, KeyCase{"Control", "Control_L", 0, VK_CONTROL, 0},
        KeyCase{"Shift", "Shift_R", 0, VK_SHIFT, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyTable, UnknownNamesAreRefused) {
  EXPECT_EQ(platform::KeysymFromName("NoSuchKey"), 0u);
  // An unmapped keysym gives virtual key 0.
  EXPECT_EQ(platform::KeyFromKeysym(0x12345, 0).virtualKey, 0);
  headless::Start();
  EXPECT_FALSE(headless::Key("NoSuchKey"));
  // A refused key name queues no input at all.
  EXPECT_EQ(headless::PendingInput(), 0u);
}

TEST_F(LayerTest, XpmTransparencyShowsTheButtonFaceAndIsMarked) {
  // The XPM header gives width 3, height 2, 3 colours and 1 character per pixel; the space
  // character maps to None, which is transparent.
  const char* const clear[] = {"3 2 3 1", "  c None", "k c #000000", ". c #C0C0C0", "k k", ". .", nullptr};
  const platform::Image withClear = platform::ImageFromXpm(clear);
  // The button face and the body grey are one colour: only the marks tell a
  // transparent pixel from a grey one.
  EXPECT_EQ(withClear.pixels, (std::vector<std::uint32_t>{0, 0xC0C0C0, 0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0}));
  EXPECT_EQ(withClear.opaque, (std::vector<std::uint8_t>{1, 0, 1, 1, 0, 1}));
  const char* const solid[] = {"2 1 1 1", "k c #000000", "kk", nullptr};
  const platform::Image allShown = platform::ImageFromXpm(solid);
  EXPECT_EQ(allShown.pixels.size(), 2u);
  // An image with no None colour leaves opaque empty rather than filled with ones.
  EXPECT_TRUE(allShown.opaque.empty());
}

}  // namespace
}  // namespace kestrune::platformtest
