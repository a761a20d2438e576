// Sound effects: numbered slots, each holding one WAV sound. A sound's number
// throughout the game is its slot, its position in the sound list
// "Data//Ini//SoundList.ini". Without a sound output every call is ignored.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/window.h"

class SoundPlayer {
 public:
  // More slots than this are refused (the list asks for 56).
  static constexpr int32_t kMaxSlots = 4096;

  SoundPlayer();
  virtual ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Opens the sound output for the window: 1 on success (ready). 0 at once
  // when it is already open for this player.
  int Init(plat::WindowHandle window);

  // n slots, all empty: 1; n below 1 (or above kMaxSlots) gives 0 and changes
  // nothing. Slots held before are released first.
  int AllocSlots(int32_t n);
  // Empties the bookkeeping of every slot (0 when there are no slots).
  int ClearSlots();
  // Releases every sound and the slots: 1; 0 when there were none.
  int FreeSlots();

  // Loads a WAV file into the slot at the volume set last: 1 on success. A
  // sound already in the slot is released first; a failed load leaves the slot empty.
  int LoadWav(int32_t slot, std::string_view path);
  // Reads the section "STAGE%03d-ROUND%03d" of the list: "total" slots, slot i
  // loaded from "SOUND//<sound%d>.wav". 1 when the file could be opened.
  int LoadSoundList(std::string_view iniPath, int32_t stage, int32_t round);

  // From the start, once (loop 0) or looped (loop not 0); marks the slot started.
  void Play(int32_t slot, int32_t loop);
  // Stops where it is.
  void Stop(int32_t slot);
  int IsPlaying(int32_t slot);

  // v on the game's 0..10000 scale, for every slot that holds a sound and for
  // those loaded later. 1 when set.
  int SetVolumeAll(int32_t v);
  // on: every sound stops and nothing plays until off. Nothing restarts on off.
  int SetMute(int32_t on);
  int IsReady() const { return static_cast<int>(ready); }
  int IsMuted() const { return static_cast<int>(muted); }

  // Stops and frees everything and closes the player (ready and muted 0).
  void ReleaseAll();
  void Clear();

  int32_t SlotCount() const { return slotCount; }
  bool SlotHoldsSound(int32_t slot) const;
  uint32_t StartedFlag(int32_t slot) const;
  void SetStartedFlag(int32_t slot, uint32_t value);
  // The slot's volume in hundredths of a decibel (-10000 for an empty slot).
  int32_t SlotVolume(int32_t slot) const;

 private:
  bool InRange(int32_t slot) const { return slot >= 0 && slot < slotCount; }

  plat::WindowHandle window = nullptr;
  bool outputOpen = false;                 // the sound output is ours to use
  std::vector<plat::SoundHandle> slotBuffers;  // 0 = empty slot
  int32_t slotCount = 0;
  uint32_t ready = 0;
  uint32_t muted = 0;
  std::vector<uint32_t> startedFlags;
  int32_t volume = 0;                      // hundredths of a decibel, for every sound
};

extern SoundPlayer soundPlayer;

// Starts sound `id` from its beginning unless it is playing at this moment.
// Nothing while muted or not ready, for a loop other than 0 or 1, or for an id
// without a sound.
void PlaySoundEffect(int32_t id, int32_t loop);
// Starts sound `id` from its beginning even when it is playing.
void RestartSoundEffect(int32_t id, int32_t loop);
// Stops sound `id` when it is playing (also while muted).
void StopSoundEffect(int32_t id);
