/*
 * Builds INI text in memory, one line per call in call order, each line ended with the writer's
 * line ending. Nothing reaches disk until SaveToFile writes the whole text atomically.
 */
#include "datafiles/ini_writer.h"

#include "platform/files.h"

void IniWriter::Section(std::string_view name) {
  text += '[';
  text += name;
  text += ']';
  text += lineEnd;
}

// A single value is written as a one-element list, so "key = 12" comes from the list code.
void IniWriter::Int(std::string_view key, int value) { IntList(key, &value, 1); }

void IniWriter::IntList(std::string_view key, std::initializer_list<int> values) {
  IntList(key, values.begin(), values.size());
}

void IniWriter::IntList(std::string_view key, const int* values, size_t count) {
  text += key;
  text += " = ";
  for (size_t i = 0; i < count; ++i) {
    if (i != 0) text += ", ";
    text += std::to_string(values[i]);
  }
  text += lineEnd;
}

bool IniWriter::String(std::string_view key, std::string_view value) {
  // The check runs before anything is appended, so a refused value leaves the text unchanged.
  if (value.size() > 255 || value.find_first_of("\";") != std::string_view::npos) return false;
  text += key;
  text += " = \"";
  text += value;
  text += '"';
  text += lineEnd;
  return true;
}

void IniWriter::Comment(std::string_view comment) {
  text += "; ";
  text += comment;
  text += lineEnd;
}

void IniWriter::BlankLine() { text += lineEnd; }

void IniWriter::Raw(std::string_view line) {
  text += line;
  text += lineEnd;
}

bool IniWriter::SaveToFile(std::string_view gamePath) const {
  return plat::WriteFileAtomically(gamePath, text.data(), text.size());
}
