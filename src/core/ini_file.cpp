#include "core/ini_file.h"

#include <cstring>
#include <limits>
#include <string>

#include "core/load_error.h"
#include "core/tracked_memory.h"
#include "platform/files.h"

namespace {

bool IsBlank(int c) { return c == ' ' || c == '\t'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Reads one character of a stream the way a text-mode read would see it: a
// carriage return right before a line feed is dropped. Adds the bytes taken
// to *consumed. -1 at the end.
int ReadTextChar(std::FILE* file, int32_t* consumed) {
  int c = getc_unlocked(file);
  if (c == EOF) return -1;
  ++*consumed;
  if (c == '\r') {
    int next = getc_unlocked(file);
    if (next == '\n') {
      ++*consumed;
      return '\n';
    }
    if (next != EOF) std::ungetc(next, file);
  }
  return c;
}

// Converts collected number text: one optional leading sign, then digits up to
// the first character that does not fit. False outside the 32-bit range.
bool ConvertNumber(const char* text, size_t size, int* out) {
  size_t i = 0;
  bool negative = false;
  if (i < size && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int64_t value = 0;
  for (; i < size && IsDigit(static_cast<unsigned char>(text[i])); ++i) value = value * 10 + (text[i] - '0');
  if (negative) value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return false;
  *out = static_cast<int>(value);
  return true;
}

}  // namespace

IniFile::IniFile()
    : readChar(&IniFile::ReadCharNone),
      fileName{},
      currentSection{},
      file(nullptr),
      memoryCopy(nullptr),
      length(0),
      position(0),
      sectionStart(0) {}

IniFile::~IniFile() { Close(); }

int IniFile::Open(std::string_view path, int mode) {
  Close();
  size_t n = path.size() < sizeof(fileName) - 1 ? path.size() : sizeof(fileName) - 1;
  std::memcpy(fileName, path.data(), n);
  fileName[n] = '\0';
  currentSection[0] = '\0';
  position = 0;
  sectionStart = 0;
  file = plat::OpenFile(path, "rb");
  if (file == nullptr) {
    NoteLoadError(path, "cannot be opened");
    return 0;
  }
  int result = LoadContents(mode);
  if (mode != kModeStream || result == 0) {
    std::fclose(file);
    file = nullptr;
  }
  if (result == 0) {
    Close();
    NoteLoadError(path, "cannot be read");
  }
  return result;
}

int IniFile::OpenMemory(const void* data, size_t size) {
  Close();
  fileName[0] = '\0';
  currentSection[0] = '\0';
  position = 0;
  sectionStart = 0;
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return 0;
  char* copy = static_cast<char*>(TrackedAlloc(size));
  if (copy == nullptr) return 0;
  const char* bytes = static_cast<const char*>(data);
  size_t count = 0;
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n') continue;
    copy[count++] = bytes[i];
  }
  memoryCopy = copy;
  length = static_cast<int32_t>(count);
  readChar = &IniFile::ReadCharMemory;
  return 1;
}

int IniFile::LoadContents(int mode) {
  if (file == nullptr) return 0;
  // Count the characters as a text-mode read sees them.
  int64_t count = 0;
  int32_t consumed = 0;
  std::rewind(file);
  while (ReadTextChar(file, &consumed) != -1) {
    ++count;
    if (consumed > std::numeric_limits<int32_t>::max() - 2) return 0;  // too large to address
  }
  length = static_cast<int32_t>(count);
  std::rewind(file);
  position = 0;

  if (mode == kModeStream) {
    readChar = &IniFile::ReadCharFile;
    return 1;
  }
  if (mode == kModeMemory) {
    readChar = &IniFile::ReadCharNone;
    char* copy = static_cast<char*>(TrackedAlloc(static_cast<size_t>(length)));
    if (copy == nullptr) return 0;
    int32_t arrived = 0;
    int32_t ignored = 0;
    while (arrived < length) {
      int c = ReadTextChar(file, &ignored);
      if (c == -1) break;
      copy[arrived++] = static_cast<char>(c);
    }
    if (arrived != length) {
      TrackedFree(copy);
      return 0;
    }
    memoryCopy = copy;
    readChar = &IniFile::ReadCharMemory;
    return 1;
  }
  readChar = &IniFile::ReadCharNone;
  return 1;
}

void IniFile::Close() {
  if (file != nullptr) {
    std::fclose(file);
    file = nullptr;
  }
  if (memoryCopy != nullptr) {
    TrackedFree(memoryCopy);
    memoryCopy = nullptr;
  }
  readChar = &IniFile::ReadCharNone;
}

int IniFile::ReadCharFile() {
  if (file == nullptr) return -1;
  return ReadTextChar(file, &position);
}

int IniFile::ReadCharMemory() {
  if (memoryCopy == nullptr || position < 0 || position >= length) return -1;
  return static_cast<unsigned char>(memoryCopy[position++]);
}

int IniFile::ReadCharNone() { return -1; }

int IniFile::Seek(int32_t offset, int origin) {
  if (origin < 0 || origin > 2) return -1;
  if (file != nullptr && readChar == &IniFile::ReadCharFile) {
    static constexpr int kWhence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    int result = std::fseek(file, offset, kWhence[origin]);
    long now = std::ftell(file);
    position = (now < 0 || now > std::numeric_limits<int32_t>::max()) ? -1 : static_cast<int32_t>(now);
    return result;
  }
  if (memoryCopy != nullptr) {
    int64_t base = origin == 0 ? 0 : origin == 1 ? position : length;
    int64_t index = base + offset;
    if (index < 0 || index > length) {
      position = -1;
      return -1;
    }
    position = static_cast<int32_t>(index);
    return 0;
  }
  return -1;
}

int IniFile::SkipLine() {
  for (;;) {
    int c = ReadChar();
    if (c == -1) return 0;
    if (c == '\n') return 1;
  }
}

int IniFile::FindSection(std::string_view name) {
  if (name.size() > static_cast<size_t>(kMaxNameLength)) return 0;
  if (name == std::string_view(currentSection)) return 1;
  if (Seek(0, 0) != 0) return 0;
  for (;;) {
    int c = ReadChar();
    if (c == -1) return 0;
    if (c == ';') {
      if (!SkipLine()) return 0;
      continue;
    }
    if (c != '[') continue;

    char header[kMaxNameLength + 1];
    size_t size = 0;
    bool tooLong = false;
    bool closed = false;
    for (;;) {
      c = ReadChar();
      if (c == -1) return 0;
      if (c == '\n') break;  // no "]" on this line: not a header
      if (c == ';') {        // a comment inside the brackets spoils the header
        if (!SkipLine()) return 0;
        break;
      }
      if (c == ']') {
        closed = true;
        break;
      }
      if (IsBlank(c)) continue;
      if (size < static_cast<size_t>(kMaxNameLength)) {
        header[size++] = static_cast<char>(c);
      } else {
        tooLong = true;
      }
    }
    if (!closed || tooLong || std::string_view(header, size) != name) continue;

    std::memcpy(currentSection, header, size);
    currentSection[size] = '\0';
    SkipLine();  // the header may be the last line; the section is then empty
    sectionStart = position;
    return 1;
  }
}

int IniFile::FindKey(std::string_view key) {
  if (key.empty() || key.size() > static_cast<size_t>(kMaxNameLength)) return 0;
  if (Seek(sectionStart, 0) != 0) return 0;
  bool wordStart = true;
  for (;;) {
    int c = ReadChar();
    if (c == -1 || c == '[') return 0;
    if (IsBlank(c) || c == '\n') {
      wordStart = true;
      continue;
    }
    if (c == ';') {
      if (!SkipLine()) return 0;
      wordStart = true;
      continue;
    }
    if (c == '=') {
      wordStart = false;
      continue;
    }
    // A word: compare it with the key as it goes, up to its delimiter.
    bool candidate = wordStart;
    size_t matched = 0;
    for (;;) {
      if (candidate) {
        if (matched < key.size() && static_cast<unsigned char>(key[matched]) == c) {
          ++matched;
        } else {
          candidate = false;
        }
      }
      c = ReadChar();
      if (c == -1 || IsBlank(c) || c == '\n' || c == '=' || c == ';' || c == '[') break;
    }
    if (candidate && matched == key.size() && (IsBlank(c) || c == '=')) return 1;
    // Handle the delimiter the way the outer loop would.
    if (c == -1 || c == '[') return 0;
    if (c == ';') {
      if (!SkipLine()) return 0;
      wordStart = true;
    } else {
      wordStart = c != '=';
    }
  }
}

int IniFile::ReadInt(int* out) {
  char text[kMaxNumberLength];
  size_t size = 0;
  bool tooLong = false;
  bool digitSeen = false;
  for (;;) {
    int c = ReadChar();
    if (c == -1) {
      if (!digitSeen) return 0;
      break;  // digits that run up to the end of the file still count
    }
    if (IsDigit(c) || c == '+' || c == '-') {
      if (IsDigit(c)) digitSeen = true;
      if (size < sizeof(text)) {
        text[size++] = static_cast<char>(c);
      } else {
        tooLong = true;
      }
      continue;
    }
    if (IsBlank(c)) {
      if (digitSeen) break;
      continue;
    }
    if (c == '\n' || c == ',' || c == ';' || c == '[') {
      if (digitSeen) break;
      return 0;
    }
    // Anything else ("=", letters, ".") is passed over.
  }
  if (tooLong) return 0;
  int value = 0;
  if (!ConvertNumber(text, size, &value)) return 0;
  *out = value;
  return 1;
}

int IniFile::GetKeyInt(std::string_view key, int* out) {
  if (!FindKey(key)) return 0;
  return ReadInt(out);
}

int IniFile::GetKeyInt2(std::string_view key, int out[2]) {
  if (!FindKey(key)) return 1;
  for (int i = 0; i < 2; ++i) {
    if (!ReadInt(&out[i])) return 0;
  }
  return 1;
}

int IniFile::GetKeyInt4(std::string_view key, int out[4]) {
  if (!FindKey(key)) return 1;
  for (int i = 0; i < 4; ++i) {
    if (!ReadInt(&out[i])) return 0;
  }
  return 1;
}

int IniFile::GetKeyString(std::string_view key, char* out) {
  if (!FindKey(key)) return 1;
  return ReadString(out) == 0 ? 0 : 1;
}

int IniFile::ReadString(char* out) {
  for (;;) {
    int c = ReadChar();
    if (c == -1) return -1;
    if (c == '\n' || c == ',' || c == '[') return 0;
    if (c == '"' || c == ';') break;
  }
  size_t size = 0;
  for (;;) {
    int c = ReadChar();
    if (c == -1 || c == '"' || c == ';') break;
    if (size < static_cast<size_t>(kMaxStringLength)) out[size++] = static_cast<char>(c);
  }
  out[size] = '\0';
  return 1;
}

int IniFile::GetInt(std::string_view section, std::string_view key, int* out) {
  if (!IsOpen() || !FindSection(section)) return 0;
  return GetKeyInt(key, out);
}

int IniFile::GetInt2(std::string_view section, std::string_view key, int out[2]) {
  if (!IsOpen() || !FindSection(section)) return 0;
  return GetKeyInt2(key, out);
}

int IniFile::GetInt4(std::string_view section, std::string_view key, int out[4]) {
  if (!IsOpen() || !FindSection(section)) return 0;
  return GetKeyInt4(key, out);
}

int IniFile::GetString(std::string_view section, std::string_view key, char* out) {
  if (!IsOpen() || !FindSection(section)) return 0;
  return GetKeyString(key, out);
}

bool IniFile::HasKey(std::string_view section, std::string_view key) {
  return IsOpen() && FindSection(section) != 0 && FindKey(key) != 0;
}

bool IniFile::FindRequired(std::string_view section, std::string_view key) {
  if (!RequireSection(section)) return false;
  if (FindKey(key)) return true;
  NoteLoadError(fileName, section, key, "missing");
  return false;
}

int IniFile::RequireSection(std::string_view section) {
  if (!IsOpen()) {
    NoteLoadError(fileName, "cannot be opened");
    return 0;
  }
  if (FindSection(section)) return 1;
  NoteLoadError(fileName, section, {}, "section missing");
  return 0;
}

int IniFile::RequireInt(std::string_view section, std::string_view key, int* out) {
  return RequireInts(section, key, out, 1);
}

int IniFile::RequireInts(std::string_view section, std::string_view key, int* out, int count) {
  if (!FindRequired(section, key)) return 0;
  for (int i = 0; i < count; ++i) {
    if (ReadInt(&out[i])) continue;
    NoteLoadError(fileName, section, key,
                  count == 1 ? "is not a number" : "is not " + std::to_string(count) + " numbers");
    return 0;
  }
  return 1;
}

int IniFile::RequireString(std::string_view section, std::string_view key, char* out) {
  if (!FindRequired(section, key)) return 0;
  char text[kStringSize];
  if (ReadString(text) != 1) {
    NoteLoadError(fileName, section, key, "is not a quoted name");
    return 0;
  }
  if (text[0] == '\0') {
    NoteLoadError(fileName, section, key, "is empty");
    return 0;
  }
  std::memcpy(out, text, std::strlen(text) + 1);
  return 1;
}

int IniFile::RequireDataName(std::string_view section, std::string_view key, char* out) {
  char name[kStringSize];
  if (!RequireString(section, key, name)) return 0;
  if (!plat::IsSafeDataName(name)) {
    NoteLoadError(fileName, section, key, "names a file outside the data tree");
    return 0;
  }
  std::memcpy(out, name, std::strlen(name) + 1);
  return 1;
}

void IniFile::NoteBadValue(std::string_view section, std::string_view key, std::string_view reason) const {
  NoteLoadError(fileName, section, key, reason);
}
