// What a loader of outside data refused, kept for the message that ends the
// run, and whether the run ended on a load failure.
//
// Every loader notes each refusal: the file, and the INI section and key or
// what was wrong with the file. A later note replaces an earlier one, so when
// a screen gives up, the last note is the refusal that made it give up. The
// boxes the game shows keep their own short texts; the program prints the
// note on stderr as it ends and exits with a failure status.
#pragma once
#include <string>
#include <string_view>

struct LoadError {
  std::string file;     // as the game names it ("Data//Ini//Pelumia.ini")
  std::string section;  // empty when the fault is not in an INI section
  std::string key;      // empty when the fault is the section or the file
  std::string reason;   // "missing", "cannot be opened", "cut short or damaged" ...
};

void NoteLoadError(std::string_view file, std::string_view reason);
void NoteLoadError(std::string_view file, std::string_view section, std::string_view key, std::string_view reason);
void ClearLoadError();
const LoadError& LastLoadError();
// "Data/Ini/Pelumia.ini, [STAGE001-ROUND001] maptype: missing" (doubled
// separators shown once); empty when nothing was noted.
std::string DescribeLoadError();

// The run gives up on a load failure: hides the window and shows `boxText`
// with the caption "Error", and marks the run as failed.
void ShowLoadFailure(const char* boxText);
// Marks the run as ended on a load failure where no box is shown.
void MarkLoadFailed();
bool RunLoadFailed();
// Forgets the note and the mark (tests that run several screens in one process).
void ResetLoadFailure();
