// Sprite pictures for the demo tree, drawn from simple shapes and a 5 x 7
// block font (capital letters, digits and a few marks). Pixels are 5-6-5; 0 is transparent in run-length pictures.
// Other demo parts can use these to make their own sets.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/ani_writer.h"
#include "datafiles/spr_writer.h"

namespace demo_sprites {

inline uint16_t Rgb(int r, int g, int b) {
  const uint16_t c = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  return c == 0 ? 1 : c;  // opaque black stays opaque
}

struct Canvas {
  int32_t width;
  int32_t height;
  std::vector<uint16_t> pixels;
  Canvas(int32_t w, int32_t h, uint16_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  void Put(int32_t x, int32_t y, uint16_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = c;
  }
  // Filled rectangle, right and bottom excluded.
  void Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) {
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = x0; x < x1; ++x) Put(x, y, c);
  }
  void Frame(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) {
    Rect(x0, y0, x1, y0 + 1, c);
    Rect(x0, y1 - 1, x1, y1, c);
    Rect(x0, y0, x0 + 1, y1, c);
    Rect(x1 - 1, y0, x1, y1, c);
  }
  void Disc(int32_t cx, int32_t cy, int32_t r, uint16_t c) {
    for (int32_t y = cy - r; y <= cy + r; ++y)
      for (int32_t x = cx - r; x <= cx + r; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Put(x, y, c);
  }
  void Ring(int32_t cx, int32_t cy, int32_t r, int32_t thickness, uint16_t c) {
    const int32_t inner = std::max(r - thickness, 0);
    for (int32_t y = cy - r; y <= cy + r; ++y)
      for (int32_t x = cx - r; x <= cx + r; ++x) {
        const int32_t d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d <= r * r && d >= inner * inner) Put(x, y, c);
      }
  }
  // A glyph of the 5 x 7 font at (x, y), each font pixel scale x scale: 'A' to
  // 'Z', digits, '-', '!', '?', '%', '+', ':', '.', ',', '/', '(', ')', '\'',
  // '=', '<', '>', and the marks 'x' (times), '^' (up) and 'v' (down). Other
  // characters (space) draw nothing.
  void Glyph(char ch, int32_t x, int32_t y, int32_t scale, uint16_t c);
  void Text(const std::string& text, int32_t x, int32_t y, int32_t scale, uint16_t c) {
    for (size_t i = 0; i < text.size(); ++i) Glyph(text[i], x + static_cast<int32_t>(i) * 6 * scale, y, scale, c);
  }
  SprPicture Picture() const {
    SprPicture p;
    p.width = width;
    p.height = height;
    p.pixels = pixels;
    return p;
  }
};

