/*
 * Runs the Brawler enemies by passing RunCatchableEnemyFrame a set of EnemyFamilyHooks chosen by
 * kind. PrepareNoticeBox overwrites the file-wide noticeBox with the box of the Brawler being run,
 * so PlayerInBox reads whatever the last such call set. A charger counts frames with the player in
 * its box. It then charges 8 px a frame toward a target kept in paramX, and gives up when it
 * passes the target or finds no ground ahead. The beam kind instead stands and fires two beam
 * shots at one sprite of its attack. All grabbers share one hold counter, reset by StartGrabHold.
 */
#include "enemies/brawlers.h"

#include "audio/sound_player.h"
#include "enemies/enemy_frame.h"
#include "platform/clock.h"
#include "player/player_control.h"
#include "round/collision.h"
#include "round/combat.h"
#include "round/effects.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/run_state.h"

int32_t grabShakeCount = 0;
int32_t grabLastFacing = 0;

namespace {

constexpr int32_t kPatrolStep = 4;
constexpr int32_t kChargeStep = 8;
constexpr int32_t kNoticeFrames = 30;
// The box reaches 200 px ahead of the facing edge, up from the rect's bottom by 40 or 80 px.
constexpr int32_t kNoticeReach = 200;
constexpr int32_t kTargetBeyond = 80;
constexpr int32_t kHopPower = 40;
constexpr int32_t kHoldOffsetX = 20;
constexpr int32_t kHoldLift = 40;
constexpr int32_t kShakesToEscape = 10;
constexpr int32_t kReleaseThrow = 80;
constexpr int32_t kHoldExplodeFrames = 120;
constexpr int32_t kHoldExplodeDamage = 100;
constexpr int32_t kBeamSprite = 3;

// The notice box of the Brawler that runs now (screen coordinates).
plat::Rect noticeBox;

bool IsHopper(int32_t kind) { return kind == kKindBrawler10 || kind == kKindBrawler16; }
bool IsGrabber(int32_t kind) { return kind == kKindBrawler11 || kind == kKindBrawler12; }

int32_t NoticeBoxHeight(int32_t kind) {
  // Kinds 9, 10 and 16 notice only in a 40-px-high box, the others in an 80-px one.
  return (kind == kKindBrawler09 || kind == kKindBrawler10 || kind == kKindBrawler16) ? 40 : 80;
}

void PrepareNoticeBox(int32_t index, EnemyTilePos) {
  const GameObject& e = roundPool[index];
  const int32_t h = NoticeBoxHeight(e.kind);
  if (EnemyFacesRight(e)) {
    noticeBox = {e.rect.right, e.rect.bottom - h, e.rect.right + kNoticeReach, e.rect.bottom + 1};
  } else {
    noticeBox = {e.rect.left - kNoticeReach, e.rect.bottom - h, e.rect.left, e.rect.bottom + 1};
  }
}

bool PlayerInBox() { return PlayerCornerInRect(noticeBox) == 1; }
bool PlayerNoticed() { return PlayerInBox() && PlayerCanBeNoticed(); }

// The ground test ahead: one column at the frame's row, or for the hoppers two
// columns at their home row.
bool GroundAhead(const GameObject& e, EnemyTilePos tile) {
  const bool right = EnemyFacesRight(e);
  if (IsHopper(e.kind)) {
    // Hop moves y every frame, so hoppers test two columns ahead on the row RecordHomeRow stored
    // in weaponLevel.
    return IsWalkableGround(StageTileAttr(tile.column + (right ? 2 : -2), e.weaponLevel));
  }
  return IsWalkableGround(StageTileAttr(tile.column + (right ? 1 : -1), tile.row));
}

// An animation that keeps the charge going (the attack, the recoil and, for
// the grabbers, the hold).
bool InChargeAnimation(const GameObject& e) {
  return e.animation == kEnemyAnimAttack || e.animation == kEnemyAnimHit ||
         (IsGrabber(e.kind) && e.animation == kEnemyAnimHold);
}

// Counting a notice: the sound and marker once, the target beyond the player.
void CountNotice(GameObject& e) {
  // While gaveUp is set, notices are not counted, so this path can't start a charge again.
  if (e.gaveUp != 0) return;
  e.noticeCount += 1;
  if (e.warned == 0) {
    PlaySoundEffect(kSoundNotice, 0);
    e.warned = 1;
    e.alerted = 1;
  }
  // The target is set once per charge: 80 px past the player in the facing direction. Facing right
  // with the player at x 500, the target is 580.
  if (e.paramX <= 0) {
    e.paramX = roundPool[0].x + (EnemyFacesRight(e) ? kTargetBeyond : -kTargetBeyond);
  }
}

void GiveUp(GameObject& e, bool passedTarget) {
  e.patrolCount = 0;
  e.warned = 0;
  e.noticeCount = 0;
  e.paramX = 0;
  e.gaveUp = 1;
  if (passedTarget && (IsGrabber(e.kind) || e.kind == kKindBrawler13 || e.kind == kKindBrawler15)) {
    e.SetAnimation(kEnemyAnimWalk);
  }
}

// On walkable ground the hop restarts at power 40. Each frame rises power / 5 and loses 3 power:
// 8, 7, 6, 6, 5 px, then falls once the power is negative.
void Hop(GameObject& e, EnemyTilePos tile) {
  if (IsWalkableGround(StageTileAttr(tile.column, tile.row))) e.jumpPower = kHopPower;
  e.y -= e.jumpPower / 5;
  e.jumpPower -= 3;
}

void ChargerThink(int32_t index, EnemyTilePos tile) {
  GameObject& e = roundPool[index];
  // A holding grabber is moved only by HoldStep.
  if (IsGrabber(e.kind) && e.animation == kEnemyAnimHold) return;
  if (IsHopper(e.kind)) Hop(e, tile);
  const bool right = EnemyFacesRight(e);

  if (e.busy != 0) {
    BrawlerPushStep(index, tile);
  } else if (PlayerNoticed()) {
    CountNotice(e);
    // The attack starts once more than 30 notice frames have been counted, and the charge runs
    // while there is ground ahead.
    if (e.noticeCount > kNoticeFrames) {
      if (!InChargeAnimation(e)) {
        e.SetAnimation(kEnemyAnimAttack);
      } else if (GroundAhead(e, tile)) {
        e.x += right ? kChargeStep : -kChargeStep;
      } else {
        e.patrolCount = right ? 100 : 0;
      }
    }
  } else if (e.paramX > 0) {
    // The player has left the box during a charge: run on to the target.
    if (!InChargeAnimation(e)) e.SetAnimation(kEnemyAnimAttack);
    e.noticeCount += 1;
    if (e.noticeCount > kNoticeFrames) {
      // Once the Brawler is past the target, or the ground runs out, it gives up.
      const bool passed = right ? e.x > e.paramX : e.x < e.paramX;
      if (passed) {
        GiveUp(e, true);
      } else if (GroundAhead(e, tile)) {
        e.x += right ? kChargeStep : -kChargeStep;
      } else {
        GiveUp(e, false);
      }
    }
  } else {
    // Only hoppers and kind 9 restart their notice count on patrol, and only the other kinds
    // re-arm the notice sound.
    if (IsHopper(e.kind) || e.kind == kKindBrawler09) e.noticeCount = 0;
    EnemyPatrolStepWith(e, GroundAhead(e, tile), kPatrolStep);
    if (!IsHopper(e.kind) && e.kind != kKindBrawler09) e.warned = 0;
  }
}

void ChargerAttackEnd(int32_t index, EnemyTilePos) {
  GameObject& e = roundPool[index];
  // The attack ends into walking only when the player is out of the box and no target is set.
  if (!PlayerInBox() && e.paramX <= 0) e.SetAnimation(kEnemyAnimWalk);
}

void RecordHomeRow(int32_t index) {
  GameObject& e = roundPool[index];
  // invulnerable marks that the row has been recorded, so only the first call stores it.
  if (e.invulnerable != 0) return;
  e.weaponLevel = e.y / StageTileHeight();
  e.invulnerable = 1;
}

}  // namespace

