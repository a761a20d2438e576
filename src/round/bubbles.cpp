// Underwater bubbles: the burst emitters and the fixed bubble sources.
#include "round/bubbles.h"

#include "core/random.h"
#include "round/effects.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "sprites/game_object.h"

BubbleEmitter bubbleEmitters[kBubbleEmitterCount];
BubbleSource bubbleSources[kBubbleSourceCount] = {};
int32_t bubbleSourceCount = 0;

namespace {

constexpr int kSourceInterval = 15;
constexpr int32_t kSourceRepeat = 201;

struct Point {
  int32_t x;
  int32_t y;
};

// Just above the object's head, moved sideways by the lane.
Point AboveHead(const GameObject& object, int32_t lane) {
  int32_t height = 0;
  if (const SpriteSet* set = object.GetSpriteSet(); set != nullptr) {
    const int32_t sprite = object.GetCurrentSprite();
    if (sprite >= 0 && sprite < set->GetCount()) height = set->GetSpriteHeight(sprite);
  }
  return Point{object.x + BubbleLaneOffset(lane), object.y - (height + 5)};
}

// Largest size and sway of a new bubble in effect slot `slot` released at x.
void SetUpBubble(int slot, int32_t x, bool firstOfFollower) {
  GameObject& bubble = effectPool[slot];
  bubble.itemType = GameRand() % 3;
  bubble.rangeMin = x - (GameRand() % 5 + 4);
  bubble.walkInX = x + GameRand() % 5 + 2;
  if (firstOfFollower) {
    bubble.mirror = GameRand() & 1;
    bubble.driftX = 0;
  } else {
    bubble.driftX = GameRand() & 1;
  }
}

int StartBurst(GameObject* object, int32_t x, int32_t y, int interval) {
  int index = -1;
  for (int i = 0; i < kBubbleEmitterCount; ++i) {
    if (bubbleEmitters[i].active == 0) {
      index = i;
      break;
    }
  }
  if (index < 0) return -1;
  const int32_t lane = GameRand() % 5;
  const Point point = object != nullptr ? AboveHead(*object, lane) : Point{x, y};
  const int slot = SpawnEffect(kEffectBubble, point.x, point.y, kEffectRisingBubble, 1);
  if (slot < 0) return -1;
  // A fixed emitter's bubble leaves from the point itself, its sway limits
  // around the lane.
  SetUpBubble(slot, object != nullptr ? point.x : point.x + BubbleLaneOffset(lane), object != nullptr);

  BubbleEmitter& e = bubbleEmitters[index];
  e = BubbleEmitter{};
  e.lastIndex = 0;
  e.bubbles[0] = slot;
  e.lanes[0] = lane;
  e.burstSize = GameRand() % 3 + 3;
  e.released = 1;
  e.interval = interval;
  e.counter = 0;
  e.followed = object;
  if (object == nullptr) {
    e.x = x;
    e.y = y;
  }
  e.active = 1;
  return index;
}

void NextBubble(BubbleEmitter& e) {
  e.counter += 1;
  if (e.counter <= e.interval) return;
  // The lane differs from those released so far, compared in release order
  // up to the first one it differs from.
  // Drawn again while it equals the first bubble's lane: the second bubble
  // never takes the first one's lane, later ones may repeat any.
  int32_t lane = GameRand() % 5;
  while (lane == e.lanes[0]) lane = GameRand() % 5;
  const Point point = e.followed != nullptr ? AboveHead(*e.followed, lane)
                                            : Point{e.x + BubbleLaneOffset(lane), e.y};
  const int slot = SpawnEffect(kEffectBubble, point.x, point.y, kEffectRisingBubble, 1);
  if (slot >= 0) {
    SetUpBubble(slot, point.x, false);
    // The record holds five bubbles; a sixth one rises unrecorded.
    if (e.lastIndex + 1 < kBubbleBurstCapacity) {
      e.lastIndex += 1;
      e.bubbles[e.lastIndex] = slot;
      e.lanes[e.lastIndex] = lane;
    }
    e.counter = 0;
  }
  e.released += 1;
  if (e.released > e.burstSize) e.active = 0;
}

}  // namespace

int32_t BubbleLaneOffset(int32_t lane) {
  static constexpr int32_t kOffsets[5] = {-20, -10, 0, 7, 15};
  return lane >= 0 && lane < 5 ? kOffsets[lane] : 0;
}

void ClearBubbleEmitters() {
  for (BubbleEmitter& e : bubbleEmitters) e = BubbleEmitter{};
  for (BubbleSource& s : bubbleSources) s = BubbleSource{0, 0, 0, 0};
}

int BubbleBurstFromObject(GameObject* object, int interval) {
  if (object == nullptr) return -1;
  return StartBurst(object, 0, 0, interval);
}

int BubbleBurstAt(int x, int y, int interval) { return StartBurst(nullptr, x, y, interval); }

void UpdateBubbleEmitters() {
  for (BubbleEmitter& e : bubbleEmitters) {
    if (e.active != 0) NextBubble(e);
  }
}

void UpdateBubbleSources() {
  const int32_t scrollX = stageMap.GetScrollX();
  int32_t used = bubbleSourceCount;
  if (used < 0) used = 0;
  if (used > kBubbleSourceCount) used = kBubbleSourceCount;
  for (int32_t i = 0; i < used; ++i) {
    BubbleSource& s = bubbleSources[i];
    const bool inView = s.x > scrollX && s.x < scrollX + 640;
    if (s.active == 0) {
      if (inView) {
        s.active = 1;
        s.timer = 0;
        BubbleBurstAt(s.x, s.y, kSourceInterval);
      }
      continue;
    }
    if (!inView) {
      s.active = 0;
      continue;
    }
    s.timer += 1;
    if (s.timer >= kSourceRepeat) {
      BubbleBurstAt(s.x, s.y, kSourceInterval);
      s.timer = 0;
    }
  }
}
