#pragma once
// Raw input of one world: touches, the left mouse button, held keys, focus and the screen.
// The front end and scripts feed events between frames; each frame's Input phase turns what was
// fed into the frame's state. Began, ended and canceled each last exactly one frame: a touch that
// is fed as began and ended before one frame begins in that frame and ends in the next, so
// nothing that reads the frame ever misses either end of a touch.
#include <string>
#include <vector>

#include "engine/core/keys.h"
#include "engine/core/world.h"
#include "engine/input/display_query.h"
#include "engine/input/touch.h"

namespace tf {

class Input;

// Decides, once per frame after the touches are updated and before any gesture recognizer
// sees them, which touches belong to the user interface (see Input::Withhold).
class PointerRouter {
 public:
  virtual ~PointerRouter() = default;
  virtual void RoutePointers(Input& input) = 0;
};

class Input final : public WorldModule {
 public:
  static constexpr int kMouseFingerId = -1;
  static constexpr int kDefaultScreenWidth = 1080;
  static constexpr int kDefaultScreenHeight = 1920;
  static constexpr float kDefaultDpi = 400.f;

  explicit Input(World& world);

  // ---- feeding, between frames ----
  // Finger ids are 0 or more; phases arrive in the order they happened.
  void FeedTouch(int fingerId, TouchPhase phase, Vec2 position);
  void FeedMousePosition(Vec2 position);
  void FeedMouseButton(bool down);  // the left button
  void FeedKey(Key key, bool down);
  // Losing focus cancels every touch, releases the mouse without a click and every key.
  void FeedFocus(bool focused);
  // Width and height in pixels (positive); dots per inch as the device reports them (0 allowed).
  void SetScreen(int width, int height, float dpi);
  void SetPlatform(std::string name) { _platform = std::move(name); }
  void SetSystemLanguage(std::string language) { _language = std::move(language); }
  // The front end's answer about the display's turn; null puts back the one from the screen
  // size. The query must outlive the world or be removed first.
  void SetDisplayQuery(DisplayQuery* query) { _displayQuery = query; }
  DisplayQuery& GetDisplayQuery();
  // When on, the mouse acts as the touch with id -1 while no real touch is down.
  void SetMouseActsAsTouch(bool on) { _mouseActsAsTouch = on; }

  // ---- the current frame ----
  const std::vector<Touch>& Touches() const { return _touches; }
  int TouchCount() const { return static_cast<int>(_touches.size()); }
  const Touch* FindTouch(int fingerId) const;
  bool GetMouseButtonDown() const { return _mouseWentDown; }
  bool GetMouseButtonUp() const { return _mouseWentUp; }
  bool GetMouseButton() const { return _mouseHeld; }
  Vec2 MousePosition() const { return _mousePosition; }
  bool GetKey(Key key) const { return _world.Keys().GetKey(key); }
  bool HasFocus() const { return _world.Keys().focus; }

  int ScreenWidth() const { return _screenWidth; }
  int ScreenHeight() const { return _screenHeight; }
  Vec2 ScreenSize() const { return {float(_screenWidth), float(_screenHeight)}; }
  float Dpi() const { return _dpi; }
  const std::string& Platform() const { return _platform; }
  const std::string& SystemLanguage() const { return _language; }
  bool MouseActsAsTouch() const { return _mouseActsAsTouch; }

  // ---- pointer routing ----
  // The router is another module of the same world; modules live as long as their world.
  void SetPointerRouter(PointerRouter* router) { _router = router; }
  // Keeps a touch away from the gesture recognizers for the rest of its life.
  void Withhold(int fingerId);
  bool IsWithheld(int fingerId) const;

  // Brings the touches up to date for this frame; runs once per frame whoever asks first.
  void Refresh();
  void OnPhase(FramePhase phase) override;

 private:
  enum class EventKind { Touch, MousePosition, MouseButton, MouseCancel };
  struct Event {
    EventKind kind;
    int fingerId;
    TouchPhase phase;
    Vec2 position;
    bool down;
  };
  // What happened to a finger in this frame, beside its public phase.
  struct FingerFrame {
    bool withheld = false;
    bool settled = false;  // began or finished this frame: anything later waits a frame
    bool moved = false;
  };

  void RetireFinishedTouches();
  void ConsumeQueue();
  // False when the event must wait for the next frame.
  bool ApplyTouchEvent(const Event& e);
  bool ApplyMouseEvent(const Event& e);
  void UpdateMouseTouch();
  int IndexOf(int fingerId) const;
  bool Blocked(int fingerId) const;
  void CancelEverything();

  World& _world;
  std::vector<Event> _queue;
  std::vector<Touch> _touches;
  std::vector<FingerFrame> _fingerFrames;  // parallel to _touches
  std::vector<int> _blocked;               // streams that wait for the next frame
  int64_t _refreshedFrame = -1;

  Vec2 _mousePosition{0.f};
  bool _mouseHeld = false;
  bool _mouseWentDown = false;
  bool _mouseWentUp = false;
  bool _mouseMoved = false;
  bool _mouseCanceled = false;
  bool _mouseActsAsTouch;

  int _screenWidth = kDefaultScreenWidth;
  int _screenHeight = kDefaultScreenHeight;
  float _dpi = kDefaultDpi;
  std::string _platform;
  std::string _language = "English";
  PointerRouter* _router = nullptr;

  class ScreenShapeQuery final : public DisplayQuery {
   public:
    explicit ScreenShapeQuery(const Input& input) : _input(input) {}
    int DisplayRotation() override { return 0; }
    int ConfigurationOrientation() override { return _input._screenWidth > _input._screenHeight ? 2 : 1; }

   private:
    const Input& _input;
  };
  ScreenShapeQuery _screenShape{*this};
  DisplayQuery* _displayQuery = nullptr;
};

}  // namespace tf
