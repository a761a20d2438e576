// The lifetimes of the game's module state, each reset in one function that
// also resets the lifetimes inside it:
//
//   a life     from a death restart to the next death: the player module's
//              timers and flags, the control and item-use requests, the
//              companion shield's picture, the beam's one hit, the boss
//              scripts (the lane boss's too) and the shots they watch, the
//              round's clock;
//   a round    from a round's start to its end: a life's state, and the boss
//              round's end flags and death explosions, the gimmicks' shared
//              state, score pop-ups, the grab counters;
//   a run      from a new game to the game over or the ending: a round's
//              state, the progress record's run values, the values carried
//              between rounds, the hints and the whole boss run;
//   a program  what a process holds before its first game: a run's state
//              and the whole progress record at 0.
//
// The round start (StartRound) resets the round before anything of the new
// round is read; the death restart resets the life; a new game resets the
// run; start-up resets the program. Values that the round loader writes for
// every round (the round layout flags, bossIndex and bossHp, the pools) are
// reset here all the same, so that a round that fails to load leaves nothing
// of the last one behind. A module that keeps state of one of these
// lifetimes resets it in that lifetime's function, and tests start from the
// same functions.
#pragma once

// The state of one life (see above).
void ResetLifeState();
// The state of one round, a life's included.
void ResetRoundState();
// A new run, a round's state included: stage 1, round 1, three lives, 300 HP,
// nothing collected, no boss run played; stageCount, maxStage, roundCount,
// maxRound, roundEndHp and killBonus keep their values.
void ResetRunState();
// A program before its first game: a run's state, and the progress record all
// 0 until start-up reads the stage count into it.
void ResetProgramState();

// A game loaded from a save (its record came from the save, its objects come
// with its round): a boss run under way ends with the game it belonged to,
// so the loaded game plays as saved, and plays the boss run when it reaches
// stage 7 round 3. A boss run played to its end stays played.
void StartLoadedGame();

// What a game over takes from the run (the continue record then gives back
// stage, round, lives, keys, HP and weapon level): the carried HP and weapon
// level, keys, door keys, stocks, score and coins; the maximum HP is 300 again.
void ResetRunBelongings();
