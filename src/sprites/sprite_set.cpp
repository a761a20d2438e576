/*
 * Loads numbered 16-bit pictures and their hit masks from a sprite file and draws them onto a
 * locked surface. SpriteSet::ReadFile checks the 52-byte header, then ReadBody reads the count and
 * mask flag and hands each record, in file order, to Sprite::Read and then to HitMask::Read. After
 * reading, a run-length Sprite indexes its rows into rowTable and then converts its pixels when
 * the display is 5-5-5. The draw methods pass rowTable or the raw pixels to the rle walkers, and
 * mirrored run-length draws build and cache a forward mirror image on first use. Buffers come from
 * TrackedAlloc and go back through Free, which skips objects that hold nothing.
 */
#include "sprites/sprite_set.h"

#include <cstring>
#include <type_traits>

#include "core/load_error.h"
#include "core/tracked_memory.h"
#include "graphics/blend.h"
#include "platform/files.h"
#include "sprites/run_length.h"
#include "sprites/stream_read.h"

// The static tables of sets hold these as plain bytes (see the header).
static_assert(!std::is_polymorphic_v<Sprite>);
static_assert(!std::is_polymorphic_v<HitMask>);
static_assert(!std::is_polymorphic_v<SpriteSet>);

namespace {

// The array's size counts its terminating 0, so ReadHeader's memcmp of sizeof kSpriteMagic bytes
// also requires that 0 right after the text; the rest of the 48-byte field is not compared.
constexpr char kSpriteMagic[] = "Game Sprite File";  // compared with its 0 byte
// 48 bytes of magic, the version bytes at 48 and 49, then two unused bytes; reading all 52 leaves
// the stream on the count.
constexpr size_t kHeaderSize = 52;

rle::Target MakeTarget(void* destination, int32_t clipWidth, int32_t clipHeight, int32_t pitch) {
  rle::Target t;
  t.pixels = static_cast<uint8_t*>(destination);
  t.pitch = pitch;
  t.clipWidth = clipWidth;
  t.clipHeight = clipHeight;
  return t;
}

// A function-local static built on first call and shared by every set, so GetHitMask can return a
// reference even for an index outside the set.
const HitMask& EmptyMask() {
  static const HitMask empty;
  return empty;
}

}  // namespace

// ---------------------------------------------------------------- Sprite

Sprite::~Sprite() { Free(); }

// Clearing mirrorUnavailable as well lets MirrorRows try again once the pixels or rows have
// changed.
void Sprite::FreeMirror() {
  if (mirrorBlock != nullptr) TrackedFree(mirrorBlock);
  mirrorBlock = nullptr;
  mirrorUnavailable = false;
}

const uint8_t* const* Sprite::MirrorRows() const {
  if (mirrorBlock != nullptr) return static_cast<const uint8_t* const*>(mirrorBlock);
  // With no mirror, the callers draw the normal rows with the mirror flag instead.
  if (mirrorUnavailable || rowTable == nullptr) return nullptr;
  // The block holds height row pointers followed by the mirrored image; with 8-byte pointers and
  // height 3 the image starts 24 bytes in.
  const size_t tableBytes = sizeof(uint8_t*) * static_cast<size_t>(height);
  const size_t imageBytes = rle::ImageBytes(rowTable, height);
  void* block = TrackedAlloc(tableBytes + imageBytes);
  if (block == nullptr) return nullptr;  // tried again on the next mirrored draw
  auto* rows = static_cast<const uint8_t**>(block);
  // A failed mirror sets mirrorUnavailable, so later mirrored draws stop retrying and use the
  // mirrored walk.
  if (!rle::MirrorImage(rowTable, width, height, static_cast<uint8_t*>(block) + tableBytes, rows)) {
    TrackedFree(block);
    mirrorUnavailable = true;
    return nullptr;
  }
  // The row pointers sit at the block's first byte, which is why the cached branch above can cast
  // the block back.
  mirrorBlock = block;
  return rows;
}

