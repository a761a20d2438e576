// Underwater bubbles: bursts from an object's head and from fixed points, the
// fixed sources, and the bubbles rising until they leave the water.
#include <gtest/gtest.h>

#include <set>

#include "core/random.h"
#include "gimmicks_fixture.h"

namespace gimmick_test {
namespace {

class BubbleTest : public GimmickTest {
 protected:
  void SetUp() override {
    GimmickTest::SetUp();
    ClearBubbleEmitters();
    bubbleSourceCount = 0;
    GameSrand(7);
  }

  // Frames until the emitter ends; the bubble effects it released, in order.
  std::vector<int> RunBurst(int emitter, int* frames) {
    std::vector<int> released;
    for (int i = 0; i < kEffectPoolSize; ++i)
      if (effectPool[i].active != 0) released.push_back(i);
    *frames = 0;
    while (bubbleEmitters[emitter].active != 0 && *frames < 1000) {
      UpdateBubbleEmitters();
      ++*frames;
      for (int i = 0; i < kEffectPoolSize; ++i) {
        if (effectPool[i].active == 0) continue;
        bool known = false;
        for (int r : released) known = known || r == i;
        if (!known) released.push_back(i);
      }
    }
    return released;
  }
};

TEST_F(BubbleTest, BurstReleasesBurstSizePlusOneBubblesOnePerIntervalPlusOneFrames) {
  for (int seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    ResetAllRoundPools();
    ClearBubbleEmitters();
    GameSrand(seed);
    const int e = BubbleBurstAt(300, 300, 5);
    ASSERT_EQ(e, 0);
    const int32_t size = bubbleEmitters[0].burstSize;
    EXPECT_GE(size, 3);
    EXPECT_LE(size, 5);
    int frames = 0;
    const std::vector<int> bubbles = RunBurst(e, &frames);
    EXPECT_EQ(static_cast<int32_t>(bubbles.size()), size + 1);
    EXPECT_EQ(frames, size * 6);
    // The record keeps what fits and stays intact.
    EXPECT_EQ(bubbleEmitters[0].burstSize, size);
    EXPECT_EQ(bubbleEmitters[0].lastIndex, size < 5 ? size : 4);
    for (const int slot : bubbles) {
      const GameObject& b = effectPool[slot];
      EXPECT_EQ(b.kind, kEffectBubble);
      EXPECT_EQ(b.y, 300);
      EXPECT_GE(b.itemType, 0);
      EXPECT_LE(b.itemType, 2);
      // Sway limits: 4 to 8 px left and 2 to 6 px right of where it left from.
      EXPECT_GE(b.walkInX - b.rangeMin, 6);
      EXPECT_LE(b.walkInX - b.rangeMin, 14);
    }
    // The second bubble never takes the first one's lane.
    EXPECT_NE(bubbleEmitters[0].lanes[1], bubbleEmitters[0].lanes[0]);
  }
}

TEST_F(BubbleTest, BubblesLeaveTheHeadOfTheFollowedObject) {
  GameObject& p = PlacePlayer(300, 200);  // its sprite is 20 high
  const int e = BubbleBurstFromObject(&p, 5);
  ASSERT_GE(e, 0);
  const GameObject& first = effectPool[bubbleEmitters[e].bubbles[0]];
  EXPECT_EQ(first.y, 200 - 25);
  EXPECT_EQ(first.x - 300, BubbleLaneOffset(bubbleEmitters[e].lanes[0]));
  EXPECT_EQ(first.driftX, 0);  // the first sways rightward
  // Later bubbles follow the object where it is then.
  p.x = 400;
  p.y = 100;
  for (int i = 0; i < 6; ++i) UpdateBubbleEmitters();
  const GameObject& second = effectPool[bubbleEmitters[e].bubbles[1]];
  EXPECT_EQ(second.y, 100 - 25);
  EXPECT_EQ(second.x - 400, BubbleLaneOffset(bubbleEmitters[e].lanes[1]));
}

TEST_F(BubbleTest, EleventhBurstFindsNoEmitterAndAFullEffectPoolLeavesTheEmitterFree) {
  for (int i = 0; i < kBubbleEmitterCount; ++i) EXPECT_EQ(BubbleBurstAt(100 + i, 300, 15), i);
  EXPECT_EQ(BubbleBurstAt(100, 300, 15), -1);
  GameObject& p = PlacePlayer(300, 200);
  EXPECT_EQ(BubbleBurstFromObject(&p, 5), -1);

  ClearBubbleEmitters();
  for (GameObject& e : effectPool) e.active = 1;
  EXPECT_EQ(BubbleBurstAt(100, 300, 15), -1);
  EXPECT_EQ(BubbleBurstFromObject(&p, 5), -1);
  for (const BubbleEmitter& e : bubbleEmitters) EXPECT_EQ(e.active, 0);
}

TEST_F(BubbleTest, SourcesBurstWhenTheyComeIntoViewAndEveryTwoHundredOneFrames) {
  bubbleSources[0] = BubbleSource{300, 300, 0, 0};
  bubbleSources[1] = BubbleSource{1000, 300, 0, 0};
  bubbleSources[2] = BubbleSource{200, 300, 0, 0};  // beyond the used count
  bubbleSourceCount = 2;
  auto running = [] {
    int n = 0;
    for (const BubbleEmitter& e : bubbleEmitters) n += e.active;
    return n;
  };
  UpdateBubbleSources();
  EXPECT_EQ(bubbleSources[0].active, 1);
  EXPECT_EQ(bubbleSources[1].active, 0);
  EXPECT_EQ(bubbleSources[2].active, 0);
  EXPECT_EQ(running(), 1);
  int again = 0;
  for (int frame = 1; frame <= 300 && again == 0; ++frame) {
    const int32_t timer = bubbleSources[0].timer;
    ClearBubbleEmitters();  // forget the bursts, keep the source
    bubbleSources[0] = BubbleSource{300, 300, timer, 1};
    UpdateBubbleSources();
    if (running() != 0) again = frame;
  }
  EXPECT_EQ(again, 201);
  // Out of view it rests; back in view it bursts at once.
  stageMap.scrollX = 400;
  UpdateBubbleSources();
  EXPECT_EQ(bubbleSources[0].active, 0);
  ClearBubbleEmitters();
  bubbleSources[0] = BubbleSource{300, 300, 0, 0};
  stageMap.scrollX = 0;
  UpdateBubbleSources();
  EXPECT_EQ(bubbleSources[0].active, 1);
  EXPECT_EQ(running(), 1);
}

TEST_F(BubbleTest, BubblesRiseSwayAndPopAtTheSurface) {
  const int e = BubbleBurstAt(300, 60, 1000);
  ASSERT_GE(e, 0);
  GameObject& b = effectPool[bubbleEmitters[e].bubbles[0]];
  std::set<int32_t> xs;
  for (int i = 0; i < 20; ++i) {
    UpdateEffects();
    EXPECT_EQ(b.y, 60 - 2 * (i + 1));
    EXPECT_GE(b.x, b.rangeMin);
    EXPECT_LE(b.x, b.walkInX);
    xs.insert(b.x);
  }
  EXPECT_GT(xs.size(), 1u);
  for (int i = 0; i < 20; ++i) UpdateEffects();
  EXPECT_EQ(b.active, 0);
}

}  // namespace
}  // namespace gimmick_test
