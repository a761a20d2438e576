// demodata: writes the synthetic data tree the game plays on.
//   demodata <folder>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "demo.h"

namespace {

struct DemoPart {
  const char* name;
  int order;
  DemoWriter writer;
};

// A function-local static is built on first use, so registrations from other files' static
// initialisers work before main starts, whatever the initialisation order.
std::vector<DemoPart>& Parts() {
  static std::vector<DemoPart> parts;
  return parts;
}

}  // namespace

bool RegisterDemoPart(const char* name, int order, DemoWriter writer) {
  Parts().push_back({name, order, writer});
  // Returns true only so that callers can store the call in a static bool and have it run at
  // start-up.
  return true;
}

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
  // Sorts a copy; stable_sort keeps registration order among parts with the same order number.
  std::vector<DemoPart> parts = Parts();
  std::stable_sort(parts.begin(), parts.end(),
                   [](const DemoPart& a, const DemoPart& b) { return a.order < b.order; });
  for (const DemoPart& part : parts) {
    // The first failing part stops the run with exit code 1, while a usage error returns 2.
    if (!part.writer(root)) {
      std::fprintf(stderr, "demodata: the %s part failed\n", part.name);
      return 1;
    }
  }
  std::printf("demo data written to %s\n", root.c_str());
  return 0;
}
