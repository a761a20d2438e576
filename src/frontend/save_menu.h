// The save/load menu: lists the save slots of the "Save" folder with their
// date, stage and round and lets the player pick one. In save mode (the round's
// save request) it lists slots 1 to 10 and returns the path to write; in load
// mode (the main menu) it lists slots 0 (the automatic save) to 10 and takes
// the chosen save's run state over. It writes no save file itself.
#pragma once
#include <cstdint>
#include <string>

#include "round/run_state.h"
#include "round/save_files.h"

constexpr int32_t kSaveSlotCount = 11;  // slot 0 the automatic save, 1..10 the player's

// One listed slot: its header, its run state and its file name (empty when
// the slot holds no valid save); broken when the slot holds a save that
// cannot be loaded (the row says so, and Load does nothing on it).
struct SaveSlotEntry {
  SaveHeader header;
  RunState runState;
  char fileName[kSavePathSize] = {};
  int32_t broken = 0;
};

// 7 (save mode: savePath holds the path to write), 8 (load mode: a save was
// taken over), 27 (cancelled), 9 (quit message), 26 (load failure).
int32_t FileMenuScene(int32_t loadMode);

// Reads the header and the run state of "Data%02d.sav" for slots 0..count-1
// into entries, from the folder `directory` (the working folder when null or
// empty). A slot whose file is missing, short or not a save gets an empty file
// name; one whose save is broken (CheckSaveFile) gets an empty name and the
// broken mark.
void ScanSaveSlots(const char* directory, SaveSlotEntry* entries, int32_t count);

// The folder of the program file, without a trailing separator; ".." when it
// cannot be found.
std::string GetExeDirectory();
