// The three lifetimes of the game's module state, each reset in one function:
//
//   a life   from a death restart to the next death: the player module's
//            timers and flags, the control and item-use requests, the
//            companion shield's picture, the beam's one hit, a boss death
//            sequence cut short, the glows of the ambient lamps;
//   a round  from a round's start to its end: a life's state, and the boss
//            round's end flags and boss scripts, the gimmicks' shared state,
//            the hook and chain of shots, score pop-ups, the grab counters;
//   a run    from a new game to the game over or the ending: the progress
//            record's run values, the values carried between rounds and the
//            boss run's flags.
//
// The round start (StartRound) resets the round before anything of the new
// round is read; the death restart resets the life; a new game resets the
// run. Values that the round loader writes for every round (the round
// layout flags, bossIndex and bossHp, the pools) are reset here all the same,
// so that a round that fails to load leaves nothing of the last one behind.
#pragma once

// The state of one life (see above).
void ResetLifeState();
// The state of one round, a life's included.
void ResetRoundState();
// A new run: stage 1, round 1, three lives, 300 HP, nothing collected, no
// boss run; stageCount, maxStage, roundCount, maxRound, roundEndHp and
// killBonus keep their values.
void ResetRunState();
