/*
 * Fades a full-screen colour in or out by moving `alpha` at a signed rate, `delta`, and handing it
 * to a blend pass on the same object. The Begin methods set the rate and enable the component;
 * Update moves alpha, and LateUpdate copies colour and alpha to the material. Enabling and
 * disabling the component switches the pass with it.
 */
#include "game/presentation/screen_color_transition.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace tf {

TF_REGISTER_COMPONENT(ScreenColorTransition) {
  type.Field("color", &ScreenColorTransition::color)
      .Field("fadeIn", &ScreenColorTransition::fadeIn)
      .Field("duration", &ScreenColorTransition::duration)
      .Op("BeginFadeIn", static_cast<void (ScreenColorTransition::*)()>(&ScreenColorTransition::BeginFadeIn))
      .Op("BeginFadeInOver", static_cast<void (ScreenColorTransition::*)(float)>(&ScreenColorTransition::BeginFadeIn))
      .Op("BeginFadeOut", static_cast<void (ScreenColorTransition::*)()>(&ScreenColorTransition::BeginFadeOut))
      .Op("BeginFadeOutOver", static_cast<void (ScreenColorTransition::*)(float)>(&ScreenColorTransition::BeginFadeOut));
}

namespace {
// Alpha per second over the full range: 0.5 s gives 2.
float PerSecond(float seconds) { return seconds > 0.f ? 1.f / seconds : 1e6f; }  // 0 s: at once
}  // namespace

void ScreenColorTransition::Awake() {
  if (Shader::Find(Shader::SCREEN_COLOR_TRANSITION)) material = std::make_shared<Material>(Shader::SCREEN_COLOR_TRANSITION);
  if (material && fadeIn) {
    delta = -PerSecond(duration);
    alpha = 1.f;
    LateUpdate();  // covered from the first picture on
    return;  // stays enabled: the scene starts covered and fades in
  }
  if (material) alpha = 0.f;
  // Idle until a Begin method enables it; also the outcome when the shader isn't found.
  SetEnabled(false);
}

// Adds the pass on first use and hands it the current material each time.
ScreenBlendPass* ScreenColorTransition::Pass() {
  ScreenBlendPass* pass = GetObject().GetComponent<ScreenBlendPass>();
  if (!pass) pass = &GetObject().AddComponent<ScreenBlendPass>();
  pass->material = material;
  return pass;
}

void ScreenColorTransition::OnEnable() {
  if (material) Pass()->SetEnabled(true);
}

void ScreenColorTransition::OnDisable() {
  if (ScreenBlendPass* pass = GetObject().GetComponent<ScreenBlendPass>()) pass->SetEnabled(false);
}

// Alpha isn't reset, so a fade reversed midway carries on from there: at alpha 0.4, a one-second
// fade-in takes 0.4 s.
void ScreenColorTransition::BeginFadeIn(float time) {
  delta = -PerSecond(time);
  SetEnabled(true);
}

void ScreenColorTransition::BeginFadeIn(float time, Color c) {
  color = c;
  BeginFadeIn(time);
}

void ScreenColorTransition::BeginFadeOut(float time) {
  delta = PerSecond(time);
  SetEnabled(true);
}

void ScreenColorTransition::BeginFadeOut(float time, Color c) {
  color = c;
  BeginFadeOut(time);
}

void ScreenColorTransition::Update() {
  alpha = std::clamp(alpha + delta * GetWorld().GetTime().deltaTime, 0.f, 1.f);
  // The exact comparison works because the clamp returns precisely 0 at the lower limit.
  if (alpha == 0.f) SetEnabled(false);  // a fade-out ends at 1 and keeps the screen covered
}

// Before the frame is drawn: the pass blends what the camera rendered.
void ScreenColorTransition::LateUpdate() {
  if (!material) return;
  material->SetColor(color);
  material->SetFloat("_Alpha", alpha);
}

}  // namespace tf
