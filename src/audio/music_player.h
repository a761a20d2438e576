// Background music: one MP3 track at a time. A track loops only while the
// screen that plays it calls PumpEvents once per frame: the end of the track
// waits in a queue until the pump turns it into a rewind.
//
// Volume is on the game's 0..10000 scale. The player keeps the volume and the
// mute flag and applies them to every track it plays; a muted player renders
// the next track but does not run it until it is unmuted.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window.h"

class MusicPlayer {
 public:
  static constexpr int32_t kStateRunning = 0;
  static constexpr int32_t kStateIdle = 2;

  MusicPlayer();
  virtual ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // The window hidden while an error box is shown.
  void SetHwnd(plat::WindowHandle window);

  // Stops the current track and plays the file from its start (only renders
  // it while muted). 1 on success; 0 after an error box: the one for a
  // missing sound card when there is no sound output, else the one that
  // names the file that cannot be played.
  int Play(std::string_view path);
  // Prepares the music voice: 1 when the sound output works.
  int BuildGraph();
  // Starts the rendered track: 1 when it runs.
  int Run();
  // Stops a running track and releases it; nothing while idle. 1.
  int Stop();
  // Stops and releases the track, whatever the state.
  void ReleaseGraph();
  // v clamped to 0..10000, kept for every later track, applied at once unless muted. 1.
  int SetVolume(int32_t v);
  // on: silent (the track goes on); off: the kept volume again, and a track
  // rendered while muted starts. Kept for later tracks. 1.
  int Mute(int32_t on);
  // Acts on the track's queued events: an ended track starts again from its
  // start. 1 unless a restart failed.
  int PumpEvents();
  // Hides the window, shows the box (caption "ERROR"), restores the window.
  void ShowError(const char* text);
  // Forgets the track (the mute flag, the volume and the window stay).
  void Clear();

  // The music system works: rounds play and pump music only then.
  int IsReady() const;
  int IsMuted() const { return static_cast<int>(muted); }
  int IsGraphBuilt() const { return static_cast<int>(graphBuilt); }
  int32_t State() const { return state; }
  int32_t Volume() const { return volume; }
  bool HasTrack() const { return trackLoaded; }

 private:
  void ApplyVolume();

  uint32_t graphBuilt = 0;
  uint32_t muted = 0;
  bool trackLoaded = false;  // a track is open in the music voice
  int32_t volume = 10000;    // kept, 0..10000
  int32_t state = kStateIdle;
  plat::WindowHandle window = nullptr;
  std::string trackName;
};

extern MusicPlayer musicPlayer;
