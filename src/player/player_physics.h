// The player's physics in side-view rounds: velocities and vertical power
// applied, landing, falling, slopes, conveyors, walls, spikes, pits and the
// round exit, all read from the 16-bit attributes of the stage map's tile
// grid; item pick-ups and locked boxes; the player's timers; its draw-list
// entry.
#pragma once
#include <cstdint>

class GameObject;

// Tile attribute bits (GetTileAttr of the stage map; 0 outside the grid).
constexpr uint16_t TileGround = 0x0001;      // floor; exactly 1 is a thin floor
constexpr uint16_t TileSlopeMask = 0x000E;   // slope type 2..12, 0 none
constexpr uint16_t TilePit = 0x0010;
constexpr uint16_t TileSpikes = 0x0020;
constexpr uint16_t TileDriftMask = 0x0F00;   // conveyor: 0x0100 left, 0x0200 right
constexpr uint16_t TileDriftLeft = 0x0100;
constexpr uint16_t TileDriftRight = 0x0200;
constexpr uint16_t TileExit = 0x1000;        // with TileGround: the round's exit floor
constexpr uint16_t TileBlockSight = 0x2000;  // with TileGround: a solid block
constexpr uint16_t TileWall = 0x8000;
constexpr uint16_t TileExitFloor = TileExit | TileGround;
constexpr uint16_t TileSolidBlock = TileBlockSight | TileGround;

// Module state (process-wide).
extern uint32_t pitHangTime;   // ms time the pit fall began to sink (0 = none)
extern int32_t standOnIndex;   // roundPool index of the enemy last landed on
extern int32_t shieldEffect;   // effect slot of the companion shield, -1 none

// Steps every layout of the player's frame shares.
// The player's frame counters: the hurt action's, the flight's (its hum each
// frame; after 300 frames the flight ends in flightEndAction, with a hop when
// `hop`) and the hidden state's.
void CountPlayerTimers(GameObject& player, int32_t flightEndAction, bool hop);
// The round's exit. On round 2 a player facing right over the exit floor
// (where `exitFloor`: the layouts that have one) starts to walk out (terrain
// 7). Walking out, it moves 4 pixels right a frame while `animate` steps its
// animation, each ended cycle shows walkAction again, and past the screen's
// right edge the round is cleared with its hp carried over. True while the
// player walks out: nothing else moves it then.
bool WalkOutThroughExit(GameObject& player, bool exitFloor, int32_t walkAction, void (*animate)(GameObject&));
// The companion shield's picture, centred on the player's body.
void PlaceShieldOverPlayer(const GameObject& player);
// With nothing under its feet, the cell below holds the player (a slope there
// carries it) unless it falls into a pit, flies, rides an enemy or stands on
// a special terrain.
bool FeetHeldByCellBelow(const GameObject& player);

// One frame of the player (object kind 0) in side-view rounds.
void UpdatePlayerSideView(int32_t index);
// Puts roundPool[index]'s y onto the slope surface of cell (column, row).
void SnapToSlope(int32_t index, int32_t column, int32_t row, int32_t slopeType);
// The vertical step along a slope of the given type for a horizontal step dx.
int32_t SlopeDeltaY(int32_t dx, int32_t slopeType);
// Stops roundPool[index] at a wall at its leading edge (direction >= 1 right,
// < 0 left); nothing when skip is non-zero. Returns 1 when it was stopped.
int PushOutOfWall(int32_t index, int32_t direction, int32_t skip);
// One vertical motion step: y -= power / 5 + 1, then power -= 3.
void VerticalMotionStep(int32_t* y, int32_t* power);

// The item the player touches this frame: an item is picked up; a locked box
// opens (Up held, a key of its lock spent) or tells the player it is locked.
// Shared by every layout.
void TouchItems(GameObject& player);
// The pool timers: items and effects with a running spawnCount disappear after
// 300 and 120 frames.
void CountPoolTimers();
// The low-HP alarm: the warning sound and the music turned down while hp is 50
// or less, the music restored once it is above.
void LowHpAlarm(GameObject& player);
// The companion shield is the player's `shield` flag; shieldEffect is only its
// picture, which a full effect pool may have left out. A raised shield stops
// one hit whether or not its picture shows.
// The shield takes a hit: the flag and its picture go.
void DropShield(GameObject& player);
// The shield takes a hazard's or a contact's hit: DropShield and 3 s of
// invulnerability from now.
void SpendShield(GameObject& player);
// The hidden state's frame count: after 600 frames the player shows again.
void CountHiddenFrames(GameObject& player);
// The invulnerability after a hit ends 3 s after hurtTime (ms time `now`):
// the player is hittable and shown again.
void EndInvulnerability(GameObject& player, uint32_t now);
