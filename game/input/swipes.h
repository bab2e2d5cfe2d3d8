#pragma once
// Turns touch gestures into the two process-wide values that drive every character's movement,
// and forwards taps to tap-reactable objects.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/physics/raycast_hit.h"
#include "game/common/game_types.h"
#include "engine/physics/layer_mask.h"
#include "game/common/project_layers.h"

namespace tf {

class GestureRecognizer;
class LongPressGestureRecognizer;
class SwipeGestureRecognizer;
class TapGestureRecognizer;

class Swipes : public Component {
  TF_COMPONENT(Swipes)
 public:
  // Lengths in inches of screen, speeds in inches per second.
  static constexpr float kSwipeMinimumSpeed = 1.0f;
  static constexpr float kSwipeMinimumDistance = 0.05f;
  static constexpr float kSwipeDirectionThreshold = 1.0f;  // every two-component swipe is diagonal
  static constexpr float kLongPressMinimumDuration = 0.2f;
  static constexpr float kLongPressThreshold = 0.35f;
  static constexpr const char* kTapReactableLayer = ProjectLayers::kTapReactableLayerName;

  // The last finished swipe; Any when none is pending. Shared by every actor, kept for the
  // whole run; each Swipes resets it when it is created.
  static GestureDirection currentlyEndedDirection;
  // Every finished swipe gets the next number; a move notes the number of the swipe it carries
  // out, so that the end of a move clears only that swipe and not one that came during it.
  static uint32_t pendingSwipeNumber;
  static uint32_t carriedSwipeNumber;
  // A swipe is pending that no actor has started a move on yet.
  static bool SwipeAwaitsItsMove() { return pendingSwipeNumber != carriedSwipeNumber; }
  // No swipe pending, as at the start of a level.
  static void ClearPendingSwipe() {
    currentlyEndedDirection = GestureDirection::Any;
    carriedSwipeNumber = pendingSwipeNumber;
  }
  // The layer named "TapReactable"; filled on creation.
  LayerMask mask = 0;
  // True while the long-press recognizer reports executing; not reset on level load.
  static bool longPressOn;
  std::unique_ptr<TapGestureRecognizer> doubleTapGesture;
  std::unique_ptr<LongPressGestureRecognizer> longPressGesture;
  std::unique_ptr<SwipeGestureRecognizer> swipeGesture;
  std::unique_ptr<TapGestureRecognizer> tapGesture;

  Swipes();
  ~Swipes() override;
  // The start-up runs on creation: the recognizers exist from the scene's first frame on, so
  // that a swipe made then is seen whole.
  void Awake() override;

 private:
  void CreateSwipeGesture();
  void CreateTapGesture();
  void CreateLongPressGesture();
  void CreateDoubleTapGesture();
  void SwipeGestureCallback(GestureRecognizer& recognizer);
  void TapGestureCallback(GestureRecognizer& recognizer);
  void LongPressureCallback(GestureRecognizer& recognizer);
  void DoubleTapGestureCallback(GestureRecognizer& recognizer);

  RaycastHit _tapHit;
};

}  // namespace tf
