// The demo tree's logo movie: a short animation at 320 x 240, 15 pictures a
// second, in which the letters of the studio's name drop in one by one with a
// chime each, an underline sweeps out under a chord, and the picture fades out.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/avi_writer.h"
#include "demo.h"
#include "platform/files.h"

bool WriteDemoVideo(const std::string& root);

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFps = 15;
// 38 pictures at 15 a second make about 2.53 s, and the sound track is sized to the same length.
constexpr int kPictures = 38;
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// The letters on a 5 x 7 grid.
const char* const kLetters[5][7] = {
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."},
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
};
constexpr int kCell = 8;
constexpr int kLetterWidth = 5 * kCell;
constexpr int kGap = 16;
// Five 40-pixel letters with four 16-pixel gaps span 264 pixels, so the row starts at x 28 and
// ends at 292.
constexpr int kLeft = (kWidth - (5 * kLetterWidth + 4 * kGap)) / 2;
constexpr int kTop = 80;
// The underline sits 14 pixels under the 7-cell letters: 80 + 56 + 14 = 150.
constexpr int kBarTop = kTop + 7 * kCell + 14;

struct Colour {
  int r, g, b;
};
const Colour kLetterColours[5] = {{248, 200, 64}, {248, 144, 64}, {240, 88, 96}, {184, 96, 232}, {88, 168, 248}};

// Letters land on pictures 6, 10, 14, 18 and 22, and the chimes are timed from the same numbers.
int LandingPicture(int letter) { return 6 + 4 * letter; }

class Picture {
 public:
  Picture() : rgb_(static_cast<size_t>(kWidth) * kHeight * 3) {}
  // Clips to the picture, so a letter still above the top edge, or a shadow past an edge, draws
  // only its visible part.
  void Fill(int left, int top, int right, int bottom, Colour c) {
    for (int y = std::max(top, 0); y < std::min(bottom, kHeight); ++y) {
      for (int x = std::max(left, 0); x < std::min(right, kWidth); ++x) Set(x, y, c);
    }
  }
  // Does not clip, so x and y must already lie inside the picture.
  void Set(int x, int y, Colour c) {
    uint8_t* p = &rgb_[(static_cast<size_t>(y) * kWidth + x) * 3];
    p[0] = static_cast<uint8_t>(c.r);
    p[1] = static_cast<uint8_t>(c.g);
    p[2] = static_cast<uint8_t>(c.b);
  }
  // Scales every byte by keepOf8 / 8; 8 keeps the picture and 0 makes it black.
  void Dim(int keepOf8) {
    for (uint8_t& v : rgb_) v = static_cast<uint8_t>(v * keepOf8 / 8);
  }
  // Moves the pixels out and leaves the picture empty, so this must be the last call.
  std::vector<uint8_t> Take() { return std::move(rgb_); }

 private:
  std::vector<uint8_t> rgb_;
};

std::vector<uint8_t> DrawPicture(int n) {
  Picture picture;
  for (int y = 0; y < kHeight; ++y) {  // a dark blue gradient
    picture.Fill(0, y, kWidth, y + 1, Colour{8 + y / 16, 8 + y / 12, 40 + y / 6});
  }
  for (int letter = 0; letter < 5; ++letter) {
    const int land = LandingPicture(letter);
    // A letter appears four pictures before it lands.
    if (n < land - 4) continue;
    // Falls in over four pictures, then settles with a small bounce.
    int drop = 0;
    // Letter 0 lands on picture 6: picture 2 draws it 72 pixels high, picture 5 draws it 18 high,
    // picture 6 in place, picture 7 4 pixels up for the bounce, and later pictures in place.
    if (n < land) drop = -(land - n) * 18;
    else if (n == land + 1) drop = -4;
    const int x0 = kLeft + letter * (kLetterWidth + kGap);
    const int y0 = kTop + drop;
    for (int row = 0; row < 7; ++row) {
      for (int col = 0; col < 5; ++col) {
        if (kLetters[letter][row][col] != '#') continue;
        const int x = x0 + col * kCell, y = y0 + row * kCell;
        // The shadow is drawn first, offset 2 down and right, so each cell covers the shadows of
        // the cells drawn before it.
        picture.Fill(x + 2, y + 2, x + kCell + 2, y + kCell + 2, Colour{4, 4, 16});  // shadow
        picture.Fill(x, y, x + kCell, y + kCell, kLetterColours[letter]);
      }
    }
  }
  if (n >= 24) {  // the underline sweeps out from the middle
    // The half width grows by 264 / 16 each picture: 16 at picture 24, up to 132 from picture 31
    // on, when the bar spans the letter row.
    const int half = std::min(n - 23, 8) * (5 * kLetterWidth + 4 * kGap) / 16;
    picture.Fill(kWidth / 2 - half, kBarTop, kWidth / 2 + half, kBarTop + 6, Colour{232, 232, 248});
  }
  // Pictures 30 to 37 keep 7/8 down to 0/8, so the last picture is black.
  if (n >= kPictures - 8) picture.Dim(kPictures - 1 - n);  // fade out
  return picture.Take();
}

void AddNote(std::vector<int16_t>& out, double start, double length, double frequency, double level) {
  // A note that starts or runs past the end of the buffer is cut there.
  const auto first = static_cast<size_t>(start * kRate);
  const auto count = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // A 5 ms linear attack, then a decay that reaches e^-5 of the peak at the note's end; the note
    // is added to what is already there and clamped to the 16-bit range.
    const double envelope = std::exp(-t * 5.0 / length) * std::min(1.0, t * 200.0);
    const double v = out[first + i] + level * envelope * std::sin(2.0 * kPi * frequency * t);
    out[first + i] = static_cast<int16_t>(std::clamp(v, -32767.0, 32767.0));
  }
}

}  // namespace

bool WriteDemoVideo(const std::string& root) {
  AviMovie movie;
  movie.width = kWidth;
  movie.height = kHeight;
  movie.framesPerSecond = kFps;
  movie.codec = AviVideoCodec::Lossless;
  for (int n = 0; n < kPictures; ++n) movie.pictures.push_back(DrawPicture(n));

  movie.channels = 1;
  movie.sampleRate = kRate;
  // 22050 * 38 / 15 = 55860 samples, the same length as the pictures.
  movie.samples.assign(static_cast<size_t>(kRate) * kPictures / kFps, 0);
  const double chime[5] = {523.25, 587.33, 659.25, 783.99, 880.0};
  for (int letter = 0; letter < 5; ++letter) {
    // Each chime sounds when its letter lands, letter 0 at 6 / 15 = 0.4 s.
    AddNote(movie.samples, static_cast<double>(LandingPicture(letter)) / kFps, 0.25, chime[letter], 7000);
  }
  // The four-note chord starts with the underline at picture 24 (1.6 s) and, lasting 0.9 s, ends
  // just before the movie does.
  for (double f : {523.25, 659.25, 783.99, 1046.5}) AddNote(movie.samples, 24.0 / kFps, 0.9, f, 3500);

  if (!plat::MakeFolder(root + "/Data")) {
    std::fprintf(stderr, "demodata: cannot create %s/Data\n", root.c_str());
    return false;
  }
  if (!WriteAvi(root + "/Data/TarvoLogo.avi", movie)) {
    std::fprintf(stderr, "demodata: cannot write %s/Data/TarvoLogo.avi\n", root.c_str());
    return false;
  }
  return true;
}

// Order 20 sorts this part ahead of any with a higher order, such as the stills at 95.
static const bool registered = RegisterDemoPart("video", 20, WriteDemoVideo);
