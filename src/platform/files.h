// The file resolver. Every path of the game goes through here.
//
// Game paths use "//" or "\\" (or "/") as separators. Each component is matched
// exactly first, then case-insensitively against what is on disk, so "SAVE//Auto.sav"
// and "Save//Data01.sav" land in one folder. Names that come from data files
// (map names, sound names) must be relative and may not contain "..": use
// IsSafeDataName before joining them into a path.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace plat {

// Why a file could not be opened or read.
enum class FileFault {
  kNone,
  kCannotOpen,  // missing, not permitted, ...
  kNotRegular,  // a folder, a FIFO, a device: refused before anything waits on it
  kTooLarge,    // larger than any file of its kind
  kCannotRead,  // a read error
};
// The words a load failure note gives it: "cannot be opened", "is not a
// regular file", "is too large", "cannot be read"; empty for kNone.
const char* DescribeFileFault(FileFault fault);

// Normalises separators and resolves each component against the disk. For a
// path that does not exist, the components that exist are resolved and the
// rest kept as given (so writes reuse an existing folder that differs in case).
std::string ResolvePath(std::string_view gamePath);

// True for a relative name without ".." components and without a drive or
// leading separator.
bool IsSafeDataName(std::string_view name);

// fopen through the resolver, for regular files only. The file is opened
// without blocking and checked before it is used, so a FIFO or a device in
// place of a game file fails at once instead of waiting for a writer; the
// stream itself blocks as usual. Modes "r", "w", "a", each with "+" and "b".
// Returns null on failure, with the reason in *fault when given.
std::FILE* OpenFile(std::string_view gamePath, const char* mode, FileFault* fault = nullptr);

// Creates the folder (and its parents) through the resolver. True when it exists afterwards.
bool MakeFolder(std::string_view gamePath);

// Removes a file through the resolver. True when it was removed.
bool RemoveFile(std::string_view gamePath);

// Writes a whole file: to a temporary file in the same folder, then renamed into
// place, so a failed write never leaves a half-written file where a good one stood.
bool WriteFileAtomically(std::string_view gamePath, const void* data, size_t size);

// True for the name of the temporary file WriteFileAtomically makes:
// ".pelumia-write-" and six letters or digits. A kill between creating it and
// renaming it into place leaves it behind.
bool IsWriteLeftover(std::string_view fileName);

// Removes the files of that exact name pattern from the folder that writes to
// gamePath use (the folder itself, nothing below it); anything else stays.
// Returns how many were removed.
int RemoveWriteLeftovers(std::string_view gamePath);

// Reads a whole file of at most `largest` bytes: a larger one is refused from
// its size, and never more than largest + 1 bytes are read, so a huge file
// costs nothing. False (out empty, the reason in *fault) when it cannot be
// opened or read or is larger. Loaders of files whose size the game knows
// pass that size; the default is for files of any size.
constexpr size_t kAnySize = static_cast<size_t>(-1);
bool ReadWholeFile(std::string_view gamePath, std::string& out, size_t largest = kAnySize,
                   FileFault* fault = nullptr);

}  // namespace plat
