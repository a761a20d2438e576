/*
 * Tests plat::MovieDecoder on movies that EncodeAviMovie builds in memory from MakeMovie fixtures.
 * It covers opening from bytes or from a path, decoding each picture with its time, converting it
 * to either 16-bit layout, decoding the sound track, and refusing or cutting short damaged input.
 * A decoder comes from OpenImage or Open, which leave the unique_ptr null when they fail.
 * DecodeNext then gives kMovieOk for each picture and kMovieEndOfStream after the last.
 * ConvertPicture writes the current picture into a caller buffer, using the given pitch and
 * layout.
 */
#include "platform/movie_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "datafiles/avi_writer.h"
#include "movie_fixture.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "scoped_temp_dir.h"

using movie_test::LeftColour;
using movie_test::MakeMovie;
using movie_test::Pack555;
using movie_test::Pack565;
using movie_test::RightColour;

namespace {

// exact says whether the codec returns the encoded colours bit for bit; Jpeg does not, so its
// pixels are only compared within a tolerance.
struct CodecCase {
  const char* name;
  AviVideoCodec codec;
  bool exact;
};

class DecoderRoundTrip : public ::testing::TestWithParam<CodecCase> {};

// Gives the largest per-channel difference between two 5-6-5 pixels, with green halved so its six
// bits weigh like five. For example, 0x0000 against 0x0043 gives red 0, green 2 halved to 1 and
// blue 3, so 3.
int Distance(uint16_t a, uint16_t b) {
  const int dr = std::abs(((a >> 11) & 31) - ((b >> 11) & 31));
  const int dg = std::abs(((a >> 5) & 63) - ((b >> 5) & 63));
  const int db = std::abs((a & 31) - (b & 31));
  return std::max(dr, std::max(dg / 2, db));
}

}  // namespace

// Every picture comes back in order, at its time, in both 16-bit layouts.
TEST_P(DecoderRoundTrip, PicturesComeBackInOrderAtTheirTimes) {
  const CodecCase& c = GetParam();
  std::vector<uint8_t> image;
  ASSERT_TRUE(EncodeAviMovie(MakeMovie(32, 24, 5, 20, c.codec, 0), image));
  std::unique_ptr<plat::MovieDecoder> decoder;
  ASSERT_EQ(plat::MovieDecoder::OpenImage(image.data(), image.size(), true, decoder), plat::kMovieOk);
  EXPECT_EQ(decoder->Width(), 32);
  EXPECT_EQ(decoder->Height(), 24);
  EXPECT_EQ(decoder->FrameDurationMs(), 50u);
  EXPECT_FALSE(decoder->HasSound());

  std::vector<uint16_t> pixels(32 * 24);
  for (int i = 0; i < 5; ++i) {
    uint32_t time = 12345;
    ASSERT_EQ(decoder->DecodeNext(time), plat::kMovieOk) << "picture " << i;
    // Picture i is stamped i x 50 ms, so the fifth picture comes at 200. The starting value 12345
    // shows that DecodeNext overwrites time.
    EXPECT_EQ(time, static_cast<uint32_t>(i * 50));
    const int layout = i % 2;  // both layouts
    decoder->ConvertPicture(pixels.data(), 32 * 2, layout);
    // Layout 1 packs the expected colour as 5-6-5 and layout 0 as 5-5-5.
    const uint16_t left = layout ? Pack565(LeftColour(i)) : Pack555(LeftColour(i));
    const uint16_t right = layout ? Pack565(RightColour(i)) : Pack555(RightColour(i));
    if (c.exact) {
      EXPECT_EQ(pixels[5 * 32 + 3], left) << "picture " << i;
      EXPECT_EQ(pixels[20 * 32 + 28], right) << "picture " << i;
    } else if (layout == 1) {
      EXPECT_LE(Distance(pixels[5 * 32 + 3], left), 2) << "picture " << i;
      EXPECT_LE(Distance(pixels[20 * 32 + 28], right), 2) << "picture " << i;
    }
  }
  uint32_t time = 0;
  EXPECT_EQ(decoder->DecodeNext(time), plat::kMovieEndOfStream);
  // Asking again after the end keeps giving end of stream.
  EXPECT_EQ(decoder->DecodeNext(time), plat::kMovieEndOfStream);
}

