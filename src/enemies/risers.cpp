/*
 * Per-frame updates for two enemy families. Riser shooters bob in their column, sinking until a
 * tile lies under them and rising until one lies above, and stop to shoot once a player corner has
 * stayed long enough in a wide box around them. Droppers patrol until they sight the player; after
 * a while they close in horizontally and drop a projectile aimed at the floor under the player.
 * Both are queued for drawing every pass but act only while the round is playing and not frozen.
 * Both use GameObject counters (noticeCount, pushCount, frameCounter, onceFlag, patrolCount) as
 * their own timers.
 */
#include "enemies/risers.h"

#include "audio/sound_player.h"
#include "enemies/enemy_frame.h"
#include "player/player_physics.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/run_state.h"

namespace {

// Passes a Riser must keep the player in its box before it starts shooting. The count carries over
// passes with the player outside, since it is reset only when the shoot animation begins.
constexpr int32_t kNoticeFrames = 30;

// Riser shooters: animations 0 sink, 1 rise, 2 shoot, 3 hit.
constexpr int32_t kRiserSink = 0;
constexpr int32_t kRiserRise = 1;
constexpr int32_t kRiserShoot = 2;
constexpr int32_t kRiserHit = 3;
constexpr int32_t kRiserReach = 200;
constexpr int32_t kRiserBoxHeight = 120;
constexpr int32_t kRiserFastSprite = 3;
constexpr int32_t kRiserShotSprite = 5;
constexpr int32_t kRiserRestFrames = 30;
constexpr int32_t kRiserLowestRow = 14;
constexpr int32_t kRiserCoolDown = 60;
constexpr int32_t kRiserMuzzleLift = 22;

// Droppers: animations 0 fly, 1 hit.
constexpr int32_t kDropperFly = 0;
constexpr int32_t kDropperHit = 1;
constexpr int32_t kDropperSight = 280;
constexpr int32_t kDropperHover = 41;  // homing starts once the count reaches this
constexpr int32_t kDropperReach = 25;
constexpr int32_t kDropperSlow = 1;
constexpr int32_t kDropperFast = 3;
constexpr int32_t kDropperLift = 40;
constexpr int32_t kDropperTrailLift = 21;
constexpr int32_t kSearchStep = 4;
constexpr int32_t kSearchLastRow = 15;


bool IsSolidBlock(uint16_t attr) { return (attr & TileSolidBlock) == TileSolidBlock; }

// Fires at the player's current position from a muzzle 22 pixels above the Riser's y. Facing left
// (mirror 1), kind 29 uses x - 20 and kind 30 x - 27; facing right, both use x + 27. Kind 29 fires
// kShotRiser and the other kind fires a plain bullet.
void RiserShoot(const GameObject& e) {
  const GameObject& player = roundPool[0];
  const bool left = e.mirror == 1;
  int32_t mx;
  if (e.kind == kKindRiserShooter29) {
    mx = left ? e.x - 20 : e.x + 27;
  } else {
    mx = left ? e.x - 27 : e.x + 27;
  }
  const int32_t projectile = e.kind == kKindRiserShooter29 ? kShotRiser : kShotBullet;
  SpawnProjectile(projectile, mx, e.y - kRiserMuzzleLift, player.x, player.y, 0, 1);
  PlaySoundEffect(kSoundEnemyShot, 0);
}

void UpdateRiserShooter(int32_t index) {
  if (index < 0 || index >= kRoundPoolSize) return;
  GameObject& e = roundPool[index];
  if (e.active == 0) return;
  // Drawing is queued before the pause check, so a paused or frozen round still shows the Riser.
  const int32_t entry = AddToDrawList(index);
  if (playing == 0 || frozen != 0) return;
  const GameObject& player = roundPool[0];

  // A hit switches to the hit animation once; the hit case below returns it to rising and the
  // normal state when that animation ends.
  if (e.state == kStateHit && e.animation != kRiserHit) {
    e.SetAnimation(kRiserHit);
    e.animCounter = 3;
  }
  // Tile attributes in the Riser's column at its top edge (y less the hot spot) and at its bottom
  // edge. A nonzero attribute means something is there, and these two decide where sinking and
  // rising turn round.
  const int32_t column = e.x / StageTileWidth();
  const int32_t topRow = (e.y - e.GetHotSpotY()) / StageTileHeight();
  const int32_t bottomRow = (e.y - e.GetHotSpotY() + e.GetFrameHeight()) / StageTileHeight();
  const uint16_t top = StageTileAttr(column, topRow);
  const uint16_t bottom = StageTileAttr(column, bottomRow);
  // The sight box reaches 200 pixels to each side and 120 down from the Riser's top.
  const plat::Rect box{e.rect.left - kRiserReach, e.rect.top, e.rect.right + kRiserReach,
                       e.rect.top + kRiserBoxHeight};

  // While the player is inside, the Riser only turns to face them (mirror 1 when it is right of
  // the player) and counts toward a shot; it neither rises nor sinks on these passes.
  if (PlayerCornerInRect(box) == 1 && PlayerCanBeNoticed()) {
    e.mirror = e.x > player.x ? 1 : 0;
    e.noticeCount += 1;
    if (e.noticeCount >= kNoticeFrames && e.animation != kRiserShoot) {
      e.SetAnimation(kRiserShoot);
      e.noticeCount = 0;
    }
  } else if (e.animation == kRiserSink) {
    if (bottom != 0) {
      e.SetAnimation(kRiserRise);
      e.airborne = 0;
      e.animCounter = 3;
    } else {
      e.y += 1;
    }
  } else if (e.animation == kRiserRise) {
    // topRow < 1 stops the rise at the top tile row even when nothing is above.
    if (top != 0 || topRow < 1) {
      e.airborne = 1;
      e.SetAnimation(kRiserSink);
      e.animCounter = 3;
    } else {
      // Sprite 3 of the rise climbs 2 pixels per pass, the other sprites 1.
      e.y -= e.GetCurrentSprite() == kRiserFastSprite ? 2 : 1;
    }
  }

  EnemyAnimateAndShow(e, entry);

  switch (e.animation) {
    case kRiserSink:
      // Grounded sinking (airborne 0) is a rest: after pushCount has counted 30 passes, the Riser
      // rises again on the 31st. Airborne sinking ends on a tile below or at row 14 or deeper.
      if (e.airborne == 0) {
        const int32_t old = e.pushCount;
        e.pushCount += 1;
        if (old >= kRiserRestFrames) {
          e.SetAnimation(kRiserRise);
          e.pushCount = 0;
          e.animCounter = 3;
        }
      } else if (bottom != 0 || bottomRow >= kRiserLowestRow) {
        e.SetAnimation(kRiserRise);
        e.animCounter = 3;
        e.airborne = 0;
        e.pushCount = 0;
      }
      break;
    case kRiserRise:
      if (e.animEnded == 1) {
        e.SetAnimation(kRiserSink);
        e.animCounter = 3;
      }
      break;
    case kRiserShoot:
      // onceFlag makes the shot fire once even if sprite 5 lasts several passes, and it also
      // starts the cool-down below.
      if (e.GetCurrentSprite() == kRiserShotSprite && e.onceFlag == 0) {
        e.onceFlag = 1;
        RiserShoot(e);
      }
      if (e.animEnded == 1) {
        e.SetAnimation(kRiserRise);
        e.animCounter = 3;
      }
      break;
    case kRiserHit:
      if (e.animEnded == 1) {
        e.SetAnimation(kRiserRise);
        e.state = kStateNormal;
        e.animCounter = 3;
      }
      break;
    default:
      break;
  }

  // The cool-down counts from the pass that fired, and onceFlag clears on the 61st pass, so no
  // other shoot animation can fire before then.
  if (e.onceFlag != 0) {
    const int32_t old = e.frameCounter;
    e.frameCounter += 1;
    if (old >= kRiserCoolDown) {
      e.onceFlag = 0;
      e.frameCounter = 0;
    }
  }
}

// The point a Dropper's projectile aims at: above the floor under the player.
int32_t DropperTargetY() {
  const GameObject& player = roundPool[0];
  const uint16_t own = StageTileAttrAt(player.x, player.y);
  // A player standing on ground, a slope or a solid block gets an aim point 40 pixels above their
  // own y. Otherwise the loop walks down in 4-pixel steps until it meets ground, a solid block,
  // spikes, a slope or a pit, or reaches tile row 15, and aims 40 above that point. Example: with
  // 32-pixel tiles, the player at y 100 and empty tiles down to row 5, y stops at 160 and the aim
  // is 120.
  if (own == TileGround || (own & TileSlopeMask) != 0 || IsSolidBlock(own)) return player.y - kDropperLift;
  const int32_t tileHeight = StageTileHeight();
  int32_t y = player.y;
  for (;;) {
    const uint16_t attr = StageTileAttrAt(player.x, y);
    if (attr == TileGround || IsSolidBlock(attr) || (attr & (TileSpikes | TileSlopeMask | TilePit)) != 0) break;
    // Row 15 bounds the walk when no stopping tile lies below the player.
    if (y / tileHeight >= kSearchLastRow) break;
    y += kSearchStep;
  }
  return y - kDropperLift;
}

void DropperDrop(const GameObject& e) {
  const GameObject& player = roundPool[0];
  // Kind 31 drops kShotSinker and kind 32 a homing shot; both start 40 pixels below the Dropper,
  // aimed at the player's x and the floor point found above.
  const int32_t projectile = e.kind == kKindDropper31 ? kShotSinker : kShotDropperHoming;
  const int slot = SpawnProjectile(projectile, e.x, e.y + kDropperLift, player.x, DropperTargetY(), 0, 1);
  PlaySoundEffect(kSoundDrop, 0);
  // Only kind 32 gets a looping glow 21 pixels above its shot, kept in the shot's linkedEffect,
  // and only when the spawn returned a valid pool slot.
  if (e.kind == kKindDropper32 && slot >= 0 && slot < kProjectilePoolSize) {
    GameObject& shot = projectilePool[slot];
    shot.linkedEffect = SpawnEffect(kEffectLoop, shot.x, shot.y - kDropperTrailLift, kEffectDropperGlow, 0);
  }
}

void UpdateDropper(int32_t index) {
  if (index < 0 || index >= kRoundPoolSize) return;
  GameObject& e = roundPool[index];
  if (e.active == 0) return;
  // The sight line starts from the position at the top of the pass, before any move below.
  const int32_t eyeX = e.x;
  const int32_t eyeY = e.y;
  const int32_t entry = AddToDrawList(index);
  // The tile column and row are taken before movement, so the free-tile checks below look beside
  // where the Dropper began the pass.
  const int32_t column = e.x / StageTileWidth();
  const int32_t row = e.y / StageTileHeight();
  if (playing == 0 || frozen != 0) return;
  const GameObject& player = roundPool[0];

  if (e.state == kStateHit && e.animation != kDropperHit) {
    e.SetAnimation(kDropperHit);
    e.animCounter = 3;
  }
  if (e.state != kStateHit) {
    const bool sighted =
        PlayerCanBeNoticed() && CanSeePlayer(e.rect.right, e.rect.bottom, eyeX, eyeY, kDropperSight) == 1;
    if (sighted) {
      // The sound plays and alerted is set only on a sighted pass while noticeCount is zero: on
      // first sighting and again after each drop.
      if (e.noticeCount == 0) {
        PlaySoundEffect(kSoundNotice, 0);
        e.alerted = 1;
      }
      e.noticeCount += 1;
      // From the 41st sighted pass the Dropper closes in along its facing, but only while the tile
      // beside it is empty (attribute 0). It moves 3 pixels a pass, or 1 pixel when the player
      // lies behind it, in which case patrolCount moves with it. A blocked side sets patrolCount
      // to 0 (left) or kDriftTurnPoint (right).
      if (e.noticeCount >= kDropperHover) {
        if (e.mirror == 1) {
          if (StageTileAttr(column - 1, row) == 0) {
            if (e.x < player.x) {
              e.x -= kDropperSlow;
              e.patrolCount -= 1;
            } else {
              e.x -= kDropperFast;
            }
          } else {
            e.patrolCount = 0;
          }
        } else if (StageTileAttr(column + 1, row) == 0) {
          if (e.x > player.x) {
            e.x += kDropperSlow;
            e.patrolCount += 1;
          } else {
            e.x += kDropperFast;
          }
        } else {
          e.patrolCount = kDriftTurnPoint;
        }
        // Within 25 pixels of the player's x it drops, and noticeCount restarts at 0, so the next
        // drop needs another 41 sighted passes.
        if (player.x - kDropperReach < e.x && e.x < player.x + kDropperReach) {
          e.noticeCount = 0;
          e.animCounter = 3;
          DropperDrop(e);
        }
      }
    } else if (e.animation != kDropperHit) {
      // Unsighted and not hit, it takes one patrol step; a Dropper that loses sight keeps its
      // noticeCount.
      EnemyDriftPatrolStep(e, column, row);
    }
  }

  EnemyDriftTurn(e);

  EnemyAnimateAndShow(e, entry);
  // Kind 31 returns to flying and the normal state at the end of any animation; kind 32 does so
  // only at the end of the hit animation.
  const bool ends = e.kind == kKindDropper31 ? e.animEnded == 1 : (e.animation == kDropperHit && e.animEnded == 1);
  if (ends) {
    e.SetAnimation(kDropperFly);
    e.state = kStateNormal;
  }
}

}  // namespace

// Each kind's entry point shares its family's update, and the per-kind differences are read from
// e.kind inside it.
void UpdateRiserShooter29(int32_t index) { UpdateRiserShooter(index); }
void UpdateRiserShooter30(int32_t index) { UpdateRiserShooter(index); }
void UpdateDropper31(int32_t index) { UpdateDropper(index); }
void UpdateDropper32(int32_t index) { UpdateDropper(index); }
