// Collision and motion helpers shared by the world systems, the player and the
// enemies: point and rectangle tests against the player, the drawn enemies and
// the play view, line of sight, hit damage, the two area attacks, the enemy
// under the player's feet, the first free slot of a pool and two ways of
// moving toward a point.
//
// Coordinates: the player (roundPool slot 0) keeps its rect in world
// coordinates; every other round object, shot, effect and item keeps its rect
// in screen coordinates (world minus the stage map's scroll). Every test that
// compares the player with something else first moves the player's rect into
// screen coordinates.
//
// Point in rectangle: left <= x < right and top <= y < bottom.
#pragma once
#include <cstdint>

#include "platform/window.h"

class GameObject;

// Pool numbers of FindFreePoolSlot.
constexpr int kPoolProjectiles = 1;
constexpr int kPoolItems = 2;
constexpr int kPoolEffects = 3;

// The play view in screen coordinates used by IsRectOnScreen.
constexpr int32_t kPlayViewLeft = 1;
constexpr int32_t kPlayViewTop = 1;
constexpr int32_t kPlayViewRight = 639;
constexpr int32_t kPlayViewBottom = 399;

struct HitPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// 1 when left <= x < right and top <= y < bottom, else 0.
int PointInRect(const plat::Rect& r, int32_t x, int32_t y);
// (l, t), (r, t), (l, b), (r, b).
void RectCorners(const plat::Rect& r, HitPoint out[4]);
// The four corners, then (l, m) and (r, m) with m = t + (b - t) / 2.
void RectOutline(const plat::Rect& r, HitPoint out[6]);
// The hit-mask rectangle of the sprite the object's current frame shows,
// moved by the object's rect left and top. False (box all 0) when the object
// has no sets or its frame shows no sprite.
bool GetFrameHitBox(const GameObject& object, plat::Rect* box);
// The tile attribute of stageMap under the world point (x, y): cell
// (x / tile width, y / tile height); 0 outside the grid.
uint16_t TileAttrAt(int32_t x, int32_t y);
// The defeat of round object `index` by an area attack: score and kill
// bonus, pop-up, removal, the drop with its glow, explosion 19, sound 41.
void DefeatRoundObject(int index);
// The player's rect moved into screen coordinates.
plat::Rect PlayerScreenRect();
// Kinds 1 to 8: the bosses (and the lane boss).
bool IsBoss(const GameObject& object);

// 1 when a corner of the player's screen rectangle lies in r, else 0.
int PlayerCornerInRect(plat::Rect r);
// Mode 0: index of the drawn enemy hit by an outline point of the rectangle,
// -1 when none. Mode 1: 0 when the player is hit, -1 when not. Writes *side on
// a hit (side may be null).
int HitTestRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int mode, int* side);
// 1 when the player is in sight of the screen point (eyeX, eyeY) within range,
// with no sight-blocking tile between the world point (fromX, fromY) and the
// player, else 0.
int CanSeePlayer(int32_t eyeX, int32_t eyeY, int32_t fromX, int32_t fromY, int range);
// First slot whose active is 0 in pool 1 projectiles, 2 items, 3 effects; -1
// when full or for any other pool number.
int FindFreePoolSlot(int pool);
// One step of at most `step` pixels on the dominant axis toward (tx, ty).
// 0 when already there (nothing moves), else 1.
int MoveToward(int32_t* x, int32_t* y, int32_t tx, int32_t ty, int step);
// Damage of the given hit kind (a projectile kind) dealt to roundPool[index]:
// 1 when it survives, 0 when it is beaten (hp 0).
int ApplyHitDamage(int hitKind, int objectIndex);
// Mode 0 hurts the player inside r (screen coordinates); mode 1 hits the
// enemies inside r (world coordinates).
void AreaHit(plat::Rect r, int mode);
// 1 when an outline point lies in the play view (1, 1, 639, 399), else 0.
int IsRectOnScreen(plat::Rect r);
int IsRectOnScreen(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Index of the drawn enemy whose frame hit box holds the middle of the
// player's bottom edge, 0 when none. Bombers (kinds 21 to 24) are never it.
int FindEnemyUnderPlayerFeet();
// The special attacks' blow over r (world coordinates): mode 0 stuns, mode 1
// beats.
void AreaAttackEnemies(plat::Rect r, int mode);
// velX and velY toward the object's (targetX, targetY): the minor axis gets
// speed, the major axis the scaled speed, capped at cap.
void SetVelocityToward(GameObject* object, int speed, int cap);
