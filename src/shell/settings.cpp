/*
 * Loads, applies and stores the player's settings held in the global gameSettings.
 * LoadGameSettings fills it from game.cfg as five little-endian 32-bit fields. SaveGameSettings
 * hands it to the music and sound players and the control mode, then writes the same five fields
 * back. The two music helpers set the music volume from it.
 */
#include "shell/settings.h"

#include <algorithm>
#include <string>

#include "audio/music_player.h"
#include "audio/sound_player.h"
#include "core/app_state.h"
#include "input/game_actions.h"
#include "platform/files.h"
#include "platform/window.h"

GameSettings gameSettings;

namespace {

constexpr int32_t kFullVolume = 10000;
constexpr int32_t kAlarmMusicDrop = 5000;

// Builds the value from the highest byte down, so bytes 10 27 00 00 (hex) give 0x2710, which is
// 10000. The caller must already have checked that four bytes exist at offset.
int32_t ReadLe32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<size_t>(i)]);
  }
  return static_cast<int32_t>(value);
}

// Writes the lowest byte first, the reverse of ReadLe32, so 10000 appends 10 27 00 00 (hex).
void AppendLe32(std::string& bytes, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

}  // namespace

int32_t LoadGameSettings() {
  std::string bytes;
  // A file of another size is not a settings record; a huge one is not read.
  if (!plat::ReadWholeFile("game.cfg", bytes, kGameSettingsSize) || bytes.size() < kGameSettingsSize) return 0;
  gameSettings.musicVolume = ReadLe32(bytes, 0);
  gameSettings.musicMuted = ReadLe32(bytes, 4);
  gameSettings.soundVolume = ReadLe32(bytes, 8);
  gameSettings.soundMuted = ReadLe32(bytes, 12);
  gameSettings.controlMode = ReadLe32(bytes, 16);
  // A value outside its range (an edited or foreign file) is read as the
  // nearest valid one; start-up then writes it back that way.
  gameSettings.musicVolume = std::clamp(gameSettings.musicVolume, 0, kFullVolume);
  gameSettings.soundVolume = std::clamp(gameSettings.soundVolume, 0, kFullVolume);
  gameSettings.controlMode = std::clamp(gameSettings.controlMode, 0, 2);
  gameSettings.musicMuted = gameSettings.musicMuted != 0 ? 1 : 0;
  gameSettings.soundMuted = gameSettings.soundMuted != 0 ? 1 : 0;
  return 1;
}

int32_t SaveGameSettings() {
  musicPlayer.SetVolume(gameSettings.musicVolume);
  musicPlayer.Mute(gameSettings.musicMuted);
  soundPlayer.SetVolumeAll(gameSettings.soundVolume);
  soundPlayer.SetMute(gameSettings.soundMuted);
  // If the control mode cannot be set, the save stops before joystickMode changes or the file is
  // written. The volumes and mutes have already been applied by then.
  if (SetControlMode(gameSettings.controlMode) == 0) return 0;
  joystickMode = gameSettings.controlMode == 2 ? 1 : 0;
  std::string bytes;
  AppendLe32(bytes, gameSettings.musicVolume);
  AppendLe32(bytes, gameSettings.musicMuted);
  AppendLe32(bytes, gameSettings.soundVolume);
  AppendLe32(bytes, gameSettings.soundMuted);
  AppendLe32(bytes, gameSettings.controlMode);
  // The field order matches the read offsets 0, 4, 8, 12 and 16, which makes up the 20 bytes of
  // kGameSettingsSize.
  return plat::WriteFileAtomically("game.cfg", bytes.data(), bytes.size()) ? 1 : 0;
}

int32_t SaveGameSettingsOrSay() {
  if (SaveGameSettings() != 0) return 1;
  plat::MessageBox("Save settings failed !!!", "Error");
  return 0;
}

void RestoreChosenMusicVolume() {
  if (musicPlayer.IsReady() != 0) musicPlayer.SetVolume(gameSettings.musicVolume);
}

void LowerMusicForAlarm() {
  // For example, a chosen volume of 3000 gives 0 during the alarm, and 10000 gives 5000.
  if (musicPlayer.IsReady() != 0) musicPlayer.SetVolume(std::max(gameSettings.musicVolume - kAlarmMusicDrop, 0));
}
