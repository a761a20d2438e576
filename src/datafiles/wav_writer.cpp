/*
 * Builds RIFF/WAVE images in memory. BuildRiffWave writes the chunks in order and patches the RIFF
 * size last; BuildWav and BuildWav16 wrap a PCM format chunk and the sample data; the Write
 * functions save an image atomically. MakeTone produces sample data.
 */
#include "datafiles/wav_writer.h"

#include <algorithm>
#include <cmath>

#include "datafiles/le_writer.h"
#include "platform/files.h"

std::vector<uint8_t> WavFmtBody(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample, size_t size,
                                uint16_t formatTag) {
  LeWriter w;
  // For example, 2 channels of 16 bits give a block align of 4, and a byte rate at 22050 Hz of
  // 88200.
  const uint16_t blockAlign = static_cast<uint16_t>(channels * (bitsPerSample / 8));
  w.WriteU16(formatTag);
  w.WriteU16(channels);
  w.WriteU32(sampleRate);
  w.WriteU32(sampleRate * blockAlign);
  w.WriteU16(blockAlign);
  w.WriteU16(bitsPerSample);
  w.WriteU16(0);
  std::vector<uint8_t> body = w.Bytes();
  // The 18 bytes written are padded with zeros or cut to size, so size 16 drops the extra-size
  // field.
  body.resize(size, 0);
  return body;
}

std::vector<uint8_t> BuildRiffWave(const std::vector<WavChunk>& chunks, std::optional<uint32_t> riffSize) {
  LeWriter w;
  w.WriteBytes("RIFF", 4);
  // This is a placeholder, patched once the total length is known.
  w.WriteU32(0);
  w.WriteBytes("WAVE", 4);
  for (const WavChunk& chunk : chunks) {
    w.WriteFixedString(chunk.id, 4);
    w.WriteU32(chunk.declaredSize.value_or(static_cast<uint32_t>(chunk.body.size())));
    w.WriteBytes(chunk.body.data(), chunk.body.size());
    // The pad byte is not counted in the chunk's size word, but it is counted in the RIFF size.
    if (chunk.pad && (chunk.body.size() & 1u) != 0) w.WriteU8(0);
  }
  // The RIFF size is everything after the first 8 bytes: "WAVE" plus each chunk's header, body and
  // pad.
  w.PatchU32(4, riffSize.value_or(static_cast<uint32_t>(w.Size() - 8)));
  return w.Bytes();
}

std::vector<uint8_t> BuildWav(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample,
                              const std::vector<uint8_t>& samples) {
  return BuildRiffWave({{"fmt ", WavFmtBody(channels, sampleRate, bitsPerSample)}, {"data", samples}});
}

std::vector<uint8_t> BuildWav16(uint16_t channels, uint32_t sampleRate, const std::vector<int16_t>& samples) {
  LeWriter w;
  for (int16_t s : samples) w.WriteI16(s);
  return BuildWav(channels, sampleRate, 16, w.Bytes());
}

bool WriteWavFile(std::string_view gamePath, const std::vector<uint8_t>& image) {
  return plat::WriteFileAtomically(gamePath, image.data(), image.size());
}

bool WriteWav16(std::string_view gamePath, uint16_t channels, uint32_t sampleRate,
                const std::vector<int16_t>& samples) {
  return WriteWavFile(gamePath, BuildWav16(channels, sampleRate, samples));
}

std::vector<int16_t> MakeTone(double frequency, double frequency2, uint32_t frames, uint32_t sampleRate,
                              int16_t amplitude) {
  std::vector<int16_t> out(frames);
  const double kPi = 3.14159265358979323846;
  // At 44100 Hz the fade is 220 samples, but never more than half the frames.
  const uint32_t fade = std::min<uint32_t>(sampleRate / 200, frames / 2);  // 5 ms
  double phase = 0.0;
  for (uint32_t i = 0; i < frames; ++i) {
    const double t = frames > 1 ? static_cast<double>(i) / (frames - 1) : 0.0;
    const double f = frequency2 > 0.0 ? frequency + (frequency2 - frequency) * t : frequency;
    // The phase accumulates sample by sample, so a glide changes pitch without jumps in the wave.
    phase += 2.0 * kPi * f / sampleRate;
    double envelope = 1.0;
    if (fade > 0 && i < fade) envelope = static_cast<double>(i) / fade;
    // The fade-out is tested second, so where the two fades overlap, the fade-out wins.
    if (fade > 0 && frames - 1 - i < fade) envelope = static_cast<double>(frames - 1 - i) / fade;
    out[i] = static_cast<int16_t>(std::lround(amplitude * envelope * std::sin(phase)));
  }
  return out;
}
