// The round-start walk-in of side-view rounds: the player walks by itself to
// its start point and, in event 1, round object 1 then walks to its own
// target; only then does the player get control and does boss 7's handler
// start. Also what follows loading a saved round, and the boss-run script of
// the last stage's third round.
#pragma once
#include <cstdint>

// The boss-run script's state; a new game resets it, so every game plays the
// intro and the boss run once.
struct BossRunScript {
  int32_t introStarted = 0;   // 0 not yet, 1 the intro and curtain run, 2 done
  int32_t introFrames = 0;
  int32_t introEffect = -1;   // effect slot of the intro picture, -1 none
  int32_t returnPending = 0;  // set when the boss run has been started from here
  int32_t curtainLeft = 318;   // the black band the stage 7 renderer draws
  int32_t curtainRight = 322;
};
extern BossRunScript bossRunScript;
constexpr int32_t kBossRunIntroDone = 2;

// One frame of the walk-in: the player-control function of side-view rounds
// until the walk-in ends.
void RunRoundStartEvent();
// One animation step of the walking player; walk 1 walks, 0 stops.
void PlayerAutoWalkStep(int32_t walk);
// One step of round object index toward its (walkInX, walkInY).
void MoveObjectToScriptTarget(int32_t index);
// After a saved round was loaded: in side-view rounds the side-view control
// and boss 7's handler at once; nothing in the other layouts.
void SkipRoundStartEvent();
// After the save file's objects were read: the carried weapon level, the
// shield effect and the items' pictures and box effects again.
void RestoreRoundAfterLoad();
// The boss-run script of stage 7 round 3, one frame (run first by the
// side-view control there).
void RunBossRunScript();
