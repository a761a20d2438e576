// Tile maps: a stack of up to 20 picture layers loaded from a "Game Map File"
// (.map, and the story stills .ssi), an image table of sprite-with-animation
// entries that the objects placed on the layers show, and a grid of 16-bit
// tile attributes that the collision code reads.
//
// File layout (little-endian): 48-byte magic "Game Map File" ending in a 0
// byte, version bytes 0, 4, two unused bytes; u32 layer count, main layer,
// two unused words, tile width, tile height, grid columns, grid rows; the grid
// (columns x rows u16, row after row, only when columns is not 0); u32 image
// count and the image entries (container bodies without their file header);
// then one record per layer (see map_layer.h).
//
// A load that fails frees everything it built: the map is left with no
// layers, no images and no grid, and draws and scrolls as nothing.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "graphics/pixel.h"
#include "maps/map_layer.h"

class AniSprite;
class GraphicsDevice;

// Result codes of TileMap::Load.
constexpr int kMapOk = 0;
constexpr int kMapCannotOpen = 1;
constexpr int kMapBadHeader = 3;   // wrong magic or version
constexpr int kMapBadData = 4;     // the file ends early or its counts and sizes do not fit
constexpr int kMapNoMemory = 5;
constexpr int kMapBadImage = 6;    // a picture of the image table failed, or a layer could not be made

struct MapExtent {
  int32_t width = 0;
  int32_t height = 0;
};

class TileMap {
 public:
  static constexpr int32_t kMaxLayers = 20;

  TileMap();
  virtual ~TileMap();
  TileMap(const TileMap&) = delete;
  TileMap& operator=(const TileMap&) = delete;

  // Virtual operations, in this order after the destructor.
  virtual int Reset(int32_t newTag);
  virtual int Create(int32_t newLayerCount, int32_t width, int32_t height, int32_t bitsPerPixel,
                     int32_t newTag);
  virtual void Free();
  virtual void SetScroll(int32_t x, int32_t y);

  // Opens path through the file resolver and reads it. The layers and pictures
  // take the device's pixel layout (5-6-5 without a device). A path that is
  // absolute or has a ".." component is not opened (result 1).
  int Load(std::string_view path, const GraphicsDevice* device);
  int Load(std::string_view path, PixelLayout layout);
  // 0, 4 for a short read, 3 for a wrong magic or version.
  int ReadHeader(std::FILE* stream);
  int ReadBody(std::FILE* stream, const GraphicsDevice* device);
  int ReadBody(std::FILE* stream, PixelLayout layout);

  void SetView(int32_t width, int32_t height, int32_t bitsPerPixel);
  void UpdateScrollLimits();
  void ScrollByX(int32_t dx);
  void ScrollByY(int32_t dy);

  // hidden (optional): per view row, a span of columns that higher layers
  // cover and this draw leaves alone (see HiddenColumns and FindHiddenColumns).
  void DrawLayerTransparent(int32_t layer, uint16_t* destination, int32_t pitch,
                            const int32_t* hidden = nullptr) const;
  void DrawLayerFilled(int32_t layer, uint16_t* destination, int32_t pitch) const;
  void DrawLayer(int32_t layer, uint16_t* destination, int32_t pitch, const int32_t* hidden = nullptr) const;
  // When layers 0 .. last are drawn in order (layer 0 by DrawLayer, the others
  // by DrawLayerTransparent) with nothing drawn between them, each of them
  // may leave out what the higher ones cover: the pixels come out the same.
  // Fills hidden (last x viewHeight span pairs): from hidden + 2 * viewHeight * L,
  // the spans layer L may leave out, covered by layers L + 1 .. last.
  void FindHiddenColumns(int32_t last, int32_t* hidden) const;

  // The attribute of cell (column, row); 0 outside the grid.
  uint16_t GetTileAttr(int32_t column, int32_t row) const;
  // The cell size that world positions are divided by to find a cell. A map
  // without a grid may have tile size 0 and has no cells: 1 is given then, so
  // that every caller's division is safe and finds a cell outside the grid.
  int32_t GetTileWidth() const { return tileWidth > 0 ? tileWidth : 1; }
  int32_t GetTileHeight() const { return tileHeight > 0 ? tileHeight : 1; }
  int32_t GetGridColumns() const { return gridColumns; }
  int32_t GetGridRows() const { return gridRows; }

  int32_t GetScrollX() const { return scrollX; }
  int32_t GetScrollY() const { return scrollY; }
  int32_t GetMaxScrollX() const { return maxScrollX; }
  int32_t GetMaxScrollY() const { return maxScrollY; }
  int32_t GetViewWidth() const { return viewWidth; }
  int32_t GetViewHeight() const { return viewHeight; }
  int32_t GetLayerCount() const { return layerCount; }
  // Null outside 0 .. 19 or where no layer is loaded.
  MapLayer* GetLayer(int32_t i) const;
  int32_t GetMainLayerIndex() const { return mainLayer; }
  int32_t GetMainLayerHeight() const;
  int GetMainLayerSize(int32_t* width, int32_t* height) const;
  int GetMainLayerExtent(MapExtent* extent) const;

  int32_t GetImageCount() const { return imageCount; }
  // Null outside the table.
  AniSprite* GetImage(int32_t i) const;

  // Fields, in the map's order.
  AniSprite* images = nullptr;  // new[] (owned)
  int32_t imageCount = 0;
  int32_t layerCount = 0;
  int32_t mainLayer = 0;
  uint32_t headerWord3 = 0;
  uint32_t headerWord4 = 0;
  MapLayer* layers[kMaxLayers] = {};
  int32_t tag = 0;
  int32_t scrollX = 0;
  int32_t scrollY = 0;
  int32_t maxScrollX = 0;
  int32_t maxScrollY = 0;
  uint16_t* grid = nullptr;      // tracked block (owned)
  uint16_t** gridRowTable = nullptr;  // tracked block (owned)
  int32_t tileWidth = 1;
  int32_t tileHeight = 1;
  int32_t gridColumns = 0;
  int32_t gridRows = 0;
  int32_t viewWidth = 0;
  int32_t viewHeight = 0;
  int32_t viewBpp = 0;

 private:
  int ReadGrid(std::FILE* stream, int32_t columns, int32_t rows);
  int ReadImages(std::FILE* stream, PixelLayout layout);
  int ReadLayers(std::FILE* stream, PixelLayout layout);
  const MapLayer* MainLayer() const;
};

// The map class the program instantiates.
class GameMap : public TileMap {
 public:
  GameMap() = default;
  ~GameMap() override;
};
