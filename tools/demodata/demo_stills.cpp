// The demo tree's still pages: the still button, the credit and demo-end
// pages, the tutorial pages and the prologue's 52 voice clips (short babbles
// of synthesized syllables). The story pictures themselves come with the maps.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/spr_writer.h"
#include "datafiles/wav_writer.h"
#include "demo.h"
#include "demo_sprite_art.h"
#include "platform/files.h"

bool WriteDemoStills(const std::string& root);

namespace {

using demo_sprites::Canvas;
using demo_sprites::Rgb;

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int kVoiceClipCount = 52;
constexpr uint32_t kVoiceRate = 11025;

bool Save(const std::string& root, const std::string& name, const SprFile& file) {
  if (SaveSpriteFile(root + "/" + name, file)) return true;
  std::fprintf(stderr, "demodata: cannot write %s/%s\n", root.c_str(), name.c_str());
  return false;
}

// A page with a vertical gradient between two colours.
Canvas Backdrop(int r0, int g0, int b0, int r1, int g1, int b1) {
  Canvas c(kWidth, kHeight);
  for (int32_t y = 0; y < kHeight; ++y) {
    const int r = r0 + (r1 - r0) * y / kHeight;
    const int g = g0 + (g1 - g0) * y / kHeight;
    const int b = b0 + (b1 - b0) * y / kHeight;
    c.Rect(0, y, kWidth, y + 1, Rgb(r, g, b));
  }
  return c;
}

// A right-pointing triangle with its tip at (x + w, y + h / 2).
void Arrow(Canvas& c, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
  for (int32_t dx = 0; dx < w; ++dx) {
    const int32_t half = (h / 2) * (w - dx) / w;
    c.Rect(x + dx, y + h / 2 - half, x + dx + 1, y + h / 2 + half + 1, colour);
  }
}

// The blinking "next page" button: a rounded plate with an arrow.
SprFile StillButton() {
  Canvas c(56, 36);
  const uint16_t plate = Rgb(250, 244, 220), edge = Rgb(120, 90, 60), arrow = Rgb(200, 80, 60);
  c.Rect(3, 0, 53, 36, edge);
  c.Rect(0, 3, 56, 33, edge);
  c.Rect(5, 2, 51, 34, plate);
  c.Rect(2, 5, 54, 31, plate);
  Arrow(c, 16, 8, 22, 20, arrow);
  c.Rect(40, 8, 44, 29, arrow);
  SprFile file;
  file.pictures.push_back(c.Picture());
  return file;
}

// Credit pages: a title band, rows of name plates and the page number.
SprFile CreditPages(int pages, int hue) {
  SprFile file;
  for (int p = 0; p < pages; ++p) {
    Canvas c = Backdrop(10, 10, 30 + hue, 40 + hue, 20, 70);
    const uint16_t gold = Rgb(250, 220, 120), plate = Rgb(200, 200, 230), dim = Rgb(90, 90, 130);
    c.Rect(170, 60, 470, 64, gold);
    c.Rect(170, 116, 470, 120, gold);
    c.Text(std::to_string(p + 1), 300, 70, 6, gold);
    for (int row = 0; row < 5; ++row) {
      const int32_t y = 160 + row * 52;
      c.Rect(150, y, 290, y + 10, dim);                   // the role
      c.Rect(330, y - 4, 330 + 80 + (row * 37 + p * 23) % 90, y + 14, plate);  // the name
    }
    for (int star = 0; star < 40; ++star) {
      const uint32_t h = static_cast<uint32_t>(star * 2654435761u + p * 97u);
      c.Disc(static_cast<int32_t>(h % 640), static_cast<int32_t>((h >> 10) % 50) + 5, 1 + star % 2, gold);
    }
    file.pictures.push_back(c.Picture());
  }
  return file;
}

// Tutorial pages: what the keys do, drawn as key caps and arrows, with dots
// for the page count at the bottom.
SprFile TutorialPages() {
  const int kPages = 5;
  SprFile file;
  const uint16_t cap = Rgb(240, 240, 240), capEdge = Rgb(60, 60, 80), mark = Rgb(230, 90, 60),
                 hero = Rgb(240, 140, 190), ground = Rgb(110, 170, 90), dotOn = Rgb(250, 220, 80),
                 dotOff = Rgb(90, 90, 110);
  auto keyCap = [&](Canvas& c, int32_t x, int32_t y) {
    c.Rect(x, y, x + 60, y + 60, capEdge);
    c.Rect(x + 4, y + 4, x + 56, y + 56, cap);
  };
  for (int p = 0; p < kPages; ++p) {
    Canvas c = Backdrop(30, 60, 110, 120, 170, 220);
    c.Rect(0, 380, kWidth, kHeight, ground);
    c.Rect(80, 300, 120, 380, hero);  // the hero
    c.Disc(100, 285, 20, hero);
    switch (p) {
      case 0:  // walking: the arrow keys
        keyCap(c, 380, 140);
        keyCap(c, 310, 210);
        keyCap(c, 380, 210);
        keyCap(c, 450, 210);
        Arrow(c, 140, 320, 60, 40, mark);
        break;
      case 1:  // jumping
        keyCap(c, 380, 180);
        c.Text("+", 398, 198, 4, mark);
        for (int32_t i = 0; i < 8; ++i) c.Disc(140 + i * 18, 280 - static_cast<int32_t>(std::sin(i * 0.4) * 80), 5, mark);
        break;
      case 2:  // shooting and charging
        keyCap(c, 380, 180);
        for (int32_t i = 0; i < 4; ++i) c.Disc(160 + i * 50, 320, 6 + i * 3, mark);
        break;
      case 3:  // items
        keyCap(c, 380, 180);
        for (int32_t i = 0; i < 4; ++i) {
          c.Rect(300 + i * 60, 300, 350 + i * 60, 350, capEdge);
          c.Text(std::to_string(i + 1), 317 + i * 60, 312, 3, cap);
        }
        break;
      default:  // confirm and cancel
        keyCap(c, 300, 180);
        keyCap(c, 420, 180);
        c.Text("!", 322, 196, 4, mark);
        c.Text("x", 442, 196, 4, mark);
        break;
    }
    c.Text(std::to_string(p + 1), 20, 20, 5, dotOn);
    for (int d = 0; d < kPages; ++d) c.Disc(280 + d * 20, 440, 6, d == p ? dotOn : dotOff);
    file.pictures.push_back(c.Picture());
  }
  return file;
}

// A voice clip: a babble of syllables, each a short glide around a pitch
// that drifts with the clip's number.
std::vector<int16_t> VoiceClip(int clip) {
  std::vector<int16_t> out;
  uint32_t state = 2166136261u ^ static_cast<uint32_t>(clip * 16777619u);
  const int syllables = 4 + clip % 4;
  const double pitch = 180.0 + (clip % 9) * 18.0;
  for (int s = 0; s < syllables; ++s) {
    state = state * 1664525u + 1013904223u;
    const double from = pitch * (0.9 + ((state >> 8) % 40) / 100.0);
    const double to = from * (0.8 + ((state >> 16) % 40) / 100.0);
    const uint32_t frames = kVoiceRate * (90 + (state >> 24) % 80) / 1000;
    const std::vector<int16_t> syllable = MakeTone(from, to, frames, kVoiceRate, 7000);
    out.insert(out.end(), syllable.begin(), syllable.end());
    out.insert(out.end(), kVoiceRate * 40 / 1000, 0);  // a short pause
  }
  return out;
}

}  // namespace

bool WriteDemoStills(const std::string& root) {
  for (const char* folder : {"/Data", "/Data/SSI", "/Data/SSI/Snd"}) {
    if (!plat::MakeFolder(root + folder)) {
      std::fprintf(stderr, "demodata: cannot create %s%s\n", root.c_str(), folder);
      return false;
    }
  }
  bool ok = Save(root, "Data/StillImg.spr", StillButton()) && Save(root, "Data/SSI/Credit.tsi", CreditPages(4, 0)) &&
            Save(root, "Data/SSI/DemoEnd.tsi", CreditPages(2, 60)) && Save(root, "Data/SSI/Tutorial.vsi", TutorialPages());
  for (int i = 1; ok && i <= kVoiceClipCount; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "/Data/SSI/Snd/int%03d.wav", i);
    ok = WriteWav16(root + name, 1, kVoiceRate, VoiceClip(i));
    if (!ok) std::fprintf(stderr, "demodata: cannot write %s%s\n", root.c_str(), name);
  }
  return ok;
}

static const bool registered = RegisterDemoPart("stills", 95, WriteDemoStills);
