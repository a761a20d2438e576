// Ambient stage effects: the self-spawning pools, water drops, bats, lamps,
// the hanging line, chain links, fish and paper scraps.
#include <gtest/gtest.h>

#include "core/random.h"
#include "gimmicks_fixture.h"
#include "round/round_load.h"
#include "round/round_loop.h"
#include "shell/common_resources.h"

namespace gimmick_test {
namespace {

class AmbientTest : public GimmickTest {
 protected:
  void SetUp() override {
    GimmickTest::SetUp();
    GameSrand(1);
    objectLayer = 1;
    // Small 8 x 8 pictures, hot spot at the middle of the bottom edge, two
    // frames per animation.
    for (int k = 0; k < kFlowerSetCount; ++k) Small(flowerSprites[k], flowerAnims[k]);
    for (int k = 0; k < kLeafSetCount; ++k) Small(leafSprites[k], leafAnims[k]);
    for (int k = 0; k < kSporeSetCount; ++k) Small(sporeSprites[k], sporeAnims[k]);
    for (int k = 0; k < kBugSetCount; ++k) Small(bugSprites[k], bugAnims[k]);
    for (int k = 0; k < kFishSetCount; ++k) Small(fishSprites[k], fishAnims[k]);
    for (int k = 0; k < kPaperSetCount; ++k) Small(paperSprites[k], paperAnims[k]);
    Small(waterSprites, waterAnims);
    Small(batSprites, batAnims);
    Small(lampSprites, lampAnims);
    Small(lineSprites, lineAnims);
    Small(chainSprites, chainAnims);
  }

  void TearDown() override {
    for (SpriteSet& s : flowerSprites) s.Free();
    for (SpriteSet& s : leafSprites) s.Free();
    for (SpriteSet& s : sporeSprites) s.Free();
    for (SpriteSet& s : bugSprites) s.Free();
    for (SpriteSet& s : fishSprites) s.Free();
    for (SpriteSet& s : paperSprites) s.Free();
    for (SpriteSet* s : {&waterSprites, &batSprites, &lampSprites, &lineSprites, &chainSprites}) s->Free();
    effectSpriteSets[31].sprites.Free();
    GimmickTest::TearDown();
  }

  // Frees the set first, so a set loaded by an earlier test or by the fixture is not loaded over,
  // then gives it one 8-px square and the small animations.
  static void Small(SpriteSet& sprites, AnimationSet& anims) {
    sprites.Free();
    LoadSquares(sprites, {8}, 0);
    world_test::MakeAnimations(anims, 3, 2, 0, 4, 8);
  }

