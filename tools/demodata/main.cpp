// demodata: writes the synthetic data tree the game plays on.
//   demodata <folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include "demo.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demodata <folder>\n");
    return 2;
  }
  const std::string root = argv[1];
  std::error_code error;
  std::filesystem::create_directories(root, error);
  if (error) {
    std::fprintf(stderr, "demodata: cannot create %s: %s\n", root.c_str(), error.message().c_str());
    return 1;
  }
  const bool ok = WriteDemoCore(root) && WriteDemoAudio(root);
  if (!ok) return 1;
  std::printf("demo data written to %s\n", root.c_str());
  return 0;
}
