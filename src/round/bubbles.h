// Underwater bubbles: short bursts of rising bubble effects (effect kind and
// type 54), released one at a time by the 10 emitters, from an object's head
// (the player's breath) or from the fixed sources a round places.
#pragma once
#include <cstdint>

class GameObject;

constexpr int32_t kBubbleEmitterCount = 10;
constexpr int32_t kBubbleSourceCount = 10;
constexpr int32_t kBubbleBurstCapacity = 5;

struct BubbleEmitter {
  int32_t active = 0;                         // 1 while the burst runs
  int32_t bubbles[kBubbleBurstCapacity] = {}; // effect slots, in release order
  int32_t lanes[kBubbleBurstCapacity] = {};   // lane 0..4 of each bubble
  int32_t burstSize = 0;                      // 3, 4 or 5
  int32_t released = 0;                       // bubbles released so far, from 1
  int32_t lastIndex = 0;                      // index in bubbles of the last one
  int32_t x = 0;                              // the point of a fixed emitter
  int32_t y = 0;
  int32_t interval = 0;                       // frames between two bubbles
  int32_t counter = 0;                        // frames since the last bubble
  GameObject* followed = nullptr;             // whose head they leave from; null when fixed
};

struct BubbleSource {
  int32_t x;
  int32_t y;
  int32_t timer;
  int32_t active;
};

extern BubbleEmitter bubbleEmitters[kBubbleEmitterCount];
extern BubbleSource bubbleSources[kBubbleSourceCount];
extern int32_t bubbleSourceCount;  // sources the round uses (set by round loading)

// Lane offsets added to a bubble's x.
int32_t BubbleLaneOffset(int32_t lane);

// Zeroes every emitter and every source.
void ClearBubbleEmitters();
// Starts a burst above the object's head; the emitter's index, or -1 when no
// emitter is free or the first bubble finds no effect slot.
int BubbleBurstFromObject(GameObject* object, int interval);
// Starts a burst at a fixed point; the emitter's index or -1.
int BubbleBurstAt(int x, int y, int interval);
// One frame of the emitters / of the sources.
void UpdateBubbleEmitters();
void UpdateBubbleSources();
