// The reference model of the calculator: what the window shows after each
// action a user takes, stated key by key in model.cpp, independently of the
// calculator's own code.
//
//   Calculator model;
//   for (auto action : {"2", "x^N", "3", "+", "1", "="}) model.Press(action);
//   model.Show().display   // "9": the pending power is completed by +
//
// Actions are the key driver's names (tools/kestrune-keys/driver.h): the
// keypad keys (0 ... 9, A, B, D, E, F, keypad:C, ., +/-, + - x / =, sqrt, %,
// x^2, MC, MR, MS, M+, M-, HYP, 1/x, x^N, pi, Sin ... Cot, Log, 2^x, 10^x,
// e^x), the window controls (BS, CE, C, Deg, Rad, Arc, Float, Dec, Hex, Oct,
// Bin), clip:TEXT (the clipboard set by another program) and Paste.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/model_exact.h"
#include "tests/support/model_float.h"

namespace kestrune::model {

// What the window shows: the lines of the key driver with these labels.
struct Shown {
  std::string display;
  std::string operatorText;        // "+", "-", "x", "/", "=" or empty
  std::string memoryText;          // "M" or empty
  std::string dec, hex, oct, bin;  // the base panel; bin's lines joined by " / "
};

class Calculator {
 public:
  // Carries out `action`; false (and nothing done) for one the model does not
  // know.
  bool Press(std::string_view action);
  Shown Show() const { return shown_; }
  // Set when an action met a state where the calculator has a known fault
  // (an entry of /work/briefs/model-faults.md, "#N"): from then on the
  // calculator is not expected to show what the model shows.
  const std::string& KnownFault() const { return knownFault_; }

 private:
  // Keys.
  void Digit(char digit);
  void Point();
  void Sign();
  void Operator(int op);
  void Equals();
  void Percent();
  void Square();
  void Reciprocal();
  void TwoStep(bool power);
  void MemoryClear();
  void MemoryRecall();
  void MemoryStore();
  void MemoryAddOrSubtract(bool subtract);
  void Trigonometric(std::string_view key);
  void Function(std::string_view key);
  void Pi();
  // Window controls.
  void BackSpace();
  void ClearEntry();
  void ClearAll();
  void SwitchBase(unsigned base);
  void Paste();

  // Steps the keys share.
  void Append(const std::string& piece);
  void TakeFirst(const Record& first, Ext acc);
  void ApplyPending();
  void Evaluate();
  void FloatEvaluate();
  void CompleteTwoStep();
  void ShowResult(const Result& text);
  void ShowFloatResult(Ext value, bool keepDigits, bool reciprocal);
  bool WriteFloat(Ext value, bool keepDigits = false, bool reciprocal = false);
  void ReadEntry(const std::string& text);
  void TakeEntryTexts();
  void RedrawPanel();
  bool Locked() const { return !display_.empty() && display_[0] == '*'; }
  std::string Text(const Record& r) const { return Format(r, base_); }
  Record Held(const Record& r) const;
  Result AsEntry(const Record& r) const;

  // Modes.
  unsigned base_ = 10;
  bool floatMode_ = false;
  bool arc_ = false;
  bool radians_ = false;

  // The display, the master copy of the entry.
  std::string display_;
  std::string indicator_;

  // The entry in both forms: the exact value the display was last read as,
  // and its float.
  Record entry_;
  Ext x_ = 0;

  // The chain: its first operand in both forms, the pending operator (0
  // none, 1 +, 2 -, 3 x, 4 /), and the two-step functions.
  Record first_;
  Ext acc_ = 0;
  bool chain_ = false;  // first_ and acc_ hold a chain's first operand
  int op_ = 0;
  bool powerPending_ = false;
  bool hypPending_ = false;

  // The memory.
  Record memory_;
  Ext floatMemory_ = 0;
  bool memoryInUse_ = false;

  // The float texts: the last float written, in the base it was written in;
  // float mode shows the panel and switches the base from them.
  FloatText floatText_;
  unsigned floatTextBase_ = 10;

  // A run of base switches rewrites the entry from before the run.
  bool switching_ = false;
  Record entryBeforeSwitch_;
  Record firstBeforeSwitch_;

  // The float unit's rounding as the calculator last left it.
  Rounding unit_ = Rounding::Nearest;

  std::string clipboard_;
  Shown shown_;
  std::string knownFault_;
};

}  // namespace kestrune::model
