// Effects: the 100 short-lived pictures of a round in effectPool. Kind 0
// plays once and frees itself, kind 1 loops until its owner frees it, kind 2
// plays once while drifting left, kind 54 is a rising bubble; any other kind
// loops like 1.
#pragma once
#include <cstdint>

constexpr int kEffectCount = 100;
constexpr int kEffectOnce = 0;
constexpr int kEffectLoop = 1;
constexpr int kEffectDriftLeft = 2;
constexpr int kEffectBubble = 54;

// Slot of the new effect of the given type at world (x, y), or -1 when the
// pool is full. param: non-zero draws it blended with the map layers, 0 after
// the round objects.
int SpawnEffect(int kind, int x, int y, int effectType, int param);
// SpawnEffect for an owner that keeps the index of an effect which may end on
// its own (a play-once effect it waits for or follows): `owner` takes the
// slot, and whether the effect ends by itself or is freed, the owner's index
// is left at -1 in the same step, so it never reads, moves or frees the
// slot's next effect. `owner` must outlive the effect (a global or a pool
// object's field).
int SpawnOwnedEffect(int32_t& owner, int kind, int x, int y, int effectType, int param);
// One frame of every active effect.
void UpdateEffects();
// The glow effect type of an item type, -1 for none.
int ItemKindToEffect(int itemType);
// Switches the effect in `slot` off (and lets its owner know, for an effect
// spawned with SpawnOwnedEffect); nothing for -1 or a slot outside the pool.
void FreeEffect(int slot);
// An owner lets go of its effect: the effect in `slot` is switched off and the
// owner's index is left at -1 in the same call, so the slot, once another
// owner reuses it, is never moved or freed through the old index. Every owner
// that frees or switches off its own effect goes through here.
void ReleaseEffect(int32_t& slot);
