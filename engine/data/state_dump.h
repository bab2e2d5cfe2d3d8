#pragma once
// The state of a world as one JSON document, for headless runs and tests: frame count and time,
// the loaded shared assets (name, type, registered fields), and for every object (creation order) its id, name, tag, layer, active flag, world position,
// rotation (Euler degrees) and scale, and its components' registered fields. Floats are rounded
// to 4 decimals so that the text is stable across runs and machines.
#include <string>

#include <nlohmann/json.hpp>

namespace tf {

class World;
// Keys stay in the order written (id and name first), so the text reads well.
using StateJson = nlohmann::ordered_json;

StateJson WorldState(World& world);
// Two-space indented, ending in a newline.
std::string WorldStateText(World& world);
// Rounds every float in the document to 4 decimals (and -0 to 0).
void RoundFloats(StateJson& doc);

}  // namespace tf
