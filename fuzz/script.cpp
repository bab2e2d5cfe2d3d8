// The script language: any text is parsed, and a script that parses is played against a small
// scene, with its waits kept short so that one input stays quick.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/content_source.h"
#include "engine/data/scene_loader.h"
#include "engine/data/script.h"

namespace {
constexpr const char* kScene = R"({"objects": [
  {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 8, 6], "rotation": [40, 135, 0]},
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6}]},
  {"id": "box", "transform": {"position": [0, 0, 0]}, "components": [{"type": "BoxCollider"}]}]})";

// Frames a line asks for, roughly; a script asking for many is only parsed.
double FramesOf(const tf::ScriptLine& line) {
  if (line.args.empty()) return 0;
  const auto n = tf::ScriptNumber(line.args.back());
  if (!n) return 0;
  if (line.command == "frames") return *n;
  if (line.command == "wait" || line.command == "longswipe") return *n * 60.0;
  return 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    tf::Log::ClearSinks();
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<tf::ScriptLine> lines;
  std::string error;
  if (!tf::ParseScript(text, "fuzz.txt", lines, error)) return 0;
  double frames = 0;
  for (const auto& line : lines) frames += FramesOf(line) > 0 ? FramesOf(line) : 1;
  if (!(frames < 600)) return 0;
  tf::World world;
  tf::MemoryContent source;
  tf::ContentErrors errors;
  if (!tf::LoadSceneAdditive(world, kScene, "scenes/Fuzz.json", source, errors)) return 0;
  tf::ScriptRunner(world).Run(text, "fuzz.txt", error);
  return 0;
}
