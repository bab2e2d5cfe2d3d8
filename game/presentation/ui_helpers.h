#pragma once
// Small components that menu and level content bind to clicks, tween ends and animation
// events: buttons made usable, objects and images switched, a web page opened, particle
// effects ended, a statistics overlay for development builds, a version label, log lines.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/keys.h"
#include "engine/data/type_registry.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace tf {

class ButtonMakeInteractable : public Component {
  TF_COMPONENT(ButtonMakeInteractable)
 public:
  void MakeInteractable();
  void MakeNotInteractable();
  void Awake() override;

 private:
  Handle<Button> _button;
};

class EnableDisableObject : public Component {
  TF_COMPONENT(EnableDisableObject)
 public:
  void Activate();
  void Deactivate();
  void ImageActivate();
  void ImageDeactivate();
};

// Opens a web page in the system's browser; see platform_url.h for who opens it.
class OpenUrl : public Component {
  TF_COMPONENT(OpenUrl)
 public:
  std::string urlToOpen;
  void OpenUrlMethod();
  // Only plain web addresses are handed on: "http://" or "https://", no spaces or controls.
  static bool IsWebAddress(const std::string& url);
};

class ParticleControlBase : public Component {
  TF_COMPONENT(ParticleControlBase)
 public:
  virtual void Action() {}
};

// Stretches the particle trails away over 3 s.
class ParticleControlLength : public ParticleControlBase {
  TF_COMPONENT(ParticleControlLength)
 public:
  static constexpr float STRETCHED_LENGTH = -1000.f;
  static constexpr float STRETCH_SECONDS = 3.f;
  bool _hasMultipleSystems = false;
  void Action() override;
  void Start() override;

 private:
  std::vector<Handle<ParticleSystem>> _particleSystems;
  Handle<ParticleSystemRenderer> _particleSystemRenderer;
};

// Ends an effect quickly: ten times the emission, the simulation halfway to 0.6, and (when
// stoppable) no more emission.
class ParticlesStop : public Component {
  TF_COMPONENT(ParticlesStop)
 public:
  bool stoppable = true;
  void Stop();
  void Start() override;

 private:
  Handle<ParticleSystem> particleSystem;
};

// In development builds F3 switches the statistics overlay on and off (statsOn follows it).
class UtilManager : public Component {
  TF_COMPONENT(UtilManager)
 public:
  static constexpr Key STATS_KEY = Key::F3;
  Handle<Object> statsOverlay;
  bool statsOn = false;

  static void EnableObjectElement(Object* object);
  static void DisableObjectElement(Object* object);
  void DisableElement(Object* object);
  void PrintUtil(const std::string& text);
  static void TurnOnObjectInHierarchy(Object* object, bool isDevBuild);
  // True in development builds (not NDEBUG).
  static bool IsDevBuild();
  // Development builds only: statsOn flips, and the overlay is shown or hidden with it.
  void ToggleStats();

  void Start() override;
  void Update() override;

 private:
  bool _statsKeyDown = false;
};

class VersionText : public Component {
  TF_COMPONENT(VersionText)
 public:
  Handle<Text> _versionTextComponent;
  std::string _version;
};

class DebugHelper {
 public:
  static void PrintText(const std::string& text);
  // Composite formatting: "{0}", "{1}", ... stand for the arguments by position; "{{" and "}}"
  // are braces; a number past the arguments is left as written.
  static void DebugText(const std::string& format, const std::vector<std::string>& args);
  static std::string Format(const std::string& format, const std::vector<std::string>& args);
};

}  // namespace tf