  // The sprite and animation sets may be null; several tests do this for pieces whose pictures
  // play no part in what they check.
  static void Place(GameObject& o, int32_t kind, int32_t x, int32_t y, SpriteSet* s, AnimationSet* a) {
    PlacementRecord r;
    r.kind = kind;
    r.active = 1;
    r.x = x;
    r.y = y;
    r.spriteSet = s;
    r.animationSet = a;
    o.Init(r);
  }
};

// Runs each of the four self-spawning pools for 200 frames with scroll 0 and the player at (320,
// 600), and checks that every active piece stays inside the 640-wide view above y 600.
TEST_F(AmbientTest, SelfSpawningPoolsFillTheirSlotsAndKeepTheirPiecesInTheView) {
  struct Case {
    const char* name;
    void (*update)();
    GameObject* pool;
    int32_t capacity;
  };
  const Case cases[] = {
      {"petals", UpdateFlowerPetals, flowerPool, kFlowerPoolSize},
      {"leaves", UpdateLeaves, leafPool, kLeafPoolSize},
      {"spores", UpdateSpores, sporePool, kSporePoolSize},
      {"bugs", UpdateBugs, bugPool, kBugPoolSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The player is placed again for each case, so every pool starts from the same spot and
    // scroll.
    PlacePlayer(320, 600);
    stageMap.scrollY = 0;
    int everActive = 0;
    for (int frame = 0; frame < 200; ++frame) {
      c.update();
      int active = 0;
      for (int32_t i = 0; i < c.capacity; ++i) {
        const GameObject& o = c.pool[i];
        if (o.active == 0) continue;
        ++active;
        ASSERT_LT(o.rect.top, 600);
        ASSERT_GT(o.rect.left, 0);
        ASSERT_LT(o.rect.right, 640);
      }
      ASSERT_LE(active, c.capacity);
      if (active > everActive) everActive = active;
    }
    // A peak above a third of the pool shows the pool really fills its slots; the loose bound
    // allows for random spawn timing.
    EXPECT_GT(everActive, c.capacity / 3);
  }
}

// With the player at y 400, near the top of the map, each spawn must land in rows 0 to 9 and
// within 399 px of the player's x.
TEST_F(AmbientTest, NearTheTopOfTheMapEverySpawnStartsInTheTopTenRows) {
  PlacePlayer(320, 400);
  for (int32_t i = 0; i < kFlowerPoolSize; ++i) SpawnFlowerPetal(i);
  for (int32_t i = 0; i < kLeafPoolSize; ++i) SpawnLeaf(i);
  for (int32_t i = 0; i < kSporePoolSize; ++i) SpawnSpore(i);
  for (int32_t i = 0; i < kBugPoolSize; ++i) SpawnBug(i);
  auto check = [](const GameObject* pool, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_EQ(pool[i].active, 1);
      EXPECT_GE(pool[i].y, 0);
      EXPECT_LT(pool[i].y, 10);
      EXPECT_GE(pool[i].x, 320 - 399);
      EXPECT_LE(pool[i].x, 320 + 399);
    }
  };
  check(flowerPool, kFlowerPoolSize);
  check(leafPool, kLeafPoolSize);
  check(sporePool, kSporePoolSize);
  check(bugPool, kBugPoolSize);
  for (int32_t i = 0; i < kFlowerPoolSize; ++i) {
    EXPECT_GE(flowerPool[i].walkSpeed, 1);
    EXPECT_LE(flowerPool[i].walkSpeed, 3);
    // The petal's picture is picked by its kind, so kind k uses flowerSprites[k].
    EXPECT_EQ(flowerPool[i].GetSpriteSet(), &flowerSprites[flowerPool[i].kind]);
  }
}

TEST_F(AmbientTest, PetalsDriftByKindAndRiseInAnUpdraft) {
  struct Case {
    int32_t kind;
    int32_t terrain;
    int32_t dx;
    int32_t dy;
  };
  // Speed 2 throughout.
  const Case cases[] = {
      {0, 0, 2, 2},  {1, 0, -2, 2},  {2, 0, 0, 2},  {4, 0, 1, 2},  {5, 0, -1, 2},  {6, 0, 2, 1},
      {8, 0, -2, 3}, {9, 0, 2, 4},   {0, 4, 2, -8}, {2, 4, 5, -8}, {1, 5, -12, 2},
  };
  PlacePlayer(320, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " terrain " << c.terrain);
    GameObject& petal = flowerPool[0];
    Place(petal, c.kind, 300, 200, &flowerSprites[c.kind], &flowerAnims[c.kind]);
    petal.walkSpeed = 2;
    petal.terrain = c.terrain;
    // Every other slot is kept active, so during the frame the pool has no free slot to spawn a
    // new petal into.
    for (int32_t i = 1; i < kFlowerPoolSize; ++i) Place(flowerPool[i], 0, 300, 200, nullptr, nullptr);
    UpdateFlowerPetals();
    EXPECT_EQ(petal.x, 300 + c.dx);
    EXPECT_EQ(petal.y, 200 + c.dy);
  }
}

TEST_F(AmbientTest, SporesDriftByKind) {
  // One row per spore kind gives {dx, dy} after a single update from (300, 200). For example, kind
  // 2 moves 5 right and 2 down.
  const int32_t expected[5][2] = {{3, 1}, {4, 1}, {5, 2}, {5, 1}, {6, 2}};
  PlacePlayer(320, 200);
  for (int32_t kind = 0; kind < 5; ++kind) {
    for (int32_t i = 0; i < kSporePoolSize; ++i) Place(sporePool[i], kind, 300, 200, nullptr, nullptr);
    UpdateSpores();
    EXPECT_EQ(sporePool[0].x, 300 + expected[kind][0]) << kind;
    EXPECT_EQ(sporePool[0].y, 200 + expected[kind][1]) << kind;
  }
}

TEST_F(AmbientTest, PieceThatLeavesTheViewIsSwitchedOffAndSpawnedAgain) {
  PlacePlayer(320, 200);
  // Kind 1 drifts left, so from x 2 at speed 3 every petal leaves the view in one frame. The first
  // update switches them all off, and the next one spawns again.
  for (int32_t i = 0; i < kFlowerPoolSize; ++i) Place(flowerPool[i], 1, 2, 200, &flowerSprites[1], &flowerAnims[1]);
  for (int32_t i = 0; i < kFlowerPoolSize; ++i) flowerPool[i].walkSpeed = 3;
  UpdateFlowerPetals();
  EXPECT_EQ(ActiveCount(flowerPool, kFlowerPoolSize), 0);
  UpdateFlowerPetals();
  EXPECT_GT(ActiveCount(flowerPool, kFlowerPoolSize), 0);
}

TEST_F(AmbientTest, WaterDropFallsSplashesOnTheFloorAndFormsAgainAtItsStart) {
  Grid grid;
  // The cell rows are 32 px high, so row 10 is the floor from y 320 to 351.
  grid.Row(10, world_test::kFloor);  // y 320 .. 351
  LoadStageMap(grid);
  PlacePlayer(600, 100);
  GameObject& drop = waterDropPool[0];
  Place(drop, 0, 100, 64, &waterSprites, &waterAnims);
  drop.paramX = 64;
  int32_t splashY = -1;
  bool reformed = false;
  for (int frame = 0; frame < 400 && !reformed; ++frame) {
    // From the observed changes, animation 1 is the fall, 2 the splash and 0 the drop forming
    // again; the loop records the moments when it goes from 1 to 2 and from 2 to 0.
    const int32_t before = drop.GetAnimation();
    UpdateWaterDrops();
    if (before == 1 && drop.GetAnimation() == 2) splashY = drop.y;
    if (before == 2 && drop.GetAnimation() == 0) reformed = true;
    EXPECT_EQ(drop.active, 1);
  }
  ASSERT_NE(splashY, -1);
  // The splash must happen while the drop is in row 9, y 288 to 319, the row right above the
  // floor.
  EXPECT_EQ(splashY / 32 + 1, 10);  // the first row whose lower cell is floor
  EXPECT_TRUE(reformed);
  EXPECT_EQ(drop.y, 64);
}

TEST_F(AmbientTest, WaterDropSplashesOnThePlayer) {
  PlacePlayer(100, 140);  // (90, 120) .. (110, 140)
  GameObject& drop = waterDropPool[0];
  Place(drop, 0, 100, 64, &waterSprites, &waterAnims);
  drop.paramX = 64;
  drop.SetAnimation(1);
  int32_t splashY = -1;
  for (int frame = 0; frame < 200 && splashY < 0; ++frame) {
    UpdateWaterDrops();
    if (drop.GetAnimation() == 2) splashY = drop.y;
  }
  // The splash lands at or below the top of the player's box, y 120, and less than 30 px below it.
  EXPECT_GE(splashY, 120);
  EXPECT_LT(splashY, 150);
}

TEST_F(AmbientTest, BatWakesWhenItSeesThePlayerFliesThirtyFramesLaterAndTurnsAtTiles) {
  PlacePlayer(300, 200);
  GameObject& bat = batPool[0];
  // The bat starts right above the player at (300, 200), so the first update already wakes it.
  Place(bat, 0, 300, 120, &batSprites, &batAnims);
  bat.paramX = 4;
  bat.UpdateScreenRect(0, 0);
  UpdateBats();
  ASSERT_EQ(bat.GetAnimation(), 1);
  int flew = 0;
  for (int frame = 1; frame <= 40 && flew == 0; ++frame) {
    UpdateBats();
    if (bat.GetAnimation() == 2) flew = frame;
  }
  // Once the bat is awake, its animation changes to 2, the flight, on exactly the 30th update
  // after waking.
  EXPECT_EQ(flew, 30);

  // Flying right into a filled cell turns it around at once.
  Grid grid;
  grid.Set(10, 5, world_test::kWall);  // x 320 .. 351, y 160 .. 191
  LoadStageMap(grid);
  Place(bat, 0, 318, 170, &batSprites, &batAnims);
  bat.SetAnimation(2);
  bat.paramX = 4;
  // The counter is a single global shared by all bats, so it is set to 0 before each step to make
  // both steps start from the same count.
  batTurnCounter = 0;
  UpdateBats();
  // From x 318 the bat moves 3 px into the wall cell at x 320. In that same update it turns:
  // paramX becomes 0 and mirror becomes 1. The next update brings it 3 px back to 318.
  EXPECT_EQ(bat.x, 321);
  EXPECT_EQ(bat.paramX, 0);
  EXPECT_EQ(bat.mirror, 1);
  batTurnCounter = 0;
  UpdateBats();
  EXPECT_EQ(bat.x, 318);
  EXPECT_EQ(bat.mirror, 0);
}

// A death clears the effects with the lamps' glows; a lamp lights a glow of
// its own again and never frees the slot it held, now another owner's.
TEST_F(AmbientTest, ALampLitBeforeADeathNeverTouchesItsOldGlowSlot) {
  PlacePlayer(100, 100);
  Place(lampPool[0], 0, 300, 200, &lampSprites, &lampAnims);
  UpdateLamps();
  const int before = lampPool[0].linkedEffect;
  ASSERT_GE(before, 0);
  runState.lives = 2;
  RestartAfterDeath();
  // After the restart cleared every effect, the next effect spawned takes the same slot the lamp's
  // glow held; the assert makes that reuse certain.
  const int stranger = SpawnEffect(kEffectLoop, 500, 300, 3, 0);
  ASSERT_EQ(stranger, before);
  UpdateLamps();
  EXPECT_NE(lampPool[0].linkedEffect, -1) << "lit again";
  EXPECT_NE(lampPool[0].linkedEffect, stranger);
  // With scroll 600 the view covers x 600 to 1239, so the lamp at x 300 is off screen and drops
  // its glow. The stranger's effect in the lamp's old slot must stay.
  stageMap.scrollX = 600;
  UpdateLamps();
  EXPECT_EQ(lampPool[0].linkedEffect, -1);
  EXPECT_EQ(effectPool[stranger].active, 1) << "the other owner's effect stays";
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), 1);
}

