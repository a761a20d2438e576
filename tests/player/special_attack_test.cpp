#include <gtest/gtest.h>

#include <vector>

#include "player/special_attack.h"

#include "core/app_state.h"
#include "core/frame_timer.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/window.h"
#include "round/effects.h"
#include "round/render_fixture.h"
#include "shell/message_pump.h"

namespace {

using render_test::TagColour;

constexpr int32_t kHeroSize = 12;
constexpr uint16_t kBackdrop = 0x4A69;

// The hero's actions: 36 shows sprites 60, 64, 70, 72, 74; 23 shows 61, 65, 66;
// 37 shows 62, 63 (no event sprite); every other action its own number.
// Hot spot at the middle of each picture.
AniFile HeroAnimations() {
  AniFile file = render_test::OneFrameAnimations(40, kHeroSize / 2, kHeroSize / 2);
  auto frames = [](std::vector<int32_t> sprites) {
    std::vector<AniFrameRecord> out;
    for (int32_t s : sprites) out.push_back(AniFrameRecord{s, kHeroSize / 2, kHeroSize / 2, 1});
    return out;
  };
  file.animations[36].frames = frames({60, 64, 70, 72, 74});
  file.animations[23].frames = frames({61, 65, 66});
  file.animations[37].frames = frames({62, 63});
  return file;
}

class SpecialAttackTest : public render_test::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(
        render_test::ReadSprites(objectSprites, render_test::TaggedSprites(80, kHeroSize, kHeroSize)));
    ASSERT_NO_FATAL_FAILURE(render_test::ReadAnimations(objectAnimations, HeroAnimations()));
    for (int type : {34, 37, 38}) {
      ASSERT_NO_FATAL_FAILURE(render_test::ReadSprites(effectSpriteSets[type].sprites,
                                                       render_test::TaggedSprites(1, 8, 8, 300 + type)));
      // Long enough to outlive the cut-scene.
      AniFile anim;
      AniAnimationRecord a;
      a.name = "e";
      for (int i = 0; i < 40; ++i) a.frames.push_back(AniFrameRecord{0, 4, 4, 1});
      anim.animations.push_back(a);
      ASSERT_NO_FATAL_FAILURE(render_test::ReadAnimations(effectSpriteSets[type].animations, anim));
    }
    // The backdrop and a wide stage map scrolled to (1000, 300).
    MapSpec backdrop;
    MapLayerSpec layer;
    layer.width = 640;
    layer.height = 400;
    layer.pixels.assign(640u * 400u, kBackdrop);
    backdrop.layers.push_back(layer);
    ASSERT_NO_FATAL_FAILURE(render_test::ReadMap(itemAttackMap, backdrop));
    MapSpec stage;
    layer.width = 3000;
    layer.height = 1000;
    layer.pixels.assign(3000u * 1000u, 0x1111);
    stage.layers.push_back(layer);
    ASSERT_NO_FATAL_FAILURE(render_test::ReadMap(stageMap, stage));
    stageMap.SetScroll(1000, 300);
    ASSERT_EQ(stageMap.GetScrollX(), 1000);

    GameObject& player = roundPool[0];
    Place(player, 0, 1100, 650);  // far from the middle of the view
    player.kind = 0;
    player.hp = 300;
    player.selection = 2;
    roundObjectCount = 3;
    controlEnabled = 0;
    playing = 0;
    cutsceneEffect[0] = cutsceneEffect[1] = -1;
    cutsceneOnceB = 0;
    appActive = 1;  // the game's window has the focus
    frameTimer.SetFps(60);
  }

  static int ActiveEffectsOfType(int type) {
    int n = 0;
    for (const GameObject& e : effectPool) n += (e.active != 0 && e.spriteSet == &effectSpriteSets[type].sprites);
    return n;
  }

  void TearDown() override {
    for (int type : {34, 37, 38}) {
      effectSpriteSets[type].sprites.Free();
      effectSpriteSets[type].animations.Free();
    }
    RenderTest::TearDown();
  }

  // Runs a step function to its end, noting the sprite shown on each frame.
  std::vector<int32_t> StepToEnd(int32_t (*step)(), int* frames) {
    std::vector<int32_t> shown;
    *frames = 0;
    while (*frames < 200) {
      ++*frames;
      const int32_t result = step();
      if (result == 9) break;
      EXPECT_EQ(result, -1);
      shown.push_back(cutsceneObject.GetCurrentSprite());
      UpdateEffects();
    }
    return shown;
  }

  void StartCopy() {
    cutsceneObject = roundPool[0];
    cutsceneObject.x = stageMap.GetScrollX() + 320;
    cutsceneObject.y = stageMap.GetScrollY() + 200;
  }
};

