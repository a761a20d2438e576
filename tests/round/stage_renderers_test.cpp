/*
 * Checks each stage's frame renderer against a reference frame drawn with the same primitives in
 * the required order, comparing the two pixel by pixel. The fixture loads tag-coloured sprite sets
 * and a three-layer map. BuildScene fills every pool and list a renderer reads, and ExpectedSteps
 * turns that scene into an ordered list of draw steps for one stage. ExpectedFrame first moves the
 * drawn objects onto a chain and then draws the steps into a Reference. It must run before the
 * renderer, because the renderer draws from the positions it sets. Further tests cover the time
 * display, blinking, an empty draw list, a failed lock, the boss-run curtain and the hint bubble.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "player/player_control.h"
#include "player/walk_in.h"
#include "render_fixture.h"

namespace {

using render_test::RenderTest;
using render_test::TagColour;

// Objects are 12 px wide and the chain steps 7 px in x, so neighbours overlap by 5 columns, while
// objects two steps apart (14 px) do not touch.
constexpr int32_t kObjectSize = 12;
constexpr uint16_t kStripeB = 0x7BEF;
constexpr uint16_t kStripeC = 0x39E7;

// A reference drawing: the same primitives, called in the order a frame must
// follow, into a buffer shaped like the render target.
struct Reference {
  // 480 rows like the target, but FirstDifference compares only rows 0 to 399; the rows below
  // belong to the status bar, which the reference never draws.
  std::vector<uint16_t> pixels = std::vector<uint16_t>(640u * 480u, 0);
  uint16_t* data() { return pixels.data(); }
  // Pitch in bytes: 640 pixels of 2 bytes each.
  static constexpr int32_t kPitch = 640 * 2;
  void Layer(int32_t l) {
    // Layer 0 is drawn opaque as the backdrop; higher layers take the transparent path, so what
    // lies below shows through wherever their pixels are zero.
    if (l == 0)
      stageMap.DrawLayer(0, data(), kPitch);
    else
      stageMap.DrawLayerTransparent(l, data(), kPitch);
  }
  void Plain(const GameObject& o) { o.Draw(data(), 640, 400, kPitch); }
  void Blend(const GameObject& o, int32_t mode, int32_t level) { o.DrawBlend(data(), 640, 400, kPitch, mode, level); }
  // The DrawBlend call with mode 4 at level 8, used by every step that ExpectedSteps calls screen.
  void Screen(const GameObject& o) { Blend(o, 4, 8); }
  void Sprite(const SpriteSet& set, int32_t index, int32_t x, int32_t y, int32_t clipHeight, int32_t mirror) {
    set.Draw(data(), index, x, y, 640, clipHeight, kPitch, mirror);
  }
};

class StageRendererTest : public RenderTest {
 protected:
  // Each sprite set has its own tag base (300 for shadows, 200 for warnings), so a pixel's colour
  // tells which picture of which set drew it, as the TagColour checks below rely on.
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(
        render_test::ReadSprites(objectSprites, render_test::TaggedSprites(110, kObjectSize, kObjectSize)));
    ASSERT_NO_FATAL_FAILURE(render_test::ReadAnimations(objectAnimations, render_test::OneFrameAnimations(50)));
    ASSERT_NO_FATAL_FAILURE(render_test::ReadSprites(shadowSprites, render_test::TaggedSprites(4, kObjectSize, kObjectSize, 300)));
    ASSERT_NO_FATAL_FAILURE(render_test::ReadSprites(warningSprites, render_test::TaggedSprites(6, 6, 4, 200)));
    ASSERT_NO_FATAL_FAILURE(LoadStageMap());
    objectLayer = 2;
    roundObjectCount = 5;
    // Keeps the time counting; the menu test shows that with playing cleared the frame counter is
    // held.
    playing = 1;
    timeLimit = 300;
    frameCounter = 0;
  }

  void TearDown() override {
    // shadowSprites is a static member that outlives each fixture, so it is freed at the end of
    // every test.
    shadowSprites.Free();
    RenderTest::TearDown();
  }

  // Three 640 x 400 layers: a gradient, then two stripes with transparent rest.
  void LoadStageMap() {
    MapSpec spec;
    spec.tileWidth = 16;
    spec.tileHeight = 16;
    MapLayerSpec back;
    back.width = 640;
    back.height = 400;
    back.pixels.resize(640u * 400u);
    // Each column gets its own value, 0x2000 plus three times the column (0x277D at column 639),
    // so a shifted backdrop changes pixels and no backdrop pixel is ever zero.
    for (size_t i = 0; i < back.pixels.size(); ++i) back.pixels[i] = static_cast<uint16_t>(0x2000 + (i % 640) * 3);
    spec.layers.push_back(back);
    for (auto [top, colour] : {std::pair{150, kStripeB}, std::pair{300, kStripeC}}) {
      MapLayerSpec stripe;
      stripe.width = 640;
      stripe.height = 400;
      stripe.runLength = true;
      stripe.pixels.assign(640u * 400u, 0);
      // Rows top to top + 19 take the stripe colour: B on rows 150 to 169, C on rows 300 to 319;
      // the zeros elsewhere are transparent.
      for (int32_t y = top; y < top + 20; ++y)
        for (int32_t x = 0; x < 640; ++x) stripe.pixels[static_cast<size_t>(y) * 640 + x] = colour;
      // Layer 1 also covers the start of the chain, where what is drawn after
      // layer 0 lies.
      if (colour == kStripeB)
        for (int32_t y = 22; y < 28; ++y)
          for (int32_t x = 16; x < 40; ++x) stripe.pixels[static_cast<size_t>(y) * 640 + x] = colour;
      spec.layers.push_back(stripe);
    }
    ASSERT_NO_FATAL_FAILURE(render_test::ReadMap(stageMap, spec));
  }

  // The next object of the chain: each overlaps the ones before and after it,
  // so any two drawn in the wrong order change the frame.
  GameObject& Chain(GameObject& o) {
    // ExpectedFrame moves these objects again later; these first positions matter only to tests
    // that render BuildScene's scene as it stands.
    Place(o, nextTag, 20 + 7 * chainStep, 20 + 3 * chainStep);
    ++chainStep;
    // Tags run from 10 to 49 and then wrap, staying inside the 50 one-frame animations loaded, so
    // neighbouring objects differ in colour.
    nextTag = nextTag + 1 >= 50 ? 10 : nextTag + 1;
    return o;
  }

  // One object in every pool and list a renderer reads, every flag on.
  void BuildScene() {
    // Every ambient and effect flag is on, so each stage's pool branch has something to draw.
    ambientFlower = ambientPaper = ambientBat = ambientLamp = ambientBug = ambientLeaf = ambientSpore = 1;
    lineEffectOn = chainEffectOn = ambientFish = 1;
    for (GameObject* pool : {flowerPool, paperPool, waterDropPool, batPool, lampPool, bugPool, leafPool, sporePool,
                             linePool, chainPool, fishPool}) {
      // Three objects per pool: one shown, one hidden, one inactive; ExpectedSteps expects only
      // the first to be drawn.
      Chain(pool[0]);
      Chain(pool[1]).visible = 0;  // skipped: hidden
      Chain(pool[2]).active = 0;   // skipped: inactive
      // A translucent pool draws at level specialTimer + 1, which is 3 here.
      pool[0].specialTimer = 2;
    }
    // The count covers two map objects; the third lies just past it and must not be drawn.
    mapObjectCount = 2;
    Chain(mapObjectPool[0]);
    Chain(mapObjectPool[1]);
    Chain(mapObjectPool[2]);  // past the count
    // Two shadows of sizes 1 and 2, which the renderer reads from shadows[] and draws between
    // layer 1's map objects and its items.
    shadowCount = 2;
    for (int i = 0; i < 2; ++i) {
      shadows[i].SetSpriteSet(&shadowSprites);
      shadows[i].size = i + 1;
      shadows[i].x = 40 + 9 * i;
      shadows[i].groundY = 60 + 5 * i;
    }
    // The first and last of the 30 item slots, so the renderer must scan the whole pool.
    Chain(itemPool[0]);
    Chain(itemPool[29]);
    // Effects with a nonzero effectParam are drawn in screen mode in layer 1. Those with zero (1
    // and 7) are expected later, after the projectiles, blended with mode 2 at level 8. The
    // renderer must reset only its deferred copies of them, not the originals.
    Chain(effectPool[0]).effectParam = 1;
    Chain(effectPool[1]).effectParam = 0;  // drawn late
    Chain(effectPool[7]).effectParam = 0;
    Chain(effectPool[9]).effectParam = 3;
    // Airborne map effects 0 and 1 are expected in layer 1, the first plain and the second blended
    // at level 4. The grounded one is expected in layer 2 at level 6, which is its specialTimer.
    Chain(mapEffectPool[0]).airborne = 1;
    mapEffectPool[0].kind = 2;
    Chain(mapEffectPool[1]).airborne = 1;
    mapEffectPool[1].kind = 5;
    mapEffectPool[1].specialTimer = 3;
    Chain(mapEffectPool[2]).airborne = 0;
    mapEffectPool[2].specialTimer = 6;
    Chain(projectilePool[0]);
    Chain(projectilePool[3]);
    // Animations 33 and 39 are the ones drawn in screen mode on stages 7 and 6. These two are
    // placed by hand so the tag cycle cannot pick them, and chainStep is advanced by hand to keep
    // the spacing.
    Place(projectilePool[4], 33, 20 + 7 * chainStep, 20 + 3 * chainStep);
    ++chainStep;
    Place(projectilePool[5], 39, 20 + 7 * chainStep, 20 + 3 * chainStep);
    ++chainStep;
    // Stage 7: traps and decorations.
    mapFileObjectCount = 4;
    decorCount = 2;
    Chain(trapPool[0]);
    Chain(trapPool[1]);
    Chain(trapPool[2]);  // past mapFileObjectCount - decorCount
    // Stage 7 draws decoration 0 (kind 21) in screen mode and decoration 1 (kind 20) plain, both
    // in layer 2; decoration 2 lies past decorCount.
    Chain(decorPool[0]).kind = 21;
    Chain(decorPool[1]).kind = 20;
    Chain(decorPool[2]).kind = 5;  // past decorCount

    // Round objects and the draw list.
    Place(roundPool[0], 3, 150, 60);  // the player, in its idle B loop (animation 3)
    // The draw list blends this object at level specialTimer, 6 here; alerted adds the warning
    // sprite above it.
    Chain(roundPool[1]).specialTimer = 6;
    roundPool[1].alerted = 1;
    Place(roundPool[2], 12, 500, 140);  // layer 0: partly under stripe B
    Place(roundPool[3], 13, 500, 305);  // layer 2: over stripe C
    Chain(roundPool[4]);
    for (int i = 0; i < 5; ++i) roundPool[i].kind = i == 0 ? 0 : 9;
    // Entries are {drawn, layer, index}: the player and the enemy in layer 1, object 2 in layer 0,
    // object 3 in layer 2.
    drawList[0] = DrawListEntry{1, 1, 0};
    drawList[1] = DrawListEntry{1, 1, 1};
    drawList[2] = DrawListEntry{1, 0, 2};
    drawList[3] = DrawListEntry{1, 2, 3};
    drawList[4] = DrawListEntry{0, 1, 4};  // not to be drawn
    drawList[5] = DrawListEntry{1, 1, 4};  // past the count
    // Four entries are counted. After a frame the renderer must leave the count at -1 and clear
    // the drawn flag of each counted entry, while entry 5 keeps its flag.
    drawListCount = 4;
    // The key hint gives the player a bubble; the score pop-up must age by one with each rendered
    // frame.
    runValues.hintKey = 1;
    SpawnScorePopup(5, 5, 100);
  }

  // One step of the order a frame must follow: an object drawn a given way,
  // or anything else (a layer, a shadow, a sprite).
  struct Step {
    Step(GameObject* o, std::function<void(Reference&)> d, std::function<void(int32_t, int32_t)> p = {})
        : object(o), draw(std::move(d)), place(std::move(p)) {}
    GameObject* object;  // null: a step that is not a pool object
    std::function<void(Reference&)> draw;
    std::function<void(int32_t, int32_t)> place;  // moves what a step without an object draws
  };

  // The steps a renderer must take for the scene, in the order of the table.
  std::vector<Step> ExpectedSteps(int stage) {
    // The order within each layer starts with the layer bitmap. Layer 0 then takes the stage's
    // under-layer pools. Layer 1 takes traps, map objects, shadows, items, screen effects, map
    // effects and stage pools, and layer 2 the grounded map effect. That layer's draw-list entries
    // follow. After them, layer 1 adds the player's extras, projectiles, late effects and more
    // stage pools, and layer 2 adds drops and decorations.
    std::vector<Step> steps;
    // Adds one step for each active and visible object, in pool order; hidden or inactive objects
    // add nothing.
    auto shownPool = [&](GameObject* pool, int32_t n, const std::function<void(Reference&, GameObject&)>& fn) {
      for (int32_t i = 0; i < n; ++i) {
        GameObject* o = &pool[i];
        if (o->active != 0 && o->visible != 0) steps.push_back({o, [o, fn](Reference& r) { fn(r, *o); }});
      }
    };
    auto plain = [&](GameObject* pool, int32_t n) { shownPool(pool, n, [](Reference& r, GameObject& o) { r.Plain(o); }); };
    auto screen = [&](GameObject* pool, int32_t n) {
      shownPool(pool, n, [](Reference& r, GameObject& o) { r.Screen(o); });
    };
    auto translucent = [&](GameObject* pool, int32_t n) {
      shownPool(pool, n, [](Reference& r, GameObject& o) { r.Blend(o, 1, o.specialTimer + 1); });
    };
    auto other = [&](std::function<void(Reference&)> fn) { steps.push_back({nullptr, std::move(fn)}); };
    auto drawList = [&](int32_t layer) {
      // Scans entries 0 to 4 directly instead of going by the count; entry 4 is left out only
      // because its drawn flag is 0.
      for (int e = 0; e <= 4; ++e) {
        const DrawListEntry d = ::drawList[e];
        if (d.layer != layer || d.drawn == 0) continue;
        GameObject* o = &roundPool[d.index];
        // Only entry 1's object is recorded for moving; the other entries' steps carry no object
        // and keep BuildScene's positions.
        steps.push_back({d.index == 1 ? o : nullptr, [o](Reference& r) {
                           r.Blend(*o, 1, o->specialTimer);
                           if (o->alerted != 0) {
                             const int32_t w = warningSprites.GetSpriteWidth(0);
                             const int32_t h = warningSprites.GetSpriteHeight(0);
                             // The warning picture is centred above the rect: for a 12 px wide
                             // rect and a 6 x 4 picture it lands at left + 3, top - 4.
                             r.Sprite(warningSprites, 0, o->rect.left + (o->rect.right - o->rect.left) / 2 - w / 2,
                                      o->rect.top - h, 480, 0);
                           }
                         }});
      }
    };
    for (int32_t layer = 0; layer < 3; ++layer) {
      other([layer](Reference& r) { r.Layer(layer); });
      if ((stage == 2 || stage == 5) && layer == 0) translucent(fishPool, 10);
      if (stage == 4 && layer == 0) screen(bugPool, 20);
      if (layer == 1) {
        if (stage == 7) plain(trapPool, 2);
        plain(mapObjectPool, 2);
        // Shadows carry a place function so they join the chain too; it moves shadows[i] itself,
        // which is what the renderer then reads.
        for (int i = 0; i < 2; ++i)
          steps.push_back({nullptr,
                           [i](Reference& r) {
                             shadowSprites.DrawBlend(r.data(), shadows[i].size, shadows[i].x, shadows[i].groundY,
                                                     640, 400, Reference::kPitch, 1, 1, 8);
                           },
                           [i](int32_t x, int32_t y) {
                             shadows[i].x = x;
                             shadows[i].groundY = y;
                           }});
        plain(itemPool, 30);
        shownPool(effectPool, 100, [](Reference& r, GameObject& o) {
          if (o.effectParam != 0) r.Screen(o);
        });
        // Pushed without the shown check; Chain left both of these active and visible.
        steps.push_back({&mapEffectPool[0], [](Reference& r) { r.Plain(mapEffectPool[0]); }});
        steps.push_back({&mapEffectPool[1], [](Reference& r) { r.Blend(mapEffectPool[1], 1, 4); }});
        if (stage == 3) translucent(linePool, 55);
        if (stage == 4) plain(lampPool, 30);
        if (stage == 5) translucent(chainPool, 100);
      }
      drawList(layer);
      if (layer == 1) {
        // Sprite 86 (3 + 83) is the idle extra at left + 40, clipped at 480 rows; sprite 97 is the
        // key-hint bubble at left + 50, clipped at 400. ExpectedFrame moves neither.
        other([](Reference& r) {
          const GameObject& p = roundPool[0];
          r.Sprite(objectSprites, 3 + 83, p.rect.left + 40, p.rect.top - 20, 480, 0);
          r.Sprite(objectSprites, 97, p.rect.left + 50, p.rect.top - 20, 400, 0);
        });
        shownPool(projectilePool, 20, [stage](Reference& r, GameObject& o) {
          const bool glow = (stage == 6 && o.animation == 39) || (stage == 7 && o.animation == 33);
          if (glow)
            r.Screen(o);
          else
            r.Plain(o);
        });
        // The zero-effectParam effects, drawn after layer 1's draw list, player extras and
        // projectiles.
        for (int i : {1, 7}) steps.push_back({&effectPool[i], [i](Reference& r) { r.Blend(effectPool[i], 2, 8); }});
        if (stage == 1) {
          screen(flowerPool, 30);
          plain(paperPool, 10);
        }
        if (stage == 3 || stage == 6) {
          screen(sporePool, 30);
          screen(leafPool, 20);
        }
        if (stage == 4) plain(batPool, 40);
      }
      if (layer == 2) {
        steps.push_back({&mapEffectPool[2], [](Reference& r) { r.Blend(mapEffectPool[2], 1, 6); }});
        if (stage == 4) plain(waterDropPool, 40);
        if (stage == 7) {
          steps.push_back({&decorPool[0], [](Reference& r) { r.Screen(decorPool[0]); }});
          steps.push_back({&decorPool[1], [](Reference& r) { r.Plain(decorPool[1]); }});
        }
      }
    }
    return steps;
  }

  // Lays the drawn pool objects out along the chain in the order they must be
  // drawn, so that every two drawn one after the other overlap where no other
  // object lies; then the frame the renderer must produce.
  std::vector<uint16_t> ExpectedFrame(int stage) {
    // k counts only the steps that move; layers and the player's extras stay put and do not
    // advance it. Step k goes to (20 + 7k, 20 + 2k): step 0 to (20, 20), step 1 to (27, 22),
    // overlapping it, and step 2 to (34, 24), clear of step 0.
    std::vector<Step> steps = ExpectedSteps(stage);
    int32_t k = 0;
    for (Step& step : steps) {
      const int32_t x = 20 + 7 * k;
      const int32_t y = 20 + 2 * k;
      if (step.object != nullptr) {
        step.object->x = x;
        step.object->y = y;
        // Refreshes the rect from the new x and y, so later draws that read the rect, such as the
        // warning sprite, match.
        step.object->UpdateWorldRect();
      } else if (step.place) {
        step.place(x, y);
      } else {
        continue;
      }
      ++k;
    }
    // A fresh zeroed buffer, matching the FillTarget(0) in RenderedFrame.
    Reference r;
    for (Step& step : steps) step.draw(r);
    return r.pixels;
  }

  std::vector<uint16_t> RenderedFrame(void (*renderer)()) {
    FillTarget(0);
    renderer();
    return Snapshot();
  }

  // Rows 0 .. 399 of two frames; the index of the first difference or -1.
  static int64_t FirstDifference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    // Compares only the 640 x 400 view; a difference at index i is pixel (i % 640, i / 640).
    for (size_t i = 0; i < 640u * 400u; ++i)
      if (a[i] != b[i]) return static_cast<int64_t>(i);
    return -1;
  }

  // Static so that the step lambdas, which capture no this, can name it.
  inline static SpriteSet shadowSprites;
  int32_t nextTag = 10;
  int32_t chainStep = 0;
};

TEST_F(StageRendererTest, EveryStageDrawsLayersPoolsAndTheDrawListInItsOrder) {
  // Indexed by stage number; slot 0 is unused.
  void (*renderers[8])() = {nullptr,         DrawStage1Frame, DrawStage2Frame, DrawStage3Frame,
                            DrawStage4Frame, DrawStage5Frame, DrawStage6Frame, DrawStage7Frame};
  for (int stage = 1; stage <= 7; ++stage) {
    SCOPED_TRACE(testing::Message() << "stage " << stage);
    // Every pool, the status bar and the pop-ups are reset and the chain restarted, so each stage
    // builds the same scene.
    ResetAllRoundPools();
    ResetStatusBarState();
    for (ScorePopup& p : scorePopups) p = ScorePopup{};
    chainStep = 0;
    nextTag = 10;
    BuildScene();
    // Must come before the renderer, because it moves the objects that both frames draw.
    const std::vector<uint16_t> expected = ExpectedFrame(stage);
    const std::vector<uint16_t> frame = RenderedFrame(renderers[stage]);
    const int64_t diff = FirstDifference(frame, expected);
    EXPECT_EQ(diff, -1) << "first difference at (" << diff % 640 << ", " << diff / 640 << ")";

    // The frame's bookkeeping.
    EXPECT_EQ(drawListCount, -1);
    // Entries 0 to 3 were counted and are cleared; entry 5 lay past the count and keeps its flag.
    for (int e = 0; e < 4; ++e) EXPECT_EQ(drawList[e].drawn, 0) << e;
    EXPECT_EQ(drawList[5].drawn, 1);
    EXPECT_EQ(deferredEffects[0].active, 0);
    EXPECT_EQ(deferredEffects[1].active, 0);
    EXPECT_EQ(markerCounter, 1);
    EXPECT_EQ(scorePopups[0].age, 1);
    EXPECT_EQ(effectPool[1].active, 1);  // only the copy is reset
  }
}

TEST_F(StageRendererTest, LayersCoverWhatIsDrawnBelowThem) {
  // ExpectedFrame is not called here, so objects keep BuildScene's positions; row 150 is stripe
  // B's first row and row 300 is stripe C's first.
  BuildScene();
  const std::vector<uint16_t> frame = RenderedFrame(DrawStage1Frame);
  // Object 2 (layer 0) sits under stripe B; object 3 (layer 2) over stripe C.
  EXPECT_EQ(Pixel(frame, 505, 150), kStripeB);
  EXPECT_EQ(Pixel(frame, 505, 149), TagColour(12));
  EXPECT_EQ(Pixel(frame, 505, 310), TagColour(13));
  EXPECT_EQ(Pixel(frame, 505, 300), kStripeC);
  // The alerted enemy drawn translucent at level 6: neither its colour nor the background.
  const GameObject& enemy = roundPool[1];
  // The enemy is blended at its specialTimer of 6, so its pixel is neither its tag colour nor the
  // background.
  const uint16_t p = Pixel(frame, enemy.rect.left + 6, enemy.rect.top + 11);
  EXPECT_NE(p, TagColour(enemy.animation));
}

TEST_F(StageRendererTest, LaneFrameDrawsProjectilesAroundTheDrawList) {
  BuildScene();
  // A zero effectParam queues a projectile in lane frames; the reference draws the queued ones
  // after the draw-list entries of every one of the three layers.
  projectilePool[3].effectParam = 0;  // queued: drawn after the draw list
  projectilePool[5].effectParam = 0;
  // One over the round object of the last layer, one under an enemy of the object layer.
  projectilePool[3].x = roundPool[3].rect.left + 5;
  projectilePool[3].y = roundPool[3].rect.top + 5;
  projectilePool[3].UpdateWorldRect();
  projectilePool[0].x = roundPool[1].rect.left + 5;
  projectilePool[0].y = roundPool[1].rect.top + 5;
  projectilePool[0].UpdateWorldRect();
  // The lane order per layer: the bitmap; in layer 1 the shadows, items and screen effects; then
  // the unqueued projectiles, the draw list and the queued projectiles; in layer 1 the late
  // effects last. Map objects, map effects, stage pools and player extras are absent.
  Reference r;
  auto shown = [](const GameObject& o) { return o.active != 0 && o.visible != 0; };
  for (int32_t layer = 0; layer < 3; ++layer) {
    r.Layer(layer);
    if (layer == 1) {
      for (int i = 0; i < 2; ++i) shadowSprites.DrawBlend(r.data(), shadows[i].size, shadows[i].x,
                                                          shadows[i].groundY, 640, 400, Reference::kPitch, 1, 1, 8);
      for (const GameObject& o : itemPool)
        if (shown(o)) r.Plain(o);
      for (const GameObject& o : effectPool)
        if (shown(o) && o.effectParam != 0) r.Screen(o);
    }
    for (const GameObject& o : projectilePool)
      if (shown(o) && o.effectParam != 0) r.Plain(o);
    for (int e = 0; e <= 4; ++e) {
      const DrawListEntry& d = drawList[e];
      if (d.layer == layer && d.drawn != 0) r.Blend(roundPool[d.index], 1, roundPool[d.index].specialTimer);
    }
    r.Plain(projectilePool[3]);
    r.Plain(projectilePool[5]);
    if (layer == 1) {
      r.Blend(effectPool[1], 2, 8);
      r.Blend(effectPool[7], 2, 8);
    }
  }
  const std::vector<uint16_t> frame = RenderedFrame(DrawStage1LaneFrame);
  const int64_t diff = FirstDifference(frame, r.pixels);
  EXPECT_EQ(diff, -1) << "first difference at (" << diff % 640 << ", " << diff / 640 << ")";
  EXPECT_EQ(drawListCount, -1);
  EXPECT_EQ(markerCounter, 0);          // no markers in lane rounds
  EXPECT_EQ(scorePopups[0].age, 1);     // pop-ups age as in other rounds, unseen
  // Every queued projectile is released by the end of the frame.
  for (const GameObject& o : laneProjectileQueue) EXPECT_EQ(o.active, 0);
}

TEST_F(StageRendererTest, TimeAndStatusBarEndTheFrame) {
  // Time sprites use tag base 400 and HUD sprites base 500, so each digit and the panel can be
  // told apart by colour.
  ASSERT_NO_FATAL_FAILURE(render_test::ReadSprites(timeSprites, render_test::TaggedSprites(11, 8, 8, 400)));
  ASSERT_NO_FATAL_FAILURE(render_test::ReadSprites(hudSprites, render_test::TaggedSprites(83, 4, 4, 500)));
  timeLimit = 100;
  // 6000 - 3539 = 2461 frames remain, 41 seconds and one frame; partial seconds round up, giving
  // 42.
  frameCounter = 60 * 58 + 59;  // 42.02 seconds left: shows 042
  const std::vector<uint16_t> frame = RenderedFrame(DrawStage3Frame);
  EXPECT_EQ(timeLeft, 42);
  // Sprite 400 sits at x 457 and the digits 0, 4 and 2 at x 520, 558 and 596; the panel at row 401
  // lies below the 400-row view.
  EXPECT_EQ(Pixel(frame, 457, 0), TagColour(400));
  EXPECT_EQ(Pixel(frame, 520, 1), TagColour(401 + 0));
  EXPECT_EQ(Pixel(frame, 558, 1), TagColour(401 + 4));
  EXPECT_EQ(Pixel(frame, 596, 1), TagColour(401 + 2));
  EXPECT_EQ(Pixel(frame, 1, 401), TagColour(500));  // the status-bar panel
}

TEST_F(StageRendererTest, TimeLeftRunsOutAndStandsStillWhileTheMenuIsOpen) {
  struct Case {
    int32_t limit, counter;
    int32_t left;
  } cases[] = {{100, 5999, 1}, {100, 6000, 0}, {100, 0, 100}, {100, 9000, 0}, {100, -600, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.limit << " " << c.counter);
    playing = 1;
    timeLimit = c.limit;
    frameCounter = c.counter;
    UpdateTimeLeft();
    EXPECT_EQ(timeLeft, c.left);
  }
  // With the item menu open the round loop's count is taken back and the time stays.
  timeLimit = 100;
  frameCounter = 600;
  RenderedFrame(DrawStage2Frame);
  EXPECT_EQ(timeLeft, 90);
  // With playing cleared, as with the item menu open, each frame must take back the loop's
  // increment.
  playing = 0;
  for (int f = 0; f < 120; ++f) {
    ++frameCounter;  // the round loop's increment
    RenderedFrame(DrawStage2Frame);
    EXPECT_EQ(frameCounter, 600);
    EXPECT_EQ(timeLeft, 90);
  }
}

TEST_F(StageRendererTest, HurtObjectsBlinkThreeFramesOnThreeOff) {
  roundObjectCount = 6;
  // Only state 6 blinks here; states 4, 8, 9 and 0 stay shown.
  const int32_t states[6] = {0, 6, 4, 8, 9, 0};
  for (int i = 1; i < 6; ++i) {
    roundPool[i].state = states[i];
    roundPool[i].visible = 1;
  }
  roundPool[5].visible = 0;  // back to normal: shown again at once
  std::vector<int> shown;
  for (int f = 0; f < 12; ++f) {
    UpdateObjectBlink(0);
    shown.push_back(roundPool[1].visible);
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(roundPool[i].visible, 1) << i;
  }
  // Three frames on and three off, starting two frames into the first on phase from auxA 0.
  const std::vector<int> expected = {1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1};
  EXPECT_EQ(shown, expected);
}

TEST_F(StageRendererTest, InvulnerablePlayerIsHiddenOneFrameInThree) {
  struct Case {
    const char* what;
    int laneRules;
    int32_t state;
    std::vector<int> shown;
  } cases[] = {
      {"side view", 0, 0, {1, 1, 0, 1, 1, 0}},
      {"held by a map object: no blink", 0, 10, {1, 1, 1, 1, 1, 1}},
      {"held by an enemy: always shown", 0, 11, {1, 1, 1, 1, 1, 1}},
      {"lane rounds blink in state 10 too", 1, 10, {1, 1, 0, 1, 1, 0}},
      {"lane rounds show state 2", 1, 2, {1, 1, 1, 1, 1, 1}},
      {"lane rounds do not except state 11", 1, 11, {1, 1, 0, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& player = roundPool[0];
    // Each case resets auxA to 0, so all of them start the cycle at the same point: on, on, off.
    player.invulnerable = 1;
    player.state = c.state;
    player.visible = 1;
    player.auxA = 0;
    std::vector<int> shown;
    for (int f = 0; f < 6; ++f) {
      // laneRules decides which states are exempt: the side view exempts states 10 and 11, lane
      // rounds only state 2.
      UpdateObjectBlink(c.laneRules);
      shown.push_back(player.visible);
    }
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(StageRendererTest, NoRoundObjectIsDrawnWhenTheListIsEmpty) {
  Place(roundPool[1], 20, 100, 100);
  drawList[0] = DrawListEntry{1, 1, 1};
  // -1 marks an empty list: nothing is drawn and the entry keeps its flag.
  drawListCount = -1;
  const std::vector<uint16_t> frame = RenderedFrame(DrawStage1Frame);
  EXPECT_NE(Pixel(frame, 105, 105), TagColour(20));
  EXPECT_EQ(drawList[0].drawn, 1);

  // A hidden object keeps its flag; a shown one is drawn and cleared.
  drawListCount = 0;
  // With the count at 0 the entry is live; the frame's blink step leaves the hurt object visible,
  // so it is drawn and its flag cleared.
  roundPool[1].state = 6;  // hurt: the blink hides it on its third frame
  roundPool[1].visible = 0;
  roundPool[1].auxA = 2;
  RenderedFrame(DrawStage1Frame);
  EXPECT_EQ(roundPool[1].visible, 1);
  EXPECT_EQ(drawList[0].drawn, 0);
}

TEST_F(StageRendererTest, FailedLockSkipsTheFrameAndEmptiesTheList) {
  BuildScene();
  // With the surfaces released the lock fails, so the frame is skipped and the flags and the
  // pop-up age stay as they were, yet the list is still emptied.
  ReleaseSurfaces();
  DrawStage4Frame();
  EXPECT_EQ(drawListCount, -1);
  EXPECT_EQ(drawList[0].drawn, 1);
  EXPECT_EQ(scorePopups[0].age, 0);
  DrawStage1LaneFrame();
  EXPECT_EQ(drawListCount, -1);
  // Recreated so later tests have a target.
  ASSERT_EQ(CreateSurfaces(), 1);
}

TEST_F(StageRendererTest, BossRunCurtainStaysInsideTheView) {
  // Curtain bounds are inclusive and clamped to columns 0 to 639, and a curtain wholly outside the
  // view draws nothing. The backdrop is never zero, so a zero pixel can only be curtain.
  runValues.bossRun = 1;
  struct Case {
    int32_t left, right;
    int32_t firstBlack, lastBlack;  // -1: none
  } cases[] = {{318, 322, 318, 322}, {-12, 652, 0, 639}, {700, 710, -1, -1}, {-30, -20, -1, -1}, {0, 639, 0, 639}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << ".." << c.right);
    bossRunScript.curtainLeft = c.left;
    bossRunScript.curtainRight = c.right;
    const std::vector<uint16_t> frame = RenderedFrame(DrawStage7Frame);
    // The top, middle and last rows of the view.
    for (int32_t y : {0, 200, 399}) {
      for (int32_t x = 0; x < 640; ++x) {
        const bool black = c.firstBlack >= 0 && x >= c.firstBlack && x <= c.lastBlack;
        if (black != (Pixel(frame, x, y) == 0)) {
          ADD_FAILURE() << "column " << x << " row " << y;
          break;
        }
      }
    }
  }
}

}  // namespace

namespace {

// Sprite 86 sits at left + 40 when the player faces right and at left - 10 when it faces left. The
// bubble prefers the stock hint over the key hint over the door key (95, 97, 99) and is sampled at
// left + 51 either way.
TEST_F(StageRendererTest, IdleExtraAndHintBubbleFollowThePlayer) {
  GameObject& player = roundPool[0];
  Place(player, 3, 200, 200);  // animation 3: the idle B loop, showing sprite 3
  drawList[0] = DrawListEntry{1, 1, 0};
  struct Case {
    const char* what;
    int32_t mirror;
    int32_t stock, key, doorKey;
    int32_t extraDx;       // of sprite 86, from the rect's left
    int32_t bubbleSprite;  // -1 none
  } cases[] = {
      {"facing right, stock hint", 0, 1, 1, 1, 40, 95},
      {"facing left, key hint", 1, 0, 1, 1, -10, 97},
      {"door-key hint", 0, 0, 0, 1, 40, 99},
      {"no hint", 0, 0, 0, 0, 40, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset before each case so that its 104 frames start on the bubble's first picture.
    ResetStageRendererState();
    player.mirror = c.mirror;
    player.UpdateWorldRect();
    runValues.hintStock = c.stock;
    runValues.hintKey = c.key;
    hintDoorKey = c.doorKey;
    std::vector<int32_t> bubbles;
    for (int f = 0; f < 104; ++f) {
      // The renderer empties the list every frame, so the entry is reopened each time.
      drawListCount = 0;
      drawList[0].drawn = 1;
      const std::vector<uint16_t> frame = RenderedFrame(DrawStage5Frame);
      if (f == 0) {
        EXPECT_EQ(Pixel(frame, player.rect.left + c.extraDx + 2, 181), TagColour(86));
        EXPECT_EQ(Pixel(frame, player.rect.left + 1, player.rect.top + 1), TagColour(3));
      }
      const uint16_t b = Pixel(frame, player.rect.left + 51, 181);
      // 0 for the bubble's first picture, 1 for its second, -1 for anything else.
      bubbles.push_back(b == TagColour(c.bubbleSprite) ? 0 : (b == TagColour(c.bubbleSprite + 1) ? 1 : -1));
    }
    if (c.bubbleSprite < 0) continue;
    // 51 frames the first picture, 51 the second, then again.
    std::vector<int32_t> expected(51, 0);
    expected.insert(expected.end(), 51, 1);
    // Frames 102 and 103 (after 51 + 51) are back on the first picture.
    expected.insert(expected.end(), 2, 0);
    EXPECT_EQ(bubbles, expected);
  }
}

}  // namespace
