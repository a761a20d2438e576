// Save files ("Save//Data%02d.sav", 00 the automatic one) and the continue
// record ("SAVE//Auto.sav"). Every value is a little-endian int32 written and
// read field by field; files are written to a temporary file and renamed into
// place, and a file that is short or does not fit the pools is refused.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "datafiles/le_reader.h"
#include "datafiles/le_writer.h"
#include "round/run_state.h"

// The 72-byte header of a save file.
struct SaveHeader {
  char text[32] = {};      // "Game Save File"
  char title[16] = {};     // "PELUMIA"
  uint8_t version[2] = {};  // 1, 0
  uint8_t mark[2] = {};     // 't', 0
  uint16_t time[8] = {};    // UTC: year, month, day of week, day, hour, minute, second, ms
  int32_t autoFlag = 0;     // 1 for the automatic save
};
constexpr size_t kSaveHeaderSize = 72;
constexpr size_t kContinueRecordSize = 36;
constexpr size_t kSaveObjectsOffset = 168;  // header + RunState
constexpr size_t kSaveItemBytes = 600;      // 30 items x 5 int32

// Nine int32, also the whole of "SAVE//Auto.sav".
struct ContinueRecord {
  int32_t stage = 1;
  int32_t round = 1;
  int32_t weaponLevel = 0;
  int32_t hp = 300;
  int32_t keyA = 0;
  int32_t keyB = 0;
  int32_t keyC = 0;
  int32_t doorKeys = 0;
  int32_t lives = 3;
};
extern ContinueRecord continueRecord;

constexpr const char* kAutoSavePath = "Save//Data00.sav";
constexpr const char* kContinueRecordPath = "SAVE//Auto.sav";
constexpr const char* kSaveFolder = "Save";

constexpr int32_t kSavePathSize = 260;
// The save chosen in the save menu ("Save//Data%02d.sav"): the file to write
// after the menu returned 7, the file being loaded after an 8.
extern char savePath[kSavePathSize];

// "Save//Data%02d.sav" for slot (0 the automatic save, 1..10 the player's).
std::string SaveSlotPath(int32_t slot);
// Creates the save folder; true when it exists afterwards.
bool EnsureSaveFolder();

// Writes header (now, autoFlag), runState and the object part of the current
// round. 1 when everything was written and the file renamed into place.
int32_t WriteSaveFile(std::string_view path, int32_t autoFlag);
// Append the parts to a byte buffer (little-endian).
void WriteSaveHeader(LeWriter& out, int32_t autoFlag);
void WriteRunState(LeWriter& out, const RunState& state);
void WriteSaveObjects(LeWriter& out);
// The header from 72 bytes; false on a short read.
bool ParseSaveHeader(LeReader& in, SaveHeader* header);

// Reads 72 bytes into header: 1 when read and CheckSaveHeader passes.
int32_t ReadSaveHeader(std::FILE* file, SaveHeader* header);
int32_t CheckSaveHeader(const SaveHeader& header);
// Reads 96 bytes into out: 1 when read (out is untouched otherwise).
int32_t ReadRunState(std::FILE* file, RunState* out);
// Header and RunState of the file at path: 1 when both were read and the header
// passes (nothing else is checked; see CheckSaveFile).
int32_t ReadSaveSummary(std::string_view path, SaveHeader* header, RunState* state);
// Lays the object part of the file at path over the current round. 1 on
// success; 0, with nothing changed, on a part that is short, garbled (counts
// beyond the pools, flags other than 0 or 1, a continue record out of range,
// bytes after its end) or made for a round with other object counts.
int32_t ReadSaveObjectsFile(std::string_view path);
// The object part (starting with the continue record) from in: 1 or 0 as above.
int32_t ReadSaveObjects(LeReader& in);

// What the save/load menu makes of a slot's file.
enum class SaveFileState : int32_t {
  kNone = 0,    // missing, shorter than a header, or not a save file: an empty slot
  kBroken = 1,  // a save that cannot be loaded into this game
  kGood = 2,
};
// Checks the whole file at path before anything of it is used. Broken: the
// run state is cut short or out of the game's ranges (the stage count other
// than the game's; stage outside 1..the stage count, at most 7; round outside
// 1..the stage's round count or without its round section; maxStage or
// maxRound beyond those; lives outside 0..5; coins outside 0..99; negative
// keys; stocks outside 0..9; an item total other than the sum of the stocks),
// or the object part is garbled or its counts differ from the round's. Only a
// good file fills header and state.
SaveFileState CheckSaveFile(std::string_view path, SaveHeader* header, RunState* state);

// continueRecord = (stage, round, 0, 300, 0, 0, 0, 0, 3), written to
// "SAVE//Auto.sav". 0 when the file could not be written: the record in memory
// then stands for it.
int32_t WriteContinueRecord();
// The record as a program starts: empty, and the file the one to read.
void ResetContinueRecord();
// Reads "SAVE//Auto.sav" (after a failed write: takes the record in memory):
// stage, round, the player's weaponLevel and hp, the keys, door keys and lives
// take its values; 1, else 0 and nothing changes. A record whose stage and
// round name no round of the game, or whose values are out of range, is refused.
int32_t ReadContinueRecord();
