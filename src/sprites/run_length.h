// Run-length images: the picture data of run-length sprites and of run-length
// map layers.
//
// Layout (little-endian): u16 row count, then per row a u8 run count and per
// run a u16 skip, a u16 length and `length` bytes of 16-bit pixels. Skip and
// length count bytes (two per pixel); skip is measured from the end of the
// previous run of the row. Pixels that no run covers are transparent.
//
// Rows are addressed through a row table: one pointer per row to its run-count
// byte. Pixel data inside the image is not 2-byte aligned in general, so it is
// only ever accessed bytewise or through memcpy.
#pragma once
#include <cstddef>
#include <cstdint>

namespace rle {

// Walks the whole image and checks that it fits: a row count equal to height,
// even skips and lengths, every run inside its row (width pixels) and inside
// the size bytes of the block. When rows is not null it receives the address of
// each row (height entries). Returns false for an image that does not fit; rows
// may then be partly written.
bool IndexRows(const uint8_t* data, size_t size, int32_t width, int32_t height, const uint8_t** rows);

// Converts count 16-bit pixels stored at pixels (any alignment) from 5-6-5 to
// 5-5-5 in place.
void Convert565To555Bytes(uint8_t* pixels, size_t count);

// Converts every run of an image indexed by IndexRows from 5-6-5 to 5-5-5.
void ConvertRuns565To555(const uint8_t* const* rows, int32_t height);

// A locked 16-bit destination: the address of pixel (0, 0), its row length in
// bytes and the visible area (columns 0 .. clipWidth - 1, rows 0 .. clipHeight - 1).
struct Target {
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  int32_t clipWidth = 0;
  int32_t clipHeight = 0;
};

// A blend row function: (destination pixels, source pixels, byte count).
using RowBlender = void (*)(uint16_t* destination, const uint16_t* source, int32_t byteCount);

// Transparent draw of a run-length image with its top-left pixel at (x, y).
// Mirrored, picture column c lands on column x + width - c, so the picture
// covers columns x + 1 .. x + width.
void DrawRows(const Target& target, const uint8_t* const* rows, int32_t width, int32_t height,
              int32_t x, int32_t y, bool mirror);

// The same walk, every visible span going through blend (destination, source, bytes).
void DrawRowsBlended(const Target& target, const uint8_t* const* rows, int32_t width, int32_t height,
                     int32_t x, int32_t y, bool mirror, RowBlender blend);

// Transparent forward draws use 512-bit copies when the processor has them.
// UseWideCopies(false) keeps them to the portable copies, UseWideCopies(true)
// goes back; the result says whether wide copies are now in use. The drawn
// pixels are the same either way.
bool UseWideCopies(bool use);

// Bytes an indexed image occupies: the row count and every row with its runs.
size_t ImageBytes(const uint8_t* const* rows, int32_t height);

// Writes the mirror image of an indexed image to out (ImageBytes bytes) and the
// address of each of its rows to mirrorRows: every row holds the same runs in
// reverse order, each with its pixels reversed, so that picture column c lands
// on column width - 1 - c. False when the first skip of a row would not fit in
// 16 bits (only for pictures wider than 32767 pixels).
bool MirrorImage(const uint8_t* const* rows, int32_t width, int32_t height, uint8_t* out,
                 const uint8_t** mirrorRows);

// Mirrored draws through a mirror image from MirrorImage: the same pixels as
// DrawRows / DrawRowsBlended with mirror set give for the original, drawn as a
// forward walk.
void DrawMirrorImage(const Target& target, const uint8_t* const* mirrorRows, int32_t width, int32_t height,
                     int32_t x, int32_t y);
void DrawMirrorImageBlended(const Target& target, const uint8_t* const* mirrorRows, int32_t width,
                            int32_t height, int32_t x, int32_t y, RowBlender blend);

// Opaque draw: the full width x height rectangle, transparent spans written as
// 0 (black), clipped to the target. Never mirrored.
void DrawRowsOpaque(const Target& target, const uint8_t* const* rows, int32_t width, int32_t height,
                    int32_t x, int32_t y);

// Raw pictures (width x height pixels, row after row, 2-byte aligned): clipped
// copies, with the same column rule for mirroring.
void DrawRaw(const Target& target, const uint16_t* pixels, int32_t width, int32_t height,
             int32_t x, int32_t y, bool mirror);
void DrawRawBlended(const Target& target, const uint16_t* pixels, int32_t width, int32_t height,
                    int32_t x, int32_t y, bool mirror, RowBlender blend);

}  // namespace rle
