// Fixture of the enemy tests: a stage map with a tile grid of 40-pixel cells
// read from memory, a body sprite set of 40 x 40 squares with animations made
// in memory, a sound list whose slot n is "SOUND//sNN.wav" so that every sound
// played shows in the audio log by its number, the virtual clock held still,
// and the round state at a known start.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "audio/sound_player.h"
#include "datafiles/ini_writer.h"
#include "datafiles/wav_writer.h"
#include "enemies/bombers.h"
#include "enemies/brawlers.h"
#include "enemies/divers.h"
#include "enemies/enemy_frame.h"
#include "enemies/gunners.h"
#include "enemies/risers.h"
#include "headless_platform.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "player/player_control.h"
#include "player/player_physics.h"
#include "round/collision.h"
#include "round/combat.h"
#include "round/effects.h"
#include "round/items.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/round_state.h"
#include "round/run_state.h"
#include "round/shadows.h"
#include "round/status_bar.h"
#include "round_world.h"
#include "scoped_temp_dir.h"
#include "shell/common_resources.h"
#include "sprites/animation_set.h"
#include "sprites/sprite_set.h"

namespace enemy_test {

constexpr int32_t kTile = 40;
constexpr int32_t kColumns = 40;
constexpr int32_t kRows = 15;
constexpr int32_t kSoundCount = 50;

constexpr uint16_t kFloor = 0x0001;
constexpr uint16_t kSlope = 0x0002;
constexpr uint16_t kPit = 0x0010;
constexpr uint16_t kSpikes = 0x0020;
constexpr uint16_t kBlock = 0x2001;
constexpr uint16_t kWall = 0x8000;

using round_world::MemoryFile;

// kColumns x kRows cells, 0 until set.
using Grid = round_world::TileGrid<kColumns, kRows>;

inline void LoadStageMap(const Grid& grid) {
  // The picture plays no part here; the grid does.
  round_world::ReadStageMap(grid.cells, kTile, kColumns, kRows, 64, 64);
  stageMap.SetView(640, 400, 16);
  stageMap.scrollX = 0;
  stageMap.scrollY = 0;
}

// The handler of an enemy kind.
inline void RunHandler(int32_t kind, int32_t index) {
  static void (*const handlers[])(int32_t) = {
      UpdateBrawler09,      UpdateBrawler10,      UpdateBrawler11, UpdateBrawler12, UpdateBrawler13,
      UpdateBrawler14,      UpdateBrawler15,      UpdateBrawler16, UpdateGunner17,  UpdateGunner18,
      UpdateGunner19,       UpdateGunner20,       UpdateBomber21,  UpdateBomber22,  UpdateBomber23,
      UpdateBomber24,       UpdateDiver25,        UpdateDiver26,   UpdateSwooper27, UpdateSwooper28,
      UpdateRiserShooter29, UpdateRiserShooter30, UpdateDropper31, UpdateDropper32,
  };
  ASSERT_GE(kind, 9);
  ASSERT_LE(kind, 32);
  handlers[kind - 9](index);
}

class EnemyTest : public ::testing::Test {
 protected:
  // Body pictures: sprites 0..9, each a 40 x 40 square; every animation shows
  // them with the hot spot at the middle of the bottom edge, so an object at
  // (x, y) covers (x - 20, y - 40) .. (x + 20, y).
  static constexpr int32_t kHalf = 20;
  static constexpr int32_t kHeight = 40;

  void SetUp() override {
    ResetAllRoundPools();
    ResetProgramState();
    playing = 1;
    noSaveRound = 0;
    mapObjectCount = 0;
    roundObjectCount = 1;
    drawListCount = -1;
    for (DrawListEntry& e : drawList) e = DrawListEntry{};
    plat::headless::SetClockStep(0);
    plat::headless::SetClock(100000);

    ASSERT_TRUE(plat::MakeFolder("SOUND"));
    ASSERT_TRUE(plat::MakeFolder("Data/Ini"));
    // Only the sounds the enemies play have files; the other slots stay empty.
    ASSERT_NO_FATAL_FAILURE(WriteSoundList(kSoundCount, [](int i) { return i == 29 || (i >= 38 && i <= 43); }));
    ASSERT_EQ(soundPlayer.Init(nullptr), 1);
    ASSERT_EQ(soundPlayer.LoadSoundList("Data//Ini//SoundList.ini", 1, 1), 1);
    plat::headless::ClearAudioLog();

    SprFile file;
    file.hasMasks = true;
    for (int i = 0; i < 10; ++i) round_world::AddMaskedPicture(file, 2 * kHalf, kHeight, 0xFFFF);
    round_world::ReadSpriteSet(bodySprites_, file);
    // Animations 0..5 of two frames showing sprites 0 and 1.
    SetFrames(-1, {0, 1});
    LoadStageMap(Grid{});
  }

