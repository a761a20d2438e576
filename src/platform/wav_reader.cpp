#include "platform/wav_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace plat {
namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool Fail(std::string* error, const char* why) {
  if (error != nullptr) *error = why;
  return false;
}

struct Chunk {
  size_t body = 0;      // offset of the first byte after the header
  uint32_t size = 0;    // size as declared
};

// Looks for the chunk with this id from offset `pos` up to `end`, skipping
// others (each padded to an even size). On success `pos` is left after it.
bool FindChunk(const uint8_t* bytes, size_t end, size_t& pos, const char id[4], Chunk& found) {
  while (pos <= end && end - pos >= 8) {
    const uint8_t* header = bytes + pos;
    const uint32_t size = Le32(header + 4);
    const size_t body = pos + 8;
    const size_t padded = static_cast<size_t>(size) + (size & 1u);
    if (std::memcmp(header, id, 4) == 0) {
      found.body = body;
      found.size = size;
      pos = (padded <= end - body) ? body + padded : end;
      return true;
    }
    if (padded > end - body) return false;  // a chunk that runs past the end
    pos = body + padded;
  }
  return false;
}

}  // namespace

bool IsPlayableFormat(const WaveFormat& f) {
  if (f.formatTag != kWaveFormatPcm) return false;
  if (f.channels != 1 && f.channels != 2) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  if (f.blockAlign != f.channels * (f.bitsPerSample / 8)) return false;
  return f.samplesPerSec >= 100 && f.samplesPerSec <= 200000;
}

bool ReadWav(const uint8_t* bytes, size_t size, WavData& out, std::string* error) {
  out = WavData{};
  if (bytes == nullptr || size < 12) return Fail(error, "too short for a RIFF header");
  if (std::memcmp(bytes, "RIFF", 4) != 0) return Fail(error, "no RIFF chunk");
  if (std::memcmp(bytes + 8, "WAVE", 4) != 0) return Fail(error, "RIFF form is not WAVE");
  const uint32_t riffSize = Le32(bytes + 4);
  if (riffSize < 4) return Fail(error, "RIFF chunk too small");
  // The chunks inside the RIFF chunk, never past the end of the file.
  const size_t end = (static_cast<uint64_t>(riffSize) + 8 < size) ? riffSize + 8u : size;

  size_t pos = 12;
  Chunk fmt;
  if (!FindChunk(bytes, end, pos, "fmt ", fmt)) return Fail(error, "no \"fmt \" chunk");
  if (fmt.size < 16 || end - fmt.body < 16) return Fail(error, "\"fmt \" chunk too short");
  const uint8_t* f = bytes + fmt.body;
  WaveFormat format;
  format.formatTag = Le16(f);
  format.channels = Le16(f + 2);
  format.samplesPerSec = Le32(f + 4);
  format.avgBytesPerSec = Le32(f + 8);
  format.blockAlign = Le16(f + 12);
  format.bitsPerSample = Le16(f + 14);
  if (fmt.size >= 18 && end - fmt.body >= 18) format.extraSize = Le16(f + 16);
  if (!IsPlayableFormat(format)) return Fail(error, "unsupported sample format");

  Chunk data;
  if (!FindChunk(bytes, end, pos, "data", data)) return Fail(error, "no \"data\" chunk");
  // A chunk that claims more than the file holds keeps what is there.
  size_t length = std::min<size_t>(data.size, end - data.body);
  length = std::min(length, kMaxWavDataBytes);
  const size_t block = format.blockAlign;
  const size_t rounded = (length + block - 1) / block * block;
  out.format = format;
  // A last partial block is filled with silence.
  out.samples.assign(rounded, format.bitsPerSample == 8 ? 0x80 : 0x00);
  if (length > 0) std::memcpy(out.samples.data(), bytes + data.body, length);
  return true;
}

bool ReadWavFile(std::string_view gamePath, WavData& out, std::string* error) {
  std::string bytes;
  if (!ReadWholeFile(gamePath, bytes)) {
    out = WavData{};
    return Fail(error, "cannot read the file");
  }
  return ReadWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, error);
}

}  // namespace plat
