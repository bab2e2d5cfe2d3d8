#pragma once
// Content fields that may be left unset: null or absent reads as unset, which differs from
// an empty value ("an actor id set to the empty string stays empty").
#include <optional>

#include "engine/data/type_registry.h"

namespace tf {

template <class T>
struct FieldTraits<std::optional<T>> {
  static constexpr FieldKind kind = FieldTraits<T>::kind;
  static void Read(std::optional<T>& v, const Json& j, FieldContext& ctx) {
    if (j.is_null()) return v.reset();
    T value{};
    FieldTraits<T>::Read(value, j, ctx);
    v = std::move(value);
  }
  static Json Write(const std::optional<T>& v, const StateContext& ctx) {
    return v ? FieldTraits<T>::Write(*v, ctx) : Json(nullptr);
  }
};

}  // namespace tf
