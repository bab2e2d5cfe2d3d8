/*
 * Registers small components whose operations content can call by name, and implements them. Most
 * look up a component on their own object and do nothing when it is absent. The particle
 * components find their targets in Start, so their actions have an effect only after it has run.
 * UtilManager shows and hides the overlay object through static helpers that accept null, and
 * DebugHelper sends plain or formatted text to the log.
 */
#include "game/presentation/ui_helpers.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/url_opener.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"

namespace tf {

TF_REGISTER_COMPONENT(ButtonMakeInteractable) {
  type.Op("MakeInteractable", &ButtonMakeInteractable::MakeInteractable)
      .Op("MakeNotInteractable", &ButtonMakeInteractable::MakeNotInteractable);
}
TF_REGISTER_COMPONENT(EnableDisableObject) {
  type.Op("Activate", &EnableDisableObject::Activate)
      .Op("Deactivate", &EnableDisableObject::Deactivate)
      .Op("ImageActivate", &EnableDisableObject::ImageActivate)
      .Op("ImageDeactivate", &EnableDisableObject::ImageDeactivate);
}
TF_REGISTER_COMPONENT(OpenUrl) { type.Field("urlToOpen", &OpenUrl::urlToOpen).Op("OpenUrlMethod", &OpenUrl::OpenUrlMethod); }
TF_REGISTER_COMPONENT(ParticleControlBase) { type.Op("Action", &ParticleControlBase::Action); }
TF_REGISTER_COMPONENT(ParticleControlLength) {
  type.Base<ParticleControlBase>().Field("_hasMultipleSystems", &ParticleControlLength::_hasMultipleSystems);
}
TF_REGISTER_COMPONENT(ParticlesStop) { type.Field("stoppable", &ParticlesStop::stoppable).Op("Stop", &ParticlesStop::Stop); }
TF_REGISTER_COMPONENT(UtilManager) {
  type.Field("statsOverlay", &UtilManager::statsOverlay)
      .Field("statsOn", &UtilManager::statsOn)
      .Op("DisableElement", &UtilManager::DisableElement)
      .Op("PrintUtil", &UtilManager::PrintUtil)
      .Op("ToggleStats", &UtilManager::ToggleStats);
}
TF_REGISTER_COMPONENT(VersionText) {
  type.Field("_versionTextComponent", &VersionText::_versionTextComponent).Field("_version", &VersionText::_version);
}

// ---- buttons and objects ----

void ButtonMakeInteractable::Awake() { _button.Reset(GetObject().GetComponent<Button>()); }

void ButtonMakeInteractable::MakeInteractable() {
  Button* b = _button.Get();
  // The setter runs only on a real change, so a repeated event doesn't set the same state twice.
  if (b && !b->interactable) b->SetInteractable(true);
}

void ButtonMakeInteractable::MakeNotInteractable() {
  Button* b = _button.Get();
  if (b && b->interactable) b->SetInteractable(false);
}

void EnableDisableObject::Activate() { GetObject().SetActive(true); }
void EnableDisableObject::Deactivate() { GetObject().SetActive(false); }

// Switches only the Image component: the object stays active, so its other components and its
// children go on, unlike with Deactivate.
void EnableDisableObject::ImageActivate() {
  if (Image* image = GetObject().GetComponent<Image>()) image->SetEnabled(true);
}

void EnableDisableObject::ImageDeactivate() {
  if (Image* image = GetObject().GetComponent<Image>()) image->SetEnabled(false);
}

// ---- a web page ----

bool OpenUrl::IsWebAddress(const std::string& url) {
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!web || url.size() > 2048) return false;
  // Read as unsigned, because a UTF-8 byte of 0x80 or more could be negative as a plain char and
  // be taken for a control.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;  // spaces and controls never reach the opener
  }
  return url.find("://") + 3 < url.size();  // a host follows
}

void OpenUrl::OpenUrlMethod() {
  if (!IsWebAddress(urlToOpen)) {
    Log::Info(GetObject().Name() + ": OpenUrl: not a web address, not opened: \"" + urlToOpen + "\"");
    return;
  }
  UrlOpener::Open(urlToOpen);
}

// ---- particles ----

