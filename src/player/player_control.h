// The player in side-view rounds: the game actions turned into the player's
// actions (walk, crouch, jump, drop through thin floors, throw a carried enemy,
// the up-attack, the item actions), the hurt, knock-back, pit and death
// sequences and the idle cycle. The player is roundPool slot 0; its current
// animation is its action id (PlayerAction) and every decision is taken on it.
//
// The module values below live for the whole process; the round code resets
// only those it names itself.
#pragma once
#include <cstdint>

class GameObject;

// The player's action ids: the animation indices of the hero's animation set.
enum PlayerAction : int32_t {
  PlayerStand = 0,
  PlayerIdleA = 1,
  PlayerIdleB = 2,
  PlayerIdleBLoop = 3,
  PlayerWalk = 4,
  PlayerJump = 5,
  PlayerSwim = 6,
  PlayerStompBounce = 7,
  PlayerPickUp = 10,
  PlayerWalkCarrying = 11,
  PlayerJumpCarrying = 12,
  PlayerThrow = 13,
  PlayerCrouch = 14,
  PlayerFall = 15,
  PlayerShotA = 16,
  PlayerShotB = 17,
  PlayerCrouchShotA = 18,
  PlayerCrouchShotB = 19,
  PlayerUpAttack = 20,
  PlayerWideAttack = 21,
  PlayerFlightTakeOff = 22,
  PlayerSpecialBPose = 23,
  PlayerKnockBack = 24,
  PlayerHurt = 25,
  PlayerDeath = 26,
  PlayerPitFall = 27,
  PlayerStandCarrying = 29,
  PlayerFlight = 30,
  PlayerAirShot = 32,
  PlayerCharging = 34,
  PlayerChargeRelease = 35,
  PlayerSpecialAPose = 36,
};

// Sprite numbers of the hero's sprite set on which actions fire their events.
constexpr int32_t kSpriteFlightTrail = 19;  // action 30: the flight trail
constexpr int32_t kSpriteUpShot = 53;       // action 20: the upward shot
constexpr int32_t kSpriteChargeGlow = 57;   // action 34: a charge step's glow

constexpr int32_t kSpriteRelease = 60;      // actions 21 and 35: the blast / the charge shot

// The vertical power a jump starts with, and with the power-up running.
constexpr int32_t kPlayerJumpPower = 60;
constexpr int32_t kPlayerPoweredJumpPower = 80;

// Module state (process-wide).
extern int32_t idleCounter;     // frames of the idle cycle; 1 at start
extern int32_t idleVariantA;
extern int32_t idleVariantB;
extern uint32_t idleTime;       // ms time idle B began (0 = none)
extern int32_t lastDirAction;   // 2 down, 3 left, 4 right, 5 jump; 0 none
extern int32_t lastVertAction;  // 1 up, 2 down, 0 none (underwater and overhead rounds)
extern int32_t dropRequested;   // Down+Jump asked to drop through a thin floor
extern int32_t dropRow;         // the floor row a drop-through ignores
extern int32_t carryReady;      // the picked-up enemy can be carried
extern int32_t carriedIndex;    // roundPool index of the carried enemy
extern uint32_t throwTime;      // ms time of the last throw (0 = none)
extern int32_t throwFacing;     // the player's mirror at the last throw; 1 at start
extern int32_t hitSide;         // side of the last hit (1: push left); 1 at start
extern int32_t hurtFrames;      // frames of the running hurt action (0 = none)
extern uint32_t hurtTime;       // ms time invulnerability began (0 = none)
extern int32_t flightFrames;    // frames of the running flight (0 = none)
extern int32_t hintDoorKey;     // the door-key hint bubble shows
extern uint32_t hintTime;       // ms time a hint bubble appeared (0 = none)
extern uint32_t powerUpStart;   // ms time the power-up began

// One frame of the side-view player control (the player-control hook).
void PlayerControlSideView();
// The per-action frame events and follow-up actions of one frame.
void PlayerActionTransitionsSideView();
// One step of the flight item's move; returns 1.
int PlayerFlightMove();
// 1 when a floor lies 2 to 14 tile rows below the player's feet, else 0.
int IsGroundBelowPlayer();
// velX and velY of the object to -4, 0 or +4 each, toward (walkInX, walkInY).
void SetVelocityToward4(GameObject* object);

// Steps every layout's control function shares.
// The opening of a control frame: holding the attack input switches the
// attached effect off, hint bubbles expire after 5 s, and any hurt state ends
// the flight and the item actions.
void PlayerControlOpening(GameObject& player, uint32_t now);
// The item chosen in the item menu starts (the item blast, the flight, the
// special attack); the flight moves the player.
void PlayerUseItem(GameObject& player);
// A hurt, pit, knock-back or held state begins (once: nothing happens while the
// player already shows the state's action). The side view also throws the
// player into the air; the underwater and overhead layouts have no gravity.
void PlayerEnterHurtState(GameObject& player, uint32_t now, bool sideView);
// One frame of a player with no hp left: the death action once, then its
// animation.
void PlayerDeathStep(GameObject& player);
// Attack timing and the shots, after the pause that follows a throw.
void PlayerAttackStep(uint32_t now);

// Steps the layouts' action transitions share.
// The player is free again: not busy, no action lock.
void ClearActionLock();
// The player's action ends in `next`, and the player is free again.
void FinishAction(GameObject& player, int32_t next);
// A direction whose input is no longer held is forgotten (lastDirAction,
// lastVertAction).
void ForgetReleasedDirections();

// The sprite number the player's current animation frame shows (-1 none).
int32_t PlayerShownSprite();
// One animation step of the player: animCounter + 1, and past animationStep
// the frame advances (animEnded) and the counter returns to 0.
void PlayerAnimationStep();
