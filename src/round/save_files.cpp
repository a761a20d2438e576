/*
 * Writes and reads save files and the continue record. A save is a header, the 24-value progress
 * record, and then an object part: a continue record, the counts of round and map objects, their
 * fields and every item slot. Readers parse into locals and check ranges against the current stage
 * count and the round data before they touch any global, so a failed read leaves runState, the
 * pools and continueRecord as they were. CheckSaveFile checks a whole file without loading it.
 * ReadSaveObjectsFile lays the object part over a round that is already loaded with the same
 * counts.
 */
#include "round/save_files.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/load_error.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "round/pools.h"
#include "round/round_load.h"

// The in-memory continue record: WriteSaveObjects stores it in every save, and ReadSaveObjects
// replaces it from one.
ContinueRecord continueRecord;
char savePath[kSavePathSize] = {};

namespace {

constexpr const char* kSaveText = "Game Save File";
constexpr const char* kSaveTitle = "PELUMIA";
// Every save holds exactly this many item slots, the whole item pool, however many the round uses.
constexpr int32_t kSaveItemCount = kItemPoolSize;

// The object part, read completely before anything of the round changes.
struct RoundObjectFields {
  int32_t active, hp, x, y, weaponLevel, shield;
};
struct MapObjectFields {
  int32_t active, hp, x, y;
};
struct ItemFields {
  int32_t active, x, y, invulnerable, dropItem;
};

// Reads the nine values into a local and copies them out only when all nine arrived, so a short
// input leaves out unchanged. The order matches WriteContinue.
bool ReadContinue(LeReader& in, ContinueRecord& out) {
  ContinueRecord r;
  const bool ok = in.ReadI32(r.stage) && in.ReadI32(r.round) && in.ReadI32(r.weaponLevel) && in.ReadI32(r.hp) &&
                  in.ReadI32(r.keyA) && in.ReadI32(r.keyB) && in.ReadI32(r.keyC) && in.ReadI32(r.doorKeys) &&
                  in.ReadI32(r.lives);
  if (ok) out = r;
  return ok;
}

void WriteContinue(LeWriter& out, const ContinueRecord& r) {
  for (int32_t v : {r.stage, r.round, r.weaponLevel, r.hp, r.keyA, r.keyB, r.keyC, r.doorKeys, r.lives}) {
    out.WriteI32(v);
  }
}

// The stages the game's tables know: the game's stage count, and never more
// than the seven the stage tables hold.
constexpr int32_t kStageTableSize = 7;
constexpr int32_t kMaxLives = 5;
constexpr int32_t kMaxCoins = 99;
constexpr int32_t kMaxStock = 9;
constexpr int32_t kMaxWeaponLevel = 2;
constexpr int32_t kMaxHp = 500;

// True when stage and round name a round of this game: the stage within
// 1..the stage count, the round within 1..the stage's round count, and the
// round's section there to load (its shape goes to shape).
bool RoundExists(int32_t stage, int32_t round, RoundShape* shape) {
  // A stage count above the seven in the tables is capped, and a stage count of 0 accepts no
  // stage. For example, stageCount 9 allows stages 1..7.
  const int32_t stages = std::min(runState.stageCount, kStageTableSize);
  if (stage < 1 || stage > stages || round < 1) return false;
  RoundShape found;
  // The round's shape comes from the round data. A section that cannot be read, or a round past
  // that stage's round count, fails.
  if (!ReadRoundShape(stage, round, &found) || round > found.roundCount) return false;
  if (shape != nullptr) *shape = found;
  return true;
}

// HP must be 1..500, weapon level 0..2 and lives 0..5. Keys need only be non-negative. The stage
// and round are checked against the current stage count.
bool ContinueInRange(const ContinueRecord& r) {
  return RoundExists(r.stage, r.round, nullptr) && r.weaponLevel >= 0 && r.weaponLevel <= kMaxWeaponLevel &&
         r.hp >= 1 && r.hp <= kMaxHp && r.keyA >= 0 && r.keyB >= 0 && r.keyC >= 0 && r.doorKeys >= 0 &&
         r.lives >= 0 && r.lives <= kMaxLives;
}

// The object part, read in full and checked before anything of the round changes.
struct SaveObjects {
  ContinueRecord record;
  // n and m are the round and map object counts as stored. ParseSaveObjects bounds them by the
  // pool sizes before any array here is indexed.
  int32_t n = 0;
  int32_t m = 0;
  RoundObjectFields round[kRoundPoolSize];
  MapObjectFields map[kMapObjectPoolSize];
  ItemFields items[kSaveItemCount];
};

// The largest save: every pool slot of round and map objects in it. A file
// past this size is not read beyond it.
constexpr size_t kLargestSaveSize = kSaveObjectsOffset + kContinueRecordSize + 8 +
                                    24 * static_cast<size_t>(kRoundPoolSize) +
                                    16 * static_cast<size_t>(kMapObjectPoolSize) + kSaveItemBytes;

// Flags must be exactly 0 or 1; any other value rejects the part.
bool IsFlag(int32_t v) { return v == 0 || v == 1; }

// False for a part that is short, has counts beyond the pools, flags other
// than 0 or 1, a continue record out of range or bytes after its end.
bool ParseSaveObjects(LeReader& in, SaveObjects& out) {
  if (!ReadContinue(in, out.record) || !in.ReadI32(out.n) || !in.ReadI32(out.m)) return false;
  // Counts beyond the pools are no save of this game.
  if (out.n < 0 || out.n > kRoundPoolSize || out.m < 0 || out.m > kMapObjectPoolSize) return false;
  // Each round object is six values (24 bytes), checked as it is read: active and shield must be
  // flags, while hp, position and weapon level are taken as they are.
  for (int32_t i = 0; i < out.n; ++i) {
    RoundObjectFields& f = out.round[i];
    if (!(in.ReadI32(f.active) && in.ReadI32(f.hp) && in.ReadI32(f.x) && in.ReadI32(f.y) &&
          in.ReadI32(f.weaponLevel) && in.ReadI32(f.shield)) ||
        !IsFlag(f.active) || !IsFlag(f.shield)) {
      return false;
    }
  }
  // Each map object is four values (16 bytes); only active is checked.
  for (int32_t i = 0; i < out.m; ++i) {
    MapObjectFields& f = out.map[i];
    if (!(in.ReadI32(f.active) && in.ReadI32(f.hp) && in.ReadI32(f.x) && in.ReadI32(f.y)) || !IsFlag(f.active)) {
      return false;
    }
  }
  // All kSaveItemCount item slots are always present, five values each, whatever the counts above
  // are.
  for (ItemFields& f : out.items) {
    if (!(in.ReadI32(f.active) && in.ReadI32(f.x) && in.ReadI32(f.y) && in.ReadI32(f.invulnerable) &&
          in.ReadI32(f.dropItem)) ||
        !IsFlag(f.active)) {
      return false;
    }
  }
  // The part must end exactly at the end of the input, so trailing bytes fail. The continue record
  // is range-checked last, against the current stage count.
  return in.Remaining() == 0 && ContinueInRange(out.record);
}

// Reads all 24 fields in RunStateField order into a local; out changes only when every read
// succeeded. No ranges are checked here.
bool ParseRunState(LeReader& in, RunState& out) {
  RunState state;
  for (int i = 0; i < kRunStateFieldCount; ++i) {
    if (!in.ReadI32(*RunStateField(state, i))) return false;
  }
  out = state;
  return true;
}

// A null file counts as a failed read. A short read also fails, and leaves out partly filled.
bool ReadExactly(std::FILE* file, void* out, size_t size) {
  return file != nullptr && std::fread(out, 1, size, file) == size;
}

bool WriteBuffer(std::string_view path, const LeWriter& out) {
  return plat::WriteFileAtomically(path, out.Data(), out.Size());
}

}  // namespace

