// The front end's pictures in the demo tree: the title screen, the main menu
// with its start, quit and options pages, the save/load menu, the stage
// briefing and the world map. Buttons are coloured boxes with block-letter
// labels; their highlighted frames are bright yellow, disabled ones grey.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/ani_writer.h"
#include "datafiles/map_writer.h"
#include "datafiles/spr_writer.h"
#include "datafiles/swa_writer.h"
#include "demo.h"
#include "demo_sprite_art.h"
#include "platform/files.h"

using namespace demo_sprites;

namespace {

// Button looks.
struct Look {
  // Fill is the box colour, edge the colour of its two-pixel frame and text the label colour;
  // Button also compares fill with kLit.fill to pick the label's second colour, so any look that
  // shares kLit's fill gets the light one.
  uint16_t fill, edge, text;
};
const Look kNormal{Rgb(60, 80, 150), Rgb(190, 205, 245), Rgb(250, 250, 250)};
// The highlighted look used for the lit button frames; the other two looks get a dark second label
// colour in Button.
const Look kLit{Rgb(252, 200, 40), Rgb(255, 255, 255), Rgb(90, 30, 0)};
const Look kGrey{Rgb(105, 105, 110), Rgb(150, 150, 155), Rgb(175, 175, 180)};

// A button filling (x0, y0) to (x1, y1), right and bottom excluded, with its
// label centred at the largest scale (up to maxScale) that fits.
void Button(Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const std::string& label, const Look& look,
            int32_t maxScale = 3) {
  c.Rect(x0, y0, x1, y1, look.fill);
  c.Frame(x0, y0, x1, y1, look.edge);
  // The second frame, one pixel inside the first, gives a two-pixel border, which is why the fit
  // test below takes 4 off the width and 6 off the height.
  c.Frame(x0 + 1, y0 + 1, x1 - 1, y1 - 1, look.edge);
  // Tries maxScale first and steps down while the label is wider than the box less 4, or its 7 *
  // scale glyph height is taller than the box less 6; scale 1 is kept even if it still overflows.
  // Example: the 110 x 42 OK button at scale 3 needs 21 <= 36 in height, so only its width can
  // lower the scale.
  int32_t scale = maxScale;
  while (scale > 1 && (TextWidth(label, scale) > x1 - x0 - 4 || 7 * scale > y1 - y0 - 6)) --scale;
  // Integer halving puts any odd leftover pixel to the right and below; a label wider than the box
  // at scale 1 gives a negative offset and starts left of x0.
  const int32_t x = x0 + (x1 - x0 - TextWidth(label, scale)) / 2;
  const int32_t y = y0 + (y1 - y0 - 7 * scale) / 2;
  // The last colour passed to Write is light for buttons with the lit fill and dark for all
  // others.
  Write(c, label, x, y, scale, look.text, look.fill == kLit.fill ? Rgb(255, 240, 170) : Rgb(16, 16, 32));
}

// A button picture of its own rectangle's size.
SprPicture ButtonPicture(int32_t w, int32_t h, const std::string& label, const Look& look, int32_t maxScale = 3) {
  // The button fills the whole canvas, so the picture's size is the button's size and the picture
  // is drawn at the button's screen corner.
  Canvas c(w, h);
  Button(c, 0, 0, w, h, label, look, maxScale);
  return c.Picture();
}

// A button drawn inside a larger transparent picture (frames drawn at a point
// other than the button's corner).
SprPicture ButtonAt(int32_t w, int32_t h, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const std::string& label,
                    const Look& look) {
  // Pixels outside (x0, y0)..(x1, y1) are left as the new Canvas starts them.
  Canvas c(w, h);
  Button(c, x0, y0, x1, y1, label, look);
  return c.Picture();
}

// A vertical gradient background with a faint diagonal pattern.
Canvas Backdrop(int32_t w, int32_t h, int top[3], int bottom[3]) {
  Canvas c(w, h);
  for (int32_t y = 0; y < h; ++y) {
    // Each channel is interpolated with integer maths from top to bottom; y / h never reaches 1,
    // so the last row stops one step short of bottom. Example: top red 20, bottom 70, h 480, row
    // 240 gives 20 + 50 * 240 / 480 = 45.
    const int r = top[0] + (bottom[0] - top[0]) * y / h;
    const int g = top[1] + (bottom[1] - top[1]) * y / h;
    const int b = top[2] + (bottom[2] - top[2]) * y / h;
    for (int32_t x = 0; x < w; ++x) {
      // Diagonal bands 24 pixels wide along x + y; every other band adds 8 to red and green,
      // capped at 255, and leaves blue as is.
      const bool stripe = ((x + y) / 24) % 2 == 0;
      c.Put(x, y, Rgb(std::min(r + (stripe ? 8 : 0), 255), std::min(g + (stripe ? 8 : 0), 255), b));
    }
  }
  return c;
}

// Full-screen 640 x 480 backdrop shared by the main menu's top layer, its page layer and the
// options layer.
Canvas MenuBackdrop() {
  int top[3] = {20, 30, 80};
  int bottom[3] = {70, 40, 120};
  return Backdrop(640, 480, top, bottom);
}

// Copies a canvas into one map layer of the same size, stored without run-length packing.
MapLayerSpec RawLayer(const Canvas& c) {
  MapLayerSpec layer;
  layer.width = c.width;
  layer.height = c.height;
  layer.runLength = false;
  layer.pixels = c.pixels;
  return layer;
}

// Always returns false, so `Save(...) || Fail(...)` prints the path and still yields false.
bool Fail(const std::string& what) {
  std::fprintf(stderr, "demodata: cannot write %s\n", what.c_str());
  return false;
}

// Each Save overload writes to root + "/" + name; Fail runs only when the writer returns false.
bool Save(const std::string& root, const std::string& name, const SprFile& file) {
  return SaveSpriteFile(root + "/" + name, file) || Fail(root + "/" + name);
}

bool Save(const std::string& root, const std::string& name, const MapSpec& map) {
  return SaveMapFile(root + "/" + name, map) || Fail(root + "/" + name);
}

bool Save(const std::string& root, const std::string& name, const SwaFile& file) {
  return SaveAniSpriteFile(root + "/" + name, file) || Fail(root + "/" + name);
}

// A 2 x 2 picture filled with Rgb(255, 0, 255); it fills slot 6 of the briefing sprites and slots
// 15 to 21 of the world map so later pictures keep their numbers.
SprPicture Blank() {
  Canvas c(2, 2, Rgb(255, 0, 255));
  return c.Picture();
}

// ---------------------------------------------------------------------------
// Title screen.

MapSpec TitleMap() {
  int top[3] = {10, 20, 60};
  int bottom[3] = {90, 60, 140};
  Canvas c = Backdrop(640, 480, top, bottom);
  // Draws 70 two-pixel stars at spots from a multiply-and-xor hash of the loop index, so every run
  // draws the same sky; x is h mod 640 and y is (h / 640) mod 240, keeping the stars in the top
  // half.
  for (uint32_t i = 0; i < 70; ++i) {
    uint32_t h = i * 2654435761u;
    h ^= h >> 15;
    const int32_t x = static_cast<int32_t>(h % 640), y = static_cast<int32_t>((h / 640) % 240);
    c.Rect(x, y, x + 2, y + 2, Rgb(250, 250, 220));
  }
  // A pale disc near the top-right corner.
  c.Disc(575, 55, 32, Rgb(250, 240, 190));
  // One column per x filled from the hill line to the bottom; the line is a triangle wave of
  // period 160 between y 400 and 430. Example: x 40 gives 400 + 30 * 40 / 80 = 415, x 80 gives
  // 430, x 120 gives 415 again.
  for (int32_t x = 0; x < 640; ++x) {
    const int32_t hill = 400 + static_cast<int32_t>(30 * ((x % 160) < 80 ? (x % 80) : 80 - (x % 80)) / 80);
    c.Rect(x, hill, x + 1, 480, Rgb(40, 110, 60));
  }
  // The game title is centred on x 320 at scale 11 above the smaller subtitle.
  WriteCentred(c, "PELUMIA", 320, 120, 11, Rgb(255, 210, 60));
  WriteCentred(c, "A SIDE SCROLLING ADVENTURE", 320, 215, 2, Rgb(220, 230, 255));
  // The title map has this one layer only.
  MapSpec map;
  map.layers.push_back(RawLayer(c));
  return map;
}

// A single 300 x 44 picture: a dark box with a doubled gold frame and the centred prompt.
SprFile TitleButtons() {
  SprFile file;
  Canvas c(300, 44);
  c.Rect(0, 0, 300, 44, Rgb(30, 30, 70));
  c.Frame(0, 0, 300, 44, Rgb(255, 210, 60));
  c.Frame(1, 1, 299, 43, Rgb(255, 210, 60));
  WriteCentred(c, "PRESS ENTER", 150, 12, 3, Rgb(255, 240, 160));
  file.pictures.push_back(c.Picture());
  return file;
}

// ---------------------------------------------------------------------------
// Main menu: layer 0 the top page, layer 1 behind the start and quit pages,
// layer 2 the options page.

struct Box {
  // Screen rectangle, right and bottom excluded as in Button, plus the label drawn in it.
  int32_t x0, y0, x1, y1;
  const char* label;
};

// MainMenuMap draws these boxes in the normal look on layer 0, and MainMenuSprites makes lit
// pictures 0 to 3 of each box's size from the same table, so both stay in step when a box changes.
const Box kTopButtons[4] = {
    {247, 226, 387, 268, "START"}, {247, 286, 387, 329, "OPTIONS"}, {247, 339, 387, 388, "RESUME"},
    {264, 403, 368, 446, "QUIT"}};
// Screen boxes of the start page; Heading draws them in its panel shifted by kHeadingX/kHeadingY,
// and lit pictures 6 to 8 use each box's size.
const Box kStartButtons[3] = {{269, 289, 369, 327, "NEW GAME"}, {269, 340, 366, 382, "LOAD"}, {269, 391, 370, 431, "BACK"}};
// Screen boxes of the quit page, drawn in the same way and lit as pictures 10 and 11.
const Box kQuitButtons[2] = {{245, 286, 384, 327, "QUIT"}, {244, 356, 367, 432, "BACK"}};

// Screen corner that Heading subtracts from every start or quit box; the shifted boxes must stay
// inside its 178 x 212 panel. Example: the quit page's BACK box becomes 13..136 by 128..204.
constexpr int32_t kHeadingX = 231;
constexpr int32_t kHeadingY = 228;

// Vertical extents of one volume row of the options page; OptionsLayer fixes the horizontal
// positions.
struct OptionRowArt {
  int32_t top;      // the row rectangle's top
  int32_t bottom;
  int32_t buttonY0, buttonY1;  // up and down buttons
  int32_t switchY0, switchY1;  // on and off
  int32_t trackY0, trackY1;
  const char* label;
};
// The row spans are 42 and 41 pixels tall, the heights of row markers 15 and 16; the up and down
// buttons are 40 tall, like sprites 19 and 20.
const OptionRowArt kVolumeRows[2] = {
    {83, 125, 86, 126, 91, 120, 97, 115, "MUSIC"},
    {144, 185, 147, 187, 150, 179, 158, 176, "SOUND"},
};
// Adjacent boxes across the control panel; lit pictures 22 to 24 follow this order.
const Box kControlButtons[3] = {{207, 216, 291, 268, "KEYS"}, {292, 216, 448, 268, "MOUSE"}, {449, 216, 564, 268, "PAD"}};
// These buttons are 110 x 42, the size of sprites 12 to 14, but those sprites are ordered OK,
// BACK, RESET rather than in this table's order.
const Box kBottomButtons[3] = {{80, 438, 190, 480, "OK"}, {257, 438, 367, 480, "RESET"}, {459, 438, 569, 480, "BACK"}};

// Layer 2 of the main menu map: the volume rows, the control panel and the bottom buttons.
Canvas OptionsLayer() {
  Canvas c = MenuBackdrop();
  WriteCentred(c, "OPTIONS", 320, 26, 5, Rgb(255, 210, 60));
  for (const OptionRowArt& row : kVolumeRows) {
    c.Rect(27, row.top, 615, row.bottom, Rgb(35, 45, 95));
    c.Frame(27, row.top, 615, row.bottom, Rgb(90, 110, 170));
    // Scale-2 text is 14 pixels tall, so subtracting 7 from the row's middle centres the label
    // vertically.
    Write(c, row.label, 36, (row.top + row.bottom) / 2 - 7, 2, Rgb(230, 235, 255));
    // The minus and plus buttons sit outside the track, which runs from x 187 to 433.
    Button(c, 150, row.buttonY0, 178, row.buttonY1, "-", kNormal);
    Button(c, 447, row.buttonY0, 475, row.buttonY1, "+", kNormal);
    c.Rect(187, row.trackY0, 433, row.trackY1, Rgb(15, 15, 30));
    c.Frame(187, row.trackY0, 433, row.trackY1, Rgb(150, 160, 200));
    // The ON switch has its own green look; the OFF switch uses the normal one.
    Button(c, 499, row.switchY0, 549, row.switchY1, "ON", {Rgb(40, 150, 60), Rgb(200, 255, 200), Rgb(250, 250, 250)});
    Button(c, 555, row.switchY0, 605, row.switchY1, "OFF", kNormal);
  }
  // The control panel is 588 x 227, the size of row marker 17, just as the volume rows are 588
  // wide.
  c.Rect(27, 203, 615, 430, Rgb(35, 45, 95));
  c.Frame(27, 203, 615, 430, Rgb(90, 110, 170));
  Write(c, "CONTROL", 36, 235, 2, Rgb(230, 235, 255));
  for (const Box& b : kControlButtons) Button(c, b.x0, b.y0, b.x1, b.y1, b.label, kNormal);
  for (const Box& b : kBottomButtons) Button(c, b.x0, b.y0, b.x1, b.y1, b.label, kNormal);
  return c;
}

// The start and quit pages' panel: a title and the page's buttons.
SprPicture Heading(const std::string& title, const Box* buttons, int count) {
  // Button boxes are moved into panel space by subtracting (kHeadingX, kHeadingY), so they line up
  // with their screen boxes only when the panel is drawn with its corner at (231, 228).
  Canvas c(178, 212);
  c.Rect(0, 0, 178, 212, Rgb(30, 35, 80));
  c.Frame(0, 0, 178, 212, Rgb(255, 210, 60));
  c.Frame(1, 1, 177, 211, Rgb(255, 210, 60));
  WriteCentred(c, title, 89, 14, 4, Rgb(255, 210, 60));
  for (int i = 0; i < count; ++i) {
    const Box& b = buttons[i];
    Button(c, b.x0 - kHeadingX, b.y0 - kHeadingY, b.x1 - kHeadingX, b.y1 - kHeadingY, b.label, kNormal);
  }
  return c.Picture();
}

// An outline that marks the current row of the options page.
SprPicture RowMarker(int32_t w, int32_t h) {
  Canvas c(w, h);
  const uint16_t y = Rgb(255, 220, 60);
  // Three nested frames make a three-pixel outline; the inside stays as the canvas started.
  for (int i = 0; i < 3; ++i) c.Frame(i, i, w - i, h - i, y);
  return c.Picture();
}

// Pictures of the control devices and the keys of each control mode.
SprPicture DevicePicture(bool joystick) {
  Canvas c(250, 160);
  const uint16_t body = Rgb(200, 200, 210), key = Rgb(90, 90, 110);
  // Keyboard: 4 rows of 10 keys, each key 18 pixels square on a 22-pixel pitch, so the last key
  // ends at x 236, inside the 240 edge of the body.
  if (!joystick) {
    c.Rect(10, 40, 240, 140, body);
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 10; ++k) c.Rect(20 + k * 22, 50 + r * 22, 38 + k * 22, 68 + r * 22, key);
  } else {
    // Pad: two discs joined by a rectangle, a cross of two bars on the left and two round buttons
    // on the right.
    c.Disc(70, 95, 50, body);
    c.Disc(180, 95, 50, body);
    c.Rect(70, 55, 180, 135, body);
    c.Rect(55, 90, 85, 100, key);
    c.Rect(65, 80, 75, 110, key);
    c.Disc(170, 90, 9, Rgb(220, 60, 60));
    c.Disc(195, 105, 9, Rgb(60, 120, 220));
  }
  return c.Picture();
}