inline const char* const* GlyphRows(char ch) {
  static const char* const kLetters[26][7] = {
      {"01110", "10001", "10001", "11111", "10001", "10001", "10001"},  // A
      {"11110", "10001", "10001", "11110", "10001", "10001", "11110"},  // B
      {"01111", "10000", "10000", "10000", "10000", "10000", "01111"},  // C
      {"11110", "10001", "10001", "10001", "10001", "10001", "11110"},  // D
      {"11111", "10000", "10000", "11110", "10000", "10000", "11111"},  // E
      {"11111", "10000", "10000", "11110", "10000", "10000", "10000"},  // F
      {"01111", "10000", "10000", "10011", "10001", "10001", "01111"},  // G
      {"10001", "10001", "10001", "11111", "10001", "10001", "10001"},  // H
      {"11111", "00100", "00100", "00100", "00100", "00100", "11111"},  // I
      {"00111", "00010", "00010", "00010", "00010", "10010", "01100"},  // J
      {"10001", "10010", "10100", "11000", "10100", "10010", "10001"},  // K
      {"10000", "10000", "10000", "10000", "10000", "10000", "11111"},  // L
      {"10001", "11011", "10101", "10101", "10001", "10001", "10001"},  // M
      {"10001", "11001", "10101", "10011", "10001", "10001", "10001"},  // N
      {"01110", "10001", "10001", "10001", "10001", "10001", "01110"},  // O
      {"11110", "10001", "10001", "11110", "10000", "10000", "10000"},  // P
      {"01110", "10001", "10001", "10001", "10101", "10010", "01101"},  // Q
      {"11110", "10001", "10001", "11110", "10100", "10010", "10001"},  // R
      {"01111", "10000", "10000", "01110", "00001", "00001", "11110"},  // S
      {"11111", "00100", "00100", "00100", "00100", "00100", "00100"},  // T
      {"10001", "10001", "10001", "10001", "10001", "10001", "01110"},  // U
      {"10001", "10001", "10001", "10001", "10001", "01010", "00100"},  // V
      {"10001", "10001", "10001", "10101", "10101", "11011", "10001"},  // W
      {"10001", "10001", "01010", "00100", "01010", "10001", "10001"},  // X
      {"10001", "10001", "01010", "00100", "00100", "00100", "00100"},  // Y
      {"11111", "00001", "00010", "00100", "01000", "10000", "11111"},  // Z
  };
  static const char* const kDigits[10][7] = {
      {"01110", "10001", "10011", "10101", "11001", "10001", "01110"},
      {"00100", "01100", "00100", "00100", "00100", "00100", "01110"},
      {"01110", "10001", "00001", "00010", "00100", "01000", "11111"},
      {"11111", "00010", "00100", "00010", "00001", "10001", "01110"},
      {"00010", "00110", "01010", "10010", "11111", "00010", "00010"},
      {"11111", "10000", "11110", "00001", "00001", "10001", "01110"},
      {"00110", "01000", "10000", "11110", "10001", "10001", "01110"},
      {"11111", "00001", "00010", "00100", "01000", "01000", "01000"},
      {"01110", "10001", "10001", "01110", "10001", "10001", "01110"},
      {"01110", "10001", "10001", "01111", "00001", "00010", "01100"},
  };
  struct Mark {
    char ch;
    const char* rows[7];
  };
  static const Mark kMarks[] = {
      {'-', {"00000", "00000", "00000", "11111", "00000", "00000", "00000"}},
      {'!', {"00100", "00100", "00100", "00100", "00100", "00000", "00100"}},
      {'?', {"01110", "10001", "00001", "00010", "00100", "00000", "00100"}},
      {'%', {"11001", "11010", "00010", "00100", "01000", "01011", "10011"}},
      {'x', {"00000", "10001", "01010", "00100", "01010", "10001", "00000"}},
      {'+', {"00000", "00100", "00100", "11111", "00100", "00100", "00000"}},
      {':', {"00000", "01100", "01100", "00000", "01100", "01100", "00000"}},
      {'.', {"00000", "00000", "00000", "00000", "00000", "00000", "00100"}},
      {',', {"00000", "00000", "00000", "00000", "00000", "00100", "01000"}},
      {'/', {"00001", "00001", "00010", "00100", "01000", "10000", "10000"}},
      {'(', {"00010", "00100", "01000", "01000", "01000", "00100", "00010"}},
      {')', {"01000", "00100", "00010", "00010", "00010", "00100", "01000"}},
      {'\'', {"00100", "00100", "01000", "00000", "00000", "00000", "00000"}},
      {'=', {"00000", "00000", "11111", "00000", "11111", "00000", "00000"}},
      {'<', {"00010", "00100", "01000", "10000", "01000", "00100", "00010"}},
      {'>', {"01000", "00100", "00010", "00001", "00010", "00100", "01000"}},
      {'^', {"00100", "01110", "11111", "00100", "00100", "00100", "00100"}},
      {'v', {"00100", "00100", "00100", "00100", "11111", "01110", "00100"}},
  };
  if (ch >= 'A' && ch <= 'Z') return kLetters[ch - 'A'];
  if (ch >= '0' && ch <= '9') return kDigits[ch - '0'];
  for (const Mark& mark : kMarks) {
    if (mark.ch == ch) return mark.rows;
  }
  return nullptr;
}

inline void Canvas::Glyph(char ch, int32_t x, int32_t y, int32_t scale, uint16_t c) {
  const char* const* rows = GlyphRows(ch);
  if (rows == nullptr) return;
  for (int32_t r = 0; r < 7; ++r)
    for (int32_t k = 0; k < 5; ++k)
      if (rows[r][k] == '1') Rect(x + k * scale, y + r * scale, x + (k + 1) * scale, y + (r + 1) * scale, c);
}