TEST_F(AmbientTest, LampsHoldAGlowOnlyWhileOnScreen) {
  PlacePlayer(100, 100);
  Place(lampPool[0], 0, 300, 200, &lampSprites, &lampAnims);
  // The view at scroll 0 is 640 px wide, so the lamp at 300 is on screen and the one at 1000 is
  // not.
  Place(lampPool[1], 0, 1000, 200, &lampSprites, &lampAnims);
  UpdateLamps();
  EXPECT_NE(lampPool[0].linkedEffect, -1);
  EXPECT_EQ(lampPool[1].linkedEffect, -1);
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), 1);
  UpdateLamps();
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), 1);  // not spawned again
  // After the scroll each lamp trades places: lamp 0 gives its glow back and lamp 1 lights one, so
  // one effect is still active.
  stageMap.scrollX = 600;
  UpdateLamps();
  EXPECT_EQ(lampPool[0].linkedEffect, -1);
  EXPECT_EQ(lampPool[0].visible, 0);
  EXPECT_NE(lampPool[1].linkedEffect, -1);
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), 1);
}

TEST_F(AmbientTest, LineHangsFromTheTopOfTheMapDownToObjectOne) {
  PlacePlayer(100, 100);
  // Object 1 stands at (250, 100). The line's segments hang from it, one every 4 px from y 0.
  Place(roundPool[1], 9, 250, 100, &bodySprites_, &bodyAnimations_);
  UpdateLineSegments();
  int shown = 0;
  for (int32_t i = 0; i < kLinePoolSize; ++i) {
    EXPECT_EQ(linePool[i].active, 1);
    EXPECT_EQ(linePool[i].x, 250);
    EXPECT_EQ(linePool[i].y, i * 4);
    shown += linePool[i].visible;
  }
  // Every segment in the pool is active, but only those from y 0 down to the object's y 100 are
  // shown: 100 / 4 + 1 = 26 of them.
  EXPECT_EQ(shown, 26);  // y 0, 4, ..., 100
}

