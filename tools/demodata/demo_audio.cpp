// The demo tree's sound: the sound list, 56 short synthesized effects and the
// music tracks, each a few seconds of a simple tune encoded as MP3.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/ini_writer.h"
#include "datafiles/mp3_writer.h"
#include "datafiles/wav_writer.h"
#include "demo.h"
#include "platform/files.h"

bool WriteDemoAudio(const std::string& root);

namespace {

constexpr int kSoundCount = 56;
constexpr uint32_t kEffectRate = 22050;
constexpr int kMusicRate = 22050;
constexpr int kMusicBitRate = 32000;

// Effects that the game loops (charge hum, alarms, engine-like hums) get a
// steady tone that loops without a click; the rest a short glide.
bool IsSteady(int id) { return id == 7 || id == 10 || id == 15 || id == 45; }

std::vector<int16_t> Effect(int id) {
  const double base = 220.0 * std::pow(2.0, (id % 24) / 12.0);
  if (IsSteady(id)) {
    // A whole number of cycles, no fades: seamless when looped.
    const uint32_t frames = kEffectRate / 5;
    const double frequency = std::round(base / 5.0) * 5.0;
    std::vector<int16_t> out(frames);
    for (uint32_t i = 0; i < frames; ++i) {
      out[i] = static_cast<int16_t>(6000 * std::sin(2.0 * 3.14159265358979323846 * frequency * i / kEffectRate));
    }
    return out;
  }
  const uint32_t frames = kEffectRate * (100 + (id % 5) * 60) / 1000;
  const double glide = (id % 2 == 0) ? base * 1.5 : base * 0.6;
  return MakeTone(base, glide, frames, kEffectRate, 9000);
}

// A tune of eighth notes (0.25 s) from a pentatonic scale, `notes` long.
std::vector<int16_t> Tune(int seed, int notes) {
  static const int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
  const uint32_t noteFrames = kMusicRate / 4;
  std::vector<int16_t> out;
  out.reserve(static_cast<size_t>(noteFrames) * notes);
  uint32_t state = 12345u + static_cast<uint32_t>(seed) * 7919u;
  const double root = 196.0 * std::pow(2.0, (seed % 7) / 12.0);
  for (int n = 0; n < notes; ++n) {
    state = state * 1103515245u + 12345u;
    const int step = kScale[(state >> 16) % 8];
    const double frequency = root * std::pow(2.0, step / 12.0);
    const std::vector<int16_t> note = MakeTone(frequency, 0, noteFrames, kMusicRate, 7000);
    // A fifth below, quieter, for body.
    const std::vector<int16_t> low = MakeTone(frequency / 1.5, 0, noteFrames, kMusicRate, 3000);
    for (uint32_t i = 0; i < noteFrames; ++i) out.push_back(static_cast<int16_t>(note[i] + low[i]));
  }
  return out;
}

// Names of the tracks: the menus' and screens' fixed tracks, then one per
// stage and one for the boss rounds that round lists can name in "bgmname".
const std::vector<std::string>& DemoMusicTracks() {
  static const std::vector<std::string> tracks = {
      "Title001.mp3", "Title002.mp3", "Title013.mp3", "Title014.mp3", "Title015.mp3",
      "Stage01.mp3",  "Stage02.mp3",  "Stage03.mp3",  "Stage04.mp3",  "Stage05.mp3",
      "Stage06.mp3",  "Stage07.mp3",  "Boss.mp3"};
  return tracks;
}

}  // namespace

bool WriteDemoAudio(const std::string& root) {
  if (!plat::MakeFolder(root + "/Data/Ini") || !plat::MakeFolder(root + "/SOUND")) {
    std::fprintf(stderr, "demodata: cannot create the sound folders under %s\n", root.c_str());
    return false;
  }
  IniWriter list;
  list.Comment("Sound effects: a sound's number is its position in this list");
  list.Section("STAGE001-ROUND001");
  list.Int("total", kSoundCount);
  for (int id = 0; id < kSoundCount; ++id) {
    char name[16];
    std::snprintf(name, sizeof name, "Effect%02d", id);
    list.String("sound" + std::to_string(id), name);
    const std::string path = root + "/SOUND/" + name + ".wav";
    if (!WriteWav16(path, 1, kEffectRate, Effect(id))) {
      std::fprintf(stderr, "demodata: cannot write %s\n", path.c_str());
      return false;
    }
  }
  if (!list.SaveToFile(root + "/Data/Ini/SoundList.ini")) {
    std::fprintf(stderr, "demodata: cannot write %s/Data/Ini/SoundList.ini\n", root.c_str());
    return false;
  }
  int seed = 0;
  for (const std::string& track : DemoMusicTracks()) {
    const std::string path = root + "/SOUND/" + track;
    if (!WriteMp3(path, Tune(seed++, 16), 1, kMusicRate, kMusicBitRate)) {
      std::fprintf(stderr, "demodata: cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

static const bool registered = RegisterDemoPart("audio", 30, WriteDemoAudio);
