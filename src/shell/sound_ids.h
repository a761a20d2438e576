// The sound slots the game plays. A sound's number is its position in the
// sound list ("Data//Ini//SoundList.ini", the section of stage 1 round 1);
// each name says what that slot holds. Where one sound serves several
// moments, the name covers them all and the comment lists them.
#pragma once
#include <cstdint>

enum SoundId : int32_t {
  kSoundIdle = 0,             // the player's idle cycle
  kSoundFootsteps = 1,        // running steps
  kSoundJump = 2,             // a jump
  kSoundTakeOffLanding = 3,   // landing on the ground; the flight's take-off
  kSoundLiftEnemy = 4,        // the player lifts a dizzy enemy
  kSoundThrow = 5,            // the player throws the enemy it carries
  kSoundPlayerShot = 6,       // the player's forward and upward shots
  kSoundCharge = 7,           // the charge hum; the wide attack's wind-up
  kSoundChargeShot = 8,       // the charged shot's release
  kSoundWideAttack = 9,       // the wide attack's blasts
  kSoundHum = 10,             // a steady hum: the flight, the boss-run intro
  kSoundSpecialAttackB = 11,  // special attack B starts
  kSoundShield = 12,          // the companion shield comes up
  kSoundSpecialAttackA = 13,  // special attack A starts
  kSoundKnockBack = 14,       // the player is knocked back
  kSoundLowHpAlarm = 15,      // the low-HP alarm (looped by restarting)
  kSoundHurt = 16,            // the player is hurt, caught, dies or falls into a pit
  kSoundMenuChoose = 17,      // a menu choice is confirmed
  kSoundMenuMove = 18,        // a menu cursor moves; markers and blinks in menus
  kSoundUnlock = 20,          // a key opens a locked box
  kSoundBoxOpen = 21,         // the opened box gives up its item
  kSoundReward = 22,          // an item picked up, a bonus prize, a pair or spot found, the briefing opens
  kSoundDenied = 23,          // no key for a box or a door (hint), a miss in the bonus game
  kSoundBossWalk = 24,        // bosses 1 and 6 walk or run
  kSoundBossMove = 25,        // boss 2 charges; boss 5 rises and sinks
  kSoundBossCrawl = 26,       // boss 3 crosses the floor and the top
  kSoundVolley = 28,          // a rising volley; boss 2's shot
  kSoundEnemyShot = 29,       // gunners, risers, bombers, turrets and boss 3 shoot
  kSoundCannon = 30,          // map cannons and boss 6's shots
  kSoundWhoosh = 31,          // grabbers and traps snap, boss 2 sucks, boss 8 flees
  kSoundHook = 32,            // boss 5's hook flies out; boss 4's tethered shot
  kSoundSlam = 33,            // boss 3's slam
  kSoundHit = 34,             // a shot hits an enemy
  kSoundArmourHit = 35,       // a hit in a boss round that leaves the target standing
  kSoundThump = 36,           // heavy shots bounce or land; boss 5's double shot
  kSoundBossDrone = 37,       // the drone of bosses 7 and 8 while play runs
  kSoundNotice = 38,          // an enemy notices the player; the briefing's sign
  kSoundStunned = 39,         // an enemy is stunned
  kSoundDizzy = 40,           // an enemy turns dizzy
  kSoundExplosion = 41,       // an enemy is beaten; small explosions and boss shots
  kSoundBlast = 42,           // a large explosion: bombs, blasting shots, a boss's fall
  kSoundDrop = 43,            // a bomber or dropper lets go
  kSoundSwallow = 44,         // a grabber or trap swallows what it caught (looped)
  kSoundWind = 45,            // updrafts and wind fans on screen (looped)
  kSoundExit = 46,            // the player leaves the round: a door, the exit floor
  kSoundGameOver = 47,        // the game-over screen opens
  kSoundChime = 48,           // an extra life, a restart after death, a game-over count, the item menu
  kSoundBeep = 49,            // a score count tick; the sound volume sample
  kSoundBossLaugh = 50,       // boss 8 while the player is hurt (looped)
  kSoundRoundClear = 51,      // a boss has fallen: the round ends
  kSoundBossVanish = 52,      // boss 8 vanishes at the arena's side
  kSoundSpinShot = 53,        // boss 7's spinning shot flies out and back
  kSoundBossHurt = 54,        // boss 8 is hit
  kSoundDriftShot = 55,       // boss 7's slow drifting shot
};

// Slots in the sound list; stopping every sound stops these.
constexpr int32_t kSoundSlotCount = 56;
