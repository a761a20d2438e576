/*
 * Loads a map file and holds its tile grid, its image table and up to kMaxLayers MapLayer objects,
 * then drives their scrolling and drawing for one view size. Load opens the file and checks the
 * header; ReadBody then reads the grid, the images and the layers in that order, linking each
 * placed object to an image. Any failure frees everything and zeroes the counts.
 * UpdateScrollLimits uses the view size from SetView or Create, as it is at load time, and the
 * main layer's size to set the map's limits and each layer's parallax divisor. Scrolling moves the
 * map position, and each layer follows it by division, wraps, or auto-scrolls. FindHiddenColumns
 * works from the top layer down to find the columns that higher layers cover, so that lower layers
 * can skip them.
 */
#include "maps/tile_map.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "core/load_error.h"
#include "core/tracked_memory.h"
#include "graphics/graphics_device.h"
#include "maps/map_objects.h"
#include "platform/files.h"
#include "sprites/ani_sprite.h"
#include "sprites/stream_read.h"

namespace {

constexpr char kMapMagic[] = "Game Map File";
constexpr uint8_t kMapMajor = 0;
constexpr uint8_t kMapMinor = 4;

// The smallest image entry: id, name, has-animations flag, the sprite body's
// version bytes, its count and its mask flag.
constexpr int64_t kMinImageEntryBytes = 4 + 260 + 4 + 2 + 4 + 4;

// No device means kLayout565.
PixelLayout LayoutOf(const GraphicsDevice* device) {
  return device != nullptr ? device->Is565() : kLayout565;
}

// Takes 64 bits, so a scroll plus a step is clamped before it can overflow 32 bits. With max -80
// (a view 80 pixels wider than the main layer), any value ends as -80.
inline int32_t ClampScroll(int64_t value, int32_t max) {
  if (value < 0) value = 0;
  if (value > max) value = max;  // a negative maximum wins
  return static_cast<int32_t>(value);
}

}  // namespace

TileMap::TileMap() = default;

TileMap::~TileMap() { TileMap::Free(); }

GameMap::~GameMap() = default;

// Returns 1 whatever happened; the counts keep their values.
int TileMap::Reset(int32_t newTag) {
  Free();
  tag = newTag;
  return 1;
}

// Sets the count without creating any layer: every slot stays null, so drawing a layer draws
// nothing until a load fills the slots.
int TileMap::Create(int32_t newLayerCount, int32_t width, int32_t height, int32_t bitsPerPixel,
                    int32_t newTag) {
  Free();
  layerCount = newLayerCount;
  SetView(width, height, bitsPerPixel);
  tag = newTag;
  return 1;
}

// Deletes the image table before the layers; layerCount, imageCount and the grid sizes are not
// touched.
void TileMap::Free() {
  delete[] images;
  images = nullptr;
  if (gridRowTable != nullptr) TrackedFree(gridRowTable);
  gridRowTable = nullptr;
  if (grid != nullptr) TrackedFree(grid);
  grid = nullptr;
  // Every slot, whatever the count says: a slot beyond it is always null.
  for (MapLayer*& layer : layers) {
    delete layer;
    layer = nullptr;
  }
}

// Only stores the size; the scroll limits change only when UpdateScrollLimits runs again.
void TileMap::SetView(int32_t width, int32_t height, int32_t bitsPerPixel) {
  viewWidth = width;
  viewHeight = height;
  viewBpp = bitsPerPixel;
}

namespace {

// Any other code, kMapBadImage among them, gets the damaged-picture text.
const char* MapFailureReason(int result) {
  switch (result) {
    case kMapBadHeader: return "is not a map file (header)";
    case kMapBadData: return "is cut short, or its counts and sizes do not fit";
    case kMapNoMemory: return "does not fit in memory";
    default: return "a picture or a layer of it is damaged";
  }
}

}  // namespace

int TileMap::Load(std::string_view path, const GraphicsDevice* device) {
  return Load(path, LayoutOf(device));
}

int TileMap::Load(std::string_view path, PixelLayout layout) {
  // Map paths are made from names in the data files: never absolute, never "..".
  plat::FileFault fault = plat::FileFault::kCannotOpen;
  // A rejected name never reaches OpenFile, so fault keeps kCannotOpen and the error text is the
  // one for a file that cannot be opened.
  std::FILE* stream = plat::IsSafeDataName(path) ? plat::OpenFile(path, "rb", &fault) : nullptr;
  int result = kMapCannotOpen;
  if (stream != nullptr) {
    result = ReadHeader(stream);
    if (result == kMapOk) result = ReadBody(stream, layout);
    std::fclose(stream);
  }
  if (result != kMapOk) {
    NoteLoadError(path, result == kMapCannotOpen ? plat::DescribeFileFault(fault) : MapFailureReason(result));
    Free();
    // Nothing is left to count: a failed map holds no layers, images or grid.
    layerCount = 0;
    imageCount = 0;
    gridColumns = 0;
    gridRows = 0;
  }
  return result;
}