SprPicture ModeHelp(const std::vector<std::string>& lines) {
  Canvas c(176, 150);
  // The panel starts at y 10, leaving the top ten rows unpainted.
  c.Rect(0, 10, 176, 150, Rgb(25, 30, 60));
  c.Frame(0, 10, 176, 150, Rgb(90, 110, 170));
  // Lines are 24 pixels apart from y 20; five lines end by y 130, inside the 150-pixel height.
  for (size_t i = 0; i < lines.size(); ++i) Write(c, lines[i], 8, 20 + static_cast<int32_t>(i) * 24, 2, Rgb(230, 235, 255));
  return c.Picture();
}

// Layer order matters: layer 0 is the top page with its buttons, layer 1 carries only a smaller,
// lower title for the start and quit panels to cover.
MapSpec MainMenuMap() {
  Canvas top = MenuBackdrop();
  WriteCentred(top, "PELUMIA", 320, 70, 9, Rgb(255, 210, 60));
  for (const Box& b : kTopButtons) Button(top, b.x0, b.y0, b.x1, b.y1, b.label, kNormal);
  Canvas page = MenuBackdrop();
  WriteCentred(page, "PELUMIA", 320, 90, 6, Rgb(255, 210, 60));
  MapSpec map;
  map.layers = {RawLayer(top), RawLayer(page), RawLayer(OptionsLayer())};
  return map;
}

