/*
 * Serializes a MapSpec with a LeWriter: the header, the optional tile grid, the embedded image
 * containers, then each layer. Counts and sizes come from the data unless an override is set,
 * which lets a count disagree with what follows. Run-length layers are encoded through the sprite
 * run-length encoder unless ready-made bytes are given.
 */
#include "datafiles/map_writer.h"

#include <algorithm>

#include "datafiles/spr_writer.h"

namespace {
// count little-endian u16 values: those of values, then 0 for the rest.
void WriteU16Array(LeWriter& out, const std::vector<uint16_t>& values, size_t count) {
  // The buffer is zero-filled first, so cells past the end of values stay 0.
  std::vector<uint8_t> bytes(count * 2, 0);
  const size_t given = std::min(count, values.size());
  for (size_t i = 0; i < given; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(values[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(values[i] >> 8);
  }
  out.WriteBytes(bytes.data(), bytes.size());
}
}  // namespace

std::vector<uint8_t> EncodeLayerRunLength(int32_t width, int32_t height,
                                          const std::vector<uint16_t>& pixels) {
  SprPicture picture;
  picture.width = width;
  picture.height = height;
  picture.runLength = true;
  picture.pixels = pixels;
  // The pixels are padded or cut to width x height, with negative sizes counted as 0, so the
  // encoder sees one value per pixel.
  picture.pixels.resize(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), 0);
  return EncodeRunLength(picture);
}

void WriteMapLayer(LeWriter& out, const MapLayerSpec& layer) {
  std::vector<uint8_t> rle;
  if (layer.runLength) {
    // Given rleData is used as is; otherwise the image is encoded from the pixels. It is built
    // here because its size goes into the header ahead of it.
    rle = layer.rleData.empty() ? EncodeLayerRunLength(layer.width, layer.height, layer.pixels) : layer.rleData;
  }
  out.WriteI32(layer.width);
  out.WriteU32(layer.heightOverride.value_or(static_cast<uint32_t>(layer.height)));
  out.WriteU32(layer.rleSizeOverride.value_or(static_cast<uint32_t>(rle.size())));
  // A zero-width layer stops after the three size words, even when objects or pixels are set.
  if (layer.width == 0) return;
  out.WriteU32(layer.wrapX);
  out.WriteU32(layer.wrapY);
  out.WriteU32(layer.autoX);
  out.WriteU32(layer.autoY);
  out.WriteI32(layer.stepX);
  out.WriteI32(layer.stepY);
  out.WriteI32(layer.objectCountOverride.value_or(static_cast<int32_t>(layer.objects.size())));
  for (const MapObjectSpec& o : layer.objects) {
    out.WriteU32(o.recordSize);
    out.WriteU32(o.recordSize);
    out.WriteI32(o.kind);
    out.WriteI32(o.subKind);
    out.WriteI32(o.active);
    out.WriteI32(0);
    out.WriteI32(o.x);
    out.WriteI32(o.y);
    out.WriteI32(o.animation);
    out.WriteI32(o.mirror);
  }
  if (layer.runLength) {
    out.WriteBytes(rle.data(), rle.size());
    return;
  }
  // Plain pixels go out as width x height u16 values, zero-padded or cut. For example, a 3 x 2
  // layer writes 12 bytes.
  const size_t count = static_cast<size_t>(std::max(layer.width, 0)) * static_cast<size_t>(std::max(layer.height, 0));
  WriteU16Array(out, layer.pixels, count);
}

void WriteMapFile(LeWriter& out, const MapSpec& map) {
  out.WriteFixedString("Game Map File", 48);
  out.WriteU8(map.major);
  out.WriteU8(map.minor);
  out.WriteZeros(2);
  out.WriteU32(map.layerCountOverride.value_or(static_cast<uint32_t>(map.layers.size())));
  out.WriteU32(map.mainLayer);
  out.WriteU32(map.headerWord3);
  out.WriteU32(map.headerWord4);
  out.WriteU32(map.tileWidth);
  out.WriteU32(map.tileHeight);
  out.WriteU32(map.columns);
  out.WriteU32(map.rows);
  if (map.columns != 0) {
    const uint64_t cells = static_cast<uint64_t>(map.columns) * map.rows;
    // A grid larger than the values given and than 65536 cells is written
    // short: the file then ends inside it.
    const uint64_t written = std::min<uint64_t>(cells, std::max<uint64_t>(map.grid.size(), 65536));
    // For example, 300 x 300 = 90000 cells with 10 values given: min(90000, max(10, 65536)) writes
    // 65536 cells.
    WriteU16Array(out, map.grid, static_cast<size_t>(written));
  }
  out.WriteU32(map.imageCountOverride.value_or(static_cast<uint32_t>(map.images.size())));
  // Each image is written as a container body from the id on, without the 52-byte header.
  for (const SwaFile& image : map.images) WriteAniSpriteBody(out, image);
  for (const MapLayerSpec& layer : map.layers) WriteMapLayer(out, layer);
}

std::vector<uint8_t> MapFileBytes(const MapSpec& map) {
  LeWriter out;
  WriteMapFile(out, map);
  return out.Bytes();
}

bool SaveMapFile(std::string_view gamePath, const MapSpec& map) {
  LeWriter out;
  WriteMapFile(out, map);
  return out.SaveToFile(gamePath);
}