// The width of a line of text in pixels: glyphs 5 font pixels wide, 1 apart.
inline int32_t TextWidth(const std::string& text, int32_t scale) {
  return text.empty() ? 0 : static_cast<int32_t>(text.size()) * 6 * scale - scale;
}

// Text with a dark shadow half a font pixel (at least one pixel) down and right.
inline void Write(Canvas& c, const std::string& text, int32_t x, int32_t y, int32_t scale, uint16_t colour,
                  uint16_t shadow = Rgb(16, 16, 32)) {
  const int32_t s = std::max(1, scale / 2);
  c.Text(text, x + s, y + s, scale, shadow);
  c.Text(text, x, y, scale, colour);
}

inline void WriteCentred(Canvas& c, const std::string& text, int32_t cx, int32_t y, int32_t scale, uint16_t colour,
                         uint16_t shadow = Rgb(16, 16, 32)) {
  Write(c, text, cx - TextWidth(text, scale) / 2, y, scale, colour, shadow);
}

// One digit picture: the glyph at the given scale with a one-pixel dark outline,
// (5 * scale + 2) x (7 * scale + 2).
inline SprPicture DigitPicture(int digit, int32_t scale, uint16_t colour) {
  Canvas c(5 * scale + 2, 7 * scale + 2);
  const uint16_t outline = Rgb(20, 20, 30);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) c.Glyph(static_cast<char>('0' + digit), 1 + dx, 1 + dy, scale, outline);
  c.Glyph(static_cast<char>('0' + digit), 1, 1, scale, colour);
  return c.Picture();
}

// Ten digit pictures 0 to 9, appended to pictures.
inline void AppendDigits(std::vector<SprPicture>& pictures, int32_t scale, uint16_t colour) {
  for (int d = 0; d < 10; ++d) pictures.push_back(DigitPicture(d, scale, colour));
}

// A standing figure of w x h (feet at the bottom centre) in body colour, legs
// apart on odd steps, with a number on its chest.
inline SprPicture Figure(int32_t w, int32_t h, uint16_t body, int step, int number) {
  Canvas c(w, h);
  const int32_t head = w / 5;
  const uint16_t skin = Rgb(250, 214, 170), dark = Rgb(30, 30, 50);
  c.Disc(w / 2, head + 1, head, skin);
  c.Rect(w / 2 - 2, head + 2, w / 2 + 3, head + 4, dark);  // eyes line
  const int32_t torsoTop = 2 * head + 2, legTop = h * 2 / 3;
  c.Rect(w / 4, torsoTop, w - w / 4, legTop, body);
  c.Frame(w / 4, torsoTop, w - w / 4, legTop, dark);
  const int32_t spread = (step % 2) ? w / 6 : 0;
  c.Rect(w / 2 - 6 - spread, legTop, w / 2 - 1 - spread, h, dark);
  c.Rect(w / 2 + 1 + spread, legTop, w / 2 + 6 + spread, h, dark);
  c.Rect(w / 4 - 4, torsoTop + 2, w / 4, torsoTop + 4 + (step % 2) * 6, body);  // arm
  const std::string text = std::to_string(number % 100);
  c.Text(text, w / 2 - static_cast<int32_t>(text.size()) * 3 + 1, torsoTop + 3, 1, Rgb(255, 255, 255));
  return c.Picture();
}

// A hit mask whose rectangle is the picture's inner box (a margin cut off each side).
inline SprMask BoxMask(const SprPicture& p, int32_t margin) {
  SprMask m;
  m.width = p.width;
  m.height = p.height;
  m.rects = {{margin, margin, std::max(p.width - margin, margin), std::max(p.height - margin, margin)}};
  m.bytes.assign(static_cast<size_t>(p.width) * p.height, 1);
  return m;
}

// Gives every picture of a set its box mask.
inline void AddBoxMasks(SprFile& file, int32_t margin) {
  file.hasMasks = true;
  file.masks.clear();
  for (const SprPicture& p : file.pictures) file.masks.push_back(BoxMask(p, margin));
}

}  // namespace demo_sprites
