/*
 * Adds up unscaled time and frames in Update, and lets Refresh turn them into an average. Refresh
 * also counts the world's objects, takes the latest draw counts, has Describe write it all into
 * the label's own string, and starts both sums again.
 */
#include "game/presentation/stats_overlay.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/draw_counters.h"

namespace tf {

namespace {
constexpr size_t kTextRoom = 128;
}

TF_REGISTER_COMPONENT(StatsOverlay) { type.Field("label", &StatsOverlay::label); }

void StatsOverlay::Awake() {
  if (!label) label.Reset(GetObject().GetComponent<Text>());
  if (Text* text = label.Get()) text->text.reserve(kTextRoom);
  GetWorld().GetModule<DrawCounters>();
}

// Shown again: the figures start over at once rather than after half a second.
void StatsOverlay::OnEnable() {
  _elapsed = 0.f;
  _frames = 0;
  _written = false;
}

void StatsOverlay::Update() {
  _elapsed += GetWorld().GetTime().unscaledDeltaTime;
  ++_frames;
  // The first update after enabling writes from a single frame; later ones wait for the interval
  // to fill.
  if (!_written || _elapsed >= REFRESH_SECONDS) Refresh();
}

void StatsOverlay::Refresh() {
  Text* text = label.Get();
  if (!text) return;
  // 30 frames in 0.5 s give 1000 * 0.5 / 30, about 16.7 ms, which Describe turns into 60 fps.
  const float milliseconds = _frames > 0 ? 1000.f * _elapsed / float(_frames) : 0.f;
  size_t objects = 0;
  for (const Object* o : GetWorld().Objects()) objects += o ? 1 : 0;
  const DrawCounts& drawn = GetWorld().GetModule<DrawCounters>().Last();
  Describe(milliseconds, drawn.drawCalls, drawn.instances, objects, text->text);
  _written = true;
  _elapsed = 0.f;
  _frames = 0;
}

void StatsOverlay::Describe(float frameMilliseconds, int drawCalls, size_t meshes, size_t objects, std::string& out) {
  char line[kTextRoom];
  const float fps = frameMilliseconds > 0.f ? 1000.f / frameMilliseconds : 0.f;
  const int n = std::snprintf(line, sizeof line, "%.1f ms  %.0f fps\n%d draw calls, %zu meshes\n%zu objects",
                              double(frameMilliseconds), double(fps), drawCalls, meshes, objects);
  // snprintf returns the length the whole text needed, so it is capped at the 127 characters that
  // fit before the terminator; a negative result, an error, gives an empty text.
  out.assign(line, n > 0 ? std::min(size_t(n), sizeof line - 1) : 0);
}

}  // namespace tf
