// Fuzzes the INI reader: the input is written to a temporary file, opened the
// way the game opens its INI files (stream mode), and every getter is called
// on the sections and words found in it, plus names that are missing.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/ini_file.h"

namespace {

std::string tempPath;

void RemoveTempFile() {
  if (!tempPath.empty()) ::unlink(tempPath.c_str());
}

bool WriteInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(tempPath.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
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
  char pattern[] = "/tmp/pelumia-ini-fuzz-XXXXXX";
  int fd = ::mkstemp(pattern);
  if (fd < 0) std::abort();
  ::close(fd);
  tempPath = pattern;
  std::atexit(RemoveTempFile);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!WriteInput(data, size)) return 0;
  std::vector<std::string> sections;
  std::vector<std::string> keys;
  CollectNames(data, size, sections, keys);

  IniFile ini;
  if (ini.Open(tempPath) != 1) return 0;
  // Exactly-sized heap buffers, so a write past the end is caught.
  auto* text = static_cast<char*>(std::malloc(IniFile::kStringSize));
  for (const std::string& section : sections) {
    for (const std::string& key : keys) {
      const bool has = ini.HasKey(section, key);
      int value = 0;
      int pair[2] = {-5, -5};
      int quad[4] = {0, 0, 0, 0};
      const int gotInt = ini.GetInt(section, key, &value);
      Check(has || gotInt == 0);  // a value is never read for a key that is not there
      const int gotPair = ini.GetInt2(section, key, pair);
      if (!has && ini.FindSection(section) == 1) {
        Check(gotPair == 1 && pair[0] == -5 && pair[1] == -5);  // missing key: untouched
      }
      ini.GetInt4(section, key, quad);
      std::memcpy(text, "sentinel", 9);
      if (ini.GetString(section, key, text) == 1) {
        Check(std::memchr(text, '\0', IniFile::kStringSize) != nullptr);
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
