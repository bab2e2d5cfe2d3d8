#pragma once
// Spreads a batch of the solver's states over worker processes (fork, one pipe each).
#include "game/solver/level_search.h"

namespace tf::app {

// An ExpandBatch that splits each batch into `jobs` parts, each played in a child process;
// one job (or a batch too small to split) plays in this process.
ExpandBatch ForkedExpansion(int jobs);

}  // namespace tf::app
