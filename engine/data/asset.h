#pragma once
// Shared data objects loaded once per run from content/assets/ and referenced by name.
#include <functional>
#include <string>

#include "engine/core/type_info.h"

namespace tf {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  virtual const TypeInfo* Type() const = 0;

 private:
  std::string _name;
};

// A bindable operation of an asset type (components keep theirs in TypeInfo::operations).
struct AssetOperation {
  std::string name;
  ArgKind argKind = ArgKind::None;
  std::function<void(Asset&, const Arg&)> invoke;
};

}  // namespace tf

// In an asset class body (same shape as TF_COMPONENT).
#define TF_ASSET(T) TF_TYPE_INFO_BODY(T)
