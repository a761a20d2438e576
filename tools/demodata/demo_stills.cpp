// The demo tree's still pages: the still button, the credit and demo-end
// pages, the tutorial pages and the prologue's 52 voice clips (short babbles
// of synthesized syllables). The story pictures themselves come with the maps.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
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

// Every page is drawn at this size, and Backdrop, the page dots and the centred titles all measure
// from kWidth.
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
// The clips are written as int001.wav to int052.wav, and VoiceClip is called with 1 to 52.
constexpr int kVoiceClipCount = 52;
constexpr uint32_t kVoiceRate = 11025;

// Joins root and name with a slash, so name must not begin with one; a failure is reported on
// stderr and returned as false, which stops the caller's && chain.
bool Save(const std::string& root, const std::string& name, const SprFile& file) {
  if (SaveSpriteFile(root + "/" + name, file)) return true;
  std::fprintf(stderr, "demodata: cannot write %s/%s\n", root.c_str(), name.c_str());
  return false;
}

// A page with a vertical gradient between two colours.
Canvas Backdrop(int r0, int g0, int b0, int r1, int g1, int b1) {
  Canvas c(kWidth, kHeight);
  for (int32_t y = 0; y < kHeight; ++y) {
    // Integer division steps each channel from the first colour at row 0 towards the second; at y
    // 240, r is r0 + (r1 - r0) / 2, and the last row, 479, stops just short of r1.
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
    // The half height shrinks linearly from h / 2 at the left column; for the button's arrow (w
    // 22, h 20) it is 10 at dx 0 and 0 at dx 21, where the +1 below still leaves a one-pixel tip.
    const int32_t half = (h / 2) * (w - dx) / w;
    c.Rect(x + dx, y + h / 2 - half, x + dx + 1, y + h / 2 + half + 1, colour);
  }
}

// The blinking "next page" button: a rounded plate with an arrow.
SprFile StillButton() {
  Canvas c(56, 36);
  const uint16_t plate = Rgb(250, 244, 220), edge = Rgb(120, 90, 60), arrow = Rgb(200, 80, 60);
  // Two edge rectangles, one narrowed and one shortened by 3, leave the corners empty; the two
  // plate rectangles repeat that cross 2 pixels inside, so a 2-pixel edge runs round the plate.
  c.Rect(3, 0, 53, 36, edge);
  c.Rect(0, 3, 56, 33, edge);
  c.Rect(5, 2, 51, 34, plate);
  c.Rect(2, 5, 54, 31, plate);
  Arrow(c, 16, 8, 22, 20, arrow);
  // A bar from x 40 to 44 stands just right of the arrow's tip, whose last column is x 37.
  c.Rect(40, 8, 44, 29, arrow);
  SprFile file;
  // The button is the file's only picture.
  file.pictures.push_back(c.Picture());
  return file;
}

// Credit pages: a title between two gold bands, rows of what was made and
// how, and the page number.
struct TitlePage {
  const char* title;
  std::vector<std::pair<const char*, const char*>> rows;
};

// Draws one picture per page, all in one file; hue shifts the backdrop, so the credits (hue 0) run
// from (10,10,30) to (40,20,70) and the demo-end pages (hue 60) from (10,10,90) to (100,20,70).
// Rows start at y 160 and step 52, so four rows end at 316, above the page number at y 440.
SprFile TitlePages(const std::vector<TitlePage>& pages, int hue) {
  SprFile file;
  for (size_t p = 0; p < pages.size(); ++p) {
    Canvas c = Backdrop(10, 10, 30 + hue, 40 + hue, 20, 70);
    const uint16_t gold = Rgb(250, 220, 120), plate = Rgb(200, 200, 230);
    c.Rect(110, 60, 530, 64, gold);
    c.Rect(110, 116, 530, 120, gold);
    demo_sprites::WriteCentred(c, pages[p].title, kWidth / 2, 76, 4, gold);
    for (size_t row = 0; row < pages[p].rows.size(); ++row) {
      const int32_t y = 160 + static_cast<int32_t>(row) * 52;
      demo_sprites::Write(c, pages[p].rows[row].first, 80, y, 2, plate);
      demo_sprites::Write(c, pages[p].rows[row].second, 300, y, 2, Rgb(250, 250, 250));
    }
    demo_sprites::Write(c, std::to_string(p + 1) + "/" + std::to_string(pages.size()), 560, 440, 2, gold);
    for (int star = 0; star < 40; ++star) {
      // Star positions are a fixed hash of the star and page numbers, so every run draws the same
      // sky and each page gets its own; (h >> 10) % 50 + 5 keeps them in rows 5 to 54, above the
      // top gold band at 60, and radii alternate between 1 and 2.
      const uint32_t h = static_cast<uint32_t>(star * 2654435761u + p * 97u);
      c.Disc(static_cast<int32_t>(h % 640), static_cast<int32_t>((h >> 10) % 50) + 5, 1 + star % 2, gold);
    }
    file.pictures.push_back(c.Picture());
  }
  return file;
}

