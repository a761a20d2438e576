// Fixture of the boss tests: the enemy fixture's map, clock and round state,
// plus a boss picture set of 25 squares of 80 x 80 (sprite n has number n) whose
// animations the tests lay out frame by frame, a sound list of 60 slots that
// all hold a sound, and helpers to run boss frames and count what they spawn.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/random.h"
#include "enemies/boss_frame.h"
#include "enemies/bosses_1_4.h"
#include "enemies/bosses_5_8.h"
#include "enemies/lane_boss.h"
#include "enemy_fixture.h"
#include "player/lanes.h"

namespace boss_test {

using enemy_test::MemoryFile;

class BossTest : public enemy_test::EnemyTest {
 protected:
  static constexpr int32_t kBossHalf = 40;
  static constexpr int32_t kBossHeight = 80;
  static constexpr int32_t kSpriteCount = 25;
  static constexpr int32_t kBossSoundCount = 60;

  void SetUp() override {
    EnemyTest::SetUp();
    if (HasFatalFailure()) return;
    // Every slot holds a sound, so every boss sound shows in the audio log.
    ASSERT_NO_FATAL_FAILURE(WriteSoundList(kBossSoundCount, [](int) { return true; }));
    ASSERT_EQ(soundPlayer.LoadSoundList("Data//Ini//SoundList.ini", 1, 1), 1);
    plat::headless::ClearAudioLog();

    SprFile file;
    file.hasMasks = true;
    for (int i = 0; i < kSpriteCount; ++i) round_world::AddMaskedPicture(file, 2 * kBossHalf, kBossHeight, 0xF800);
    round_world::ReadSpriteSet(bossSprites_, file);
    // Every animation shows sprites 0 and 1 until a test lays it out.
    for (int a = 0; a < 12; ++a) Anim(a, {0, 1});

    // The lane boss's item flag outlives a round; a test starts from a new program.
    laneBossScript = LaneBossScript{};
    lineEffectOn = 0;
    chainEffectOn = 0;
    timeLeft = 100;
    GameSrand(1);
  }

  // Animation a shows the given sprites, one tick each, held at the middle
  // of the bottom edge.
  void Anim(int32_t a, std::initializer_list<int32_t> sprites) {
    if (bossAnimations_.count <= a) bossAnimations_.count = a + 1;
    round_world::SetAnimationFrames(bossAnimations_.animations[a], sprites, kBossHalf, kBossHeight);
  }

  // The boss of `kind` in the next round slot at world (x, y) showing
  // animation a.
  int AddBoss(int32_t kind, int32_t x, int32_t y, int32_t a = 0, int32_t layer = 1) {
    const int index = roundObjectCount;
    GameObject& b = roundPool[index];
    PlacementRecord r = round_world::Placement(kind, x, y, bossSprites_, bossAnimations_);
    r.layer = layer;
    r.animation = a;
    b.Init(r);
    b.hp = 600;
    b.scoreValue = 3000;
    b.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
    roundObjectCount = index + 1;
    bossIndex = index;
    bossHp = b.hp;
    return index;
  }

  static void RunBoss(int32_t kind, int32_t index) {
    static void (*const handlers[])(int32_t) = {UpdateBoss1, UpdateBoss2, UpdateBoss3, UpdateBoss4,
                                                UpdateBoss5, UpdateBoss6, UpdateBoss7, UpdateBoss8};
    if (kind >= 1 && kind <= 8) handlers[kind - 1](index);
  }

  // One round frame of the player's entry and the bosses (the lane boss when
  // lane is set).
  void BossFrame(bool lane = false) {
    drawListCount = -1;
    shadowCount = 0;
    Player().UpdateWorldRect();
    AddToDrawList(0);
    for (int i = 1; i < roundObjectCount; ++i) {
      if (roundPool[i].active == 0) continue;
      if (lane) {
        UpdateLaneBoss(i);
      } else {
        RunBoss(roundPool[i].kind, i);
      }
    }
  }
  void BossFrames(int n, bool lane = false) {
    for (int i = 0; i < n; ++i) BossFrame(lane);
  }
  // Runs frames until done() holds; false when it has not after `limit`.
  bool RunUntil(const std::function<bool()>& done, int limit, bool lane = false) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      BossFrame(lane);
    }
    return done();
  }

  // Whether sound n was stopped while playing since the log was last cleared.
  static bool Stopped(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "SOUND//s%02d.wav", n);
    for (const auto& e : plat::headless::AudioLog()) {
      if (e.what == "stop" && e.name == name) return true;
    }
    return false;
  }

  static int ShotsOfKind(int kind) {
    int n = 0;
    for (const GameObject& s : projectilePool) n += (s.active != 0 && s.kind == kind) ? 1 : 0;
    return n;
  }
  static int ActiveShots() { return ActiveCount(projectilePool, kProjectilePoolSize); }
  static void ClearShots() {
    for (GameObject& s : projectilePool) s.active = 0;
  }
  // Every effect ends as the pool ends one, its owner told.
  static void ClearEffects() {
    for (int slot = 0; slot < kEffectPoolSize; ++slot) FreeEffect(slot);
  }

  SpriteSet bossSprites_;
  AnimationSet bossAnimations_;
};

}  // namespace boss_test
