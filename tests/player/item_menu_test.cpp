// Item pick-ups (what each item type gives, the caps and the coin rule) and
// the item menu (moving, confirming, cancelling, the save slot, the mouse),
// up to the item's action starting in the control function.
#include "player/item_menu.h"

#include "input/mouse_state.h"
#include "player/player_water.h"
#include "player_fixture.h"
#include "round/effects.h"
#include "shell/common_resources.h"
#include "shell/settings.h"

namespace player_test {
namespace {

// Every pick-up test starts from 3 lives, a 300 maximum that the hero's hp matches, and cleared
// life-gain, hint and carried-weapon counters, so the expected values below can be written against
// known starting numbers.
class ItemPickupTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    runState.lives = 3;
    runState.maxHp = 300;
    Hero().hp = 300;
    // lifeGained is the flag a pick-up raises when it grants a life; the table test clears it
    // again before every case so one case's life cannot carry into the next.
    lifeGained = 0;
    runValues.hintStock = 0;
    runValues.hintStockShown = 0;
    hintTime = 0;
    runValues.carriedWeaponLevel = 0;
  }
};

// Each case loads a starting RunState and hp, applies one pick-up type, then checks every counter.
// Example: "five coins at 97" starts at 97 coins and 3 lives and expects 2 coins and 4 lives, so
// going past 99 wraps the count and adds one life.
TEST_F(ItemPickupTest, CountersRiseToTheirCapsAndCoinsTurnIntoLives) {
  struct Case {
    const char* name;
    int32_t type;
    RunState before;  // only the fields set below matter
    int32_t hp;
    // The expected state after the pick-up, in the order the checks below read it; hpAfter is the
    // hero's hp and lifeGainedAfter the flag.
    int32_t lives, coins, score, maxHp, keyA, keyB, keyC, doorKeys, hpAfter, lifeGainedAfter;
  };
  // All four key counters get one shared value, so a key case shows which single counter moved:
  // "key A" from 4 expects keyA 5 while keyB, keyC and doorKeys stay at 4.
  auto state = [](int32_t lives, int32_t coins, int32_t maxHp, int32_t keys) {
    RunState s;
    s.lives = lives;
    s.coins = coins;
    s.maxHp = maxHp;
    s.keyA = s.keyB = s.keyC = s.doorKeys = keys;
    return s;
  };
  // The caps the table pins down: a coin at 99 gives a life, or 5000 points when lives are already
  // 5, and coins still return to 0; the small heal adds 100 but stops at maxHp (250 ends at 300);
  // the heart raises maxHp by 100 without healing and does nothing at 500; key B stays at 9. Types
  // 13 and 30 must leave every counter untouched.
  const Case cases[] = {
      {"coin at 99: a life", 6, state(3, 99, 300, 0), 300, 4, 0, 0, 300, 0, 0, 0, 0, 300, 1},
      {"coin at 99 with five lives: points", 6, state(5, 99, 300, 0), 300, 5, 0, 5000, 300, 0, 0, 0, 0, 300, 0},
      {"five coins at 97", 7, state(3, 97, 300, 0), 300, 4, 2, 0, 300, 0, 0, 0, 0, 300, 1},
      {"three coins at 10", 11, state(3, 10, 300, 0), 300, 3, 13, 0, 300, 0, 0, 0, 0, 300, 0},
      {"small heal near the top stops at the maximum", 0, state(3, 0, 300, 0), 250, 3, 0, 0, 300, 0, 0, 0, 0, 300, 0},
      {"small heal", 0, state(3, 0, 300, 0), 100, 3, 0, 0, 300, 0, 0, 0, 0, 200, 0},
      {"full heal", 2, state(3, 0, 400, 0), 20, 3, 0, 0, 400, 0, 0, 0, 0, 400, 0},
      {"heart raises the maximum only", 1, state(3, 0, 300, 0), 120, 3, 0, 0, 400, 0, 0, 0, 0, 120, 0},
      {"heart at 500 does nothing", 1, state(3, 0, 500, 0), 120, 3, 0, 0, 500, 0, 0, 0, 0, 120, 0},
      {"key A", 3, state(3, 0, 300, 4), 300, 3, 0, 0, 300, 5, 4, 4, 4, 300, 0},
      {"key B at 9 stays", 12, state(3, 0, 300, 9), 300, 3, 0, 0, 300, 9, 9, 9, 9, 300, 0},
      {"key C", 9, state(3, 0, 300, 0), 300, 3, 0, 0, 300, 0, 0, 1, 0, 300, 0},
      {"door key", 8, state(3, 0, 300, 8), 300, 3, 0, 0, 300, 8, 8, 8, 9, 300, 0},
      {"points 200", 4, state(3, 0, 300, 0), 300, 3, 0, 200, 300, 0, 0, 0, 0, 300, 0},
      {"points 100", 5, state(3, 0, 300, 0), 300, 3, 0, 100, 300, 0, 0, 0, 0, 300, 0},
      {"extra life", 19, state(4, 0, 300, 0), 300, 5, 0, 0, 300, 0, 0, 0, 0, 300, 1},
      {"extra life at five lives: points", 19, state(5, 0, 300, 0), 300, 5, 0, 5000, 300, 0, 0, 0, 0, 300, 0},
      {"type 13 gives nothing", 13, state(3, 5, 300, 1), 300, 3, 5, 0, 300, 1, 1, 1, 1, 300, 0},
      {"type 30 gives nothing", 30, state(3, 5, 300, 1), 300, 3, 5, 0, 300, 1, 1, 1, 1, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole run state is replaced, so fields a case does not set, such as score, start from a
    // default-constructed RunState every time.
    runState = c.before;
    Hero().hp = c.hp;
    lifeGained = 0;
    // The pick-up works on the global run state and the hero, which is why both are reset just
    // above for each case.
    ApplyItemPickup(c.type);
    EXPECT_EQ(runState.lives, c.lives);
    EXPECT_EQ(runState.coins, c.coins);
    EXPECT_EQ(runState.score, c.score);
    EXPECT_EQ(runState.maxHp, c.maxHp);
    EXPECT_EQ(runState.keyA, c.keyA);
    EXPECT_EQ(runState.keyB, c.keyB);
    EXPECT_EQ(runState.keyC, c.keyC);
    EXPECT_EQ(runState.doorKeys, c.doorKeys);
    EXPECT_EQ(Hero().hp, c.hpAfter);
    EXPECT_EQ(lifeGained, c.lifeGainedAfter);
  }
}

// Twelve pick-ups of one stock type must fill only that type's slot and stop at 9, with itemTotal
// matching; the array maps slot index to the type that fills it, e.g. type 21 fills slot 2.
TEST_F(ItemPickupTest, StocksFillTheirSlotsUpToNineAndKeepTheTotal) {
  const int32_t typeOfSlot[4] = {17, 23, 21, 24};
  for (int32_t slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE(slot);
    // A full reset per slot, so the previous slot's 9 does not add to this slot's total.
    ResetProgramState();
    for (int i = 0; i < 12; ++i) ApplyItemPickup(typeOfSlot[slot]);
    for (int32_t s = 0; s < 4; ++s) EXPECT_EQ(runState.itemStock[s], s == slot ? 9 : 0);
    EXPECT_EQ(runState.itemTotal, 9);
  }
}

// The first type-17 pick-up raises the hint and stamps hintTime with the clock (5000); the second,
// at 9000, leaves both alone while the slot 0 stock still rises to 2.
TEST_F(ItemPickupTest, TheFirstSlotZeroStockOfARunShowsTheHintOnce) {
  Now(5000);
  ApplyItemPickup(17);
  EXPECT_EQ(runValues.hintStock, 1);
  EXPECT_EQ(runValues.hintStockShown, 1);
  EXPECT_EQ(hintTime, 5000u);
  // Only the visible flag is cleared; hintStockShown stays at 1, which is the state the second
  // pick-up is checked against.
  runValues.hintStock = 0;
  Now(9000);
  ApplyItemPickup(17);
  EXPECT_EQ(runValues.hintStock, 0);
  EXPECT_EQ(hintTime, 5000u);
  EXPECT_EQ(runState.itemStock[0], 2);
}

// Pick-ups that act on the player or the round rather than counters: type 10 stamps powerUpStart
// with the clock, 18 raises weaponLevel and copies it to carriedWeaponLevel, 22 hides the player
// with specialTimer 6, and 20 and 25 raise round flags.
TEST_F(ItemPickupTest, PlayerSideItemsChangeThePlayerAndTheRoundFlags) {
  Now(7000);
  ApplyItemPickup(10);
  EXPECT_EQ(powerUpTime, 1);
  EXPECT_EQ(powerUpStart, 7000u);

  Hero().weaponLevel = 1;
  ApplyItemPickup(18);
  EXPECT_EQ(Hero().weaponLevel, 2);
  EXPECT_EQ(runValues.carriedWeaponLevel, 2);
  // At level 2 a second type 18 leaves weaponLevel at 2, yet carriedWeaponLevel is written back to
  // 2, so the copy happens even when the level does not rise.
  runValues.carriedWeaponLevel = 0;
  ApplyItemPickup(18);
  EXPECT_EQ(Hero().weaponLevel, 2);
  EXPECT_EQ(runValues.carriedWeaponLevel, 2);

  ApplyItemPickup(22);
  EXPECT_EQ(playerHidden, 1);
  EXPECT_EQ(Hero().specialTimer, 6);
  ApplyItemPickup(20);
  EXPECT_EQ(specialAttackA, 1);
  ApplyItemPickup(25);
  EXPECT_EQ(bonusGameRequested, 1);
}

// The shield pick-up sets the hero's shield and starts a looping effect from sprite set 26, 40 px
// above the hero; shieldEffect holds its pool index.
TEST_F(ItemPickupTest, TheShieldFollowsAboveThePlayerAndASecondOneReplacesTheFirst) {
  ApplyItemPickup(16);
  EXPECT_EQ(Hero().shield, 1);
  ASSERT_GE(shieldEffect, 0);
  const int first = shieldEffect;
  const GameObject& fx = effectPool[first];
  EXPECT_EQ(fx.active, 1);
  EXPECT_EQ(fx.kind, kEffectLoop);
  EXPECT_EQ(fx.x, Hero().x);
  EXPECT_EQ(fx.y, Hero().y - 40);
  EXPECT_EQ(fx.GetSpriteSet(), &effectSpriteSets[26].sprites);

  // A second shield must not stack: afterwards exactly one active effect uses sprite set 26.
  ApplyItemPickup(16);
  ASSERT_GE(shieldEffect, 0);
  int live = 0;
  for (const GameObject& e : effectPool) live += (e.active != 0 && e.GetSpriteSet() == &effectSpriteSets[26].sprites);
  EXPECT_EQ(live, 1);
}

// ---- the menu ----

class ItemMenuTest : public PlayerTest {
 protected:
  // Keyboard mode with nothing held or pressed, the menu open (playing 0), slot 0 selected, saving
  // allowed, and stocks 2, 1, 0, 1 totalling 4, so slot 2 is the one empty slot.
  void SetUp() override {
    PlayerTest::SetUp();
    gameSettings.controlMode = kControlKeyboard;
    ClearAllPresses();
    for (int action = ActionUp; action <= ActionJump; ++action) Hold(action, false);
    playing = 0;
    // Set to 1 so the tests can see closing the menu bring it back to 0.
    SetActionMergeMode(1);
    Hero().selection = 0;
    noSaveRound = 0;
    runState.itemStock[0] = 2;
    runState.itemStock[1] = 1;
    runState.itemStock[2] = 0;
    runState.itemStock[3] = 1;
    runState.itemTotal = 4;
  }
  static void Press(int action) { actionPressed[action] = 1; }
  // Runs only the menu update, with no player or round frame between calls.
  static void Menu(int frames = 1) {
    for (int i = 0; i < frames; ++i) UpdateItemMenu();
  }
};

// The selection clamps at both ends: Left at 0 stays 0, five Rights stop at 3, the last of four
// slots, then Left gives 2; moving never closes the menu.
TEST_F(ItemMenuTest, LeftAndRightMoveTheSelectionBetweenTheEnds) {
  Press(ActionLeft);
  Menu();
  EXPECT_EQ(Hero().selection, 0);
  for (int i = 0; i < 5; ++i) {
    Press(ActionRight);
    Menu();
  }
  EXPECT_EQ(Hero().selection, 3);
  Press(ActionLeft);
  Menu();
  EXPECT_EQ(Hero().selection, 2);
  EXPECT_EQ(playing, 0);
}

// Slot 1 holds one stock: Confirm spends it (stock 1 to 0, total 4 to 3), turns control off,
// requests the item, closes the menu and returns merge mode to 0.
TEST_F(ItemMenuTest, ConfirmingAStockedSlotSpendsOneAndRequestsTheItem) {
  Press(ActionRight);
  Menu();
  Press(ActionConfirm);
  Press(ActionAttack);
  Menu();
  EXPECT_EQ(runState.itemStock[1], 0);
  EXPECT_EQ(runState.itemTotal, 3);
  EXPECT_EQ(Hero().selection, 1);
  EXPECT_EQ(controlEnabled, 0);
  EXPECT_EQ(itemUseRequested, 1);
  EXPECT_EQ(playing, 1);
  EXPECT_EQ(actionMergeMode, 0u);
  // Confirm and attack in one frame spend one stock; a later frame with the
  // attack press left over finds the now empty slot.
  playing = 0;
  Menu();
  EXPECT_EQ(runState.itemStock[1], 0);
  EXPECT_EQ(runState.itemTotal, 3);
}

// Slot 2 is empty, so Confirm leaves the menu open, control on and the total at 4.
TEST_F(ItemMenuTest, AnEmptySlotIgnoresTheConfirm) {
  Hero().selection = 2;
  Press(ActionConfirm);
  Menu();
  EXPECT_EQ(playing, 0);
  EXPECT_EQ(itemUseRequested, 0);
  EXPECT_EQ(controlEnabled, 1);
  EXPECT_EQ(runState.itemTotal, 4);
}

// Cancel closes the menu and resets merge mode but spends nothing and requests no item.
TEST_F(ItemMenuTest, CancelClosesTheMenuWithoutSpending) {
  Press(ActionCancel);
  Menu();
  EXPECT_EQ(playing, 1);
  EXPECT_EQ(actionMergeMode, 0u);
  EXPECT_EQ(runState.itemStock[0], 2);
  EXPECT_EQ(itemUseRequested, 0);
}

// Slot 3 is the save slot: with noSaveRound set Confirm does nothing and the menu stays open; with
// it clear Confirm raises saveRequested and closes the menu, keeping the selection on 3.
TEST_F(ItemMenuTest, TheSaveSlotAsksForTheSaveMenuButNotInBossRounds) {
  Hero().selection = 3;
  noSaveRound = 1;
  Press(ActionConfirm);
  Menu();
  EXPECT_EQ(saveRequested, 0);
  EXPECT_EQ(playing, 0);

  noSaveRound = 0;
  Press(ActionConfirm);
  Menu();
  EXPECT_EQ(saveRequested, 1);
  EXPECT_EQ(playing, 1);
  EXPECT_EQ(Hero().selection, 3);
  // The stock goes only when a save is written.
  EXPECT_EQ(runState.itemStock[3], 1);
  EXPECT_EQ(runState.itemTotal, 4);
  EXPECT_EQ(itemUseRequested, 0);
}

// In mouse mode a pending left click selects the slot under the cursor and is consumed; the attack
// press confirms only over the selected slot, spending one of slot 0's two stocks.
TEST_F(ItemMenuTest, WithTheMouseAClickSelectsAndTheAttackButtonConfirmsOverTheSlot) {
  gameSettings.controlMode = kControlMouse;
  // A click on slot 2 (321..362 x 313..356).
  cursorClientPos = {330, 330};
  leftClickPending = 1;
  Menu();
  EXPECT_EQ(Hero().selection, 2);
  EXPECT_EQ(leftClickPending, 0);
  EXPECT_EQ(playing, 0);

  // The attack button over another slot does nothing; over slot 0 (selected
  // by a click there) it confirms.
  Press(ActionAttack);
  // x 240 lies over slot 0 while slot 2 is still selected, so this press is over another slot and
  // is ignored.
  cursorClientPos = {240, 330};
  Menu();
  EXPECT_EQ(playing, 0);
  leftClickPending = 1;
  Menu();
  ASSERT_EQ(Hero().selection, 0);
  Press(ActionAttack);
  Menu();
  EXPECT_EQ(playing, 1);
  EXPECT_EQ(runState.itemStock[0], 1);
  EXPECT_EQ(itemUseRequested, 1);
}

// The menu holds the mouse inside itemMenuCursorBox: a cursor at (10, 470) is moved to the box's
// left and bottom edges, where a click lies over no slot and the selection stays 0.
TEST_F(ItemMenuTest, TheMouseCursorIsHeldOnTheMenu) {
  gameSettings.controlMode = kControlMouse;
  cursorClientPos = {10, 470};
  Menu();
  EXPECT_EQ(cursorClientPos.x, itemMenuCursorBox.left);
  EXPECT_EQ(cursorClientPos.y, itemMenuCursorBox.bottom);
  // A click outside every slot selects nothing.
  leftClickPending = 1;
  Menu();
  EXPECT_EQ(Hero().selection, 0);
}

// Confirming slot 0 in an overhead round, starting from a fall: the next PlayerControlOverhead
// call consumes itemUseRequested, starts the wide attack and sets actionLock.
TEST_F(ItemMenuTest, TheChosenWideAttackStartsOnTheNextControlFrame) {
  overheadRound = 1;
  Hero().SetAnimation(PlayerFall);
  Press(ActionConfirm);
  Menu();
  ASSERT_EQ(itemUseRequested, 1);
  ASSERT_EQ(playing, 1);
  PlayerControlOverhead();
  EXPECT_EQ(Hero().animation, PlayerWideAttack);
  EXPECT_EQ(itemUseRequested, 0);
  EXPECT_EQ(actionLock, 1);
}

}  // namespace
}  // namespace player_test
