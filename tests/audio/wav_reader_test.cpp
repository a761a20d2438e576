/*
 * Checks plat::ReadWav on in-memory RIFF images and plat::ReadWavFile on files. The images come
 * from BuildWav and BuildRiffWave, which take lists of chunks with optional size overrides. One
 * loop over a table of cases can therefore cover good layouts, padding, truncation and refused
 * formats. The file tests run in a temporary folder and wrap reads that could block or run long in
 * an AlarmWatchdog.
 */
#include "platform/wav_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "alarm_watchdog.h"
#include "datafiles/wav_writer.h"
#include "scoped_temp_dir.h"

namespace {

// Narrows each int to a byte, so hex values and character codes can be listed together.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

// One row of the table: the image to read, whether it should load and, for rows that load, the
// expected channels, bits and sample bytes. Refused rows leave those fields zero and they are not
// checked.
struct WavCase {
  const char* name;
  std::vector<uint8_t> image;
  bool loads;
  uint16_t channels;
  uint16_t bits;
  std::vector<uint8_t> samples;  // expected when it loads
};

std::vector<WavCase> Cases() {
  const std::vector<uint8_t> pcm8 = Bytes({0x80, 0xFF, 0x00, 0x40});
  const std::vector<uint8_t> pcm16 = Bytes({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
  std::vector<WavCase> cases;
  cases.push_back({"8-bit mono", BuildWav(1, 11025, 8, pcm8), true, 1, 8, pcm8});
  cases.push_back({"16-bit stereo", BuildWav(2, 44100, 16, pcm16), true, 2, 16, pcm16});
  cases.push_back({"16-byte fmt",
                   BuildRiffWave({{"fmt ", WavFmtBody(1, 22050, 16, 16)}, {"data", pcm16}}), true, 1, 16,
                   pcm16});
  // The 5-byte LIST body has an odd size, so data is found only if the reader steps over that
  // chunk correctly.
  cases.push_back({"LIST before data, odd size padded",
                   BuildRiffWave({{"fmt ", WavFmtBody(1, 11025, 8)},
                                  {"LIST", Bytes({'I', 'N', 'F', 'O', 'x'})},
                                  {"data", pcm8}}),
                   true, 1, 8, pcm8});
  // An odd-sized chunk also comes before fmt, so chunk skipping is tested ahead of the format
  // record as well.
  cases.push_back({"odd chunk before fmt",
                   BuildRiffWave({{"junk", Bytes({1, 2, 3})}, {"fmt ", WavFmtBody(1, 11025, 8)}, {"data", pcm8}}),
                   true, 1, 8, pcm8});
  // A "data" chunk that claims 1000 bytes of a file that holds 3: the three are
  // kept and the partial 16-bit stereo block is filled with silence.
  cases.push_back({"data larger than the file",
                   BuildRiffWave({{"fmt ", WavFmtBody(2, 44100, 16)}, {"data", Bytes({9, 8, 7}), 1000u, false}}),
                   true, 2, 16, Bytes({9, 8, 7, 0})});
  // An 8-bit stereo block is 2 bytes, so 3 bytes leave half a block. It is filled with 0x80, the
  // 8-bit midpoint, whereas the 16-bit row above is filled with 0.
  cases.push_back({"8-bit partial block padded with silence",
                   BuildRiffWave({{"fmt ", WavFmtBody(2, 11025, 8)}, {"data", Bytes({1, 2, 3})}}), true, 2, 8,
                   Bytes({1, 2, 3, 0x80})});
  // Empty data still loads and yields no samples.
  cases.push_back({"empty data", BuildWav(1, 11025, 8, {}), true, 1, 8, {}});
  // The RIFF size claims almost 4 GB, but the image is far shorter; the reader stops at the real
  // end and still loads.
  cases.push_back({"RIFF size larger than the file",
                   BuildRiffWave({{"fmt ", WavFmtBody(1, 11025, 8)}, {"data", pcm8}}, 0xFFFFFFF0u), true, 1, 8,
                   pcm8});

  // From here on, every row must be refused with a non-empty error text and no samples.
  cases.push_back({"no data chunk", BuildRiffWave({{"fmt ", WavFmtBody(1, 11025, 8)}}), false, 0, 0, {}});
  cases.push_back({"no fmt chunk", BuildRiffWave({{"data", pcm8}}), false, 0, 0, {}});
  // Chunk order matters: data before fmt is refused even though both chunks are present.
  cases.push_back({"data before fmt",
                   BuildRiffWave({{"data", pcm8}, {"fmt ", WavFmtBody(1, 11025, 8)}}), false, 0, 0, {}});
  // A 14-byte fmt body is refused, while the 16-byte body above is accepted.
  cases.push_back({"fmt of 14 bytes",
                   BuildRiffWave({{"fmt ", WavFmtBody(1, 11025, 8, 14)}, {"data", pcm8}}), false, 0, 0, {}});
  // A format tag of 2 is not PCM and is refused, even with an otherwise valid record.
  cases.push_back({"compressed format tag",
                   BuildRiffWave({{"fmt ", WavFmtBody(1, 11025, 16, 18, 2)}, {"data", pcm16}}), false, 0, 0, {}});
  // Only 8 and 16 bits, one or two channels, and a nonzero rate are accepted, as this row and the
  // next two show.
  cases.push_back({"24-bit samples",
                   BuildRiffWave({{"fmt ", WavFmtBody(1, 11025, 24)}, {"data", pcm16}}), false, 0, 0, {}});
  cases.push_back({"three channels",
                   BuildRiffWave({{"fmt ", WavFmtBody(3, 11025, 8)}, {"data", pcm8}}), false, 0, 0, {}});
  cases.push_back({"rate 0", BuildRiffWave({{"fmt ", WavFmtBody(1, 0, 8)}, {"data", pcm8}}), false, 0, 0, {}});
  // A LIST that claims almost 2 GB runs past the end of the image before any data chunk, so the
  // file is refused.
  cases.push_back({"chunk running past the end before data",
                   BuildRiffWave({{"fmt ", WavFmtBody(1, 11025, 8)}, {"LIST", Bytes({1, 2}), 0x7FFFFFF0u}}), false,
                   0, 0, {}});
  // The RIFF size covers the form type, one chunk header and an 18-byte fmt body, so the RIFF
  // chunk ends before the data chunk.
  cases.push_back({"RIFF chunk ends before data",
                   BuildRiffWave({{"fmt ", WavFmtBody(1, 11025, 8)}, {"data", pcm8}}, 4 + 8 + 18), false, 0, 0,
                   {}});
  // Byte 8 is the first byte of the form type after the RIFF tag and the 4-byte size, so this
  // write spoils the WAVE tag.
  std::vector<uint8_t> notWave = BuildWav(1, 11025, 8, pcm8);
  notWave[8] = 'A';
  cases.push_back({"form is not WAVE", notWave, false, 0, 0, {}});
  // Seven bytes are fewer than the 12 of a RIFF header.
  cases.push_back({"truncated header", Bytes({'R', 'I', 'F', 'F', 4, 0, 0}), false, 0, 0, {}});
  return cases;
}

// ASSERT_EQ ends the whole test at the first row that loads wrongly and prints the reader's error
// text with it.
TEST(WavReader, TableOfFiles) {
  for (const WavCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    plat::WavData wav;
    std::string error;
    const bool loaded = plat::ReadWav(c.image.data(), c.image.size(), wav, &error);
    ASSERT_EQ(loaded, c.loads) << error;
    if (!c.loads) {
      EXPECT_FALSE(error.empty());
      EXPECT_TRUE(wav.samples.empty());
      continue;
    }
    // Every loaded row must report the PCM format tag.
    EXPECT_EQ(wav.format.formatTag, plat::kWaveFormatPcm);
    EXPECT_EQ(wav.format.channels, c.channels);
    EXPECT_EQ(wav.format.bitsPerSample, c.bits);
    EXPECT_EQ(wav.samples, c.samples);
  }
}

// Two channels of 2 bytes give a block of 4 and 22050 * 4 bytes per second, with no extra format
// bytes.
TEST(WavReader, ReadsTheFormatRecord) {
  const std::vector<uint8_t> image = BuildWav(2, 22050, 16, std::vector<uint8_t>(8, 0));
  plat::WavData wav;
  ASSERT_TRUE(plat::ReadWav(image.data(), image.size(), wav));
  EXPECT_EQ(wav.format.samplesPerSec, 22050u);
  EXPECT_EQ(wav.format.avgBytesPerSec, 22050u * 4);
  EXPECT_EQ(wav.format.blockAlign, 4);
  EXPECT_EQ(wav.format.extraSize, 0);
}

TEST(WavReader, EveryTruncationOfAGoodFileIsSafe) {
  // Cut a file with a LIST chunk at every length: each prefix either loads
  // (keeping what is there) or is refused, and never reads past its end.
  const std::vector<uint8_t> image =
      BuildRiffWave({{"fmt ", WavFmtBody(1, 8000, 16)}, {"LIST", Bytes({1, 2, 3})}, {"data", Bytes({1, 2, 3, 4, 5, 6})}});
  // Lengths run from 0 to the full size inclusive, so the empty buffer is tried and the whole
  // image must load.
  for (size_t length = 0; length <= image.size(); ++length) {
    std::vector<uint8_t> prefix(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
    plat::WavData wav;
    const bool loaded = plat::ReadWav(prefix.data(), prefix.size(), wav);
    // A prefix can hold at most the 6 data bytes.
    if (loaded) EXPECT_LE(wav.samples.size(), 6u);
    if (length == image.size()) EXPECT_TRUE(loaded);
  }
}

// BEEP.wav finds beep.wav, so names are resolved regardless of case. A missing file and a FIFO
// give different error texts. The watchdog guards the FIFO, because opening one for reading blocks
// until a writer appears.
TEST(WavReader, ReadsAFileThroughTheResolver) {
  ScopedTempDir folder;
  ASSERT_TRUE(WriteWavFile("beep.wav", BuildWav(1, 11025, 8, Bytes({1, 2, 3}))));
  plat::WavData wav;
  EXPECT_TRUE(plat::ReadWavFile("BEEP.wav", wav));
  EXPECT_EQ(wav.samples, Bytes({1, 2, 3}));
  std::string error;
  EXPECT_FALSE(plat::ReadWavFile("missing.wav", wav, &error));
  EXPECT_EQ(error, "cannot be opened");
  ASSERT_EQ(::mkfifo("pipe.wav", 0644), 0);
  {
    AlarmWatchdog watchdog;
    EXPECT_FALSE(plat::ReadWavFile("pipe.wav", wav, &error));
  }
  EXPECT_EQ(error, "is not a regular file");
}

// resize_file extends the file to 2 GiB (2 << 30) with a sparse tail after the small sound. Under
// the watchdog, the read must finish promptly and return only the three samples.
TEST(WavReader, OfAHugeFileOnlyItsChunkHeadersAndSamplesAreRead) {
  ScopedTempDir folder;
  // A good sound followed by two sparse gigabytes: reading them all took
  // minutes; the chunks say where the samples are.
  ASSERT_TRUE(WriteWavFile("huge.wav", BuildWav(1, 11025, 8, Bytes({1, 2, 3}))));
  std::filesystem::resize_file("huge.wav", uintmax_t{2} << 30);
  plat::WavData wav;
  {
    AlarmWatchdog watchdog;
    EXPECT_TRUE(plat::ReadWavFile("huge.wav", wav));
  }
  EXPECT_EQ(wav.samples, Bytes({1, 2, 3}));
}

}  // namespace
