/*
 * Builds a 40-sprite set in which each sprite is a solid block with its own colour and width,
 * saves it as digits.spr and loads it into a SpriteSet. Each test then draws a number with
 * OutputSpriteNumbers or OutputSpriteNumbersEx onto a cleared render target. It compares the whole
 * frame with the picture Expect builds from (sprite, column) pairs. Digit d is drawn with sprite
 * base + d.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/spr_writer.h"
#include "maps/digits.h"
#include "platform/files.h"
#include "screen_fixture.h"
#include "sprites/sprite_set.h"

namespace {

// With base 31, digit 9 would need sprite 40, one past the set, so in "digit past the set" the 9
// of 98 draws nothing while the 8 draws sprite 39.
constexpr int32_t kSprites = 40;
constexpr int32_t kDigitHeight = 5;

// Sprite i: a solid block of colour 0x100 + i, 3 + i % 4 pixels wide.
int32_t DigitWidth(int32_t i) { return 3 + i % 4; }
// Distinct colours let the snapshot show which sprite landed where against the 0 background.
uint16_t DigitColour(int32_t i) { return static_cast<uint16_t>(0x100 + i); }

class DigitTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SprFile file;
    for (int32_t i = 0; i < kSprites; ++i) {
      SprPicture p;
      p.width = DigitWidth(i);
      p.height = kDigitHeight;
      p.pixels.assign(static_cast<size_t>(p.width) * p.height, DigitColour(i));
      file.pictures.push_back(p);
    }
    ASSERT_TRUE(SaveSpriteFile("digits.spr", file));
    ASSERT_EQ(digits.LoadFile("digits.spr", kLayout565), 1);
    FillTarget(0);
    plat::headless::ClearMessageBoxes();
  }

  // The picture expected after drawing the given sprites at the given columns (row y).
  std::vector<uint16_t> Expect(const std::vector<std::pair<int32_t, int32_t>>& placed, int32_t y) {
    // The frame is 640 x 480 zeros, matching FillTarget(0); columns outside 0..639 are dropped to
    // model clipping.
    std::vector<uint16_t> out(640 * 480, 0);
    for (auto [sprite, x] : placed) {
      for (int32_t r = 0; r < kDigitHeight; ++r) {
        for (int32_t c = 0; c < DigitWidth(sprite); ++c) {
          if (x + c >= 0 && x + c < 640) out[static_cast<size_t>(y + r) * 640 + x + c] = DigitColour(sprite);
        }
      }
    }
    return out;
  }

  void Draw(int32_t alignment, int32_t x, const char* format, int32_t value, int32_t step, int32_t base) {
    uint16_t* p = renderTarget->Lock();
    ASSERT_NE(p, nullptr);
    OutputSpriteNumbersEx(alignment, p, x, 100, format, value, step, base, &digits);
    renderTarget->Unlock();
  }

  SpriteSet digits;
};

}  // namespace

TEST_F(DigitTest, LeftAlignedNumbersStepFromX) {
  uint16_t* p = renderTarget->Lock();
  ASSERT_NE(p, nullptr);
  // "%07d" of 1234 is "0001234": with base 22 the zeros use sprite 22, and the digits 1 to 4 use
  // sprites 23 to 26, at 502 + 13k.
  OutputSpriteNumbers(p, 502, 100, "%07d", 1234, 13, 22, &digits);
  renderTarget->Unlock();
  EXPECT_EQ(Snapshot(), Expect({{22, 502}, {22, 515}, {22, 528}, {23, 541}, {24, 554}, {25, 567}, {26, 580}}, 100));
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
}

// Right alignment places the last character first and works leftwards. "123" with step 10 at x 100
// puts 3 at 91, 2 at 81 and 1 at 71. With step 0, "105" puts 5 (4 wide) at 97, 0 (3 wide) at 94
// and 1 at 90. A blank or minus sign takes its slot but draws nothing.
TEST_F(DigitTest, RightAlignmentTable) {
  struct Case {
    const char* name;
    int32_t x;
    const char* format;
    int32_t value;
    int32_t step;
    int32_t base;
    std::vector<std::pair<int32_t, int32_t>> placed;
  };
  // Step 0 advances by each digit's own width: 1 -> 4, 0 -> 3, 5 -> 4 pixels.
  const Case cases[] = {
      {"blank takes its place", 310, "%2d", 7, 32, 31, {{38, 279}}},
      {"fixed step ends at x + 1 - step", 100, "%d", 123, 10, 0, {{3, 91}, {2, 81}, {1, 71}}},
      {"step 0 by sprite width", 100, "%d", 105, 0, 0, {{5, 97}, {0, 94}, {1, 90}}},
      {"minus sign draws nothing", 100, "%d", -42, 10, 0, {{2, 91}, {4, 81}}},
      {"digit past the set draws nothing", 200, "%d", 98, 10, 31, {{39, 191}}},
      {"numbers of different length end together", 400, "%5d", 42, 8, 0, {{2, 393}, {4, 385}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillTarget(0);
    Draw(kAlignRight, c.x, c.format, c.value, c.step, c.base);
    EXPECT_EQ(Snapshot(), Expect(c.placed, 100));
  }
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
}

// Alignments 1 and 3 draw nothing and raise no message box, even with empty text. Empty text with
// left or right alignment raises one box each.
TEST_F(DigitTest, OtherAlignmentsDrawNothingAndEmptyTextComplains) {
  Draw(1, 100, "%d", 5, 10, 0);
  Draw(3, 100, "", 5, 10, 0);
  EXPECT_EQ(Snapshot(), Expect({}, 100));
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());

  Draw(kAlignRight, 100, "", 5, 10, 0);
  Draw(kAlignLeft, 100, "", 5, 10, 0);
  EXPECT_EQ(Snapshot(), Expect({}, 100));
  ASSERT_EQ(plat::headless::MessageBoxes().size(), 2u);
  EXPECT_EQ(plat::headless::MessageBoxes()[0].text, "Length of num vlaue is invalid value!!!");
  EXPECT_EQ(plat::headless::MessageBoxes()[0].caption, "OutputSpriteNumbersEx");
}

// A 12-byte buffer holds eleven characters: "%020d" is cut to eleven zeros, and INT_MIN fits
// exactly.
TEST_F(DigitTest, LongTextsAreCutToTheBuffer) {
  char text[12];
  EXPECT_EQ(FormatSpriteNumber(text, "%020d", 7), 11);
  EXPECT_EQ(std::string(text), "00000000000");
  EXPECT_EQ(FormatSpriteNumber(text, "%d", -2147483647 - 1), 11);
  EXPECT_EQ(std::string(text), "-2147483648");
  // Eleven characters drawn at most.
  Draw(kAlignLeft, 0, "%020d", 1, 10, 0);
  std::vector<std::pair<int32_t, int32_t>> zeros;
  for (int32_t i = 0; i < 11; ++i) zeros.push_back({0, i * 10});
  EXPECT_EQ(Snapshot(), Expect(zeros, 100));
}

// "11" at 637: sprite 1 is 4 wide, so column 640 is cut and the second digit at 643 is off-screen.
// "2" right-aligned at 1 with step 5 starts at -3, so only columns 0 and 1 show.
TEST_F(DigitTest, DigitsAreClippedToTheRenderTarget) {
  Draw(kAlignLeft, 637, "%d", 11, 6, 0);  // the first digit crosses the right edge, the second is outside
  Draw(kAlignRight, 1, "%d", 2, 5, 0);    // at x - 3: only its right part shows
  EXPECT_EQ(Snapshot(), Expect({{1, 637}, {2, -3}}, 100));
}