// An empty sprite or mask is left unwritten: the large static tables of sets
// stay on untouched zero pages until a picture loads into them.
bool Sprite::HoldsNothing() const {
  return data == nullptr && rowTable == nullptr && mirrorBlock == nullptr && !mirrorUnavailable && width == 0 &&
         height == 0 && dataSize == 0 && runLength == 0;
}

void Sprite::Free() {
  if (HoldsNothing()) return;
  FreeMirror();
  if (rowTable != nullptr) TrackedFree(static_cast<void*>(rowTable));
  if (data != nullptr) TrackedFree(data);
  rowTable = nullptr;
  data = nullptr;
  width = height = dataSize = runLength = 0;
}

// Free first, and Free again on each later failure, so a failed read leaves the sprite empty
// rather than half-replaced.
int Sprite::Read(std::FILE* stream, PixelLayout pixelLayout) {
  Free();
  int32_t w = 0, h = 0, size = 0, flag = 0;
  if (!sprites_io::ReadI32(stream, w) || !sprites_io::ReadI32(stream, h) || !sprites_io::ReadI32(stream, size) ||
      !sprites_io::ReadI32(stream, flag))
    return 0;
  // A data size of 0 is refused even for a 0 x 0 picture, so a loaded sprite always has a data
  // block.
  if (w < 0 || h < 0 || size <= 0) return 0;
  // Raw pictures hold 2 bytes per pixel and no headers, so a 10 x 4 raw record must declare
  // exactly 80 bytes; the product is taken in 64 bits so it cannot wrap.
  if (flag == 0 && static_cast<int64_t>(w) * h * 2 != size) return 0;
  if (flag != 0 && h > 0xFFFF) return 0;  // the image's row count is 16 bits
  // Checked against the bytes left before allocating, so a damaged size cannot ask for more than
  // the file holds; unseekable streams pass.
  if (!sprites_io::CanHold(stream, size)) return 0;

  auto* block = static_cast<uint8_t*>(TrackedAlloc(static_cast<size_t>(size)));
  if (block == nullptr) return 0;
  // The fields are filled before the pixel read so that Free on the failure paths releases block.
  width = w;
  height = h;
  dataSize = size;
  runLength = flag;
  data = block;
  layout = pixelLayout;
  if (!sprites_io::ReadBytes(stream, data, static_cast<size_t>(size))) {
    Free();
    return 0;
  }
  // Rows are indexed before any conversion because ConvertPixels walks run-length data through
  // rowTable.
  if (runLength != 0 && BuildRowTable() == 0) {
    Free();
    return 0;
  }
  // The file's pixels are 5-6-5, so only a 5-5-5 layout needs converting.
  if (pixelLayout == kLayout555) ConvertPixels(1);
  return 1;
}

int Sprite::BuildRowTable() {
  if (data == nullptr || runLength == 0) return 0;
  // The mirror is derived from the rows, so it is dropped before they are rebuilt.
  FreeMirror();
  // This first pass, with a null table, only checks that the rows fit in dataSize, so nothing is
  // allocated for a damaged image.
  if (!rle::IndexRows(data, static_cast<size_t>(dataSize), width, height, nullptr)) return 0;
  if (rowTable != nullptr) TrackedFree(static_cast<void*>(rowTable));
  rowTable = nullptr;
  // A block even for height 0, so that a loaded run-length picture always has a table.
  auto* table = static_cast<const uint8_t**>(TrackedAlloc(sizeof(uint8_t*) * static_cast<size_t>(height)));
  if (table == nullptr) return 0;
  rle::IndexRows(data, static_cast<size_t>(dataSize), width, height, table);
  rowTable = table;
  return 1;
}

