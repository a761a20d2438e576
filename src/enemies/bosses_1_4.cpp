/*
 * Runs bosses 1 to 4. Each UpdateBossN follows the shared frame from boss_frame: death check, lock
 * release, draw entry, script gate. It then moves the boss, turns a hit into a reaction animation,
 * steps the animation, and calls a per-boss action function that branches on the current animation
 * and often on one sprite of it. State that lasts across frames lives in the file's globals (boss
 * 1's volley and pass counts and the three script structs). It also lives in generic boss fields
 * such as busy, bossFlag, onceFlag and carryIndex, whose meaning differs from boss to boss. Boss 4
 * uses the slow animation step, its own hurt timer in auxC, and the projectile rain between
 * flights.
 */
#include "enemies/bosses_1_4.h"

#include <cstdlib>

#include "audio/sound_player.h"
#include "core/random.h"
#include "enemies/boss_frame.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/run_state.h"

// Volleys fired in the current background pass; zeroed when the foreground pass starts.
int32_t boss1VolleyCount = 0;
// Its parity picks boss 1's foreground attack: an odd count gives animation 3 (bouncing shot), an
// even count gives animation 2.
int32_t boss1PassCount = 0;
Boss2Script boss2Script;
Boss3Script boss3Script;
Boss4Script boss4Script;