int TileMap::ReadHeader(std::FILE* stream) {
  uint8_t header[52];
  // All 52 bytes must be read before anything is compared. The magic is compared with its closing
  // zero byte, and bytes 48 and 49 hold the major and minor version.
  if (!sprites_io::ReadBytes(stream, header, sizeof header)) return kMapBadData;
  if (std::memcmp(header, kMapMagic, sizeof kMapMagic) != 0) return kMapBadHeader;
  if (header[48] != kMapMajor || header[49] != kMapMinor) return kMapBadHeader;
  return kMapOk;
}

int TileMap::ReadBody(std::FILE* stream, const GraphicsDevice* device) {
  return ReadBody(stream, LayoutOf(device));
}

int TileMap::ReadBody(std::FILE* stream, PixelLayout layout) {
  // Once the eight words are read, Reset frees again and sets tag to 0, so the earlier tag is lost
  // even if the body later fails.
  Free();
  uint32_t words[8];
  for (uint32_t& w : words) {
    int32_t value = 0;
    if (!sprites_io::ReadI32(stream, value)) return kMapBadData;
    // Words are signed in the stream but kept unsigned, so a negative value becomes 2^31 or more
    // and fails the range tests; a column count of -1, for example, becomes 4294967295.
    w = static_cast<uint32_t>(value);
  }
  Reset(0);
  const uint32_t fileLayers = words[0];
  const uint32_t fileMain = words[1];
  headerWord3 = words[2];
  headerWord4 = words[3];
  const uint32_t fileTileWidth = words[4];
  const uint32_t fileTileHeight = words[5];
  const uint32_t columns = words[6];
  const uint32_t rows = words[7];

  // The layer array has 20 slots and the main layer must be one of the layers.
  if (fileLayers > static_cast<uint32_t>(kMaxLayers) || fileMain >= fileLayers) return kMapBadData;
  // Only a map with a grid needs a tile size: its cells are found by dividing
  // world positions by it. A map without one may give 0 (see GetTileWidth).
  const auto maxInt = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
  if (fileTileWidth > maxInt || fileTileHeight > maxInt || columns > maxInt || rows > maxInt) return kMapBadData;
  if (columns != 0 && (fileTileWidth == 0 || fileTileHeight == 0)) return kMapBadData;
  // Reaching here means 1 to kMaxLayers layers: a count of 0 fails above, because no main index is
  // below 0.
  layerCount = static_cast<int32_t>(fileLayers);
  mainLayer = static_cast<int32_t>(fileMain);
  tileWidth = static_cast<int32_t>(fileTileWidth);
  tileHeight = static_cast<int32_t>(fileTileHeight);
  gridColumns = static_cast<int32_t>(columns);
  gridRows = static_cast<int32_t>(rows);

  int result = kMapOk;
  // The grid comes first in the stream, then the image table, then the layers, and the reads must
  // keep that order.
  if (gridColumns != 0) {
    result = ReadGrid(stream, gridColumns, gridRows);
    if (result != kMapOk) return result;
  }
  result = ReadImages(stream, layout);
  if (result != kMapOk) return result;
  result = ReadLayers(stream, layout);
  if (result != kMapOk) return result;
  // Runs only after every layer is read, since the limits come from the main layer's size.
  UpdateScrollLimits();
  return kMapOk;
}

int TileMap::ReadGrid(std::FILE* stream, int32_t columns, int32_t rows) {
  // Both are below 2^31, so the byte count fits 64 bits.
  const int64_t bytes = static_cast<int64_t>(columns) * rows * 2;
  // The size is checked against the rest of the stream before allocating, so a huge count in a
  // short file fails as bad data, not as out of memory.
  if (!sprites_io::CanHold(stream, bytes)) return kMapBadData;
  grid = static_cast<uint16_t*>(TrackedAlloc(static_cast<size_t>(bytes)));
  if (grid == nullptr) return kMapNoMemory;
  // On a failure the grid stays allocated until the next Free.
  if (!sprites_io::ReadBytes(stream, grid, static_cast<size_t>(bytes))) return kMapBadData;
  // With the row table, gridRowTable[r][c] is cell c of row r, which is how GetTileAttr reads it.
  gridRowTable = static_cast<uint16_t**>(TrackedAlloc(sizeof(uint16_t*) * static_cast<size_t>(rows)));
  if (gridRowTable == nullptr) return kMapNoMemory;
  for (int32_t r = 0; r < rows; ++r) gridRowTable[r] = grid + static_cast<int64_t>(r) * columns;
  return kMapOk;
}

