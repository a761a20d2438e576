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
  ResetAllRoundPools();
  const RunState before = runState;
  const int32_t loaded = ReadSaveObjects(objects);
  if (loaded == 0 && std::memcmp(&before, &runState, sizeof before) != 0) std::abort();
  return 0;
}
