// The demo tree's bonus-game pictures: spot the difference (a backdrop with
// two panes, the found and miss markers, six picture pairs that differ at
// the game's ten spots), the same-image cards, the slot machine with its
// lever and reel symbols, and the result panel shared by the three games.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/spr_writer.h"
#include "datafiles/swa_writer.h"
#include "demo.h"
#include "demo_sprite_art.h"
#include "minigames/spot_difference.h"
#include "platform/files.h"

// Declared ahead of the helpers so the registration at the end of the file can name it.
bool WriteDemoBonus(const std::string& root);

namespace {

using demo_sprites::Canvas;
using demo_sprites::Rgb;

// The full-screen size, used by the backdrops and the result panel's dimming layer.
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
// The size of each difference pane; DrawScene fills exactly this area, and the backdrop frames
// panes of this size.
constexpr int32_t kPaneWidth = 284;
constexpr int32_t kPaneHeight = 259;

// Always returns false, so Save's `|| Fail(...)` yields the save's own result and prints a line
// only on failure.
bool Fail(const std::string& path) {
  std::fprintf(stderr, "demodata: cannot write %s\n", path.c_str());
  return false;
}
// The two overloads pick the writer by container type; the name is joined under root with a slash.
bool Save(const std::string& root, const std::string& name, const SprFile& file) {
  return SaveSpriteFile(root + "/" + name, file) || Fail(root + "/" + name);
}
bool Save(const std::string& root, const std::string& name, const SwaFile& file) {
  return SaveAniSpriteFile(root + "/" + name, file) || Fail(root + "/" + name);
}

// Each row steps every channel from the top colour toward the bottom colour; with h 480, red going
// from 40 to 20 is 40 + (-20) * 240 / 480 = 30 at row 240, and since y / h stays below 1, the last
// row falls just short of the end colour.
Canvas Gradient(int32_t w, int32_t h, int r0, int g0, int b0, int r1, int g1, int b1) {
  Canvas c(w, h);
  for (int32_t y = 0; y < h; ++y) {
    c.Rect(0, y, w, y + 1, Rgb(r0 + (r1 - r0) * y / h, g0 + (g1 - g0) * y / h, b0 + (b1 - b0) * y / h));
  }
  return c;
}

// Run-length coding is switched off for the full pictures (backdrops, panes, cards and symbols)
// built through this helper.
SprPicture Opaque(const Canvas& c) {
  SprPicture p = c.Picture();
  p.runLength = false;
  return p;
}

// Apex at the top centre, widening by w / (2h) a row: with w 100 and h 40, row 0 is 3 pixels wide
// and row 39 is 101.
void Triangle(Canvas& c, int32_t x0, int32_t y0, int32_t w, int32_t h, uint16_t colour) {
  for (int32_t y = 0; y < h; ++y) {
    const int32_t half = w * (y + 1) / (2 * h);
    c.Rect(x0 + w / 2 - half, y0 + y, x0 + w / 2 + half + 1, y0 + y + 1, colour);
  }
}

// 2r + 1 rows, each 2(r - |dy|) + 1 wide, so the widest row is at cy.
void Diamond(Canvas& c, int32_t cx, int32_t cy, int32_t r, uint16_t colour) {
  for (int32_t dy = -r; dy <= r; ++dy) {
    const int32_t half = r - std::abs(dy);
    c.Rect(cx - half, cy + dy, cx + half + 1, cy + dy + 1, colour);
  }
}

// An upward triangle from cy - r, plus a downward one starting at cy - r/2 that narrows to its
// foot; with r 9 both are 13 rows tall.
void Star(Canvas& c, int32_t cx, int32_t cy, int32_t r, uint16_t colour) {
  // Two overlapping triangles.
  Triangle(c, cx - r, cy - r, 2 * r, 3 * r / 2, colour);
  for (int32_t y = 0; y < 3 * r / 2; ++y) {
    const int32_t half = r * (3 * r / 2 - y) / (3 * r / 2);
    c.Rect(cx - half, cy - r / 2 + y, cx + half + 1, cy - r / 2 + y + 1, colour);
  }
}

// Two diagonals made of thick x thick squares, one from the top-left and one from the top-right,
// stepping one pixel per row.
void Cross(Canvas& c, int32_t x0, int32_t y0, int32_t size, int32_t thick, uint16_t colour) {
  for (int32_t i = 0; i < size; ++i) {
    c.Rect(x0 + i, y0 + i, x0 + i + thick, y0 + i + thick, colour);
    c.Rect(x0 + size - i - thick, y0 + i, x0 + size - i, y0 + i + thick, colour);
  }
}

// ---- spot the difference ------------------------------------------------

SprPicture DiffBackdrop() {
  // The panes sit at x 31 and 326 from y 79, each in a frame 4 pixels wider on every side.
  Canvas c = Gradient(kWidth, kHeight, 40, 70, 120, 20, 30, 60);
  const uint16_t frame = Rgb(240, 220, 150), dark = Rgb(10, 10, 20);
  for (const int32_t left : {31, 326}) {
    c.Rect(left - 4, 75, left + kPaneWidth + 4, 79 + kPaneHeight + 4, frame);
    c.Rect(left, 79, left + kPaneWidth, 79 + kPaneHeight, dark);
  }
  // The found-count plate at the top and the clock plate at the right.
  c.Rect(250, 12, 400, 60, Rgb(60, 40, 90));
  // The plate areas are filled first and then outlined in the frame colour.
  c.Frame(250, 12, 400, 60, frame);
  c.Rect(450, 8, 636, 62, Rgb(60, 40, 90));
  c.Frame(450, 8, 636, 62, frame);
  // "<- ? ->" between the panes.
  c.Text("?", 314, 200, 2, frame);
  using demo_sprites::Write;
  Write(c, "SPOT THE", 16, 14, 3, frame);
  Write(c, "DIFFERENCE", 16, 40, 2, frame);
  const uint16_t text = Rgb(230, 235, 255);
  // Above the status bar, which covers the screen from y 400.
  Write(c, "ARROWS MOVE THE CURSOR. ENTER, ALT OR A", 24, 350, 2, text);
  Write(c, "CLICK MARKS A DIFFERENCE. FIND ALL TEN.", 24, 374, 2, text);
  return Opaque(c);
}

// A ring of diameter size grown to `part` quarters, centred in a size x size canvas.
SprPicture RingPicture(int32_t size, int part, uint16_t colour) {
  Canvas c(size, size);
  const int32_t r = (size / 2 - 1) * part / 4;
  c.Ring(size / 2, size / 2, std::max(r, 2), 3, colour);
  return c.Picture();
}

// The canvas is always 26 square, centred at 13; for size 22 the cross spans 7, 14 and 22 pixels
// at parts 1..3, never less than 4.
SprPicture CrossPicture(int32_t size, int part, uint16_t colour) {
  Canvas c(26, 26);
  const int32_t s = size * part / 3;
  Cross(c, 13 - s / 2, 13 - s / 2, std::max(s, 4), 3, colour);
  return c.Picture();
}

SwaFile DiffContainer() {
  SwaFile swa;
  swa.name = "DfrntImg";
  // Picture 0 is the backdrop, so every ring and cross index below starts at 1.
  swa.sprites.pictures.push_back(DiffBackdrop());
  AniFile ani;
  const int32_t sizes[3] = {30, 40, 54};
  const uint16_t growing = Rgb(255, 80, 60), settled = Rgb(255, 40, 40);
  // Animations 0..2: the found ring growing; 3..5: the ring settled.
  std::vector<int32_t> settledSprite(3);
  for (int sc = 0; sc < 3; ++sc) {
    AniAnimationRecord grow{"found" + std::to_string(sc), {}};
    const int32_t s = sizes[sc];
    // The hot spot depends only on the scale: (11, 24), (14, 35) and (19, 48) for sizes 30, 40 and
    // 54, and the settled rings reuse the same values so nothing jumps when the animation
    // switches.
    const int32_t hotX = s / 2 - (2 * sc + 4), hotY = s / 2 + 6 * sc + 9;
    for (int part = 1; part <= 4; ++part) {
      // Each frame records the index the next picture is about to take, so scale 0 uses pictures
      // 1..4 for growing and 5 for settled, scale 1 uses 6..10 and scale 2 uses 11..15.
      grow.frames.push_back({static_cast<int32_t>(swa.sprites.pictures.size()), hotX, hotY, 1});
      swa.sprites.pictures.push_back(RingPicture(s, part, growing));
    }
    ani.animations.push_back(grow);
    // The settled picture's index is kept so the second loop can add the settled animations after
    // all three growing ones, preserving the numbering 0..2 then 3..5.
    settledSprite[sc] = static_cast<int32_t>(swa.sprites.pictures.size());
    swa.sprites.pictures.push_back(RingPicture(s, 4, settled));
  }
  for (int sc = 0; sc < 3; ++sc) {
    const int32_t s = sizes[sc];
    ani.animations.push_back({"settled" + std::to_string(sc), {{settledSprite[sc], s / 2 - (2 * sc + 4), s / 2 + 6 * sc + 9, 1}}});
  }
  // Animations 6 and 7: a miss cross growing, then resting; centred on the
  // cursor, which stands 8 right of and 13 below the marker's position.
  AniAnimationRecord miss{"miss", {}};
  for (int part = 1; part <= 3; ++part) {
    // The growing crosses take pictures 16..18, and the resting cross below takes 19.
    miss.frames.push_back({static_cast<int32_t>(swa.sprites.pictures.size()), 5, 0, 1});
    swa.sprites.pictures.push_back(CrossPicture(22, part, Rgb(80, 160, 255)));
  }
  ani.animations.push_back(miss);
  ani.animations.push_back({"missed", {{static_cast<int32_t>(swa.sprites.pictures.size()), 5, 0, 1}}});
  swa.sprites.pictures.push_back(CrossPicture(22, 3, Rgb(120, 120, 160)));
  swa.animations = ani;
  return swa;
}

// One scene per picture; the right version differs at the ten spots.
void DrawScene(Canvas& c, int p) {
  // p indexes this six-row table, so it must lie in 0..5.
  static const int kSky[6][3] = {{120, 190, 250}, {250, 180, 120}, {90, 110, 200},
                                 {160, 220, 200}, {230, 150, 200}, {60, 60, 110}};
  const int* sky = kSky[p];
  for (int32_t y = 0; y < kPaneHeight; ++y) {
    // The sky darkens downward on red and green only: a red of 120 falls to 120 * 42 / 300 = 16 at
    // row 258, while blue stays constant.
    c.Rect(0, y, kPaneWidth, y + 1, Rgb(sky[0] * (300 - y) / 300, sky[1] * (300 - y) / 300, sky[2]));
  }
  // The ground starts at row 180; the sun moves 25 pixels left and the house 10 pixels right with
  // each picture, so the six scenes differ.
  c.Rect(0, 180, kPaneWidth, kPaneHeight, Rgb(60 + 20 * p, 140, 60));  // ground
  c.Disc(240 - 25 * p, 40, 18, Rgb(255, 230, 90));                      // sun
  c.Rect(40 + 10 * p, 120, 120 + 10 * p, 190, Rgb(200, 120, 80));       // house
  Triangle(c, 30 + 10 * p, 80, 100, 40, Rgb(150, 50, 50));
  c.Rect(170, 140, 180, 200, Rgb(110, 70, 40));                         // tree
  c.Disc(175, 125, 24, Rgb(40, 150, 60));
}

uint16_t SpotColour(int p, int i) {
  static const int kColours[10][3] = {{250, 60, 60},  {60, 90, 250},  {250, 220, 40}, {240, 130, 30},
                                      {170, 60, 220}, {30, 200, 200}, {250, 250, 250}, {30, 30, 30},
                                      {250, 120, 180}, {120, 70, 30}};
  // The ten colours rotate with the picture; spot i of picture p takes colour (i + p) mod 10, and
  // i + 5 picks the colour five places on, which is never the same one.
  const int* k = kColours[(i + p) % 10];
  return Rgb(k[0], k[1], k[2]);
}

SprFile DiffPair(int p) {
  Canvas left(kPaneWidth, kPaneHeight);
  DrawScene(left, p);
  // The right pane is copied before any spot is drawn, so the two panes match everywhere except at
  // the spots.
  Canvas right = left;
  for (int i = 0; i < kDiffSpotCount; ++i) {
    // The spots come from the game's own table, so the drawn differences sit where the game checks
    // for clicks.
    const DiffSpotEntry& e = kDiffSpotTable[p][i];
    const uint16_t colour = SpotColour(p, i);
    // The left picture has an object filling the spot; the right one lacks
    // it, shows it in another colour, or shows another shape.
    left.Rect(e.x + 1, e.y + 1, e.x + e.w - 1, e.y + e.h - 1, colour);
    left.Frame(e.x, e.y, e.x + e.w, e.y + e.h, Rgb(20, 20, 20));
    // Over spots 0..9, spots 0, 3, 6 and 9 are absent on the right, 1, 4 and 7 are recoloured, and
    // 2, 5 and 8 become discs.
    switch (i % 3) {
      case 0: break;
      case 1:
        right.Rect(e.x + 1, e.y + 1, e.x + e.w - 1, e.y + e.h - 1, SpotColour(p, i + 5));
        right.Frame(e.x, e.y, e.x + e.w, e.y + e.h, Rgb(20, 20, 20));
        break;
      default:
        right.Disc(e.x + e.w / 2, e.y + e.h / 2, std::min(e.w, e.h) / 2, colour);
        break;
    }
  }
  SprFile file;
  // Picture 0 is the left pane and picture 1 the right one.
  file.pictures.push_back(Opaque(left));
  file.pictures.push_back(Opaque(right));
  return file;
}

// ---- result panel -------------------------------------------------------

SprPicture Ribbon(int stars, uint16_t fill, const std::string& text) {
  Canvas c(110, 44);
  c.Rect(0, 4, 110, 40, fill);
  c.Frame(0, 4, 110, 40, Rgb(250, 250, 250));
  for (int s = 0; s < stars; ++s) Star(c, 18 + 24 * s, 22, 9, Rgb(255, 230, 60));
  // Text starts 9 pixels left of x 55 for each character, so "777" starts at x 28.
  if (!text.empty()) c.Text(text, 55 - static_cast<int32_t>(text.size()) * 9, 12, 3, Rgb(255, 255, 255));
  return c.Picture();
}

SprFile ResultSprites() {
  SprFile file;
  // 0: the dimming layer; 1: the panel; 2: the found-count plate (a tick).
  file.pictures.push_back(Opaque(Canvas(kWidth, kHeight, Rgb(10, 10, 40))));
  Canvas panel(296, 220, Rgb(250, 240, 210));
  panel.Frame(0, 0, 296, 220, Rgb(120, 80, 40));
  panel.Frame(3, 3, 293, 217, Rgb(120, 80, 40));
  file.pictures.push_back(panel.Picture());
  Canvas found(90, 30, Rgb(80, 160, 80));
  // The tick is a short stroke down to the right followed by a longer stroke rising from its foot.
  for (int i = 0; i < 8; ++i) found.Rect(10 + i, 14 + i / 2, 13 + i, 18 + i / 2, Rgb(255, 255, 255));
  for (int i = 0; i < 14; ++i) found.Rect(18 + i, 18 - i, 21 + i, 22 - i, Rgb(255, 255, 255));
  file.pictures.push_back(found.Picture());
  demo_sprites::AppendDigits(file.pictures, 3, Rgb(60, 40, 20));  // 3..12: found count
  Canvas times(20, 20);
  times.Glyph('x', 0, 0, 3, Rgb(60, 40, 20));
  file.pictures.push_back(times.Picture());                        // 13: the amount's "x"
  demo_sprites::AppendDigits(file.pictures, 3, Rgb(200, 60, 40));  // 14..23: amount
  // 24..27: puzzle titles by result (stars for a better result); 28: the
  // slot machine's win; 29: no prize.
  for (int r = 0; r < 4; ++r) file.pictures.push_back(Ribbon(4 - r, Rgb(200, 60 + 30 * r, 60), ""));
  file.pictures.push_back(Ribbon(0, Rgb(200, 60, 60), "777"));
  file.pictures.push_back(Ribbon(0, Rgb(90, 90, 110), "-:-"));
  Canvas slash(20, 34);
  // The stroke leans: its left edge moves from x 14 at the top to x 5 at row 29.
  for (int y = 0; y < 30; ++y) slash.Rect(14 - y / 3, y, 18 - y / 3, y + 1, Rgb(255, 255, 255));
  file.pictures.push_back(slash.Picture());                          // 30: between found and total
  demo_sprites::AppendDigits(file.pictures, 4, Rgb(255, 230, 80));   // 31..40: found
  demo_sprites::AppendDigits(file.pictures, 4, Rgb(200, 200, 255));  // 41..50: total
  return file;
}

// ---- same-image pairs ---------------------------------------------------

SprPicture CardImage(int image) {
  Canvas c(60, 70, Rgb(250, 250, 240));
  c.Frame(0, 0, 60, 70, Rgb(60, 60, 60));
  const uint16_t colours[10] = {Rgb(230, 40, 40),  Rgb(40, 80, 230),  Rgb(40, 180, 60), Rgb(240, 200, 30),
                                Rgb(160, 50, 200), Rgb(250, 130, 30), Rgb(30, 190, 200), Rgb(240, 100, 170),
                                Rgb(120, 80, 40),  Rgb(80, 80, 80)};
  // image must lie in 0..9 to index the ten colours; the default case draws image 9.
  const uint16_t k = colours[image];
  switch (image) {
    case 0: c.Disc(30, 35, 20, k); break;
    case 1: c.Rect(12, 17, 48, 53, k); break;
    case 2: Triangle(c, 8, 14, 44, 40, k); break;
    case 3: Star(c, 30, 38, 20, k); break;
    case 4: c.Ring(30, 35, 20, 6, k); break;
    case 5: Cross(c, 10, 15, 40, 8, k); break;
    case 6: Diamond(c, 30, 35, 22, k); break;
    case 7: c.Disc(22, 30, 11, k); c.Disc(38, 30, 11, k); Triangle(c, 11, 32, 38, 22, k); break;  // upside down
    case 8: for (int i = 0; i < 4; ++i) c.Rect(10 + 11 * i, 15 + 8 * i, 17 + 11 * i, 56, k); break;
    // A disc in the card's background colour cuts into the first disc.
    default: c.Disc(30, 35, 20, k); c.Disc(38, 30, 17, Rgb(250, 250, 240)); break;  // moon
  }
  c.Text(std::to_string(image + 1), 3, 3, 1, Rgb(60, 60, 60));
  return Opaque(c);
}

SprFile SameImageSprites() {
  SprFile file;
  // 0: the instruction page: two equal cards and a tick, two different ones and a cross.
  Canvas intro = Gradient(kWidth, kHeight, 30, 90, 60, 10, 40, 30);
  const SprPicture a = CardImage(0), b = CardImage(1);
  // Copies every pixel of the picture one by one with Put, which works here because the card
  // pictures are drawn opaque.
  auto blit = [&intro](const SprPicture& p, int32_t x, int32_t y) {
    for (int32_t j = 0; j < p.height; ++j)
      for (int32_t i = 0; i < p.width; ++i) intro.Put(x + i, y + j, p.pixels[static_cast<size_t>(j) * p.width + i]);
  };
  // The top row shows two equal cards with a plus; the row below shows two different cards with a
  // cross.
  blit(a, 180, 118);
  blit(a, 260, 118);
  intro.Text("+", 350, 138, 5, Rgb(80, 250, 80));
  blit(a, 180, 212);
  blit(b, 260, 212);
  Cross(intro, 345, 227, 36, 6, Rgb(250, 80, 80));
  intro.Text("20", 450, 128, 6, Rgb(255, 255, 255));
  using demo_sprites::Write;
  using demo_sprites::WriteCentred;
  const uint16_t text = Rgb(235, 250, 235);
  WriteCentred(intro, "SAME PICTURES", kWidth / 2, 28, 4, Rgb(255, 230, 90));
  WriteCentred(intro, "TURN UP TWO CARDS THAT MATCH", kWidth / 2, 76, 2, text);
  Write(intro, "CARDS", 450, 178, 2, text);
  // Above the status bar, which covers the screen from y 400, and left of
  // the blinking prompt at (527, 367).
  Write(intro, "ARROWS MOVE. THE ATTACK KEY (ALT,", 20, 300, 2, text);
  Write(intro, "BUTTON 1) OR A CLICK TURNS A CARD;", 20, 324, 2, text);
  Write(intro, "ENTER DOES NOT.", 20, 348, 2, text);
  Write(intro, "ENTER OR A CLICK STARTS.", 20, 376, 2, Rgb(255, 230, 90));
  file.pictures.push_back(Opaque(intro));
  // 1: the board: felt with a slot under each card.
  Canvas board = Gradient(kWidth, kHeight, 20, 110, 60, 10, 70, 40);
  for (int i = 0; i < 20; ++i) {
    // Twenty slots in 5 columns and 4 rows, 95 and 77 pixels apart; card 7 sits at (292, 157), and
    // each slot reaches 2 pixels past the 60x70 card on every side.
    const int32_t x = 102 + 95 * (i % 5), y = 80 + 77 * (i / 5);
    board.Rect(x - 2, y - 2, x + 62, y + 72, Rgb(10, 50, 25));
  }
  board.Rect(250, 12, 400, 60, Rgb(40, 30, 70));
  board.Rect(450, 8, 636, 62, Rgb(40, 30, 70));
  file.pictures.push_back(Opaque(board));
  // 2, 3: the blinking prompt in two colours; 4 unused.
  for (const uint16_t colour : {Rgb(250, 230, 80), Rgb(250, 140, 60)}) {
    Canvas prompt(90, 30, colour);
    prompt.Frame(0, 0, 90, 30, Rgb(60, 40, 20));
    // A triangle narrowing toward the right, drawn in the frame colour.
    for (int32_t dx = 0; dx < 20; ++dx) prompt.Rect(55 + dx, 5 + dx / 2, 56 + dx, 25 - dx / 2, Rgb(60, 40, 20));
    prompt.Text("!", 20, 5, 3, Rgb(60, 40, 20));
    file.pictures.push_back(prompt.Picture());
  }
  // This placeholder keeps the card back at index 5.
  file.pictures.push_back(Canvas(4, 4, Rgb(0, 0, 0)).Picture());
  // 5: the card back.
  Canvas back(60, 70, Rgb(60, 70, 170));
  for (int y = 4; y < 66; y += 8)
    for (int x = 4 + (y / 8 % 2) * 4; x < 56; x += 8) back.Rect(x, y, x + 4, y + 4, Rgb(120, 140, 230));
  back.Frame(0, 0, 60, 70, Rgb(240, 240, 255));
  file.pictures.push_back(Opaque(back));
  // Card image n is therefore picture n + 6.
  for (int image = 0; image < 10; ++image) file.pictures.push_back(CardImage(image));  // 6..15
  return file;
}

// ---- slot machine -------------------------------------------------------

SprPicture SlotSymbol(int symbol) {
  // Each symbol is a 117-pixel square tile whose top two rows are grey.
  Canvas c(117, 117, Rgb(250, 250, 245));
  c.Rect(0, 0, 117, 2, Rgb(180, 180, 180));
  switch (symbol) {
    case 0:  // a life: a face
      c.Disc(58, 58, 40, Rgb(250, 200, 150));
      c.Disc(44, 48, 6, Rgb(30, 30, 30));
      c.Disc(72, 48, 6, Rgb(30, 30, 30));
      c.Rect(40, 76, 78, 82, Rgb(200, 60, 60));
      c.Text("1+", 4, 4, 2, Rgb(200, 40, 40));
      break;
    // Symbols 0, 1 and 4 carry a number label in the corner; 2 and 3 carry none.
    case 1: Diamond(c, 58, 58, 42, Rgb(40, 200, 220)); c.Text("50", 4, 4, 2, Rgb(30, 120, 140)); break;
    case 2: c.Rect(24, 34, 94, 94, Rgb(200, 140, 60)); c.Rect(24, 54, 94, 62, Rgb(230, 60, 60)); break;
    case 3: c.Disc(58, 70, 30, Rgb(160, 60, 220)); c.Rect(50, 20, 66, 44, Rgb(160, 60, 220)); break;
    default: Star(c, 58, 62, 40, Rgb(250, 200, 30)); c.Text("5000", 4, 4, 2, Rgb(180, 120, 0)); break;
  }
  return Opaque(c);
}

SwaFile SlotContainer() {
  SwaFile swa;
  swa.name = "SlotMchn";
  Canvas machine = Gradient(kWidth, kHeight, 90, 20, 30, 40, 10, 20);
  machine.Rect(90, 120, 500, 340, Rgb(200, 160, 60));
  machine.Frame(90, 120, 500, 340, Rgb(250, 230, 140));
  machine.Rect(113, 167, 479, 292, Rgb(30, 30, 30));
  machine.Text("777", 250, 130, 4, Rgb(200, 30, 30));
  demo_sprites::WriteCentred(machine, "SLOT MACHINE", 295, 40, 4, Rgb(255, 220, 90));
  const uint16_t text = Rgb(250, 235, 220);
  demo_sprites::Write(machine, "ENTER OR A CLICK STARTS THE REELS AND", 40, 352, 2, text);
  demo_sprites::Write(machine, "STOPS THEM ONE BY ONE. THREE OF A KIND WINS.", 40, 376, 2, text);
  machine.Rect(500, 220, 530, 260, Rgb(120, 120, 130));  // the lever's pivot
  swa.sprites.pictures.push_back(Opaque(machine));
  // 1..3: the lever up, half down, down (knob and stick).
  const int32_t stick[3] = {90, 50, 10};
  for (int i = 0; i < 3; ++i) {
    Canvas lever(40, 110);
    const int32_t top = 100 - stick[i];
    lever.Rect(18, top, 24, 100, Rgb(180, 180, 190));
    lever.Disc(21, top, 10, Rgb(230, 40, 40));
    swa.sprites.pictures.push_back(lever.Picture());
  }
  // Pictures 4..6 hold places so the reel symbols stay at 7..11.
  for (int i = 4; i < 7; ++i) swa.sprites.pictures.push_back(Canvas(2, 2, 0).Picture());  // unused
  for (int s = 0; s < 5; ++s) swa.sprites.pictures.push_back(SlotSymbol(s));         // 7..11
  AniFile ani;
  // Lever hot spot: the pivot, drawn at (502, 151) + (0, 69) for the stick's foot.
  ani.animations.push_back({"rest", {{1, 0, 0, 1}}});
  // The animations refer to the lever pictures 1..3 by index, all with a zero hot spot; "hold"
  // shows the lowered lever for two frames.
  ani.animations.push_back({"pull", {{1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}}});
  ani.animations.push_back({"hold", {{3, 0, 0, 1}, {3, 0, 0, 1}}});
  ani.animations.push_back({"back", {{2, 0, 0, 1}, {1, 0, 0, 1}}});
  swa.animations = ani;
  return swa;
}

}  // namespace