// Each picture's number is its push position, given in the trailing comments; inserting a picture
// shifts every number after it.
SprFile MainMenuSprites() {
  SprFile file;
  std::vector<SprPicture>& p = file.pictures;
  for (const Box& b : kTopButtons) p.push_back(ButtonPicture(b.x1 - b.x0, b.y1 - b.y0, b.label, kLit));  // 0-3
  // Picture 4 is the disabled RESUME button, 130 x 39, which is smaller than its 140 x 49 screen
  // box.
  p.push_back(ButtonPicture(130, 39, "RESUME", kGrey));                                                // 4
  p.push_back(Heading("START", kStartButtons, 3));                                                      // 5
  for (const Box& b : kStartButtons) p.push_back(ButtonPicture(b.x1 - b.x0, b.y1 - b.y0, b.label, kLit));  // 6-8
  p.push_back(Heading("QUIT?", kQuitButtons, 2));                                                       // 9
  for (const Box& b : kQuitButtons) p.push_back(ButtonPicture(b.x1 - b.x0, b.y1 - b.y0, b.label, kLit));  // 10, 11
  p.push_back(ButtonPicture(110, 42, "OK", kLit));     // 12
  p.push_back(ButtonPicture(110, 42, "BACK", kLit));   // 13
  p.push_back(ButtonPicture(110, 42, "RESET", kLit));  // 14
  // Row markers for the music row, the sound row and the control panel, in that order.
  p.push_back(RowMarker(588, 42));                     // 15
  p.push_back(RowMarker(588, 41));                     // 16
  p.push_back(RowMarker(588, 227));                    // 17
  {
    // A filled 5 x 16 block whose top two rows are a lighter green.
    Canvas step(5, 16, Rgb(90, 230, 110));  // 18: one volume step
    step.Rect(0, 0, 5, 2, Rgb(200, 255, 200));
    p.push_back(step.Picture());
  }
  p.push_back(ButtonPicture(28, 40, "-", kLit));  // 19
  p.push_back(ButtonPicture(28, 40, "+", kLit));  // 20
  {
    // Its two buttons are 50 x 29, the size of the ON and OFF switches in OptionsLayer.
    Canvas mute(114, 36);  // 21: "off" lit, "on" dimmed, over the switches
    Button(mute, 7, 5, 57, 34, "ON", kGrey);
    Button(mute, 63, 5, 113, 34, "OFF", {Rgb(200, 40, 40), Rgb(255, 200, 200), Rgb(255, 255, 255)});
    p.push_back(mute.Picture());
  }
  for (const Box& b : kControlButtons) p.push_back(ButtonPicture(b.x1 - b.x0, b.y1 - b.y0, b.label, kLit));  // 22-24
  p.push_back(DevicePicture(false));  // 25
  p.push_back(DevicePicture(true));   // 26
  // The help texts of pictures 27 to 29, one per control mode.
  p.push_back(ModeHelp({"ARROWS MOVE", "ALT   HIT", "CTRL  JUMP", "Z     ITEM", "ENTER OK"}));  // 27
  p.push_back(ModeHelp({"ARROWS MOVE", "LEFT  HIT", "RIGHT JUMP", "INS   ITEM", "ENTER OK"}));  // 28
  p.push_back(ModeHelp({"STICK MOVE", "1     HIT", "2     JUMP", "8     ITEM", "6     OK"}));   // 29
  return file;
}