void Sprite::ConvertPixels(int toFiveFiveFive) {
  if (data == nullptr) return;
  // The cached mirror holds the old pixels, so it is dropped before they change.
  FreeMirror();
  auto convert = [toFiveFiveFive](uint8_t* pixels, size_t count) {
    if (toFiveFiveFive) {
      rle::Convert565To555Bytes(pixels, count);
      return;
    }
    // Back to 5-6-5: red and green move up one bit and blue stays, leaving the new low green bit
    // 0; white 0x7FFF becomes 0xFFDF.
    for (size_t i = 0; i < count; ++i, pixels += 2) {
      uint16_t p = static_cast<uint16_t>(pixels[0] | (pixels[1] << 8));
      p = static_cast<uint16_t>(((p & 0x7FE0u) << 1) | (p & 0x1Fu));
      pixels[0] = static_cast<uint8_t>(p);
      pixels[1] = static_cast<uint8_t>(p >> 8);
    }
  };
  // Raw data is width x height pixels; run-length data is converted run by run so that its headers
  // stay untouched.
  if (runLength == 0) {
    convert(data, static_cast<size_t>(width) * static_cast<size_t>(height));
  } else if (rowTable != nullptr) {
    for (int32_t row = 0; row < height; ++row) {
      auto* p = const_cast<uint8_t*>(rowTable[row]);
      // Each row starts with a run count byte; each run has a 4-byte header whose bytes 2 and 3
      // give its pixel byte length, so a length of 6 converts 3 pixels and moves p on 10 bytes.
      uint32_t runs = *p++;
      for (; runs != 0; --runs) {
        const uint32_t len = static_cast<uint32_t>(p[2] | (p[3] << 8));
        convert(p + 4, len / 2);
        p += 4 + len;
      }
    }
  }
  layout = toFiveFiveFive ? kLayout555 : kLayout565;
}

void Sprite::DrawClipped(void* destination, int32_t x, int32_t y, int32_t clipWidth, int32_t clipHeight,
                         int32_t pitch, int32_t mirror) const {
  if (data == nullptr) return;
  const rle::Target t = MakeTarget(destination, clipWidth, clipHeight, pitch);
  if (runLength != 0) {
    // With a cached mirror image the picture is drawn from those rows; otherwise the normal rows
    // are drawn with the mirror flag.
    const uint8_t* const* mirrored = mirror != 0 ? MirrorRows() : nullptr;
    if (mirrored != nullptr)
      rle::DrawMirrorImage(t, mirrored, width, height, x, y);
    else
      rle::DrawRows(t, rowTable, width, height, x, y, mirror != 0);
  } else {
    rle::DrawRaw(t, reinterpret_cast<const uint16_t*>(data), width, height, x, y, mirror != 0);
  }
}

void Sprite::DrawBlended(void* destination, int32_t x, int32_t y, int32_t clipWidth, int32_t clipHeight,
                         int32_t pitch, int32_t mirror, int32_t mode, int32_t level) const {
  if (data == nullptr) return;
  const BlendRowFunc blend = GetBlendRow(mode, level);
  // Most blended draws of a frame are alpha level 0 (a plain copy); those go
  // through the plain walk, without a call per run. Level 16 keeps the
  // destination as it is.
  if (blend == BlendRowCopy) {
    DrawClipped(destination, x, y, clipWidth, clipHeight, pitch, mirror);
    return;
  }
  if (blend == BlendRowKeepDest) return;
  const rle::Target t = MakeTarget(destination, clipWidth, clipHeight, pitch);
  if (runLength != 0) {
    // The mirror image is made only when there is a blend function; otherwise the rows go to
    // DrawRowsBlended as they are.
    const uint8_t* const* mirrored = mirror != 0 && blend != nullptr ? MirrorRows() : nullptr;
    if (mirrored != nullptr)
      rle::DrawMirrorImageBlended(t, mirrored, width, height, x, y, blend);
    else
      rle::DrawRowsBlended(t, rowTable, width, height, x, y, mirror != 0, blend);
  } else {
    rle::DrawRawBlended(t, reinterpret_cast<const uint16_t*>(data), width, height, x, y, mirror != 0, blend);
  }
}

void Sprite::DrawOpaque(void* destination, int32_t x, int32_t y, int32_t clipWidth, int32_t clipHeight,
                        int32_t pitch) const {
  if (data == nullptr) return;
  const rle::Target t = MakeTarget(destination, clipWidth, clipHeight, pitch);
  if (runLength != 0)
    rle::DrawRowsOpaque(t, rowTable, width, height, x, y);
  else
    rle::DrawRaw(t, reinterpret_cast<const uint16_t*>(data), width, height, x, y, false);
}

// ---------------------------------------------------------------- HitMask

