/*
 * Decides each frame's hits: hostile shots against the player, the player's shots against enemies,
 * the player's body against enemies, stomps, and enemies thrown into other enemies.
 * UpdateProjectileCollisions scans the projectile pool once, sending hostile shots (itemType 1) to
 * the player test and the player's shots (itemType 0) to the enemy test, then runs body contact,
 * the stomp and the map objects' collisions in that order. A shield on the hit side soaks up the
 * hit in place of damage, through DropShield or SpendShield. beamHitDone is shared by the brawler
 * beam and the player's wide blast, so one set flag stops the area hit of both until it is
 * cleared.
 */
#include "round/combat.h"

#include <algorithm>
#include <initializer_list>

#include "audio/sound_player.h"
#include "enemies/brawlers.h"
#include "platform/clock.h"
#include "player/lanes.h"
#include "player/player_control.h"
#include "player/player_physics.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/items.h"
#include "round/map_objects.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/run_state.h"
#include "round/status_bar.h"
#include "shell/sound_ids.h"

int32_t beamHitDone = 0;

namespace {

constexpr int32_t kBeamReach = 125;
constexpr int32_t kBlastReach = 625;


// Besides the knock-back, the invulnerable flag makes the projectile scan skip every later hostile
// shot in the same frame and makes BodyContact return early.
void KnockBackPlayer() {
  GameObject& player = roundPool[0];
  player.state = kStateKnockBack;
  hurtTime = plat::NowMs();
  player.invulnerable = 1;
}

// ReleaseEffect also sets object.linkedEffect to -1, so a later call on the same object frees
// nothing.
void SwitchOffLinkedEffect(GameObject& object) {
  ReleaseEffect(object.linkedEffect);
}

// The drop of a beaten object with its glow, explosion 19 and sound 41; the
// explosion falls back to (x, y + dy) when no item slot was free.
void DropAndExplode(const GameObject& object, int32_t dy) {
  const int item = SpawnDropWithGlow(object.x, object.y + dy, object.dropItem);
  if (item >= 0) {
    SpawnEffect(kEffectOnce, itemPool[item].x, itemPool[item].y, kEffectEnemyExplosion, 0);
  } else {
    SpawnEffect(kEffectOnce, object.x, object.y + dy, kEffectEnemyExplosion, 0);
  }
  PlaySoundEffect(kSoundExplosion, 0);
}

// Linear search; an empty list never matches.
bool IsAnimation(int32_t animation, std::initializer_list<int32_t> list) {
  return std::find(list.begin(), list.end(), animation) != list.end();
}

void HostileShotHitsPlayer(int slot) {
  GameObject& shot = projectilePool[slot];
  GameObject& player = roundPool[0];

  // In lane rounds the lane test on the shot's layer stands in for the rectangle test, and the
  // beam's area hit is never reached.
  if (laneRound != 0) {
    if (LaneRectHitsPlayer(shot.rect.left, shot.rect.top, shot.rect.right, shot.rect.bottom, shot.layer) == 0) {
      return;
    }
    if (player.shield == 0) {
      KnockBackPlayer();
      ApplyHitDamage(shot.kind, 0);
      EndProjectile(shot);
    } else {
      EndProjectile(shot);
      DropShield(player);
    }
    return;
  }

  if (shot.kind == kShotBrawlerBeam) {
    // The beam reaches 125 px further toward the player; one hit per beam.
    plat::Rect area = shot.rect;
    // The area grows on the side the player is on, for example a shot with right 300 and a player
    // with left 350 gives area.right 425. The beam shot itself is not ended here.
    if (PlayerScreenRect().left > shot.rect.right) {
      area.right += kBeamReach;
    } else {
      area.left -= kBeamReach;
    }
    if (beamHitDone == 0) {
      AreaHit(area, 0);
      beamHitDone = 1;
    }
    return;
  }

  // For the player test (mode 1) a non-zero result means no hit; HitTestRect also writes hitSide.
  if (HitTestRect(shot.rect.left, shot.rect.top, shot.rect.right, shot.rect.bottom, 1, &hitSide) != 0) return;
  if (player.shield == 0) {
    // A hit taken while selection is 1 resets it to -1 and gives control back.
    if (player.selection == 1) {
      player.selection = -1;
      controlEnabled = 1;
    }
    KnockBackPlayer();
    ApplyHitDamage(shot.kind, 0);
    // Boss 7's energy ball, boss 5's hook and boss 4's shot fly on.
    if (!IsAnimation(shot.animation, {31, 35, 36, 37, 41})) EndProjectile(shot);
    // The hit effect is spawned for every unshielded hit, including the shots that fly on.
    SpawnProjectileHitEffect(shot.kind, slot);
  } else {
    EndProjectile(shot);
    DropShield(player);
  }
}

// Returns true when a boss was beaten and the other shots are not examined.
bool PlayerShotHitsEnemy(int slot) {
  GameObject& shot = projectilePool[slot];
  GameObject& player = roundPool[0];

  if (shot.kind == kShotWideBlast) {
    const plat::Rect& p = player.rect;
    // A mirrored player blasts to the left, for example rect.left 100 gives the area -525 to 100;
    // the shot is not ended here.
    const plat::Rect area = player.mirror != 0 ? plat::Rect{p.left - kBlastReach, p.top, p.left, p.bottom}
                                               : plat::Rect{p.right, p.top, p.right + kBlastReach, p.bottom};
    if (beamHitDone == 0) {
      AreaHit(area, 1);
      beamHitDone = 1;
    }
    return false;
  }

  // Mode 0 tests against the enemies; a negative result means no enemy was hit.
  const int e = HitTestRect(shot.rect.left, shot.rect.top, shot.rect.right, shot.rect.bottom, 0, &hitSide);
  if (e < 0) return false;
  GameObject& enemy = roundPool[e];
  // Any hit enemy, shielded or not, enters the hit state, loses its linked effect and restarts
  // stateTime before the damage is decided.
  enemy.state = kStateHit;
  SwitchOffLinkedEffect(enemy);
  enemy.stateTime = 0;
  if (enemy.shield != 0) {
    EndProjectile(shot);
    return false;
  }

  // A beaten boss that is still about (boss 8 on its way out) pays nothing more.
  const bool bossFight = noSaveRound != 0 && IsBoss(enemy);
  // Read before ApplyHitDamage changes hp, so only a boss whose hp was already at 0 or below gives
  // no score.
  const bool alreadyBeaten = bossFight && enemy.hp <= 0;
  // A non-zero result is taken as the enemy surviving the hit.
  if (ApplyHitDamage(shot.kind, e) != 0) {
    if (noSaveRound != 0) {
      SpawnEffect(kEffectOnce, enemy.x, enemy.y - 40, kEffectArmourHit, 0);
      PlaySoundEffect(kSoundArmourHit, 0);
    } else {
      const int fx = SpawnEffect(kEffectOnce, enemy.x, enemy.y - 40, kEffectHitSpark, 0);
      PlaySoundEffect(kSoundHit, 0);
      if (fx >= 0) {
        // The spark uses animation 1 when the player is below the enemy in animation 20, and it is
        // mirrored when the player is left of or level with the enemy.
        const bool upAttack = player.y > enemy.y && player.animation == 20;
        effectPool[fx].SetAnimation(upAttack ? 1 : 0);
        effectPool[fx].mirror = player.x <= enemy.x ? 1 : 0;
      }
    }
    EndProjectile(shot);
    return false;
  }

  EndProjectile(shot);
  if (!alreadyBeaten) {
    runState.score += enemy.scoreValue;
    runState.killBonus += enemy.scoreValue;
    SpawnScorePopup(enemy.rect.left, enemy.rect.top, enemy.scoreValue);
  }
  // A beaten boss stays active with hp 0; returning true ends the projectile scan for this frame.
  if (bossFight) {
    bossBeaten = 1;
    enemy.hp = 0;
    return true;
  }
  enemy.active = 0;
  // The drop and the explosion appear 40 px above the enemy's position.
  DropAndExplode(enemy, -40);
  return false;
}

void BodyContact() {
  GameObject& player = roundPool[0];
  // The player's screen rectangle is tested against the enemies with mode 0.
  const plat::Rect p = PlayerScreenRect();
  const int e = HitTestRect(p.left, p.top, p.right, p.bottom, 0, &hitSide);
  if (e < 0) return;
  GameObject& enemy = roundPool[e];

  // Contact with an enemy in animation 4 never hurts either side; the enemy is lifted only when
  // every condition below holds. An enemy at the player's exact x never counts as faced.
  if (enemy.animation == 4) {
    // A dizzy enemy is picked up by walking into it face first.
    const bool facing = (enemy.x < player.x && player.mirror == 1) || (enemy.x > player.x && player.mirror == 0);
    if (noSaveRound == 0 && player.carryIndex == 0 && player.airborne == 0 && enemy.state != kStateThrown &&
        player.animation == 4 && facing) {
      player.SetAnimation(10);
      player.carryIndex = 1;
      player.animCounter = 3;
      carriedIndex = e;
      carryReady = 1;
      PlaySoundEffect(kSoundLiftEnemy, 0);
    }
    return;
  }

  // While bumped, in animations 15 or 7, or invulnerable, the player takes no contact damage and
  // the enemy does not recoil.
  if (player.state == kStateBumped || player.animation == 15 || player.animation == 7 || player.invulnerable != 0) {
    return;
  }

  if (player.animation == 30) {
    // Flying into an enemy beats it without a score; a boss loses 100 hit
    // points a contact, down to 0, and the contact after that beats it.
    if (noSaveRound == 0 || !IsBoss(enemy)) {
      enemy.active = 0;
      DropAndExplode(enemy, -40);
    } else if (enemy.shield == 0) {
      // shield works as a one-contact guard, so contacts do nothing while it stays set. A boss at
      // 250 hp goes to 150, 50, then 0, and the next contact sets bossBeaten.
      if (enemy.hp > 0) {
        enemy.hp = std::max(0, enemy.hp - 100);
        enemy.shield = 1;
        enemy.state = kStateHit;
      } else {
        bossBeaten = 1;
      }
    }
    return;
  }

  // Brawlers 11 and 12 grab: they switch to animation 5 once and start the hold, then cost 5 hp on
  // every contact frame unless a shield is spent.
  const bool attacking = enemy.animation == 1 || enemy.animation == 5;
  if (attacking && (enemy.kind == kKindBrawler11 || enemy.kind == kKindBrawler12)) {
    if (enemy.animation != 5) {
      enemy.SetAnimation(5);
      StartGrabHold();
    }
    if (player.shield == 0) {
      player.state = kStateHeldByEnemy;
      hurtTime = plat::NowMs();
      player.hp -= 5;
    } else {
      SpendShield(player);
    }
  } else if (attacking) {
    if (player.shield == 0) {
      KnockBackPlayer();
      player.hp -= enemy.statA;
    } else {
      SpendShield(player);
    }
  } else if (player.shield != 0) {
    SpendShield(player);
  } else {
    player.state = kStateBumped;
    player.hp -= 50;
  }

  // Checked after a grab may have switched the enemy to animation 5, so a grabbing brawler does
  // not recoil. Recoil picks animation 2, or the last one when fewer than 3 exist (2 gives 1, 0
  // gives 0).
  if (noSaveRound == 0 && enemy.animation == 1) {
    // The charging enemy recoils.
    const AnimationSet* set = enemy.GetAnimationSet();
    const int32_t count = set != nullptr ? set->GetCount() : 0;
    enemy.SetAnimation(count < 3 ? std::max(0, count - 1) : 2);
    enemy.busy = 1;
    enemy.noticeCount = 0;
    enemy.paramX = 0;
    enemy.warned = 0;
  }
}

void Stomp() {
  GameObject& player = roundPool[0];
  // Overhead, action 15 is the player's walk, not the falling attack.
  if (noSaveRound != 0 || overheadRound != 0 || player.animation != 15 || player.hp < 1) return;
  // 0 means nothing is under the feet. A negative result still bounces the player but stuns
  // nothing, because of the range check below.
  standOnIndex = FindEnemyUnderPlayerFeet();
  if (standOnIndex == 0) return;
  player.animCounter = 3;
  player.SetAnimation(7);
  player.airborne = 0;
  // Animation 7 set above makes BodyContact return early in the next frame.
  if (standOnIndex > 0 && standOnIndex < kRoundPoolSize) roundPool[standOnIndex].state = kStateStunned;
}

}  // namespace

