// Fuzzes the INI reader: the input is written to a file, opened the way the
// game opens its INI files (stream mode), and every getter is called on the
// sections and words found in it, plus names that are missing.
//
// The file is an anonymous in-memory file reached through /proc/self/fd: a
// file on disk, truncated and rewritten for every input, made the disk the
// bottleneck of this target.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "core/tracked_memory.h"

namespace {

int inputFile = -1;
std::string inputPath;

bool WriteInput(const uint8_t* data, size_t size) {
  if (::ftruncate(inputFile, 0) != 0) return false;
  size_t written = 0;
  while (written < size) {
    const ssize_t n = ::pwrite(inputFile, data + written, size - written, static_cast<off_t>(written));
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// Section names: the text between "[" and "]" on one line, blanks dropped.
// Keys: words at the start of a line or after a blank or tab.
void CollectNames(const uint8_t* data, size_t size, std::vector<std::string>& sections,
                  std::vector<std::string>& keys) {
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '[' && sections.size() < 3) {
      std::string name;
      for (size_t j = i + 1; j < size && data[j] != ']' && data[j] != '\n' && name.size() < 70; ++j) {
        if (data[j] != ' ' && data[j] != '\t') name += static_cast<char>(data[j]);
      }
      sections.push_back(name);
    }
    bool wordStart = i == 0 || data[i - 1] == ' ' || data[i - 1] == '\t' || data[i - 1] == '\n';
    if (wordStart && keys.size() < 4 && std::strchr(" \t\r\n=;[", data[i]) == nullptr) {
      std::string word;
      for (size_t j = i; j < size && std::strchr(" \t\r\n=;[", data[j]) == nullptr && word.size() < 70; ++j) {
        word += static_cast<char>(data[j]);
      }
      keys.push_back(word);
    }
  }
  sections.push_back("");
  sections.push_back("NoSuchSection");
  keys.push_back("nosuchkey");
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  inputFile = ::memfd_create("pelumia-ini-fuzz", 0);
  if (inputFile < 0) std::abort();
  inputPath = "/proc/self/fd/" + std::to_string(inputFile);
  KeepMemoryReportInMemory(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!WriteInput(data, size)) return 0;
  std::vector<std::string> sections;
  std::vector<std::string> keys;
  CollectNames(data, size, sections, keys);

  // The game reads some INI files from the stream and others from a copy in
  // memory: odd sizes take the copy.
  IniFile ini;
  if (ini.Open(inputPath, size % 2 != 0 ? IniFile::kModeMemory : IniFile::kModeStream) != 1) return 0;
  // Exactly-sized heap buffers, so a write past the end is caught.
  auto* text = static_cast<char*>(std::malloc(IniFile::kStringSize));
  // Each pair of names gets one value getter, taken in turn: over a run each
  // getter meets every kind of name, at a third of the lookups of calling them
  // all.
  size_t pairs = 0;
  for (const std::string& section : sections) {
    for (const std::string& key : keys) {
      switch (pairs++ % 4) {
        case 0: {
          int value = 0;
          const int gotInt = ini.GetInt(section, key, &value);
          Check(gotInt == 0 || ini.HasKey(section, key));  // a value is never read for a key that is not there
          break;
        }
        case 1: {
          int pair[2] = {-5, -5};
          const int gotPair = ini.GetInt2(section, key, pair);
          if (!ini.HasKey(section, key) && ini.FindSection(section) == 1) {
            Check(gotPair == 1 && pair[0] == -5 && pair[1] == -5);  // missing key: untouched
          }
          break;
        }
        case 2: {
          int quad[4] = {0, 0, 0, 0};
          ini.GetInt4(section, key, quad);
          break;
        }
        default:
          std::memcpy(text, "sentinel", 9);
          if (ini.GetString(section, key, text) == 1) {
            Check(std::memchr(text, '\0', IniFile::kStringSize) != nullptr);
          }
          break;
      }
    }
  }
  // Raw reads from odd positions.
  int value = 0;
  ini.Seek(static_cast<int32_t>(size / 2), 0);
  ini.ReadInt(&value);
  ini.SkipLine();
  ini.Seek(-1, 2);
  ini.ReadInt(&value);
  std::free(text);
  return 0;
}
