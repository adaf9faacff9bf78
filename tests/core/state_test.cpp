/*
 * Checks that ResetState returns the shared Engine, Core and NumText globals to their load values,
 * and that the constant texts keep their fixed lengths.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/state.h"
#include "engine/state.h"

using namespace kestrune;

TEST(State, ResetGivesTheValuesAtLoad) {
  Engine.CurrentBase = 16;
  Core.AngleMode = 2;
  Engine.CurrentValue.IntWords[3] = 7;
  NumText.FloatX = 1.5L;
  std::strcpy(NumText.DisplayText, "123");
  // Each value set above differs from its load value, so a check below fails if the reset skips
  // that field.
  ResetState();
  EXPECT_EQ(Engine.CurrentBase, 10u);
  EXPECT_EQ(Core.AngleMode, 1u);
  EXPECT_EQ(Engine.CurrentValue.IntWords[3], 0u);
  EXPECT_EQ(NumText.FloatX, 0.0L);
  EXPECT_STREQ(NumText.DisplayText, "");
}

TEST(State, ConstantTexts) {
  EXPECT_EQ(std::strlen(BlankText), 50u);
  EXPECT_EQ(std::strlen(ZeroRun), 64u);
  EXPECT_EQ(std::strlen(kOutOfRangeText), 44u);
}
