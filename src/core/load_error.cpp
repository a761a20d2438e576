/*
 * Keeps one note of the last load refusal and a flag that the run ended on a load failure, both in
 * file-level state shared by every caller. Each NoteLoadError replaces all four fields, so empty
 * section or key parts clear older ones. DescribeLoadError turns the note into one line, and
 * ResetLoadFailure clears both note and flag.
 */
#include "core/load_error.h"

#include "platform/window.h"

namespace {

LoadError lastError;
bool runFailed = false;

// "Data//Ini//x.ini" and "Data\\Ini\\x.ini" both read "Data/Ini/x.ini".
std::string PlainPath(std::string_view path) {
  std::string plain;
  plain.reserve(path.size());
  for (char c : path) {
    if (c == '\\') c = '/';
    // A slash right after a slash is dropped, so "Data\\/Ini" also reads "Data/Ini".
    if (c == '/' && !plain.empty() && plain.back() == '/') continue;
    plain.push_back(c);
  }
  return plain;
}

}  // namespace

void NoteLoadError(std::string_view file, std::string_view reason) { NoteLoadError(file, {}, {}, reason); }

void NoteLoadError(std::string_view file, std::string_view section, std::string_view key, std::string_view reason) {
  lastError.file = file;
  lastError.section = section;
  lastError.key = key;
  lastError.reason = reason;
}

void ClearLoadError() { lastError = LoadError{}; }

const LoadError& LastLoadError() { return lastError; }

std::string DescribeLoadError() {
  if (lastError.file.empty() && lastError.reason.empty()) return {};
  std::string text = PlainPath(lastError.file);
  if (!lastError.section.empty()) text += ", [" + lastError.section + "]";
  if (!lastError.key.empty()) text += " " + lastError.key;
  // The colon is added only when a file, section or key was written, so a note holding just a
  // reason reads as that reason alone.
  if (!text.empty()) text += ": ";
  return text + lastError.reason;
}

void ShowLoadFailure(const char* boxText) {
  runFailed = true;
  plat::ShowMainWindow(plat::ShowCommand::Hide);
  plat::MessageBox(boxText, "Error");
}

void MarkLoadFailed() { runFailed = true; }

bool RunLoadFailed() { return runFailed; }

void ResetLoadFailure() {
  ClearLoadError();
  runFailed = false;
}