// ---------------------------------------------------------------------------
// Save/load menu.

struct FileButtonArt {
  int32_t drawX;             // the frame's drawing point x (y 439)
  int32_t x0, y0, x1, y1;    // the button on the screen
  const char* label;
};
// Each button lies in its own 160-pixel column (drawX 0, 160, 320, 480); its sprite is 160 x 41
// with the button offset by drawX and 439. Example: LOAD becomes 52..117 by 4..35 within its
// sprite.
const FileButtonArt kFileButtons[4] = {
    {0, 52, 443, 135, 472, "SAVE"}, {160, 212, 443, 277, 474, "LOAD"},
    {320, 364, 443, 417, 466, "DEL"}, {480, 505, 443, 581, 474, "CANCEL"}};
// Tops of the nine list rows; FileBackground draws a one-pixel separator 31 pixels below each.
const int32_t kFileRowTops[9] = {135, 165, 198, 231, 263, 295, 327, 359, 388};

// The full 640 x 480 save or load screen with the title, the column headings, the paper list, the
// scroll bar and the four buttons in the normal look.
Canvas FileBackground(const std::string& title) {
  int top[3] = {30, 50, 40};
  int bottom[3] = {40, 90, 70};
  Canvas c = Backdrop(640, 480, top, bottom);
  WriteCentred(c, title, 320, 30, 6, Rgb(255, 220, 80));
  Write(c, "NO", 70, 110, 2, Rgb(230, 240, 230));
  Write(c, "DATE", 200, 110, 2, Rgb(230, 240, 230));
  Write(c, "STAGE", 454, 110, 2, Rgb(230, 240, 230));
  c.Rect(37, 132, 574, 418, Rgb(245, 240, 222));
  c.Frame(35, 130, 576, 420, Rgb(120, 90, 50));
  for (const int32_t t : kFileRowTops) c.Rect(40, t + 31, 571, t + 32, Rgb(200, 190, 170));
  // The scroll bar's up and down buttons are 24 x 23, the size of lit sprites 1 and 2.
  c.Rect(589, 127, 613, 424, Rgb(70, 80, 70));
  Button(c, 589, 127, 613, 150, "^", kNormal, 2);
  Button(c, 589, 401, 613, 424, "v", kNormal, 2);
  for (const FileButtonArt& b : kFileButtons) Button(c, b.x0, b.y0, b.x1, b.y1, b.label, kNormal);
  return c;
}

