/*
 * Drives the one global music player. Play releases any current track, opens the audio output
 * through BuildGraph, opens the file, applies the kept volume, and runs the track unless muted.
 * Mute(0) later runs a track that was only rendered. PumpEvents turns queued track completions
 * into rewinds, so a track loops only while a screen pumps it. Errors are shown with the window
 * hidden.
 */
#include "audio/music_player.h"

#include <algorithm>

#include "platform/audio.h"

MusicPlayer musicPlayer;

namespace {
const char kNoSoundCardText[] = "사운드 카드가 없습니다!";
}  // namespace

MusicPlayer::MusicPlayer() { Clear(); }

MusicPlayer::~MusicPlayer() {
  graphBuilt = 0;
  ReleaseGraph();
}

void MusicPlayer::Clear() {
  trackLoaded = false;
  state = kStateIdle;
  graphBuilt = 0;
  trackName.clear();
}

void MusicPlayer::SetHwnd(plat::WindowHandle newWindow) { window = newWindow; }

// Clear resets the track fields first, so graphBuilt is 1 only after OpenAudio succeeds.
int MusicPlayer::BuildGraph() {
  Clear();
  if (!plat::OpenAudio()) return 0;
  graphBuilt = 1;
  return 1;
}

int MusicPlayer::Play(std::string_view path) {
  if (state == kStateRunning) {
    Stop();
  } else {
    ReleaseGraph();  // a track rendered while muted
  }
  if (BuildGraph() == 0) {
    // The text shown when the audio output cannot be opened.
    ShowError(kNoSoundCardText);
    graphBuilt = 0;
    return 0;
  }
  std::string error;
  if (!plat::OpenMusic(path, &error)) {
    // The sound output works: the box names the file, not the sound card.
    const std::string text = "Cannot play the music \"" + std::string(path) + "\": " + error;
    ShowError(text.c_str());
    graphBuilt = 0;
    return 0;
  }
  trackLoaded = true;
  trackName = std::string(path);
  ApplyVolume();
  if (muted != 0) return 1;
  return Run();
}

int MusicPlayer::Run() {
  if (!trackLoaded || !plat::RunMusic()) return 0;
  state = kStateRunning;
  return 1;
}

int MusicPlayer::Stop() {
  // Without a built output or a running track this does nothing and still returns 1.
  if (graphBuilt == 0 || state != kStateRunning) return 1;
  plat::StopMusic();
  state = kStateIdle;
  ReleaseGraph();
  return 1;
}

void MusicPlayer::ReleaseGraph() {
  if (trackLoaded) {
    plat::StopMusic();
    plat::CloseMusic();
  }
  trackLoaded = false;
  state = kStateIdle;
  trackName.clear();
}

void MusicPlayer::ApplyVolume() {
  if (!trackLoaded) return;
  // The 0..10000 volume is shifted down by 10000: 10000 gives 0 and 7500 gives -2500. Muted always
  // sends kSilentVolume.
  plat::SetMusicVolume(muted != 0 ? plat::kSilentVolume : volume - 10000);
}

int MusicPlayer::SetVolume(int32_t v) {
  // Out-of-range values are clamped: 12000 is kept as 10000 and -5 as 0.
  volume = std::clamp(v, 0, 10000);
  ApplyVolume();
  return 1;
}

int MusicPlayer::Mute(int32_t on) {
  muted = on != 0 ? 1 : 0;
  ApplyVolume();
  // A track played while muted was only rendered: heard again, it runs.
  if (muted == 0 && trackLoaded && state != kStateRunning) Run();
  return 1;
}

int MusicPlayer::PumpEvents() {
  if (!trackLoaded) return 1;
  int result = 1;
  // Each queued completion is answered with a rewind. If the rewind fails, the track is stopped
  // and run again, and a failure there returns 0 and stops draining the queue.
  while (plat::TakeMusicCompletion()) {
    if (plat::RewindMusic()) continue;
    if (!plat::StopMusic() || !plat::RunMusic()) {
      result = 0;
      break;
    }
  }
  return result;
}

void MusicPlayer::ShowError(const char* text) {
  if (window != nullptr) plat::ShowMainWindow(plat::ShowCommand::Hide);
  plat::MessageBox(text, "ERROR");
  if (window != nullptr) plat::ShowMainWindow(plat::ShowCommand::Restore);
}

int MusicPlayer::IsReady() const { return graphBuilt != 0 || plat::IsAudioOpen() ? 1 : 0; }
