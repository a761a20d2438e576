// Reader of the game's INI-style text files.
//
// Use it as a local object: Open the file, call the typed getters with a
// section name and a key, let the destructor close it. The file is read once
// when opened; the section headers are listed on the first section search and
// a section's keys on the first key search in it, so a lookup reads nothing
// again but its value.
//
// Format: "[name]" opens a section (blanks and tabs inside the brackets are
// ignored, "[" is recognised anywhere, not only at the start of a line); ";"
// starts a comment; a key is a whole word followed by a blank, a tab or "=";
// numbers may be separated by blanks, tabs or commas; strings are enclosed in
// double quotes (or ";"). Names are compared case-sensitively, the first
// matching section and the first matching key win. CR LF and LF both end a line.
//
// Getter results (section missing / key missing / value unreadable / read):
//   GetInt     0 / 0                  / 0                       / 1
//   GetInt2    0 / 1, output untouched / 0, earlier values kept / 1
//   GetInt4    0 / 1, output untouched / 0, earlier values kept / 1
//   GetString  0 / 1, output untouched / 0, output untouched    / 1
// GetInt and GetString never write the output on a 0 result. Every getter of
// a reader without an open file returns 0.
//
// Limits: section and key names over 63 characters never match; a number's
// text over 15 characters, or a value outside the 32-bit range, is unreadable;
// string values are cut at 255 characters (outputs hold kStringSize bytes).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
 public:
  // Mode 1 reads the file's bytes as a stream would (positions count bytes, a
  // CR LF is read as one line end); mode 2 reads a tracked copy of the text
  // with every CR LF made one LF (positions count characters).
  static constexpr int kModeStream = 1;
  static constexpr int kModeMemory = 2;

  static constexpr int kMaxNameLength = 63;
  static constexpr int kMaxNumberLength = 15;
  static constexpr int kMaxStringLength = 255;
  static constexpr size_t kStringSize = kMaxStringLength + 1;  // GetString's buffer

  IniFile();
  virtual ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // Closes any open file, opens `path` through the file resolver and loads it
  // in `mode`. 0 when the file cannot be opened (or loaded; noted as a load
  // error), else 1. Mode 1
  // keeps the stream open; any other mode closes it after loading.
  int Open(std::string_view path, int mode = kModeStream);

  // Opens a copy of `size` bytes of text as if it were a file opened in mode 2.
  int OpenMemory(const void* data, size_t size);

  // Reads the open stream from its start, counts its characters and sets up
  // the character reader for `mode` (mode 2 copies the text into a tracked block).
  int LoadContents(int mode);

  // Closes the stream and frees the memory copy, each when present.
  void Close();

  int GetInt(std::string_view section, std::string_view key, int* out);
  int GetInt2(std::string_view section, std::string_view key, int out[2]);
  int GetInt4(std::string_view section, std::string_view key, int out[4]);
  // `out` holds at least kStringSize bytes.
  int GetString(std::string_view section, std::string_view key, char* out);

  // True when the section exists and holds the key (followed by a blank, tab or "=").
  bool HasKey(std::string_view section, std::string_view key);

  // Reads of what the game cannot do without. 1 on success; else 0, after
  // noting the file, section and key and what was wrong (core/load_error.h):
  // the file is not open, the section or the key is missing, the value is not
  // `count` numbers, or not a quoted, non-empty string. A string output is
  // written only on success.
  int RequireSection(std::string_view section);
  int RequireInt(std::string_view section, std::string_view key, int* out);
  int RequireInts(std::string_view section, std::string_view key, int* out, int count);
  int RequireString(std::string_view section, std::string_view key, char* out);
  // A required string that names a file inside the data tree (plat::IsSafeDataName).
  int RequireDataName(std::string_view section, std::string_view key, char* out);
  // Notes a value that was read but cannot be used ("42 is beyond 0..30").
  void NoteBadValue(std::string_view section, std::string_view key, std::string_view reason) const;

  // Key-level halves of the getters, within the current section.
  int GetKeyInt(std::string_view key, int* out);
  int GetKeyInt2(std::string_view key, int out[2]);
  int GetKeyInt4(std::string_view key, int out[4]);
  int GetKeyString(std::string_view key, char* out);

  // Makes `name` the current section: 1 when found (or already current), else 0.
  int FindSection(std::string_view name);
  // Moves to just after `key` and its delimiter in the current section: 1 when found.
  int FindKey(std::string_view key);
  // Reads one number from the current position: 1 and *out on success.
  int ReadInt(int* out);

  // origin 0 from the start, 1 from the position, 2 from the end. Stream mode:
  // the stream's result; memory mode: 0, or -1 (position -1) outside 0..length.
  int Seek(int32_t offset, int origin);
  // Reads up to and including the next line end: 1; end of file first: 0.
  int SkipLine();

  bool IsOpen() const { return file != nullptr || memoryCopy != nullptr; }
  const char* FileName() const { return fileName; }
  const char* CurrentSection() const { return currentSection; }
  int32_t Length() const { return length; }
  int32_t Position() const { return position; }

 private:
  // The character readers: a byte 0..255, or -1 at the end of the file.
  int ReadCharFile();
  int ReadCharMemory();
  int ReadCharNone();
  int ReadChar() { return (this->*readChar)(); }
  // Reads a quoted string from the current position: 1 read, 0 a line end,
  // "," or "[" came before the opening quote, -1 the file ended before it.
  int ReadString(char* out);
  // Finds section and key for a required read, noting what is missing.
  bool FindRequired(std::string_view section, std::string_view key);
  // Lists the section headers, in the order a search from the start meets
  // them. False when the reader cannot go back to the start.
  bool IndexSections();
  // Lists the keys of the current section, in the order a search from the
  // section's start meets them. False when the reader cannot go there.
  bool IndexKeys();
  // Drops what was read of the file and its section and key lists.
  void ForgetContents();

  // A section header or a key, and the position just after its "]" or its
  // delimiter.
  struct Name {
    std::string name;
    int32_t end;
  };

  int (IniFile::*readChar)();
  char fileName[260];
  char currentSection[kMaxNameLength + 1];
  std::FILE* file;
  char* memoryCopy;
  int32_t length;
  int32_t position;
  int32_t sectionStart;
  std::string streamBytes;  // mode 1: the file's bytes
  int64_t streamOffset;     // mode 1: the reading offset in them (may pass the end)
  std::vector<Name> sections;
  bool sectionsIndexed;
  int32_t scanEnd;  // where a search through the whole file ends
  std::vector<Name> keys;
  int32_t keysSection;  // the section start `keys` was made for; -1: none
  int32_t keysScanEnd;  // where a search through that section ends
  const char* closedReason;  // what a required read notes while no file is open
};