SprFile FileMenuSprites() {
  SprFile file;
  std::vector<SprPicture>& p = file.pictures;
  Canvas save = FileBackground("SAVE GAME");
  // Picture 0 is the whole save screen; the load screen differs only in its title, so picture 8
  // holds just its top strip.
  p.push_back(save.Picture());                        // 0
  p.push_back(ButtonPicture(24, 23, "^", kLit, 2));   // 1
  p.push_back(ButtonPicture(24, 23, "v", kLit, 2));   // 2
  {
    Canvas thumb(20, 17, Rgb(230, 230, 200));  // 3
    thumb.Frame(0, 0, 20, 17, Rgb(80, 60, 40));
    p.push_back(thumb.Picture());
  }
  for (const FileButtonArt& b : kFileButtons) {  // 4-7
    p.push_back(ButtonAt(160, 41, b.x0 - b.drawX, b.y0 - 439, b.x1 - b.drawX, b.y1 - 439, b.label, kLit));
  }
  {
    // 8: the load mode's title over the top of the background.
    Canvas load = FileBackground("LOAD GAME");
    Canvas strip(640, 100);
    // Copies the first 100 rows of the load screen by index y * 640 + x into a picture of its own.
    for (int32_t y = 0; y < 100; ++y)
      for (int32_t x = 0; x < 640; ++x) strip.Put(x, y, load.pixels[static_cast<size_t>(y) * 640 + x]);
    SprPicture picture = strip.Picture();
    picture.runLength = false;
    p.push_back(picture);
  }
  // Pictures 9 and 10 are SAVE and LOAD in grey, in the same 160 x 41 frame layout as 4 and 5.
  for (int i = 0; i < 2; ++i) {  // 9, 10
    const FileButtonArt& b = kFileButtons[i];
    p.push_back(ButtonAt(160, 41, b.x0 - b.drawX, b.y0 - 439, b.x1 - b.drawX, b.y1 - 439, b.label, kGrey));
  }
  // p refers to file.pictures, so this sets the flag on the stored picture 0.
  p[0].runLength = false;
  return file;
}

// ---------------------------------------------------------------------------
// Stage briefing.

const int32_t kSpots[7][3][2] = {
    {{92, 131}, {216, 131}, {455, 131}},  {{91, 162}, {250, 153}, {483, 157}},
    {{91, 143}, {245, 143}, {479, 143}},  {{91, 184}, {218, 184}, {463, 184}},
    {{84, 120}, {260, 120}, {497, 120}},  {{56, 148}, {275, 148}, {486, 148}},
    {{111, 101}, {294, 101}, {513, 101}},
};