TEST_F(AmbientTest, ChainLinksBehindTheHookAreHidden) {
  PlacePlayer(100, 100);
  // Links go at x 200, 220, 240, 260 and 280. A link just spawned stays hidden until the first
  // update.
  for (int32_t i = 0; i < 5; ++i) SpawnChainLink(i, 200 + 20 * i, 150);
  EXPECT_EQ(chainPool[0].visible, 0);
  UpdateChainLinks();
  EXPECT_EQ(chainPool[0].visible, 1);
  GameObject& hook = projectilePool[3];
  // A projectile of kind 35 at x 240 hides the links at x 240 and to its left (links 0 to 2). Link
  // 3 at x 260 stays shown.
  Place(hook, 35, 240, 150, nullptr, nullptr);
  UpdateChainLinks();
  EXPECT_EQ(chainPool[0].visible, 0);
  EXPECT_EQ(chainPool[2].visible, 0);
  EXPECT_EQ(chainPool[3].visible, 1);
  SpawnChainLink(kChainPoolSize, 0, 0);  // outside the pool: nothing
}

TEST_F(AmbientTest, FishComeFromAlternateSidesSwimAcrossAndLeave) {
  PlacePlayer(100, 100);
  // With the flag at 0 the first wave comes from the right edge unmirrored, and the update flips
  // the flag so the next wave comes from the left.
  fishFromLeft = 0;
  UpdateFish();
  ASSERT_EQ(ActiveCount(fishPool, kFishPoolSize), kFishPoolSize);
  for (const GameObject& f : fishPool) {
    EXPECT_EQ(f.mirror, 0);
    EXPECT_GE(f.x, 640 - 3);
    EXPECT_GE(f.y, 100);
    EXPECT_LT(f.y, 400);
  }
  EXPECT_EQ(fishFromLeft, 1);
  int sawOnScreen = 0;
  for (int frame = 0; frame < 400; ++frame) {
    UpdateFish();
    ASSERT_LE(ActiveCount(fishPool, kFishPoolSize), kFishPoolSize);
    for (const GameObject& f : fishPool) sawOnScreen += f.visible;
  }
  EXPECT_GT(sawOnScreen, 0);
  // By now fish have come from both sides.
  int fromLeft = 0;
  // mirror is 1 only for fish that came from the left, so a nonzero sum shows a later wave came
  // from that side.
  for (const GameObject& f : fishPool) fromLeft += f.mirror;
  EXPECT_GT(fromLeft, 0);
}