int TileMap::ReadImages(std::FILE* stream, PixelLayout layout) {
  // Free keeps the count; the table it counted is gone.
  imageCount = 0;
  int32_t count = 0;
  if (!sprites_io::ReadI32(stream, count)) return kMapBadData;
  // No images: the table stays null and imageCount stays 0, so any placed object fails the check
  // in ReadLayers.
  if (count == 0) return kMapOk;
  // Each entry needs at least kMinImageEntryBytes (278) bytes, so with 1000 entries the stream
  // must still hold 278000 bytes before the array is made.
  if (count < 0 || !sprites_io::CanHold(stream, static_cast<int64_t>(count) * kMinImageEntryBytes)) {
    return kMapBadData;
  }
  images = new (std::nothrow) AniSprite[static_cast<size_t>(count)];
  if (images == nullptr) return kMapNoMemory;
  imageCount = count;
  for (int32_t i = 0; i < count; ++i) {
    images[i].Init(nullptr, nullptr, 1);
    if (images[i].ReadBody(stream, layout) != 0) return kMapBadImage;
  }
  return kMapOk;
}

int TileMap::ReadLayers(std::FILE* stream, PixelLayout layout) {
  // Slots are filled in order from 0; after a failure, later slots stay null and the earlier ones
  // are left for Load's Free.
  for (int32_t i = 0; i < layerCount; ++i) {
    layers[i] = new (std::nothrow) MapLayer();
    if (layers[i] == nullptr) {
      Free();
      return kMapBadImage;
    }
    const int result = layers[i]->Read(stream, layout);
    // A layer's own codes (0, 4 or 5, see MapLayer::Read) are passed up unchanged.
    if (result != 0) return result;
    // The main layer's size is the map's: an empty one leaves nothing to scroll over.
    if (i == mainLayer && (layers[i]->GetWidth() <= 0 || layers[i]->GetHeight() <= 0)) return kMapBadData;
    GameObject* objects = layers[i]->GetObjects();
    for (int32_t k = 0; k < layers[i]->GetObjectCount(); ++k) {
      const int32_t image = MapObjectImage(objects, k);
      // Every placed object shows a picture of the table.
      if (image < 0 || image >= imageCount || images == nullptr) return kMapBadData;
      AttachMapObjectImage(objects, k, images[image]);
    }
  }
  return kMapOk;
}

// Scrolling --------------------------------------------------------------------

const MapLayer* TileMap::MainLayer() const { return GetLayer(mainLayer); }

// Bounds the index by the slot count, not by layerCount; slots past the count are null, so callers
// get null either way.
MapLayer* TileMap::GetLayer(int32_t i) const {
  if (i < 0 || i >= kMaxLayers) return nullptr;
  return layers[i];
}

// maxScroll is the main layer's size minus the view, and it is negative when the view is larger. A
// non-auto layer gets the divisor that brings both to their ends together: with main 2000 wide,
// view 320 and layer 740, maxScrollX is 1680, maxX is 420 and stepX is 4, so map position 1680
// puts the layer at 420. A layer with maxX 0 keeps its step.
void TileMap::UpdateScrollLimits() {
  const MapLayer* main = MainLayer();
  maxScrollX = (main != nullptr ? main->GetWidth() : 0) - viewWidth;
  maxScrollY = (main != nullptr ? main->GetHeight() : 0) - viewHeight;
  for (MapLayer* layer : layers) {
    if (layer == nullptr) continue;
    layer->maxX = layer->GetWidth() - viewWidth;
    layer->maxY = layer->GetHeight() - viewHeight;
    if (layer->autoX == 0 && layer->maxX != 0) layer->stepX = maxScrollX / layer->maxX;
    if (layer->autoY == 0 && layer->maxY != 0) layer->stepY = maxScrollY / layer->maxY;
  }
  // Reapplies the current position, clamped to the new limits, so every following layer is placed
  // again.
  SetScroll(ClampScroll(scrollX, maxScrollX), ClampScroll(scrollY, maxScrollY));
}

// x and y are stored unclamped. Each layer that does not wrap clamps its own result against its
// maxX or maxY, and wrapping layers keep their position.
void TileMap::SetScroll(int32_t x, int32_t y) {
  scrollX = x;
  scrollY = y;
  for (MapLayer* layer : layers) {
    if (layer == nullptr) continue;
    if (layer->wrapX == 0) layer->FollowScrollX(x);
    if (layer->wrapY == 0) layer->FollowScrollY(y);
  }
}

