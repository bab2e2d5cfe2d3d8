#pragma once
// Prefab parameters. A prefab declares the params it takes, each with an example value of its
// type ("params": {"points": 1, "title": "First steps"}); an instance gives every one of them
// ("params": {"points": 2}). In the prefab's values, a string that is just "$points" becomes the
// given value (of any type); "$points" or "${points}" inside longer text becomes its text, and
// "$$" is a dollar sign.
#include <string>
#include <vector>

#include "engine/data/type_registry.h"

namespace tf {

struct ParamProblem {
  std::string field;  // "params.points", or the path of a value in the prefab
  std::string what;
};

// The values an instance gives, checked against the declaration: each declared param must be
// given with a value of the example's kind, and nothing undeclared. Where a value is missing or
// wrong the example stands in, so that reading can go on and report more.
Json BindPrefabParams(const Json& declared, const Json& given, std::vector<ParamProblem>& problems);

// Replaces the params in every string value below `doc` (keys stay as written).
void SubstitutePrefabParams(Json& doc, const Json& values, std::vector<ParamProblem>& problems);

}  // namespace tf
