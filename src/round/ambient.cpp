// Ambient stage effects: each kind's updater walks its whole pool once per
// frame; the self-spawning kinds refill their free slots around the player.
#include "round/ambient.h"

#include "core/random.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/round_load.h"
#include "round/run_state.h"
#include "player/player_control.h"
#include "sprites/game_object.h"

// Shared by every moving bat across frames. The bat on whose step it reaches 3 turns, and the
// counter restarts at 1, so after the first turn one turn falls on every third bat step.
int32_t batTurnCounter = 0;
// Shared by every bug. It turns one bug when it reaches 2 and then restarts at 1, so one bug in
// every two bug steps turns.
int32_t bugTurnCounter = 0;
// Frames since the last gust. A gust starts once the value before the increment is at least 121
// and the player is not airborne.
int32_t paperTimer = 0;
// The effect slot of the current gust, watched until the scraps are released.
int32_t paperTriggerEffect = -1;
// Flipped on each UpdateFish call, so spawns alternate between the left and right sides of the
// view.
int32_t fishFromLeft = 0;

namespace {

constexpr int32_t kTerrainUpdraft = 4;
constexpr int32_t kTerrainWind = 5;

int Rand() { return GameRand(); }

bool SlotValid(int32_t slot, int32_t capacity) { return slot >= 0 && slot < capacity; }

// Ambient objects go one layer below objectLayer, but never below 0.
int32_t AmbientLayer() { return objectLayer > 0 ? objectLayer - 1 : 0; }

// Puts an active object of `kind` at (x, y) with the given sets into o.
void Place(GameObject& o, int32_t kind, int32_t x, int32_t y, SpriteSet* sprites, AnimationSet* animations) {
  PlacementRecord record;
  record.kind = kind;
  record.active = 1;
  record.layer = AmbientLayer();
  record.x = x;
  record.y = y;
  record.spriteSet = sprites;
  record.animationSet = animations;
  o.Init(record);
}

// The spawn point around the player shared by petals, leaves, spores and bugs.
void SpawnPointNearPlayer(int32_t* x, int32_t* y) {
  const GameObject& p = roundPool[0];
  // Example: with the player at (1000, 500), x falls in 601..1399 and y in 101..500. A player at y
  // 400 or less spawns objects at y 0..9.
  const int odd = Rand() & 1;
  const int offset = Rand() % 400;
  *x = odd != 0 ? p.x - offset : p.x + offset;
  *y = p.y > 400 ? p.y - Rand() % 400 : Rand() % 10;
}

void StepAnimation(GameObject& o, int32_t step) {
  o.animCounter += 1;
  if (o.animCounter > step) {
    o.animEnded = o.Animate();
    o.animCounter = 0;
  }
}

void ScreenRect(GameObject& o) { o.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY()); }

// Switched off unless its screen rectangle has top < 600, left > 0 and
// right < 640; then visible when on screen.
void CullAndShow(GameObject& o) {
  // left > 0 also culls an object whose left edge is exactly 0. Updaters that refill their pool
  // respawn the slot on the next frame.
  if (!(o.rect.top < 600 && o.rect.left > 0 && o.rect.right < 640)) o.active = 0;
  o.visible = IsRectOnScreen(o.rect);
}

void Wind(GameObject& o) {
  // Wind is applied before an object's own drift, and every frame while it stands in that terrain.
  if (o.terrain == kTerrainUpdraft) {
    o.y -= 10;
    if (o.kind == 2) o.x += 5;
  } else if (o.terrain == kTerrainWind) {
    o.x -= 10;
  }
}

// The drift of petals and leaves by kind.
void PetalMotion(GameObject& o) {
  const int32_t s = o.walkSpeed;
  switch (o.kind) {
    case 0:
      o.x += s;
      o.y += s;
      break;
    case 1:
      o.x -= s;
      o.y += s;
      break;
    case 2:
      o.y += s;
      break;
    case 3:
      o.x += s;
      // Kind 3 jitters up or down by its speed at random, while kind 7 jitters by 2.
      o.y += (Rand() & 1) != 0 ? -s : s;
      break;
    case 4:
      o.x += 1;
      o.y += s;
      break;
    case 5:
      o.x -= 1;
      o.y += s;
      break;
    case 6:
      o.x += s;
      o.y += 1;
      break;
    case 7:
      o.x += s;
      o.y += (Rand() & 1) != 0 ? -2 : 2;
      break;
    case 8:
      o.x -= s;
      o.y += 3;
      break;
    case 9:
      o.x += s;
      o.y += 4;
      break;
    default:
      break;
  }
}

