/*
 * Checks that ResetState brings the shared S back to its load-time values, such as base 10 and
 * angle mode 1, and checks the lengths of three constant texts.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/state.h"

using namespace kestrune;

TEST(State, ResetGivesTheValuesAtLoad) {
  S.CurrentBase = 16;
  S.AngleMode = 2;
  S.CurrentValue.IntWords[3] = 7;
  S.FloatX = 1.5L;
  std::strcpy(S.DisplayText, "123");
  ResetState();
  EXPECT_EQ(S.CurrentBase, 10u);
  EXPECT_EQ(S.AngleMode, 1u);
  EXPECT_EQ(S.CurrentValue.IntWords[3], 0u);
  EXPECT_EQ(S.FloatX, 0.0L);
  EXPECT_STREQ(S.DisplayText, "");
}

TEST(State, ConstantTexts) {
  EXPECT_EQ(std::strlen(BlankText), 50u);
  EXPECT_EQ(std::strlen(ZeroRun), 64u);
  EXPECT_EQ(std::strlen(kOutOfRangeText), 44u);
}