void TileMap::ScrollByX(int32_t dx) {
  // True only when the view is at least as wide as the main layer.
  const bool still = scrollX <= 0 && scrollX >= maxScrollX;
  // The sum is taken in 64 bits before clamping, so a large dx cannot overflow.
  scrollX = ClampScroll(static_cast<int64_t>(scrollX) + dx, maxScrollX);
  for (MapLayer* layer : layers) {
    if (layer == nullptr) continue;
    // Auto-scrolling layers move by their own step, whatever dx is. A wrapping layer goes through
    // WrapAddX only while the map cannot scroll on this axis; otherwise it follows the new
    // position by division like the rest.
    if (layer->autoX != 0) {
      layer->AutoScrollX();
    } else if (layer->wrapX != 0 && still) {
      layer->WrapAddX(scrollX);
    } else {
      layer->FollowScrollX(scrollX);
    }
  }
}

void TileMap::ScrollByY(int32_t dy) {
  // The same choice as in ScrollByX, on the vertical axis.
  const bool still = scrollY <= 0 && scrollY >= maxScrollY;
  scrollY = ClampScroll(static_cast<int64_t>(scrollY) + dy, maxScrollY);
  for (MapLayer* layer : layers) {
    if (layer == nullptr) continue;
    if (layer->autoY != 0) {
      layer->AutoScrollY();
    } else if (layer->wrapY != 0 && still) {
      layer->WrapAddY(scrollY);
    } else {
      layer->FollowScrollY(scrollY);
    }
  }
}

// Drawing ----------------------------------------------------------------------

void TileMap::DrawLayerTransparent(int32_t layer, uint16_t* destination, int32_t pitch,
                                   const int32_t* hidden) const {
  // hidden becomes the span pointer; a null one hides nothing.
  if (const MapLayer* l = GetLayer(layer)) l->DrawTransparent(destination, viewWidth, viewHeight, pitch, {hidden});
}

// A filled draw takes no hidden columns, so it writes every column it reaches.
void TileMap::DrawLayerFilled(int32_t layer, uint16_t* destination, int32_t pitch) const {
  if (const MapLayer* l = GetLayer(layer)) l->DrawFilled(destination, viewWidth, viewHeight, pitch);
}

void TileMap::DrawLayer(int32_t layer, uint16_t* destination, int32_t pitch, const int32_t* hidden) const {
  if (const MapLayer* l = GetLayer(layer)) l->DrawOpaque(destination, viewWidth, viewHeight, pitch, {hidden});
}

// hidden holds last blocks of 2 * viewHeight ints. For each view row, block k ends up with one
// span joining what layers k + 1 to last cover, which is the span to pass when drawing layer k.
// With last 3 and viewHeight 240, the caller passes 1440 ints, and block 0 joins layers 1, 2 and
// 3.
void TileMap::FindHiddenColumns(int32_t last, int32_t* hidden) const {
  // Nothing is written when last is 0 or below, or when the view has no rows.
  if (hidden == nullptr || last <= 0 || viewHeight <= 0) return;
  const size_t rowPairs = 2 * static_cast<size_t>(viewHeight);
  // From the top down: what layer L leaves out is what layer L + 1 leaves
  // out and what layer L + 1 itself covers.
  for (int32_t layer = last; layer >= 1; --layer) {
    int32_t* below = hidden + rowPairs * static_cast<size_t>(layer - 1);
    if (layer == last) {
      std::fill(below, below + rowPairs, 0);
    } else {
      std::copy(below + rowPairs, below + 2 * rowPairs, below);
    }
    // Slots from layerCount up add no cover, but their block still copies the one above.
    if (layer < layerCount) {
      if (const MapLayer* l = GetLayer(layer)) l->WidenCover(viewWidth, viewHeight, below);
    }
  }
}

// Queries ----------------------------------------------------------------------

uint16_t TileMap::GetTileAttr(int32_t column, int32_t row) const {
  // A map without a grid, or a cell outside it, reads as attribute 0.
  if (grid == nullptr || gridRowTable == nullptr) return 0;
  if (column < 0 || row < 0 || column >= gridColumns || row >= gridRows) return 0;
  return gridRowTable[row][column];
}

int32_t TileMap::GetMainLayerHeight() const {
  const MapLayer* main = MainLayer();
  return main != nullptr ? main->GetHeight() : 0;
}

// Always returns 1; without a main layer both sizes are 0.
int TileMap::GetMainLayerSize(int32_t* width, int32_t* height) const {
  const MapLayer* main = MainLayer();
  if (width != nullptr) *width = main != nullptr ? main->GetWidth() : 0;
  if (height != nullptr) *height = main != nullptr ? main->GetHeight() : 0;
  return 1;
}

// Always returns 1; a null extent is left alone.
int TileMap::GetMainLayerExtent(MapExtent* extent) const {
  if (extent != nullptr) GetMainLayerSize(&extent->width, &extent->height);
  return 1;
}

AniSprite* TileMap::GetImage(int32_t i) const {
  // Null for an index outside the table or when the map has no images.
  if (images == nullptr || i < 0 || i >= imageCount) return nullptr;
  return &images[i];
}