// Shade is in quarters of the stage's colour: 4 is full, 3 is three quarters. Example: stage 1 at
// shade 3 gives Rgb(67, 127, 67). Stage 8 would wrap back to stage 1's colour.
uint16_t StageHue(int stage, int shade) {
  static const int kHues[7][3] = {{90, 170, 90}, {200, 170, 90}, {80, 140, 200}, {150, 110, 190},
                                  {200, 110, 80}, {90, 180, 180}, {220, 190, 70}};
  const int* h = kHues[(stage - 1) % 7];
  return Rgb(h[0] * shade / 4, h[1] * shade / 4, h[2] * shade / 4);
}

// The briefing opens each stage's first round, which is won the same way in
// every stage; the last line of its caption adds what is new in the stage.
const char* const kStageTips[7] = {
    "ONE BOX HOLDS THE DOOR KEY. JUMP THE GAPS!",     "ONE BOX HOLDS THE DOOR KEY. SWIM TO IT!",
    "ONE BOX HOLDS THE DOOR KEY. WALK ALL 4 WAYS.",   "ONE BOX HOLDS THE DOOR KEY. MIND THE DRIPS.",
    "ONE BOX HOLDS THE DOOR KEY. MIND THE PITS.",     "ONE BOX HOLDS THE DOOR KEY. MIND THE PITS.",
    "ONE BOX HOLDS THE DOOR KEY. THEN THE BOSSES.",
};

// The three steps of a round's goal that the briefing's marker points at in
// turn: a key (beaten enemies drop it), the box it opens, the exit door.
Canvas GoalStepPicture(int step) {
  // Steps 0 and 1 come from ItemPicture with item numbers 3 and 26; every later step draws the 28
  // x 28 door.
  if (step < 2) return ItemPicture(step == 0 ? 3 : 26, 0);
  Canvas door(28, 28);
  door.Rect(5, 1, 23, 28, Rgb(130, 80, 40));
  door.Frame(5, 1, 23, 28, Rgb(60, 30, 10));
  door.Rect(9, 5, 19, 12, Rgb(90, 200, 120));
  door.Disc(19, 17, 2, Rgb(250, 210, 50));
  return door;
}

SprFile BriefingSprites() {
  SprFile file;
  std::vector<SprPicture>& p = file.pictures;
  {
    int top[3] = {10, 10, 30};
    int bottom[3] = {20, 30, 70};
    // Picture 0 is the briefing backdrop with a 40-pixel grid, stored unpacked.
    Canvas c = Backdrop(640, 480, top, bottom);  // 0
    for (int32_t x = 0; x < 640; x += 40) c.Rect(x, 0, x + 1, 480, Rgb(40, 70, 110));
    for (int32_t y = 0; y < 480; y += 40) c.Rect(0, y, 640, y + 1, Rgb(40, 70, 110));
    WriteCentred(c, "MISSION BRIEFING", 320, 60, 4, Rgb(120, 220, 255));
    WriteCentred(c, "ENTER TO SKIP", 320, 400, 2, Rgb(160, 180, 200));
    SprPicture picture = c.Picture();
    picture.runLength = false;
    p.push_back(picture);
  }
  {
    Canvas sign(220, 60, Rgb(180, 20, 20));  // 1
    sign.Frame(0, 0, 220, 60, Rgb(255, 220, 220));
    sign.Frame(2, 2, 218, 58, Rgb(255, 220, 220));
    WriteCentred(sign, "ALERT", 110, 13, 5, Rgb(255, 240, 200));
    p.push_back(sign.Picture());
  }
  // Pictures 2 and 3 are one ring marker in two colours.
  for (const uint16_t colour : {Rgb(255, 230, 40), Rgb(255, 90, 40)}) {  // 2, 3
    Canvas marker(28, 28);
    marker.Ring(14, 14, 13, 4, colour);
    marker.Disc(14, 14, 4, colour);
    p.push_back(marker.Picture());
  }
  // Pictures 4 and 5 are the lit and normal OK button.
  for (const Look& look : {kLit, kNormal}) p.push_back(ButtonPicture(56, 28, "OK", look));  // 4, 5
  p.push_back(Blank());                                                                   // 6
  // For each spot a pillar runs from y + 30 down to 240 and the goal step is pasted at (x, y +
  // 40). Example: stage 1's first spot (92, 131) gives a pillar 82..130 by 161..240 with its
  // picture at (92, 171).
  for (int stage = 1; stage <= 7; ++stage) {  // 7-13
    Canvas c(640, 320, StageHue(stage, 3));
    c.Rect(0, 230, 640, 320, StageHue(stage, 2));
    for (int i = 0; i < 3; ++i) {
      const int32_t x = kSpots[stage - 1][i][0], y = kSpots[stage - 1][i][1];
      c.Rect(x - 10, y + 30, x + 38, 240, StageHue(stage, 1));
      c.Frame(x - 10, y + 30, x + 38, 240, Rgb(240, 240, 240));
      c.Paste(GoalStepPicture(i), x, y + 40);
    }
    Write(c, "STAGE " + std::to_string(stage), 20, 16, 4, Rgb(255, 255, 255));
    SprPicture picture = c.Picture();
    picture.runLength = false;
    p.push_back(picture);
  }
  // Caption panels: two fixed lines, then the stage's line from kStageTips, framed in its
  // full-shade colour.
  for (int stage = 1; stage <= 7; ++stage) {  // 14-20
    Canvas c(640, 160, Rgb(20, 24, 40));
    c.Frame(0, 0, 640, 160, StageHue(stage, 4));
    c.Frame(2, 2, 638, 158, StageHue(stage, 4));
    Write(c, "STAGE " + std::to_string(stage), 24, 18, 3, StageHue(stage, 4));
    Write(c, "GOAL: REACH THE EXIT DOOR WITH THE DOOR KEY.", 24, 64, 2, Rgb(230, 230, 230));
    Write(c, "ENEMIES DROP KEYS. HOLD UP AT A BOX TO OPEN IT.", 24, 92, 2, Rgb(230, 230, 230));
    Write(c, kStageTips[stage - 1], 24, 120, 2, Rgb(230, 230, 230));
    SprPicture picture = c.Picture();
    picture.runLength = false;
    p.push_back(picture);
  }
  return file;
}