HitMask::~HitMask() { Free(); }

bool HitMask::HoldsNothing() const {
  return maskBytes == nullptr && width == 0 && height == 0 && rectCount == 0 && hitRect.left == 0 &&
         hitRect.top == 0 && hitRect.right == 0 && hitRect.bottom == 0;
}

// Like Sprite::Free, an empty mask is left unwritten.
void HitMask::Free() {
  if (HoldsNothing()) return;
  if (maskBytes != nullptr) TrackedFree(maskBytes);
  maskBytes = nullptr;
  width = height = rectCount = 0;
  hitRect = plat::Rect{};
}

int HitMask::Read(std::FILE* stream) {
  Free();
  int32_t w = 0, h = 0, n = 0;
  if (!sprites_io::ReadI32(stream, w) || !sprites_io::ReadI32(stream, h) || !sprites_io::ReadI32(stream, n))
    return 0;
  if (w < 0 || h < 0 || n < 0) return 0;
  // Each rectangle is four int32 values, 16 bytes; with the mask bytes the total is checked in 64
  // bits against the file before any allocation.
  const int64_t rectBytes = static_cast<int64_t>(n) * 16;
  const int64_t maskSize = static_cast<int64_t>(w) * h;
  if (!sprites_io::CanHold(stream, rectBytes + maskSize)) return 0;

  // With no rectangles, hitRect is left as a default plat::Rect.
  plat::Rect first;
  if (n > 0) {
    if (!sprites_io::ReadI32(stream, first.left) || !sprites_io::ReadI32(stream, first.top) ||
        !sprites_io::ReadI32(stream, first.right) || !sprites_io::ReadI32(stream, first.bottom))
      return 0;
    // A mask holds one rectangle; the others are read past to stay in step.
    if (!sprites_io::SkipBytes(stream, rectBytes - 16)) return 0;
  }
  uint8_t* bytes = nullptr;
  if (maskSize > 0) {
    bytes = static_cast<uint8_t*>(TrackedAlloc(static_cast<size_t>(maskSize)));
    if (bytes == nullptr) return 0;
    if (!sprites_io::ReadBytes(stream, bytes, static_cast<size_t>(maskSize))) {
      TrackedFree(bytes);
      return 0;
    }
  }
  // The fields change only here, after every read succeeded, so a failure leaves the mask as Free
  // left it.
  maskBytes = bytes;
  width = w;
  height = h;
  rectCount = n;
  hitRect = first;
  return 1;
}

// ---------------------------------------------------------------- SpriteSet

SpriteSet::~SpriteSet() { Free(); }

void SpriteSet::Free() {
  // Every slot, not only the first count: a set loaded again from a shorter
  // file still owns the pictures of the longer one.
  for (int32_t i = kMaxSprites - 1; i >= 0; --i) {
    masks[i].Free();
    sprites[i].Free();
  }
  count = 0;
  hasMasks = 0;
}

int SpriteSet::LoadFile(std::string_view path, PixelLayout layout) {
  plat::FileFault fault = plat::FileFault::kNone;
  std::FILE* f = plat::OpenFile(path, "rb", &fault);
  if (f == nullptr) {
    NoteLoadError(path, plat::DescribeFileFault(fault));
    return 0;
  }
  // The file is closed on every path before the result is reported.
  const int result = ReadFile(f, layout);
  std::fclose(f);
  // kSpriteBadRecord and any other unlisted code fall to the default message.
  switch (result) {
    case kSpriteReadOk: return 1;
    case kSpriteBadHeader: NoteLoadError(path, "is not a sprite file (header)"); break;
    case kSpriteBadCount: NoteLoadError(path, "sprite count missing or beyond 200"); break;
    default: NoteLoadError(path, "a sprite is cut short or damaged"); break;
  }
  return 0;
}

int SpriteSet::ReadFile(std::FILE* stream, PixelLayout layout) {
  const int header = ReadHeader(stream);
  if (header != 0) return header;
  return ReadBody(stream, layout);
}

// ReadFile's 0 for success becomes 1; any error code becomes 0.
int SpriteSet::Read(std::FILE* stream, PixelLayout layout) { return ReadFile(stream, layout) == 0 ? 1 : 0; }