void ParticleControlLength::Start() {
  _particleSystemRenderer.Reset(GetObject().GetComponent<ParticleSystemRenderer>());
  _particleSystems.clear();
  if (!_hasMultipleSystems) return;
  if (ParticleSystem* own = GetObject().GetComponent<ParticleSystem>()) {
    _particleSystems.emplace_back(own);
    return;
  }
  std::vector<ParticleSystem*> below;
  GetObject().GetComponentsInChildren<ParticleSystem>(below);
  for (ParticleSystem* s : below) _particleSystems.emplace_back(s);
}

void ParticleControlLength::Action() {
  ParticleSystemRenderer* r = _particleSystemRenderer.Get();
  if (!r) return;
  // The tween goes on for seconds after this call returns, so both lambdas hold a handle and look
  // the renderer up each time. Once it is gone, the getter gives 0 and the setter does nothing.
  Handle<ParticleSystemRenderer> held(r);
  Tweens::Float(
      GetWorld(), [held] { return held.Get() ? held.Get()->GetLengthScale() : 0.f; },
      [held](float v) {
        if (ParticleSystemRenderer* live = held.Get()) live->SetLengthScale(v);
      },
      STRETCHED_LENGTH, STRETCH_SECONDS);
}

void ParticlesStop::Start() { particleSystem.Reset(GetObject().GetComponent<ParticleSystem>()); }

void ParticlesStop::Stop() {
  ParticleSystem* system = particleSystem.Get();
  if (!system || !system->IsPlaying()) return;
  system->emissionRateMultiplier *= 10.f;
  // Half of the remaining distance is added: a speed of 1 becomes 0.8, and a speed of 0.2 becomes
  // 0.4.
  system->simulationSpeed += (0.6f - system->simulationSpeed) * 0.5f;
  if (stoppable) system->Stop(true);
}

// ---- the statistics overlay and log lines ----

bool UtilManager::IsDevBuild() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

void UtilManager::Start() {
  // Start can only switch the overlay on. With statsOn false, the object keeps the active state it
  // already has.
  if (Object* overlay = statsOverlay.Get(); overlay && statsOn) TurnOnObjectInHierarchy(overlay, IsDevBuild());
}

void UtilManager::Update() {
  if (!IsDevBuild()) return;
  const bool down = GetWorld().Keys().GetKey(STATS_KEY);
  // Reacts to the press and not to the held key: _statsKeyDown has the previous frame's state, so
  // holding the key for many frames toggles once.
  if (down && !_statsKeyDown) ToggleStats();
  _statsKeyDown = down;
}

void UtilManager::ToggleStats() {
  if (!IsDevBuild()) return;
  // The flag flips even when no overlay is set, since both helpers below ignore null.
  statsOn = !statsOn;
  Object* overlay = statsOverlay.Get();
  if (statsOn) {
    TurnOnObjectInHierarchy(overlay, true);
  } else {
    DisableObjectElement(overlay);
  }
}

void UtilManager::EnableObjectElement(Object* object) {
  if (object) object->SetActive(true);
}
void UtilManager::DisableObjectElement(Object* object) {
  if (object) object->SetActive(false);
}
void UtilManager::DisableElement(Object* object) { DisableObjectElement(object); }
void UtilManager::PrintUtil(const std::string& text) { DebugHelper::PrintText(text); }

void UtilManager::TurnOnObjectInHierarchy(Object* object, bool isDevBuild) {
  if (object && isDevBuild && !object->ActiveSelf()) object->SetActive(true);
}

void DebugHelper::PrintText(const std::string& text) { Log::Info(text); }

void DebugHelper::DebugText(const std::string& format, const std::vector<std::string>& args) {
  Log::Info(Format(format, args));
}

// Goes over the template once and never scans inserted arguments, so braces inside an argument
// come out unchanged. "{{0}}" gives "{0}", because doubled braces are taken before a placeholder
// is looked for. A placeholder that can't be filled falls through, and its characters are copied
// one by one.
std::string DebugHelper::Format(const std::string& format, const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      size_t j = i + 1;
      size_t index = 0;
      // j - i < 6 admits at most five digits, so index stays below 100000 and can't overflow. With
      // a sixth digit the closing-brace test fails and the text stays as written.
      while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) && j - i < 6) {
        index = index * 10 + size_t(format[j] - '0');
        ++j;
      }
      if (j > i + 1 && j < format.size() && format[j] == '}' && index < args.size()) {
        out += args[index];
        // Leaves i on the closing brace; the loop's own step then moves past it.
        i = j;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace tf
