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
  // Another canvas drawn over this one with its top-left at (x, y); its
  // transparent pixels (0) leave this one's showing.
  void Paste(const Canvas& other, int32_t x, int32_t y) {
    for (int32_t v = 0; v < other.height; ++v)
      for (int32_t u = 0; u < other.width; ++u) {
        const uint16_t p = other.pixels[static_cast<size_t>(v) * other.width + u];
        if (p != 0) Put(x + u, y + v, p);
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

// How a figure holds itself.
enum class Pose { Stand, ArmsUp, Crouch, Reach, Dazed };

// A small emblem on a figure's chest that tells its pictures apart without
// numbers: one of five shapes in one of eight colours, chosen by `mark`.
inline void DrawEmblem(Canvas& c, int32_t cx, int32_t cy, int32_t r, int mark) {
  static const uint16_t kColours[8] = {Rgb(255, 255, 255), Rgb(255, 230, 60), Rgb(60, 230, 240), Rgb(120, 240, 90),
                                       Rgb(250, 140, 40),  Rgb(240, 80, 220), Rgb(40, 50, 140),  Rgb(30, 30, 30)};
  const uint16_t colour = kColours[(mark / 5) % 8];
  switch (mark % 5) {
    case 0: c.Disc(cx, cy, r, colour); break;
    case 1: c.Rect(cx - r, cy - r, cx + r + 1, cy + r + 1, colour); break;
    case 2:
      for (int32_t y = 0; y <= 2 * r; ++y) c.Rect(cx - y / 2, cy - r + y, cx + y / 2 + 1, cy - r + y + 1, colour);
      break;
    case 3:
      for (int32_t y = -r; y <= r; ++y) {
        const int32_t half = r - (y < 0 ? -y : y);
        c.Rect(cx - half, cy + y, cx + half + 1, cy + y + 1, colour);
      }
      break;
    default: c.Ring(cx, cy, r, 1, colour); break;
  }
}

// A figure of w x h (feet at the bottom centre) in body colour, legs apart on
// odd steps, in a pose, with an emblem (`mark`) on its chest.
inline SprPicture Figure(int32_t w, int32_t h, uint16_t body, int step, int mark, Pose pose = Pose::Stand) {
  Canvas c(w, h);
  const int32_t head = w / 5;
  const uint16_t skin = Rgb(250, 214, 170), dark = Rgb(30, 30, 50);
  const int32_t drop = pose == Pose::Crouch ? h / 6 : 0;  // a crouch sits lower
  c.Disc(w / 2, head + 1 + drop, head, skin);
  if (pose == Pose::Dazed) {  // crossed eyes
    c.Glyph('x', w / 2 - 5, head - 2 + drop, 1, dark);
    c.Glyph('x', w / 2 + 1, head - 2 + drop, 1, dark);
  } else {
    c.Rect(w / 2 - 2, head + 2 + drop, w / 2 + 3, head + 4 + drop, dark);  // eyes line
  }
  const int32_t torsoTop = 2 * head + 2 + drop, legTop = h * 2 / 3 + drop / 2;
  c.Rect(w / 4, torsoTop, w - w / 4, legTop, body);
  c.Frame(w / 4, torsoTop, w - w / 4, legTop, dark);
  const int32_t spread = (step % 2) ? w / 6 : 0;
  const int32_t legBottom = pose == Pose::ArmsUp ? h - h / 8 : h;  // legs tucked in a jump
  c.Rect(w / 2 - 6 - spread, legTop, w / 2 - 1 - spread, legBottom, dark);
  c.Rect(w / 2 + 1 + spread, legTop, w / 2 + 6 + spread, legBottom, dark);
  switch (pose) {
    case Pose::ArmsUp:
      c.Rect(w / 4 - 4, torsoTop - 10, w / 4, torsoTop + 4, body);
      c.Rect(w - w / 4, torsoTop - 10, w - w / 4 + 4, torsoTop + 4, body);
      break;
    case Pose::Reach:  // the arm out to the front (right), a flash at the hand
      c.Rect(w - w / 4, torsoTop + 3, w - 3, torsoTop + 7, body);
      c.Disc(w - 3, torsoTop + 5, 2 + step % 2, Rgb(255, 240, 120));
      break;
    default:
      c.Rect(w / 4 - 4, torsoTop + 2, w / 4, torsoTop + 4 + (step % 2) * 6, body);  // arm
      break;
  }
  const int32_t r = std::max(1, w / 12);
  DrawEmblem(c, w / 2, torsoTop + 3 + r, r, mark);
  return c.Picture();
}

// Item pictures, 28 x 28, by item type: a shape and a colour a player reads at
// a glance (hearts heal, keys open, coins and gems score, the save item is a
// blue disk, the locked box a chest). `blink` (0 or 1) shrinks the shape a
// little, for the item's second frame.
inline void DrawHeart(Canvas& c, int32_t cx, int32_t cy, int32_t r, uint16_t fill) {
  c.Disc(cx - r / 2 - 1, cy - r / 3, r / 2 + 1, fill);
  c.Disc(cx + r / 2 + 1, cy - r / 3, r / 2 + 1, fill);
  for (int32_t y = 0; y <= r; ++y) c.Rect(cx - r + y, cy - r / 3 + y, cx + r - y + 1, cy - r / 3 + y + 1, fill);
}

inline void DrawKey(Canvas& c, uint16_t metal, int32_t size) {
  const uint16_t dark = Rgb(40, 30, 20);
  c.Ring(8, 14, 5 + size, 3, metal);
  c.Rect(12 + size, 12, 25, 16, metal);
  c.Rect(19, 16, 21, 20, metal);
  c.Rect(23, 16, 25, 21, metal);
  c.Put(8, 14, dark);
}

inline void DrawStar(Canvas& c, int32_t cx, int32_t cy, int32_t r, uint16_t fill) {
  for (int32_t y = -r; y <= r; ++y)
    for (int32_t x = -r; x <= r; ++x) {
      const int32_t ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
      if (ax + ay <= r && (ax <= r / 4 || ay <= r / 4 || ax + ay <= r / 2 + 2)) c.Put(cx + x, cy + y, fill);
    }
}

inline Canvas ItemPicture(int type, int blink) {
  Canvas c(28, 28);
  const int32_t s = blink;  // the second frame is a pixel smaller
  const uint16_t dark = Rgb(40, 40, 60), white = Rgb(250, 250, 250);
  switch (type) {
    case 0: DrawHeart(c, 14, 15, 8 - s, Rgb(250, 120, 150)); break;             // small heal
    case 1:                                                                       // more hearts
      DrawHeart(c, 14, 15, 11 - s, Rgb(240, 40, 60));
      c.Rect(12, 8, 16, 20, white);
      c.Rect(8, 12, 20, 16, white);
      break;
    case 2: DrawHeart(c, 14, 15, 12 - s, Rgb(240, 40, 60)); break;               // full heal
    case 3: DrawKey(c, Rgb(200, 200, 215), -s); break;                           // key A
    case 12: DrawKey(c, Rgb(90, 150, 250), -s); break;                           // key B
    case 9: DrawKey(c, Rgb(210, 130, 70), -s); break;                            // key C
    case 8:                                                                       // door key
      c.Disc(14, 14, 13 - s, Rgb(120, 60, 20));
      DrawKey(c, Rgb(255, 215, 40), -s);
      break;
    case 4: case 5: {  // gems: points
      const uint16_t gem = type == 4 ? Rgb(80, 200, 250) : Rgb(90, 220, 120);
      for (int32_t y = 0; y < 11 - s; ++y) c.Rect(14 - y, 4 + y + s, 15 + y, 5 + y + s, gem);
      for (int32_t y = 0; y < 11 - s; ++y) c.Rect(4 + y + s, 14 + y, 25 - y - s, 15 + y, gem);
      c.Rect(11, 9, 14, 12, white);
      break;
    }
    case 6: case 7: case 11: {  // coins: one, five, three
      const int n = type == 6 ? 1 : type == 7 ? 3 : 2;
      for (int k = 0; k < n; ++k) {
        const int32_t cx = 14 + (k - (n - 1) / 2) * 6 - (n == 2 ? 3 : 0);
        c.Disc(cx, 16 - k * 2, 9 - s, Rgb(250, 200, 40));
        c.Ring(cx, 16 - k * 2, 9 - s, 2, Rgb(180, 120, 20));
      }
      break;
    }
    case 10:  // power-up: a green arrow up
      for (int32_t y = 0; y < 9; ++y) c.Rect(14 - y, 3 + y + s, 15 + y, 4 + y + s, Rgb(80, 220, 90));
      c.Rect(10, 12, 19, 25 - s, Rgb(80, 220, 90));
      break;
    case 16:  // shield
      c.Rect(5 + s, 4 + s, 23 - s, 16, Rgb(90, 170, 240));
      for (int32_t y = 16; y < 25 - s; ++y) c.Rect(5 + (y - 15), y, 23 - (y - 15), y + 1, Rgb(90, 170, 240));
      c.Rect(13, 6, 15, 22, white);
      break;
    case 17: DrawStar(c, 14, 14, 12 - s, Rgb(255, 210, 40)); c.Disc(14, 14, 3, Rgb(250, 120, 40)); break;  // wide attack
    case 18:  // weapon level: an orange bolt
      for (int32_t y = 0; y < 12; ++y) c.Rect(16 - y / 2, 2 + y + s, 22 - y / 2, 3 + y + s, Rgb(250, 140, 40));
      for (int32_t y = 0; y < 12; ++y) c.Rect(8 + y / 2 - 2, 14 + y, 14 + y / 2 - 2, 15 + y - s, Rgb(250, 140, 40));
      break;
    case 19:  // extra life: the hero's face
      c.Disc(14, 14, 11 - s, Rgb(250, 214, 170));
      c.Rect(9, 11, 12, 14, dark);
      c.Rect(17, 11, 20, 14, dark);
      c.Rect(10, 18, 19, 20, Rgb(200, 60, 80));
      break;
    case 20: case 21:  // special attacks: a lightning bolt in a purple or a red ring
      c.Ring(14, 14, 13 - s, 3, type == 20 ? Rgb(170, 90, 230) : Rgb(230, 70, 70));
      for (int32_t y = 0; y < 9; ++y) c.Rect(15 - y / 2, 5 + y, 19 - y / 2, 6 + y, Rgb(255, 240, 90));
      for (int32_t y = 0; y < 9; ++y) c.Rect(10 + y / 2 - 1, 14 + y, 14 + y / 2 - 1, 15 + y, Rgb(255, 240, 90));
      break;
    case 22:  // hidden: a pale ghost
      c.Disc(14, 12, 9 - s, Rgb(220, 220, 240));
      c.Rect(5 + s, 12, 24 - s, 24, Rgb(220, 220, 240));
      for (int k = 0; k < 3; ++k) c.Rect(7 + k * 6, 22, 10 + k * 6, 25, 0);
      c.Rect(10, 9, 12, 12, dark);
      c.Rect(16, 9, 18, 12, dark);
      break;
    case 23:  // flight: a white wing
      for (int32_t k = 0; k < 4; ++k) c.Rect(4 + k * 2, 8 + k * 4, 25 - k * 3 - s, 11 + k * 4, white);
      c.Frame(3, 7, 26 - s, 24, Rgb(120, 170, 220));
      break;
    case 24:  // the save item: a blue disk with its label and shutter
      c.Rect(3 + s, 3 + s, 25 - s, 25 - s, Rgb(50, 90, 200));
      c.Frame(3 + s, 3 + s, 25 - s, 25 - s, Rgb(20, 30, 80));
      c.Rect(8, 4 + s, 20, 11, Rgb(190, 190, 200));
      c.Rect(15, 5 + s, 18, 10, Rgb(50, 90, 200));
      c.Rect(7, 15, 21, 25 - s, white);
      c.Rect(9, 18, 19, 19, Rgb(120, 120, 140));
      c.Rect(9, 21, 17, 22, Rgb(120, 120, 140));
      break;
    case 25:  // the bonus game: a die
      c.Rect(4 + s, 4 + s, 24 - s, 24 - s, white);
      c.Frame(4 + s, 4 + s, 24 - s, 24 - s, dark);
      for (const int32_t p : {8, 14, 19}) c.Disc(p, p, 2, Rgb(200, 40, 40));
      break;
    case 26:  // the locked box: a wooden chest with a gold lock
      c.Rect(2, 8 + s, 26, 26, Rgb(150, 90, 40));
      c.Rect(2, 8 + s, 26, 12 + s, Rgb(110, 60, 25));
      c.Frame(2, 8 + s, 26, 26, Rgb(60, 30, 10));
      c.Rect(12, 13, 17, 20, Rgb(250, 210, 50));
      c.Put(14, 16, dark);
      c.Put(14, 17, dark);
      break;
    case 27:  // a bomb
      c.Disc(13, 16, 10 - s, Rgb(40, 40, 50));
      c.Disc(10, 13, 2, Rgb(140, 140, 160));
      c.Rect(18, 3, 20, 8, Rgb(160, 120, 60));
      c.Disc(19, 3, 2, Rgb(250, 150, 40));
      break;
    default:  // items that give nothing: a grey pebble, darker the higher the type
      c.Disc(14, 17, 8 - s, Rgb(180 - type * 3, 180 - type * 3, 170 - type * 3));
      c.Ring(14, 17, 8 - s, 1, dark);
      break;
  }
  return c;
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