int SpriteSet::ReadHeader(std::FILE* stream) {
  uint8_t header[kHeaderSize];
  if (!sprites_io::ReadBytes(stream, header, sizeof header)) return kSpriteBadHeader;
  if (std::memcmp(header, kSpriteMagic, sizeof kSpriteMagic) != 0) return kSpriteBadHeader;
  // Bytes 48 and 49 are the version bytes and must be 0, 2; bytes 50 and 51 are not checked.
  if (header[48] != 0 || header[49] != 2) return kSpriteBadHeader;
  return kSpriteReadOk;
}

int SpriteSet::ReadVersion(std::FILE* stream) {
  uint8_t version[2];
  if (!sprites_io::ReadBytes(stream, version, 2)) return kSpriteBadRecord;
  // A short read counts as a damaged record, a wrong pair as a bad header.
  return (version[0] == 0 && version[1] == 2) ? kSpriteReadOk : kSpriteBadHeader;
}

int SpriteSet::ReadBody(std::FILE* stream, PixelLayout layout) {
  int32_t n = 0, flag = 0;
  if (!sprites_io::ReadI32(stream, n) || !sprites_io::ReadI32(stream, flag)) return kSpriteBadCount;
  if (n < 0 || n > kMaxSprites) return kSpriteBadCount;
  // Set before the records are read, so after a failed sprite GetSprite still reaches the failed
  // slot, left empty, and unread slots that may hold an earlier file's pictures.
  count = n;
  hasMasks = flag;
  for (int32_t i = 0; i < n; ++i)
    if (sprites[i].Read(stream, layout) == 0) return kSpriteBadRecord;
  if (flag == 0) {
    // Masks of an earlier file belong to its pictures, not to these.
    for (int32_t i = 0; i < kMaxSprites; ++i) masks[i].Free();
    return kSpriteReadOk;
  }
  for (int32_t i = 0; i < n; ++i)
    if (masks[i].Read(stream) == 0) return kSpriteBadRecord;
  return kSpriteReadOk;
}

const Sprite* SpriteSet::GetSprite(int32_t index) const {
  // Bounded by count, not kMaxSprites, so slots past the loaded count cannot be reached.
  if (index < 0 || index >= count) return nullptr;
  return &sprites[index];
}

int32_t SpriteSet::GetSpriteWidth(int32_t index) const {
  const Sprite* s = GetSprite(index);
  // A sprite in range that failed to load gives 0, as an index outside does.
  return (s != nullptr && !s->IsEmpty()) ? s->width : 0;
}

int32_t SpriteSet::GetSpriteHeight(int32_t index) const {
  const Sprite* s = GetSprite(index);
  return (s != nullptr && !s->IsEmpty()) ? s->height : 0;
}

const HitMask& SpriteSet::GetHitMask(int32_t index) const {
  if (index < 0 || index >= count) return EmptyMask();
  return masks[index];
}

void SpriteSet::Draw(void* destination, int32_t index, int32_t x, int32_t y, int32_t clipWidth,
                     int32_t clipHeight, int32_t pitch, int32_t mirror) const {
  // Nothing is drawn for an index outside the set, and the sprite's own draw returns at once when
  // it is empty.
  if (const Sprite* s = GetSprite(index)) s->DrawClipped(destination, x, y, clipWidth, clipHeight, pitch, mirror);
}

void SpriteSet::DrawBlend(void* destination, int32_t index, int32_t x, int32_t y, int32_t clipWidth,
                          int32_t clipHeight, int32_t pitch, int32_t mirror, int32_t mode, int32_t level) const {
  if (const Sprite* s = GetSprite(index))
    s->DrawBlended(destination, x, y, clipWidth, clipHeight, pitch, mirror, mode, level);
}

void SpriteSet::DrawOpaque(void* destination, int32_t index, int32_t x, int32_t y, int32_t clipWidth,
                           int32_t clipHeight, int32_t pitch) const {
  if (const Sprite* s = GetSprite(index)) s->DrawOpaque(destination, x, y, clipWidth, clipHeight, pitch);
}
