// Combat hit resolution: once a frame, after the shots have moved, every hit
// between the player, the enemies and the shots is decided here; then the map
// objects' collisions run.
#pragma once
#include <cstdint>

// The area hit of the current beam (kinds 19 and 20) has been dealt; cleared
// by whoever fires the next beam.
extern int32_t beamHitDone;

void UpdateProjectileCollisions();
// Enemy `thrownIndex`, thrown by the player, beats every other active enemy it
// touches, together with itself.
void CheckThrownEnemyHits(int thrownIndex);
