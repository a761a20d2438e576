// Writes the seed corpus of the save-file fuzz target: a fresh run's save and
// one from a later stage, through the game's own writer.
#include <filesystem>
#include <fstream>
#include <string>

#include "datafiles/le_writer.h"
#include "round/pools.h"
#include "round/round_state.h"
#include "round/run_state.h"
#include "round/save_files.h"

namespace {

void WriteSeed(const std::filesystem::path& path, int32_t autoFlag) {
  LeWriter out;
  WriteSaveHeader(out, autoFlag);
  WriteRunState(out, runState);
  WriteSaveObjects(out);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.Data()), static_cast<std::streamsize>(out.Size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  ResetProgramState();
  ResetAllRoundPools();
  WriteSeed(dir / "fresh.sav", 0);
  runState.stage = 4;
  runState.round = 2;
  runState.lives = 5;
  WriteSeed(dir / "later.sav", 1);
  return 0;
}
