#pragma once
// Materials for full-screen passes, and the one pass the front end knows: ScreenBlendPass, on a
// camera's object, blends its material's colour over the camera's picture by the material's
// "_Alpha" (0 shows the picture unchanged, 1 plain colour) after the scene is drawn and before
// the canvases.
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/type_registry.h"

namespace tf {

struct Material {
  std::string shader;
  Color color{1.f, 1.f, 1.f, 1.f};
  std::map<std::string, float> floats;

  explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}
  void SetColor(Color c) { color = c; }
  void SetFloat(const std::string& name, float value) { floats[name] = value; }
  float GetFloat(const std::string& name) const {
    const auto it = floats.find(name);
    return it == floats.end() ? 0.f : it->second;
  }
};

// The shaders full-screen passes can use, by name.
class Shader {
 public:
  static constexpr const char* SCREEN_COLOR_TRANSITION = "Hidden/ScreenColorTransition";
  static bool Find(const std::string& name) { return name == SCREEN_COLOR_TRANSITION; }
};

class ScreenBlendPass : public Component {
  TF_COMPONENT(ScreenBlendPass)
 public:
  std::shared_ptr<Material> material;
  // The colour as drawn: the material's colour with "_Alpha" as its opacity (0 when none).
  Color Blend() const;
};

}  // namespace tf
