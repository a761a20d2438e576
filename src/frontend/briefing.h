// The stage briefing shown before a round that asks for it: a short blinking
// intro, then the current stage's picture and caption with a marker stepping
// over three spots and a blinking prompt, left with confirm or cancel.
#pragma once
#include <cstdint>

#include "sprites/sprite_set.h"

// 28 when the player left the briefing or skipped its intro, and at once for a
// stage outside 1..7 (there is no briefing for it); 9 on the quit message; 26
// after an error box when "Data//Menu//Briefing.spr" cannot be loaded.
int32_t BriefingScene();

// 28 when the intro ran to its end, 27 when the player skipped it, 9 on the
// quit message.
int32_t RunBriefingIntro(const SpriteSet& sprites);