// For example, slot 3 gives "Save//Data03.sav". %02d pads a single digit with a zero, and the
// 32-byte buffer bounds the result.
std::string SaveSlotPath(int32_t slot) {
  char path[32];
  std::snprintf(path, sizeof path, "Save//Data%02d.sav", slot);
  return path;
}

bool EnsureSaveFolder() { return plat::MakeFolder(kSaveFolder); }

// Layout: a 32-byte text, a 16-byte title, the version bytes 1 and 0, two mark bytes, eight 16-bit
// UTC time fields and then autoFlag, 72 bytes in all. ParseSaveHeader reads the same order back.
void WriteSaveHeader(LeWriter& out, int32_t autoFlag) {
  out.WriteFixedString(kSaveText, 32);
  out.WriteFixedString(kSaveTitle, 16);
  out.WriteU8(1);
  out.WriteU8(0);
  out.WriteU8('t');
  out.WriteU8(0);
  const plat::CalendarTime now = plat::UtcTime();
  // The time fields go in this order, with dayOfWeek between month and day; each is narrowed to 16
  // bits.
  for (int v : {now.year, now.month, now.dayOfWeek, now.day, now.hour, now.minute, now.second, now.millisecond}) {
    out.WriteU16(static_cast<uint16_t>(v));
  }
  out.WriteI32(autoFlag);
}

