#pragma once
// A header that breaks the layering on purpose: the layering test must reject this tree.
#include "engine/core/world.h"
#include "game/tiles/single_tile.h"
