/*
 * Draws a number as digit sprites. Both output functions format the value into a twelve-byte
 * buffer through FormatSpriteNumber. When the text comes out empty they show a message box and
 * draw nothing. Otherwise DrawSpriteDigit draws each digit character: the left-aligned path walks
 * forward adding step, and the right-aligned path walks backward moving a pen left.
 */
#include "maps/digits.h"

#include <cstdio>

#include "graphics/graphics_globals.h"
#include "platform/window.h"
#include "sprites/sprite_set.h"

namespace {

constexpr const char* kEmptyTextMessage = "Length of num vlaue is invalid value!!!";
constexpr const char* kEmptyTextCaption = "OutputSpriteNumbersEx";

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Empty text (from a null format, a format error or a format that yields nothing) shows the box
// and makes the caller return.
bool TextOrComplain(char (&text)[12], const char* format, int32_t value) {
  if (FormatSpriteNumber(text, format, value) > 0) return true;
  plat::MessageBox(kEmptyTextMessage, kEmptyTextCaption);
  return false;
}

}  // namespace

int32_t FormatSpriteNumber(char (&out)[12], const char* format, int32_t value) {
  out[0] = '\0';
  if (format == nullptr) return 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // snprintf writes at most 11 characters plus the terminator and returns the length the full text
  // would have had.
  const int written = std::snprintf(out, sizeof out, format, value);
#pragma GCC diagnostic pop
  if (written < 0) {
    out[0] = '\0';
    return 0;
  }
  // Example: value 1234567890 with %012d needs 12 characters, so written is 12 and length is cut
  // to 11.
  const int32_t length = written < static_cast<int>(sizeof out) ? written : static_cast<int32_t>(sizeof out) - 1;
  out[length] = '\0';
  return length;
}

void DrawSpriteDigit(void* destination, int32_t x, int32_t y, int32_t digit, int32_t base,
                     const SpriteSet* sprites) {
  // A null sprite set, render target or destination draws nothing.
  if (sprites == nullptr || renderTarget == nullptr || destination == nullptr) return;
  sprites->Draw(destination, base + digit, x, y, renderTarget->GetWidth(), renderTarget->GetHeight(),
                renderTarget->GetPitch(), 0);
}

void OutputSpriteNumbers(void* destination, int32_t x, int32_t y, const char* format, int32_t value,
                         int32_t step, int32_t base, const SpriteSet* sprites) {
  char text[12];
  if (!TextOrComplain(text, format, value)) return;
  for (const char* c = text; *c != '\0'; ++c) {
    if (IsDigit(*c)) DrawSpriteDigit(destination, x, y, *c - '0', base, sprites);
    x += step;
  }
}

void OutputSpriteNumbersEx(int32_t alignment, void* destination, int32_t x, int32_t y,
                           const char* format, int32_t value, int32_t step, int32_t base,
                           const SpriteSet* sprites) {
  if (alignment == kAlignLeft) {
    OutputSpriteNumbers(destination, x, y, format, value, step, base, sprites);
    return;
  }
  if (alignment != kAlignRight) return;
  char text[12];
  if (!TextOrComplain(text, format, value)) return;
  int32_t length = 0;
  while (text[length] != '\0') ++length;
  // Example: x = 100, step 8, text "42": the pen starts at 101, draws 2 at 93, then 4 at 85.
  int32_t pen = x + 1;
  for (int32_t i = length - 1; i >= 0; --i) {
    const char c = text[i];
    if (step != 0) {
      pen -= step;
    } else if (sprites != nullptr) {
      // With step 0 the pen moves by this character's sprite width; a non-digit uses the width of
      // sprite base + 0.
      pen -= sprites->GetSpriteWidth(base + (IsDigit(c) ? c - '0' : 0));
    }
    if (IsDigit(c)) DrawSpriteDigit(destination, pen, y, c - '0', base, sprites);
  }
}
