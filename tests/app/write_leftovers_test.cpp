// Start-up clears what atomic writes cut short by a kill left behind in the
// folders the game writes to, and nothing else.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headless_game.h"
#include "startup_tree.h"

namespace fs = std::filesystem;

namespace {

class WriteLeftoversTest : public headless_game::HeadlessGameTest {
 protected:
  void WriteTree() override {
    startup_tree::WriteAll();
    std::ofstream("Data/Ini/Pelumia.ini") << "[EXEC]\nfullmode 0\n";
    fs::create_directory("Save");
    std::ofstream("Save/Data01.sav") << "a save";
    for (const char* path : leftovers) std::ofstream(path) << "cut short";
    for (const char* path : staying) std::ofstream(path) << "kept";
  }

  const std::vector<const char*> leftovers = {".pelumia-write-Ab3xZ9", "Save/.pelumia-write-0q9W1e",
                                              "Save/.pelumia-write-ZZZZZZ"};
  // Look-alikes, and a leftover in a folder the game only reads.
  const std::vector<const char*> staying = {".pelumia-write-abc12", "Save/.pelumia-write-abc1234",
                                            "Save/pelumia-write-abc123", "Data/.pelumia-write-abc123"};
};

TEST_F(WriteLeftoversTest, StartUpRemovesThemFromTheGameAndSaveFolders) {
  for (const char* path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
  for (const char* path : staying) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::exists("Save/Data01.sav"));
  EXPECT_TRUE(fs::exists("game.cfg"));  // written again by start-up
}

}  // namespace
