/*
 * Registers swipe, tap, long-press and double-tap recognizers with the world's gesture system on
 * Awake and turns their state changes into game input. A finished swipe becomes a direction and a
 * new number, and a long press becomes a flag; these are static, so they outlive the component. A
 * finished tap goes the other way: it is resolved at once, by a ray from the main camera to an
 * object that can react. The long-press set-up refers to the tap recognizer, so the tap must be
 * created first.
 */
#include "game/input/swipes.h"

#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/gesture_system.h"
#include "engine/input/long_press_gesture.h"
#include "engine/input/swipe_gesture.h"
#include "engine/input/tap_gesture.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/common/interfaces.h"

namespace tf {

GestureDirection Swipes::currentlyEndedDirection = GestureDirection::Any;
bool Swipes::longPressOn = false;
uint32_t Swipes::pendingSwipeNumber = 0;
uint32_t Swipes::carriedSwipeNumber = 0;

TF_REGISTER_COMPONENT(Swipes) {
  type.StaticField("currentlyEndedDirection", &Swipes::currentlyEndedDirection)
      .Field("mask", &Swipes::mask)
      .StaticField("longPressOn", &Swipes::longPressOn);
}

namespace {
GestureDirection ToGestureDirection(SwipeDirection d) {
  switch (d) {
    case SwipeDirection::Left: return GestureDirection::Left;
    case SwipeDirection::Right: return GestureDirection::Right;
    case SwipeDirection::Down: return GestureDirection::Down;
    case SwipeDirection::DownLeft: return GestureDirection::DownLeft;
    case SwipeDirection::DownRight: return GestureDirection::DownRight;
    case SwipeDirection::Up: return GestureDirection::Up;
    case SwipeDirection::UpLeft: return GestureDirection::UpLeft;
    case SwipeDirection::UpRight: return GestureDirection::UpRight;
    case SwipeDirection::Any: break;
  }
  // Reached for `Any` and for a value outside the enumeration.
  return GestureDirection::Any;
}
}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the
// recognizers, and `unique_ptr` needs their complete types to delete them.
Swipes::Swipes() = default;
Swipes::~Swipes() = default;  // the recognizers unregister themselves

void Swipes::Awake() {
  // The statics may still hold a swipe from an earlier level: pending 7 and carried 6 become 7 and
  // 7, so nothing awaits a move.
  ClearPendingSwipe();
  mask = static_cast<int32_t>(Layers::GetMask({kTapReactableLayer}));
  CreateSwipeGesture();
  CreateTapGesture();
  CreateLongPressGesture();
  CreateDoubleTapGesture();
}


void Swipes::CreateSwipeGesture() {
  swipeGesture = std::make_unique<SwipeGestureRecognizer>();
  swipeGesture->endMode = SwipeEndMode::EndImmediately;
  swipeGesture->minimumSpeedUnits = kSwipeMinimumSpeed;
  swipeGesture->minimumDistanceUnits = kSwipeMinimumDistance;
  swipeGesture->directionThreshold = kSwipeDirectionThreshold;
  swipeGesture->AllowSimultaneousExecutionWithAllGestures();
  // The gesture system is handed a reference while this component keeps ownership; the callback
  // captures `this`, so neither may outlive the component.
  swipeGesture->stateUpdated = [this](GestureRecognizer& r) { SwipeGestureCallback(r); };
  GetWorld().GetModule<GestureSystem>().AddGesture(*swipeGesture);
}

// A press that lifts where it came down is a tap however long it was held, also when the
// long-press recognizer has begun meanwhile.
void Swipes::CreateTapGesture() {
  tapGesture = std::make_unique<TapGestureRecognizer>();
  tapGesture->numberOfTapsRequired = 1;
  tapGesture->maximumTapSeconds = std::numeric_limits<float>::infinity();
  tapGesture->stateUpdated = [this](GestureRecognizer& r) { TapGestureCallback(r); };
  GetWorld().GetModule<GestureSystem>().AddGesture(*tapGesture);
}

void Swipes::CreateLongPressGesture() {
  longPressGesture = std::make_unique<LongPressGestureRecognizer>();
  longPressGesture->minimumDurationSeconds = kLongPressMinimumDuration;
  longPressGesture->thresholdUnits = kLongPressThreshold;
  longPressGesture->stateUpdated = [this](GestureRecognizer& r) { LongPressureCallback(r); };
  longPressGesture->AllowSimultaneousExecution(*tapGesture);
  GetWorld().GetModule<GestureSystem>().AddGesture(*longPressGesture);
}

void Swipes::CreateDoubleTapGesture() {
  doubleTapGesture = std::make_unique<TapGestureRecognizer>();
  doubleTapGesture->numberOfTapsRequired = 2;
  doubleTapGesture->stateUpdated = [this](GestureRecognizer& r) { DoubleTapGestureCallback(r); };
  GetWorld().GetModule<GestureSystem>().AddGesture(*doubleTapGesture);
}

void Swipes::SwipeGestureCallback(GestureRecognizer& recognizer) {
  if (recognizer.State() != GestureRecognizerState::Ended) return;
  // The cast holds because this callback is attached to the swipe recognizer alone.
  currentlyEndedDirection = ToGestureDirection(static_cast<SwipeGestureRecognizer&>(recognizer).EndDirection());
  // Two swipes in the same direction still differ by number. From 4 and 4, this gives pending 5
  // against carried 4, so a move is due.
  ++pendingSwipeNumber;
}

void Swipes::TapGestureCallback(GestureRecognizer& recognizer) {
  if (recognizer.State() != GestureRecognizerState::Ended) return;
  Camera* camera = Camera::Main(GetWorld());
  if (!camera) return;
  const Vec2 at = recognizer.FocusPosition();
  const Ray ray = camera->ScreenPointToRay({at.x, at.y, 0.f});
  // The mask limits the ray to the tap-reactable layer, so objects on other layers don't block it.
  if (!Physics::Raycast(GetWorld(), ray.origin, ray.direction, Physics::kInfinity, static_cast<uint32_t>(mask), _tapHit)) {
    return;
  }
  Object* tapped = _tapHit.GetObject();
  if (ITapReactable* reactable = tapped ? tapped->GetComponent<ITapReactable>() : nullptr) reactable->React();
}

// Any state other than executing clears the flag, so an ended or failed press switches it off as
// soon as that state is reported.
void Swipes::LongPressureCallback(GestureRecognizer& recognizer) {
  longPressOn = recognizer.State() == GestureRecognizerState::Executing;
}

void Swipes::DoubleTapGestureCallback(GestureRecognizer& recognizer) {
  if (recognizer.State() == GestureRecognizerState::Ended) Log::Info("Double tapped");
}

}  // namespace tf
