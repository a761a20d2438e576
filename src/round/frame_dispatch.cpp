/*
 * Runs one frame of a round's objects and world. InstallObjectHandlers fills a table of per-frame
 * handlers indexed by object kind and, from the round's layout flags checked in the order
 * overhead, underwater, lane, side view, chooses the player's handler, the control hook and the
 * camera dead zone. DispatchObjectHandlers then calls the handler of each active object with its
 * roundPool index. PlayerControlStep either toggles the item menu or runs the menu or the control
 * hook, and then keeps the player inside the map. ScrollCameraToPlayer follows the player, and
 * UpdateWorldSystems runs the fixed step table, where the shared flag playing decides both menu
 * versus control and whether the projectile steps run.
 */
#include "round/frame_dispatch.h"

#include "audio/sound_player.h"
#include "enemies/bombers.h"
#include "enemies/bosses_1_4.h"
#include "enemies/bosses_5_8.h"
#include "enemies/brawlers.h"
#include "enemies/divers.h"
#include "enemies/gunners.h"
#include "enemies/lane_boss.h"
#include "enemies/risers.h"
#include "input/game_actions.h"
#include "player/item_menu.h"
#include "player/lanes.h"
#include "player/player_physics.h"
#include "player/player_water.h"
#include "player/walk_in.h"
#include "round/ambient.h"
#include "round/bubbles.h"
#include "round/combat.h"
#include "round/effects.h"
#include "round/items.h"
#include "round/map_effects.h"
#include "round/map_objects.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/run_state.h"
#include "shell/sound_ids.h"

// Entries start null, and a null entry is skipped by DispatchObjectHandlers, so no object acts
// before InstallObjectHandlers runs.
ObjectHandler ObjectHandlerTable[kObjectHandlerCount] = {};
PlayerControlFunc playerControlHook = nullptr;
// Example: with scroll x 0, a player rectangle whose right edge is at 450 scrolls the view 50 px
// right.
plat::Rect cameraDeadZone{240, 140, 400, 240};
int32_t walkInRunning = 0;
int32_t walkInArmed = 0;
const plat::Rect playArea{0, 0, 640, 400};

namespace {

constexpr int32_t kViewWidth = 640;
constexpr int32_t kViewHeight = 400;

// The handlers of kinds kKindBrawlerFirst to kKindDropperLast, in kind order.
constexpr int32_t kEnemyHandlerCount = kKindDropperLast - kKindBrawlerFirst + 1;
// Each entry is the handler of kind kKindBrawlerFirst plus its index; the static_assert keeps the
// list length equal to the kind range.
const ObjectHandler kEnemyHandlers[] = {
    UpdateBrawler09,      UpdateBrawler10,      UpdateBrawler11, UpdateBrawler12, UpdateBrawler13,
    UpdateBrawler14,      UpdateBrawler15,      UpdateBrawler16, UpdateGunner17,  UpdateGunner18,
    UpdateGunner19,       UpdateGunner20,       UpdateBomber21,  UpdateBomber22,  UpdateBomber23,
    UpdateBomber24,       UpdateDiver25,        UpdateDiver26,   UpdateSwooper27, UpdateSwooper28,
    UpdateRiserShooter29, UpdateRiserShooter30, UpdateDropper31, UpdateDropper32,
};
static_assert(sizeof(kEnemyHandlers) / sizeof(kEnemyHandlers[0]) == kEnemyHandlerCount);

// Kinds kKindBossFirst to kKindBossLast; boss 7 waits for the walk-in to end.
const ObjectHandler kBossHandlers[kKindBossLast - kKindBossFirst + 1] = {
    UpdateBoss1, UpdateBoss2, UpdateBoss3, UpdateBoss4, UpdateBoss5, UpdateBoss6, NullObjectHandler, UpdateBoss8,
};

// Each condition returns non-zero to let its step run this frame.
int32_t WhilePlaying() { return playing; }
int32_t Underwater() { return underwaterRound; }
int32_t NotUnderwater() { return underwaterRound == 0 ? 1 : 0; }
int32_t FlowerOn() { return ambientFlower; }
int32_t PaperOn() { return ambientPaper; }
int32_t WaterOn() { return ambientWater; }
int32_t BatOn() { return ambientBat; }
int32_t LampOn() { return ambientLamp; }
int32_t BugOn() { return ambientBug; }
int32_t LeafOn() { return ambientLeaf; }
int32_t SporeOn() { return ambientSpore; }
// Traps update only when the map file placed at least one object.
int32_t TrapsPlaced() { return mapFileObjectCount != 0 ? 1 : 0; }
int32_t LineOn() { return lineEffectOn; }
int32_t ChainOn() { return chainEffectOn; }
int32_t FishOn() { return ambientFish; }

}  // namespace

