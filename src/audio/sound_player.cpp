/*
 * Manages sound effects in numbered slots on one global player. Init opens the output.
 * LoadSoundList sizes the slots from a list section and loads each named WAV through LoadWav, with
 * the volume set last. Play, Stop and IsPlaying act on one slot. The free functions add mute and
 * ready checks, and use the per-slot started flags to decide whether a sound must start again.
 * ReleaseAll stops, frees and clears everything.
 */
#include "audio/sound_player.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/ini_file.h"
#include "platform/files.h"
#include "platform/wav_reader.h"

SoundPlayer soundPlayer;

SoundPlayer::SoundPlayer() { Clear(); }

SoundPlayer::~SoundPlayer() { ReleaseAll(); }

void SoundPlayer::Clear() {
  outputOpen = false;
  slotBuffers.clear();
  startedFlags.clear();
  slotCount = 0;
  ready = 0;
  muted = 0;
  volume = 0;
}

int SoundPlayer::Init(plat::WindowHandle newWindow) {
  // A second Init on an open player returns 0 and keeps the first window.
  if (outputOpen) return 0;
  window = newWindow;
  if (!plat::OpenAudio()) return 0;
  outputOpen = true;
  ready = 1;
  return 1;
}

int SoundPlayer::AllocSlots(int32_t n) {
  // The range check comes before FreeSlots, so a rejected n keeps the slots already held.
  if (n < 1 || n > kMaxSlots) return 0;
  FreeSlots();
  slotCount = n;
  slotBuffers.assign(static_cast<size_t>(n), 0);
  startedFlags.assign(static_cast<size_t>(n), 0);
  ClearSlots();
  return 1;
}

int SoundPlayer::ClearSlots() {
  if (slotCount == 0) return 0;
  std::fill(slotBuffers.begin(), slotBuffers.end(), 0);
  std::fill(startedFlags.begin(), startedFlags.end(), 0);
  return 1;
}

int SoundPlayer::FreeSlots() {
  if (slotCount == 0) return 0;
  for (plat::SoundHandle sound : slotBuffers) {
    if (sound != 0) plat::DestroySound(sound);
  }
  slotBuffers.clear();
  startedFlags.clear();
  slotCount = 0;
  return 1;
}

int SoundPlayer::LoadWav(int32_t slot, std::string_view path) {
  if (!outputOpen || !InRange(slot)) return 0;
  if (slotBuffers[slot] != 0) {
    plat::DestroySound(slotBuffers[slot]);
    slotBuffers[slot] = 0;
  }
  // The started flag is cleared before loading, so a failed load also leaves the slot marked
  // unstarted.
  startedFlags[slot] = 0;
  plat::WavData wav;
  if (!plat::ReadWavFile(path, wav)) return 0;
  const plat::SoundHandle sound = plat::CreateSound(wav.format, wav.samples, path);
  if (sound == 0) return 0;
  plat::SetSoundVolume(sound, volume);
  slotBuffers[slot] = sound;
  return 1;
}

int SoundPlayer::LoadSoundList(std::string_view iniPath, int32_t stage, int32_t round) {
  IniFile ini;
  if (ini.Open(iniPath) == 0) return 0;
  char section[64];
  // Stage 1, round 1 gives the section "STAGE001-ROUND001".
  std::snprintf(section, sizeof section, "STAGE%03d-ROUND%03d", static_cast<int>(stage),
                static_cast<int>(round));
  int total = 0;
  if (ini.GetInt(section, "total", &total) == 0) total = 0;
  // A missing or zero "total" makes AllocSlots fail. The list still counts as loaded (1), and the
  // slots held before are kept.
  if (AllocSlots(total) == 0) return 1;
  for (int32_t i = 0; i < slotCount; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "sound%d", static_cast<int>(i));
    char name[IniFile::kStringSize] = {};
    // Slot i reads key "sound<i>"; an empty name, or one IsSafeDataName rejects, leaves that slot
    // empty.
    if (ini.GetString(section, key, name) == 0 || name[0] == '\0') continue;
    if (!plat::IsSafeDataName(name)) continue;
    LoadWav(i, std::string("SOUND//") + name + ".wav");
  }
  return 1;
}

void SoundPlayer::Play(int32_t slot, int32_t loop) {
  if (!outputOpen || !InRange(slot) || slotBuffers[slot] == 0) return;
  startedFlags[slot] = 1;
  plat::PlaySound(slotBuffers[slot], loop != 0);
}

void SoundPlayer::Stop(int32_t slot) {
  if (!outputOpen || !InRange(slot) || slotBuffers[slot] == 0) return;
  plat::StopSound(slotBuffers[slot]);
}

int SoundPlayer::IsPlaying(int32_t slot) {
  if (!InRange(slot) || slotBuffers[slot] == 0) return 0;
  return plat::IsSoundPlaying(slotBuffers[slot]) ? 1 : 0;
}

int SoundPlayer::SetVolumeAll(int32_t v) {
  // Stored already shifted: v 7500 is kept as -2500, and v 20000 is clamped to 10000 and kept as
  // 0.
  volume = std::clamp(v, 0, 10000) - 10000;
  for (plat::SoundHandle sound : slotBuffers) {
    if (sound != 0) plat::SetSoundVolume(sound, volume);
  }
  return 1;
}

int SoundPlayer::SetMute(int32_t on) {
  // Muting stops every slot but leaves the started flags as they are; Play itself does not check
  // the mute flag.
  if (on != 0) {
    for (int32_t i = 0; i < slotCount; ++i) Stop(i);
    muted = 1;
  } else {
    muted = 0;
  }
  return 1;
}

void SoundPlayer::ReleaseAll() {
  // Every slot is stopped before its sound is destroyed.
  for (int32_t i = 0; i < slotCount; ++i) Stop(i);
  FreeSlots();
  Clear();
}

bool SoundPlayer::SlotHoldsSound(int32_t slot) const { return InRange(slot) && slotBuffers[slot] != 0; }

uint32_t SoundPlayer::StartedFlag(int32_t slot) const { return InRange(slot) ? startedFlags[slot] : 0; }

void SoundPlayer::SetStartedFlag(int32_t slot, uint32_t value) {
  if (InRange(slot)) startedFlags[slot] = value;
}

int32_t SoundPlayer::SlotVolume(int32_t slot) const {
  return SlotHoldsSound(slot) ? plat::SoundVolume(slotBuffers[slot]) : plat::kSilentVolume;
}

void PlaySoundEffect(int32_t id, int32_t loop) {
  if (soundPlayer.IsMuted() || !soundPlayer.IsReady()) return;
  if (loop != 0 && loop != 1) return;
  if (!soundPlayer.SlotHoldsSound(id)) return;
  // A slot never started plays at once. After that it plays again only when it is not playing at
  // this moment, so a sound already playing is not restarted.
  if (soundPlayer.StartedFlag(id) == 0) soundPlayer.Play(id, loop);
  if (soundPlayer.IsPlaying(id) == 0) soundPlayer.Play(id, loop);
}

void RestartSoundEffect(int32_t id, int32_t loop) {
  if (soundPlayer.IsMuted() || !soundPlayer.IsReady()) return;
  if (loop != 0 && loop != 1) return;
  soundPlayer.Play(id, loop);
}

void StopSoundEffect(int32_t id) {
  if (!soundPlayer.IsReady() || soundPlayer.IsPlaying(id) == 0) return;
  soundPlayer.Stop(id);
  // Clearing the flag makes the next PlaySoundEffect start the sound as if it had never played.
  soundPlayer.SetStartedFlag(id, 0);
}