  void TearDown() override {
    soundPlayer.ReleaseAll();
    ResetAllRoundPools();
    stageMap.Free();
  }

  // The sound list of stage 1 round 1 with `count` slots "sNN"; the slots
  // hasFile picks get a short tone "SOUND/sNN.wav".
  static void WriteSoundList(int count, const std::function<bool(int)>& hasFile) {
    IniWriter ini;
    ini.Section("STAGE001-ROUND001");
    ini.Int("total", count);
    const std::vector<int16_t> samples(441, 1000);
    for (int i = 0; i < count; ++i) {
      const std::string name = SoundName(i);
      if (hasFile(i)) ASSERT_TRUE(WriteWav16("SOUND/" + name + ".wav", 1, plat::kMixRate, samples));
      ini.String("sound" + std::to_string(i), name);
    }
    ASSERT_TRUE(ini.SaveToFile("Data/Ini/SoundList.ini"));
  }

  static std::string SoundName(int i) {
    char name[8];
    std::snprintf(name, sizeof name, "s%02d", i);
    return name;
  }

  // Sets the frames of animation `a` (every animation 0..5 when a is -1) to
  // show the given sprites, one tick each.
  void SetFrames(int32_t a, const std::vector<int32_t>& sprites) {
    if (bodyAnimations_.count < 6) bodyAnimations_.count = 6;
    for (int32_t i = 0; i < 6; ++i) {
      if (a != -1 && a != i) continue;
      round_world::SetAnimationFrames(bodyAnimations_.animations[i], sprites, kHalf, kHeight);
    }
  }

  GameObject& PlacePlayer(int32_t x, int32_t y) {
    GameObject& p = roundPool[0];
    p.Init(round_world::Placement(kKindPlayer, x, y, bodySprites_, bodyAnimations_));
    p.hp = 300;
    p.UpdateWorldRect();
    return p;
  }

  // An enemy in the next round slot at world (x, y), its screen rect made.
  int AddEnemy(int32_t kind, int32_t x, int32_t y, int32_t mirror = 0) {
    const int index = roundObjectCount;
    GameObject& e = roundPool[index];
    PlacementRecord r = round_world::Placement(kind, x, y, bodySprites_, bodyAnimations_);
    r.layer = 1;
    r.mirror = mirror;
    e.Init(r);
    e.hp = 100;
    e.scoreValue = 100;
    e.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
    roundObjectCount = index + 1;
    return index;
  }

  GameObject& E(int index) { return roundPool[index]; }
  GameObject& Player() { return roundPool[0]; }

  // One frame as the round runs it for the objects here: the draw list and
  // shadows start empty, the player's entry and rect first, then each enemy.
  void Frame() {
    drawListCount = -1;
    shadowCount = 0;
    Player().UpdateWorldRect();
    AddToDrawList(0);
    for (int i = 1; i < roundObjectCount; ++i) {
      if (roundPool[i].active != 0) RunHandler(roundPool[i].kind, i);
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // The draw-list entry of object `index` in the last frame (null when none).
  const DrawListEntry* EntryOf(int index) const {
    for (int i = 0; i <= drawListCount; ++i) {
      if (drawList[i].index == index) return &drawList[i];
    }
    return nullptr;
  }

  // Sound numbers started since the last call (the log is cleared).
  std::vector<int> Sounds() {
    std::vector<int> played;
    for (const auto& e : plat::headless::AudioLog()) {
      if (e.what != "play") continue;
      int n = -1;
      if (std::sscanf(e.name.c_str(), "SOUND//s%d.wav", &n) == 1) played.push_back(n);
    }
    plat::headless::ClearAudioLog();
    // Let every sound end, so the next play of the same number shows again.
    plat::headless::MixAudioMs(50);
    return played;
  }
  bool Played(int n) {
    for (int s : Sounds()) {
      if (s == n) return true;
    }
    return false;
  }

  // Active effects of a type.
  static int EffectsOfType(int type) {
    int n = 0;
    for (const GameObject& e : effectPool) {
      if (e.active != 0 && e.spriteSet == &effectSpriteSets[type].sprites) ++n;
    }
    return n;
  }
  static int ActiveCount(const GameObject* pool, int32_t capacity) {
    return round_world::CountActive(pool, capacity);
  }

  void AdvanceMs(uint32_t ms) { plat::headless::SetClock(plat::NowMs() + ms); }

  FreshHeadlessPlatform platform_;  // puts the clock step back
  ScopedTempDir folder_;
  SpriteSet bodySprites_;
  AnimationSet bodyAnimations_;
};

}  // namespace enemy_test
