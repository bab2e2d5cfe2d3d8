#pragma once
// How the device reports the display's turn and its configured orientation, in the numbers
// of a phone's system (rotation 0..3 for 0, 90, 180, 270 degrees; orientation 1 portrait,
// 2 landscape, 0 undefined). A front end installs its own on Input; without one the answers
// come from the screen size (an unturned display, landscape when wider than tall).
namespace tf {

class DisplayQuery {
 public:
  virtual ~DisplayQuery() = default;
  // Either may throw when the system cannot answer; callers pass that on.
  virtual int DisplayRotation() = 0;
  virtual int ConfigurationOrientation() = 0;
};

}  // namespace tf
