// The text service: fonts by face name and text drawn into 16-bit pixel
// buffers, the way the game's few text screens expect it.
//
// A font is described by face name, cell height, character width, weight and
// the italic / underline / strike-out flags. The face is looked up among the
// installed fonts; the game's Korean face names resolve to a Hangul font, and
// a face that is not installed falls back to another installed face that has
// Hangul, so creating a font never fails while any font is installed.
//
// Glyphs are drawn without antialiasing, on a transparent background, in a
// colour given as 0x00BBGGRR. Text is bytes: UTF-8 when the bytes are valid
// UTF-8, otherwise CP949 (the game's own strings).
//
// With a width given, every half-width character takes a cell of that width
// and every full-width one (Hangul, CJK) twice that, so a line's length in
// pixels follows from its characters the way the game lays out its captions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

struct FontDesc {
  std::string face;         // face name as the game gives it ("Dotum", "Gulimche")
  int32_t height = 0;       // cell height in pixels (ascent + descent); 0: 16
  int32_t width = 0;        // half-width cell in pixels; 0: the glyphs' own advances
  int32_t weight = 400;     // 100..900; 700 and above draw bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};

struct TextFont;  // opaque
using TextFontHandle = TextFont*;

// Creates a font. Returns null only when no font at all can be loaded.
TextFontHandle CreateTextFont(const FontDesc& desc);
void DestroyTextFont(TextFontHandle font);

// The file the font was resolved to (for tests and logs).
std::string TextFontFile(TextFontHandle font);

// A 16-bit pixel buffer to draw into. pixels points at pixel (0, 0); pitch is
// in bytes; is565: 1 for 5-6-5, 0 for 5-5-5.
struct TextTarget {
  uint16_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  int32_t is565 = 1;
};

enum class TextEncoding { Auto, Utf8, Cp949 };

// Decodes text bytes to code points. Auto: UTF-8 when valid, else CP949.
// Undecodable bytes become U+FFFD.
std::u32string DecodeText(std::string_view bytes, TextEncoding encoding = TextEncoding::Auto);

// Draws the text with its cell's top-left corner at (x, y), clipped to the
// target. Reads exactly the given bytes. A null font draws with a default font
// (16 pixels, own advances). Returns the pen's x after the last character.
int32_t DrawTextLine(TextFontHandle font, const TextTarget& target, int32_t x, int32_t y,
                     std::string_view text, uint32_t colorRef,
                     TextEncoding encoding = TextEncoding::Auto);

// Width in pixels that DrawTextLine advances over the text.
int32_t MeasureTextLine(TextFontHandle font, std::string_view text,
                        TextEncoding encoding = TextEncoding::Auto);

// True for characters that take a full-width cell.
bool IsFullWidth(char32_t c);

namespace text_test {
// Every code point handed to the glyph renderer since the last call (tests).
std::u32string TakeRenderedCodePoints();
}  // namespace text_test

}  // namespace plat