TEST_F(SpecialAttackTest, AttackAPlaysItsActionWithBothEffectsThenReturnsPlay) {
  StartCopy();
  int frames = 0;
  std::vector<int32_t> seen;
  int32_t effectA = -1, effectB = -1;
  while (frames < 200) {
    ++frames;
    const int32_t result = StepSpecialAttackA();
    if (result == 9) break;
    seen.push_back(cutsceneObject.GetCurrentSprite());
    if (cutsceneEffect[0] != -1) effectA = cutsceneEffect[0];
    if (cutsceneEffect[1] != -1) effectB = cutsceneEffect[1];
    UpdateEffects();
  }
  // The first step happens at once, so sprite 60 is never shown; the others
  // stay four frames each.
  std::vector<int32_t> expected;
  for (int32_t s : {64, 70, 72, 74}) expected.insert(expected.end(), 4, s);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(cutsceneObject.GetAnimation(), 36);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 64);
  EXPECT_EQ(seen.back(), 74);
  EXPECT_EQ(frames, 17);  // 16 running frames, then the blow
  ASSERT_GE(effectA, 0);
  ASSERT_GE(effectB, 0);
  EXPECT_NE(effectA, effectB);
  EXPECT_EQ(effectPool[effectA].spriteSet, &effectSpriteSets[37].sprites);
  EXPECT_EQ(effectPool[effectB].spriteSet, &effectSpriteSets[38].sprites);
  EXPECT_EQ(effectPool[effectA].x, stageMap.GetScrollX() + 320);
  EXPECT_EQ(effectPool[effectA].y, stageMap.GetScrollY() + 200 - 30);
  // The end: play resumes, the effects are let go, the latches cleared.
  EXPECT_EQ(playing, 1);
  EXPECT_EQ(cutsceneEffect[0], -1);
  EXPECT_EQ(cutsceneEffect[1], -1);
  EXPECT_EQ(cutsceneObject.onceFlag, 0);
  EXPECT_EQ(cutsceneOnceB, 0);
  EXPECT_EQ(controlEnabled, 0);  // attack A leaves control as it was
  EXPECT_EQ(roundPool[0].selection, 2);
}

TEST_F(SpecialAttackTest, AttackBGivesControlBack) {
  StartCopy();
  int frames = 0;
  int32_t effect = -1;
  while (frames < 200) {
    ++frames;
    if (StepSpecialAttackB() == 9) break;
    if (cutsceneEffect[0] != -1) effect = cutsceneEffect[0];
    EXPECT_EQ(cutsceneEffect[1], -1);
    UpdateEffects();
  }
  EXPECT_EQ(cutsceneObject.GetAnimation(), 23);
  EXPECT_EQ(frames, 9);  // 65 and 66 shown four frames each, then the blow
  ASSERT_GE(effect, 0);
  EXPECT_EQ(effectPool[effect].spriteSet, &effectSpriteSets[34].sprites);
  EXPECT_EQ(roundPool[0].selection, -1);
  EXPECT_EQ(controlEnabled, 1);
  EXPECT_EQ(playing, 1);
  EXPECT_EQ(cutsceneEffect[0], -1);
}

TEST_F(SpecialAttackTest, AnActionWithoutEventSpritesStillEnds) {
  // Action 36 made of sprites that raise no event.
  AniFile file = HeroAnimations();
  file.animations[36] = file.animations[37];
  ASSERT_NO_FATAL_FAILURE(render_test::ReadAnimations(objectAnimations, file));
  StartCopy();
  int frames = 0;
  while (frames < 200) {
    ++frames;
    if (StepSpecialAttackA() == 9) break;
    EXPECT_EQ(cutsceneEffect[0], -1);
    EXPECT_EQ(cutsceneEffect[1], -1);
  }
  EXPECT_LT(frames, 200);
  EXPECT_EQ(playing, 1);
}