void WriteRunState(LeWriter& out, const RunState& state) {
  for (int i = 0; i < kRunStateFieldCount; ++i) out.WriteI32(*RunStateField(state, i));
}

void WriteSaveObjects(LeWriter& out) {
  // The continue record written here is the one in memory, not one built from runState.
  WriteContinue(out, continueRecord);
  // Both counts are clamped to 0..pool size so the loops below stay inside their pools.
  // ReadSaveObjects later requires the same counts from the round it is laid over.
  const int32_t n = roundObjectCount < 0 ? 0 : (roundObjectCount > kRoundPoolSize ? kRoundPoolSize : roundObjectCount);
  const int32_t m =
      mapObjectCount < 0 ? 0 : (mapObjectCount > kMapObjectPoolSize ? kMapObjectPoolSize : mapObjectCount);
  out.WriteI32(n);
  out.WriteI32(m);
  for (int32_t i = 0; i < n; ++i) {
    const GameObject& o = roundPool[i];
    for (int32_t v : {o.active, o.hp, o.x, o.y, o.weaponLevel, o.shield}) out.WriteI32(v);
  }
  for (int32_t i = 0; i < m; ++i) {
    const GameObject& o = mapObjectPool[i];
    for (int32_t v : {o.active, o.hp, o.x, o.y}) out.WriteI32(v);
  }
  for (int32_t i = 0; i < kSaveItemCount; ++i) {
    const GameObject& o = itemPool[i];
    for (int32_t v : {o.active, o.x, o.y, o.invulnerable, o.dropItem}) out.WriteI32(v);
  }
}

// Builds the header, the progress record and the object part in one buffer, then writes the file
// in one call. The result is 1 on success and 0 otherwise.
int32_t WriteSaveFile(std::string_view path, int32_t autoFlag) {
  LeWriter out;
  WriteSaveHeader(out, autoFlag);
  WriteRunState(out, runState);
  WriteSaveObjects(out);
  return WriteBuffer(path, out) ? 1 : 0;
}

// Fills a local and copies it to header only when every field was read, so header may be null to
// test the layout alone. Once a read fails, ok stays false and the remaining reads are skipped.
bool ParseSaveHeader(LeReader& in, SaveHeader* header) {
  SaveHeader h;
  bool ok = in.ReadBytes(h.text, sizeof h.text) && in.ReadBytes(h.title, sizeof h.title) &&
            in.ReadU8(h.version[0]) && in.ReadU8(h.version[1]) && in.ReadU8(h.mark[0]) && in.ReadU8(h.mark[1]);
  for (uint16_t& t : h.time) ok = ok && in.ReadU16(t);
  ok = ok && in.ReadI32(h.autoFlag);
  if (ok && header != nullptr) *header = h;
  return ok;
}

// memchr runs before strcmp because strcmp on a field with no terminator inside it would read past
// the field. The mark bytes and the time are not checked, and only version 1.0 passes.
int32_t CheckSaveHeader(const SaveHeader& header) {
  // The texts count up to their terminator; a field without one is no save file.
  if (std::memchr(header.text, 0, sizeof header.text) == nullptr) return 0;
  if (std::memchr(header.title, 0, sizeof header.title) == nullptr) return 0;
  if (std::strcmp(header.text, kSaveText) != 0 || std::strcmp(header.title, kSaveTitle) != 0) return 0;
  return header.version[0] == 1 && header.version[1] == 0 ? 1 : 0;
}

