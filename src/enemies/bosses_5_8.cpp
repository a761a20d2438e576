/*
 * Runs one frame of bosses 5 to 8, each in its roundPool slot. A beaten boss hands off to
 * RunBossDeath, except boss 8, which plays its own ending. Otherwise the attack lock is released
 * and a draw entry added, and the script stops there unless BossScriptRuns. After that gate,
 * movement keyed to the current animation comes before the animation step, and per-animation
 * actions (shots, transitions) come after it, so actions see the sprite just stepped to. State
 * that lasts between frames lives in the four boss*Script globals. A shot fires once per pass
 * through an animation because onceFlag or busy guards it, and shield keeps a hit from restarting
 * the hit reaction while it runs.
 */
#include "enemies/bosses_5_8.h"

#include <cmath>

#include "audio/sound_player.h"
#include "core/random.h"
#include "enemies/boss_frame.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/run_state.h"

Boss5Script boss5Script;
Boss6Script boss6Script;
Boss7Script boss7Script;
Boss8Script boss8Script;

namespace {

// Passed as the last argument of every SpawnProjectile call for the bosses in this file.
constexpr int kHostile = 1;

// The player always lives in slot 0 of roundPool.
GameObject& Player() { return roundPool[0]; }

// True when the boss's animation equals any listed value; an empty list gives false.
bool AnimationIn(const GameObject& b, std::initializer_list<int32_t> list) {
  for (int32_t a : list) {
    if (b.animation == a) return true;
  }
  return false;
}

// ---------------------------------------------------------------- boss 5

constexpr int32_t kBoss5WalkInX = 606;
// Animation 6 pushes the boss right 2 px a frame until x reaches this, then the retreat ends.
constexpr int32_t kBoss5RetreatX = 800;
// The counter is tested before it is incremented and reset only when it had reached 60, so it runs
// 0..60: one off-screen shot per 61 frames.
constexpr int32_t kBoss5ShotEvery = 60;
constexpr int32_t kBoss5OffscreenShots = 10;

// Two level shots, each aimed at its own start height, from 32 px and 90 px left of the boss.
void Boss5DoubleShot(GameObject& b) {
  SpawnProjectile(kShotBoss5, b.x - 32, b.y - 23, 0, b.y - 23, 0, kHostile);
  RestartSoundEffect(kSoundThump, 0);
  SpawnProjectile(kShotBoss5, b.x - 90, b.y - 30, 0, b.y - 30, 0, kHostile);
  RestartSoundEffect(kSoundThump, 0);
}

// Transitions and shots of boss 5 that follow the animation step. pattern picks the attack, and a
// retreat moves it on.
void Boss5Actions(int32_t index) {
  GameObject& b = roundPool[index];
  Boss5Script& s = boss5Script;
  const GameObject& player = Player();
  const int32_t sprite = BossSprite(b);
  switch (b.animation) {
    case 0: {
      // Only after a retreat: up to ten slow shots from x 700. After the tenth, shooting is
      // cleared, which lets animation 0 walk in again.
      if (s.shooting != 0) {
        if (s.shotsFired < kBoss5OffscreenShots && s.frameCounter >= kBoss5ShotEvery) {
          // One of six rows: 120, 160, ... 320.
          const int32_t y = 120 + 40 * (GameRand() % 6);
          SpawnProjectile(kShotBossSlow, 700, y, 0, y, 0, kHostile);
          s.shotsFired += 1;
        }
        if (s.shotsFired == kBoss5OffscreenShots) {
          s.shotsFired = 0;
          s.shooting = 0;
        }
      }
      // The frame counter advances in animation 0 even when not shooting, so the first off-screen
      // shot can come as soon as the counter reaches 60.
      const int32_t counted = s.frameCounter;
      s.frameCounter += 1;
      if (counted >= kBoss5ShotEvery) s.frameCounter = 0;
      break;
    }
    case 3:
    case 5:
      // Animations 3 and 5 fire at sprite 4. Animation 3 fires once per run. Animation 5 clears
      // onceFlag on the other sprites, so each pass over sprite 4 fires again.
      if (b.animEnded != 0) {
        StartBossAnimation(b, 0);
        b.onceFlag = 0;
      } else if (sprite == 4) {
        if (b.onceFlag == 0) {
          Boss5DoubleShot(b);
          b.onceFlag = 1;
        }
      } else if (b.animation == 5) {
        b.onceFlag = 0;  // every pass over sprite 4 fires again
      }
      break;
    case 4:
      // busy set means the hook has returned. The boss idles again and the whole chainPool is
      // hidden.
      if (b.busy != 0) {
        // The hook is back.
        StartBossAnimation(b, 0);
        b.onceFlag = 0;
        b.busy = 0;
        for (GameObject& link : chainPool) link.active = 0;
      } else if (sprite == 9 && b.onceFlag == 0) {
        const int32_t sx = b.x - 10;
        const int32_t sy = b.y - 100;
        int slot;
        // The hook kind follows the player's height. A player.y greater than the boss's gives the
        // low hook. A player.y up to 100 less gives the level hook. Anything higher gives the high
        // hook. Each kind aims at its own fixed offset from the boss.
        if (b.y < player.y) {
          slot = SpawnProjectile(kShotHookLow, sx, sy, b.x - 513, b.y + 20, 0, kHostile);
        } else if (b.y - 100 <= player.y) {
          slot = SpawnProjectile(kShotHookLevel, sx, sy, b.x - 534, b.y - 100, 0, kHostile);
        } else {
          slot = SpawnProjectile(kShotHookHigh, sx, sy, b.x - 490, b.y - 255, 0, kHostile);
        }
        RestartSoundEffect(kSoundThump, 0);
        // Only a spawned hook records its launch point and is linked back to this boss through
        // SetHookThrower.
        if (slot >= 0) {
          projectilePool[slot].paramX = sx;
          projectilePool[slot].paramY = sy;
          SetHookThrower(slot, index);
        }
        b.onceFlag = 1;
      }
      break;
    case 6:
      // The retreat has reached x 800. The hit is over (shield and state cleared), off-screen
      // shooting starts, and the next attack comes up: pattern 0 → 1 → 2 → 0.
      if (b.x >= kBoss5RetreatX) {
        StartBossAnimation(b, 0);
        b.shield = 0;
        b.state = kStateNormal;
        s.shooting = 1;
        s.pattern = (s.pattern + 1) % 3;
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- boss 6

void Boss6Pair(GameObject& b, int32_t kind, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t param) {
  // Two shots of one kind, both aimed at the player's position now. A bouncing shot keeps the
  // boss's y in paramX.
  const GameObject& player = Player();
  const int first = SpawnProjectile(kind, b.x + x0, b.y + y0, player.x, player.y, param, kHostile);
  if (first >= 0 && kind == kShotBoss6Bouncing) projectilePool[first].paramX = b.y;
  RestartSoundEffect(kSoundCannon, 0);
  const int second = SpawnProjectile(kind, b.x + x1, b.y + y1, player.x, player.y, param, kHostile);
  if (second >= 0 && kind == kShotBoss6Bouncing) projectilePool[second].paramX = b.y;
  RestartSoundEffect(kSoundCannon, 0);
}

// Boss 6's turnarounds, shots and end of retreat. mirror 1 runs right and mirror 0 runs left.
void Boss6Actions(GameObject& b) {
  Boss6Script& s = boss6Script;
  const int32_t sprite = BossSprite(b);
  switch (b.animation) {
    case 0:
      // Far off the right edge: it turns to run left, switches to the other attack and is armed
      // for the pass. Off the left edge it only turns back.
      if (b.x >= 1200) {
        s.attackToggle = s.attackToggle != 0 ? 0 : 1;
        b.mirror = 0;
        b.state = kStateNormal;
        s.armed = 1;
      }
      if (b.x < -399) {
        b.mirror = 1;
        b.state = kStateNormal;
      }
      break;
    case 2:
      // animEnded clears onceFlag, so the pair fires once per run of the animation.
      if (b.animEnded != 0) b.onceFlag = 0;
      if (sprite == 5 && b.onceFlag == 0) {
        Boss6Pair(b, 39, -32, -133, 20, -135, 0);
        b.onceFlag = 1;
      }
      break;
    case 3:
      if (b.animEnded != 0) b.onceFlag = 0;
      if (sprite == 10 && b.onceFlag == 0) {
        Boss6Pair(b, 40, -31, -148, 21, -141, 60);
        b.onceFlag = 1;
      }
      break;
    case 4:
      // The hit retreat (2 px a frame to the right) ends at x 800, and running resumes.
      if (b.x >= 800) {
        StartBossAnimation(b, 0);
        b.state = kStateNormal;
        b.shield = 0;
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- boss 7

bool TrackerFree(const Boss7Tracker& t) { return t.projectile == -1; }

// Slot and expected animation are both -1 when the tracker is free.
void ClearTracker(Boss7Tracker& t) {
  t.projectile = -1;
  t.animation = -1;
}

// A failed spawn leaves the expected animation at -1.
void Track(Boss7Tracker& t, int slot, int32_t animation) {
  t.projectile = slot;
  t.animation = slot >= 0 ? animation : -1;
}

const GameObject* TrackedShot(const Boss7Tracker& t) {
  // An index outside the projectile pool yields nullptr, and the caller then frees the tracker.
  if (t.projectile < 0 || t.projectile >= kProjectilePoolSize) return nullptr;
  return &projectilePool[t.projectile];
}

// Frees each tracker whose shot has gone inactive or changed animation. This gate decides whether
// animation 0 may pick a new attack and whether animation 9 may end. The first tracker also
// accepts its shot switching to animation 34 and keeps following it.
void Boss7Trackers() {
  Boss7Tracker& first = boss7Script.trackers[0];
  if (!TrackerFree(first)) {
    const GameObject* shot = TrackedShot(first);
    if (shot != nullptr && shot->animation == 34) first.animation = 34;
    if (shot == nullptr || shot->active == 0 || shot->animation != first.animation) ClearTracker(first);
  }
  Boss7Tracker& second = boss7Script.trackers[1];
  if (!TrackerFree(second)) {
    const GameObject* shot = TrackedShot(second);
    if (shot == nullptr || shot->active == 0 || shot->animation != second.animation) ClearTracker(second);
  }
}

// Boss 7's attack chain, advanced at each animation end. Twin dash: 1→2→3→0. Drift: 4→5→0. Spin:
// 6→7→8→9, then 10→0 once the spin shot is gone. Hurt: 11→0. busy keeps the shot step of 2, 5 or 7
// to one spawn.
void Boss7Actions(GameObject& b) {
  Boss7Tracker& first = boss7Script.trackers[0];
  Boss7Tracker& second = boss7Script.trackers[1];
  const GameObject& player = Player();
  const bool ended = b.animEnded != 0;
  switch (b.animation) {
    case 0:
      if (ended) {
        // The idle end is consumed here. If a tracked shot is still alive, the boss waits for the
        // next end of animation 0 before attacking.
        b.animEnded = 0;
        if (TrackerFree(first) && TrackerFree(second)) {
          // Twin dash, spin or drift, picked with equal weight from GameRand.
          static const int32_t kAttacks[3] = {1, 6, 4};
          SetSlowBossAnimation(b, kAttacks[GameRand() % 3]);
        }
      }
      break;
    case 1:
      if (ended) SetSlowBossAnimation(b, 2);
      break;
    case 2:
      if (b.busy == 0) {
        // Two dash shots aimed 30 px either side of the player and 40 px above the player's
        // position.
        Track(first, SpawnProjectile(kShotDash, b.x - 78, b.y - 190, player.x - 30, player.y - 40, 0, kHostile),
              kShotDash);
        RestartSoundEffect(kSoundExplosion, 0);
        Track(second, SpawnProjectile(kShotDash, b.x - 108, b.y - 180, player.x + 30, player.y - 40, 0, kHostile),
              kShotDash);
        RestartSoundEffect(kSoundExplosion, 0);
        b.busy = 1;
      }
      if (ended) SetSlowBossAnimation(b, 3);
      break;
    case 3:
    case 10:
      if (ended) {
        SetSlowBossAnimation(b, 0);
        // Clearing busy lets the next attack's shot step spawn again.
        b.busy = 0;
      }
      break;
    case 4:
      if (ended) SetSlowBossAnimation(b, 5);
      break;
    case 5:
      if (b.busy == 0) {
        Track(first, SpawnProjectile(kShotDrift, b.x + 115, b.y - 254, player.x - 30, player.y - 40, 0, kHostile),
              kShotDrift);
        b.busy = 1;
      }
      if (ended) {
        SetSlowBossAnimation(b, 0);
        b.busy = 0;
      }
      break;
    case 6:
      if (ended) SetSlowBossAnimation(b, 7);
      break;
    case 7:
      if (b.busy == 0) {
        Track(first, SpawnProjectile(kShotSpin, b.x - 57, b.y - 231, player.x - 30, player.y - 40, 0, kHostile),
              kShotSpin);
        b.busy = 1;
        PlaySoundEffect(kSoundExplosion, 0);
      }
      if (ended) SetSlowBossAnimation(b, 8);
      break;
    case 8:
      if (ended) SetSlowBossAnimation(b, 9);
      break;
    case 9:
      // Holds the final spin pose until Boss7Trackers has freed the spin shot.
      if (TrackerFree(first)) SetSlowBossAnimation(b, 10);
      break;
    case 11:
      if (ended) SetSlowBossAnimation(b, 0);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- boss 8

constexpr int32_t kBoss8FleeDistance = 301;
// Counted from 0 and released when the count before the increment reaches 180: a hit locks out
// further hits for 181 frames.
constexpr int32_t kBoss8HitLockFrames = 180;

// Half-open bounds: x 0..799 and y 0..599.
bool InArena(int32_t x, int32_t y) { return x >= 0 && x < kBoss8ArenaWidth && y >= 0 && y < kBoss8ArenaHeight; }

void Boss8Movement(GameObject& b) {
  Boss8Script& s = boss8Script;
  const GameObject& player = Player();
  switch (b.animation) {
    // Animation 6 falls 2 px a frame, and 5 dashes 10 px a frame away from the player. Animation 4
    // walks 2 px a frame and turns at 760 and below 41. Animation 1 flies 4 px a frame toward the
    // escape point.
    case 6:
      b.y += 2;
      break;
    case 5:
      b.x += b.x > player.x ? 10 : -10;
      break;
    case 4:
      b.x += b.mirror == 1 ? -2 : 2;
      if (b.x >= 760) b.mirror = 1;
      if (b.x < 41) b.mirror = 0;
      break;
    case 1:
      MoveToward(&b.x, &b.y, s.escapeX, s.escapeY, 4);
      // Only exact arrival ends the flight, and then a new flee can be chosen.
      if (b.x == s.escapeX && b.y == s.escapeY) {
        s.fleeing = 0;
        StartBossAnimation(b, 0);
      }
      break;
    default:
      break;
  }
}

void Boss8Actions(GameObject& b) {
  switch (b.animation) {
    case 2:
    case 3:
      // The hurt and laugh reactions return to flight (animation 1).
      if (b.animEnded != 0) StartBossAnimation(b, 1);
      break;
    case 5:
      // The dash ends at either side edge in the vanishing animation.
      if (b.x <= 40 || b.x >= 760) {
        StartBossAnimation(b, 7);
        PlaySoundEffect(kSoundBossVanish, 0);
      }
      break;
    case 6:
      // Once the fall reaches y 559, the boss walks, and a hit while walking starts the dash.
      if (b.y >= 559) {
        StartBossAnimation(b, 4);
        b.state = kStateNormal;
      }
      break;
    case 7:
      // When the vanish ends, the boss is hidden and gone is set. UpdateBoss8 then wins the round
      // next frame.
      if (b.animEnded != 0) {
        b.visible = 0;
        boss8Script.gone = 1;
      }
      break;
    default:
      break;
  }
}

}  // namespace

void UpdateBoss5(int32_t index) {
  GameObject& b = roundPool[index];
  // A beaten boss 5 also turns off the chain effect, which otherwise stays on only in the hook
  // animation.
  if (bossBeaten != 0) {
    chainEffectOn = 0;
    RunBossDeath(5, index);
    return;
  }
  ReleaseBossAttackLock(b);
  const int32_t entry = AddBossDrawEntry(index);
  if (!BossScriptRuns()) return;

  Boss5Script& s = boss5Script;
  const GameObject& player = Player();
  switch (b.animation) {
    case 0:
      // Animation 0 walks in 2 px a frame while x >= 606, and stops while off-screen shooting
      // runs.
      if (b.x >= kBoss5WalkInX && s.shooting == 0) b.x -= 2;
      break;
    case 1:
      b.y -= 1;
      PlaySoundEffect(kSoundBossMove, 0);
      break;
    case 2:
      b.y += 1;
      PlaySoundEffect(kSoundBossMove, 0);
      break;
    case 6:
      b.x += 2;
      break;
    default:
      break;
  }
  // On screen and not retreating, the boss matches the player's height by moving down (2) or up
  // (1). A movement animation is not restarted, and an attack (3, 4, 5) is never cut short. At
  // equal height it starts the attack of pattern: 0 → 3, 1 → 5, 2 → 4.
  if (b.animation != 6 && b.x < 640) {
    if (b.y < player.y) {
      if (!AnimationIn(b, {2, 3, 4, 5})) StartBossAnimation(b, 2);
    } else if (b.y == player.y) {
      static const int32_t kPatternAnimation[3] = {3, 5, 4};
      StartBossAnimationIfNot(b, kPatternAnimation[s.pattern % 3]);
    } else if (!AnimationIn(b, {1, 3, 4, 5})) {
      StartBossAnimation(b, 1);
    }
  }
  // A hit starts the retreat once. shield stays set until case 6 of Boss5Actions ends the retreat.
  if (b.state == kStateHit && b.shield == 0 && b.animation != 6) {
    StartBossAnimation(b, 6);
    b.shield = 1;
  }
  BossAnimationStep(b, animationStep);
  chainEffectOn = b.animation == 4 ? 1 : 0;
  Boss5Actions(index);
  BossScreenRect(index, entry);
}

void UpdateBoss6(int32_t index) {
  GameObject& b = roundPool[index];
  if (bossBeaten != 0) {
    RunBossDeath(6, index);
    return;
  }
  ReleaseBossAttackLock(b);
  const int32_t entry = AddBossDrawEntry(index);
  // The walk sound plays before the script gate, so it is heard even while the script is held.
  if (b.animation == 0) PlaySoundEffect(kSoundBossWalk, 0);
  if (!BossScriptRuns()) return;

  Boss6Script& s = boss6Script;
  if (b.animation == 0) b.x += b.mirror == 1 ? 10 : -10;
  if (b.animation == 4) b.x += 2;
  // Running left at 10 px a frame, the boss is on one or two frames of any pass in this 11-px
  // window. The armed boss stops there and shoots.
  if (b.x >= 568 && b.x < 579 && b.mirror == 0 && s.armed != 0 && b.animation != 4) {
    StartBossAnimationIfNot(b, s.attackToggle != 0 ? 2 : 3);
  }
  // Only an attack can be interrupted by a hit. The boss retreats, disarmed until it next turns at
  // x 1200.
  if (b.state == kStateHit && b.shield == 0 && b.animation != 0 && b.animation != 4) {
    StartBossAnimation(b, 4);
    b.shield = 1;
    b.onceFlag = 0;
    s.armed = 0;
  }
  BossAnimationStep(b, animationStep);
  Boss6Actions(b);
  BossScreenRect(index, entry);
}

void UpdateBoss7(int32_t index) {
  GameObject& b = roundPool[index];
  if (bossBeaten != 0) {
    StopSoundEffect(kSoundBossDrone);
    RunBossDeath(7, index);
    return;
  }
  if (playing == 1) {
    PlaySoundEffect(kSoundBossDrone, 0);
  } else {
    StopSoundEffect(kSoundBossDrone);
  }
  ReleaseBossAttackLock(b);
  // y is clamped so the boss never goes above the top.
  if (b.y < 0) b.y = 0;
  if (InBossBand(b)) {
    BossContactHit(b.rect.left, b.rect.top, b.rect.right, b.rect.bottom);
    AddBossDrawEntry(index);
    b.active = 1;
  }
  // Runs before the script gate, so trackers free themselves even while the script is held.
  Boss7Trackers();
  if (!BossScriptRuns()) return;

  // In a hit, the first frame starts the hurt animation and records its start time in auxC. The
  // hit then lasts until kSlowBossHurtMs have passed and animation 11 has ended.
  if (b.state != 0) {
    if (b.invulnerable != 0) {
      if (BossMsSince(b.auxC) > kSlowBossHurtMs && b.animation != 11) {
        b.state = kStateNormal;
        b.invulnerable = 0;
        b.shield = 0;  // a flight contact's hit lock ends with the reaction
      }
    } else {
      SetSlowBossAnimation(b, 11);
      b.auxC = BossNow();
      b.invulnerable = 1;
      // Cleared so the shot step of the next attack can spawn again.
      b.busy = 0;
      const Boss7Tracker& first = boss7Script.trackers[0];
      if (!TrackerFree(first) && first.projectile < kProjectilePoolSize &&
          projectilePool[first.projectile].animation == 31) {
        // The homing shot now vanishes at the screen edge.
        projectilePool[first.projectile].invulnerable = 1;
      }
    }
  }
  BossAnimationStep(b, kSlowBossAnimationStep);
  Boss7Actions(b);
  b.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
}

void UpdateBoss8(int32_t index) {
  GameObject& b = roundPool[index];
  GameObject& player = roundPool[0];
  Boss8Script& s = boss8Script;
  // A dead player resets boss 8 to idle and cancels its defeat.
  if (player.hp < 1) {
    StartBossAnimationIfNot(b, 0);
    bossBeaten = 0;
  }
  if (playing == 1) {
    PlaySoundEffect(kSoundBossDrone, 0);
  } else {
    StopSoundEffect(kSoundBossDrone);
  }
  if (bossBeaten != 0) {
    StopSoundEffect(kSoundBossDrone);
    // The vanish has finished. The boss adds its score to killBonus, clears the round and switches
    // itself off.
    if (s.gone != 0) {
      runState.killBonus += b.scoreValue;
      roundCleared = 1;
      b.active = 0;
      bossBeaten = 0;
      s.gone = 0;  // ready for the next time it is fought in this run
      return;
    }
    // Defeat starts the fall (6) unless the boss is already in the fall, walk, dash or vanish.
    if (!AnimationIn(b, {4, 5, 6, 7})) StartBossAnimation(b, 6);
  }
  ReleaseBossAttackLock(b);
  const int32_t entry = AddBossDrawEntry(index);
  if (!BossScriptRuns()) return;

  if (b.animation == 1) PlaySoundEffect(kSoundWhoosh, 0);
  if (b.animation == 3) {
    PlaySoundEffect(kSoundBossLaugh, 1);
  } else {
    StopSoundEffect(kSoundBossLaugh);
  }
  const double dx = static_cast<double>(b.x) - player.x;
  const double dy = static_cast<double>(b.y) - player.y;
  // The distance is truncated, so it flees within 300 px. With the boss at (400, 300), the
  // in-arena escape points are (0, 300), (100, 0) and (700, 0). If none lies in the arena, the
  // point returned is the boss's own, and fleeing is set only when that point is in the arena.
  if (static_cast<int32_t>(std::sqrt(dx * dx + dy * dy)) < kBoss8FleeDistance && s.fleeing == 0) {
    StartBossAnimationIfNot(b, 1);
    const EscapePoint p = PickEscapePoint(b.x, b.y);
    s.escapeX = p.x;
    s.escapeY = p.y;
    s.fleeing = InArena(p.x, p.y) ? 1 : 0;
  }
  Boss8Movement(b);
  // While alive, the boss faces the player; mirror 1 when the player is at or right of it.
  if (b.hp > 0) b.mirror = player.x >= b.x ? 1 : 0;
  if (b.hp >= 1 && player.state != 0) StartBossAnimationIfNot(b, 3);
  // While hp is above 0, a hit plays the hurt animation (2). At hp 0, a hit counts only while
  // walking (4) and starts the dash.
  if (b.state == kStateHit && b.shield == 0) {
    if (b.hp < 1) {
      if (b.animation == 4) {
        StartBossAnimation(b, 5);
        b.shield = 1;
      }
    } else if (b.animation != 2) {
      StartBossAnimation(b, 2);
      b.shield = 1;
      PlaySoundEffect(kSoundBossHurt, 0);
    }
  }
  if (b.shield != 0) {
    const int32_t counted = b.frameCounter;
    b.frameCounter += 1;
    if (counted >= kBoss8HitLockFrames) {
      b.state = kStateNormal;
      b.shield = 0;
      b.frameCounter = 0;
    }
  }
  BossAnimationStep(b, animationStep);
  Boss8Actions(b);
  BossScreenRect(index, entry);
}

EscapePoint PickEscapePoint(int32_t x, int32_t y) {
  // Four points 400 px along the axes and four 300 px along both axes of each diagonal.
  const EscapePoint candidates[8] = {
      {x - 400, y},       {x - 300, y - 300}, {x, y - 400},       {x + 300, y - 300},
      {x + 400, y},       {x + 300, y + 300}, {x, y + 400},       {x - 300, y + 300},
  };
  EscapePoint inside[8];
  int count = 0;
  for (const EscapePoint& p : candidates) {
    if (InArena(p.x, p.y)) inside[count++] = p;
  }
  if (count == 0) return EscapePoint{x, y};
  // Uniform among the candidates that lie in the arena.
  return inside[GameRand() % count];
}