TEST_F(SpecialAttackTest, RunShowsTheHeroInTheMiddleAndStrikesOnlyTheView) {
  // Enemies in screen coordinates: one inside the view, one right of it.
  for (int i : {1, 2}) {
    Place(roundPool[i], 5, i == 1 ? 300 : 700, 100);
    roundPool[i].kind = 9;
    roundPool[i].state = 0;
  }
  const uint32_t presentsBefore = plat::headless::PresentCount();
  const GameObject playerBefore = roundPool[0];
  EXPECT_EQ(RunSpecialAttackA(), 9);
  EXPECT_EQ(plat::headless::PresentCount() - presentsBefore, 16u);

  // The last presented frame: backdrop, the hero's last sprite centred on
  // (320, 200) of the view, the status bar's rows below untouched by the view.
  const plat::headless::CapturedFrame* frame = plat::headless::LastPresentedFrame();
  ASSERT_NE(frame, nullptr);
  auto at = [&](int32_t x, int32_t y) { return frame->pixels[static_cast<size_t>(y) * frame->width + x]; };
  EXPECT_EQ(at(10, 10), kBackdrop);
  EXPECT_EQ(at(320, 200), TagColour(74));
  EXPECT_EQ(at(314, 194), TagColour(74));
  EXPECT_EQ(at(313, 193), kBackdrop);

  // Stunned inside the view, untouched outside; the player did not move.
  EXPECT_EQ(roundPool[1].state, 4);
  EXPECT_EQ(roundPool[2].state, 0);
  EXPECT_EQ(roundPool[0].x, playerBefore.x);
  EXPECT_EQ(roundPool[0].y, playerBefore.y);
  EXPECT_EQ(roundPool[0].animation, playerBefore.animation);
  // The copy is let go.
  EXPECT_EQ(cutsceneObject.active, 0);
  EXPECT_EQ(cutsceneObject.kind, -1);
}

TEST_F(SpecialAttackTest, AttackASpawnsBothEffectsWhateverThePlayerWasDoing) {
  // The player's own one-shot latch is set in the middle of its attack.
  roundPool[0].onceFlag = 1;
  EXPECT_EQ(RunSpecialAttackA(), 9);
  EXPECT_EQ(ActiveEffectsOfType(37), 1);
  EXPECT_EQ(ActiveEffectsOfType(38), 1);
  EXPECT_EQ(roundPool[0].onceFlag, 1) << "the player itself is left as it was";
}

TEST_F(SpecialAttackTest, TheCutsceneRunsAtSixtyFramesASecondOnTheFrameTimer) {
  const uint32_t presentsBefore = plat::headless::PresentCount();
  const uint32_t start = plat::NowMs();
  EXPECT_EQ(RunSpecialAttackA(), 9);
  const uint32_t elapsed = plat::NowMs() - start;
  ASSERT_EQ(plat::headless::PresentCount() - presentsBefore, 16u);
  EXPECT_GE(elapsed, 16u * frameTimer.Interval()) << "each frame waits for the timer";
}

TEST_F(SpecialAttackTest, TheCutscenePumpsMessagesAndHandsAQuitOnToTheRound) {
  const uint32_t presentsBefore = plat::headless::PresentCount();
  plat::PostQuitMessage(0);
  EXPECT_EQ(RunSpecialAttackA(), 9);
  EXPECT_EQ(plat::headless::PresentCount(), presentsBefore) << "it ends at once";
  EXPECT_EQ(cutsceneEffect[0], -1);
  EXPECT_EQ(cutsceneObject.kind, -1);
  EXPECT_EQ(PumpScreenMessages(), PumpResult::Quit) << "the round loop still sees the quit";
}

TEST_F(SpecialAttackTest, CutsceneEffectsAreDrawnScreenBlendedOverTheHero) {
  StartCopy();
  cutsceneObject.SetAnimation(5);
  cutsceneObject.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
  const int slot = SpawnEffect(0, 0, 0, 37, 0);
  ASSERT_GE(slot, 0);
  effectPool[slot].rect = plat::Rect{318, 198, 326, 206};
  effectPool[slot].visible = 1;
  cutsceneEffect[0] = slot;
  cutsceneEffect[1] = -1;
  FillTarget(0);
  DrawSpecialAttackFrame();
  const std::vector<uint16_t> frame = Snapshot();
  uint16_t expected = TagColour(5);
  const uint16_t glow = TagColour(337);
  GetBlendRow(4, 8)(&expected, &glow, 2);
  EXPECT_EQ(Pixel(frame, 319, 199), expected);
  EXPECT_EQ(Pixel(frame, 315, 195), TagColour(5));
  EXPECT_EQ(Pixel(frame, 5, 5), kBackdrop);

  // A freed effect is not drawn.
  effectPool[slot].active = 0;
  FillTarget(0);
  DrawSpecialAttackFrame();
  EXPECT_EQ(Pixel(Snapshot(), 319, 199), TagColour(5));
}

}  // namespace