// ---------------------------------------------------------------------------
// World map.

// Each stage's region of the map (its picture, lit once the stage is
// reached), its number badge and the marker that points at it.
struct MapPlace {
  // The region picture's top-left corner and size on the map, and the point the marker and the
  // path use.
  int32_t pictureX, pictureY, pictureW, pictureH, markX, markY;
};
// Indexed by stage - 1; WorldMapContainer draws each region's grey patch, lit picture and path end
// from this table.
const MapPlace kPlaces[7] = {
    {10, 212, 150, 100, 20, 320},  {0, 360, 170, 80, 120, 440},   {380, 363, 150, 80, 432, 440},
    {494, 242, 130, 95, 532, 320}, {373, 77, 230, 110, 432, 182}, {107, 77, 190, 100, 120, 182},
    {217, 168, 130, 140, 277, 320},
};

// A rounded patch of land.
void Patch(Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
  // Corner radius is 12 unless the patch is narrower or shorter than 24; the two cross rectangles
  // and four corner discs make the rounded box. The discs sit one pixel in from the right and
  // bottom since x1 and y1 are excluded.
  const int32_t r = std::min({12, (x1 - x0) / 2, (y1 - y0) / 2});
  c.Rect(x0 + r, y0, x1 - r, y1, colour);
  c.Rect(x0, y0 + r, x1, y1 - r, colour);
  c.Disc(x0 + r, y0 + r, r, colour);
  c.Disc(x1 - r - 1, y0 + r, r, colour);
  c.Disc(x0 + r, y1 - r - 1, r, colour);
  c.Disc(x1 - r - 1, y1 - r - 1, r, colour);
}

// A marker arrow of 24 x 28 pointing down, up, left or right.
SprPicture Arrow(char direction, uint16_t colour) {
  Canvas c(24, 28);
  for (int32_t y = 0; y < 28; ++y) {
    for (int32_t x = 0; x < 24; ++x) {
      // In arrow space: u along the arrow (0 tail .. 27 tip), v across (-12 .. 11).
      int32_t u = y, v = x - 12;
      // Direction 'd' keeps u = y (tip at the bottom); 'u' mirrors it so the tip is at the top.
      if (direction == 'u') u = 27 - y;
      if (direction == 'l' || direction == 'r') {
        // Horizontal arrows scale x from 0..23 onto 0..27 and y onto -12..11, so one shape rule
        // serves all four directions.
        u = direction == 'r' ? x * 28 / 24 : 27 - x * 28 / 24;
        v = (y - 14) * 24 / 28;
      }
      // The shaft is 8 pixels wide over the first 15 steps; the head's half-width is 27 - u, 12 at
      // u 15 and narrowing to one pixel at the tip.
      const bool shaft = u < 15 && v >= -4 && v < 4;
      const bool head = u >= 15 && (v < 0 ? -v : v) <= 27 - u;
      if (shaft || head) c.Put(x, y, colour);
    }
  }
  return c.Picture();
}

