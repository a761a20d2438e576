// Runs a test inside a fresh temporary folder: creates it, makes it the working
// directory (the file resolver works relative to it) and removes it afterwards.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class ScopedTempDir {
 public:
  ScopedTempDir() {
    previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "pelumia-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot create a temporary folder";
      return;
    }
    path = pattern;
    std::filesystem::current_path(path);
  }
  ~ScopedTempDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path previous;
  std::filesystem::path path;
};
