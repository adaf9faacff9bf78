// calc-bench: the time of each keypad command of the whole calculator, run
// on the headless backend.
//
// The calculator's window is made by RunCalculator as in a real start; the
// benchmarks run from inside its message loop (the loop's first wait for
// input), so every command goes the road of a click: WM_COMMAND with the
// command id to a keypad host, whose procedure is KeypadProc, and from there
// the frame, the command, the display and the base panel's redraw.
//
// Each benchmark puts the calculator into the state its key is meant to meet
// (the keys before it, outside the timing) and then times the one key.
// Goals: every keypad command under 20 us, the worst cases under 100 us.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/state.h"
#include "engine/state.h"
#include "platform/headless/headless.h"
#include "resources/resources.h"
#include "window/window.h"

namespace kestrune {
namespace {

namespace k = kestrune;

// The keypad host of the row that holds `command`.
HWND HostOf(Word command) {
  for (std::size_t row = 0; row < k::kKeypadRowCount; ++row) {
    for (std::size_t column = 0; column < k::kKeysPerRow; ++column) {
      if (static_cast<Word>(k::kKeypadCommands[row][column]) == command) return k::Wnd.KeypadHosts[row];
    }
  }
  return k::Wnd.KeypadHosts[0];
}

void Press(Word command) { k::KeypadProc(HostOf(command), WM_COMMAND, static_cast<WPARAM>(command), 0); }

// A click on a control of the main window: its WM_COMMAND to the main window.
void Control(int id, HWND control) {
  SendMessageA(k::CoreWnd.MainWindow, WM_COMMAND, static_cast<WPARAM>(id), static_cast<LPARAM>(control));
}

void Clear() { Control(k::kClearId, k::Wnd.ClearButton); }

void SetBase(Word base) {
  switch (base) {
    case 16:
      Control(k::kHexId, k::Wnd.HexRadio);
      break;
    case 8:
      Control(k::kOctId, k::Wnd.OctRadio);
      break;
    case 2:
      Control(k::kBinId, k::Wnd.BinRadio);
      break;
    default:
      Control(k::kDecId, k::Wnd.DecRadio);
      break;
  }
}

// Keys of a number text: digits, "." and a leading "-" (as +/- after the digits).
void Enter(const std::string& text) {
  bool negative = false;
  for (char c : text) {
    if (c == '-') {
      negative = true;
    } else if (c == '.') {
      Press(k::CmdPoint);
    } else {
      const Word value = static_cast<Word>(c <= '9' ? c - '0' : c - 'A' + 10);
      Press(k::CmdDigit0 + value);
    }
  }
  if (negative) Press(k::CmdSign);
}

std::string Shown() {
  char text[256] = {};
  SendMessageA(k::CoreWnd.DisplayEdit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

// A benchmark whose key did not do what it should is reported as an error.
void Check(benchmark::State& state, const std::string& expected) {
  const std::string shown = Shown();
  if (shown != expected) state.SkipWithError(("display '" + shown + "', not '" + expected + "'").c_str());
}

// Starts each timed key from the same state: base, clear, then `setup`; the
// display after the last key must be `expected`.
template <typename Setup>
void TimeKey(benchmark::State& state, Word base, Word key, Setup setup, const std::string& expected) {
  for (auto _ : state) {
    state.PauseTiming();
    SetBase(base);
    Clear();
    setup();
    state.ResumeTiming();
    Press(key);
  }
  Check(state, expected);
  SetBase(10);
  Clear();
}

// ---------------------------------------------------------------------------
// Digit entry.

void BM_Digit(benchmark::State& state) {
  const Word base = static_cast<Word>(state.range(0));
  const Word key = k::CmdDigit0 + static_cast<Word>(state.range(1));
  const char face = "0123456789ABCDEF"[state.range(1)];
  TimeKey(
      state, base, key, [] { Enter("1.1"); }, std::string("1.1") + face);
}
BENCHMARK(BM_Digit)
    ->ArgNames({"base", "digit"})
    ->Args({10, 0})
    ->Args({10, 5})
    ->Args({10, 9})
    ->Args({16, 10})
    ->Args({16, 15})
    ->Args({8, 7})
    ->Args({2, 1});

// The 34th character of a long entry (the limit check), and the 35th (cut with a beep).
void BM_DigitAtLimit(benchmark::State& state) {
  const std::string before(static_cast<std::size_t>(state.range(0)), '7');
  TimeKey(
      state, 10, k::CmdDigit0 + 7, [&] { Enter(before); }, std::string(34, '7'));
}
BENCHMARK(BM_DigitAtLimit)->ArgName("length")->Arg(33)->Arg(34);

void BM_Point(benchmark::State& state) {
  TimeKey(
      state, 10, k::CmdPoint, [] { Enter("12345"); }, "12345.");
}
BENCHMARK(BM_Point);

void BM_Sign(benchmark::State& state) {
  TimeKey(
      state, 10, k::CmdSign, [] { Enter("12345.678"); }, "-12345.678");
}
BENCHMARK(BM_Sign);

// ---------------------------------------------------------------------------
// Operators and =, with the operator of the key pending on two numbers with
// fractions (the key carries out the chain).

const Word kOperators[] = {k::CmdAdd, k::CmdSubtract, k::CmdMultiply, k::CmdDivide};

void BM_OperatorChain(benchmark::State& state) {
  const Word op = kOperators[state.range(0)];
  TimeKey(
      state, 10, op,
      [op] {
        Enter("123456.789");
        Press(op);
        Enter("987.65");
      },
      "");
}
BENCHMARK(BM_OperatorChain)->ArgName("op+-x/")->DenseRange(0, 3);

void BM_Equals(benchmark::State& state) {
  const Word op = kOperators[state.range(0)];
  const char* const results[] = {"124444.439", "122469.139", "121932097.65585", "125.0005457398876120083"};
  TimeKey(
      state, 10, k::CmdEquals,
      [op] {
        Enter("123456.789");
        Press(op);
        Enter("987.65");
      },
      results[state.range(0)]);
}
BENCHMARK(BM_Equals)->ArgName("op+-x/")->DenseRange(0, 3);

// = on whole numbers in base 16 (the word multiplication and division).
void BM_EqualsHexWhole(benchmark::State& state) {
  const Word op = kOperators[state.range(0)];
  const char* const results[] = {"FEDCBA9876FFFFFF", "FEDCBA9875A86421", "AB0A755555555555618CF0",
                                 "17BC2F9E40B.1B8C2CF5B7090751E77"};
  TimeKey(
      state, 16, k::CmdEquals,
      [op] {
        Enter("FEDCBA9876543210");
        Press(op);
        Enter("ABCDEF");
      },
      results[state.range(0)]);
}
BENCHMARK(BM_EqualsHexWhole)->ArgName("op+-x/")->DenseRange(0, 3);

// ---------------------------------------------------------------------------
// The other operator keys.

void BM_Percent(benchmark::State& state) {
  TimeKey(
      state, 10, k::CmdPercent,
      [] {
        Enter("200");
        Press(k::CmdAdd);
        Enter("12.5");
      },
      "25");
}
BENCHMARK(BM_Percent);

void BM_Square(benchmark::State& state) {
  TimeKey(
      state, 10, k::CmdSquare, [] { Enter("123.456"); }, "15241.383936");
}
BENCHMARK(BM_Square);

void BM_Reciprocal(benchmark::State& state) {
  TimeKey(
      state, 10, k::CmdReciprocal, [] { Enter("7"); }, "0.1428571428571428572");
}
BENCHMARK(BM_Reciprocal);

void BM_PowerKey(benchmark::State& state) {
  TimeKey(
      state, 10, k::CmdPower, [] { Enter("3"); }, "");
}
BENCHMARK(BM_PowerKey);

void BM_PowerEquals(benchmark::State& state) {
  TimeKey(
      state, 10, k::CmdEquals,
      [] {
        Enter("3");
        Press(k::CmdPower);
        Enter("40");
      },
      "12157665459056928801");
}
BENCHMARK(BM_PowerEquals);

void BM_HypKey(benchmark::State& state) {
  TimeKey(
      state, 10, k::CmdHyp, [] { Enter("3"); }, "");
}
BENCHMARK(BM_HypKey);

void BM_HypEquals(benchmark::State& state) {
  TimeKey(
      state, 10, k::CmdEquals,
      [] {
        Enter("3");
        Press(k::CmdHyp);
        Enter("4");
      },
      "5");
}
BENCHMARK(BM_HypEquals);

// ---------------------------------------------------------------------------
// Memory keys, with the memory in use and an entry.

const Word kMemoryKeys[] = {k::CmdMemoryClear, k::CmdMemoryRecall, k::CmdMemoryStore, k::CmdMemoryAdd,
                            k::CmdMemorySubtract};

void BM_Memory(benchmark::State& state) {
  const Word key = kMemoryKeys[state.range(0)];
  const char* const results[] = {"3.25", "12.5", "", "", ""};
  TimeKey(
      state, 10, key,
      [] {
        Enter("12.5");
        Press(k::CmdMemoryStore);
        Enter("3.25");
      },
      results[state.range(0)]);
}
BENCHMARK(BM_Memory)->ArgName("MC,MR,MS,M+,M-")->DenseRange(0, 4);

// ---------------------------------------------------------------------------
// Scientific functions, in degrees and (for the inverse ones) with Arc.

const Word kFunctions[] = {k::CmdSqrt, k::CmdPi,  k::CmdSin, k::CmdCos,    k::CmdTan,    k::CmdCsc,
                           k::CmdSec,  k::CmdCot, k::CmdLog, k::CmdTwoToX, k::CmdTenToX, k::CmdEToX};

void BM_Function(benchmark::State& state) {
  const Word key = kFunctions[state.range(0)];
  const char* const results[] = {"0.7071067811865475243", "3.141592653589793238",    "0.0087265354984022860",
                                 "0.9999619230641710413", "0.0087268677907871436",   "114.5930134797580164304",
                                 "1.0000380783857372088", "114.5886501289373006901", "-0.3010299956639811952",
                                 "1.4142135623730950487", "3.1622776601683793317",   "1.6487212707001281467"};
  TimeKey(
      state, 10, key, [] { Enter("0.5"); }, results[state.range(0)]);
}
BENCHMARK(BM_Function)->ArgName("sqrt,pi,Sin,Cos,Tan,Csc,Sec,Cot,Log,2^x,10^x,e^x")->DenseRange(0, 11);

void BM_ArcFunction(benchmark::State& state) {
  const Word key = kFunctions[state.range(0)];
  SendMessageA(k::Wnd.ArcCheck, BM_SETCHECK, BST_CHECKED, 0);
  Control(k::kArcId, k::Wnd.ArcCheck);
  const char* const results[] = {"29.9999999999568968903", "59.9999999999137937807", "26.5650511770398214742", "", "",
                                 "63.4349488228308691951"};
  const std::string outOfRange = k::kOutOfRangeText;
  const std::size_t i = static_cast<std::size_t>(state.range(0) - 2);
  TimeKey(
      state, 10, key, [] { Enter("0.5"); }, i == 3 || i == 4 ? outOfRange : std::string(results[i]));
  SendMessageA(k::Wnd.ArcCheck, BM_SETCHECK, BST_UNCHECKED, 0);
  Control(k::kArcId, k::Wnd.ArcCheck);
}
BENCHMARK(BM_ArcFunction)->ArgName("Sin..Cot")->DenseRange(2, 7);

// ---------------------------------------------------------------------------
// A base switch with the panel redraw: Dec and Hex radio buttons in turn,
// with a value that has a fraction.

void BaseSwitches(benchmark::State& state, bool redrawPanel) {
  Clear();
  Enter("1234567.8125");
  bool hex = false;
  for (auto _ : state) {
    hex = !hex;
    SetBase(hex ? 16 : 10);
    if (redrawPanel) k::RedrawBasePanel();
  }
  Check(state, hex ? "12D687.1FBD" : "1234567.8125");
  SetBase(10);
  Clear();
}

// The radio button's command alone (the display rewritten in the new base).
void BM_BaseSwitch(benchmark::State& state) { BaseSwitches(state, false); }
BENCHMARK(BM_BaseSwitch);

// The switch and a redraw of the panel after it.
void BM_BaseSwitchWithPanel(benchmark::State& state) { BaseSwitches(state, true); }
BENCHMARK(BM_BaseSwitchWithPanel);

// ---------------------------------------------------------------------------
// Worst cases.

// x^N with the largest exponent: 1 and 3 to the power 4294967295 (the latter
// out of range).
void BM_WorstPower(benchmark::State& state) {
  const std::string base = std::to_string(state.range(0));
  TimeKey(
      state, 10, k::CmdEquals,
      [&] {
        Enter(base);
        Press(k::CmdPower);
        Enter("4294967295");
      },
      state.range(0) == 1 ? std::string("1") : std::string(k::kOutOfRangeText));
}
BENCHMARK(BM_WorstPower)->ArgName("x")->Arg(1)->Arg(3);

// A 32-digit dividend by a 19-digit divisor in base 2: 19 fraction digits.
void BM_WorstBinaryDivision(benchmark::State& state) {
  TimeKey(
      state, 2, k::CmdEquals,
      [] {
        Enter("11111111111111111111111111111111");
        Press(k::CmdDivide);
        Enter("1011011011011011011");
      },
      "10110011001100.11010000001010001");
}
BENCHMARK(BM_WorstBinaryDivision);

// The same with fractions on both sides (the joined digits, the point moved).
void BM_WorstBinaryFractionDivision(benchmark::State& state) {
  TimeKey(
      state, 2, k::CmdEquals,
      [] {
        Enter("1.1111111111111111111111111111111");
        Press(k::CmdDivide);
        Enter("0.10110110110110111");
      },
      "10.1100110011001100011");
}
BENCHMARK(BM_WorstBinaryFractionDivision);

// A full 128-bit value (32 hexadecimal digits, every bit set) made by a
// multiplication in base 16, then the panel redrawn: 128 binary digits.
void SetFullValue() {
  SetBase(16);
  Clear();
  Enter("FFFFFFFFFFFFFFFFFFFFFFFFFFFF");
  Press(k::CmdMultiply);
  Enter("10000");
  Press(k::CmdEquals);
  Press(k::CmdAdd);
  Enter("FFFF");
  Press(k::CmdEquals);
}

void BM_WorstPanel128Bits(benchmark::State& state) {
  SetFullValue();
  for (auto _ : state) k::RedrawBasePanel();
  Check(state, std::string(32, 'F'));
  SetBase(10);
  Clear();
}
BENCHMARK(BM_WorstPanel128Bits);

// The key that shows it: = on the multiplication, with the panel.
void BM_WorstEquals128Bits(benchmark::State& state) {
  TimeKey(
      state, 16, k::CmdEquals,
      [] {
        Enter("FFFFFFFFFFFFFFFFFFFFFFFFFFFF");
        Press(k::CmdMultiply);
        Enter("10000");
      },
      "FFFFFFFFFFFFFFFFFFFFFFFFFFFF0000");
}
BENCHMARK(BM_WorstEquals128Bits);

// A paste of 34 digits checked and entered.
void BM_PasteCheck(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Clear();
    SendMessageA(k::CoreWnd.DisplayEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("1234567890123456789012345678901234"));
    state.ResumeTiming();
    Press(k::PasteCheckCommand);
  }
  Check(state, "1234567890123456789012345678901234");
  Clear();
}
BENCHMARK(BM_PasteCheck);

}  // namespace
}  // namespace kestrune

int main(int argc, char** argv) {
  namespace k = kestrune;
  using namespace kestrune;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  k::ResetState();
  k::headless::Start();
  const HINSTANCE module = k::RegisterCalculatorResources();
  bool ran = false;
  k::headless::SetIdleHandler([&]() -> bool {
    if (!ran && IsWindow(k::CoreWnd.MainWindow)) {
      ran = true;
      // A check that the road works before anything is timed: 12 + 3 =.
      Enter("12");
      Press(k::CmdAdd);
      Enter("3");
      Press(k::CmdEquals);
      char shown[64] = {};
      SendMessageA(k::CoreWnd.DisplayEdit, WM_GETTEXT, sizeof shown, reinterpret_cast<LPARAM>(shown));
      if (std::string(shown) != "15") {
        std::fprintf(stderr, "calc-bench: 12 + 3 = shows '%s'\n", shown);
        std::exit(1);
      }
      Clear();
      benchmark::RunSpecifiedBenchmarks();
    }
    return false;
  });
  k::RunCalculator(module, HINSTANCE{}, "", SW_SHOWNORMAL);
  k::headless::SetIdleHandler(nullptr);
  if (!ran) {
    std::fprintf(stderr, "calc-bench: the calculator window did not come up\n");
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
