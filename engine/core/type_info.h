#pragma once
// What a component type tells the rest of the engine about itself: its name and the
// operations that content (bindings, messages by name) may call on it. The content layer
// adds the data fields.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/handle.h"

namespace tf {

class Object;
class Component;

// The optional argument of a bound call.
using Arg = std::variant<std::monostate, bool, int32_t, float, std::string, Handle<Object>>;

enum class ArgKind { None, Bool, Int, Float, String, ObjectRef };

struct OperationInfo {
  std::string name;
  ArgKind argKind = ArgKind::None;
  std::function<void(Component&, const Arg&)> invoke;
};

struct FieldInfo;  // defined by the content layer (engine/data)

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::vector<OperationInfo> operations;
  std::vector<const FieldInfo*> fields;
  // Builds a fresh component of this type on an object (null for abstract types).
  std::function<Component*(Object&)> create;

  // Searches this type, then its bases.
  const OperationInfo* FindOperation(std::string_view op) const {
    for (const TypeInfo* t = this; t; t = t->base) {
      for (const auto& o : t->operations) {
        if (o.name == op) return &o;
      }
    }
    return nullptr;
  }
  bool IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
      if (t == other) return true;
    }
    return false;
  }
};

}  // namespace tf

// Gives a component or asset class its TypeInfo and reports it through Type(); used by
// TF_COMPONENT and TF_ASSET.
#define TF_TYPE_INFO_BODY(T)                                             \
 public:                                                                 \
  static const ::tf::TypeInfo* StaticType() { return &MutableType(); }   \
  static ::tf::TypeInfo& MutableType() {                                 \
    static ::tf::TypeInfo info{#T, nullptr, {}, {}, {}};                 \
    return info;                                                         \
  }                                                                      \
  const ::tf::TypeInfo* Type() const override { return StaticType(); }   \
                                                                         \
 private:
