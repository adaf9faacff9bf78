// kestrune-keys end to end: actions in, the lines the calculator shows out.
#include "tools/kestrune-keys/driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "tools/actions/actions.h"

namespace kestrune::keys {
namespace {

// Everything before the first ": " is the label, so "dec: 15" gives "dec". With no ": " in the
// line, find returns npos and substr returns the whole line.
std::string LabelOf(const std::string& line) { return line.substr(0, line.find(": ")); }

// Lines of `output` whose label is `label`, in order.
std::vector<std::string> LinesLabelled(const std::vector<std::string>& output, const std::string& label) {
  std::vector<std::string> lines;
  for (const std::string& line : output) {
    if (LabelOf(line) == label) lines.push_back(line);
  }
  return lines;
}

// The name is both the printed parameter and the test's suffix, so it must be a valid identifier
// and unique within its instantiation.
struct KeysCase {
  const char* name;
  std::vector<std::string> actions;
  // Expected lines. Every label named here is checked in full: the output's
  // lines of that label must be exactly these, in order ("message: -" stands
  // for no message line at all). Labels not named are not checked.
  std::vector<std::string> expected;
};

// Found by argument-dependent lookup, this makes GoogleTest print a failing row by its name
// instead of its raw bytes.
void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

// Runs the whole action list once, then compares the output label by label. Lines are ordered only
// within a label, so expected lines of different labels may be listed in any order.
void ExpectLines(const KeysCase& c) {
  const Outcome outcome = RunActions(c.actions);
  // ASSERT returns from this helper on a failed run, so no line comparisons are made against an
  // errored outcome.
  ASSERT_EQ(outcome.exitCode, 0) << outcome.error;
  std::map<std::string, std::vector<std::string>> wanted;
  for (const std::string& line : c.expected) {
    std::vector<std::string>& lines = wanted[LabelOf(line)];
    // wanted[...] creates the label's entry even when "message: -" is skipped. That leaves an
    // empty vector, which demands that the output has no message lines at all.
    if (line != "message: -") lines.push_back(line);
  }
  for (const auto& [label, lines] : wanted) {
    EXPECT_EQ(LinesLabelled(outcome.lines, label), lines) << "label " << label;
  }
}

class KeysTable : public testing::TestWithParam<KeysCase> {};
TEST_P(KeysTable, ShowsTheExpectedLines) { ExpectLines(GetParam()); }
// Gives each row's name as the suffix of its test name.
std::string RowName(const testing::TestParamInfo<KeysCase>& info) { return info.param.name; }

// Keypad keys, each a click on its button; the panel follows every entry and result.
INSTANTIATE_TEST_SUITE_P(
    Keypad, KeysTable,
    testing::Values(
        KeysCase{"AddAndPanel",
                 {"1", "2", "+", "3", "="},
                 {"display: 15", "operator: =", "memory: ", "dec: 15", "hex: F", "oct: 17", "bin: 1111"}},
        KeysCase{"OperatorShownUntilNextKey", {"7", "x"}, {"display: ", "operator: x", "dec: 7"}},
        KeysCase{"Power", {"2", "x^N", "1", "0", "="}, {"display: 1024", "bin: 0100 0000 0000"}},
        KeysCase{"Hypotenuse", {"3", "HYP", "4", "="}, {"display: 5"}},
        KeysCase{"PercentThenEquals", {"2", "0", "0", "+", "1", "0", "%", "="}, {"display: 220"}},
        KeysCase{"PercentShown", {"2", "0", "0", "+", "1", "0", "%"}, {"display: 20"}},
        KeysCase{"PanelOfFraction",
                 {"1", "2", "3", "4", ".", "5"},
                 {"dec: 1234.5", "hex: 4D2.5", "oct: 2322.5", "bin: 0100 1101 0010.0101"}},
        KeysCase{"PanelOfLeadingZero",
                 {"0", ".", "0", "5"},
                 {"display: .05", "dec: 0.05", "hex: 0.05", "oct: 0.05", "bin: 0000.0000 0101"}},
        KeysCase{"PanelOfNegative", {"5", "+/-"}, {"display: -5", "dec: -5", "hex: -5", "bin: -0101"}},
        KeysCase{"MemoryAddAndRecall", {"5", "MS", "3", "M+", "MR"}, {"display: 8", "memory: M"}},
        KeysCase{"MemoryClear", {"5", "MS", "MC", "MR"}, {"display: 0", "memory: "}},
        KeysCase{"TenToTheMinusTwo", {"2", "+/-", "10^x"}, {"display: 0.01"}},
        KeysCase{"DivisionByZero", {"5", "/", "0", "="}, {"display: ** The output is out of range **            "}},
        KeysCase{"LockedAfterOutOfRange",
                 {"5", "/", "0", "=", "7"},
                 {"display: ** The output is out of range **            ", "operator: "}},
        KeysCase{"HexKeyCByItsFace", {"Hex", "keypad:C", "A"}, {"display: CA", "dec: 202"}},
        // 1/x raises the last of 19 binary ones: the carry runs over the point
        // into the whole part, and the reciprocal of about 1.0000029 shows 1.
        KeysCase{"FloatReciprocalCarriesIntoWholePart",
                 {"Float", "8", "Bin", "Sin", "Sec", "1/x"},
                 {"display: 1", "dec: 1", "bin: 0001"}},
        KeysCase{"LengthLimitBeeps",
                 {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", "4", "5", "6", "7", "8",
                  "9", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", "4", "5"},
                 {"display: 12345678901234567890123456789012", "beeps: 3"}}),
    RowName);

// Window controls, each a click on the control.
INSTANTIATE_TEST_SUITE_P(
    Controls, KeysTable,
    testing::Values(
        KeysCase{"Initial", {}, {"display: ", "dec: ", "bin: ", "checked: Deg Dec", "beeps: 0", "message: -"}},
        KeysCase{"BackSpace", {"1", "2", "3", "BS"}, {"display: 12", "dec: 12"}},
        KeysCase{"BackSpaceToEmpty", {"7", "BS"}, {"display: ", "dec: 0"}},
        KeysCase{"BackSpaceOnEmpty", {"BS"}, {"display: ", "dec: "}},
        KeysCase{"ClearEntryKeepsTheChain", {"1", "2", "+", "3", "CE", "4", "="}, {"display: 16"}},
        KeysCase{"ClearEntryMakesTheEntryZero", {"1", "2", "CE"}, {"display: ", "dec: 0"}},
        KeysCase{"Clear", {"1", "2", "+", "3", "C"}, {"display: ", "dec: 0", "operator: "}},
        KeysCase{"ClearUnlocks", {"5", "/", "0", "=", "C", "7"}, {"display: 7"}},
        KeysCase{"Rad", {"Rad"}, {"checked: Rad Dec"}}, KeysCase{"RadThenDeg", {"Rad", "Deg"}, {"checked: Deg Dec"}},
        KeysCase{"DegWhileChecked", {"Deg"}, {"checked: Dec"}},
        KeysCase{"HexShowsTheValue", {"2", "5", "5", "Hex"}, {"display: FF", "checked: Deg Hex"}},
        KeysCase{"BinThenDec", {"2", "5", "5", "Bin", "Dec"}, {"display: 255", "checked: Deg Dec"}},
        KeysCase{"Oct", {"6", "4", "Oct"}, {"display: 100", "checked: Deg Oct"}},
        KeysCase{"FloatClearsButKeepsMemoryAndBase",
                 {"5", "MS", "Hex", "7", "+", "8", "Float"},
                 {"display: ", "memory: M", "checked: Float Deg Hex", "dec: 0"}},
        KeysCase{"FloatArithmetic", {"Float", "2", "+", "3", "="}, {"display: 5"}},
        KeysCase{"FloatEntryNotLost",
                 {"Float", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1",
                  "2",     "3", "4", "5", "6", "7", "8", "9", "+", "1", "="},
                 {"display: 1234567890123456790"}},
        KeysCase{"FloatLeadingZerosOnThePanel", {"Float", "0", ".", "0", "5"}, {"display: .05", "bin: 0000.0000 0101"}},
        KeysCase{"Arc", {"Arc"}, {"checked: Arc Deg Dec"}}, KeysCase{"ArcOff", {"Arc", "Arc"}, {"checked: Deg Dec"}}),
    RowName);

// Message lines show the box's title, " | ", then its text, with each line break written as a
// backslash followed by n, which the C++ literal spells as \\n.
const std::string kInfoLine =
    "message: DLL CALCULATOR |                                       Most of the functions are self "
    "explanatory.\\n\\nThere Are Three Two Step Functions.\\n(1). X**n  Enter the base number click the "
    "X**n button enter the exponent click =.\\n(2). HYP  Enter the X number click the HYP button enter "
    "the Y number click =.\\n(3). %  Enter the first number click the X button enter the second number "
    "click %.\\nOr Enter the first number click the +,-,x or div button enter the % number click % "
    "click =.";

// Menu commands and the clipboard.
INSTANTIATE_TEST_SUITE_P(
    Menu, KeysTable,
    testing::Values(KeysCase{"Copy", {"1", "2", "3", "sel:0:2", "Copy"}, {"display: 123", "clipboard: 12"}},
                    KeysCase{"CopyBackwardsSelection", {"1", "2", "3", "sel:3:1", "Copy"}, {"clipboard: 23"}},
                    KeysCase{"CutClears", {"1", "2", "3", "sel:1:3", "Cut"}, {"display: ", "dec: 0", "clipboard: 23"}},
                    KeysCase{"Paste", {"Hex", "clip:ff", "Paste"}, {"display: FF", "dec: 255", "message: -"}},
                    KeysCase{"PasteRefused",
                             {"1", "clip:1.5", "Paste"},
                             {"display: ",
                              "message: DLL CALCULATOR | Your Paste Selection Is Out Of\\nRange For The "
                              "Base Setting!",
                              "clipboard: 1.5"}},
                    KeysCase{"PasteOctalRefusesNine",
                             {"Oct", "clip:18", "Paste"},
                             {"display: ",
                              "message: DLL CALCULATOR | Your Paste Selection Is Out Of\\nRange For The "
                              "Base Setting!"}},
                    KeysCase{"Info", {"Info"}, {kInfoLine}},
                    KeysCase{"About",
                             {"About", "4"},
                             {"display: 4",
                              "message: About The Calculator | This calculator program was written entirely in "
                              "assembler that takes advantage of the new Windows 98 user interface.\\nAny comments, "
                              "send to: kestrune@example.org\\n \\nWrite your next Windows program in ASSEMBLER. "
                              "\\nIf I can do it anyone can.\\nOK"}},
                    KeysCase{"CloseEndsTheRun", {"1", "Close", "2"}, {"display: 1", "dec: 1"}}),
    RowName);

// The keyboard: through the message loop, its accelerators and the display.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, KeysTable,
    testing::Values(
        KeysCase{"TypedLikeTheKeypad", {"type:12.5", "key:Return"}, {"display: 12.5"}},
        KeysCase{"TypedSum", {"type:12.5+3="}, {"display: 15.5"}},
        KeysCase{"ShiftEightMultiplies", {"type:6*7="}, {"display: 42"}},
        KeysCase{"PadKeys", {"7", "key:KP_Multiply", "6", "key:KP_Enter"}, {"display: 42"}},
        KeysCase{"PadAddAndSubtract",
                 {"key:KP_9", "key:KP_Add", "key:KP_1", "key:KP_Subtract", "key:KP_3", "key:Return"},
                 {"display: 7"}},
        KeysCase{"SemicolonMultipliesSlashDivides", {"type:8;3/4="}, {"display: 6"}},
        KeysCase{"BackSpaceKey", {"1", "2", "3", "key:BackSpace"}, {"display: 12"}},
        KeysCase{"BackSpaceKeyWithDisplayFocused", {"1", "2", "3", "display", "key:BackSpace"}, {"display: 12"}},
        KeysCase{"TypedOnceAfterClickIntoDisplay", {"display", "type:5"}, {"display: 5"}},
        KeysCase{"ShiftLetterOnceInHex", {"Hex", "type:A"}, {"display: A"}},
        KeysCase{"LettersIgnoredInDecimal", {"type:12ab"}, {"display: 12"}},
        KeysCase{"CtrlCCopiesOnly", {"Hex", "A", "B", "sel:0:2", "key:Ctrl+c"}, {"display: AB", "clipboard: AB"}},
        KeysCase{"CtrlVPastes", {"clip:42", "key:Ctrl+v"}, {"display: 42"}},
        KeysCase{"CtrlXCuts", {"4", "2", "sel:0:1", "key:Ctrl+x"}, {"display: ", "clipboard: 4"}},
        KeysCase{"ShiftedDigitEntersNothing", {"key:Shift+8"}, {"display: ", "operator: x"}},
        KeysCase{"KeyOverASelectionClearsThenActsOnce", {"1", "2", "sel:0:2", "type:7"}, {"display: 7", "dec: 7"}},
        KeysCase{
            "PadKeyOverASelectionClearsThenActsOnce", {"1", "2", "sel:0:2", "key:KP_7"}, {"display: 7", "dec: 7"}}),
    RowName);

// Output order is fixed: the nine state lines, then the message lines in the order they arose,
// then the clipboard, for 12 lines here. Pasting "zz" in Hex is refused, which puts the refusal
// message before the Info text.
TEST(KeysOutput, EveryLineInItsOrder) {
  const Outcome outcome = RunActions({"Hex", "F", "MS", "clip:zz", "Paste", "Info"});
  ASSERT_EQ(outcome.exitCode, 0);
  ASSERT_EQ(outcome.lines.size(), 12u);
  const std::vector<std::string> head(outcome.lines.begin(), outcome.lines.begin() + 9);
  EXPECT_EQ(head, (std::vector<std::string>{"display: ", "operator: ", "memory: M", "dec: 0", "hex: 0", "oct: 0",
                                            "bin: 0000", "checked: Deg Hex", "beeps: 0"}));
  EXPECT_EQ(outcome.lines[9], "message: DLL CALCULATOR | Your Paste Selection Is Out Of\\nRange For The Base Setting!");
  EXPECT_EQ(outcome.lines[10], kInfoLine);
  EXPECT_EQ(outcome.lines[11], "clipboard: zz");
}

// Each of these actions is malformed: not a button, a bad key name, an empty key, a selection with
// one index or a non-number, a face outside the keypad, or a control character typed. The whole
// run is rejected with exit code 2, one error text and no lines, so even the valid "1" before it
// produces no output.
TEST(KeysActions, UnknownActionsRunNothing) {
  for (const char* action :
       {"7x", "Sinus", "key:NoSuchKey", "down:NoSuchKey", "up:", "sel:1", "sel:a:2", "keypad:G", "type:\x01", "c"}) {
    const Outcome outcome = RunActions({"1", action, "2"});
    EXPECT_EQ(outcome.exitCode, 2) << action;
    EXPECT_EQ(outcome.error, std::string("kestrune-keys: unknown action '") + action + "'\n");
    EXPECT_TRUE(outcome.lines.empty()) << action;
  }
}

// A session fed one action at a time shows after each action what a run of
// the actions so far shows: a message box answered, the clipboard set by
// another program, a typed key, a selection, a base switch, float mode.
TEST(KeysSession, EachStepShowsWhatTheRunOfItsPrefixShows) {
  // Covers each kind named above: a refused or accepted paste of another program's clipboard, a
  // selection, typed keys, the Return key, memory, a base switch and float mode.
  const std::vector<std::string> actions = {"1",       "2",       "+",          "clip:7q", "Paste", "3",
                                            "sel:0:1", "type:4*", "key:Return", "MS",      "Hex",   "F",
                                            "Float",   "1",       "/",          "3",       "=",     "Bin"};
  // An empty run gives the lines of a newly started calculator, and each session must start from
  // these.
  const std::vector<std::string> initial = RunActions({}).lines;
  std::vector<std::vector<std::string>> stepped;
  {
    // The block ends the session before the prefix runs below start.
    Session session;
    EXPECT_EQ(session.Lines(), initial);
    for (const std::string& action : actions) {
      const Outcome outcome = session.Step(action);
      ASSERT_EQ(outcome.exitCode, 0) << action;
      // The lines Step returns must be the same as what Lines reports right after it.
      EXPECT_EQ(outcome.lines, session.Lines());
      stepped.push_back(outcome.lines);
    }
  }
  // Step n must match a separate run of the first n actions. For example, n = 5 runs "1", "2",
  // "+", "clip:7q", "Paste" and must equal the fifth stepped output.
  for (std::size_t n = 1; n <= actions.size(); ++n) {
    const Outcome whole = RunActions(std::vector<std::string>(actions.begin(), actions.begin() + n));
    EXPECT_EQ(stepped[n - 1], whole.lines) << "after " << actions[n - 1] << " (action " << n << ")";
  }
}

// A new session does not see the first session's stored memory. An unknown action returns 2 and
// leaves the state as it was. After Close, later steps report the lines from the moment of
// closing.
TEST(KeysSession, StartsFromTheInitialStateAndStopsAtClose) {
  const std::vector<std::string> initial = RunActions({}).lines;
  {
    Session first;
    first.Step("5");
    first.Step("MS");
  }
  {
    Session second;
    EXPECT_EQ(second.Lines(), initial);
    EXPECT_EQ(second.Step("7x").exitCode, 2);
    EXPECT_EQ(second.Lines(), initial);
    second.Step("8");
    const std::vector<std::string> beforeClose = second.Lines();
    EXPECT_EQ(second.Step("Close").lines, beforeClose);
    EXPECT_EQ(second.Step("9").lines, beforeClose);
  }
}

// The program itself: output on stdout, the error on stderr, the exit status.
struct ProgramRun {
  // Stays -1 when popen fails or the program did not exit normally.
  int status = -1;
  std::string out;
};

ProgramRun RunProgram(const std::string& arguments) {
  ProgramRun run;
  // 2>&1 sends stderr into the same pipe, so error text lands in out. KESTRUNE_KEYS_PROGRAM must
  // expand to a string naming the program when this file is compiled.
  const std::string command = std::string(KESTRUNE_KEYS_PROGRAM) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  const int status = pclose(pipe);
  // pclose returns a wait status. Only a normal exit yields a code, and a program killed by a
  // signal is recorded as -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// 2^10 gives 1024, which is 400 in hex, 2000 in octal and three groups of four bits. A run with no
// messages and no clipboard action prints only the nine state lines, each ending in a newline.
TEST(KeysProgram, PrintsTheLines) {
  const ProgramRun run = RunProgram("2 x^N 1 0 =");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "display: 1024\noperator: =\nmemory: \ndec: 1024\nhex: 400\noct: 2000\n"
            "bin: 0100 0000 0000\nchecked: Deg Dec\nbeeps: 0\n");
}

// On an unknown action, the error line is the only output and no state lines are printed.
TEST(KeysProgram, UnknownActionExitsWithTwo) {
  const ProgramRun run = RunProgram("1 + foo 2");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "kestrune-keys: unknown action 'foo'\n");
}

// `count` actions drawn from every kind of the contract but Close.
std::vector<std::string> RandomActions(std::mt19937& random, int count) {
  // Fixed actions, picked with equal chance in the default branch below. Close is left out so the
  // window stays open for the whole run.
  static const std::vector<std::string> pool = {"0",
                                   "1",
                                   "2",
                                   "3",
                                   "4",
                                   "5",
                                   "6",
                                   "7",
                                   "8",
                                   "9",
                                   "A",
                                   "B",
                                   "D",
                                   "E",
                                   "F",
                                   "keypad:C",
                                   ".",
                                   "+/-",
                                   "+",
                                   "-",
                                   "x",
                                   "/",
                                   "=",
                                   "sqrt",
                                   "%",
                                   "x^2",
                                   "MC",
                                   "MR",
                                   "MS",
                                   "M+",
                                   "M-",
                                   "HYP",
                                   "1/x",
                                   "x^N",
                                   "pi",
                                   "Sin",
                                   "Cos",
                                   "Tan",
                                   "Csc",
                                   "Sec",
                                   "Cot",
                                   "Log",
                                   "2^x",
                                   "10^x",
                                   "e^x",
                                   "BS",
                                   "CE",
                                   "C",
                                   "Deg",
                                   "Rad",
                                   "Dec",
                                   "Hex",
                                   "Oct",
                                   "Bin",
                                   "Float",
                                   "Arc",
                                   "display",
                                   "Cut",
                                   "Copy",
                                   "Paste",
                                   "Info",
                                   "About",
                                   "key:Return",
                                   "key:BackSpace",
                                   "key:KP_Add",
                                   "key:KP_Divide",
                                   "key:Ctrl+c",
                                   "key:Ctrl+v",
                                   "key:Ctrl+x",
                                   "key:Shift+8",
                                   "key:semicolon",
                                   "key:period",
                                   "key:a",
                                   "key:Escape",
                                   "middle",
                                   "down:Shift_L",
                                   "up:Shift_L",
                                   "down:a",
                                   "up:a",
                                   "down:5",
                                   "up:5"};
  const std::string typeable = "0123456789abcdefABCDEF.+-*/=;xX ";
  // Uniform in [0, n - 1]; n must be at least 1, because n - 1 wraps around for 0.
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  std::vector<std::string> actions;
  for (int i = 0; i < count; ++i) {
    // Cases 0 to 3 each come up 1 time in 10, and the pool 6 times in 10. Typed text has 1 to 8
    // characters. Clipboard and primary text has 0 to 39, so empty texts occur. Selection ends run
    // 0 to 39 each, so they may be reversed or past the display's length.
    switch (pick(10)) {
      case 0: {
        std::string text;
        for (std::size_t n = 1 + pick(8); n > 0; --n) text += typeable[pick(typeable.size())];
        actions.push_back("type:" + text);
        break;
      }
      case 1: {
        std::string text;
        for (std::size_t n = pick(40); n > 0; --n) text += typeable[pick(typeable.size())];
        actions.push_back("clip:" + text);
        break;
      }
      case 2:
        actions.push_back("sel:" + std::to_string(pick(40)) + ":" + std::to_string(pick(40)));
        break;
      case 3: {
        std::string text;
        for (std::size_t n = pick(40); n > 0; --n) text += typeable[pick(typeable.size())];
        actions.push_back("primary:" + text);
        break;
      }
      default:
        actions.push_back(pool[pick(pool.size())]);
    }
  }
  return actions;
}

// 10,000 actions: the run ends normally and shows its lines in order (the
// sanitizer build checks the rest).
TEST(KeysRandom, TenThousandActions) {
  // std::mt19937 is fully specified by the standard, so a fixed seed gives the same 10,000 actions
  // on every run and platform.
  std::mt19937 random(20260101);
  const Outcome outcome = RunActions(RandomActions(random, 10000));
  ASSERT_EQ(outcome.exitCode, 0) << outcome.error;
  const char* labels[] = {"display", "operator", "memory", "dec", "hex", "oct", "bin", "checked", "beeps"};
  // Whatever the actions were, the first nine lines are the state lines in their fixed order.
  ASSERT_GE(outcome.lines.size(), std::size(labels));
  for (std::size_t i = 0; i < std::size(labels); ++i) EXPECT_EQ(LabelOf(outcome.lines[i]), labels[i]);
  // Then the messages, the clipboard and the primary selection, each of the
  // last two at most once.
  std::string tail;
  for (std::size_t i = std::size(labels); i < outcome.lines.size(); ++i) {
    const std::string label = LabelOf(outcome.lines[i]);
    tail += label == "message" ? "m" : label == "clipboard" ? "c" : label == "primary" ? "p" : "?";
  }
  // Strips the leading message lines. find_first_not_of gives npos when every line is a message,
  // and min clamps it to the size, which leaves rest empty. For example, "mmcp" leaves "cp", which
  // passes, while "mcm" leaves "cm", which fails.
  const std::string rest = tail.substr(std::min(tail.find_first_not_of('m'), tail.size()));
  EXPECT_TRUE(rest.empty() || rest == "c" || rest == "p" || rest == "cp") << tail;
}

// A run starts from the calculator the first run made, put back; it shows
// what a run on a calculator made afresh shows, whatever the run before it
// left (modes, memory, clipboard, a held key, a message box, a closed window).
TEST(KeysRandom, AKeptCalculatorRunsAsANewOne) {
  // Uses its own fixed seed, so these 150 pairs of runs repeat exactly.
  std::mt19937 random(20261213);
  for (int i = 0; i < 150; ++i) {
    // Between 1 and 40 actions are drawn for each run.
    std::vector<std::string> before = RandomActions(random, 1 + static_cast<int>(random() % 40));
    // Iterations 0, 10, 20 and so on end with Close, so 15 of the 150 leave a closed window
    // behind.
    if (i % 10 == 0) before.push_back("Close");
    const std::vector<std::string> actions = RandomActions(random, 1 + static_cast<int>(random() % 40));
    // Forgetting first makes the fresh run build a calculator anew. The before run and then the
    // kept run reuse the calculator it leaves behind.
    actions::ForgetOpenedCalculator();
    const Outcome fresh = RunActions(actions);
    ASSERT_EQ(RunActions(before).exitCode, 0);
    const Outcome kept = RunActions(actions);
    // The fresh run's exit code is checked only now, after all three runs, and then its lines are
    // compared with the kept run's.
    ASSERT_EQ(fresh.exitCode, 0) << fresh.error;
    ASSERT_EQ(kept.lines, fresh.lines) << "after " << testing::PrintToString(before) << "\nthe actions "
                                       << testing::PrintToString(actions);
  }
}

}  // namespace
}  // namespace kestrune::keys