INSTANTIATE_TEST_SUITE_P(Codecs, DecoderRoundTrip,
                         ::testing::Values(CodecCase{"Raw", AviVideoCodec::Raw, true},
                                           CodecCase{"Lossless", AviVideoCodec::Lossless, true},
                                           CodecCase{"Jpeg", AviVideoCodec::Jpeg, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sound track is decoded whole into 44100 Hz stereo; without the request,
// or in a file without a track, there is none.
TEST(MovieDecoder, SoundTrackIsDecodedOnlyWhenAskedAndPresent) {
  std::vector<uint8_t> withTrack, silent;
  ASSERT_TRUE(EncodeAviMovie(MakeMovie(16, 16, 4, 10, AviVideoCodec::Raw, 0.4), withTrack));
  ASSERT_TRUE(EncodeAviMovie(MakeMovie(16, 16, 4, 10, AviVideoCodec::Raw, 0), silent));

  std::unique_ptr<plat::MovieDecoder> decoder;
  ASSERT_EQ(plat::MovieDecoder::OpenImage(withTrack.data(), withTrack.size(), true, decoder), plat::kMovieOk);
  ASSERT_TRUE(decoder->HasSound());
  const std::vector<int16_t>& sound = decoder->Sound();
  // Samples come in interleaved pairs, so frames are size / 2; 0.4 s at 44100 Hz is 17640 frames,
  // allowed 200 either way.
  EXPECT_NEAR(static_cast<double>(sound.size()) / 2, 0.4 * 44100, 200);
  // Mono goes to both channels alike, at its own level.
  int16_t peak = 0;
  for (size_t i = 0; i + 1 < sound.size(); i += 2) {
    EXPECT_EQ(sound[i], sound[i + 1]);
    peak = std::max(peak, sound[i]);
  }
  // A peak above 7000 shows a real signal, not zeros copied to both channels.
  EXPECT_GT(peak, 7000);

  // The same bytes opened with the sound request off give no sound.
  ASSERT_EQ(plat::MovieDecoder::OpenImage(withTrack.data(), withTrack.size(), false, decoder), plat::kMovieOk);
  EXPECT_FALSE(decoder->HasSound());
  ASSERT_EQ(plat::MovieDecoder::OpenImage(silent.data(), silent.size(), true, decoder), plat::kMovieOk);
  EXPECT_FALSE(decoder->HasSound());
}

// Files that are not movies are refused with a code; a cut-off movie plays
// what it holds and then ends.
TEST(MovieDecoder, DamagedFilesFailCleanly) {
  std::vector<uint8_t> image;
  ASSERT_TRUE(EncodeAviMovie(MakeMovie(16, 16, 6, 10, AviVideoCodec::Raw, 0.5), image));
  std::unique_ptr<plat::MovieDecoder> decoder;

  // The string is built with length 42, so its embedded zero bytes are kept. Its RIFF header names
  // WAVE, not a movie.
  const std::string text("RIFF\x10\0\0\0WAVEfmt this is not a movie at all", 42);
  EXPECT_EQ(plat::MovieDecoder::OpenImage(reinterpret_cast<const uint8_t*>(text.data()), text.size(), true,
                                          decoder),
            plat::kMovieBadFile);
  EXPECT_EQ(decoder, nullptr);
  // A length of zero fails as a bad file. A 40-byte header cut short may fail with any code other
  // than kMovieOk.
  EXPECT_EQ(plat::MovieDecoder::OpenImage(image.data(), 0, true, decoder), plat::kMovieBadFile);
  EXPECT_NE(plat::MovieDecoder::OpenImage(image.data(), 40, true, decoder), plat::kMovieOk);
  EXPECT_EQ(decoder, nullptr);

  // Cut in the middle of the pictures: fewer pictures, then the end.
  ASSERT_EQ(plat::MovieDecoder::OpenImage(image.data(), image.size() / 2, true, decoder), plat::kMovieOk);
  std::vector<uint16_t> pixels(16 * 16);
  int shown = 0;
  uint32_t time = 0;
  // shown < 100 bounds the loop in case end of stream never comes.
  while (decoder->DecodeNext(time) == plat::kMovieOk && shown < 100) {
    // A pitch of 32 bytes is 16 pixels of 2 bytes each.
    decoder->ConvertPicture(pixels.data(), 32, 1);
    ++shown;
  }
  // Half the bytes must hold fewer than all 6 pictures.
  EXPECT_LT(shown, 6);

  // Bytes flipped all over the pictures never make it read or write outside.
  std::vector<uint8_t> scrambled = image;
  // Every seventh byte from 300 on is flipped. Nothing is asserted: the open may fail, and
  // decoding stops at the first non-Ok code or after 100 pictures.
  for (size_t i = 300; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5A;
  if (plat::MovieDecoder::OpenImage(scrambled.data(), scrambled.size(), true, decoder) == plat::kMovieOk) {
    for (int i = 0; i < 100 && decoder->DecodeNext(time) == plat::kMovieOk; ++i) {
      decoder->ConvertPicture(pixels.data(), 32, 1);
    }
  }
}

TEST(MovieDecoder, FilesGoThroughTheResolverAndAMissingOneIsNotFound) {
  // The headless backend is selected before any of the file calls below.
  plat::SelectBackend(plat::Backend::Headless);
  ScopedTempDir folder;
  ASSERT_TRUE(plat::MakeFolder("Data"));
  ASSERT_TRUE(WriteAvi("Data//Movie.avi", MakeMovie(8, 8, 2, 10, AviVideoCodec::Lossless, 0)));
  std::unique_ptr<plat::MovieDecoder> decoder;
  EXPECT_EQ(plat::MovieDecoder::Open("data//movie.AVI", false, decoder), plat::kMovieOk);
  ASSERT_NE(decoder, nullptr);
  EXPECT_EQ(decoder->Width(), 8);
  // A missing file gives kMovieFileNotFound, not kMovieBadFile, and the decoder from the earlier
  // open is cleared.
  EXPECT_EQ(plat::MovieDecoder::Open("data//Missing.avi", true, decoder), plat::kMovieFileNotFound);
  EXPECT_EQ(decoder, nullptr);
}
