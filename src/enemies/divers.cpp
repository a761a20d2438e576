/*
 * Drives two flying enemies, each reached through two public entry points. A Diver bobs up and
 * down between a lower mark set on its first frame and a mark up to kBobHeight above it. While the
 * player stays in a wide, flat box beside it, it faces the player and counts frames, then charges
 * sideways, exploding on the first frame HitTestRect returns 0. A Swooper drifts using the shared
 * drift helpers and, after the same notice count, flies toward where the player stood at that
 * moment. It backs out of any step that ends in a filled tile.
 */
#include "enemies/divers.h"

#include "audio/sound_player.h"
#include "enemies/enemy_frame.h"
#include "player/player_physics.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/items.h"
#include "round/pools.h"
#include "round/run_state.h"

namespace {

constexpr int32_t kNoticeFrames = 30;

// Divers.
constexpr int32_t kDiverReach = 160;
constexpr int32_t kDiverBoxHeight = 40;
constexpr int32_t kBobHeight = 200;
constexpr int32_t kChargeFrames = 60;  // a charge ends after the frame that counts past this
constexpr int32_t kChargeStep = 4;
constexpr int32_t kExplosionDamage = 50;
constexpr int32_t kDropPower = 60;

// Swoopers.
constexpr int32_t kSwooperReach = 200;
constexpr int32_t kSwooperBoxHeight = 80;
constexpr int32_t kSwoopStep = 8;
constexpr int32_t kHitPush = 2;

// PlayerCornerInRect must return exactly 1, and the player must also be neither hidden nor
// invulnerable, so a hidden player standing in the box goes unnoticed.
bool PlayerInBox(const plat::Rect& box) { return PlayerCornerInRect(box) == 1 && PlayerCanBeNoticed(); }

// The player is hurt whenever this runs: no distance check is made here. A shield absorbs the
// whole blast instead of the 50 hp.
void DiverExplode(GameObject& e) {
  GameObject& player = roundPool[0];
  e.active = 0;
  SpawnEffect(kEffectOnce, e.x, e.y, kEffectBlast, 1);
  PlaySoundEffect(kSoundBlast, 0);
  SpawnItem(kItemDrop, e.x, e.y, e.dropItem, kDropPower);
  if (player.shield == 0) {
    player.state = kStateHurt;
    player.hp -= kExplosionDamage;
  } else {
    // The shield takes the blast.
    DropShield(player);
  }
}

void UpdateDiver(int32_t index) {
  if (index < 0 || index >= kRoundPoolSize) return;
  GameObject& e = roundPool[index];
  if (e.active == 0) return;
  // The entry is added before the pause and freeze gate, so the diver keeps its draw-list slot
  // while play is stopped.
  const int32_t entry = AddToDrawList(index);
  if (playing == 0 || frozen != 0) return;
  const GameObject& player = roundPool[0];

  // top and bottom are the attributes of the cells at the sprite's top edge and at its bottom
  // edge, in the diver's column. Example: y 120, hot spot 40, height 40, tile height 40 give rows
  // 2 and 3. Bobbing moves only into cells whose attribute is 0.
  const int32_t column = e.x / StageTileWidth();
  const int32_t topRow = (e.y - e.GetHotSpotY()) / StageTileHeight();
  const int32_t bottomRow = (e.y - e.GetHotSpotY() + e.GetFrameHeight()) / StageTileHeight();
  const uint16_t top = StageTileAttr(column, topRow);
  const uint16_t bottom = StageTileAttr(column, bottomRow);
  // The box reaches 160 px past each side of the diver and 40 px down from its top.
  const plat::Rect box{e.rect.left - kDiverReach, e.rect.top, e.rect.right + kDiverReach,
                       e.rect.top + kDiverBoxHeight};

  // invulnerable doubles as a first-frame flag here. paramX keeps the start y as the lower mark,
  // and paramY keeps the upper mark, clamped to 0 (y 150 gives 0, y 300 gives 100).
  if (e.invulnerable == 0) {
    e.paramX = e.y;
    e.paramY = e.y - kBobHeight < 1 ? 0 : e.y - kBobHeight;
    e.invulnerable = 1;
    e.mirror = 1;
  }

  // mirror becomes 0 when the player is at or to the right. noticeCount is never cleared when the
  // player leaves the box, so the 30 frames need not be consecutive.
  if (PlayerInBox(box)) {
    e.mirror = e.x <= player.x ? 0 : 1;
    e.noticeCount += 1;
    if (e.noticeCount >= kNoticeFrames) {
      e.busy = 1;
      e.noticeCount = 0;
    }
  } else {
    // Rising starts once y reaches the lower mark and descending once it reaches the upper one; a
    // nonzero cell just stalls the bob.
    if (e.y >= e.paramX) e.onceFlag = 1;
    if (e.y <= e.paramY) e.onceFlag = 0;
    if (e.onceFlag != 0) {
      if (top == 0) e.y -= 1;
    } else if (bottom == 0) {
      e.y += 1;
    }
  }

  // The test uses the count from before the increment. Frames with old counts 0 to 60 each move 4
  // px (61 steps, 244 px), and the frame that reads 61 ends the charge. The direction follows
  // mirror, which may still change while the player is in the box.
  if (e.busy != 0) {
    const int32_t old = e.frameCounter;
    e.frameCounter += 1;
    if (old > kChargeFrames) {
      e.frameCounter = 0;
      e.busy = 0;
    } else if (HitTestRect(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 1, nullptr) != 0) {
      e.x += e.mirror == 1 ? -kChargeStep : kChargeStep;
    } else {
      DiverExplode(e);
    }
  }
  EnemyAnimateAndShow(e, entry);
}

// Any of the four probes around the Swooper in a filled tile.
bool SwooperTouchesTile(const GameObject& e) {
  const int32_t w = e.GetFrameWidth();
  const int32_t h = e.GetFrameHeight();
  const int32_t hx = e.GetHotSpotX();
  return StageTileAttrAt(e.x, e.y - h / 2) != 0 || StageTileAttrAt(e.x, e.y + h / 2) != 0 ||
         StageTileAttrAt(e.x - hx, e.y - h / 2) != 0 || StageTileAttrAt(e.x - hx + w, e.y - h / 2) != 0;
}

void UpdateSwooper(int32_t index) {
  if (index < 0 || index >= kRoundPoolSize) return;
  GameObject& e = roundPool[index];
  if (e.active == 0) return;
  const int32_t entry = AddToDrawList(index);
  // column and row are taken from the position before this frame's movement; the drift step tests
  // the cells beside them.
  const int32_t column = e.x / StageTileWidth();
  const int32_t row = e.y / StageTileHeight();
  if (playing == 0 || frozen != 0) return;
  const GameObject& player = roundPool[0];

  // Another part writes kStateHit; the first such frame switches to the hit animation, presets
  // animCounter so it advances sooner, and cancels any swoop.
  if (e.state == kStateHit && e.animation != kEnemyAnimHit) {
    e.SetAnimation(kEnemyAnimHit);
    e.animCounter = 3;
    e.busy = 0;
  }
  const plat::Rect box{e.rect.left - kSwooperReach, e.rect.top, e.rect.right + kSwooperReach,
                       e.rect.top + kSwooperBoxHeight};

  // During the hit animation the swooper is shoved 2 px a frame away from the player instead of
  // sensing or drifting.
  if (e.animation == kEnemyAnimHit) {
    e.x += e.x < player.x ? -kHitPush : kHitPush;
  } else if (e.busy == 0 && PlayerInBox(box)) {
    e.mirror = e.x > player.x ? 1 : 0;
    e.noticeCount += 1;
    if (e.noticeCount >= kNoticeFrames) {
      e.targetX = player.x;
      e.targetY = player.y;
      e.busy = 1;
      e.noticeCount = 0;
      if (e.animation != kEnemyAnimAttack) e.SetAnimation(kEnemyAnimAttack);
    }
  } else if (SwooperTouchesTile(e)) {
    e.y -= 1;
  } else {
    EnemyDriftPatrolStep(e, column, row);
  }

  // A MoveToward result of 0 ends the swoop. If this frame's step put a probe in a filled tile,
  // the step is undone, but the swoop stays armed until MoveToward returns 0.
  if (e.busy != 0) {
    const int32_t fromX = e.x;
    const int32_t fromY = e.y;
    if (MoveToward(&e.x, &e.y, e.targetX, e.targetY, kSwoopStep) == 0) {
      e.busy = 0;
      e.SetAnimation(kEnemyAnimWalk);
    }
    if (SwooperTouchesTile(e)) {
      e.x = fromX;
      e.y = fromY;
    }
  }

  // The drift turn counts every frame, even during a swoop or a hit.
  EnemyDriftTurn(e);

  EnemyAnimateAndShow(e, entry);
  // This runs after the animation step so animEnded is current. The end of the hit animation also
  // restores kStateNormal.
  if (e.animation == kEnemyAnimHit && e.animEnded == 1) {
    e.SetAnimation(kEnemyAnimWalk);
    e.state = kStateNormal;
  }
}

}  // namespace

// Both Diver kinds share one routine, as do both Swooper kinds.
void UpdateDiver25(int32_t index) { UpdateDiver(index); }
void UpdateDiver26(int32_t index) { UpdateDiver(index); }
void UpdateSwooper27(int32_t index) { UpdateSwooper(index); }
void UpdateSwooper28(int32_t index) { UpdateSwooper(index); }
