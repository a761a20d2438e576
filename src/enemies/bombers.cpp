/*
 * Runs the four Bomber kinds through the shared catchable-enemy frame with one hook set, so every
 * difference between them comes from e.kind inside the hooks. PrepareSight stores in playerNoticed
 * whether the current bomber sees the player, and Think reads that value, so Think relies on
 * PrepareSight having run first for the same enemy. Think patrols, approaches and starts the
 * attack. The drop itself happens in Think for kinds 22 to 24, or later in AttackEnd for kind 21.
 * FindFloorUnderPlayer supplies the y every drop aims at.
 */
#include "enemies/bombers.h"

#include "audio/sound_player.h"
#include "enemies/enemy_frame.h"
#include "platform/clock.h"
#include "player/player_physics.h"
#include "round/collision.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/run_state.h"

uint32_t bomberDropTime = 0;

namespace {

constexpr int32_t kPatrolStep = 2;
constexpr int32_t kApproachStep = 6;
constexpr int32_t kNoticeFrames = 40;
constexpr int32_t kSightRange = 280;
constexpr int32_t kAttackReach = 25;
constexpr int32_t kDropDelayMs = 1000;
constexpr int32_t kSearchStep = 4;
constexpr int32_t kSearchLastRow = 15;
constexpr int32_t kTargetLift = 40;
constexpr int32_t kDropLift = 40;


bool playerNoticed = false;

int32_t ProjectileOf(int32_t kind) {
  switch (kind) {
    case kKindBomber21:
      return kShotBomb;
    case kKindBomber22:
      return kShotBlastBomb;
    case kKindBomber23:
      return kShotHoming;
    default:
      return kShotHomingBlast;
  }
}

int32_t SoundOf(int32_t kind) {
  return (kind == kKindBomber21 || kind == kKindBomber22) ? kSoundDrop : kSoundEnemyShot;
}

bool IsSolidBlock(uint16_t attr) { return (attr & TileSolidBlock) == TileSolidBlock; }

void PrepareSight(int32_t index, EnemyTilePos tile) {
  const GameObject& e = roundPool[index];
  // The sight test runs from the bomber's bottom-right corner with a 280 px range and must return
  // exactly 1; PlayerCanBeNoticed must also hold.
  playerNoticed = CanSeePlayer(e.rect.right, e.rect.bottom, tile.startX, tile.startY, kSightRange) == 1 &&
                  PlayerCanBeNoticed();
}

void Drop(const GameObject& e) {
  const GameObject& player = roundPool[0];
  // Kind 21 searches with the narrower stop set (ground, spikes, pits). The other kinds also stop
  // on slopes and solid blocks and aim 40 px above what they find.
  const FloorPoint floor = FindFloorUnderPlayer(e.kind != kKindBomber21);
  const int32_t targetY = e.kind == kKindBomber21 ? floor.y : floor.y - kTargetLift;
  SpawnProjectile(ProjectileOf(e.kind), e.x, e.y + kDropLift, player.x, targetY, 0, 1);
  PlaySoundEffect(SoundOf(e.kind), 0);
}

void Think(int32_t index, EnemyTilePos tile) {
  GameObject& e = roundPool[index];
  const GameObject& player = roundPool[0];
  if (!playerNoticed) {
    if (e.animation != kEnemyAnimHit) EnemyPatrolStep(index, tile, kPatrolStep);
    return;
  }
  // The first noticed frame sounds the alert. The counter then holds the bomber still until it
  // exceeds 40, so movement starts on the 41st noticed frame.
  if (e.noticeCount == 0) {
    PlaySoundEffect(kSoundNotice, 0);
    e.alerted = 1;
  }
  e.noticeCount += 1;
  if (e.noticeCount <= kNoticeFrames) return;

  const bool right = EnemyFacesRight(e);
  if (StageTileAttr(tile.column + (right ? 1 : -1), tile.row) == 0) {
    const bool playerAhead = right ? e.x <= player.x : e.x >= player.x;
    if (playerAhead) {
      e.x += right ? kApproachStep : -kApproachStep;
    } else {
      e.x += right ? kPatrolStep : -kPatrolStep;
      e.patrolCount += right ? 1 : -1;
    }
  } else {
    e.patrolCount = right ? 100 : 0;
  }

  // The attack window is open on both ends: with the player at x 500, the bomber must stand at 476
  // to 524. Zeroing noticeCount makes the next attack wait another 40 noticed frames.
  if (player.x - kAttackReach < e.x && e.x < player.x + kAttackReach && e.animation != kEnemyAnimAttack) {
    e.SetAnimation(kEnemyAnimAttack);
    e.noticeCount = 0;
    e.animCounter = 3;
    if (e.kind == kKindBomber21) {
      bomberDropTime = plat::NowMs();
    } else {
      Drop(e);
    }
  }
}

void AttackEnd(int32_t index, EnemyTilePos) {
  GameObject& e = roundPool[index];
  if (e.kind == kKindBomber21) {
    // Kind 21 holds its attack animation until 1000 ms have passed since bomberDropTime, then
    // walks on and drops. Because the stamp is one global, a second kind-21 bomber starting its
    // attack restarts the wait for both.
    if (plat::NowMs() - bomberDropTime < static_cast<uint32_t>(kDropDelayMs)) return;
    bomberDropTime = 0;
    e.SetAnimation(kEnemyAnimWalk);
    Drop(e);
    return;
  }
  if (e.animEnded == 1) e.SetAnimation(kEnemyAnimWalk);
}

constexpr EnemyFamilyHooks kHooks{PrepareSight, Think, AttackEnd, nullptr, nullptr};

}  // namespace

// If the player's own tile already counts as floor, the player's position is returned. Otherwise
// the search walks down from player.y in 4 px steps until a stopping tile. It gives up once the
// row y / tileHeight reaches 15, returning 4 px below that point; with 32 px tiles that happens at
// y 480, which returns 484.
FloorPoint FindFloorUnderPlayer(bool withSlopesAndBlocks) {
  const GameObject& player = roundPool[0];
  FloorPoint point{player.x, player.y};
  const uint16_t own = StageTileAttrAt(player.x, player.y);
  if (own == TileGround || (withSlopesAndBlocks && ((own & TileSlopeMask) != 0 || IsSolidBlock(own)))) {
    return point;
  }
  const int32_t tileHeight = StageTileHeight();
  for (int32_t y = player.y;; y += kSearchStep) {
    const uint16_t attr = StageTileAttrAt(player.x, y);
    bool stop = attr == TileGround || (attr & (TileSpikes | TilePit)) != 0;
    if (withSlopesAndBlocks) stop = stop || IsSolidBlock(attr) || (attr & TileSlopeMask) != 0;
    if (stop) {
      point.y = y;
      return point;
    }
    if (y / tileHeight >= kSearchLastRow) {
      point.y = y + kSearchStep;
      return point;
    }
  }
}

void UpdateBomber21(int32_t index) { RunCatchableEnemyFrame(index, kHooks); }
void UpdateBomber22(int32_t index) { RunCatchableEnemyFrame(index, kHooks); }
void UpdateBomber23(int32_t index) { RunCatchableEnemyFrame(index, kHooks); }
void UpdateBomber24(int32_t index) { RunCatchableEnemyFrame(index, kHooks); }
