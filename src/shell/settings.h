// The player's settings, kept in "game.cfg": music and sound volume and mute,
// and the control mode.
#pragma once
#include <cstdint>

struct GameSettings {
  int32_t musicVolume = 10000;  // 0..10000
  int32_t musicMuted = 0;
  int32_t soundVolume = 10000;  // 0..10000
  int32_t soundMuted = 0;
  int32_t controlMode = 0;      // 0 keyboard, 1 mouse, 2 joystick
};
constexpr int kGameSettingsSize = 20;

extern GameSettings gameSettings;

int32_t LoadGameSettings();
int32_t SaveGameSettings();
// SaveGameSettings, then the box "Save settings failed !!!" when it failed:
// start-up and the options page tell a game.cfg that cannot be written the
// same way. The settings are in use either way.
int32_t SaveGameSettingsOrSay();
// The round's own music volume changes start from the volume the player chose:
// back to it (the end of the low-HP alarm, the death restart), or that volume
// lowered by 5000, not below 0 (the alarm). Only while the music player is ready.
void RestoreChosenMusicVolume();
void LowerMusicForAlarm();
