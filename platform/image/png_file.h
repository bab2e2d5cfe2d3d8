#pragma once
// PNG pictures: screenshots out, sprites in.
#include <string>

#include "platform/gl/render_target.h"

namespace tf::platform {

// False with the reason in `error` (naming the file) when the picture cannot be written.
bool WritePng(const std::string& path, const RgbaImage& image, std::string& error);
// Any PNG, converted to 8-bit RGBA rows from the top.
bool ReadPng(const std::string& path, RgbaImage& out, std::string& error);

}  // namespace tf::platform
