// The frame every catchable enemy (Brawlers, Gunners, Bombers) shares, and the
// defeat of an enemy.
//
// Each handler of kinds 9 to 24 runs the same skeleton once a frame: the
// draw-list entry, the tile position, the reactions to the states other code
// writes into the enemy (4 stunned, 6 hit, 8 carried, 9 thrown, 10 held by a
// map object), gravity, the screen rectangle and visibility, the shadow, the
// pause and freeze gate, the patrol-and-turn walk, the animation step and the
// stun-to-dizzy cycle. The family files supply the sensing and attacking
// through EnemyFamilyHooks; the flying families (Divers, Swoopers, Risers,
// Droppers) use the small helpers at the end.
#pragma once
#include <cstdint>

#include "platform/window.h"
#include "round/effects.h"
#include "shell/sound_ids.h"

class GameObject;

// Enemy animations of the catchable families.
constexpr int32_t kEnemyAnimWalk = 0;
constexpr int32_t kEnemyAnimAttack = 1;
constexpr int32_t kEnemyAnimHit = 2;
constexpr int32_t kEnemyAnimStunned = 3;
constexpr int32_t kEnemyAnimDizzy = 4;
constexpr int32_t kEnemyAnimHold = 5;

// A dizzy spell lasts this long (wall-clock milliseconds).
constexpr uint32_t kDizzyDurationMs = 4000;

// The families of the shared frame.
enum class EnemyFamily { Brawler, Gunner, Bomber };

// Values of the shared reactions that differ by kind.
struct EnemyKindValues {
  EnemyFamily family = EnemyFamily::Brawler;
  bool mirrorFacesRight = false;  // mirror 1 means facing right (kinds 9, 10, 16)
  int32_t carriedStarsOffset = 40;
  int32_t dizzyStartRaise = 30;
  int32_t starsOffset = 40;       // the stars are spawned at (x, y - starsOffset)
  int32_t dizzyEndRaise = 5;
  bool castsShadow = false;
  // 0: rectangle and shadow in their usual place; kinds 14 (1) and 19, 20 (2)
  // make them after the animation step, kind 14 after the turn, kinds 19 and
  // 20 before it.
  int32_t lateRectangle = 0;
};

// The per-kind values of kinds 9 to 24 (a Brawler's values for other kinds).
EnemyKindValues GetEnemyKindValues(int32_t kind);

// Facing, told in terms of right or left whatever the kind's mirror sense.
bool EnemyFacesRight(const GameObject& enemy);
void SetEnemyFacing(GameObject& enemy, bool facingRight);

// The tile position of the frame, taken once from the position before any
// movement, with that position itself (the eye of the sight tests).
struct EnemyTilePos {
  int32_t column = 0;
  int32_t row = 0;
  int32_t startX = 0;
  int32_t startY = 0;
};
EnemyTilePos EnemyTileOf(const GameObject& enemy);

// Ground test of the walking families: the attribute is exactly 1, or has
// both bits of 0x2001.
bool IsWalkableGround(uint16_t attribute);
// Standing on a floor: the attribute is not 0, has no pit bit and y is a
// multiple of 40.
bool StandsOnFloor(uint16_t attribute, int32_t y);

// The hooks a family gives the shared frame. Each gets the object's index and
// the frame's tile position; a null hook does nothing.
struct EnemyFamilyHooks {
  // Step 12: prepare the sensor shape (notice box or look point).
  void (*prepareSensor)(int32_t index, EnemyTilePos tile) = nullptr;
  // Step 15: the family AI (the frame has already checked the skip rules).
  void (*think)(int32_t index, EnemyTilePos tile) = nullptr;
  // Step 18 for animation 1 (the family's attack end) and 5 (the hold).
  void (*attackEnd)(int32_t index, EnemyTilePos tile) = nullptr;
  void (*holdStep)(int32_t index, EnemyTilePos tile) = nullptr;
  // Kinds 10 and 16: runs before the draw-list entry (the home row).
  void (*beforeEntry)(int32_t index) = nullptr;
};

// The whole frame of a catchable enemy of kinds 9 to 24.
void RunCatchableEnemyFrame(int32_t index, const EnemyFamilyHooks& hooks);

// Blocks of the frame, usable on their own.
void EnemyThrownStep(int32_t index, EnemyTilePos tile);
void EnemyCarriedStep(int32_t index);
// The push after a hit and the recoil slide of a Brawler (busy set).
void BrawlerPushStep(int32_t index, EnemyTilePos tile);
// One patrol step with step s; the ground test is the family's (ground for
// the walking families, free air for the Bombers) one column ahead.
void EnemyPatrolStep(int32_t index, EnemyTilePos tile, int32_t step);
// The same with the test ahead already made.
void EnemyPatrolStepWith(GameObject& enemy, bool passableAhead, int32_t step);
// The attribute of the stage map's cell (column, row), and of the cell under
// a world point.
uint16_t StageTileAttr(int32_t column, int32_t row);
uint16_t StageTileAttrAt(int32_t x, int32_t y);
int32_t StageTileWidth();
int32_t StageTileHeight();
// The turn at the patrol ends with wait W.
void EnemyTurnAtPatrolEnds(int32_t index, int32_t wait);
// Animation step: animCounter + 1; past animationStep, animEnded = Animate().
void EnemyAnimationStep(GameObject& enemy);
// Screen rectangle, visibility of the draw-list entry (-1: none) and, when
// the kind casts one, the shadow.
void EnemyScreenRectAndShadow(int32_t index, int32_t entry);
// The fliers' drift ends at patrolCount 0 (facing left) and this (facing right).
constexpr int32_t kDriftTurnPoint = 400;
// The close of a flier's frame (Divers, Risers): the animation step, the
// screen rectangle and the visibility of the draw-list entry (-1: none).
void EnemyAnimateAndShow(GameObject& enemy, int32_t entry);
// The fliers' slow drift: 1 px a frame along the facing while the cell ahead
// of (column, row) is empty and no turn is waiting; else the patrol end.
void EnemyDriftPatrolStep(GameObject& enemy, int32_t column, int32_t row);
// The fliers' turn at the drift's ends: after 100 frames at an end the enemy
// faces back and forgets the player.
void EnemyDriftTurn(GameObject& enemy);
// The shadow of an enemy whose entry is visible, while fewer than 19 are placed.
void PlaceEnemyShadow(GameObject& enemy);
// World rectangle moved into screen coordinates (states 8, 9, 10).
void EnemyRectWorldToScreen(GameObject& enemy);
// Frees the dizzy-stars effect of the enemy, if any.
void FreeEnemyStars(GameObject& enemy);
// The player is noticed at all (not hidden, not invulnerable).
bool PlayerCanBeNoticed();

// The defeat: score and kill bonus, score pop-up, removal, the drop with its
// glow, explosion effect 19 and sound 41.
void DefeatEnemy(int32_t index);