void UpdateProjectileCollisions() {
  for (int slot = 0; slot < kProjectilePoolSize; ++slot) {
    const GameObject& shot = projectilePool[slot];
    // invulnerable is read again for each slot, so a knock-back earlier in the scan shields the
    // player from later shots.
    if (shot.active != 0 && shot.itemType == 1 && roundPool[0].invulnerable == 0) HostileShotHitsPlayer(slot);
    if (shot.active != 0 && shot.itemType == 0 && PlayerShotHitsEnemy(slot)) break;
  }
  BodyContact();
  Stomp();
  UpdateMapObjectCollisions();
}

void CheckThrownEnemyHits(int thrownIndex) {
  // Index 0 is the player and is never thrown or hit here; last is the highest index inside both
  // the object count and the pool.
  const int32_t last = std::min(roundObjectCount, kRoundPoolSize) - 1;
  if (thrownIndex < 1 || thrownIndex > last) return;
  GameObject& thrown = roundPool[thrownIndex];
  HitPoint points[6];
  RectOutline(thrown.rect, points);
  // The six outline points are held to x 0 to 640 before testing, and a victim is touched when any
  // point lies inside its rectangle.
  for (HitPoint& p : points) p.x = std::clamp(p.x, 0, 640);

  for (int32_t o = 1; o <= last; ++o) {
    if (o == thrownIndex) continue;
    GameObject& victim = roundPool[o];
    if (victim.active == 0) continue;
    bool touched = false;
    for (const HitPoint& p : points) {
      if (PointInRect(victim.rect, p.x, p.y)) {
        touched = true;
        break;
      }
    }
    if (!touched) continue;

    thrown.active = 0;
    victim.active = 0;
    // Both score values go to the score and the kill bonus, and the explosions and drops sit 20 px
    // above each object.
    runState.score += thrown.scoreValue + victim.scoreValue;
    runState.killBonus += thrown.scoreValue + victim.scoreValue;
    // Each pop-up takes a free slot; one still shown is never overwritten.
    SpawnScorePopup(thrown.rect.left, thrown.rect.top, thrown.scoreValue);
    SpawnScorePopup(victim.rect.left, victim.rect.top, victim.scoreValue);
    SwitchOffLinkedEffect(thrown);
    SwitchOffLinkedEffect(victim);
    SpawnEffect(kEffectOnce, thrown.x, thrown.y - 20, kEffectEnemyExplosion, 0);
    PlaySoundEffect(kSoundExplosion, 0);
    SpawnEffect(kEffectOnce, victim.x, victim.y - 20, kEffectEnemyExplosion, 0);
    PlaySoundEffect(kSoundExplosion, 0);
    for (const GameObject* beaten : {&thrown, &victim}) {
      SpawnDropWithGlow(beaten->x, beaten->y - 20, beaten->dropItem);
    }
  }
}
