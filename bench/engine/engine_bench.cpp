// Times of the exact number engine: parsing, formatting, each exact operation
// (with its alignment, as the keys run it) and IntegerPower with the largest
// word as exponent.
//
//   build/bin/engine-bench
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/exact.h"
#include "numtext/numtext.h"
#include "numtext/state.h"

namespace {

using namespace kestrune;

// Every benchmark starts here, so each one parses and formats in its own base with nothing left
// over from the one before it.
void Fresh(Word base) {
  ResetNumTextState();
  Engine.CurrentBase = base;
}

// Parses `text` in the current base and returns the record that ParseNumberText leaves in
// CurrentValue. FormatNumber also runs, which leaves the engine as it is after a typed entry.
NumberRecord Read(const char* text) {
  std::strcpy(NumText.ParseText, text);
  ParseNumberText();
  FormatNumber();
  return Engine.CurrentValue;
}

void BM_Parse(benchmark::State& state) {
  Fresh(10);
  const char* text = "-1234567890123456.7890123456789";
  for (auto _ : state) {
    // The text is copied in again on every pass, so each pass parses the same input, as a key
    // would.
    std::strcpy(NumText.ParseText, text);
    ParseNumberText();
    benchmark::DoNotOptimize(Engine.CurrentValue);
  }
}
BENCHMARK(BM_Parse);

void BM_Format(benchmark::State& state) {
  Fresh(10);
  const NumberRecord v = Read("-1234567890123456.7890123456789");
  for (auto _ : state) {
    // CurrentValue is put back on every pass, so each FormatNumber starts from the same record.
    Engine.CurrentValue = v;
    FormatNumber();
    benchmark::DoNotOptimize(NumText.DisplayText);
  }
}
BENCHMARK(BM_Format);

// One operation on two read operands and its result written as text, as the
// keys run it; the operands put back each time.
template <ExactStatus (*Operation)()>
void RunOperation(benchmark::State& state, Word base, const char* a, const char* b, Word op, bool align) {
  Fresh(base);
  const NumberRecord first = Read(a);
  const NumberRecord second = Read(b);
  for (auto _ : state) {
    Engine.OperandValue = first;
    Engine.CurrentValue = second;
    // The PendingOp codes used here are 1 for ExactAdd, 2 for ExactSubtract, 3 for ExactMultiply
    // and 4 for ExactDivide. The IntegerPower runs pass 0 and skip the alignment.
    Engine.PendingOp = op;
    if (align) AlignOperands();
    // Only a result with kFits status is formatted. An out-of-range pass times the operation
    // alone.
    if (Operation() == ExactStatus::kFits) FormatNumber();
    benchmark::DoNotOptimize(NumText.DisplayText);
  }
  // The flag is read once, after the last pass, and labels the whole benchmark, for example 3 to
  // the power 4294967295.
  if (Engine.OutOfRange == 1) state.SetLabel("out of range");
}

void BM_ExactAdd(benchmark::State& state) { RunOperation<ExactAdd>(state, 10, "5712.662", "937.658", 1, true); }
BENCHMARK(BM_ExactAdd);

void BM_ExactAddMixedSigns(benchmark::State& state) {
  RunOperation<ExactAdd>(state, 10, "5712.662", "-37.658", 1, true);
}
BENCHMARK(BM_ExactAddMixedSigns);

void BM_ExactSubtractBorrow(benchmark::State& state) { RunOperation<ExactSubtract>(state, 10, "5.1", "4.95", 2, true); }
BENCHMARK(BM_ExactSubtractBorrow);

void BM_ExactMultiplyWhole(benchmark::State& state) {
  RunOperation<ExactMultiply>(state, 10, "9999999999999999999", "9999999999999999", 3, true);
}
BENCHMARK(BM_ExactMultiplyWhole);

void BM_ExactMultiplyFractions(benchmark::State& state) {
  RunOperation<ExactMultiply>(state, 10, "123456789.123456789", "-0.000123456789", 3, true);
}
BENCHMARK(BM_ExactMultiplyFractions);

// The product of a 24-digit integer part and 1.5.
void BM_ExactMultiplyCapped(benchmark::State& state) {
  RunOperation<ExactMultiply>(state, 10, "123456789012345678901234.5", "1.5", 3, true);
}
BENCHMARK(BM_ExactMultiplyCapped);

void BM_ExactDivideWhole(benchmark::State& state) { RunOperation<ExactDivide>(state, 10, "22", "7", 4, true); }
BENCHMARK(BM_ExactDivideWhole);

void BM_ExactDivideFractions(benchmark::State& state) { RunOperation<ExactDivide>(state, 10, "0.1", "3", 4, true); }
BENCHMARK(BM_ExactDivideFractions);

// The divisor's joined digits, 6655688829, are ten wide.
void BM_ExactDivideWideJoinedDivisor(benchmark::State& state) {
  RunOperation<ExactDivide>(state, 10, "100", "665568.8829", 4, true);
}
BENCHMARK(BM_ExactDivideWideJoinedDivisor);

void BM_ExactDivideBase2(benchmark::State& state) { RunOperation<ExactDivide>(state, 2, "1", "11", 4, true); }
BENCHMARK(BM_ExactDivideBase2);

// The exponent 4294967295 is the largest 32-bit word.
void BM_IntegerPowerLargestWordOfOne(benchmark::State& state) {
  RunOperation<IntegerPower>(state, 10, "1", "4294967295", 0, false);
}
BENCHMARK(BM_IntegerPowerLargestWordOfOne);

void BM_IntegerPowerLargestWordOfMinusOne(benchmark::State& state) {
  RunOperation<IntegerPower>(state, 10, "-1", "4294967295", 0, false);
}
BENCHMARK(BM_IntegerPowerLargestWordOfMinusOne);

void BM_IntegerPowerLargestWordOfThree(benchmark::State& state) {
  RunOperation<IntegerPower>(state, 10, "3", "4294967295", 0, false);
}
BENCHMARK(BM_IntegerPowerLargestWordOfThree);

void BM_IntegerPowerTwoTo127(benchmark::State& state) { RunOperation<IntegerPower>(state, 10, "2", "127", 0, false); }
BENCHMARK(BM_IntegerPowerTwoTo127);

// A negative exponent: 3 to the power -7, which is 1/2187.
void BM_IntegerPowerReciprocal(benchmark::State& state) { RunOperation<IntegerPower>(state, 10, "3", "-7", 0, false); }
BENCHMARK(BM_IntegerPowerReciprocal);

}  // namespace

// Google Benchmark's macro supplies main.
BENCHMARK_MAIN();
