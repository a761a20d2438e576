// Fixture of the player tests: a stage map with a small tile grid read from
// memory, a hero made of plain rectangles whose frames show the event
// sprites where the actions need them, the input words held by hand, and the
// virtual clock stepped by hand.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "headless_platform.h"
#include "input/game_actions.h"
#include "input/key_latches.h"
#include "platform/clock.h"
#include "player/player_attacks.h"
#include "player/player_control.h"
#include "player/player_physics.h"
#include "round/effects.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/round_state.h"
#include "round/run_state.h"
#include "sprites/animation_set.h"
#include "sprites/sprite_set.h"
#include "round_world.h"

namespace player_test {

constexpr int32_t kTile = 32;
constexpr int32_t kColumns = 40;
constexpr int32_t kRows = 20;
constexpr int32_t kFloorRow = 10;                    // the floor most tests stand on
constexpr int32_t kFloorY = kFloorRow * kTile - 1;  // feet on it: 319

// The hero's body: 20 x 40, hot spot at the middle of the bottom row, so the
// player at (x, y) covers x - 10 .. x + 9 and y - 39 .. y.
constexpr int32_t kBodyWidth = 20;
constexpr int32_t kBodyHeight = 40;
constexpr int32_t kHotX = 10;
constexpr int32_t kHotY = 39;
constexpr int32_t kFramesPerAction = 4;

using round_world::MemoryFile;
using Grid = round_world::TileGrid<kColumns, kRows>;

inline void LoadStageMap(const Grid& grid) {
  round_world::ReadStageMap(grid.cells, kTile, kColumns, kRows, kColumns * kTile, kRows * kTile);
}

class PlayerTest : public ::testing::Test {
 protected:
  static inline SpriteSet heroSprites;
  static inline AnimationSet heroAnimations;

  static void SetUpTestSuite() {
    // Sprites 0 .. 60, all the body rectangle with a full hit mask.
    SprFile file;
    file.hasMasks = true;
    for (int i = 0; i <= 60; ++i) round_world::AddMaskedPicture(file, kBodyWidth, kBodyHeight, 0xFFFF);
    round_world::ReadSpriteSet(heroSprites, file);
    // Every action: four frames of sprite 0; the event actions show their
    // event sprite on the second frame.
    heroAnimations.count = 37;
    for (int a = 0; a < 37; ++a) {
      round_world::SetAnimationFrames(heroAnimations.animations[a], std::vector<int32_t>(kFramesPerAction, 0), kHotX,
                                      kHotY);
    }
    heroAnimations.animations[PlayerUpAttack].frames[1].sprite = kSpriteUpShot;
    heroAnimations.animations[PlayerCharging].frames[1].sprite = kSpriteChargeGlow;
    heroAnimations.animations[PlayerChargeRelease].frames[1].sprite = kSpriteRelease;
    heroAnimations.animations[PlayerWideAttack].frames[1].sprite = kSpriteRelease;
    heroAnimations.animations[PlayerFlight].frames[0].sprite = kSpriteFlightTrail;
  }

  static void TearDownTestSuite() { heroSprites.Free(); }

  void TearDown() override {
    ResetAllRoundPools();
    stageMap.Free();
  }

  void SetUp() override {
    plat::headless::SetClockStep(0);
    plat::headless::SetClock(100000);
    ResetAllRoundPools();
    ResetProgramState();
    runState.stage = 1;
    runState.round = 1;
    playing = 1;
    drawListCount = -1;
    ResetInput();
    someInput = 0;
    Grid grid;
    grid.Row(kFloorRow, TileGround);
    LoadStageMap(grid);
    PlaceHero(200, kFloorY);
  }

  static void PlaceHero(int32_t x, int32_t y) {
    GameObject& p = roundPool[0];
    p.Init(round_world::Placement(kKindPlayer, x, y, heroSprites, heroAnimations));
    p.hp = 300;
    p.walkSpeed = 4;
    p.jumpPower = 0;
    p.UpdateWorldRect();
  }

  static GameObject& Hero() { return roundPool[0]; }

  static void Now(uint32_t ms) { plat::headless::SetClock(ms); }
  static uint32_t Clock() { return plat::NowMs(); }
  static void Advance(uint32_t ms) { plat::headless::SetClock(plat::NowMs() + ms); }

  // Holds or releases a game action (the held flag and the held word).
  static void Hold(int action, bool on) {
    actionHeld[action] = on ? 1 : 0;
    const uint32_t v = on ? 1 : 0;
    switch (action) {
      case ActionUp: upHeld = v; break;
      case ActionDown: downHeld = v; break;
      case ActionLeft: leftHeld = v; break;
      case ActionRight: rightHeld = v; break;
      case ActionAttack: attackHeld = v; break;
      case ActionJump: jumpHeld = v; break;
      default: break;
    }
  }

  // One frame as the round plays it: the control, then the physics handler
  // (which runs only for an active player).
  static void Frame() {
    drawListCount = -1;
    PlayerControlSideView();
    if (roundPool[0].active != 0) UpdatePlayerSideView(0);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Only the physics (the control not run).
  static void PhysicsFrames(int n) {
    for (int i = 0; i < n; ++i) {
      drawListCount = -1;
      UpdatePlayerSideView(0);
    }
  }

  FreshHeadlessPlatform platform;  // puts the clock step back
};

// Counts of the live effects of a type and live shots of a kind.
inline int ShotCount(int kind) {
  int n = 0;
  for (const GameObject& s : projectilePool) n += (s.active != 0 && s.kind == kind) ? 1 : 0;
  return n;
}
inline int LiveShots() {
  int n = 0;
  for (const GameObject& s : projectilePool) n += s.active != 0 ? 1 : 0;
  return n;
}

}  // namespace player_test
