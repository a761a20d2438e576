/*
 * Encodes sprite pictures and builds sprite files. A picture's data block is its given bytes, its
 * run-length image, or raw u16 pixels. The run-length path finds each row's covered spans
 * (RowRuns), splits them into pieces whose 16-bit byte counts fit (WriteRow), and writes a piece
 * count per row. Masks follow all the pictures when the file has them.
 */
#include "datafiles/spr_writer.h"

#include <algorithm>

namespace {

constexpr size_t kMaxSpanBytes = 0xFFFE;  // largest even 16-bit byte count

struct Run {
  size_t skip;   // pixels from the end of the previous run
  size_t first;  // first pixel of the run within the row
  size_t count;  // pixels
};

bool Covered(const SprPicture& p, size_t index) {
  // When opaque is given, it alone decides coverage, so a zero pixel it marks is still written and
  // pixel values play no part.
  if (!p.opaque.empty()) return index < p.opaque.size() && p.opaque[index] != 0;
  return index < p.pixels.size() && p.pixels[index] != 0;
}

// Missing pixels read as 0, so a short pixel vector is written as black past its end.
uint16_t PixelAt(const SprPicture& p, size_t index) { return index < p.pixels.size() ? p.pixels[index] : 0; }

std::vector<Run> RowRuns(const SprPicture& p, size_t rowStart) {
  std::vector<Run> runs;
  const size_t width = static_cast<size_t>(std::max(p.width, 0));
  size_t end = 0;  // end of the previous run
  size_t c = 0;
  while (c < width) {
    if (!Covered(p, rowStart + c)) {
      ++c;
      continue;
    }
    size_t stop = c;
    while (stop < width && Covered(p, rowStart + stop)) ++stop;
    // The skip is counted from the previous run's end, which is 0 at the row start. For a row
    // covered at columns 2-3 and 6, the runs are {2,2,2} and {2,6,1}.
    runs.push_back({c - end, c, stop - c});
    end = stop;
    c = stop;
  }
  // At most 255 runs a row: join the tail into the 255th.
  if (runs.size() > 255) {
    Run& last = runs[254];
    // The 255th run is stretched to the end of the last run, taking in the uncovered pixels
    // between. Those pixels are then written with their stored values.
    last.count = runs.back().first + runs.back().count - last.first;
    runs.resize(255);
  }
  return runs;
}

void WriteRow(LeWriter& out, const SprPicture& p, size_t rowStart) {
  // Long skips and long runs are split into several runs of at most 0xFFFE bytes.
  std::vector<std::array<size_t, 3>> pieces;  // skip bytes, first pixel, pixel count
  for (const Run& run : RowRuns(p, rowStart)) {
    size_t skipBytes = run.skip * 2;
    // A skip longer than 0xFFFE bytes becomes pieces that only skip. For example, 70000 pixels
    // (140000 bytes) gives two pieces of 65534 bytes and leaves a skip of 8932 on the run's first
    // piece.
    while (skipBytes > kMaxSpanBytes) {
      pieces.push_back({kMaxSpanBytes, 0, 0});
      skipBytes -= kMaxSpanBytes;
    }
    size_t first = run.first;
    size_t left = run.count;
    do {
      // A run longer than 32767 pixels is split; only its first piece carries the skip.
      const size_t n = std::min(left, kMaxSpanBytes / 2);
      pieces.push_back({skipBytes, first, n});
      skipBytes = 0;
      first += n;
      left -= n;
    } while (left > 0);
  }
  out.WriteU8(static_cast<uint8_t>(std::min<size_t>(pieces.size(), 255)));
  size_t written = 0;
  for (const auto& piece : pieces) {
    // The count byte stops at 255, and pieces beyond the 255th are not written, so the row matches
    // its count.
    if (written++ == 255) break;
    out.WriteU16(static_cast<uint16_t>(piece[0]));
    out.WriteU16(static_cast<uint16_t>(piece[2] * 2));
    for (size_t i = 0; i < piece[2]; ++i) out.WriteU16(PixelAt(p, rowStart + piece[1] + i));
  }
}

}  // namespace

std::vector<uint8_t> EncodeRunLength(const SprPicture& picture) {
  LeWriter out;
  const size_t width = static_cast<size_t>(std::max(picture.width, 0));
  const int32_t height = std::max(picture.height, 0);
  out.WriteU16(static_cast<uint16_t>(height));
  for (int32_t row = 0; row < height; ++row) WriteRow(out, picture, static_cast<size_t>(row) * width);
  return out.Bytes();
}

void WriteSpriteSetBody(LeWriter& out, const SprFile& file) {
  out.WriteI32(static_cast<int32_t>(file.pictures.size()));
  out.WriteI32(file.hasMasks ? 1 : 0);
  for (const SprPicture& p : file.pictures) {
    std::vector<uint8_t> block;
    if (!p.data.empty()) {
      // Given data is written as is, with its own size, whatever runLength says.
      block = p.data;
    } else if (p.runLength) {
      block = EncodeRunLength(p);
    } else {
      const size_t count = static_cast<size_t>(std::max(p.width, 0)) * static_cast<size_t>(std::max(p.height, 0));
      LeWriter raw;
      for (size_t i = 0; i < count; ++i) raw.WriteU16(PixelAt(p, i));
      block = raw.Bytes();
    }
    out.WriteI32(p.width);
    out.WriteI32(p.height);
    out.WriteI32(static_cast<int32_t>(block.size()));
    out.WriteI32(p.runLength ? 1 : 0);
    out.WriteBytes(block.data(), block.size());
  }
  if (!file.hasMasks) return;
  for (size_t i = 0; i < file.pictures.size(); ++i) {
    // A picture without a mask gets an empty one (zero sizes, no rects), so exactly one mask
    // follows each picture.
    const SprMask mask = i < file.masks.size() ? file.masks[i] : SprMask{};
    out.WriteI32(mask.width);
    out.WriteI32(mask.height);
    out.WriteI32(static_cast<int32_t>(mask.rects.size()));
    for (const auto& r : mask.rects)
      for (int32_t v : r) out.WriteI32(v);
    const size_t size = static_cast<size_t>(std::max(mask.width, 0)) * static_cast<size_t>(std::max(mask.height, 0));
    for (size_t b = 0; b < size; ++b) out.WriteU8(b < mask.bytes.size() ? mask.bytes[b] : 0);
  }
}

void WriteSpriteFile(LeWriter& out, const SprFile& file) {
  out.WriteFixedString("Game Sprite File", 48);
  out.WriteU8(0);
  out.WriteU8(2);
  out.WriteZeros(2);
  WriteSpriteSetBody(out, file);
}

std::vector<uint8_t> SpriteFileBytes(const SprFile& file) {
  LeWriter out;
  WriteSpriteFile(out, file);
  return out.Bytes();
}

bool SaveSpriteFile(std::string_view gamePath, const SprFile& file) {
  LeWriter out;
  WriteSpriteFile(out, file);
  return out.SaveToFile(gamePath);
}
