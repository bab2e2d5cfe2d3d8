// Reading a content file of N objects: the parse must grow with the file. Each size runs a list
// of N empty objects and one of N objects with a key each (1M of them stay under the 16 MiB
// limit); the times of 10k and 1M should differ by about 100.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/data/content_source.h"

namespace tf {
namespace {

// {"scenes": [{}, {}, ...]}
std::string EmptyObjects(int64_t n) {
  std::string text = "{\"scenes\": [";
  for (int64_t i = 0; i < n; ++i) text += i ? ",{}" : "{}";
  return text + "]}";
}

// {"objects": [{"id":0},{"id":1}, ...]}
std::string KeyedObjects(int64_t n) {
  std::string text = "{\"objects\": [";
  for (int64_t i = 0; i < n; ++i) text += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(i) + "}";
  return text + "]}";
}

void Parse(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    ContentErrors errors;
    auto doc = ParseContentJson(text, "bench.json", errors);
    if (!doc || !errors.Empty()) state.SkipWithError("the document did not parse");
    benchmark::DoNotOptimize(doc);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_ParseEmptyObjects(benchmark::State& state) { Parse(state, EmptyObjects(state.range(0))); }
void BM_ParseKeyedObjects(benchmark::State& state) { Parse(state, KeyedObjects(state.range(0))); }

BENCHMARK(BM_ParseEmptyObjects)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseKeyedObjects)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tf
