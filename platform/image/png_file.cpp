#include "platform/image/png_file.h"

#include <png.h>

#include <cstring>

#include <fmt/format.h>

namespace tf::platform {

bool WritePng(const std::string& path, const RgbaImage& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
    error = fmt::format("{}: no picture to write ({}x{})", path, image.width, image.height);
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    error = fmt::format("{}: cannot write the picture: {}", path, png.message);
    png_image_free(&png);
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, RgbaImage& out, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    error = fmt::format("{}: not a readable PNG: {}", path, png.message);
    return false;
  }
  constexpr png_uint_32 kMaxSide = 8192;  // a sprite larger than this is a mistake, not a sprite
  if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
    error = fmt::format("{}: a picture of {}x{} is too large (at most {} a side)", path, png.width, png.height, kMaxSide);
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  out.width = int(png.width);
  out.height = int(png.height);
  out.pixels.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr)) {
    error = fmt::format("{}: the picture is damaged: {}", path, png.message);
    png_image_free(&png);
    out = RgbaImage{};
    return false;
  }
  return true;
}

}  // namespace tf::platform
