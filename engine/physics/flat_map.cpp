#include "engine/physics/flat_map.h"

namespace tf {

template class BasicFlatMap<uint32_t>;

}  // namespace tf