// Order matters: shots move before their collisions are decided, and effects spawned by those hits
// get their first update in the same frame. The items step and the underwater items step have
// opposite conditions, so exactly one of them runs each frame.
WorldSystemStep worldSystemSteps[kWorldSystemStepCount] = {
    {"platforms", nullptr, UpdatePlatformGimmicks},
    {"projectiles", WhilePlaying, UpdateProjectiles},
    {"projectile collisions", WhilePlaying, UpdateProjectileCollisions},
    {"items underwater", Underwater, UpdateItemsUnderwater},
    {"bubble emitters", Underwater, UpdateBubbleEmitters},
    {"bubble sources", Underwater, UpdateBubbleSources},
    {"items", NotUnderwater, UpdateItems},
    {"effects", nullptr, UpdateEffects},
    {"doors", nullptr, UpdateDoorGimmicks},
    {"flower petals", FlowerOn, UpdateFlowerPetals},
    {"paper scraps", PaperOn, UpdatePaperScraps},
    {"water drops", WaterOn, UpdateWaterDrops},
    {"bats", BatOn, UpdateBats},
    {"lamps", LampOn, UpdateLamps},
    {"bugs", BugOn, UpdateBugs},
    {"leaves", LeafOn, UpdateLeaves},
    {"spores", SporeOn, UpdateSpores},
    {"traps", TrapsPlaced, UpdateTrapGimmicks},
    {"lines", LineOn, UpdateLineSegments},
    {"chains", ChainOn, UpdateChainLinks},
    {"fish", FishOn, UpdateFish},
};

void NullObjectHandler(int32_t /*index*/) {}

// Only side-view rounds arm the walk-in and start with RunRoundStartEvent as the control hook. The
// overhead dead zone leaves a 10 px margin, and ScrollCameraToPlayer never scrolls vertically in
// overhead rounds.
void InstallObjectHandlers() {
  walkInRunning = 0;
  if (overheadRound != 0) {
    ObjectHandlerTable[kKindPlayer] = UpdatePlayerOverhead;
    playerControlHook = PlayerControlOverhead;
    cameraDeadZone = plat::Rect{10, 10, 630, 390};
  } else if (underwaterRound != 0) {
    ObjectHandlerTable[kKindPlayer] = UpdatePlayerUnderwater;
    playerControlHook = PlayerControlUnderwater;
    cameraDeadZone = plat::Rect{240, 140, 400, 240};
  } else if (laneRound != 0) {
    ObjectHandlerTable[kKindPlayer] = UpdatePlayerLane;
    playerControlHook = PlayerControlLane;
    cameraDeadZone = plat::Rect{240, 140, 400, 240};
  } else {
    ObjectHandlerTable[kKindPlayer] = UpdatePlayerSideView;
    playerControlHook = RunRoundStartEvent;
    cameraDeadZone = plat::Rect{240, 140, 400, 240};
    walkInArmed = 1;
  }
  for (int32_t i = 0; i < kEnemyHandlerCount; ++i) ObjectHandlerTable[kKindBrawlerFirst + i] = kEnemyHandlers[i];
  if (laneRound == 0) {
    // Lane rounds install the lane boss in place of the eight bosses; the enemy handlers are
    // installed in every layout.
    for (int32_t i = 0; i <= kKindBossLast - kKindBossFirst; ++i) ObjectHandlerTable[kKindBossFirst + i] = kBossHandlers[i];
  } else {
    ObjectHandlerTable[kKindLaneBoss] = UpdateLaneBoss;
  }
}

void PlayerControlStep() {
  GameObject& player = roundPool[0];
  // The toggle needs the item action and hp above 0. When it is allowed and items exist, playing
  // flips, merge mode is 1 while the menu is open, and the step returns without control or
  // clamping that frame. When it is refused, the presses are cleared. With no items, nothing is
  // cleared and control runs as usual.
  if (player.hp > 0 && WasActionPressed(ActionItem) != 0) {
    if (controlEnabled == 1 && walkInRunning == 0 && player.carryIndex == 0 && player.state == 0) {
      if (runState.itemTotal != 0) {
        playing = 1 - playing;
        SetActionMergeMode(playing == 0 ? 1u : 0u);
        ClearAllPresses();
        player.selection = 0;
        PlaySoundEffect(kSoundChime, 0);
        return;
      }
    } else {
      ClearAllPresses();
    }
  }
  if (playing == 0) {
    UpdateItemMenu();
  } else if (playerControlHook != nullptr) {
    playerControlHook();
  }
  // The clamp runs after both the menu and the control hook.
  ClampPlayerToBounds();
}

