// Fuzzes the save-file readers: the input is taken as a whole save file. The
// header check, the run state and the object part must each either load or
// refuse without reading outside the input; a refused object part must leave
// the round as it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "datafiles/le_reader.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "round/save_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LeReader header(data, size);
  SaveHeader parsed;
  if (ParseSaveHeader(header, &parsed)) (void)CheckSaveHeader(parsed);

  if (size < kSaveObjectsOffset) return 0;
  LeReader objects(data + kSaveObjectsOffset, size - kSaveObjectsOffset);
  // Resetting every pool costs more than reading a save, so the pools are reset
  // only after a load changed them: a refused load leaves them as they were.
  static bool poolsChanged = true;
  if (poolsChanged) ResetAllRoundPools();
  const RunState before = runState;
  const int32_t countsBefore[2] = {roundObjectCount, mapObjectCount};
  const int32_t loaded = ReadSaveObjects(objects);
  if (loaded == 0 && (std::memcmp(&before, &runState, sizeof before) != 0 ||
                      roundObjectCount != countsBefore[0] || mapObjectCount != countsBefore[1])) {
    std::abort();
  }
  poolsChanged = loaded != 0;
  return 0;
}
