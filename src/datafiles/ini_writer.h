// Writer of INI-style text files in the form the game's reader understands:
//
//   [SECTION]
//   key = 12
//   list = 1, 2, 3, 4
//   name = "text"
//   ; comment
//
// Used by tests and the demo-data tool. Lines end in LF, or CR LF when asked.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

class IniWriter {
 public:
  explicit IniWriter(bool crlf = false) : lineEnd(crlf ? "\r\n" : "\n") {}

  void Section(std::string_view name);
  void Int(std::string_view key, int value);
  // Integers separated by ", ".
  void IntList(std::string_view key, std::initializer_list<int> values);
  void IntList(std::string_view key, const int* values, size_t count);
  // A double-quoted string. The reader ends a string at a double quote or a
  // ";" and keeps at most 255 characters, so such a value is refused (false,
  // nothing written).
  bool String(std::string_view key, std::string_view value);
  void Comment(std::string_view text);
  void BlankLine();
  // A line written as given (for tests of odd input).
  void Raw(std::string_view line);

  const std::string& Text() const { return text; }
  // Writes the text to a game path (temporary file, then renamed into place).
  bool SaveToFile(std::string_view gamePath) const;

 private:
  std::string text;
  std::string lineEnd;
};
