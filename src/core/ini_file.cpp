#include "core/ini_file.h"

#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "core/load_error.h"
#include "core/tracked_memory.h"
#include "platform/files.h"

namespace {

bool IsBlank(int c) { return c == ' ' || c == '\t'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Reads one character of a file's bytes the way a text-mode read would see it:
// a carriage return right before a line feed is dropped. Advances *offset past
// the bytes taken. -1 at the end (or outside the bytes).
int ReadTextChar(const char* bytes, int64_t size, int64_t* offset) {
  if (*offset < 0 || *offset >= size) return -1;
  int c = static_cast<unsigned char>(bytes[(*offset)++]);
  if (c == '\r' && *offset < size && bytes[*offset] == '\n') {
    ++*offset;
    return '\n';
  }
  return c;
}

// Copies `bytes` as a text-mode read sees them (CR LF becomes LF) into `out`,
// when given; returns the number of characters.
size_t CopyAsText(std::string_view bytes, char* out) {
  size_t count = 0;
  int64_t offset = 0;
  const int64_t size = static_cast<int64_t>(bytes.size());
  for (int c = ReadTextChar(bytes.data(), size, &offset); c != -1; c = ReadTextChar(bytes.data(), size, &offset)) {
    if (out != nullptr) out[count] = static_cast<char>(c);
    ++count;
  }
  return count;
}

// A stream offset as the reader reports it: -1 beyond the 32-bit range.
int32_t ToPosition(int64_t offset) {
  return offset < 0 || offset > std::numeric_limits<int32_t>::max() ? -1 : static_cast<int32_t>(offset);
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
      sectionStart(0),
      streamOffset(0),
      sectionsIndexed(false),
      scanEnd(0),
      keysSection(-1),
      keysScanEnd(0),
      closedReason("cannot be opened") {}

IniFile::~IniFile() { Close(); }

int IniFile::Open(std::string_view path, int mode) {
  Close();
  size_t n = path.size() < sizeof(fileName) - 1 ? path.size() : sizeof(fileName) - 1;
  std::memcpy(fileName, path.data(), n);
  fileName[n] = '\0';
  currentSection[0] = '\0';
  position = 0;
  sectionStart = 0;
  plat::FileFault fault = plat::FileFault::kNone;
  file = plat::OpenFile(path, "rb", &fault);
  if (file == nullptr) {
    closedReason = plat::DescribeFileFault(fault);
    NoteLoadError(path, closedReason);
    return 0;
  }
  int result = LoadContents(mode);
  if (mode != kModeStream || result == 0) {
    std::fclose(file);
    file = nullptr;
  }
  if (result == 0) {
    Close();
    closedReason = "cannot be read";
    NoteLoadError(path, closedReason);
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
  const size_t count = CopyAsText(std::string_view(static_cast<const char*>(data), size), copy);
  memoryCopy = copy;
  length = static_cast<int32_t>(count);
  readChar = &IniFile::ReadCharMemory;
  return 1;
}

int IniFile::LoadContents(int mode) {
  if (file == nullptr) return 0;
  ForgetContents();
  // The file is read once; every lookup afterwards works on these bytes.
  // Positions are 32-bit: a larger file cannot be addressed, and is refused
  // before it is read where its size is known.
  constexpr size_t kLargest = std::numeric_limits<int32_t>::max() - 2;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size > static_cast<long>(kLargest)) return 0;
  }
  std::rewind(file);
  std::string bytes;
  char chunk[16384];
  for (;;) {
    const size_t got = std::fread(chunk, 1, sizeof(chunk), file);
    if (got == 0) break;
    bytes.append(chunk, got);
    if (bytes.size() > kLargest) return 0;
  }
  length = static_cast<int32_t>(CopyAsText(bytes, nullptr));
  position = 0;

  if (mode == kModeStream) {
    streamBytes = std::move(bytes);
    readChar = &IniFile::ReadCharFile;
    return 1;
  }
  if (mode == kModeMemory) {
    char* copy = static_cast<char*>(TrackedAlloc(static_cast<size_t>(length)));
    if (copy == nullptr) return 0;
    CopyAsText(bytes, copy);
    memoryCopy = copy;
    readChar = &IniFile::ReadCharMemory;
    return 1;
  }
  return 1;
}

void IniFile::ForgetContents() {
  if (memoryCopy != nullptr) {
    TrackedFree(memoryCopy);
    memoryCopy = nullptr;
  }
  std::string().swap(streamBytes);
  streamOffset = 0;
  sections.clear();
  sectionsIndexed = false;
  scanEnd = 0;
  keys.clear();
  keysSection = -1;
  keysScanEnd = 0;
  readChar = &IniFile::ReadCharNone;
}

void IniFile::Close() {
  if (file != nullptr) {
    std::fclose(file);
    file = nullptr;
  }
  ForgetContents();
  closedReason = "cannot be opened";
}

int IniFile::ReadCharFile() {
  if (file == nullptr) return -1;
  const int c = ReadTextChar(streamBytes.data(), static_cast<int64_t>(streamBytes.size()), &streamOffset);
  if (c != -1) position = ToPosition(streamOffset);
  return c;
}

int IniFile::ReadCharMemory() {
  if (memoryCopy == nullptr || position < 0 || position >= length) return -1;
  return static_cast<unsigned char>(memoryCopy[position++]);
}

int IniFile::ReadCharNone() { return -1; }

int IniFile::Seek(int32_t offset, int origin) {
  if (origin < 0 || origin > 2) return -1;
  if (file != nullptr && readChar == &IniFile::ReadCharFile) {
    // Seeks in the file's bytes the way a stream does: any offset from 0 on,
    // also beyond the end (reads there find the end); a negative one fails
    // and leaves the offset where it was.
    int64_t base = origin == 0 ? 0 : origin == 1 ? streamOffset : static_cast<int64_t>(streamBytes.size());
    int64_t target = base + offset;
    int result = target < 0 ? -1 : 0;
    if (result == 0) streamOffset = target;
    position = ToPosition(streamOffset);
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
  if (!sectionsIndexed && !IndexSections()) return 0;
  for (const Name& header : sections) {
    if (header.name != name) continue;
    std::memcpy(currentSection, header.name.data(), header.name.size());
    currentSection[header.name.size()] = '\0';
    Seek(header.end, 0);
    SkipLine();  // the header may be the last line; the section is then empty
    sectionStart = position;
    return 1;
  }
  // Not there: the reading position ends where a search through the whole file would.
  Seek(scanEnd, 0);
  return 0;
}

bool IniFile::IndexSections() {
  if (Seek(0, 0) != 0) return false;
  sections.clear();
  for (;;) {
    int c = ReadChar();
    if (c == -1) break;
    if (c == ';') {
      if (!SkipLine()) break;
      continue;
    }
    if (c != '[') continue;

    char header[kMaxNameLength + 1];
    size_t size = 0;
    bool tooLong = false;
    bool closed = false;
    for (;;) {
      c = ReadChar();
      if (c == -1) break;
      if (c == '\n') break;  // no "]" on this line: not a header
      if (c == ';') {        // a comment inside the brackets spoils the header
        SkipLine();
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
    if (c == -1) break;
    // The search goes on right after the "]": another header may follow on the same line.
    if (closed && !tooLong) sections.push_back({std::string(header, size), position});
  }
  scanEnd = position;
  sectionsIndexed = true;
  return true;
}

int IniFile::FindKey(std::string_view key) {
  if (key.empty() || key.size() > static_cast<size_t>(kMaxNameLength)) return 0;
  if (keysSection != sectionStart && !IndexKeys()) return 0;
  for (const Name& entry : keys) {
    if (entry.name != key) continue;
    Seek(entry.end, 0);
    return 1;
  }
  // Not there: the reading position ends where a search through the section would.
  Seek(keysScanEnd, 0);
  return 0;
}

bool IniFile::IndexKeys() {
  if (Seek(sectionStart, 0) != 0) return false;
  keys.clear();
  // A key is a word that starts the line or follows a blank or tab, and is
  // followed by a blank, a tab or "="; the section ends at the next "[".
  bool wordStart = true;
  for (;;) {
    int c = ReadChar();
    if (c == -1 || c == '[') break;
    if (IsBlank(c) || c == '\n') {
      wordStart = true;
      continue;
    }
    if (c == ';') {
      if (!SkipLine()) break;
      wordStart = true;
      continue;
    }
    if (c == '=') {
      wordStart = false;
      continue;
    }
    char word[kMaxNameLength];
    size_t size = 0;
    bool tooLong = false;
    for (;;) {
      if (size < sizeof(word)) {
        word[size++] = static_cast<char>(c);
      } else {
        tooLong = true;
      }
      c = ReadChar();
      if (c == -1 || IsBlank(c) || c == '\n' || c == '=' || c == ';' || c == '[') break;
    }
    if (wordStart && !tooLong && (IsBlank(c) || c == '=')) keys.push_back({std::string(word, size), position});
    if (c == -1 || c == '[') break;
    if (c == ';') {
      if (!SkipLine()) break;
      wordStart = true;
    } else {
      wordStart = c != '=';
    }
  }
  keysScanEnd = position;
  keysSection = sectionStart;
  return true;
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
    NoteLoadError(fileName, closedReason);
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