void SporeMotion(GameObject& o) {
  // Each spore kind moves right and down by its own fixed step. Any kind outside 0..4 does not
  // move.
  static constexpr int32_t kStep[5][2] = {{3, 1}, {4, 1}, {5, 2}, {5, 1}, {6, 2}};
  if (o.kind < 0 || o.kind > 4) return;
  o.x += kStep[o.kind][0];
  o.y += kStep[o.kind][1];
}

// Headings 0..7 run from left through up to right and then down, so heading + 4 is the opposite
// direction.
constexpr int32_t kBugStep[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
// Bats move at 3 pixels along an axis and 2 pixels on each axis diagonally.
constexpr int32_t kBatStep[8][2] = {{-3, 0}, {-2, -2}, {0, -3}, {2, -2}, {3, 0}, {2, 2}, {0, 3}, {-2, 2}};

// Wraps any value into 0..7: -1 gives 7 and 9 gives 1.
int32_t Heading(int32_t h) { return ((h % 8) + 8) % 8; }

// r 0 turns one step toward lower headings (0 becomes 7), r 2 one step the
// other way (7 becomes 0), r 1 keeps the heading.
int32_t RandomTurn(int32_t heading) {
  const int r = Rand() % 3;
  if (r == 0) return Heading(heading + 7);
  if (r == 2) return Heading(heading + 1);
  return Heading(heading);
}

bool InFilledCell(const GameObject& o) { return TileAttrAt(o.x, o.y) != 0; }

}  // namespace

void SpawnFlowerPetal(int32_t slot) {
  if (!SlotValid(slot, kFlowerPoolSize)) return;
  // Kind 0..9 selects both the sprites and the drift rule; the speed is 1..3.
  const int32_t kind = Rand() % 10;
  int32_t x = 0;
  int32_t y = 0;
  SpawnPointNearPlayer(&x, &y);
  GameObject& o = flowerPool[slot];
  Place(o, kind, x, y, &flowerSprites[kind], &flowerAnims[kind]);
  o.walkSpeed = Rand() % 3 + 1;
}

void SpawnLeaf(int32_t slot) {
  if (!SlotValid(slot, kLeafPoolSize)) return;
  // Leaves use only drift kinds 0..3, at speed 1 or 2.
  const int32_t kind = Rand() & 3;
  int32_t x = 0;
  int32_t y = 0;
  SpawnPointNearPlayer(&x, &y);
  GameObject& o = leafPool[slot];
  Place(o, kind, x, y, &leafSprites[kind], &leafAnims[kind]);
  o.walkSpeed = (Rand() & 1) + 1;
}

void SpawnSpore(int32_t slot) {
  if (!SlotValid(slot, kSporePoolSize)) return;
  const int32_t kind = Rand() % 5;
  int32_t x = 0;
  int32_t y = 0;
  SpawnPointNearPlayer(&x, &y);
  Place(sporePool[slot], kind, x, y, &sporeSprites[kind], &sporeAnims[kind]);
}

void SpawnBug(int32_t slot) {
  if (!SlotValid(slot, kBugPoolSize)) return;
  const int32_t kind = Rand() % 3;
  int32_t x = 0;
  int32_t y = 0;
  SpawnPointNearPlayer(&x, &y);
  GameObject& o = bugPool[slot];
  Place(o, kind, x, y, &bugSprites[kind], &bugAnims[kind]);
  // paramX is the starting heading (0..7) and paramY the starting blink count (0..3), so bugs
  // blink out of step.
  o.paramX = Rand() & 7;
  o.paramY = Rand() & 3;
}

void SpawnLineSegment(int32_t slot) {
  if (!SlotValid(slot, kLinePoolSize)) return;
  GameObject& o = linePool[slot];
  // Segment slots are stacked 4 pixels apart in y; x is taken from the anchor on every update.
  Place(o, 0, 0, slot * 4, &lineSprites, &lineAnims);
  o.visible = 0;
}

