// The whole calculator against its reference model (tests/support/model.h):
// random sequences of keypad keys, window controls and pastes, weighted so
// that features meet (memory with a pending operation, the point after CE
// or MR, a two-step function then an operator, float mode after MS, a base
// switch and back, paste), fed one action at a time to the calculator
// (through the key driver's Session, the road of a user's clicks) and to the
// model. After every action the display, the operator and memory indicators
// and the panel's four lines must agree.
//
// A disagreement prints the actions up to it (the shortest failing prefix),
// a shorter sequence that still disagrees when one is found by dropping
// actions, and the command that replays it step by step.
//
//   KESTRUNE_MODEL_CASES=1000000   the number of sequences (a few thousand by
//                                  default, fewer under the sanitizers)
//   KESTRUNE_MODEL_SEED=7          another seed
//   KESTRUNE_MODEL_REPLAY="2 x^N 3 + 1 ="
//                                  one sequence, each step shown
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/environment.h"
#include "tests/support/model.h"
#include "tests/support/model_lines.h"
#include "tools/kestrune-keys/driver.h"

namespace {

using kestrune::model::Calculator;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultCases = 1000;
#else
constexpr int kDefaultCases = 3000;
#endif

using kestrune::model::CalculatorLines;
using kestrune::model::Differences;
using kestrune::model::kLabels;
using kestrune::model::Lines;

Lines ModelLines(const Calculator& model) { return kestrune::model::ModelLines(model.Show()); }

std::string Joined(const std::vector<std::string>& actions, std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count && i < actions.size(); ++i) s += (i ? " " : "") + actions[i];
  return s;
}

// Runs `actions` on a fresh calculator and a fresh model. Returns the number
// of actions up to and including the first disagreement, or 0 when they agree
// throughout (or until the model meets a known fault of the calculator, which
// `fault` then names); `what` gets the differing lines.
std::size_t FirstDisagreement(const std::vector<std::string>& actions, std::string* what = nullptr,
                              std::string* fault = nullptr) {
  kestrune::keys::Session session;
  Calculator model;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const kestrune::keys::Outcome outcome = session.Step(actions[i]);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.error;
    EXPECT_TRUE(model.Press(actions[i])) << "the model does not know " << actions[i];
    if (!model.KnownFault().empty()) {
      if (fault) *fault = model.KnownFault();
      return 0;
    }
    const std::string differences = Differences(CalculatorLines(outcome.lines), ModelLines(model));
    if (!differences.empty()) {
      if (what) *what = differences;
      return i + 1;
    }
  }
  return 0;
}

// A shorter sequence that still disagrees: actions dropped one at a time
// while a disagreement remains, each time cut after the first disagreement.
std::vector<std::string> Shortened(std::vector<std::string> actions) {
  int tries = 0;
  for (std::size_t i = 0; i < actions.size() && tries < 400; ++tries) {
    std::vector<std::string> candidate = actions;
    candidate.erase(candidate.begin() + static_cast<long>(i));
    if (const std::size_t at = FirstDisagreement(candidate)) {
      candidate.resize(at);
      actions = candidate;
      i = std::min(i, actions.size());
    } else {
      ++i;
    }
  }
  return actions;
}