void StartGrabHold() {
  grabShakeCount = 0;
  grabLastFacing = roundPool[0].mirror;
}

namespace {

void HoldStep(int32_t index, EnemyTilePos) {
  GameObject& e = roundPool[index];
  GameObject& player = roundPool[0];
  e.waitCount -= 1;
  // Pinned 20 px beside and 40 px above the player. Each frame the player's facing differs from
  // the last counts one shake.
  e.x = player.x + (e.mirror == 1 ? kHoldOffsetX : -kHoldOffsetX);
  e.y = player.y - kHoldLift;
  if (player.mirror != grabLastFacing) grabShakeCount += 1;
  grabLastFacing = player.mirror;
  if (player.hp < 1 || grabShakeCount >= kShakesToEscape) {
    // Released after 10 shakes or on the player's death, thrown 80 px further to the side it
    // already held. Mirror 1 puts it at player.x + 20, then at player.x + 100.
    e.x += player.x > e.x ? -kReleaseThrow : kReleaseThrow;
    e.SetAnimation(kEnemyAnimWalk);
    grabShakeCount = 0;
    if (e.kind == kKindBrawler12) e.spawnCount = 0;
  }
  if (e.kind != kKindBrawler12) return;
  e.spawnCount += 1;
  // Kind 12 explodes after 120 frames of holding. It vanishes and costs the player 100 hp.
  if (e.spawnCount < kHoldExplodeFrames) return;
  e.active = 0;
  SpawnEffect(kEffectOnce, e.x, e.y - 20, kEffectBlast, 1);
  e.spawnCount = 0;
  player.state = kStateHurt;
  hurtTime = plat::NowMs();
  player.invulnerable = 1;
  player.hp -= kHoldExplodeDamage;
  RestartSoundEffect(kSoundBlast, 0);
}

void BeamThink(int32_t index, EnemyTilePos tile) {
  GameObject& e = roundPool[index];
  const bool attacking = e.animation == kEnemyAnimAttack || e.animation == kEnemyAnimHit;
  if (e.busy != 0) {
    BrawlerPushStep(index, tile);
  } else if (PlayerNoticed()) {
    CountNotice(e);
    // The beam Brawler never moves toward the player. A notice or a leftover target only starts
    // the attack, and the target is dropped at once.
    if (e.noticeCount > kNoticeFrames && !attacking) {
      e.SetAnimation(kEnemyAnimAttack);
      e.animCounter = 3;
    }
  } else if (e.paramX > 0) {
    if (!attacking) {
      e.SetAnimation(kEnemyAnimAttack);
      e.animCounter = 3;
    }
    e.paramX = 0;
  } else {
    EnemyPatrolStep(index, tile, kPatrolStep);
    e.warned = 0;
  }
}

void BeamAttackEnd(int32_t index, EnemyTilePos) {
  GameObject& e = roundPool[index];
  if (!PlayerInBox()) e.SetAnimation(kEnemyAnimWalk);
  // At sprite 3, once per run of the attack, two beams 125 px apart at y - 35. Facing right they
  // start at x + 25 and x + 150, facing left at x - 150 and x - 275.
  if (e.GetCurrentSprite() == kBeamSprite && e.onceFlag == 0) {
    const int32_t y = e.y - 35;
    const int32_t x1 = EnemyFacesRight(e) ? e.x + 25 : e.x - 150;
    const int32_t x2 = EnemyFacesRight(e) ? e.x + 150 : e.x - 275;
    SpawnProjectile(kShotBrawlerBeam, x1, y, x1, y, 0, 1);
    SpawnProjectile(kShotBrawlerBeam, x2, y, x2, y, 0, 1);
    e.onceFlag = 1;
  }
  if (e.animEnded == 1) {
    e.onceFlag = 0;
    beamHitDone = 0;
  }
}

// Charger hooks. Only grabbers get the hold step, and only hoppers record their home row.
EnemyFamilyHooks ChargerHooks(int32_t kind) {
  EnemyFamilyHooks hooks;
  hooks.prepareSensor = PrepareNoticeBox;
  hooks.think = ChargerThink;
  hooks.attackEnd = ChargerAttackEnd;
  if (IsGrabber(kind)) hooks.holdStep = HoldStep;
  if (IsHopper(kind)) hooks.beforeEntry = RecordHomeRow;
  return hooks;
}

// Kind 9 stands for kinds 9, 13 and 15, kind 10 for both hoppers, and kind 11 for both grabbers.
const EnemyFamilyHooks kPlainHooks = ChargerHooks(9);
const EnemyFamilyHooks kHopperHooks = ChargerHooks(10);
const EnemyFamilyHooks kGrabberHooks = ChargerHooks(11);
const EnemyFamilyHooks kBeamHooks = [] {
  EnemyFamilyHooks hooks;
  hooks.prepareSensor = PrepareNoticeBox;
  hooks.think = BeamThink;
  hooks.attackEnd = BeamAttackEnd;
  return hooks;
}();

}  // namespace

void UpdateBrawler09(int32_t index) { RunCatchableEnemyFrame(index, kPlainHooks); }
void UpdateBrawler10(int32_t index) { RunCatchableEnemyFrame(index, kHopperHooks); }
void UpdateBrawler11(int32_t index) { RunCatchableEnemyFrame(index, kGrabberHooks); }
void UpdateBrawler12(int32_t index) { RunCatchableEnemyFrame(index, kGrabberHooks); }
void UpdateBrawler13(int32_t index) { RunCatchableEnemyFrame(index, kPlainHooks); }
void UpdateBrawler14(int32_t index) { RunCatchableEnemyFrame(index, kBeamHooks); }
void UpdateBrawler15(int32_t index) { RunCatchableEnemyFrame(index, kPlainHooks); }
void UpdateBrawler16(int32_t index) { RunCatchableEnemyFrame(index, kHopperHooks); }
