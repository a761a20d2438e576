// Three-lane rounds: the player runs all the time, changes lanes with Up and
// Down, jumps, moves inside the left half of the view, and wins by surviving
// until the round's time runs out.
#pragma once
#include <cstdint>

// Feet heights of the lanes: 320 lane 3, 400 lane 2, 480 lane 1.
constexpr int32_t kLaneTopY = 320;
constexpr int32_t kLaneMiddleY = 400;
constexpr int32_t kLaneBottomY = 480;

extern int32_t playerLane;        // 1, 2 or 3; 1 at start
extern int32_t laneChangeFrames;  // frames of the running lane change, 0 none
extern int32_t laneUpLatched;     // the running change goes up
extern int32_t laneDownLatched;   // the running change goes down
extern int32_t jumpStartY;        // feet y at the take-off; the jump lands back on it

// Player-control function of three-lane rounds.
void PlayerControlLane();
// Handler of kind 0 in three-lane rounds.
void UpdatePlayerLane(int32_t index);
// 1 when lane is the player's lane and a corner of the screen rectangle lies
// in the player's screen rectangle (left and top inclusive), else 0.
int LaneRectHitsPlayer(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t lane);