SwaFile WorldMapContainer() {
  SwaFile swa;
  swa.id = 0;
  swa.name = "WorldMap";
  std::vector<SprPicture>& p = swa.sprites.pictures;
  {
    // Picture 0: the sea of short dashes on every sixth row, each row shifted 8 pixels from the
    // one before.
    Canvas c(640, 480, Rgb(40, 90, 170));  // 0: sea, the stages' regions still grey, paths
    for (int32_t y = 0; y < 480; y += 6)
      for (int32_t x = (y / 6) % 2 * 8; x < 640; x += 16) c.Rect(x, y, x + 5, y + 1, Rgb(70, 120, 200));
    // Each grey patch is 6 pixels larger on every side than its region, so the lit picture later
    // drawn there leaves a grey rim.
    for (const MapPlace& place : kPlaces) {
      Patch(c, place.pictureX - 6, place.pictureY - 6, place.pictureX + place.pictureW + 6,
            place.pictureY + place.pictureH + 6, Rgb(120, 130, 110));
    }
    // Paths join each stage to the next with 41 small squares interpolated from one mark point
    // plus (20, 12) to the next. Example: stage 1 to 2 runs from (40, 332) to (140, 452), and k 20
    // gives (90, 392).
    for (int i = 0; i + 1 < 7; ++i) {
      const MapPlace& a = kPlaces[i];
      const MapPlace& b = kPlaces[i + 1];
      for (int k = 0; k <= 40; ++k) {
        const int32_t x = a.markX + 20 + (b.markX - a.markX) * k / 40;
        const int32_t y = a.markY + 12 + (b.markY - a.markY) * k / 40;
        c.Rect(x - 2, y - 2, x + 2, y + 2, Rgb(220, 200, 140));
      }
    }
    WriteCentred(c, "WORLD MAP", 320, 14, 4, Rgb(255, 240, 180));
    SprPicture picture = c.Picture();
    picture.runLength = false;
    p.push_back(picture);
  }
  // Each region picture has its region's size; the landmark is a box with a stepped roof of 16
  // rows narrowing by 5/4 per row and a dark doorway.
  for (int stage = 1; stage <= 7; ++stage) {  // 1-7: the region of each stage, lit, with a landmark
    const MapPlace& place = kPlaces[stage - 1];
    Canvas c(place.pictureW, place.pictureH);
    Patch(c, 0, 0, place.pictureW, place.pictureH, StageHue(stage, 3));
    const int32_t cx = place.pictureW / 2, base = place.pictureH / 2 + 14;
    c.Rect(cx - 16, base - 22, cx + 16, base + 8, StageHue(stage, 4));
    c.Frame(cx - 16, base - 22, cx + 16, base + 8, Rgb(40, 30, 20));
    for (int32_t y = 0; y < 16; ++y) c.Rect(cx - 20 + y * 5 / 4, base - 38 + y, cx + 20 - y * 5 / 4, base - 37 + y, Rgb(150, 50, 40));
    c.Rect(cx - 5, base - 8, cx + 5, base + 8, Rgb(60, 40, 20));
    p.push_back(c.Picture());
  }
  for (int stage = 1; stage <= 7; ++stage) {  // 8-14: the stage number badges
    Canvas c(40, 24, Rgb(250, 240, 200));
    c.Frame(0, 0, 40, 24, Rgb(120, 80, 30));
    WriteCentred(c, std::to_string(stage), 20, 5, 2, Rgb(120, 40, 20));
    p.push_back(c.Picture());
  }
  // Pictures 15 to 21 are blanks so the panel that follows is number 22.
  for (int i = 15; i <= 21; ++i) p.push_back(Blank());  // 15-21
  {
    // The buttons are offset by (183, 199), so they match their screen boxes only when the panel
    // is drawn there; they are 208 x 39 and 209 x 39, the sizes of lit pictures 23 and 24.
    Canvas panel(276, 190, Rgb(30, 35, 80));  // 22
    panel.Frame(0, 0, 276, 190, Rgb(255, 210, 60));
    panel.Frame(1, 1, 275, 189, Rgb(255, 210, 60));
    WriteCentred(panel, "NEXT STAGE?", 138, 22, 3, Rgb(255, 210, 60));
    Button(panel, 219 - 183, 268 - 199, 427 - 183, 307 - 199, "GO ON", kNormal);
    Button(panel, 211 - 183, 321 - 199, 420 - 183, 360 - 199, "REPLAY", kNormal);
    p.push_back(panel.Picture());
  }
  p.push_back(ButtonPicture(208, 39, "GO ON", kLit));   // 23
  p.push_back(ButtonPicture(209, 39, "REPLAY", kLit));  // 24
  // 25-34: the markers, two frames each: pointing left (stage 6), right
  // (stage 3), down (stages 2 and 7), up (stage 4) and up (stage 5).
  for (const char direction : {'l', 'r', 'd', 'u', 'u'}) {
    p.push_back(Arrow(direction, Rgb(255, 240, 60)));
    p.push_back(Arrow(direction, Rgb(255, 110, 40)));
  }
  for (const Look& look : {kLit, kNormal}) p.push_back(ButtonPicture(44, 44, "OK", look));  // 35, 36
  // Pictures 37 and 38 are two steps of a small figure; the walk animation below loops them with
  // the hot spot at the bottom centre (8, 24) and a delay of 1.
  for (int step = 0; step < 2; ++step) p.push_back(Figure(16, 24, Rgb(240, 120, 160), step, 1));  // 37, 38
  AniFile animations;
  animations.animations.push_back({"walk", {{37, 8, 24, 1}, {38, 8, 24, 1}}});
  swa.animations = animations;
  return swa;
}

}  // namespace

// The menu folder is created first; && stops at the first failed Save, whose message is already
// printed, so later files are not built.
bool WriteDemoFrontend(const std::string& root) {
  if (!plat::MakeFolder(root + "/Data/Menu")) return Fail(root + "/Data/Menu");
  bool ok = Save(root, "Data/Menu/Title.map", TitleMap());
  ok = ok && Save(root, "Data/Menu/TitleBtn.spr", TitleButtons());
  ok = ok && Save(root, "Data/Menu/MainMenu.map", MainMenuMap());
  ok = ok && Save(root, "Data/Menu/MainMenu.spr", MainMenuSprites());
  ok = ok && Save(root, "Data/Menu/Filemenu.spr", FileMenuSprites());
  ok = ok && Save(root, "Data/Menu/Briefing.spr", BriefingSprites());
  ok = ok && Save(root, "Data/Menu/WorldMap.swa", WorldMapContainer());
  return ok;
}

// The static initialiser registers the part under "frontend" with 90 when the program starts; the
// bool is kept only so the call runs.
static const bool registered = RegisterDemoPart("frontend", 90, WriteDemoFrontend);
