#pragma once
// The tap hint beside an imitator: it fades out, once, the first time the imitator imitates.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/type_registry.h"

namespace tf {

class Image;
class ImitatorMovement;
class Text;

class ImitatorTapTutorial : public Component {
  TF_COMPONENT(ImitatorTapTutorial)
 public:
  static constexpr float kFadeDuration = 1.0f;

  Handle<Object> tapCanvasObject;
  Handle<Image> tapIcon;
  Handle<Text> tapText;
  Handle<ImitatorMovement> _imitatorMovement;
  bool _done = false;

  void Update() override;

 private:
  void FadeOut();
};

}  // namespace tf
