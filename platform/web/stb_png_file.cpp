// Pictures in the browser build through the stb headers (libstb-dev) instead of libpng.
#include "platform/image/png_file.h"

#include <fmt/format.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstring>

namespace tf::platform {

bool WritePng(const std::string& path, const RgbaImage& image, std::string& error) {
  // stb gets only a bare pointer and the dimensions, so the buffer must match them exactly: a 3x2
  // picture needs 24 bytes.
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
    error = fmt::format("{}: no picture to write ({}x{})", path, image.width, image.height);
    return false;
  }
  // The last argument is the bytes from one row to the next; rows are packed, so a width of 3
  // gives 12.
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    error = fmt::format("{}: cannot write the picture", path);
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, RgbaImage& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 has stb expand grey, palette or RGB files to RGBA. On failure `out` keeps its old
  // contents.
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    error = fmt::format("{}: not a readable PNG picture: {}", path, stbi_failure_reason());
    return false;
  }
  out.width = w;
  out.height = h;
  // Copied out first, since stb owns `pixels` until the free below.
  out.pixels.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace tf::platform