SprFile CreditPages() {
  return TitlePages({{"CREDITS",
                      {{"PICTURES", "DRAWN BY DEMODATA"}, {"MUSIC", "TONES BY DEMODATA"}, {"VOICES", "SYLLABLES"},
                       {"STORY", "IN KOREAN"}}},
                     {"THE DEMO TREE",
                      {{"SHAPES", "STAND FOR ART"}, {"TONES", "STAND FOR MUSIC"}, {"YOUR DATA", "./PLAY <FOLDER>"}}},
                     {"THE STAGES",
                      {{"STAGES 1-7", "THREE ROUNDS EACH"}, {"ROUND 3", "THE BOSS"}, {"STAGE 7", "THE BOSS RUN"}}},
                     {"HELP", {{"F1", "THE TUTORIAL"}, {"OPTIONS", "THE CONTROL MODE"}, {"README", "CONTROLS, SAVING"}}}},
                    0);
}

SprFile DemoEndPages() {
  return TitlePages({{"THE END", {{"THANK YOU", "FOR PLAYING"}}},
                     {"THE DEMO ENDS HERE", {{"ENTER", "BACK TO THE TITLE"}}}},
                    60);
}

// Tutorial pages: how a round is won, the keys of each control mode, the
// item menu and saving, in words; the page number and dots for the pages at
// the bottom, with the keys that turn them.
struct TutorialPage {
  const char* title;
  std::vector<std::pair<const char*, const char*>> keys;  // key, what it does
  std::vector<const char*> lines;                         // text under the keys
};

const std::vector<TutorialPage>& TutorialText() {
  // Built once, on the first call, and handed out by reference; each entry is a title, key rows
  // (empty on the two prose pages) and text lines, in page order.
  static const std::vector<TutorialPage> pages = {
      {"HOW TO WIN A ROUND",
       {},
       {"LEAD PELUMIA TO THE EXIT DOOR AT THE RIGHT", "END OF THE ROUND BEFORE THE TIME RUNS OUT.", "",
        "BEATEN ENEMIES DROP KEYS. A KEY OPENS A", "LOCKED BOX, AND ONE BOX HOLDS THE DOOR KEY.",
        "WITH THE DOOR KEY, WALK INTO THE EXIT DOOR", "AND THE ROUND IS WON.", "",
        "IN A BOSS ROUND, BEAT THE BOSS.", "MIND THE PITS AND THE SPIKES."}},
      {"KEYBOARD MODE",
       {{"ARROWS", "MOVE"},
        {"LEFT ALT", "ATTACK (HOLD TO CHARGE)"},
        {"LEFT CTRL", "JUMP"},
        {"Z", "ITEM MENU"},
        {"ENTER", "CONFIRM"},
        {"ESC", "CANCEL, PAUSE MENU"},
        {"F1", "THIS TUTORIAL"}},
       {"PICK THE CONTROL MODE ON THE OPTIONS PAGE."}},
      {"MOUSE MODE",
       {{"ARROWS", "MOVE"},
        {"LEFT BUTTON", "ATTACK (HOLD TO CHARGE)"},
        {"RIGHT BUTTON", "JUMP"},
        {"INSERT", "ITEM MENU (KEYPAD 0)"},
        {"ENTER", "CONFIRM"},
        {"ESC", "CANCEL, PAUSE MENU"}},
       {"A CLICK ALSO PICKS IN THE MENUS AND", "IN THE BONUS GAMES."}},
      {"JOYSTICK MODE",
       {{"STICK", "MOVE"},
        {"BUTTON 1", "ATTACK, CONFIRM"},
        {"BUTTON 2", "JUMP"},
        {"BUTTON 3", "ITEM MENU"},
        {"BUTTON 4", "CANCEL, PAUSE MENU"}},
       {"WITHOUT A JOYSTICK THE GAME USES THE KEYBOARD."}},
      {"ITEMS AND SAVING",
       {},
       {"THE ITEM KEY (Z, INSERT IN MOUSE MODE,", "BUTTON 3 ON A JOYSTICK) OPENS THE ITEM MENU.",
        "LEFT AND RIGHT CHOOSE A SLOT, ENTER USES IT.", "A SLOT WORKS ONLY WITH A STOCK OF ITS ITEM.", "",
        "TO SAVE, USE THE SAVE ITEM: THE LAST SLOT OF", "THE ITEM MENU. IT OPENS THE SAVE MENU: CHOOSE",
        "A SLOT WITH UP AND DOWN AND PRESS ENTER.", "A SAVE TAKES ONE SAVE ITEM. BOSS ROUNDS",
        "CANNOT BE SAVED. LOAD FROM START, LOAD."}},
  };
  return pages;
}