// Reads the fixed header size from the file's current position. When parsing succeeds, header is
// filled even if the check then returns 0.
int32_t ReadSaveHeader(std::FILE* file, SaveHeader* header) {
  uint8_t bytes[kSaveHeaderSize];
  if (!ReadExactly(file, bytes, sizeof bytes)) return 0;
  LeReader in(bytes, sizeof bytes);
  SaveHeader h;
  if (!ParseSaveHeader(in, &h)) return 0;
  if (header != nullptr) *header = h;
  return CheckSaveHeader(h);
}

// Reads the 96 bytes at the file's current position, which follow the header when this runs after
// ReadSaveHeader. Unlike CheckSaveFile, it checks no ranges.
int32_t ReadRunState(std::FILE* file, RunState* out) {
  uint8_t bytes[kRunStateSize];
  if (!ReadExactly(file, bytes, sizeof bytes)) return 0;
  LeReader in(bytes, sizeof bytes);
  RunState state;
  if (!ParseRunState(in, state)) return 0;
  if (out != nullptr) *out = state;
  return 1;
}

int32_t ReadSaveSummary(std::string_view path, SaveHeader* header, RunState* state) {
  std::FILE* file = plat::OpenFile(path, "rb");
  if (file == nullptr) return 0;
  // The progress record is read only after a header that passes the check, so on failure state may
  // be untouched while header is filled. The file is closed either way.
  const int32_t ok = ReadSaveHeader(file, header) != 0 && ReadRunState(file, state) != 0 ? 1 : 0;
  std::fclose(file);
  return ok;
}

int32_t ReadSaveObjects(LeReader& in) {
  // The whole part is parsed into a heap copy first and then checked against the counts of the
  // loaded round. Only after both does anything overwrite continueRecord and the pools, so a
  // failing file changes nothing.
  const auto objects = std::make_unique<SaveObjects>();
  if (!ParseSaveObjects(in, *objects)) return 0;
  // The part belongs to a round with these counts; laid over another it would
  // move the wrong objects.
  if (objects->n != roundObjectCount || objects->m != mapObjectCount) return 0;
  continueRecord = objects->record;
  // Only the saved fields are overwritten. Every other field of each object keeps what the round
  // load gave it.
  for (int32_t i = 0; i < objects->n; ++i) {
    GameObject& o = roundPool[i];
    const RoundObjectFields& f = objects->round[i];
    o.active = f.active;
    o.hp = f.hp;
    o.x = f.x;
    o.y = f.y;
    o.weaponLevel = f.weaponLevel;
    o.shield = f.shield;
  }
  for (int32_t i = 0; i < objects->m; ++i) {
    GameObject& o = mapObjectPool[i];
    const MapObjectFields& f = objects->map[i];
    o.active = f.active;
    o.hp = f.hp;
    o.x = f.x;
    o.y = f.y;
  }
  for (int32_t i = 0; i < kSaveItemCount; ++i) {
    GameObject& o = itemPool[i];
    const ItemFields& f = objects->items[i];
    o.active = f.active;
    o.x = f.x;
    o.y = f.y;
    o.invulnerable = f.invulnerable;
    o.dropItem = f.dropItem;
  }
  return 1;
}

// Checks the record against the running game: the same stage count and a round that exists;
// maxStage and maxRound within the stage count and that stage's round count; lives, coins, keys
// and each stock in range; and an item total that matches the stocks. For example, stocks 2, 0, 9
// and 1 need an itemTotal of 12.
bool RunStateInRange(const RunState& s, RoundShape* shape) {
  RoundShape found;
  if (s.stageCount != runState.stageCount || !RoundExists(s.stage, s.round, &found)) return false;
  if (s.maxStage < 0 || s.maxStage > s.stageCount || s.maxRound < 0 || s.maxRound > found.roundCount) return false;
  if (s.lives < 0 || s.lives > kMaxLives || s.coins < 0 || s.coins > kMaxCoins) return false;
  if (s.keyA < 0 || s.keyB < 0 || s.keyC < 0 || s.doorKeys < 0) return false;
  int32_t total = 0;
  for (const int32_t stock : s.itemStock) {
    if (stock < 0 || stock > kMaxStock) return false;
    total += stock;
  }
  if (s.itemTotal != total) return false;
  if (shape != nullptr) *shape = found;
  return true;
}

