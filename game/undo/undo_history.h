#pragma once
// The closed steps of a level, oldest first: each the undo bases it changed, ordered by
// hierarchy. Kept in one flat list with the end of each step, reserved when the level loads, so
// that closing a step (on every move) does not allocate.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/core/handle.h"

namespace tf {

class UndoBase;

class UndoHistory {
 public:
  using Step = std::span<const Handle<UndoBase>>;

  void Reserve(size_t steps, size_t bases) {
    _ends.reserve(steps);
    _bases.reserve(bases);
  }
  void Clear() {
    _ends.clear();
    _bases.clear();
  }
  void Append(Step step) {
    _bases.insert(_bases.end(), step.begin(), step.end());
    _ends.push_back(_bases.size());
  }

  // Read like a list of steps.
  size_t size() const { return _ends.size(); }
  bool empty() const { return _ends.empty(); }
  Step operator[](size_t i) const {
    const size_t begin = i == 0 ? 0 : _ends[i - 1];
    return Step(_bases.data() + begin, _ends[i] - begin);
  }
  Step at(size_t i) const {
    if (i >= size()) throw std::out_of_range("UndoHistory: no such step");
    return (*this)[i];
  }
  Step back() const { return (*this)[size() - 1]; }

 private:
  std::vector<Handle<UndoBase>> _bases;
  std::vector<size_t> _ends;
};

}  // namespace tf
