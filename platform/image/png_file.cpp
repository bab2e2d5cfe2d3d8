/*
 * Writes and reads PNG files through libpng's simplified API. Both writers check the picture, open
 * the file with OpenPictureFile and hand it to WriteTo, which closes it; they differ in whether a
 * plain file already at the name is overwritten or passed over. The reason for a failed open
 * travels in errno, so it must be read before another call can change it.
 */
#include "platform/image/png_file.h"

#include <png.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

namespace tf::platform {

namespace {
constexpr int kMaxFreeNameTries = 100000;

enum class Open { Replace, NewOnly };

// Opens the file for the picture without following a link at its name, and without blocking on
// or writing into anything that is not a plain file. errno tells why not.
std::FILE* OpenPictureFile(const std::string& path, Open how) {
  // O_NONBLOCK makes a pipe without a reader fail at once instead of waiting for one. O_TRUNC is
  // left out because the file may be emptied only after fstat has shown it to be a plain one.
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (how == Open::NewOnly ? O_EXCL : 0);
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) return nullptr;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    // CannotOpen words this code as something other than a file being there.
    errno = EINVAL;
    return nullptr;
  }
  if (::ftruncate(fd, 0) != 0) {
    // close may set errno itself, so the reason ftruncate gave is kept across it.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) ::close(fd);
  return file;
}

bool IsPicture(const RgbaImage& image) {
  // A 2x3 picture needs exactly 24 bytes. The exact match matters because libpng is given no
  // buffer length and reads as far as width and height say.
  return image.width > 0 && image.height > 0 && image.pixels.size() == size_t(image.width) * size_t(image.height) * 4;
}

bool WriteTo(std::FILE* file, const std::string& path, const RgbaImage& image, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  const bool written = png_image_write_to_stdio(&png, file, 0, image.pixels.data(), 0, nullptr) != 0;
  if (!written) error = fmt::format("{}: cannot write the picture: {}", path, png.message);
  png_image_free(&png);
  // fclose writes out what is still buffered, so a full disk may show only here. It runs even
  // after a failed write, whose message is then kept.
  if (std::fclose(file) != 0 && written) {
    error = fmt::format("{}: cannot write the picture: {}", path, std::strerror(errno));
    return false;
  }
  return written;
}

std::string CannotOpen(const std::string& path) {
  const int e = errno;
  if (e == ELOOP) return fmt::format("{}: cannot write the picture: a symbolic link is there", path);
  if (e == EINVAL) return fmt::format("{}: cannot write the picture: something other than a file is there", path);
  return fmt::format("{}: cannot write the picture: {}", path, std::strerror(e));
}
}  // namespace

bool WritePng(const std::string& path, const RgbaImage& image, std::string& error) {
  if (!IsPicture(image)) {
    error = fmt::format("{}: no picture to write ({}x{})", path, image.width, image.height);
    return false;
  }
  std::FILE* file = OpenPictureFile(path, Open::Replace);
  if (!file) {
    error = CannotOpen(path);
    return false;
  }
  return WriteTo(file, path, image, error);
}

std::optional<std::string> WritePngUnderFreeName(const std::string& stem, const RgbaImage& image, std::string& error) {
  if (!IsPicture(image)) {
    error = fmt::format("{}: no picture to write ({}x{})", stem, image.width, image.height);
    return std::nullopt;
  }
  for (int n = 1; n <= kMaxFreeNameTries; ++n) {
    const std::string path = fmt::format("{}-{}.png", stem, n);
    std::FILE* file = OpenPictureFile(path, Open::NewOnly);
    // O_EXCL makes the test and the creation one step, so two programs cannot take the same name.
    // With shot-1.png and shot-3.png present, the second try creates shot-2.png.
    if (!file && errno == EEXIST) continue;
    if (!file) {
      error = CannotOpen(path);
      return std::nullopt;
    }
    if (!WriteTo(file, path, image, error)) return std::nullopt;
    return path;
  }
  error = fmt::format("{}-N.png: no free name up to {}", stem, kMaxFreeNameTries);
  return std::nullopt;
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
  // Only the header has been read so far, so the limit holds before memory is taken: at most 8192
  // * 8192 * 4 bytes, or 256 MiB.
  if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
    error = fmt::format("{}: a picture of {}x{} is too large (at most {} a side)", path, png.width, png.height, kMaxSide);
    png_image_free(&png);
    return false;
  }
  // Asks libpng to convert from the file's own format. It must come before PNG_IMAGE_SIZE, which
  // counts bytes by this format.
  png.format = PNG_FORMAT_RGBA;
  out.width = int(png.width);
  out.height = int(png.height);
  out.pixels.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr)) {
    error = fmt::format("{}: the picture is damaged: {}", path, png.message);
    png_image_free(&png);
    // The rows may be partly filled by now, so the caller gets an empty picture instead.
    out = RgbaImage{};
    return false;
  }
  return true;
}

}  // namespace tf::platform