// ---------------------------------------------------------------------------
// Random sequences.

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : rng_(seed) {}

  std::vector<std::string> Sequence() {
    base_ = 10;
    std::vector<std::string> actions;
    const std::size_t moves = 1 + Pick(rng_() % 3 ? 16 : 40);
    for (std::size_t m = 0; m < moves; ++m) Move(actions);
    return actions;
  }

 private:
  std::size_t Pick(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }
  bool Chance(int percent) { return static_cast<int>(Pick(100)) < percent; }
  template <std::size_t N>
  const char* OneOf(const char* const (&pool)[N]) {
    return pool[Pick(N)];
  }

  std::string DigitKey(unsigned digit) {
    const char c = "0123456789ABCDEF"[digit];
    return c == 'C' ? "keypad:C" : std::string(1, c);
  }

  // A digit of the base: any, the highest, or a zero.
  std::string Digit(int style) {
    switch (style) {
      case 0:
        return DigitKey(static_cast<unsigned>(Pick(base_)));
      case 1:
        return DigitKey(Chance(75) ? base_ - 1 : static_cast<unsigned>(Pick(base_)));
      default:
        return DigitKey(Chance(60) ? 0 : static_cast<unsigned>(Pick(base_)));
    }
  }

  // A number keyed in: mostly short, now and then up to the display's limits.
  void Number(std::vector<std::string>& actions) {
    const int style = static_cast<int>(Pick(3));
    const std::size_t length = Chance(80) ? 1 + Pick(5) : 1 + Pick(36);
    const bool point = Chance(35);
    const std::size_t pointAt = Pick(length + 1);
    for (std::size_t i = 0; i < length; ++i) {
      if (point && i == pointAt) actions.push_back(".");
      actions.push_back(Digit(style));
    }
    if (Chance(12)) actions.push_back("+/-");
  }

  std::string PasteText() {
    static const char kCharacters[] = "0123456789abcdefABCDEF01.-* x";
    std::string text;
    const std::size_t length = Chance(85) ? Pick(8) : Pick(40);
    for (std::size_t i = 0; i < length; ++i) {
      text += Chance(85) ? "0123456789ABCDEF"[Pick(base_)] : kCharacters[Pick(sizeof kCharacters - 1)];
    }
    return text;
  }

  void Move(std::vector<std::string>& actions) {
    static const char* const kOperators[] = {"+", "-", "x", "/"};
    static const char* const kMemory[] = {"MS", "MS", "MR", "MR", "M+", "M+", "M-", "MC"};
    static const char* const kTwoStep[] = {"x^N", "HYP"};
    static const char* const kOneStep[] = {"%", "%", "x^2", "1/x", "+/-", "pi"};
    // Digits the base does not have (8 and 9 typed in base 8, pi's digits in
    // bases 2 and 8) are read by the parser as it reads any digit, but the
    // model does not say what arithmetic on them gives: they are not keyed.
    static const char* const kScientific[] = {"Sin", "Cos",  "Tan", "Csc",  "Sec", "Cot",
                                              "Log", "sqrt", "2^x", "10^x", "e^x"};
    static const char* const kEdit[] = {"BS", "BS", "CE", "C", "."};
    static const char* const kModes[] = {"Deg", "Rad", "Arc"};
    static const char* const kBases[] = {"Dec", "Hex", "Oct", "Bin"};
    static const unsigned kBaseValues[] = {10, 16, 8, 2};
    const std::size_t roll = Pick(100);
    if (roll < 30) {
      Number(actions);
    } else if (roll < 44) {
      actions.push_back(OneOf(kOperators));
    } else if (roll < 52) {
      actions.push_back("=");
    } else if (roll < 62) {
      actions.push_back(OneOf(kMemory));
    } else if (roll < 67) {
      actions.push_back(OneOf(kTwoStep));
    } else if (roll < 73) {
      const std::string key = OneOf(kOneStep);
      if (key != "pi" || base_ == 10 || base_ == 16) actions.push_back(key);
    } else if (roll < 77) {
      actions.push_back(OneOf(kScientific));
    } else if (roll < 84) {
      actions.push_back(OneOf(kEdit));
    } else if (roll < 90) {
      const std::size_t b = Pick(4);
      actions.push_back(kBases[b]);
      base_ = kBaseValues[b];
      // Now and then straight back, or on through another base.
      if (Chance(30)) {
        const std::size_t c = Pick(4);
        actions.push_back(kBases[c]);
        base_ = kBaseValues[c];
      }
    } else if (roll < 93) {
      actions.push_back("Float");
    } else if (roll < 95) {
      actions.push_back(OneOf(kModes));
    } else if (roll < 98) {
      actions.push_back("clip:" + PasteText());
      actions.push_back("Paste");
    } else {
      // A digit key the base does not have (but not 8 or 9 in base 8, which
      // are entered: see below).
      const unsigned digit = static_cast<unsigned>(Pick(16));
      if (!(base_ == 8 && digit >= 8)) actions.push_back(DigitKey(digit));
    }
  }

  std::mt19937_64 rng_;
  unsigned base_ = 10;
};

// How often the sequences bring features together, so that a change of the
// generator that stops doing so is seen.
struct Meetings {
  int memoryWithPending = 0;  // a memory key while an operator waits
  int pointAfterClear = 0;    // the point right after CE or MR
  int twoStepThenOperator = 0;
  int floatAfterStore = 0;  // the Floating Point box after MS
  int switchAndBack = 0;    // a base switch, then back to the base before it
  int pastes = 0;

  void Count(const std::vector<std::string>& actions) {
    auto is = [](const std::string& a, std::initializer_list<const char*> names) {
      for (const char* n : names) {
        if (a == n) return true;
      }
      return false;
    };
    bool pending = false, twoStep = false, stored = false;
    std::string base = "Dec", previous;
    for (std::size_t i = 0; i < actions.size(); ++i) {
      const std::string& a = actions[i];
      if (is(a, {"MS", "MR", "M+", "M-", "MC"}) && pending) ++memoryWithPending;
      if (a == "." && i > 0 && is(actions[i - 1], {"CE", "MR"})) ++pointAfterClear;
      if (is(a, {"+", "-", "x", "/"}) && twoStep) ++twoStepThenOperator;
      if (a == "Float" && stored) ++floatAfterStore;
      if (a == "Paste") ++pastes;
      if (is(a, {"Dec", "Hex", "Oct", "Bin"}) && a != base) {
        if (a == previous) ++switchAndBack;
        previous = base;
        base = a;
      }
      if (is(a, {"+", "-", "x", "/"})) pending = true;
      if (is(a, {"=", "C", "Float"})) pending = twoStep = false;
      if (is(a, {"x^N", "HYP"})) twoStep = true;
      if (a == "MS") stored = true;
    }
  }
};

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string a; in >> a;) out.push_back(a);
  return out;
}

