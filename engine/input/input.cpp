/*
 * Turns fed touch and mouse events into one list of touches per frame. The feed calls only queue
 * them, while keys and focus go straight to the world's key state. Refresh then retires finished
 * touches, replays the queue, derives a touch from the mouse and calls the router. An event that
 * would hide a begin, a movement or a lift from the frame's readers stays queued, and later events
 * of its stream wait behind it. _touches and _fingerFrames are parallel arrays, so an entry must
 * be added, moved or dropped in both.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <climits>

#include "engine/core/log.h"
#include "engine/core/system_info.h"

namespace tf {

namespace {
constexpr int kMouseStream = INT_MIN;  // the mouse's own event stream in the blocked list

bool DesktopPlatform() {
#if defined(__ANDROID__)
  return false;
#else
  return true;
#endif
}
}  // namespace

Input::Input(World& world) : _world(world), _mouseActsAsTouch(DesktopPlatform()), _platform(SystemInfo::PlatformName()) {
  _queue.reserve(64);
  _touches.reserve(10);
  _fingerFrames.reserve(10);
  _blocked.reserve(10);
  _world.Subscribe(FramePhase::Input, *this);
}

// ---- feeding ----

void Input::FeedTouch(int fingerId, TouchPhase phase, Vec2 position) {
  if (fingerId < 0) {
    Log::ErrorF("Input: touch id {} rejected: ids are 0 or more (-1 is the mouse)", fingerId);
    return;
  }
  _queue.push_back({EventKind::Touch, fingerId, phase, position, false});
}

void Input::FeedMousePosition(Vec2 position) {
  _queue.push_back({EventKind::MousePosition, kMouseStream, TouchPhase::Moved, position, false});
}

void Input::FeedMouseButton(bool down) {
  _queue.push_back({EventKind::MouseButton, kMouseStream, TouchPhase::Moved, Vec2{0.f}, down});
}

void Input::FeedKey(Key key, bool down) { _world.Keys().SetKey(key, down); }

void Input::FeedFocus(bool focused) {
  const bool had = _world.Keys().focus;
  _world.Keys().focus = focused;
  // Only the change from focused to unfocused cancels; a repeated loss of focus queues nothing
  // more.
  if (had && !focused) CancelEverything();
}

void Input::SetScreen(int width, int height, float dpi) {
  if (width <= 0 || height <= 0) {
    Log::ErrorF("Input: screen size {}x{} rejected, keeping {}x{}", width, height, _screenWidth, _screenHeight);
  } else {
    _screenWidth = width;
    _screenHeight = height;
  }
  // Stored even when the size is rejected, and not checked: the gesture system uses its fallback
  // density when this is 0 or less.
  _dpi = dpi;
}

// A finger or button that stays down while the application is away would never come up.
void Input::CancelEverything() {
  struct Down {
    int id;
    bool down;
    Vec2 position;
  };
  // Works out what will be down once the queue has been replayed, since a finger's begin may still
  // be waiting there. The cancels are appended behind those events: a queued begin for finger 2 is
  // still seen, and its cancel follows in a later frame.
  std::vector<Down> fingers;
  for (const Touch& t : _touches) {
    // The mouse touch is left out because the MouseCancel event below ends it through _mouseHeld.
    if (t.fingerId != kMouseFingerId) fingers.push_back({t.fingerId, !IsTouchFinished(t.phase), t.position});
  }
  bool mouseDown = _mouseHeld;
  for (const Event& e : _queue) {
    if (e.kind == EventKind::MouseButton) mouseDown = e.down;
    if (e.kind == EventKind::MouseCancel) mouseDown = false;
    if (e.kind != EventKind::Touch) continue;
    auto it = std::find_if(fingers.begin(), fingers.end(), [&](const Down& d) { return d.id == e.fingerId; });
    if (it == fingers.end()) it = fingers.insert(fingers.end(), {e.fingerId, false, e.position});
    it->position = e.position;
    if (e.phase == TouchPhase::Began) it->down = true;
    if (IsTouchFinished(e.phase)) it->down = false;
  }
  for (const Down& d : fingers) {
    if (d.down) _queue.push_back({EventKind::Touch, d.id, TouchPhase::Canceled, d.position, false});
  }
  if (mouseDown) _queue.push_back({EventKind::MouseCancel, kMouseStream, TouchPhase::Canceled, Vec2{0.f}, false});
  _world.Keys().ReleaseAll();
}

// ---- the frame ----

void Input::OnPhase(FramePhase phase) {
  if (phase == FramePhase::Input) Refresh();
}

void Input::Refresh() {
  const int64_t frame = _world.GetTime().frameCount;
  // A second call in the same frame would reset the phases and replay more of the queue before
  // every reader had seen the first result.
  if (frame == _refreshedFrame) return;
  _refreshedFrame = frame;

  // Must precede the phase reset, which would turn Ended into Stationary and keep the touch in the
  // list for good.
  RetireFinishedTouches();
  for (size_t i = 0; i < _touches.size(); ++i) {
    _touches[i].phase = TouchPhase::Stationary;
    _touches[i].deltaPosition = Vec2{0.f};
    // The withheld mark is not reset here, so a touch taken once stays hidden from gestures until
    // it is retired.
    _fingerFrames[i].settled = false;
    _fingerFrames[i].moved = false;
  }
  _mouseWentDown = _mouseWentUp = _mouseMoved = _mouseCanceled = false;

  ConsumeQueue();
  UpdateMouseTouch();
  if (_router) _router->RoutePointers(*this);
}

void Input::RetireFinishedTouches() {
  size_t keep = 0;
  for (size_t i = 0; i < _touches.size(); ++i) {
    if (IsTouchFinished(_touches[i].phase)) continue;
    _touches[keep] = _touches[i];
    _fingerFrames[keep] = _fingerFrames[i];
    ++keep;
  }
  _touches.resize(keep);
  _fingerFrames.resize(keep);
}

void Input::ConsumeQueue() {
  // Blocking lasts for one frame. If begin, move and end of finger 3 arrive together, frame 1
  // applies the begin, frame 2 the move, frame 3 the end, and frame 4 retires the touch.
  _blocked.clear();
  size_t keep = 0;
  for (size_t i = 0; i < _queue.size(); ++i) {
    const Event e = _queue[i];
    bool consumed = false;
    if (!Blocked(e.fingerId)) {
      consumed = e.kind == EventKind::Touch ? ApplyTouchEvent(e) : ApplyMouseEvent(e);
    }
    if (consumed) continue;
    // Later events of the same stream must not overtake this one.
    if (!Blocked(e.fingerId)) _blocked.push_back(e.fingerId);
    // Kept events slide forward in their original order; keep never passes i, so no unread event
    // is overwritten.
    _queue[keep++] = e;
  }
  _queue.resize(keep);
}

bool Input::ApplyTouchEvent(const Event& e) {
  const int i = IndexOf(e.fingerId);
  if (i < 0) {
    if (e.phase != TouchPhase::Began) return true;  // nothing down to move or lift: dropped
    _touches.push_back({e.fingerId, TouchPhase::Began, e.position, Vec2{0.f}});
    _fingerFrames.push_back({false, true, false});
    _blocked.push_back(e.fingerId);
    return true;
  }
  Touch& t = _touches[size_t(i)];
  FingerFrame& f = _fingerFrames[size_t(i)];
  if (f.settled) return false;
  switch (e.phase) {
    case TouchPhase::Stationary:
      return true;
    case TouchPhase::Began:  // already down: a repeated begin is a move
    case TouchPhase::Moved:
      // Adds up over several moves in one frame: x going 10, 14, 11 gives 4 - 3 = 1, the net
      // movement.
      t.deltaPosition += e.position - t.position;
      t.position = e.position;
      t.phase = TouchPhase::Moved;
      f.moved = true;
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (f.moved) return false;  // the last movement is seen a frame before the lift
      t.deltaPosition = e.position - t.position;
      t.position = e.position;
      t.phase = e.phase;
      f.settled = true;
      _blocked.push_back(e.fingerId);
      return true;
  }
  return true;
}

bool Input::ApplyMouseEvent(const Event& e) {
  switch (e.kind) {
    case EventKind::MousePosition:
      // Only a real change of position counts, so a repeated position does not delay a release.
      _mouseMoved = _mouseMoved || e.position != _mousePosition;
      _mousePosition = e.position;
      return true;
    case EventKind::MouseButton:
      // A repeated button state is dropped without blocking the stream.
      if (e.down == _mouseHeld) return true;
      if (!e.down && _mouseMoved) return false;  // as with touches: movement first, release next frame
      _mouseHeld = e.down;
      (e.down ? _mouseWentDown : _mouseWentUp) = true;
      // A press and release fed together therefore show up in separate frames.
      _blocked.push_back(kMouseStream);
      return true;
    case EventKind::MouseCancel:
      if (!_mouseHeld) return true;
      _mouseHeld = false;
      // Kept apart from _mouseWentUp so that the mouse touch finishes as Canceled, not Ended.
      _mouseCanceled = true;
      _blocked.push_back(kMouseStream);
      return true;
    case EventKind::Touch:
      break;
  }
  return true;
}

void Input::UpdateMouseTouch() {
  const int i = IndexOf(kMouseFingerId);
  if (i < 0) {
    // A mouse press becomes a touch only while no real finger is down.
    if (_mouseActsAsTouch && _mouseWentDown && _touches.empty()) {
      _touches.push_back({kMouseFingerId, TouchPhase::Began, _mousePosition, Vec2{0.f}});
      _fingerFrames.push_back({false, true, false});
    }
    return;
  }
  // Once begun, the mouse touch runs to its end even if a real finger comes down meanwhile.
  Touch& t = _touches[size_t(i)];
  // t.position still holds last frame's value, so one subtraction covers all mouse moves replayed
  // this frame.
  t.deltaPosition = _mousePosition - t.position;
  t.position = _mousePosition;
  if (_mouseWentUp) {
    t.phase = TouchPhase::Ended;
  } else if (_mouseCanceled || !_mouseHeld) {
    t.phase = TouchPhase::Canceled;
  } else if (t.deltaPosition != Vec2{0.f}) {
    t.phase = TouchPhase::Moved;
  }
}

const Touch* Input::FindTouch(int fingerId) const {
  const int i = IndexOf(fingerId);
  return i < 0 ? nullptr : &_touches[size_t(i)];
}

int Input::IndexOf(int fingerId) const {
  for (size_t i = 0; i < _touches.size(); ++i) {
    if (_touches[i].fingerId == fingerId) return static_cast<int>(i);
  }
  return -1;
}

bool Input::Blocked(int fingerId) const {
  return std::find(_blocked.begin(), _blocked.end(), fingerId) != _blocked.end();
}

void Input::Withhold(int fingerId) {
  const int i = IndexOf(fingerId);
  // An id with no current touch is ignored, so a finger cannot be withheld before it begins.
  if (i >= 0) _fingerFrames[size_t(i)].withheld = true;
}

bool Input::IsWithheld(int fingerId) const {
  const int i = IndexOf(fingerId);
  return i >= 0 && _fingerFrames[size_t(i)].withheld;
}

DisplayQuery& Input::GetDisplayQuery() { return _displayQuery ? *_displayQuery : _screenShape; }

}  // namespace tf
