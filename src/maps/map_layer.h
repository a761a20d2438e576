// One picture layer of a map: 16-bit pixels stored raw or run-length, its own
// scroll position, a parallax divisor or auto-scroll speed per axis,
// wrap-around, and the objects placed on it.
//
// Drawing follows the layer's real storage: a raw layer is always copied, a
// run-length layer is drawn transparent or filled (transparent spans black),
// an empty layer draws nothing. Across the wrap seam a layer is drawn in two
// or four pieces.
#pragma once
#include <cstdint>
#include <cstdio>

#include "graphics/pixel.h"

class GameObject;
class GraphicsDevice;

// Columns of the view that higher layers cover, so that a layer below them
// need not draw them: one span per view row, columns spans[2r] up to (not
// including) spans[2r + 1] of row r; an empty span hides nothing. Null hides nothing.
struct HiddenColumns {
  const int32_t* spans = nullptr;
};

// Copies width pixels of each of height rows; pitches in bytes. A width or
// height of 0 (or below) copies nothing.
void CopyRect16(uint16_t* destination, int32_t width, int32_t height, int32_t destinationPitch,
                const uint16_t* source, int32_t sourcePitch);

class MapLayer {
 public:
  MapLayer();
  virtual ~MapLayer();
  MapLayer(const MapLayer&) = delete;
  MapLayer& operator=(const MapLayer&) = delete;

  // Reads one layer record. 0 loaded, 4 the record does not fit the file
  // (short, or sizes the remaining bytes cannot hold, or a run-length image
  // that does not fit its size), 5 out of memory. On a failure the layer is empty.
  int Read(std::FILE* stream, const GraphicsDevice* device);
  int Read(std::FILE* stream, PixelLayout layout);
  void Free();

  // Scrolling, called by the map.
  void FollowScrollX(int32_t mapX);
  void FollowScrollY(int32_t mapY);
  void WrapAddX(int32_t d);
  void WrapAddY(int32_t d);
  void AutoScrollX() { WrapAddX(stepX); }
  void AutoScrollY() { WrapAddY(stepY); }

  // Drawing into a locked 16-bit destination of the view's size; the
  // columns hidden names are left as they are.
  void DrawTransparent(uint16_t* destination, int32_t viewWidth, int32_t viewHeight, int32_t pitch,
                       HiddenColumns hidden = {}) const;
  void DrawFilled(uint16_t* destination, int32_t viewWidth, int32_t viewHeight, int32_t pitch,
                  HiddenColumns hidden = {}) const;
  void DrawOpaque(uint16_t* destination, int32_t viewWidth, int32_t viewHeight, int32_t pitch,
                  HiddenColumns hidden = {}) const;

  // Widens the span of each view row in cover (viewHeight pairs, see
  // HiddenColumns) by the widest span of columns that DrawTransparent
  // writes in that row, where the two meet or overlap; where they do not, the
  // wider of the two is kept.
  void WidenCover(int32_t viewWidth, int32_t viewHeight, int32_t* cover) const;

  int32_t GetWidth() const { return width; }
  int32_t GetHeight() const { return height; }
  int32_t GetRleSize() const { return rleSize; }
  bool IsRunLength() const { return rleSize != 0 && rowTable != nullptr; }
  bool HasPixels() const { return pixels != nullptr && width > 0 && height > 0; }

  GameObject* GetObjects() const { return objects; }
  int32_t GetObjectCount() const { return objectCount; }

  // Fields, in the layer's order; the map and its tests read and set them.
  int32_t wrapX = 0;
  int32_t autoX = 0;
  int32_t wrapY = 0;
  int32_t autoY = 0;
  int32_t scrollX = 0;
  int32_t scrollY = 0;
  int32_t maxX = 0;
  int32_t maxY = 0;
  int32_t stepX = 1;
  int32_t stepY = 1;
  GameObject* objects = nullptr;  // new[] (owned)
  int32_t objectCount = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  int32_t rleSize = 0;
  uint8_t* pixels = nullptr;           // tracked block (owned)
  const uint8_t** rowTable = nullptr;  // tracked block (owned), run-length layers only
  // Per row of a run-length layer, the kRowSpans widest spans of columns
  // with no transparent pixel, left to right: first column and the one after
  // the last of each (unused ones, last, 0 and 0); columns below 65535 only.
  static constexpr int kRowSpans = 4;
  uint16_t* rowSpans = nullptr;  // tracked block (owned), run-length layers only
  PixelLayout layout = kLayout565;

 private:
  // One placement of the layer in the view: its top-left pixel at (x, y),
  // drawn only inside columns 0 .. clipWidth - 1 and rows 0 .. clipHeight - 1
  // of the view (clipped to the view as well).
  struct Piece {
    int32_t x, y, clipWidth, clipHeight;
  };
  // The placements that cover the view: one, or across the wrap seam two or four.
  int ViewPieces(int32_t viewWidth, int32_t viewHeight, Piece* pieces) const;
  int ReadPixels(std::FILE* stream, PixelLayout displayLayout);
  void Draw(uint16_t* destination, int32_t viewWidth, int32_t viewHeight, int32_t pitch, bool filled,
            HiddenColumns hidden) const;
  void BlitPiece(uint16_t* destination, int32_t pitch, const Piece& piece, bool filled, HiddenColumns hidden) const;
  void CopyPiece(uint16_t* destination, int32_t pitch, const Piece& piece, HiddenColumns hidden) const;
  // The kRowSpans pairs of rowSpans of a row of a run-length layer.
  const uint16_t* RowSpans(int32_t row) const;
};

// Largest layer side the loader accepts; keeps every scroll sum in range.
constexpr int32_t kMaxLayerSide = 1 << 20;
