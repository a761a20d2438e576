// Writer of map files ("Game Map File": .map, and the story stills .ssi).
//
// Layout (little-endian): 48-byte magic "Game Map File" ending in a 0 byte,
// version bytes 0, 4, two unused bytes; u32 layer count, main layer, two
// unused words, tile width, tile height, grid columns, grid rows; the grid
// (columns x rows u16, only when columns is not 0); u32 image count and the
// image entries (container bodies from the id on); then per layer: u32 width,
// height, run-length size (the record ends when width is 0), u32 wrap x, wrap
// y, auto x, auto y, int32 step x, step y, object count, the 40-byte object
// records, then the pixels (a run-length image, or height rows of width 5-6-5
// pixels).
//
// Every field can be set to a value that does not fit, for tests of the loader.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "datafiles/le_writer.h"
#include "datafiles/swa_writer.h"

struct MapObjectSpec {
  int32_t kind = 0;
  int32_t subKind = 0;  // index into the image table
  int32_t active = 1;
  int32_t x = 0;
  int32_t y = 0;
  int32_t animation = 0;
  int32_t mirror = 0;
  uint32_t recordSize = 40;  // both size fields
};

struct MapLayerSpec {
  int32_t width = 0;  // 0: an empty layer (the record is the three size words)
  int32_t height = 0;
  bool runLength = false;
  std::vector<uint16_t> pixels;  // width x height, 5-6-5; run-length: 0 is transparent
  std::vector<uint8_t> rleData;  // run-length only, optional: the image as is
  std::optional<uint32_t> rleSizeOverride;  // the size word written instead of the data's size
  std::optional<uint32_t> heightOverride;   // the height word written instead of height
  uint32_t wrapX = 0;
  uint32_t wrapY = 0;
  uint32_t autoX = 0;
  uint32_t autoY = 0;
  int32_t stepX = 1;
  int32_t stepY = 1;
  std::vector<MapObjectSpec> objects;
  std::optional<int32_t> objectCountOverride;
};

struct MapSpec {
  uint8_t major = 0;
  uint8_t minor = 4;
  uint32_t mainLayer = 0;
  uint32_t headerWord3 = 0;
  uint32_t headerWord4 = 0;
  uint32_t tileWidth = 1;
  uint32_t tileHeight = 1;
  uint32_t columns = 0;
  uint32_t rows = 0;
  std::vector<uint16_t> grid;  // columns x rows, padded with 0 or cut
  std::vector<SwaFile> images;
  std::vector<MapLayerSpec> layers;
  std::optional<uint32_t> layerCountOverride;
  std::optional<uint32_t> imageCountOverride;
};

// The run-length image of a layer's pixels (0 transparent).
std::vector<uint8_t> EncodeLayerRunLength(int32_t width, int32_t height, const std::vector<uint16_t>& pixels);

void WriteMapLayer(LeWriter& out, const MapLayerSpec& layer);
void WriteMapFile(LeWriter& out, const MapSpec& map);
std::vector<uint8_t> MapFileBytes(const MapSpec& map);
// Writes a whole map file to a game path. False when it cannot be written.
bool SaveMapFile(std::string_view gamePath, const MapSpec& map);
