/*
 * Checks text drawing onto the headless screen's render target. SetFont fills fontDesc from its
 * size and style arguments. DrawText turns CP949 or UTF-8 bytes into Unicode code points, which
 * plat::text_test records so the tests can read them back, and paints only glyph pixels of the
 * given colour inside the character cells. Each test starts from a target filled with kBackground,
 * draws, then inspects a Snapshot through Compare. Also covered: caption measuring, the fallback
 * for an unknown face, and the refusal to draw or change fonts while the target is locked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/pixel.h"
#include "platform/text.h"
#include "screen_fixture.h"

namespace {

constexpr uint16_t kBackground = 0x1357;
// "Hangul" in CP949, and the first syllable U+AC00 in CP949 and in UTF-8.
const std::string kHangulCp949 = "\xC7\xD1\xB1\xDB";
const std::string kGaCp949 = "\xB0\xA1";
const std::string kGaUtf8 = "\xEA\xB0\x80";

// Summary of the pixels that differ from kBackground; the bounds start beyond any coordinate so
// the first changed pixel sets them, and they stay at 1 << 30 and -1 when nothing changed.
struct Changes {
  int count = 0;
  int otherColour = 0;
  int32_t minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

// Walks the 640 x 480 target that ScreenTest opens, counting the changed pixels, those of a colour
// other than colour, and their bounding box.
Changes Compare(const std::vector<uint16_t>& pixels, uint16_t colour) {
  Changes c;
  for (int32_t y = 0; y < 480; ++y) {
    for (int32_t x = 0; x < 640; ++x) {
      const uint16_t p = pixels[static_cast<size_t>(y) * 640 + x];
      if (p == kBackground) continue;
      ++c.count;
      if (p != colour) ++c.otherColour;
      c.minX = std::min(c.minX, x);
      c.maxX = std::max(c.maxX, x);
      c.minY = std::min(c.minY, y);
      c.maxY = std::max(c.maxY, y);
    }
  }
  return c;
}

class TextTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    FillTarget(kBackground);
    // Draining the recorded code points here keeps anything drawn during set-up out of a test's
    // first TakeRenderedCodePoints.
    plat::text_test::TakeRenderedCodePoints();
  }
};

}  // namespace

TEST_F(TextTest, HangulDrawsOnlyGlyphPixelsOfTheColourInsideItsCells) {
  ASSERT_EQ(renderTarget->SetFont("Dotum", 18, 17, 0, 0), 1);
  EXPECT_EQ(renderTarget->fontDesc.width, 8);  // 17 halved downward
  EXPECT_EQ(renderTarget->fontDesc.weight, 400);
  // The colour word carries red in its low byte, which is why 0x0000FF is compared against
  // PackColor(255, 0, 0).
  ASSERT_NE(renderTarget->DrawText(10, 40, kHangulCp949.c_str(), 0x0000FF), 0);  // red
  const Changes c = Compare(Snapshot(), PackColor(255, 0, 0, renderTarget->Is565()));
  EXPECT_GT(c.count, 40);
  EXPECT_EQ(c.otherColour, 0);  // no antialiasing, no background box
  // Two full-width cells of 16 pixels, 18 rows high.
  EXPECT_GE(c.minX, 10);
  EXPECT_LT(c.maxX, 10 + 32);
  EXPECT_GE(c.minY, 40);
  EXPECT_LT(c.maxY, 40 + 18);
}

TEST_F(TextTest, Cp949AndUtf8ReachTheFontAsUnicode) {
  ASSERT_EQ(renderTarget->SetFont("Gulimche", 18, 17, 0, 0), 1);
  renderTarget->DrawText(10, 40, kGaCp949.c_str(), 0xFF0000);
  EXPECT_EQ(plat::text_test::TakeRenderedCodePoints(), std::u32string(1, U'\uAC00'));
  renderTarget->DrawText(10, 40, kGaUtf8.c_str(), 0xFF0000);
  EXPECT_EQ(plat::text_test::TakeRenderedCodePoints(), std::u32string(1, U'\uAC00'));
  // The literal is split so that b is not read as part of the \xD1 escape; the two CP949 bytes
  // between A and b become one code point.
  renderTarget->DrawText(10, 40, "A\xC7\xD1" "b", 0xFF0000);
  EXPECT_EQ(plat::text_test::TakeRenderedCodePoints(), (std::u32string{U'A', U'\uD55C', U'b'}));
  EXPECT_EQ(plat::DecodeText("\xB0"), std::u32string(1, U'\uFFFD'));  // a lead byte at the end
}

TEST_F(TextTest, CaptionCellsAreEightPixelsPerByteSoAFullLineFits) {
  plat::FontDesc desc;
  desc.face = "Dotum";
  desc.height = 18;
  desc.width = 8;
  plat::TextFontHandle font = plat::CreateTextFont(desc);
  ASSERT_NE(font, nullptr);
  std::string line;
  for (int i = 0; i < 39; ++i) line += kGaCp949;
  line += "..";
  // 39 two-byte syllables at 16 pixels plus two dots at 8 give 624 + 16 = 640, the full target
  // width; the UTF-8 case below shows that width follows characters, not bytes: three bytes still
  // measure 16, plus 8 for the digit.
  EXPECT_EQ(plat::MeasureTextLine(font, line), 640);
  EXPECT_EQ(plat::MeasureTextLine(font, "Save 01"), 56);
  EXPECT_EQ(plat::MeasureTextLine(font, kGaUtf8 + "1"), 24);
  plat::DestroyTextFont(font);
}

TEST_F(TextTest, MissingFaceFallsBackToAFaceWithHangul) {
  ASSERT_EQ(renderTarget->SetFont("No Such Face At All", 18, 17, 0, 0), 1);
  ASSERT_NE(renderTarget->font, nullptr);
  renderTarget->DrawText(100, 100, kHangulCp949.c_str(), 0xFFFFFF);
  const Changes c = Compare(Snapshot(), PackColor(255, 255, 255, renderTarget->Is565()));
  EXPECT_GT(c.count, 40);
  EXPECT_EQ(c.otherColour, 0);
}

TEST_F(TextTest, DrawTextReadsOnlyTheGivenLength) {
  ASSERT_EQ(renderTarget->SetFont("Dotum", 18, 17, 0, 0), 1);
  const char bytes[4] = {'W', 'W', 'W', 'W'};  // no terminator
  // The length argument stops after two bytes, so the unterminated array is never read past.
  ASSERT_NE(renderTarget->DrawText(20, 20, bytes, 2, 0xFFFFFF), 0);
  EXPECT_EQ(plat::text_test::TakeRenderedCodePoints(), U"WW");
  const Changes c = Compare(Snapshot(), PackColor(255, 255, 255, renderTarget->Is565()));
  EXPECT_GT(c.count, 0);
  EXPECT_LT(c.maxX, 20 + 16);  // two half-width cells
}

TEST_F(TextTest, StylesAndFailures) {
  // Style 1 makes the font bold and replaces the weight argument of 100 with 700.
  ASSERT_EQ(renderTarget->SetFont("Dotum", 18, 17, 1, 100), 1);
  EXPECT_EQ(renderTarget->fontDesc.weight, 700);  // bold whatever the weight
  ASSERT_EQ(renderTarget->SetFont("Dotum", 18, 17, 6, 0), 1);  // replaces (and frees) the first font
  EXPECT_TRUE(renderTarget->fontDesc.italic);
  EXPECT_TRUE(renderTarget->fontDesc.underline);
  EXPECT_FALSE(renderTarget->fontDesc.strikeOut);
  // The face name keeps at most 31 characters, and the font is still created.
  ASSERT_EQ(renderTarget->SetFont("An extremely long face name beyond thirty-one characters", 18, 17, 0, 0), 1);
  EXPECT_EQ(renderTarget->fontDesc.face.size(), 31u);

  // Underlined text draws an unbroken line under its cells.
  ASSERT_EQ(renderTarget->SetFont("Dotum", 18, 17, 4, 0), 1);
  renderTarget->DrawText(0, 200, "....", 0xFFFFFF);
  const std::vector<uint16_t> pixels = Snapshot();
  const uint16_t white = PackColor(255, 255, 255, renderTarget->Is565());
  bool lineFound = false;
  // Looks through the 18 rows of the cells for one row whose first 32 pixels, the four 8-pixel
  // cells of the dots, are all white.
  for (int32_t y = 200; y < 218 && !lineFound; ++y) {
    bool full = true;
    for (int32_t x = 0; x < 32; ++x) full = full && pixels[static_cast<size_t>(y) * 640 + x] == white;
    lineFound = full;
  }
  EXPECT_TRUE(lineFound);

  // No text while the surface is locked.
  FillTarget(kBackground);
  // While the target is locked, DrawText and SetFont both return 0; comparing against colour 0
  // afterwards only needs the count of pixels that left kBackground, which must stay 0.
  ASSERT_NE(renderTarget->Lock(), nullptr);
  EXPECT_EQ(renderTarget->DrawText(0, 0, "locked", 0xFFFFFF), 0);
  EXPECT_EQ(renderTarget->SetFont("Dotum", 18, 17, 0, 0), 0);
  renderTarget->Unlock();
  EXPECT_EQ(Compare(Snapshot(), 0).count, 0);
}