SprFile TutorialPages() {
  SprFile file;
  const std::vector<TutorialPage>& pages = TutorialText();
  const int32_t count = static_cast<int32_t>(pages.size());
  const uint16_t title = Rgb(255, 220, 80), key = Rgb(255, 255, 255), text = Rgb(225, 235, 255),
                 capFill = Rgb(60, 70, 120), capEdge = Rgb(190, 200, 240), dotOn = Rgb(250, 220, 80),
                 dotOff = Rgb(90, 90, 110);
  for (int32_t p = 0; p < count; ++p) {
    const TutorialPage& page = pages[p];
    Canvas c = Backdrop(20, 40, 90, 40, 80, 140);
    demo_sprites::WriteCentred(c, page.title, kWidth / 2, 28, 4, title);
    c.Rect(60, 70, kWidth - 60, 73, title);
    int32_t y = 100;
    // Each key row advances 36 pixels from y 100; the keyboard page's seven keys end at 352, and
    // after the 8-pixel gap its one line sits at 360.
    for (const auto& [name, what] : page.keys) {
      // The key on a cap, what it does beside it.
      const int32_t capWidth = demo_sprites::TextWidth(name, 2) + 16;
      c.Rect(60, y - 6, 60 + capWidth, y + 20, capEdge);
      c.Rect(62, y - 4, 58 + capWidth, y + 18, capFill);
      demo_sprites::Write(c, name, 68, y, 2, key);
      demo_sprites::Write(c, what, 250, y, 2, text);
      y += 36;
    }
    if (!page.keys.empty()) y += 8;
    for (const char* line : page.lines) {
      demo_sprites::Write(c, line, 60, y, 2, text);
      // Text lines step 26; the ten-line first page reaches y 334, clear of the footer at 404.
      y += 26;
    }
    demo_sprites::WriteCentred(c, "ENTER OR RIGHT: NEXT   LEFT: BACK   ESC: CLOSE", kWidth / 2, 404, 2, text);
    demo_sprites::Write(c, std::to_string(p + 1) + "/" + std::to_string(count), 24, 440, 2, dotOn);
    // The dots are 20 apart and centred on the page: with five pages they sit at x 280, 300, 320,
    // 340 and 360, and only the current page's dot is lit.
    for (int32_t d = 0; d < count; ++d) c.Disc(kWidth / 2 - (count - 1) * 10 + d * 20, 446, 6, d == p ? dotOn : dotOff);
    file.pictures.push_back(c.Picture());
  }
  return file;
}

// A voice clip: a babble of syllables, each a short glide around a pitch
// that drifts with the clip's number.
std::vector<int16_t> VoiceClip(int clip) {
  std::vector<int16_t> out;
  // The clip number seeds the state, so each clip comes out the same on every run and differs from
  // the others.
  uint32_t state = 2166136261u ^ static_cast<uint32_t>(clip * 16777619u);
  // Gives 4 to 7 syllables and a base pitch of 180 to 324 Hz in 18 Hz steps; clip 1 gets 5
  // syllables at 198 Hz.
  const int syllables = 4 + clip % 4;
  const double pitch = 180.0 + (clip % 9) * 18.0;
  for (int s = 0; s < syllables; ++s) {
    // One state step per syllable feeds three bit fields: bits 8 and up set the start pitch at
    // 0.90 to 1.29 of the base, bits 16 and up set the end pitch at 0.80 to 1.19 of the start, and
    // the top byte sets the length, 90 to 169 ms, that is 992 to 1863 samples at 11025 Hz.
    state = state * 1664525u + 1013904223u;
    const double from = pitch * (0.9 + ((state >> 8) % 40) / 100.0);
    const double to = from * (0.8 + ((state >> 16) % 40) / 100.0);
    const uint32_t frames = kVoiceRate * (90 + (state >> 24) % 80) / 1000;
    const std::vector<int16_t> syllable = MakeTone(from, to, frames, kVoiceRate, 7000);
    out.insert(out.end(), syllable.begin(), syllable.end());
    // 441 silent samples (40 ms) follow every syllable, the last one included.
    out.insert(out.end(), kVoiceRate * 40 / 1000, 0);  // a short pause
  }
  return out;
}

}  // namespace

bool WriteDemoStills(const std::string& root) {
  // Parents come before children, so each folder's parent exists when it is made; the first
  // failure ends the run.
  for (const char* folder : {"/Data", "/Data/SSI", "/Data/SSI/Snd"}) {
    if (!plat::MakeFolder(root + folder)) {
      std::fprintf(stderr, "demodata: cannot create %s%s\n", root.c_str(), folder);
      return false;
    }
  }
  // The && chain stops at the first page file that fails, and the clip loop then never starts.
  bool ok = Save(root, "Data/StillImg.spr", StillButton()) && Save(root, "Data/SSI/Credit.tsi", CreditPages()) &&
            Save(root, "Data/SSI/DemoEnd.tsi", DemoEndPages()) && Save(root, "Data/SSI/Tutorial.vsi", TutorialPages());
  // The loop condition checks ok, so clips stop at the first write that fails; name keeps its
  // leading slash because it is appended to root directly.
  for (int i = 1; ok && i <= kVoiceClipCount; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "/Data/SSI/Snd/int%03d.wav", i);
    ok = WriteWav16(root + name, 1, kVoiceRate, VoiceClip(i));
    if (!ok) std::fprintf(stderr, "demodata: cannot write %s%s\n", root.c_str(), name);
  }
  return ok;
}

// Runs during static initialisation and puts this writer in main's list with order 95; main runs
// the parts in ascending order.
static const bool registered = RegisterDemoPart("stills", 95, WriteDemoStills);