namespace {

constexpr int kHostile = 1;

GameObject& Player() { return roundPool[0]; }

// ---------------------------------------------------------------- boss 1

constexpr int32_t kBoss1BackgroundY = 370;
constexpr int32_t kBoss1ForegroundY = 450;
constexpr int32_t kBoss1StopX = 400;
constexpr int32_t kBoss1WalkInEdge = 520;
constexpr int32_t kBoss1CrossX = 900;
constexpr int32_t kBoss1Volleys = 3;

void Boss1Actions(int32_t index) {
  GameObject& b = roundPool[index];
  const int32_t sprite = BossSprite(b);
  switch (b.animation) {
    case 0:
      // The attack starts once rect.left is at most 520 and busy is 0.
      if (!(b.rect.left > kBoss1WalkInEdge || b.busy != 0)) StartBossAnimation(b, (boss1PassCount % 2) != 0 ? 3 : 2);
      break;
    case 2:
      // bossFlag latches the shot to one per animation cycle: it is set on the firing sprite and
      // cleared when the animation ends. The same holds for animations 3 and 4.
      if (sprite == 10 && b.bossFlag == 0) {
        SpawnProjectile(kShotBoss1, b.x - 110, b.y - 30, 0, b.y - 30, 0, kHostile);
        SpawnEffect(kEffectOnce, b.x - 120, b.y - 45, kEffectBossMuzzle, 0);
        RestartSoundEffect(kSoundExplosion, 0);
        b.bossFlag = 1;
      }
      if (b.animEnded != 0) b.bossFlag = 0;
      break;
    case 3:
      if (sprite == 13 && b.bossFlag == 0) {
        SpawnProjectile(kShotBoss1Bouncing, b.x - 110, b.y - 50, 0, b.y - 50, 60, kHostile);
        SpawnEffect(kEffectOnce, b.x - 110, b.y - 70, kEffectBossMuzzle, 0);
        RestartSoundEffect(kSoundExplosion, 0);
        b.bossFlag = 1;
      }
      if (b.animEnded != 0) b.bossFlag = 0;
      break;
    case 4:
      if (sprite == 18 && b.bossFlag == 0) {
        SpawnVolley(index, 1);
        SpawnEffect(kEffectOnce, b.x - 20, b.y - 100, kEffectBossMuzzle, 1);
        SpawnEffect(kEffectOnce, b.x + 20, b.y - 100, kEffectBossMuzzle, 1);
        boss1VolleyCount += 1;
        b.bossFlag = 1;
      }
      if (b.animEnded != 0) {
        // After the third volley the boss stamps lastTime. bossAttackLock, taken in UpdateBoss1,
        // keeps it standing until ReleaseBossAttackLock frees the lock 4000 ms later.
        if (boss1VolleyCount >= kBoss1Volleys) {
          StartBossAnimation(b, 6);
          b.x += 4;
          b.lastTime = BossNow();
        } else {
          b.bossFlag = 0;
        }
      }
      break;
    case 5:
      if (b.animEnded != 0) StartBossAnimation(b, 4);
      break;
    case 8:
      if (b.animEnded != 0) StartBossAnimation(b, 0);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- boss 2

constexpr int32_t kBoss2ApproachX = 591;
constexpr int32_t kBoss2RestX = 700;
constexpr int32_t kBoss2RestFrames = 600;
constexpr int32_t kBoss2RainEvery = 180;

// Drops five projectiles at random x 0 to 639 and y -99 to 0. A drop within 80 px of the previous
// one is moved 80 px right; previous starts at 0, so a first x of 30 becomes 110. The fourth drop
// is a sinker aimed at its own spot, and the rest fall toward y 700.
void Boss2Rain() {
  int32_t previous = 0;
  for (int k = 0; k < 5; ++k) {
    int32_t px = GameRand() % 640;
    if (std::abs(px - previous) < 80) px += 80;
    const int32_t py = -(GameRand() % 100);
    previous = px;
    if (k == 3) {
      SpawnProjectile(kShotSinker, px, py, px, py, 0, kHostile);
    } else {
      SpawnProjectile(kShotBoss2Rain, px, py, px, 700, 0, kHostile);
    }
  }
}

void FreeBossEffect(GameObject& b) {
  ReleaseEffect(b.linkedEffect);
}

void Boss2Actions(int32_t index) {
  GameObject& b = roundPool[index];
  GameObject& player = Player();
  const int32_t sprite = BossSprite(b);
  switch (b.animation) {
    case 1:
      // The boss rests clamped at x 700 with its shield down. waited is the count before the
      // increment, so the rest ends on the frame the count goes from 600 to 601, after rains at
      // 180, 360 and 540.
      if (b.x >= kBoss2RestX) {
        b.shield = 0;
        b.x = kBoss2RestX;
        const int32_t waited = b.frameCounter;
        b.frameCounter += 1;
        // It rains as the wait count passes each multiple of 180; a hit that
        // stops the count there does not make it rain again.
        if (b.frameCounter % kBoss2RainEvery == 0) Boss2Rain();
        if (waited == kBoss2RestFrames) {
          StartBossAnimation(b, 0);
          b.layer = 1;
          b.frameCounter = 0;
        }
      }
      break;
    case 2:
      if (b.animEnded != 0) {
        StartBossAnimation(b, 0);
        b.onceFlag = 0;
      } else if (sprite == 8 && b.onceFlag == 0) {
        SpawnProjectile(kShotBossSlow, b.x - 38, b.y - 45, 0, b.y - 45, 0, kHostile);
        PlaySoundEffect(kSoundVolley, 0);
        b.onceFlag = 1;
      }
      break;
    case 4:
      // The suction opens at sprite 13 and is released when the animation wraps to sprite 0. While
      // sprite 13 or 14 shows, a player whose position, turned to screen coordinates, lies in the
      // effect's rectangle is pulled 6 px toward the effect.
      if (sprite == 13 && b.onceFlag == 0) {
        b.linkedEffect = SpawnEffect(kEffectLoop, b.x - 38, b.y - 45, kEffectSuction, 0);
        PlaySoundEffect(kSoundWhoosh, 0);
        b.onceFlag = 1;
      } else if (sprite == 0 && b.onceFlag != 0) {
        FreeBossEffect(b);
        b.onceFlag = 0;
      }
      if ((sprite == 13 || sprite == 14) && b.linkedEffect >= 0 && b.linkedEffect < kEffectPoolSize) {
        const GameObject& suction = effectPool[b.linkedEffect];
        const int32_t feetX = player.x - stageMap.GetScrollX();
        const int32_t feetY = player.y - stageMap.GetScrollY();
        if (PointInRect(suction.rect, feetX, feetY) != 0) MoveToward(&player.x, &player.y, suction.x, suction.y, 6);
      }
      BossContactHit(b.rect.left, b.rect.top, b.rect.right, b.rect.bottom);
      break;
    case 6:
      // The hit reaction ends in animation 5, which UpdateBoss2 moves left 8 px a frame with
      // contact damage.
      if (b.animEnded != 0) {
        b.state = kStateNormal;
        StartBossAnimation(b, 5);
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- boss 3

void Boss3Actions(int32_t index) {
  GameObject& b = roundPool[index];
  const GameObject& player = Player();
  Boss3Script& s = boss3Script;
  const int32_t sprite = BossSprite(b);
  switch (b.animation) {
    case 0:
      // With descending 0 the boss rises 4 px a frame. Above y -299 it reappears at (800, 399) to
      // crawl left. While descending it stops at y 220. It attacks once its y is at least player.y
      // - 260, alternating slam and shot.
      if (s.descending == 0) {
        if (b.y < -299) {
          StartBossAnimation(b, 1);
          b.x = 800;
          b.y = 399;
        }
      } else if (b.y >= 220) {
        s.descending = 0;
      } else if (b.y + 260 >= player.y) {
        StartBossAnimation(b, s.attackToggle != 0 ? 3 : 4);
        s.attackToggle = s.attackToggle != 0 ? 0 : 1;
      }
      break;
    case 1:
      // Animation 2 starts at x 0 and crawls right 2 px a frame, so a straight pass lands on 0,
      // 150, ... 750 and drops one blast bomb at each.
      if (b.x < -199) {
        StartBossAnimation(b, 2);
        b.x = 0;
        b.y = 54;
        b.shield = 0;
      }
      break;
    case 2:
      if (b.x < 800) {
        if (b.x % 150 == 0) SpawnProjectile(kShotBlastBomb, b.x - 50, b.y + 20, b.x - 50, player.y, 0, kHostile);
      } else {
        b.shield = 0;
        StartBossAnimation(b, 0);
        s.descending = 1;
        b.y = -258;
        // animation 0 later reads the same attackToggle, so a slam (3) descends over the player
        // and a shot (4) descends at x 670.
        b.x = s.attackToggle != 0 ? player.x : 670;
      }
      break;
    case 3:
      if (b.animEnded != 0) {
        StartBossAnimation(b, 0);
        s.descending = 0;
      }
      // The slam hurts the lower third of the front half. Integer division comes first: a
      // rectangle from 100 to 250 gives 150 / 3 * 2 = 100, so the hit area starts at 200.
      if (sprite == 15) {
        const int32_t middle = b.rect.left + (b.rect.right - b.rect.left) / 2;
        const int32_t left = b.mirror == 0 ? b.rect.left : middle;
        const int32_t right = b.mirror == 0 ? middle : b.rect.right;
        const int32_t top = b.rect.top + (b.rect.bottom - b.rect.top) / 3 * 2;
        BossContactHit(left, top, right, b.rect.bottom);
        PlaySoundEffect(kSoundSlam, 0);
      }
      break;
    case 4:
      if (b.animEnded != 0) {
        StartBossAnimation(b, 0);
        s.descending = 0;
      }
      if (sprite == 20) {
        if (b.onceFlag == 0) {
          const int32_t kind = s.shotToggle != 0 ? kShotBullet : kShotGunnerBullet;
          SpawnProjectile(kind, b.x - 10, b.y + 110, player.x, player.y, 0, kHostile);
          s.shotToggle = s.shotToggle != 0 ? 0 : 1;
          PlaySoundEffect(kSoundEnemyShot, 0);
          b.onceFlag = 1;
        }
      } else {
        b.onceFlag = 0;
      }
      break;
    case 5:
      // Hit reactions resume the crawl they interrupted: 5 comes from the rightward crawl 2 and 6
      // from the leftward crawl 1.
      if (b.animEnded != 0) {
        StartBossAnimation(b, 2);
        b.state = kStateNormal;
      }
      break;
    case 6:
      if (b.animEnded != 0) {
        StartBossAnimation(b, 1);
        b.state = kStateNormal;
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- boss 4

const plat::Rect kPlayView{0, 0, 640, 400};

// A boss with mirror 1 shoots from x + dx toward x 740; any other mirror shoots from x - dx toward
// -80.
void Boss4Shot(GameObject& b, int32_t dx, int32_t dy) {
  if (b.mirror == 1) {
    SpawnProjectile(kShotTethered, b.x + dx, b.y + dy, 740, b.y + dy, 0, kHostile);
  } else {
    SpawnProjectile(kShotTethered, b.x - dx, b.y + dy, -80, b.y + dy, 0, kHostile);
  }
  RestartSoundEffect(kSoundExplosion, 0);
}

void Boss4Actions(GameObject& b) {
  Boss4Script& s = boss4Script;
  const GameObject& player = Player();
  switch (b.animation) {
    case 0:
      // In phase 0 an idle boss (onceFlag 0) that is off the play view (carryIndex 0) starts a
      // flight. It picks a random side and a y of 10 to 389 and flies in at 5 px a frame. Once
      // Boss4Movement has stopped it and the animation ends, the attack chain 1 to 6 starts.
      if (s.phase == 0) {
        if (b.onceFlag == 0 && b.carryIndex == 0) {
          b.onceFlag = 1;
          b.mirror = GameRand() % 2;
          b.y = GameRand() % 380 + 10;
          if (b.mirror == 1) {
            b.x = -100;
            b.velX = 5;
          } else {
            b.x = 700;
            b.velX = -5;
          }
        } else if (b.onceFlag == 0 && b.animEnded != 0) {
          SetSlowBossAnimation(b, 1);
        }
      } else if (s.phase == 1) {
        // When the rain reports done, phase 2 drops the boss from y -200 above the player in
        // animation 8.
        if (RunBoss4ProjectileRain() == 1) s.phase = 2;
      } else {
        SetSlowBossAnimation(b, 8);
        b.onceFlag = 1;
        b.mirror = 0;
        b.y = -200;
        b.x = player.x;
        b.velY = 0;
      }
      break;
    case 1:
    case 2:
    case 4:
      if (b.animEnded != 0) SetSlowBossAnimation(b, b.animation == 4 ? 5 : b.animation + 1);
      break;
    case 3:
      // Animation 3 fires once. It then holds for the firing frame plus at least 40 more, and
      // until the animation ends, before moving to 4.
      if (b.busy == 0) {
        if (b.mirror == 1) {
          SpawnProjectile(kShotTethered, b.x - 39, b.y - 30, 740, b.y - 30, 0, kHostile);
        } else {
          SpawnProjectile(kShotTethered, b.x + 39, b.y - 30, -80, b.y - 30, 0, kHostile);
        }
        RestartSoundEffect(kSoundExplosion, 0);
        b.busy = 1;
        s.frameCounter = 0;
      }
      if (b.busy != 0) {
        s.frameCounter += 1;
        if (b.animEnded != 0 && s.frameCounter >= 41) {
          SetSlowBossAnimation(b, 4);
          b.busy = 0;
          s.frameCounter = 0;
        }
      }
      break;
    case 5:
      if (b.busy == 0) {
        Boss4Shot(b, 51, -44);
        b.busy = 1;
      } else if (b.animEnded != 0) {
        SetSlowBossAnimation(b, 6);
        b.busy = 0;
      }
      break;
    case 6:
    case 9:
      // Animations 6 and 9 end with the boss leaving: one that came from the left (mirror 1) flies
      // back left. UpdateBoss4 resets it to animation 0 once it is off the play view.
      if (b.animEnded != 0) {
        s.leaving = 1;
        b.velX = b.mirror == 1 ? -5 : 5;
        if (b.animation == 9) b.animEnded = 0;
      }
      break;
    case 8:
      // The dive falls 10 px a frame with contact damage, using its world box turned to screen
      // coordinates. Below y 680 it returns to phase 0, and onceFlag 0 lets the next frame start a
      // new flight.
      if (b.y < 681) {
        b.velY = 10;
        b.velX = 0;
        const int32_t sx = stageMap.GetScrollX();
        const int32_t sy = stageMap.GetScrollY();
        BossContactHit(b.x - 42 - sx, b.y - 82 - sy, b.x + 40 - sx, b.y - 34 - sy);
      } else {
        SetSlowBossAnimation(b, 0);
        b.onceFlag = 0;
        b.velY = 10;
        s.phase = 0;
      }
      break;
    default:
      break;
  }
}

void Boss4Movement(GameObject& b) {
  Boss4Script& s = boss4Script;
  const GameObject& player = Player();
  b.x += b.velX;
  // A flight stops the first time x lands in 120 to 520.
  if (b.onceFlag != 0 && b.x >= 120 && b.x <= 520) {
    b.onceFlag = 0;
    b.velX = 0;
  }
  // In view and not leaving, phase 0 keeps y between player.y - 50 and player.y - 10 in 4 px
  // steps, clamped to 5 to 395; with the player at 300 the boss settles at 250 to 290.
  if (s.phase == 0 && b.carryIndex != 0 && s.leaving == 0) {
    if (b.y > player.y - 10) {
      b.y -= 4;
      if (b.y < 5) b.y = 5;
    } else if (b.y < player.y - 50) {
      b.y += 4;
      if (b.y > 395) b.y = 395;
    }
  } else {
    b.y += b.velY;
  }
}

}  // namespace

void UpdateBoss1(int32_t index) {
  GameObject& b = roundPool[index];
  if (bossBeaten != 0) {
    RunBossDeath(1, index);
    return;
  }
  ReleaseBossAttackLock(b);
  const int32_t entry = AddBossDrawEntry(index);
  if (b.animation == 0) PlaySoundEffect(kSoundBossWalk, 0);
  if (!BossScriptRuns()) return;

  // A hit boss in the foreground walks right 4 px a frame. From x 900, busy also takes 10 px, so
  // it travels left 6 px net until x < -99 starts the background pass.
  if (b.state != 0 && b.x >= kBoss1CrossX) b.busy = 1;
  if (b.state != 0 && b.x < -99 && b.animation != 6) {
    // Start of a background pass.
    b.busy = 0;
    b.state = kStateNormal;
    StartBossAnimation(b, 6);
    b.mirror = 1;
    b.y = kBoss1BackgroundY;
    b.layer = 0;
    b.invulnerable = 0;
  }
  if (b.layer == 0) {
    // Walking 4 px a frame, the boss lands in [400, 404) once per pass. There it takes the lock
    // and starts animation 5, which leads into the volleys.
    if (b.x >= kBoss1StopX && b.x < kBoss1StopX + 4 && bossAttackLock == 0 && boss1VolleyCount == 0) {
      StartBossAnimation(b, 5);
      bossAttackLock = 1;
    }
    if (boss1VolleyCount == kBoss1Volleys && b.carryIndex == 0) {
      // The top volley: its first landing fires it again, twice.
      SpawnVolley(index, 0);
      volleyRepeat = 1;
      b.carryIndex = 1;
    }
    if (bossAttackLock == 0) {
      b.x += 4;
      // Setting animCounter to animationStep makes BossAnimationStep advance a frame on every
      // frame the boss moves.
      b.animCounter = animationStep;
    }
    if (b.rect.left >= 640) {
      // Off the right edge: the foreground pass begins.
      boss1VolleyCount = 0;
      b.layer = 1;
      b.mirror = 0;
      StartBossAnimation(b, 0);
      b.y = kBoss1ForegroundY;
      boss1PassCount += 1;
      b.carryIndex = 0;
      b.shield = 0;
    }
  } else if (b.state != 0) {
    if (b.animation != 0 && b.animation != 8) StartBossAnimation(b, 0);
    b.x += 4;
    b.animCounter = animationStep;
  } else if (b.rect.left >= kBoss1WalkInEdge) {
    b.x -= 4;
  }
  if (b.busy != 0) b.x -= 10;
  // The reaction runs once: shield stays 1 through the background pass until the next foreground
  // pass clears it, so no hit points are taken in between.
  if (b.state == kStateHit && b.shield == 0 && b.animation != 8 && b.invulnerable == 0) {
    b.invulnerable = 1;
    StartBossAnimation(b, 8);
    b.shield = 1;
    b.bossFlag = 0;
  }
  BossAnimationStep(b, animationStep);
  Boss1Actions(index);
  BossScreenRect(index, entry);
  // Only the foreground pass casts a shadow, and only while on screen.
  if (b.layer == 1 && entry >= 0 && drawList[entry].drawn != 0) PlaceBossShadow(b);
}

void UpdateBoss2(int32_t index) {
  GameObject& b = roundPool[index];
  GameObject& player = Player();
  if (player.hp < 1 && b.animation != 0) StartBossAnimation(b, 0);
  if (bossBeaten != 0) {
    RunBossDeath(2, index);
    return;
  }
  ReleaseBossAttackLock(b);
  const int32_t entry = AddBossDrawEntry(index);
  if (b.animation == 5) PlaySoundEffect(kSoundBossMove, 0);
  if (!BossScriptRuns()) return;

  switch (b.animation) {
    case 0:
      if (b.x < kBoss2ApproachX) {
        // Down while above the player, otherwise up.
        b.y += b.y < player.y ? 2 : -2;
      } else {
        b.x -= 2;
      }
      break;
    case 1:
      b.x += 4;
      break;
    case 5:
      b.x -= 8;
      BossContactHit(b.rect.left, b.rect.top, b.rect.right, b.rect.bottom);
      break;
    case 6:
      b.x += 2;
      break;
    default:
      break;
  }
  if (b.animation == 0 && b.x < kBoss2ApproachX && b.y == player.y) {
    // Each reacted hit flips the toggle, so the attacks alternate between suction (4) and shot
    // (2).
    const int32_t attack = boss2Script.attackToggle != 0 ? 4 : 2;
    StartBossAnimationIfNot(b, attack);
  }
  if (b.state == kStateHit && b.animation != 6) {
    StartBossAnimation(b, 6);
    boss2Script.attackToggle = boss2Script.attackToggle != 0 ? 0 : 1;
    b.shield = 1;
    FreeBossEffect(b);
    // The hit ends the attack; the next one fires afresh.
    b.onceFlag = 0;
  }
  // Off the left edge the boss returns right on layer 0 to its rest at x 700.
  if (b.x < -99 && b.animation != 1) {
    StartBossAnimation(b, 1);
    b.layer = 0;
  }
  BossAnimationStep(b, animationStep);
  Boss2Actions(index);
  BossScreenRect(index, entry);
}

void UpdateBoss3(int32_t index) {
  GameObject& b = roundPool[index];
  if (bossBeaten != 0) {
    RunBossDeath(3, index);
    return;
  }
  ReleaseBossAttackLock(b);
  const int32_t entry = AddBossDrawEntry(index);
  if (b.animation == 1 || b.animation == 2) PlaySoundEffect(kSoundBossCrawl, 0);
  if (!BossScriptRuns()) return;

  const GameObject& player = Player();
  switch (b.animation) {
    case 0:
      // lineEffectOn is on during the vertical animations 0, 3 and 4 and off during crawls and hit
      // reactions.
      b.mirror = player.x < b.x ? 0 : 1;
      lineEffectOn = 1;
      b.y += boss3Script.descending != 0 ? 2 : -4;
      break;
    case 1:
      b.mirror = 0;
      lineEffectOn = 0;
      b.x -= 4;
      break;
    case 2:
      b.mirror = 1;
      lineEffectOn = 0;
      b.x += 2;
      break;
    case 3:
      lineEffectOn = 1;
      break;
    case 4:
      b.mirror = 0;
      lineEffectOn = 1;
      break;
    case 5:
      b.x -= 2;
      lineEffectOn = 0;
      break;
    case 6:
      b.x += 2;
      lineEffectOn = 0;
      break;
    default:
      break;
  }
  // Only the crawls react to hits. Their shield stays up until animation 2 starts or ends, where
  // Boss3Actions lowers it.
  if (b.state == kStateHit && b.shield == 0) {
    if (b.animation == 1) {
      StartBossAnimation(b, 6);
      b.shield = 1;
    } else if (b.animation == 2) {
      StartBossAnimation(b, 5);
      b.shield = 1;
    }
  }
  BossAnimationStep(b, animationStep);
  Boss3Actions(index);
  BossScreenRect(index, entry);
}

void UpdateBoss4(int32_t index) {
  GameObject& b = roundPool[index];
  if (bossBeaten != 0) {
    RunBossDeath(4, index);
    return;
  }
  Boss4Script& s = boss4Script;
  if (b.actionFlag == 0) {
    // First frame in this round.
    s.phase = 0;
    s.frameCounter = 0;
    s.leaving = 0;
    b.actionFlag = 1;
  }
  ReleaseBossAttackLock(b);
  if (InBossBand(b)) {
    AddBossDrawEntry(index);
    b.active = 1;
  }
  if (!BossScriptRuns()) return;

  // The first hit frame stamps auxC and advances the phase, stopping at 2; in phase 0 it also
  // starts reaction 9. The hurt ends once more than 3000 ms have passed, but not while animation 9
  // still shows.
  if (b.state != 0) {
    if (b.invulnerable != 0) {
      if (BossMsSince(b.auxC) > kSlowBossHurtMs && b.animation != 9) {
        b.state = kStateNormal;
        b.invulnerable = 0;
        b.shield = 0;  // a flight contact's hit lock ends with the reaction
      }
    } else {
      if (s.phase == 0) SetSlowBossAnimation(b, 9);
      if (s.phase != 2) s.phase += 1;
      b.auxC = BossNow();
      b.invulnerable = 1;
      b.busy = 0;
    }
  }
  BossAnimationStep(b, kSlowBossAnimationStep);
  Boss4Actions(b);
  Boss4Movement(b);
  b.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
  // carryIndex is set from the boss's overlap with the 640 x 400 play view; the next frame's
  // actions and movement read it.
  b.carryIndex = b.Overlaps(kPlayView);
  if (s.leaving != 0 && b.carryIndex == 0) {
    SetSlowBossAnimation(b, 0);
    b.velX = 0;
    s.leaving = 0;
  }
}

// Drops one of four rain kinds every 41st frame, at x 80 to 559, rerolled until it is more than 80
// px from the previous drop. After ten drops it waits 121 more frames, resets and returns 1.
int RunBoss4ProjectileRain() {
  Boss4Script& s = boss4Script;
  if (s.rainCount < 10) {
    s.rainFrames += 1;
    if (s.rainFrames > 40) {
      s.rainFrames = 0;
      int32_t x = GameRand() % 480 + 80;
      if (s.rainCount > 0) {
        while (std::abs(x - s.rainX[s.rainCount - 1]) <= 80) x = GameRand() % 480 + 80;
      }
      s.rainX[s.rainCount] = x;
      SpawnProjectile(kShotRainFirst + GameRand() % 4, x, -10, x, 480, 0, kHostile);
      s.rainCount += 1;
    }
    return 0;
  }
  s.rainFrames += 1;
  if (s.rainFrames > 120) {
    s.rainCount = 0;
    s.rainFrames = 0;
    return 1;
  }
  return 0;
}
