// Declarations of functions the round core calls whose owners' headers are
// not in the tree yet. Each block names the header that will hold it; the
// block goes away when that header lands.
#pragma once
#include <cstdint>

class GameObject;
class GameMap;
class SpriteSet;

// frontend/story_stills.h
int32_t StoryStillIndexFor(int32_t kind, int32_t stage, int32_t round);
// frontend/title_stills.h
int32_t ViewStillScene(int32_t index);
// player/special_attack.h
int32_t RunSpecialAttackA();
int32_t RunSpecialAttackB();
// player/walk_in.h
void RunRoundStartEvent();
void RestoreRoundAfterLoad();
void SkipRoundStartEvent();
// player/item_menu.h
void UpdateItemMenu();
// player/player_physics.h
void UpdatePlayerSideView(int32_t index);
// player/player_water.h
void UpdatePlayerUnderwater(int32_t index);
void UpdatePlayerOverhead(int32_t index);
void PlayerControlUnderwater();
void PlayerControlOverhead();
// player/lanes.h
void UpdatePlayerLane(int32_t index);
void PlayerControlLane();
// enemies/brawlers.h
void UpdateBrawler09(int32_t index);
void UpdateBrawler10(int32_t index);
void UpdateBrawler11(int32_t index);
void UpdateBrawler12(int32_t index);
void UpdateBrawler13(int32_t index);
void UpdateBrawler14(int32_t index);
void UpdateBrawler15(int32_t index);
void UpdateBrawler16(int32_t index);
// enemies/gunners.h
void UpdateGunner17(int32_t index);
void UpdateGunner18(int32_t index);
void UpdateGunner19(int32_t index);
void UpdateGunner20(int32_t index);
// enemies/bombers.h
void UpdateBomber21(int32_t index);
void UpdateBomber22(int32_t index);
void UpdateBomber23(int32_t index);
void UpdateBomber24(int32_t index);
// enemies/divers.h
void UpdateDiver25(int32_t index);
void UpdateDiver26(int32_t index);
void UpdateSwooper27(int32_t index);
void UpdateSwooper28(int32_t index);
// enemies/risers.h
void UpdateRiserShooter29(int32_t index);
void UpdateRiserShooter30(int32_t index);
void UpdateDropper31(int32_t index);
void UpdateDropper32(int32_t index);
// enemies/boss_frame.h
extern int32_t bossAttackLock;
// enemies/bosses_1_4.h
extern int32_t boss1VolleyCount;
extern int32_t boss1PassCount;
void UpdateBoss1(int32_t index);
void UpdateBoss2(int32_t index);
void UpdateBoss3(int32_t index);
void UpdateBoss4(int32_t index);
// enemies/bosses_5_8.h
void UpdateBoss5(int32_t index);
void UpdateBoss6(int32_t index);
void UpdateBoss8(int32_t index);
// enemies/lane_boss.h
void UpdateLaneBoss(int32_t index);
// minigames/spot_difference.h, same_image.h, slot_machine.h
int32_t SpotDifferenceScene();
int32_t SameImageScene();
int32_t SlotMachineScene();
// round/map_objects.h
void UpdatePlatformGimmicks();
// round/map_effects.h
void UpdateDoorGimmicks();
void UpdateTrapGimmicks();
// round/ambient.h
void UpdateFlowerPetals();
void UpdatePaperScraps();
void UpdateWaterDrops();
void UpdateBats();
void UpdateLamps();
void UpdateBugs();
void UpdateLeaves();
void UpdateSpores();
void UpdateLineSegments();
void UpdateChainLinks();
void UpdateFish();
// round/bubbles.h
struct BubbleSource {
  int32_t x;
  int32_t y;
  int32_t timer;
  int32_t active;
};
constexpr int32_t kBubbleSourceCount = 10;
extern BubbleSource bubbleSources[kBubbleSourceCount];
extern int32_t bubbleSourceCount;
void ClearBubbleEmitters();
void UpdateBubbleEmitters();
void UpdateBubbleSources();
// round/shadows.h
constexpr int32_t kShadowCount = 20;
class Shadow {
 public:
  virtual ~Shadow();
  void SetOwner(GameObject* object);
  void SetSpriteSet(SpriteSet* set);
  int Update(GameMap* map, GameObject* mapObjects, int32_t mapObjectCount);
  void Reset();
  int32_t x = 0;
  int32_t groundY = 0;
  GameObject* owner = nullptr;
  SpriteSet* spriteSet = nullptr;
  int32_t size = 0;
};
extern Shadow shadows[kShadowCount];
// round/stage_renderers.h
void DrawStage1Frame();
void DrawStage1LaneFrame();
void DrawStage2Frame();
void DrawStage3Frame();
void DrawStage4Frame();
void DrawStage5Frame();
void DrawStage6Frame();
void DrawStage7Frame();