TEST_F(AmbientTest, PaperGustLetsTenScrapsFly) {
  SpriteAnimPair& gust = effectSpriteSets[31];
  gust.sprites.Free();
  // The gust effect uses set 31 with one animation of six frames, and frame f shows sprite f.
  // TearDown frees this set.
  LoadSquares(gust.sprites, {8, 8, 8, 8, 8, 8}, 0);
  world_test::MakeAnimations(gust.animations, 1, 6, 0, 4, 8);
  for (int f = 0; f < 6; ++f) gust.animations.animations[0].frames[f].sprite = f;
  GameObject& p = PlacePlayer(200, 300);
  p.airborne = 0;
  // The timer starts at 0 and there is no gust effect yet, so the run counts from the very start
  // of the wait.
  paperTimer = 0;
  paperTriggerEffect = -1;
  int gustFrame = 0;
  int scrapsFrame = 0;
  for (int frame = 1; frame <= 200 && scrapsFrame == 0; ++frame) {
    UpdatePaperScraps();
    // The effects are updated every frame so the gust's animation runs alongside the scrap logic,
    // as it would in a round.
    UpdateEffects();
    if (gustFrame == 0 && paperTriggerEffect != -1) gustFrame = frame;
    if (ActiveCount(paperPool, kPaperPoolSize) > 0) scrapsFrame = frame;
  }
  // The gust effect is spawned on the 122nd frame of this run.
  EXPECT_EQ(gustFrame, 122);
  ASSERT_NE(scrapsFrame, 0);
  // When the scraps appear, the whole paper pool is filled at once.
  EXPECT_EQ(ActiveCount(paperPool, kPaperPoolSize), kPaperPoolSize);
  const int32_t x0 = paperPool[0].x;
  UpdatePaperScraps();
  // The scraps fly leftward; one more update moves the first scrap to a smaller x.
  EXPECT_LT(paperPool[0].x, x0);
}

}  // namespace
}  // namespace gimmick_test