void SpawnChainLink(int32_t slot, int32_t x, int32_t y) {
  if (!SlotValid(slot, kChainPoolSize)) return;
  GameObject& o = chainPool[slot];
  Place(o, 0, x, y, &chainSprites, &chainAnims);
  o.visible = 0;
}

void SpawnFish(int32_t slot, int32_t kind, int32_t fromLeft) {
  if (!SlotValid(slot, kFishPoolSize) || kind < 0 || kind >= kFishSetCount) return;
  const int32_t scrollX = stageMap.GetScrollX();
  int32_t x = 0;
  int32_t mirror = 0;
  if (fromLeft != 0) {
    // From the left, a fish starts 0..299 pixels left of the view and is mirrored so it swims
    // right. Otherwise it starts 0..299 pixels past the right edge.
    x = scrollX - Rand() % 300;
    mirror = 1;
  } else {
    x = scrollX + 640 + Rand() % 300;
  }
  const int32_t y = stageMap.GetScrollY() + 100 + Rand() % 300;
  GameObject& o = fishPool[slot];
  Place(o, kind, x, y, &fishSprites[kind], &fishAnims[kind]);
  o.mirror = mirror;
  o.walkSpeed = 3;
  // A new fish is tested against its own rectangle, not the one its slot
  // held before.
  ScreenRect(o);
}

void SpawnPaperScrap(int32_t slot, int32_t x, int32_t y) {
  if (!SlotValid(slot, kPaperPoolSize)) return;
  const int32_t kind = Rand() & 3;
  GameObject& o = paperPool[slot];
  Place(o, kind, x, y, &paperSprites[kind], &paperAnims[kind]);
  o.walkSpeed = (Rand() & 3) + 1;
  // A scrap rises while jumpPower is 1 or more, then falls. Example: jumpPower 10 with statA 4
  // rises on 3 frames (10, 6, 2), then falls.
  o.jumpPower = Rand() % 100 + 1;
  o.statA = Rand() % 5 + 1;
}

void UpdateFlowerPetals() {
  for (int32_t i = 0; i < kFlowerPoolSize; ++i) {
    GameObject& o = flowerPool[i];
    // Every free slot is refilled before moving, so this pool stays full and a culled petal is
    // replaced on the next frame.
    if (o.active == 0) SpawnFlowerPetal(i);
    Wind(o);
    PetalMotion(o);
    StepAnimation(o, 2);
    ScreenRect(o);
    CullAndShow(o);
  }
}

void UpdateLeaves() {
  for (int32_t i = 0; i < kLeafPoolSize; ++i) {
    GameObject& o = leafPool[i];
    if (o.active == 0) SpawnLeaf(i);
    Wind(o);
    PetalMotion(o);
    StepAnimation(o, 2);
    ScreenRect(o);
    CullAndShow(o);
  }
}

void UpdateSpores() {
  for (int32_t i = 0; i < kSporePoolSize; ++i) {
    GameObject& o = sporePool[i];
    if (o.active == 0) SpawnSpore(i);
    SporeMotion(o);
    StepAnimation(o, 3);
    ScreenRect(o);
    CullAndShow(o);
  }
}

void UpdateBugs() {
  for (int32_t i = 0; i < kBugPoolSize; ++i) {
    GameObject& o = bugPool[i];
    if (o.active == 0) SpawnBug(i);
    const int32_t h = Heading(o.paramX);
    o.x += kBugStep[h][0];
    o.y += kBugStep[h][1];
    if (bugTurnCounter == 2) {
      o.paramX = RandomTurn(o.paramX);
      bugTurnCounter = 0;
      // A bug found in a filled cell at its turn is sent the opposite way.
      if (InFilledCell(o)) o.paramX = Heading(o.paramX + 4);
    }
    bugTurnCounter += 1;
    StepAnimation(o, 4);
    ScreenRect(o);
    if (!(o.rect.top < 600 && o.rect.left > 0 && o.rect.right < 640)) o.active = 0;
    // Blinking: shown for counts 1 to 50 of every 100 frames on screen.
    if (IsRectOnScreen(o.rect) != 0) {
      // Counts 1..100 and wraps from 101 back to 1.
      o.paramY += 1;
      if (o.paramY > 100) o.paramY = 1;
      o.visible = o.paramY >= 1 && o.paramY <= 50 ? 1 : 0;
    } else {
      o.visible = 0;
    }
  }
}

