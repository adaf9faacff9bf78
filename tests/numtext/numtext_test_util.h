// Helpers shared by the number-text tests: a fixture that starts from the
// state at load, and 128-bit values for reading and writing word runs.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/state.h"
#include "engine/wide.h"
#include "numtext/numtext.h"
#include "numtext/state.h"

namespace kestrune::testing {

using Wide = unsigned __int128;

inline Wide ToWide(const Word* run) { return wide::Load(run); }
inline void FromWide(Word* run, Wide v) { wide::Store(run, v); }

// Decimal digits of a 128-bit value, for readable failure messages.
inline std::string Decimal(Wide v) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  return s;
}

// A 128-bit value from decimal digits (test tables write big values so).
inline Wide FromDecimal(const char* digits) {
  Wide v = 0;
  for (const char* c = digits; *c; ++c) v = v * 10 + static_cast<unsigned>(*c - '0');
  return v;
}

class NumberTextTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetNumTextState(); }
  void TearDown() override { ResetNumTextState(); }

  static void Parse(const char* text, Word base) {
    Engine.CurrentBase = base;
    std::strcpy(NumText.ParseText, text);
    ParseNumberText();
  }
};

}  // namespace kestrune::testing
