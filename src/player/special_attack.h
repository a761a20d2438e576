// The two screen-filling special attacks: a short animation of the hero in
// front of the cut-scene backdrop (itemAttackMap), then a blow that strikes
// every enemy in the view. The round stands still meanwhile; only the effect
// pool moves.
#pragma once
#include <cstdint>

#include "sprites/game_object.h"

// A copy of the player for the length of a cut-scene; reset after it.
extern GameObject cutsceneObject;
// The effect-pool slots of the effects drawn over the cut-scene (-1 none).
extern int32_t cutsceneEffect[2];
// The second frame event of attack A has fired.
extern int32_t cutsceneOnceB;

// Hero actions (their sounds: kSoundSpecialAttackA and B).
constexpr int32_t kSpecialAttackAAction = 36;
constexpr int32_t kSpecialAttackBAction = 23;

// Run the whole cut-scene (frames paced by PresentFrame alone) and return 9.
int32_t RunSpecialAttackA();
int32_t RunSpecialAttackB();
// One frame of the cut-scene: 9 on the last frame (the blow is dealt), else -1.
int32_t StepSpecialAttackA();
int32_t StepSpecialAttackB();
// Locks the render target and draws the cut-scene view and the status bar.
void DrawSpecialAttackFrame();
// The backdrop's layer 0, the object and the cut-scene effects, into the
// locked render target at pixels (640 x 400 view).
void DrawCutsceneView(uint16_t* pixels, GameObject* object);
