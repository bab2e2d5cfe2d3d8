#pragma once
// The game's singleton rule, written once: a component takes its class's slot on creation only
// while no live instance holds it, and an instance destroyed with its scene counts as absent
// (the slot keeps a handle, which reads empty then). The run-wide ones go further: a second
// instance stands down, destroying its own scene object, so the first stays.
//
//   static SingletonSlot<UndoManager> _instance;               // in the class
//   void UndoManager::Awake() { if (!_instance.ClaimOrStandDown(*this)) return; ... }
//   static UndoManager* Instance() { return _instance.Get(); }
//
// Every slot is listed, so that tests and the headless runner can start each run with all of
// them free (SingletonSlots::ReleaseAll).
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace tf {

class SingletonSlots {
 public:
  // Frees every slot of the process, whoever holds it.
  static void ReleaseAll();

 protected:
  SingletonSlots();
  ~SingletonSlots();
  SingletonSlots(const SingletonSlots&) = delete;
  SingletonSlots& operator=(const SingletonSlots&) = delete;
  virtual void Release() = 0;

 private:
  static std::vector<SingletonSlots*>& All();
};

template <class T>
class SingletonSlot final : public SingletonSlots {
 public:
  // The live instance, or null.
  T* Get() const { return _holder.Get(); }
  bool Holds(const T& candidate) const { return _holder.Get() == &candidate; }

  // Takes the slot unless another live instance holds it; true when `candidate` holds it now.
  bool Claim(T& candidate) {
    if (!_holder.Get()) _holder.Reset(&candidate);
    return Holds(candidate);
  }

  // Claim, and when another live instance holds the slot, destroy the candidate's own scene
  // object (at the end of the frame, as every destruction) and answer false.
  bool ClaimOrStandDown(T& candidate) {
    if (Claim(candidate)) return true;
    candidate.GetWorld().Destroy(candidate.GetObject());
    return false;
  }

  // Frees the slot when `holder` holds it (an instance going away ahead of its scene).
  void Release(const T& holder) {
    if (Holds(holder)) _holder.Reset();
  }
  // Frees the slot whoever holds it.
  void Release() override { _holder.Reset(); }

 private:
  Handle<T> _holder;
};

}  // namespace tf
