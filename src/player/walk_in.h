// The round-start walk-in of side-view rounds: the player walks by itself to
// its start point and, in event 1, round object 1 then walks to its own
// target; only then does the player get control and does boss 7's handler
// start. Also what follows loading a saved round, and the boss-run script of
// the last stage's third round.
#pragma once
#include <cstdint>

// Boss-run state; none of it is reset by a new game, so the intro plays once
// per program run.
extern int32_t bossRunIntroStarted;  // 0 not yet, 1 the intro and curtain run, 2 done
constexpr int32_t kBossRunIntroDone = 2;
extern int32_t bossRunIntroFrames;
extern int32_t bossRunIntroEffect;  // effect slot of the intro picture, -1 none
extern int32_t bossRunReturn;       // set when the boss run has been started from here
extern int32_t curtainLeft;         // the black band the stage 7 renderer draws; 318 at start
extern int32_t curtainRight;        // 322 at start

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