TEST(ModelDifferential, CalculatorShowsWhatTheModelShowsAfterEveryAction) {
  if (const char* replay = std::getenv("KESTRUNE_MODEL_REPLAY")) {
    const std::vector<std::string> actions = Split(replay);
    kestrune::keys::Session session;
    Calculator model;
    int differing = 0;
    for (const std::string& action : actions) {
      const kestrune::keys::Outcome outcome = session.Step(action);
      ASSERT_EQ(outcome.exitCode, 0) << outcome.error;
      const std::string faultBefore = model.KnownFault();
      ASSERT_TRUE(model.Press(action)) << "the model does not know " << action;
      const Lines calculator = CalculatorLines(outcome.lines);
      const Lines expected = ModelLines(model);
      std::printf("%s\n", action.c_str());
      if (model.KnownFault() != faultBefore) {
        std::printf("  (a known fault of the calculator from here on: model-faults.md %s)\n",
                    model.KnownFault().c_str());
      }
      for (const char* label : kLabels) {
        const bool same = calculator.at(label) == expected.at(label);
        std::printf("  %s %-8s %s\n", same ? " " : "*", label, calculator.at(label).c_str());
        if (!same) std::printf("    %-8s model: %s\n", "", expected.at(label).c_str());
      }
      if (calculator != expected) ++differing;
    }
    EXPECT_EQ(differing, 0) << "actions after which the calculator and the model differ (marked *)";
    return;
  }

  const int cases = kestrune::testsupport::FromEnvironment("KESTRUNE_MODEL_CASES", kDefaultCases);
  const auto seed = static_cast<std::uint64_t>(kestrune::testsupport::FromEnvironment("KESTRUNE_MODEL_SEED", 9));
  const int show = kestrune::testsupport::FromEnvironment("KESTRUNE_MODEL_SHOW", 5);
  Generator generator(seed);
  Meetings met;
  int disagreements = 0;
  std::map<std::string, int> faults;  // sequences stopped at a known fault, by entry
  std::size_t actionCount = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < cases; ++i) {
    const std::vector<std::string> actions = generator.Sequence();
    actionCount += actions.size();
    met.Count(actions);
    std::string what;
    std::string fault;
    const std::size_t at = FirstDisagreement(actions, &what, &fault);
    if (!fault.empty()) ++faults[fault];
    if (at == 0) continue;
    ++disagreements;
    if (disagreements > show) continue;
    const std::vector<std::string> prefix(actions.begin(), actions.begin() + static_cast<long>(at));
    const std::vector<std::string> shorter = Shortened(prefix);
    std::string shorterWhat;
    FirstDisagreement(shorter, &shorterWhat);
    ADD_FAILURE() << "sequence " << i << " (seed " << seed << ") disagrees after action " << at << ":\n  "
                  << Joined(prefix, prefix.size()) << "\n"
                  << what << "  shortened to:\n  " << Joined(shorter, shorter.size()) << "\n"
                  << shorterWhat << "  replay: KESTRUNE_MODEL_REPLAY=\"" << Joined(shorter, shorter.size())
                  << "\" build/bin/model-differential-tests\n";
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::string stopped;
  for (const auto& [entry, count] : faults) stopped += " " + entry + ": " + std::to_string(count);
  std::printf("%d sequences (%zu actions) with seed %llu: %d disagreements, %.1f s%s%s\n", cases, actionCount,
              static_cast<unsigned long long>(seed), disagreements, seconds,
              stopped.empty() ? "" : "; stopped at known faults (model-faults.md)", stopped.c_str());
  std::printf(
      "met: a memory key with an operator pending %d, the point after CE or MR %d, x^N or HYP then an "
      "operator %d, Floating Point after MS %d, a base switch and back %d, pastes %d\n",
      met.memoryWithPending, met.pointAfterClear, met.twoStepThenOperator, met.floatAfterStore, met.switchAndBack,
      met.pastes);
  EXPECT_EQ(disagreements, 0);
  if (cases >= 1000) {
    EXPECT_GT(met.memoryWithPending, 0);
    EXPECT_GT(met.pointAfterClear, 0);
    EXPECT_GT(met.twoStepThenOperator, 0);
    EXPECT_GT(met.floatAfterStore, 0);
    EXPECT_GT(met.switchAndBack, 0);
    EXPECT_GT(met.pastes, 0);
  }
}

}  // namespace
