#include "core/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Draw(int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(GameRand());
  return values;
}

TEST(GameRandTest, KnownSequenceFromSeedOne) {
  // The classic portable generator: the same numbers on every C library.
  const std::vector<int> expected = {16838, 5758, 10113, 17515, 31051};
  const std::vector<int> unseeded = Draw(5);  // before any seeding the seed is 1
  GameSrand(1);
  EXPECT_EQ(Draw(5), expected);
  EXPECT_EQ(unseeded, expected);
}

TEST(GameRandTest, SeedRepeatsAndValuesStayInRange) {
  GameSrand(0xDEADBEEFu);
  const std::vector<int> first = Draw(2000);
  GameSrand(0xDEADBEEFu);
  EXPECT_EQ(Draw(2000), first);
  GameSrand(2);
  EXPECT_NE(Draw(2000), first);
  int lowest = kGameRandMax;
  int highest = 0;
  for (int v : first) {
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_GE(lowest, 0);
  EXPECT_LE(highest, kGameRandMax);
  EXPECT_GT(highest, 32000);  // the whole range is used
  EXPECT_LT(lowest, 700);
}

}  // namespace