bool WriteDemoBonus(const std::string& root) {
  // Folders are made first; a failure is reported for the folder that could not be made.
  for (const char* folder : {"/Data", "/Data/Mgm"}) {
    if (!plat::MakeFolder(root + folder)) return Fail(root + folder);
  }
  // Once ok is false the loop stops, so only the first failed save prints a message.
  bool ok = Save(root, "Data/Mgm/DfrntImg.swa", DiffContainer());
  for (int p = 0; ok && p < kDiffPictureCount; ++p) {
    char name[64];
    // Pictures are named with two digits from 00 up to kDiffPictureCount - 1.
    std::snprintf(name, sizeof name, "Data/Mgm/DfrntImg%02d.spr", p);
    ok = Save(root, name, DiffPair(p));
  }
  // The && chain stops at the first failed save, and everything after it is left unwritten.
  return ok && Save(root, "Data/Mgm/Result.spr", ResultSprites()) &&
         Save(root, "Data/Mgm/SameImg.spr", SameImageSprites()) && Save(root, "Data/Mgm/SlotMchn.swa", SlotContainer());
}

// main runs the parts in number order, so this part's 97 puts it after lower-numbered parts such
// as the audio at 30.
static const bool registered = RegisterDemoPart("bonus", 97, WriteDemoBonus);