// Returns kNone when the file cannot be read or its header is not a save header. Returns kBroken
// for a file over the size limit (checked before the header), a bad progress record, or an object
// part that does not fit, and kGood otherwise. header and state are written only for kGood.
SaveFileState CheckSaveFile(std::string_view path, SaveHeader* header, RunState* state) {
  std::string bytes;
  plat::FileFault fault = plat::FileFault::kNone;
  if (!plat::ReadWholeFile(path, bytes, kLargestSaveSize, &fault)) {
    return fault == plat::FileFault::kTooLarge ? SaveFileState::kBroken : SaveFileState::kNone;
  }
  LeReader in(bytes);
  SaveHeader h;
  if (!ParseSaveHeader(in, &h) || CheckSaveHeader(h) == 0) return SaveFileState::kNone;
  RunState s;
  RoundShape shape;
  if (!ParseRunState(in, s) || !RunStateInRange(s, &shape)) return SaveFileState::kBroken;
  const auto objects = std::make_unique<SaveObjects>();
  // The counts are compared with the shape read from the round data, not with the round currently
  // loaded, so a file can be checked while another round runs.
  if (!ParseSaveObjects(in, *objects) || objects->n != shape.roundObjects || objects->m != shape.mapObjects) {
    return SaveFileState::kBroken;
  }
  if (header != nullptr) *header = h;
  if (state != nullptr) *state = s;
  return SaveFileState::kGood;
}

// Seeks past the header and the progress record without reading them. Any failure notes a load
// error with the path.
int32_t ReadSaveObjectsFile(std::string_view path) {
  std::string bytes;
  plat::FileFault fault = plat::FileFault::kNone;
  if (!plat::ReadWholeFile(path, bytes, kLargestSaveSize, &fault)) {
    NoteLoadError(path, plat::DescribeFileFault(fault));
    return 0;
  }
  LeReader in(bytes);
  if (in.Seek(kSaveObjectsOffset) && ReadSaveObjects(in) != 0) return 1;
  NoteLoadError(path, "its round objects are cut short or do not fit");
  return 0;
}

namespace {
// The last write of the continue record did not reach the file: the record in
// memory is the one to continue from.
bool continueWriteFailed = false;
}  // namespace

// Clears both the record and the failure flag, so the next read goes to the file again.
void ResetContinueRecord() {
  continueRecord = ContinueRecord{};
  continueWriteFailed = false;
}

// Starts the record from zero and fills in only stage and round from runState, leaving every other
// field 0. When the file write fails, the flag makes ReadContinueRecord use this in-memory copy
// instead.
int32_t WriteContinueRecord() {
  continueRecord = ContinueRecord{};
  continueRecord.stage = runState.stage;
  continueRecord.round = runState.round;
  LeWriter out;
  WriteContinue(out, continueRecord);
  continueWriteFailed = !WriteBuffer(kContinueRecordPath, out);
  return continueWriteFailed ? 0 : 1;
}

// Starts from the in-memory record and reads the file only when the last write reached it. A file
// that cannot be read or is short gives 0 and changes nothing.
int32_t ReadContinueRecord() {
  ContinueRecord record = continueRecord;
  if (!continueWriteFailed) {
    std::string bytes;
    if (!plat::ReadWholeFile(kContinueRecordPath, bytes, kContinueRecordSize)) return 0;
    LeReader in(bytes);
    if (!ReadContinue(in, record)) return 0;
  }
  // An edited record must not take the run out of the game's ranges.
  if (!ContinueInRange(record)) return 0;
  // The record is applied only after the range check: stage, round, keys and lives go to runState,
  // and weapon level and HP go to slot 0 of the round pool.
  runState.stage = record.stage;
  runState.round = record.round;
  roundPool[0].weaponLevel = record.weaponLevel;
  roundPool[0].hp = record.hp;
  runState.keyA = record.keyA;
  runState.keyB = record.keyB;
  runState.keyC = record.keyC;
  runState.doorKeys = record.doorKeys;
  runState.lives = record.lives;
  return 1;
}
