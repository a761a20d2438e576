#include "platform/wav_reader.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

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

// Where the bytes of a WAV image come from: memory, or a file read piece by
// piece, so that of a file only the chunk headers, the format and the samples
// kept are read, however large it is.
class WavBytes {
 public:
  explicit WavBytes(size_t size) : size_(size) {}
  virtual ~WavBytes() = default;
  size_t Size() const { return size_; }
  // Copies n bytes from offset; false unless all of them are there.
  virtual bool Read(size_t offset, void* out, size_t n) = 0;

 private:
  size_t size_;
};

class MemoryBytes final : public WavBytes {
 public:
  MemoryBytes(const uint8_t* bytes, size_t size) : WavBytes(size), bytes_(bytes) {}
  bool Read(size_t offset, void* out, size_t n) override {
    if (offset > Size() || n > Size() - offset) return false;
    if (n > 0) std::memcpy(out, bytes_ + offset, n);
    return true;
  }

 private:
  const uint8_t* bytes_;
};

class FileBytes final : public WavBytes {
 public:
  FileBytes(std::FILE* file, size_t size) : WavBytes(size), file_(file) {}
  bool Read(size_t offset, void* out, size_t n) override {
    if (offset > Size() || n > Size() - offset) return false;
    if (offset > static_cast<size_t>(std::numeric_limits<off_t>::max())) return false;
    return ::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(out, 1, n, file_) == n;
  }

 private:
  std::FILE* file_;
};

struct Chunk {
  size_t body = 0;      // offset of the first byte after the header
  uint32_t size = 0;    // size as declared
};

// Looks for the chunk with this id from offset `pos` up to `end`, skipping
// others (each padded to an even size). On success `pos` is left after it.
bool FindChunk(WavBytes& in, size_t end, size_t& pos, const char id[4], Chunk& found) {
  while (pos <= end && end - pos >= 8) {
    uint8_t header[8];
    if (!in.Read(pos, header, sizeof header)) return false;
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

bool ReadWavFrom(WavBytes& in, WavData& out, std::string* error) {
  out = WavData{};
  const size_t size = in.Size();
  uint8_t riff[12];
  if (size < 12 || !in.Read(0, riff, sizeof riff)) return Fail(error, "too short for a RIFF header");
  if (std::memcmp(riff, "RIFF", 4) != 0) return Fail(error, "no RIFF chunk");
  if (std::memcmp(riff + 8, "WAVE", 4) != 0) return Fail(error, "RIFF form is not WAVE");
  const uint32_t riffSize = Le32(riff + 4);
  if (riffSize < 4) return Fail(error, "RIFF chunk too small");
  // The chunks inside the RIFF chunk, never past the end of the file.
  const size_t end = (static_cast<uint64_t>(riffSize) + 8 < size) ? riffSize + 8u : size;

  size_t pos = 12;
  Chunk fmt;
  if (!FindChunk(in, end, pos, "fmt ", fmt)) return Fail(error, "no \"fmt \" chunk");
  if (fmt.size < 16 || end - fmt.body < 16) return Fail(error, "\"fmt \" chunk too short");
  uint8_t f[18] = {};
  const bool extra = fmt.size >= 18 && end - fmt.body >= 18;
  if (!in.Read(fmt.body, f, extra ? 18 : 16)) return Fail(error, "\"fmt \" chunk too short");
  WaveFormat format;
  format.formatTag = Le16(f);
  format.channels = Le16(f + 2);
  format.samplesPerSec = Le32(f + 4);
  format.avgBytesPerSec = Le32(f + 8);
  format.blockAlign = Le16(f + 12);
  format.bitsPerSample = Le16(f + 14);
  if (extra) format.extraSize = Le16(f + 16);
  if (!IsPlayableFormat(format)) return Fail(error, "unsupported sample format");

  Chunk data;
  if (!FindChunk(in, end, pos, "data", data)) return Fail(error, "no \"data\" chunk");
  // A chunk that claims more than the file holds keeps what is there.
  size_t length = std::min<size_t>(data.size, end - data.body);
  length = std::min(length, kMaxWavDataBytes);
  const size_t block = format.blockAlign;
  const size_t rounded = (length + block - 1) / block * block;
  // A last partial block is filled with silence.
  std::vector<uint8_t> samples(rounded, format.bitsPerSample == 8 ? 0x80 : 0x00);
  if (!in.Read(data.body, samples.data(), length)) return Fail(error, "cannot read the samples");
  out.format = format;
  out.samples = std::move(samples);
  return true;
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
  MemoryBytes in(bytes, bytes != nullptr ? size : 0);
  return ReadWavFrom(in, out, error);
}

bool ReadWavFile(std::string_view gamePath, WavData& out, std::string* error) {
  out = WavData{};
  FileFault fault = FileFault::kNone;
  std::FILE* file = OpenFile(gamePath, "rb", &fault);
  if (file == nullptr) return Fail(error, DescribeFileFault(fault));
  struct stat info{};
  bool ok = false;
  if (::fstat(::fileno(file), &info) != 0) {
    Fail(error, DescribeFileFault(FileFault::kCannotRead));
  } else {
    FileBytes in(file, static_cast<size_t>(info.st_size));
    ok = ReadWavFrom(in, out, error);
  }
  std::fclose(file);
  return ok;
}

}  // namespace plat
