#pragma once
// Reading, interpolating and writing the value of each kind of tween target.
#include "engine/core/math.h"
#include "engine/tween/tween_data.h"

namespace tf {

// Something the tween depends on has been destroyed.
bool TargetsGone(const TweenData& t);
// Reads the start value from the target and resolves the end value (the tween starts).
void ResolveStartAndEnd(TweenData& t);
// Writes the value at eased progress e (0 = from, 1 = to).
void ApplyProgress(TweenData& t, float e);
// Incremental loops move from/to on by `loops` whole runs (negative: back); others stay.
void ShiftLoops(TweenData& t, double loops);

// Offset of a shake from its origin at progress p (0..1): within strength on every axis,
// exactly zero at both ends.
Vec3 ShakeOffset(const ShakeSettings& s, float duration, float p);
// A point along the waypoints at progress e of their length, starting from `start`.
Vec3 PathPoint(const TweenData& t, float e);

}  // namespace tf
