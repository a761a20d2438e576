/*
 * Encodes packed 8-bit RGB pixels to PNG bytes in memory through libpng, with a write callback
 * that appends to the caller's vector. Writing a file encodes first, then saves under a temporary
 * name that is renamed over the target.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>

namespace plat {
namespace {

// libpng calls this for each piece of encoded output; the io pointer is the vector handed to
// png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

}  // namespace

bool EncodePngRgb(const uint8_t* rgb, int32_t width, int32_t height, std::vector<uint8_t>& out) {
  out.clear();
  if (rgb == nullptr || width <= 0 || height <= 0) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng jumps back here on any error after this point; the partial output is cleared so that a
  // false return leaves out empty.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < height; ++y) {
    // Rows are packed at 3 bytes per pixel, so with width 640, row y starts at byte y * 1920.
    png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * width * 3));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WritePngRgb(const std::string& path, const uint8_t* rgb, int32_t width, int32_t height) {
  std::vector<uint8_t> bytes;
  if (!EncodePngRgb(rgb, width, height, bytes)) return false;
  // A failed write, close or rename removes the temporary file and leaves any file already at path
  // as it was.
  const std::string temp = path + ".tmp";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace plat
