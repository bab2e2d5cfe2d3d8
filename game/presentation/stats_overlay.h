#pragma once
// The text of the development statistics overlay (shown by UtilManager): the frame time with
// the frames per second, averaged over half a second; the draw calls and meshes of the latest
// drawn frame, as the front end reports them; and the objects of the world. It is rewritten
// twice a second into a text whose room is reserved once, so showing it allocates nothing.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/ui/text.h"

namespace tf {

class StatsOverlay : public Component {
  TF_COMPONENT(StatsOverlay)
 public:
  static constexpr float REFRESH_SECONDS = 0.5f;
  // The label written; the text on the same object when not set.
  Handle<Text> label;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // The overlay's text for these figures, into `out` (whose room is kept).
  static void Describe(float frameMilliseconds, int drawCalls, size_t meshes, size_t objects, std::string& out);

 private:
  void Refresh();
  float _elapsed = 0.f;
  int _frames = 0;
  bool _written = false;
};

}  // namespace tf
