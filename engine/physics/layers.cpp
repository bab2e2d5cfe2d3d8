/*
 * Holds one process-wide table of layer names and of the layer pairs that interact. Each row is a
 * 32-bit mask, and SetCollides writes both rows of a pair so that Collides needs to read just one.
 * Layer numbers outside the table are ignored by the setters and answered with an empty name or
 * false.
 */
#include "engine/physics/layers.h"

#include <array>

namespace tf {

namespace {

struct LayerTable {
  std::array<std::string, Layers::kCount> names;
  std::array<uint32_t, Layers::kCount> collides{};  // bit b of row a: layers a and b interact

  LayerTable() { Reset(); }

  void Reset() {
    // Cleared first, so that names set by a project do not outlive a reset.
    for (auto& n : names) n.clear();
    for (const EngineLayer& layer : kEngineLayers) names[static_cast<size_t>(layer.number)] = layer.name;
    collides.fill(0xFFFFFFFFu);
  }
};

LayerTable& Table() {
  // Built on first use, so it is ready even for calls made during static initialisation.
  static LayerTable table;
  return table;
}

bool Valid(int layer) { return layer >= 0 && layer < Layers::kCount; }

}  // namespace

void Layers::SetName(int layer, std::string name) {
  if (Valid(layer)) Table().names[static_cast<size_t>(layer)] = std::move(name);
}

const std::string& Layers::LayerToName(int layer) {
  // The function returns a reference, so the empty answer needs a string that outlives the call.
  static const std::string kNone;
  return Valid(layer) ? Table().names[static_cast<size_t>(layer)] : kNone;
}

int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;  // an unnamed layer is not found by the empty name
  const auto& names = Table().names;
  for (int i = 0; i < kCount; ++i) {
    // If two layers share a name, the lower number wins.
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    // "Default" and "UI" give 1 | 32 = 33.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

void Layers::SetCollides(int a, int b, bool collides) {
  if (!Valid(a) || !Valid(b)) return;
  auto& rows = Table().collides;
  const uint32_t bitA = 1u << a;
  const uint32_t bitB = 1u << b;
  if (collides) {
    // For layers 2 and 5 this sets bit 5 of row 2, and the next line bit 2 of row 5.
    rows[static_cast<size_t>(a)] |= bitB;
    rows[static_cast<size_t>(b)] |= bitA;
  } else {
    rows[static_cast<size_t>(a)] &= ~bitB;
    rows[static_cast<size_t>(b)] &= ~bitA;
  }
}

bool Layers::Collides(int a, int b) {
  if (!Valid(a) || !Valid(b)) return false;
  return (Table().collides[static_cast<size_t>(a)] >> b) & 1u;
}

void Layers::ResetToDefaults() { Table().Reset(); }

}  // namespace tf
