// Keys typed on the keyboard: the key map, the entry cuts on a release, and
// the display's selection, cut, copy and paste.
#include "core/core.h"
#include "core_test_support.h"

namespace kestrune::coretest {
namespace {

struct KeyMapRow {
  const char* name;
  WPARAM key;
  Word command;
};

class KeyMap : public ::testing::TestWithParam<KeyMapRow> {};

TEST_P(KeyMap, GivesTheCommand) { EXPECT_EQ(KeyMapCommand(GetParam().key), GetParam().command); }

INSTANTIATE_TEST_SUITE_P(
    Rows, KeyMap,
    ::testing::Values(KeyMapRow{"Zero", '0', CmdDigit0}, KeyMapRow{"Nine", '9', CmdDigit0 + 9},
                      KeyMapRow{"PadZero", VK_NUMPAD0, CmdDigit0}, KeyMapRow{"PadNine", VK_NUMPAD0 + 9, CmdDigit0 + 9},
                      KeyMapRow{"A", 'A', CmdDigit0 + 10}, KeyMapRow{"F", 'F', CmdDigitF}, KeyMapRow{"G", 'G', 0},
                      KeyMapRow{"PadPoint", VK_DECIMAL, CmdPoint}, KeyMapRow{"Period", VK_OEM_PERIOD, CmdPoint},
                      KeyMapRow{"PadAdd", VK_ADD, CmdAdd}, KeyMapRow{"PadSubtract", VK_SUBTRACT, CmdSubtract},
                      KeyMapRow{"Minus", VK_OEM_MINUS, CmdSubtract}, KeyMapRow{"PadMultiply", VK_MULTIPLY, CmdMultiply},
                      KeyMapRow{"Semicolon", VK_OEM_1, CmdMultiply}, KeyMapRow{"PadDivide", VK_DIVIDE, CmdDivide},
                      KeyMapRow{"Slash", VK_OEM_2, CmdDivide}, KeyMapRow{"Return", VK_RETURN, CmdEquals},
                      KeyMapRow{"EqualsKey", VK_OEM_PLUS, CmdEquals}, KeyMapRow{"Shift", VK_SHIFT, 0},
                      KeyMapRow{"Space", VK_SPACE, 0}, KeyMapRow{"Comma", VK_OEM_COMMA, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class KeyboardTable : public Table {};

TEST_P(KeyboardTable, Shows) { CheckRow(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Typing, KeyboardTable,
    ::testing::Values(
        Row{"SameAsTheKeypad", "type:12.5 key:Return", {{"display", "12.5"}, {"operator", "="}}},
        Row{"PlusAndEquals", "type:2+3=", {{"display", "5"}}}, Row{"StarMultiplies", "type:6*7=", {{"display", "42"}}},
        Row{"ShiftEightMultipliesWithoutADigit", "2 key:Shift+8 3 =", {{"display", "6"}}},
        Row{"MinusSubtracts", "type:9-4=", {{"display", "5"}}},
        Row{"SemicolonMultiplies", "2 key:semicolon 3 key:Return", {{"display", "6"}}},
        Row{"SlashDivides", "8 key:slash 2 key:Return", {{"display", "4"}}},
        Row{"PadKeys", "key:KP_7 key:KP_Add key:KP_2 key:KP_Multiply key:KP_3 key:KP_Enter", {{"display", "27"}}},
        Row{"PadPointAndDivide",
            "key:KP_1 key:KP_Decimal key:KP_5 key:KP_Divide key:KP_3 key:KP_Enter",
            {{"display", "0.5"}}},
        Row{"LettersOnlyInBase16", "type:1a", {{"display", "1"}}},
        Row{"LettersInBase16", "Hex type:1a", {{"display", "1A"}}},
        // Each key acts once: no character is inserted by the display itself.
        Row{"ShiftLetterInBase16OnEmpty", "Hex key:Shift+a", {{"display", "A"}}},
        Row{"CapitalsTyped", "Hex type:BEEF", {{"display", "BEEF"}}},
        Row{"AfterAClickIntoTheDisplay", "display type:5", {{"display", "5"}}},
        Row{"AfterAClickIntoTheDisplayTwice", "1 display type:23", {{"display", "123"}}},
        Row{"OtherCharactersAreNotInserted", "1 display type:,", {{"display", "1"}}},
        Row{"DeleteDoesNotEdit", "1 2 3 display key:Home key:Delete", {{"display", "123"}}},
        Row{"BackSpaceIsTheButton", "1 2 3 key:BackSpace", {{"display", "12"}}},
        Row{"KeysOnAnOutOfRangeDisplay", "5 / 0 = type:3=", {{"display", kOutOfRange}}}),
    RowName);

// Whichever of Shift and the key is let go first, the key gives its command
// once; a character (+, *) is the command, and the key's own release none.
INSTANTIATE_TEST_SUITE_P(
    ReleaseOrder, KeyboardTable,
    ::testing::Values(Row{"LetterAfterShift", "Hex down:Shift_L down:a up:a up:Shift_L", {{"display", "A"}}},
                      Row{"LetterBeforeShift", "Hex down:Shift_L down:a up:Shift_L up:a", {{"display", "A"}}},
                      Row{"LettersEitherWay",
                          "Hex down:Shift_L down:b up:Shift_L up:b down:Shift_L down:c up:c up:Shift_L",
                          {{"display", "BC"}}},
                      Row{"LetterBeforeShiftInBase10", "1 down:Shift_L down:a up:Shift_L up:a 2", {{"display", "12"}}},
                      Row{"StarBeforeShift", "2 down:Shift_L down:8 up:Shift_L up:8 3 =", {{"display", "6"}}},
                      Row{"PlusBeforeShift", "2 down:Shift_L down:equal up:Shift_L up:equal 3 =", {{"display", "5"}}},
                      Row{"ShiftAloneThenADigit", "1 down:Shift_L up:Shift_L type:2", {{"display", "12"}}},
                      // Both keys of a modifier down, one let go: it is still held.
                      Row{"ShiftStillHeldByTheOtherKey",
                          "5 down:Shift_L down:Shift_R up:Shift_L down:8 up:8 up:Shift_R 3 =",
                          {{"display", "15"}}},
                      Row{"CtrlStillHeldByTheOtherKey",
                          "clip:42 5 down:Control_L down:Control_R up:Control_L down:v up:v up:Control_R",
                          {{"display", "42"}}},
                      // Ctrl let go first: the chord's letter still gives no command,
                      // also when another key or a click comes before it is let go.
                      Row{"CopyWithCtrlLetGoFirst",
                          "Hex 1 2 sel:0:2 down:Control_L down:c up:Control_L up:c",
                          {{"display", "12"}, {"clipboard", "12"}}},
                      Row{"CopyWithCtrlLetGoBeforeAnotherKey",
                          "Hex 7 down:Control_L down:c up:Control_L down:1 up:c up:1",
                          {{"display", "71"}}},
                      Row{"CopyWithCtrlLetGoBeforeAClickIntoTheDisplay",
                          "Hex 7 down:Control_L down:c up:Control_L display up:c",
                          {{"display", "7"}}}),
    RowName);

// Keys rolled (the next pressed before the last is let go, as a quick typist
// does): every key acts once, in the order the keys are let go; a + or *
// typed while earlier keys are still down acts when the last of them is let
// go, or on its own release if that comes first.
INSTANTIATE_TEST_SUITE_P(
    RolledKeys, KeyboardTable,
    ::testing::Values(
        Row{"TwoDigits", "down:1 down:2 up:1 up:2", {{"display", "12"}}},
        Row{"ThreeDigitsHeldTogether", "1 down:2 down:3 down:4 up:2 up:3 up:4 5", {{"display", "12345"}}},
        Row{"LetGoInTheOtherOrder", "down:3 down:4 up:4 up:3", {{"display", "43"}}},
        Row{"DigitThenPadPlus", "down:1 down:KP_Add down:2 up:1 up:KP_Add up:2 key:KP_Enter", {{"display", "3"}}},
        Row{"DigitThenShiftedStar", "down:4 down:Shift_L down:8 up:4 up:8 up:Shift_L 3 =", {{"display", "12"}}},
        Row{"ShiftedStarThenDigit", "2 down:Shift_L down:8 down:3 up:8 up:Shift_L up:3 =", {{"display", "6"}}},
        Row{"ShiftedPlusAfterTheHeldDigit",
            "1 down:2 down:Shift_L down:equal up:2 up:equal up:Shift_L 3 =",
            {{"display", "15"}}},
        Row{"ShiftedPlusLetGoBeforeTheHeldDigit",
            "1 down:2 down:Shift_L down:equal up:equal up:2 up:Shift_L 3 =",
            {{"display", "24"}}},
        // The star acts when the 1 is let go, not after the 2 typed while
        // the star key is still down.
        Row{"ShiftedStarStillDownAcrossADigit",
            "6 down:1 down:Shift_L down:8 up:1 2 up:8 up:Shift_L =",
            {{"display", "122"}}},
        Row{"ShiftedStarWaitsForBothHeldDigits",
            "down:1 down:2 down:Shift_L down:8 up:1 3 up:2 4 up:8 up:Shift_L =",
            {{"display", "528"}}},
        // Two characters waiting act in the order they were typed, each as
        // soon as it may; a key's press repeated types two.
        Row{"TwoCharactersWaiting",
            "5 down:1 down:Shift_L down:8 down:equal up:1 up:8 up:equal up:Shift_L 3 =",
            {{"display", "2604"}}},
        Row{"TwoCharactersWaitingTheFirstLetGoFirst",
            "5 down:1 down:Shift_L down:8 down:equal up:8 up:1 up:equal up:Shift_L 3 =",
            {{"display", "8"}}},
        Row{"TheSecondCharacterWaitsForTheFirst",
            "5 down:1 down:Shift_L down:equal down:8 up:1 up:equal up:8 up:Shift_L 3 =",
            {{"display", "306"}}},
        Row{"RepeatedStarWaiting", "5 down:1 down:Shift_L down:8 down:8 up:1 up:8 up:Shift_L 3 =", {{"display", "7803"}}},
        // A key repeating long while another is held: every repeat counts,
        // and ten characters of two keys keep their order too.
        Row{"PlusRepeatedTwelveTimesWaiting",
            "down:1 down:Shift_L down:equal down:equal down:equal down:equal down:equal down:equal down:equal "
            "down:equal down:equal down:equal down:equal down:equal up:1 up:equal up:Shift_L 2 =",
            {{"display", "2050"}}},
        Row{"TenCharactersOfTwoKeysWaiting",
            "down:1 down:Shift_L down:8 down:equal down:8 down:equal down:8 down:equal down:8 down:equal down:8 "
            "down:equal up:1 up:8 up:equal up:Shift_L 3 =",
            {{"display", "1073741827"}}},
        Row{"RepeatedPlusAfterAStarWaiting",
            "down:9 down:Shift_L down:equal down:8 down:equal up:9 keypad:=",
            {{"display", "648"}}},
        // The pad's + and * act on their own release, wherever the press went
        // and whatever is held with them.
        Row{"PadPlusRolledOverDigits", "1 down:2 down:KP_Add up:2 down:3 up:3 up:KP_Add 4 =", {{"display", "127"}}},
        Row{"PadPlusAfterAClickIntoTheDisplay", "7 display down:KP_Add down:3 up:3 up:KP_Add 4 =", {{"display", "77"}}},
        Row{"PadPlusRepeatedActsOnce", "7 display down:KP_Add down:KP_Add up:KP_Add 2 =", {{"display", "9"}}},
        Row{"PadPlusWithCtrlRolled",
            "5 down:Control_L down:KP_Add down:2 up:2 up:KP_Add up:Control_L 3 =",
            {{"display", "55"}}},
        Row{"PadStarWithShiftRolled",
            "3 down:Shift_L down:KP_Multiply down:2 up:2 up:KP_Multiply up:Shift_L 4 =",
            {{"display", "128"}}},
        // The focus moved meanwhile (Back Space and a paste act on their
        // press, a control was clicked): the held key still acts on its release.
        Row{"DigitAcrossBackSpace", "1 2 down:3 down:BackSpace up:3 up:BackSpace", {{"display", "13"}}},
        Row{"PlusAcrossBackSpace",
            "1 2 down:KP_Add down:BackSpace up:KP_Add up:BackSpace 5 key:Return",
            {{"display", "6"}}},
        Row{"DigitAcrossPaste", "clip:9 1 down:2 down:Control_L down:v up:v up:Control_L up:2", {{"display", "92"}}},
        Row{"DigitAcrossAClickedControl", "1 2 down:3 Hex up:3", {{"display", "C3"}}},
        Row{"DigitLetGoWhileCtrlIsDown",
            "clip:7 1 2 down:3 down:Control_L down:v up:v up:3 up:Control_L 5",
            {{"display", "735"}}},
        // Ctrl is no accelerator with the keypad's + and *: they act as without it.
        Row{"CtrlWithKeypadPlus", "1 key:Ctrl+KP_Add 2 =", {{"display", "3"}}},
        Row{"CtrlWithKeypadStar", "1 + 4 key:Ctrl+KP_Multiply 2 =", {{"display", "10"}}},
        Row{"CtrlHeldAcrossKeypadStar",
            "1 down:Control_L down:KP_Multiply up:Control_L up:KP_Multiply 2 =",
            {{"display", "2"}}},
        // Shift held across two shifted keys: each is its character, as when
        // Shift is pressed for each.
        Row{"ShiftHeldAcrossTwoPluses",
            "1 down:Shift_L down:equal up:equal down:equal up:equal up:Shift_L 2 =",
            {{"display", "4"}}},
        Row{"ShiftHeldAcrossTwoStars",
            "1 2 down:Shift_L down:8 up:8 down:8 up:8 up:Shift_L 4 8 =",
            {{"display", "6912"}}},
        // A key whose character acted, pressed again alone, acts as itself.
        Row{"StarKeyAgainUnshifted", "down:Shift_L down:8 up:8 up:Shift_L 8", {{"display", "8"}}}),
    RowName);

INSTANTIATE_TEST_SUITE_P(
    Cuts, KeyboardTable,
    ::testing::Values(
        // With multiply pending the entry ends at 16 characters, with divide
        // pending or in float mode at 19, typed or clicked alike: a digit past
        // them is refused with a beep, and a longer number already shown
        // (pi's 20 characters) is never cut, by that digit or by any key.
        Row{"MultiplyRefusesTheSeventeenth",
            "2 x type:12345678901234567",
            {{"display", "1234567890123456"}, {"beeps", "1"}}},
        Row{"MultiplyKeepsPi", "2 x pi type:7", {{"display", "3.141592653589793238"}, {"beeps", "1"}}},
        Row{"DivideKeepsPi", "2 / pi type:7", {{"display", "3.141592653589793238"}, {"beeps", "1"}}},
        Row{"FloatKeepsPi", "Float pi type:7", {{"display", "3.141592653589793238"}, {"beeps", "1"}}},
        Row{"OtherKeysCutNothing", "2 x pi key:space", {{"display", "3.141592653589793238"}, {"beeps", "0"}}},
        Row{"FloatPointTypedOnAResult",
            "Float 2 sqrt type:. x^2",
            {{"display", "1.9999999999999999998"}, {"beeps", "0"}}},
        Row{"KeypadAlike", "2 x pi 7", {{"display", "3.141592653589793238"}, {"beeps", "1"}}}),
    RowName);

INSTANTIATE_TEST_SUITE_P(
    Clipboard, KeyboardTable,
    ::testing::Values(Row{"CopyLeavesTheDisplay", "1 2 3 sel:0:2 Copy", {{"display", "123"}, {"clipboard", "12"}}},
                      Row{"CutClears", "1 2 3 sel:0:2 Cut", {{"display", ""}, {"clipboard", "12"}}},
                      Row{"CutClearsThePending", "7 + 1 2 3 sel:0:2 Cut 4 =", {{"display", "4"}}},
                      // Ctrl+C copies; its release appends no C, also in base 16.
                      Row{"CtrlCInBase16", "Hex 1 2 sel:0:2 key:Ctrl+c", {{"display", "12"}, {"clipboard", "12"}}},
                      Row{"CtrlXCuts", "1 2 3 sel:1:3 key:Ctrl+x", {{"display", ""}, {"clipboard", "23"}}},
                      Row{"CtrlVPastes", "clip:42 key:Ctrl+v + 1 =", {{"display", "43"}}},
                      Row{"PasteClearsFirst", "9 + clip:5 Paste =", {{"display", "5"}, {"operator", "="}}},
                      Row{"PasteIsChecked", "Oct clip:19 key:Ctrl+v", {{"display", ""}}},
                      // A key pressed while the display holds a selection clears first.
                      Row{"KeyOnSelectionClears", "7 + 1 2 3 sel:0:3 type:5 =", {{"display", "5"}}}),
    RowName);

const std::string kPasteError = "DLL CALCULATOR | Your Paste Selection Is Out Of\\nRange For The Base Setting!";

// X's primary selection: the display's selection is offered to others, and a
// middle click pastes what is selected anywhere, through the paste check.
INSTANTIATE_TEST_SUITE_P(
    Primary, KeyboardTable,
    ::testing::Values(
        Row{"SelectingOffersIt",
            "1 2 3 sel:0:2",
            {{"display", "123"}, {"primary", "12"}, {"clipboard", "<no such line>"}}},
        Row{"MiddleClickPastes", "primary:42 middle + 1 =", {{"display", "43"}}},
        Row{"MiddleClickClearsFirst", "9 + primary:5 middle =", {{"display", "5"}, {"operator", "="}}},
        Row{"MiddleClickIsChecked", "Oct primary:19 middle", {{"display", ""}, {"message", kPasteError}}},
        Row{"MiddleClickLeavesTheClipboard", "clip:7 primary:5 middle", {{"display", "5"}, {"clipboard", "7"}}},
        Row{"OwnSelectionPastedAgain", "1 2 3 sel:1:3 middle + 1 =", {{"display", "24"}}},
        Row{"NothingSelectedPastesNothing", "1 2 middle", {{"display", ""}}}),
    RowName);

}  // namespace
}  // namespace kestrune::coretest