void ClampPlayerToBounds() {
  GameObject& p = roundPool[0];
  int32_t mapWidth = 0;
  int32_t mapHeight = 0;
  stageMap.GetMainLayerSize(&mapWidth, &mapHeight);
  const int32_t hx = p.GetHotSpotX();
  const int32_t hy = p.GetHotSpotY();
  // hx is the frame's width left of the hot spot and right the width beyond it; for example a 64
  // px frame with hx 20 gives right 44, so on a 1000 px map an unmirrored x of 980 becomes 956.
  const int32_t right = p.GetFrameWidth() - hx;
  const int32_t below = p.GetFrameHeight() - hy;

  if (overheadRound != 0) {
    // Overhead rounds hold x to the 640 px view and y to the 400 px view.
    mapWidth = kViewWidth;
    if (p.y + below > kViewHeight) {
      p.y = kViewHeight - below;
    } else if (p.y - hy < 0) {
      p.y = hy;
    }
  }
  // Lane rounds let the player stand partly outside the left and right edges and clamp only the
  // bottom.
  if (laneRound != 0) {
    if (p.x + hx < 0) {
      p.x = -hx;
    } else if (p.x - hx > mapWidth) {
      p.x = mapWidth + hx;
    }
    if (p.y + below > mapHeight) p.y = mapHeight - below;
    return;
  }
  // A mirrored frame is flipped, so the part beyond the hot spot lies to the left and the edge
  // tests swap.
  if (p.mirror == 0) {
    if (p.x + right > mapWidth) {
      p.x = mapWidth - right;
    } else if (p.x - hx < 0) {
      p.x = hx;
    }
  } else {
    if (p.x - right < 0) {
      p.x = right;
    } else if (p.x + hx > mapWidth) {
      p.x = mapWidth - hx;
    }
  }
  if (underwaterRound != 0) {
    if (p.y + below > mapHeight) {
      p.y = mapHeight - below;
    } else if (p.y - hy < 0) {
      p.y = hy;
    }
  }
  // The player may sink below the map only while falling into a pit or held by a map object.
  if (p.state != kStatePit && p.state != kStateGrabbedByMap && p.y + below > mapHeight) {
    p.y = mapHeight - below;
  }
}

void ScrollCameraToPlayer() {
  const plat::Rect& r = roundPool[0].rect;
  const int32_t sx = stageMap.GetScrollX();
  const int32_t sy = stageMap.GetScrollY();
  int32_t dx = 0;
  // The scroll moves by exactly the amount the rectangle's edge passes the dead zone, taken in
  // world coordinates from the current scroll position.
  if (r.left < sx + cameraDeadZone.left) {
    dx = r.left - (sx + cameraDeadZone.left);
  } else if (r.right > sx + cameraDeadZone.right) {
    dx = r.right - (sx + cameraDeadZone.right);
  }
  stageMap.ScrollByX(dx);
  int32_t dy = 0;
  if (overheadRound == 0) {
    if (r.top < sy + cameraDeadZone.top) {
      dy = r.top - (sy + cameraDeadZone.top);
    } else if (r.bottom > sy + cameraDeadZone.bottom) {
      dy = r.bottom - (sy + cameraDeadZone.bottom);
    }
  }
  stageMap.ScrollByY(dy);
}

void DispatchObjectHandlers() {
  // The loop stops at both the object count and the pool size; a handler may change other objects
  // before their own turn comes.
  for (int32_t i = 0; i < roundObjectCount && i < kRoundPoolSize; ++i) {
    const GameObject& object = roundPool[i];
    if (object.active == 0) continue;
    // A kind outside the table has no handler (a loaded round never holds one).
    if (object.kind < 0 || object.kind >= kObjectHandlerCount) continue;
    const ObjectHandler handler = ObjectHandlerTable[object.kind];
    if (handler != nullptr) handler(i);
  }
}

void UpdateWorldSystems() {
  for (const WorldSystemStep& step : worldSystemSteps) {
    // A null condition runs its step every frame, and a null run pointer is skipped.
    if (step.enabled != nullptr && step.enabled() == 0) continue;
    if (step.run != nullptr) step.run();
  }
}
