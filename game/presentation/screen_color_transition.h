#pragma once
// Fades the camera's picture to or from a plain colour through a full-screen blend pass: at
// alpha 0 the scene shows unchanged, at 1 only `color`. With fadeIn the scene starts covered
// and uncovers itself over `duration` seconds; a fade-out ends covered and stays so.
#include <memory>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/render/screen_blend.h"

namespace tf {

class ScreenColorTransition : public Component {
  TF_COMPONENT(ScreenColorTransition)
 public:
  Color color{0.f, 0.f, 0.f, 1.f};
  bool fadeIn = false;
  float duration = 1.f;
  std::shared_ptr<Material> material;
  float alpha = 0.f;
  float delta = 0.f;  // per second: negative while fading in, positive while fading out

  void BeginFadeIn() { BeginFadeIn(duration); }
  void BeginFadeIn(float time);
  void BeginFadeIn(float time, Color c);
  void BeginFadeOut() { BeginFadeOut(duration); }
  void BeginFadeOut(float time);
  void BeginFadeOut(float time, Color c);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  ScreenBlendPass* Pass();
};

}  // namespace tf
