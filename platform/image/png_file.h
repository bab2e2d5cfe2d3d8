#pragma once
// PNG pictures: screenshots out, sprites in.
#include <optional>
#include <string>

#include "platform/gl/render_target.h"

namespace tf::platform {

// False with the reason in `error` (naming the file) when the picture cannot be written. A
// symbolic link at `path` is never followed and anything but a plain file is never replaced.
bool WritePng(const std::string& path, const RgbaImage& image, std::string& error);
// Writes "<stem>-<n>.png" for the first n from 1 that names nothing yet, never replacing a file
// or following a link; returns the name used, or nothing with the reason in `error`.
std::optional<std::string> WritePngUnderFreeName(const std::string& stem, const RgbaImage& image, std::string& error);
// Any PNG, converted to 8-bit RGBA rows from the top.
bool ReadPng(const std::string& path, RgbaImage& out, std::string& error);

}  // namespace tf::platform