void UpdatePaperScraps() {
  GameObject& p = roundPool[0];
  const int32_t taken = paperTimer;
  paperTimer += 1;
  if (taken >= 121 && p.airborne == 0) {
    int32_t x = p.x + 200;
    const int32_t maxX = stageMap.GetScrollX() + 640;
    // The gust appears 200 pixels ahead of the player but never past the view's right edge.
    if (x > maxX) x = maxX;
    SpawnOwnedEffect(paperTriggerEffect, kEffectOnce, x, p.y, kEffectPaperTrigger, 0);
    paperTimer = 0;
  }
  // A gust that ended before it let the scraps go has left the index at -1.
  if (paperTriggerEffect >= 0 && paperTriggerEffect < kEffectPoolSize &&
      effectPool[paperTriggerEffect].GetCurrentSprite() == 5) {
    const GameObject& trigger = effectPool[paperTriggerEffect];
    // Scrap i starts 4*i pixels right of the gust and 2*i pixels above it.
    for (int32_t i = 0; i < kPaperPoolSize; ++i) SpawnPaperScrap(i, trigger.x + 4 * i, trigger.y - 2 * i);
    paperTriggerEffect = -1;  // the gust plays on; the scraps are out
  }
  for (int32_t i = 0; i < kPaperPoolSize; ++i) {
    GameObject& o = paperPool[i];
    if (o.active == 0) continue;
    o.x -= o.walkSpeed;
    o.y += o.jumpPower >= 1 ? -o.walkSpeed : o.walkSpeed;
    o.jumpPower -= o.statA;
    StepAnimation(o, 3);
    ScreenRect(o);
    if (!(o.rect.top < 600 && o.rect.left >= 1 && o.rect.right < 640)) o.active = 0;
    o.visible = IsRectOnScreen(o.rect);
  }
}

void UpdateWaterDrops() {
  const int32_t tw = stageMap.GetTileWidth();
  const int32_t th = stageMap.GetTileHeight();
  for (int32_t i = 0; i < kWaterDropPoolSize; ++i) {
    GameObject& o = waterDropPool[i];
    if (o.active == 0) continue;
    StepAnimation(o, 2);
    // A drop cycles through three states: 0 plays once, 1 moves until it splashes, and 2 plays the
    // splash and then restarts at 0.
    switch (o.animation) {
      case 0:
        if (o.animEnded != 0) {
          o.SetAnimation(1);
          // With a step of 2, a counter preset to 3 advances the new animation on the next update.
          o.animCounter = 3;
        }
        break;
      case 1: {
        bool splash = false;
        // A filled tile in the row below the drop's cell makes it splash without moving.
        if (tw > 0 && th > 0 && stageMap.GetTileAttr(o.x / tw, o.y / th + 1) != 0) {
          splash = true;
        } else {
          // After a splash jumpPower is 0. Integer division truncates, so the drop stays still for
          // five frames (0 to -4) and then moves down 1 pixel at -5, falling faster over time.
          o.y -= o.jumpPower / 5;
          o.jumpPower -= 1;
          ScreenRect(o);
          const plat::Rect& r = o.rect;
          if (HitTestRect(r.left, r.top, r.right, r.bottom, 1, nullptr) == 0 ||
              HitTestRect(r.left, r.top, r.right, r.bottom, 0, &hitSide) >= 0) {
            splash = true;
          }
        }
        if (splash) {
          o.SetAnimation(2);
          o.animCounter = 3;
          o.jumpPower = 0;
        }
        break;
      }
      case 2:
        if (o.animEnded != 0) {
          // paramX holds the drop's starting y, and the drop returns there for the next fall.
          o.y = o.paramX;
          o.SetAnimation(0);
          o.animCounter = 3;
        }
        break;
      default:
        break;
    }
    ScreenRect(o);
    o.visible = IsRectOnScreen(o.rect);
  }
}

