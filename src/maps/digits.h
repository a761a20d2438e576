// Numbers drawn with digit sprites: ten consecutive sprites of a set showing 0
// to 9 from a base index, drawn into the locked render target, clipped to its
// full size, never mirrored.
#pragma once
#include <cstdint>

class SpriteSet;

// Sprite base + digit at (x, y) with the render target's size and pitch.
void DrawSpriteDigit(void* destination, int32_t x, int32_t y, int32_t digit, int32_t base,
                     const SpriteSet* sprites);

// Formats value with the printf-style format, then draws the text left to
// right from x: each digit with DrawSpriteDigit; after every character, drawn
// or not, x advances by step. Blanks and other characters draw nothing.
void OutputSpriteNumbers(void* destination, int32_t x, int32_t y, const char* format, int32_t value,
                         int32_t step, int32_t base, const SpriteSet* sprites);

constexpr int32_t kAlignLeft = 0;
constexpr int32_t kAlignRight = 2;

// Alignment 0: OutputSpriteNumbers. Alignment 2: right-aligned, a pen starting
// at x + 1 moving left before each character, from the last to the first, by
// step (or, when step is 0, by the width of the character's digit sprite; digit
// 0's width for a character that is not a digit). Any other alignment draws nothing.
void OutputSpriteNumbersEx(int32_t alignment, void* destination, int32_t x, int32_t y,
                           const char* format, int32_t value, int32_t step, int32_t base,
                           const SpriteSet* sprites);

// The formatted text as the functions above draw it: at most 11 characters
// (a longer text is cut). Exposed for tests.
int32_t FormatSpriteNumber(char (&out)[12], const char* format, int32_t value);
