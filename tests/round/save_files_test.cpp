/*
 * Tests the save slot files, the automatic save and the nine-value continue record: a round filled
 * with distinct values is written, its bytes are checked at fixed offsets, then read back into
 * cleared pools and compared by Snapshot. A save is a 72-byte header, 24 run state fields of 4
 * bytes, the 36-byte continue record, the round and map object counts at 204 and 208, then the
 * round objects, map objects and items. Every failing read, from a cut, padded, mismatched or
 * out-of-range file, must return 0, kBroken or kNone and leave the snapshot or output run state as
 * it was. The fixture writes a round list for stages 4 and 5 and fixes the calendar.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "datafiles/ini_writer.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "round/pools.h"
#include "round/round_state.h"
#include "round/run_state.h"
#include "round/save_files.h"
#include "scoped_temp_dir.h"

namespace {

// Little-endian bytes of a 32-bit value, as the save files store each int32; e.g. 1000 gives E8 03
// 00 00 and -1 gives FF FF FF FF.
std::string Le32(int32_t v) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
  return out;
}

// Returns what ReadWholeFile placed in the string; callers then check its contents or size.
std::string ReadFile(const std::string& path) {
  std::string bytes;
  plat::ReadWholeFile(path, bytes);
  return bytes;
}

// Replaces the file with exactly these bytes; binary mode keeps the length the readers check.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A round of 12 round objects and 3 map objects with distinct field values.
void FillRound() {
  // Run field i holds 1000 + i, so each offset can be checked by value: field 0 reads 1000 at byte
  // 72, field 23 reads 1023 at byte 164.
  for (int i = 0; i < kRunStateFieldCount; ++i) *RunStateField(runState, i) = 1000 + i;
  roundObjectCount = 12;
  mapObjectCount = 3;
  for (int i = 0; i < 12; ++i) {
    GameObject& o = roundPool[i];
    // Flags and values derived from the index make every object's record distinct, so a swapped or
    // shifted object fails the comparison.
    o.active = i % 2;
    o.hp = 100 + i;
    o.x = 200 + i;
    o.y = -300 - i;
    o.weaponLevel = i % 3;
    o.shield = 1 - i % 2;
  }
  for (int i = 0; i < 3; ++i) {
    GameObject& o = mapObjectPool[i];
    o.active = 1;
    o.hp = 40 + i;
    o.x = 50 + i;
    o.y = 60 + i;
  }
  for (int i = 0; i < kItemPoolSize; ++i) {
    GameObject& o = itemPool[i];
    o.active = i % 2;
    o.x = 70 + i;
    o.y = 80 + i;
    o.invulnerable = i % 3;
    o.dropItem = i;
  }
  // In file order: stage 5, round 2, weapon level 1, hp 250, keys 1, 2 and 3, door keys 4, lives
  // 2.
  continueRecord = ContinueRecord{5, 2, 1, 250, 1, 2, 3, 4, 2};
}

// The state a save file restores, copied out field by field so memcmp compares only saved values
// and not whole GameObjects.
struct Snapshot {
  int32_t counts[2];
  ContinueRecord record;
  int32_t round[12][6];
  int32_t map[3][4];
  int32_t items[kItemPoolSize][5];
};

// Takes the counts and the continue record too, since reading the objects must also restore the
// record.
Snapshot Take() {
  Snapshot s{};
  s.counts[0] = roundObjectCount;
  s.counts[1] = mapObjectCount;
  s.record = continueRecord;
  for (int i = 0; i < 12; ++i) {
    const GameObject& o = roundPool[i];
    const int32_t v[6] = {o.active, o.hp, o.x, o.y, o.weaponLevel, o.shield};
    std::copy(v, v + 6, s.round[i]);
  }
  for (int i = 0; i < 3; ++i) {
    const GameObject& o = mapObjectPool[i];
    const int32_t v[4] = {o.active, o.hp, o.x, o.y};
    std::copy(v, v + 4, s.map[i]);
  }
  for (int i = 0; i < kItemPoolSize; ++i) {
    const GameObject& o = itemPool[i];
    const int32_t v[5] = {o.active, o.x, o.y, o.invulnerable, o.dropItem};
    std::copy(v, v + 5, s.items[i]);
  }
  return s;
}

bool Same(const Snapshot& a, const Snapshot& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The rounds the saves of these tests belong to: stages 4 and 5 have two
// rounds each; their second rounds have 12 round objects and 3 map objects.
void WriteRoundIni() {
  // Only stages 4 and 5 get sections, so a save naming stage 3 has no round to match.
  ASSERT_TRUE(plat::MakeFolder("Data//Ini"));
  IniWriter ini;
  for (int stage : {4, 5}) {
    ini.Section("STAGE00" + std::to_string(stage));
    ini.Int("numround", 2);
    ini.Section("STAGE00" + std::to_string(stage) + "-ROUND002");
    ini.Int("total", 11);
    ini.Int("mapobj", 3);
  }
  ASSERT_TRUE(ini.SaveToFile("Data//Ini//Pelumia.ini"));
}

// A run state inside every range, at stage 5 round 2.
RunState GoodRun() {
  // Item stocks 1 + 2 + 0 + 3 make 6, the itemTotal the check requires; a maxStage of 4 below
  // stage 5 still passes.
  RunState s;
  s.stageCount = 7;
  s.maxStage = 4;
  s.stage = 5;
  s.roundCount = 2;
  s.maxRound = 1;
  s.round = 2;
  s.lives = 3;
  s.maxHp = 400;
  s.score = 12345;
  s.coins = 50;
  s.keyA = 1;
  s.doorKeys = 2;
  s.itemStock[0] = 1;
  s.itemStock[1] = 2;
  s.itemStock[3] = 3;
  s.itemTotal = 6;
  return s;
}

class SaveFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Start from the program's start state, then provide the save folder and the round list the
    // reads check against.
    ResetProgramState();
    ASSERT_TRUE(EnsureSaveFolder());
    WriteRoundIni();
    runState.stageCount = 7;  // the game's stage count, read at start-up
    plat::CalendarTime utc;
    utc.year = 2026;
    utc.month = 12;
    utc.dayOfWeek = 1;
    utc.day = 14;
    utc.hour = 10;
    utc.minute = 20;
    utc.second = 30;
    utc.millisecond = 456;
    // The same fixed time for both calendar arguments, so the header's eight time values can be
    // written out exactly.
    plat::headless::SetCalendar(utc, utc);
  }
  // A fixture member, so it is constructed before SetUp and destroyed after TearDown.
  ScopedTempDir temp;
};

TEST_F(SaveFiles, ASaveFileHasItsHeaderAndSizeAndReadsBack) {
  FillRound();
  ASSERT_EQ(WriteSaveFile(SaveSlotPath(3), 0), 1);
  const std::string bytes = ReadFile("Save/Data03.sav");
  // 212 bytes of header, run state, continue record and counts, then 12 round objects of 24 bytes,
  // 3 map objects of 16 bytes and 600 bytes of items.
  ASSERT_EQ(bytes.size(), 212u + 288u + 48u + 600u);

  // The text padded to 32 bytes, the title padded to 16, version bytes 1 and 0 at 48 and 49, a
  // marker byte and a zero, eight 16-bit time values and the 32-bit auto flag at 68.
  std::string header = std::string("Game Save File") + std::string(18, '\0') + "PELUMIA" + std::string(9, '\0');
  header += std::string("\x01\x00t\x00", 4);
  for (int v : {2026, 12, 1, 14, 10, 20, 30, 456}) {
    header.push_back(static_cast<char>(v & 0xFF));
    header.push_back(static_cast<char>(v >> 8));
  }
  header += Le32(0);
  EXPECT_EQ(bytes.substr(0, 72), header);
  EXPECT_EQ(bytes.substr(72, 4), Le32(1000));
  EXPECT_EQ(bytes.substr(164, 4), Le32(1023));
  EXPECT_EQ(bytes.substr(168, 8), Le32(5) + Le32(2));   // the continue record follows
  EXPECT_EQ(bytes.substr(204, 8), Le32(12) + Le32(3));  // the counts
  // Round object 1 from byte 236: active 1 % 2 = 1, hp 101, x 201, y -301, weapon 1 % 3 = 1,
  // shield 1 - 1 = 0.
  EXPECT_EQ(bytes.substr(212 + 24, 24), Le32(1) + Le32(101) + Le32(201) + Le32(-301) + Le32(1) + Le32(0));

  const Snapshot written = Take();
  const RunState runWritten = runState;
  // Clear everything and set the counts a fresh load of the same round would have, so the object
  // read finds a matching round.
  ResetAllRoundPools();
  roundObjectCount = 12;  // the same round loaded fresh
  mapObjectCount = 3;
  continueRecord = ContinueRecord{};

  SaveHeader h;
  RunState state;
  // The summary hands back the header and run state through its out-parameters; the run state must
  // match what was written field by field.
  ASSERT_EQ(ReadSaveSummary(SaveSlotPath(3), &h, &state), 1);
  EXPECT_EQ(h.autoFlag, 0);
  EXPECT_EQ(h.time[0], 2026);
  EXPECT_EQ(h.time[7], 456);
  for (int i = 0; i < kRunStateFieldCount; ++i) EXPECT_EQ(*RunStateField(state, i), *RunStateField(runWritten, i));
  // Reading the objects must restore every pool value and the continue record, so the snapshots
  // match byte for byte.
  ASSERT_EQ(ReadSaveObjectsFile(SaveSlotPath(3)), 1);
  EXPECT_TRUE(Same(Take(), written));
}

TEST_F(SaveFiles, TheAutomaticSaveCarriesItsFlag) {
  FillRound();
  // The automatic save writes 1 in the auto flag at bytes 68 to 71.
  ASSERT_EQ(WriteSaveFile(kAutoSavePath, 1), 1);
  const std::string bytes = ReadFile("Save/Data00.sav");
  EXPECT_EQ(bytes.substr(68, 4), Le32(1));
  SaveHeader h;
  ASSERT_EQ(ReadSaveSummary(kAutoSavePath, &h, nullptr), 1);
  EXPECT_EQ(h.autoFlag, 1);
  // Two-digit slot numbers; the doubled separator names the same file as Save/Data10.sav.
  EXPECT_EQ(SaveSlotPath(10), "Save//Data10.sav");
}

TEST_F(SaveFiles, HeaderCheck) {
  FillRound();
  ASSERT_EQ(WriteSaveFile(SaveSlotPath(1), 0), 1);
  const std::string good = ReadFile("Save/Data01.sav");
  // Each case patches the good file at one offset and says whether the summary still reads: 1 for
  // bytes outside the checked parts, 0 for the text, title or version.
  const struct {
    const char* what;
    size_t offset;
    std::string bytes;
    int32_t result;
  } cases[] = {
      {"marker byte 50", 50, "x", 1},
      {"byte 51", 51, "\x07", 1},
      {"after the text's end", 20, "zz", 1},
      {"text", 0, "g", 0},
      {"title", 33, "e", 0},
      {"version byte 48", 48, "\x02", 0},
      {"version byte 49", 49, "\x01", 0},
      {"title without an end", 32, std::string(16, 'A'), 0},
  };
  // Byte 20 lies after the text's terminating zero at 14, byte 33 is inside the title, and sixteen
  // 'A's leave the 16-byte title with no terminator.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    // Each case starts from the good bytes, so only one change is tried at a time.
    bytes.replace(c.offset, c.bytes.size(), c.bytes);
    WriteFile("Save/Data02.sav", bytes);
    EXPECT_EQ(ReadSaveSummary(SaveSlotPath(2), nullptr, nullptr), c.result);
  }
}

TEST_F(SaveFiles, AShortOrOversizedFileChangesNothing) {
  FillRound();
  ASSERT_EQ(WriteSaveFile(SaveSlotPath(4), 0), 1);
  const std::string good = ReadFile("Save/Data04.sav");
  ResetAllRoundPools();
  // Counts and a cleared record that differ from the file's give a known state every failed read
  // must leave untouched.
  roundObjectCount = 2;
  mapObjectCount = 1;
  continueRecord = ContinueRecord{};
  const Snapshot before = Take();
  // Cuts at 0, inside the header (71), inside the run state (167), inside the continue record
  // (170), inside the counts (211), inside the objects (300) and one byte short.
  for (size_t size : {size_t{0}, size_t{71}, size_t{167}, size_t{170}, size_t{211}, size_t{300}, good.size() - 1}) {
    SCOPED_TRACE(size);
    WriteFile("Save/Data05.sav", good.substr(0, size));
    EXPECT_EQ(ReadSaveObjectsFile(SaveSlotPath(5)), 0);
    EXPECT_TRUE(Same(Take(), before));
    // Below 168 the run state itself is incomplete, so the summary read fails as well.
    if (size < 168) EXPECT_EQ(ReadSaveSummary(SaveSlotPath(5), nullptr, nullptr), 0);
  }
  // A round object count of 201 or -1 is refused even with zero bytes appended to lengthen the
  // file.
  for (int32_t n : {201, -1}) {
    std::string bytes = good;
    bytes.replace(204, 4, Le32(n));
    bytes.append(static_cast<size_t>(24 * 200), '\0');
    WriteFile("Save/Data05.sav", bytes);
    EXPECT_EQ(ReadSaveObjectsFile(SaveSlotPath(5)), 0);
  }
  // A map object count of 21, with 21 extra zero records appended, is refused too, and no read
  // here changes the snapshot.
  std::string bytes = good;
  bytes.replace(208, 4, Le32(21));
  bytes.append(static_cast<size_t>(16 * 21), '\0');
  WriteFile("Save/Data05.sav", bytes);
  EXPECT_EQ(ReadSaveObjectsFile(SaveSlotPath(5)), 0);
  EXPECT_TRUE(Same(Take(), before));
  EXPECT_EQ(ReadSaveObjectsFile(SaveSlotPath(9)), 0);  // missing
}

TEST_F(SaveFiles, AWriteThatCannotBeDoneReportsFailure) {
  FillRound();
  ASSERT_EQ(WriteSaveFile(SaveSlotPath(6), 0), 1);
  const std::string good = ReadFile("Save/Data06.sav");
  // A path into a folder that does not exist returns 0, leaves the earlier good file's bytes alone
  // and creates no folder on the way.
  EXPECT_EQ(WriteSaveFile("Missing//Data06.sav", 0), 0);
  EXPECT_EQ(ReadFile("Save/Data06.sav"), good);
  EXPECT_FALSE(std::filesystem::exists("Missing"));
}

TEST_F(SaveFiles, TheContinueRecordRoundTrips) {
  runState.stage = 4;
  runState.round = 2;
  ASSERT_EQ(WriteContinueRecord(), 1);
  const std::string bytes = ReadFile("Save/Auto.sav");  // "SAVE" lands in the one save folder
  // Nine little-endian values in record order: stage 4 and round 2 from the run, then weapon 0, hp
  // 300, four zero key counts and 3 lives.
  EXPECT_EQ(bytes, Le32(4) + Le32(2) + Le32(0) + Le32(300) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(3));
  EXPECT_EQ(continueRecord.stage, 4);
  EXPECT_EQ(continueRecord.lives, 3);

  // Change the run and round object 0, so the read below shows which values it sets and which it
  // leaves.
  runState.stage = 7;
  runState.round = 3;
  runState.lives = 0;
  runState.keyA = runState.keyB = runState.keyC = runState.doorKeys = 5;
  runState.score = 1234;
  roundPool[0].hp = 10;
  roundPool[0].weaponLevel = 2;
  // The read sets stage, round and lives from the record, clears all four key counts and puts hp
  // 300 and weapon 0 on round object 0.
  ASSERT_EQ(ReadContinueRecord(), 1);
  EXPECT_EQ(runState.stage, 4);
  EXPECT_EQ(runState.round, 2);
  EXPECT_EQ(runState.lives, 3);
  EXPECT_EQ(runState.keyA + runState.keyB + runState.keyC + runState.doorKeys, 0);
  EXPECT_EQ(roundPool[0].hp, 300);
  EXPECT_EQ(roundPool[0].weaponLevel, 0);
  EXPECT_EQ(runState.score, 1234);  // the score is the game over's
}

TEST_F(SaveFiles, AShortContinueRecordChangesNothing) {
  runState.stage = 6;
  runState.lives = 1;
  EXPECT_EQ(ReadContinueRecord(), 0);  // none yet
  // 35 bytes is one short of nine 4-byte values; the read fails and the run keeps stage 6 and 1
  // life.
  WriteFile("Save/Auto.sav", std::string(35, '\1'));
  EXPECT_EQ(ReadContinueRecord(), 0);
  EXPECT_EQ(runState.stage, 6);
  EXPECT_EQ(runState.lives, 1);
}

TEST_F(SaveFiles, AContinueRecordLongerThanItsNineValuesChangesNothing) {
  runState.stage = 4;
  runState.round = 2;
  ASSERT_EQ(WriteContinueRecord(), 1);
  const std::string record = ReadFile("Save/Auto.sav");
  runState.stage = 6;
  // One byte past the 36 is refused although the record before it is valid; the same bytes without
  // it read again.
  WriteFile("Save/Auto.sav", record + "x");
  EXPECT_EQ(ReadContinueRecord(), 0);
  EXPECT_EQ(runState.stage, 6);
  WriteFile("Save/Auto.sav", record);
  EXPECT_EQ(ReadContinueRecord(), 1);
  EXPECT_EQ(runState.stage, 4);
}

// The save a player makes at stage 5 round 2, as the file the menu checks.
std::string GoodSave() {
  // FillRound gives the objects and the continue record; GoodRun then replaces the run state so
  // every checked range holds.
  FillRound();
  runState = GoodRun();
  EXPECT_EQ(WriteSaveFile(SaveSlotPath(1), 0), 1);
  return ReadFile("Save/Data01.sav");
}

TEST_F(SaveFiles, TheMenuCheckTellsGoodBrokenAndEmptySlots) {
  const std::string good = GoodSave();
  // 1148 = 212 + 288 + 48 + 600, the layout of the first test.
  ASSERT_EQ(good.size(), 1148u);
  // Byte offset of run field i; e.g. field 13 (coins) sits at 72 + 52 = 124.
  const auto at = [](size_t runField) { return 72 + 4 * runField; };
  // kNone when the file is not a save at all (cut inside its header or with another text); kBroken
  // when a save header is followed by a wrong size, a count not matching the round, or a value out
  // of range; kGood otherwise. The stock case raises the total to 15 with it, so only the stock's
  // own range fails.
  const struct {
    const char* what;
    std::string bytes;
    SaveFileState state;
  } cases[] = {
      {"good", good, SaveFileState::kGood},
      {"cut to 500 bytes", good.substr(0, 500), SaveFileState::kBroken},
      {"cut inside the run state", good.substr(0, 100), SaveFileState::kBroken},
      {"one byte short", good.substr(0, good.size() - 1), SaveFileState::kBroken},
      {"a byte after the end", good + "x", SaveFileState::kBroken},
      {"cut inside the header", good.substr(0, 60), SaveFileState::kNone},
      {"not a save file", "Game Load File" + good.substr(14), SaveFileState::kNone},
      {"11 round objects", std::string(good).replace(204, 4, Le32(11)), SaveFileState::kBroken},
      {"4 map objects", std::string(good).replace(208, 4, Le32(4)), SaveFileState::kBroken},
      {"an object flag of 7", std::string(good).replace(212, 4, Le32(7)), SaveFileState::kBroken},
      {"its continue record at stage 9", std::string(good).replace(168, 4, Le32(9)), SaveFileState::kBroken},
      {"stage count 9", std::string(good).replace(at(0), 4, Le32(9)), SaveFileState::kBroken},
      {"max stage 8", std::string(good).replace(at(1), 4, Le32(8)), SaveFileState::kBroken},
      {"stage 0", std::string(good).replace(at(2), 4, Le32(0)), SaveFileState::kBroken},
      {"stage 8", std::string(good).replace(at(2), 4, Le32(8)), SaveFileState::kBroken},
      {"stage 4 (other counts are fine there)", std::string(good).replace(at(2), 4, Le32(4)), SaveFileState::kGood},
      {"stage 3 (no such round)", std::string(good).replace(at(2), 4, Le32(3)), SaveFileState::kBroken},
      {"max round 3", std::string(good).replace(at(4), 4, Le32(3)), SaveFileState::kBroken},
      {"round 0", std::string(good).replace(at(5), 4, Le32(0)), SaveFileState::kBroken},
      {"round 3", std::string(good).replace(at(5), 4, Le32(3)), SaveFileState::kBroken},
      {"lives 6", std::string(good).replace(at(7), 4, Le32(6)), SaveFileState::kBroken},
      {"lives -1", std::string(good).replace(at(7), 4, Le32(-1)), SaveFileState::kBroken},
      {"lives 0", std::string(good).replace(at(7), 4, Le32(0)), SaveFileState::kGood},
      {"coins 100", std::string(good).replace(at(13), 4, Le32(100)), SaveFileState::kBroken},
      {"coins -1", std::string(good).replace(at(13), 4, Le32(-1)), SaveFileState::kBroken},
      {"key C -1", std::string(good).replace(at(16), 4, Le32(-1)), SaveFileState::kBroken},
      {"door keys -2", std::string(good).replace(at(17), 4, Le32(-2)), SaveFileState::kBroken},
      {"stock 10 with its total", std::string(good).replace(at(18), 4, Le32(10)).replace(at(23), 4, Le32(15)),
       SaveFileState::kBroken},
      {"a total that is not the sum", std::string(good).replace(at(23), 4, Le32(7)), SaveFileState::kBroken},
  };
  // The output run state starts with score -7; a result other than kGood must leave that -7 in
  // place.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("Save/Data02.sav", c.bytes);
    RunState state;
    state.score = -7;
    EXPECT_EQ(CheckSaveFile(SaveSlotPath(2), nullptr, &state), c.state);
    if (c.state != SaveFileState::kGood) EXPECT_EQ(state.score, -7);  // nothing handed out
  }
  EXPECT_EQ(CheckSaveFile(SaveSlotPath(9), nullptr, nullptr), SaveFileState::kNone);  // missing
}

TEST_F(SaveFiles, AnObjectPartForAnotherRoundChangesNothing) {
  GoodSave();
  ResetAllRoundPools();
  continueRecord = ContinueRecord{};
  // Counts one off from the file's 12 and 3, either way, are refused with nothing changed; only
  // the matching 12 and 3 read.
  for (const auto& counts : {std::pair{11, 3}, std::pair{12, 2}, std::pair{13, 3}}) {
    roundObjectCount = counts.first;
    mapObjectCount = counts.second;
    const Snapshot before = Take();
    EXPECT_EQ(ReadSaveObjectsFile(SaveSlotPath(1)), 0);
    EXPECT_TRUE(Same(Take(), before));
  }
  roundObjectCount = 12;
  mapObjectCount = 3;
  EXPECT_EQ(ReadSaveObjectsFile(SaveSlotPath(1)), 1);
}

// A regular file named "Save" where the folder should be: no write can reach
// it, whoever runs the game (permission bits would not stop root).
void ReplaceSaveFolderWithAFile() {
  // remove_all also deletes the folder's Auto.sav, so no record file can be read afterwards.
  std::filesystem::remove_all("Save");
  WriteFile("Save", "not a folder");
}

TEST_F(SaveFiles, AContinueRecordThatCannotBeWrittenIsKeptInMemory) {
  runState.stage = 4;
  runState.round = 2;
  // A first good write, so the failing one below replaces an existing record.
  ASSERT_EQ(WriteContinueRecord(), 1);
  ReplaceSaveFolderWithAFile();
  runState.stage = 5;
  runState.round = 2;
  // The write returns 0, yet continueRecord in memory already holds stage 5.
  EXPECT_EQ(WriteContinueRecord(), 0);
  EXPECT_EQ(continueRecord.stage, 5);
  // Game over at stage 5 with a score; the continue comes from memory.
  runState.lives = 0;
  runState.score = 777;
  // With no readable file the read still returns 1, giving stage 5 round 2, 3 lives and hp 300 on
  // round object 0.
  ASSERT_EQ(ReadContinueRecord(), 1);
  EXPECT_EQ(runState.stage, 5);
  EXPECT_EQ(runState.round, 2);
  EXPECT_EQ(runState.lives, 3);
  EXPECT_EQ(roundPool[0].hp, 300);
  EXPECT_EQ(runState.score, 777);
}

TEST_F(SaveFiles, AContinueRecordOutOfRangeChangesNothing) {
  const ContinueRecord good{4, 2, 0, 300, 0, 0, 0, 0, 3};
  // Nine 4-byte little-endian values in the order the record file uses, matching the bytes
  // WriteContinueRecord wrote above.
  const auto bytes = [](const ContinueRecord& r) {
    std::string out;
    for (int32_t v : {r.stage, r.round, r.weaponLevel, r.hp, r.keyA, r.keyB, r.keyC, r.doorKeys, r.lives}) {
      out += Le32(v);
    }
    return out;
  };
  const struct {
    const char* what;
    // A pointer to member lets one table change any single field of the good record.
    int32_t ContinueRecord::*field;
    int32_t value;
  } cases[] = {
      {"stage 0", &ContinueRecord::stage, 0},    {"stage 8", &ContinueRecord::stage, 8},
      {"stage 3", &ContinueRecord::stage, 3},    {"round 3", &ContinueRecord::round, 3},
      {"lives 6", &ContinueRecord::lives, 6},    {"lives -1", &ContinueRecord::lives, -1},
      {"key A -1", &ContinueRecord::keyA, -1},   {"weapon 3", &ContinueRecord::weaponLevel, 3},
      {"hp 0", &ContinueRecord::hp, 0},
  };
  // Each record has one value out of range: stage 0, 8 or 3, round 3, lives 6 or -1, key A -1,
  // weapon 3 or hp 0; each fails and leaves stage 6 and lives 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ContinueRecord r = good;
    r.*c.field = c.value;
    WriteFile("Save/Auto.sav", bytes(r));
    runState.stage = 6;
    runState.lives = 0;
    EXPECT_EQ(ReadContinueRecord(), 0);
    EXPECT_EQ(runState.stage, 6);
    EXPECT_EQ(runState.lives, 0);
  }
  // The good record itself reads, so each failure above comes from its changed field alone.
  WriteFile("Save/Auto.sav", bytes(good));
  EXPECT_EQ(ReadContinueRecord(), 1);
  EXPECT_EQ(runState.stage, 4);
}

}  // namespace