void UpdateBats() {
  for (int32_t i = 0; i < kBatPoolSize; ++i) {
    GameObject& o = batPool[i];
    if (o.active == 0) continue;
    StepAnimation(o, 2);
    // Bats sleep in state 0, wake in state 1, and fly in state 2.
    if (o.animation == 2) {
      const int32_t h = Heading(o.paramX);
      o.paramX = h;
      o.x += kBatStep[h][0];
      o.y += kBatStep[h][1];
      // Headings straight up or down (2, 6) keep the current mirror.
      if (h == 0 || h == 1 || h == 7) o.mirror = 0;
      if (h == 3 || h == 4 || h == 5) o.mirror = 1;
      if (batTurnCounter == 3) {
        o.paramX = RandomTurn(o.paramX);
        batTurnCounter = 0;
      }
      batTurnCounter += 1;
    } else if (o.animation == 0) {
      if (CanSeePlayer(o.rect.right, o.rect.bottom, o.x, o.y, 120) != 0) o.SetAnimation(1);
    } else if (o.animation == 1) {
      o.waitCount += 1;
      // A waking bat starts flying after 30 frames.
      if (o.waitCount >= 30) o.SetAnimation(2);
    }
    // Checked after the move on every flying frame, so a bat in a filled cell reverses at once.
    if (o.animation == 2 && InFilledCell(o)) o.paramX = Heading(o.paramX + 4);
    ScreenRect(o);
    o.visible = IsRectOnScreen(o.rect);
  }
}

void UpdateLamps() {
  for (int32_t i = 0; i < kLampPoolSize; ++i) {
    GameObject& o = lampPool[i];
    if (o.active == 0) continue;
    StepAnimation(o, 3);
    ScreenRect(o);
    if (IsRectOnScreen(o.rect) != 0) {
      o.visible = 1;
      // One glow is spawned while the lamp is on screen and linkedEffect is -1; off screen it is
      // released.
      if (o.linkedEffect == -1) o.linkedEffect = SpawnEffect(kEffectLoop, o.x, o.y, kEffectLampGlow, 0);
    } else {
      ReleaseEffect(o.linkedEffect);
      o.visible = 0;
    }
  }
}

void UpdateLineSegments() {
  const GameObject& anchor = roundPool[1];
  for (int32_t i = 0; i < kLinePoolSize; ++i) {
    GameObject& o = linePool[i];
    if (o.active == 0) SpawnLineSegment(i);
    o.x = anchor.x;
    StepAnimation(o, 3);
    ScreenRect(o);
    // Segments at or above the anchor are shown. Example: with the anchor at y 20, slots 0..5 (y
    // 0..20) are drawn.
    o.visible = o.y <= anchor.y ? 1 : 0;
  }
}

void UpdateChainLinks() {
  const int hook = FindHookProjectile();
  for (int32_t i = 0; i < kChainPoolSize; ++i) {
    GameObject& o = chainPool[i];
    if (o.active == 0) continue;
    StepAnimation(o, 3);
    ScreenRect(o);
    o.visible = IsRectOnScreen(o.rect);
    // While a hook projectile exists, only links to the right of its x are drawn.
    if (hook >= 0 && hook < kProjectilePoolSize) o.visible = o.x <= projectilePool[hook].x ? 0 : 1;
  }
}

void UpdateFish() {
  // All fish spawned on one frame share a single kind.
  const int32_t kind = Rand() % 3;
  for (int32_t i = 0; i < kFishPoolSize; ++i) {
    if (fishPool[i].active == 0) SpawnFish(i, kind, fishFromLeft);
  }
  fishFromLeft = fishFromLeft != 0 ? 0 : 1;
  for (int32_t i = 0; i < kFishPoolSize; ++i) {
    GameObject& o = fishPool[i];
    if (o.active == 0) continue;
    if (o.mirror == 1) {
      o.x += o.walkSpeed;
      // The rectangle tested here is the previous frame's, refreshed below; this is why SpawnFish
      // sets the rectangle of a new fish.
      if (o.rect.left >= 640) o.active = 0;
    } else {
      o.x -= o.walkSpeed;
      if (o.rect.right < 1) o.active = 0;
    }
    StepAnimation(o, animationStep);
    ScreenRect(o);
    o.visible = IsRectOnScreen(o.rect);
  }
}
