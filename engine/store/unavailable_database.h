#pragma once
// The realtime database of a build that has none (the browser build keeps no SQLite file and
// has no fetch transport yet): the dependency check says so and every call fails with that
// reason, so the ratings show their failure texts and nothing waits.
#include <string>

#include "engine/store/realtime_database.h"

namespace tf {

class UnavailableDatabase final : public RealtimeDatabase {
 public:
  static constexpr const char* kReason = "no realtime database in this build";

  DbTaskPtr CheckDependencies() override {
    auto task = std::make_shared<DbTask>();
    DbTask::Complete(task, kReason, {}, DependencyStatus::UnavailableOther);
    return task;
  }
  DbTaskPtr UpdateChildren(const DbUpdate&) override { return FailedDbTask(kReason); }
  DbTaskPtr SetValue(const std::string&, const DbJson&) override { return FailedDbTask(kReason); }
  DbTaskPtr GetValue(const std::string&) override { return FailedDbTask(kReason); }
  std::string Describe() const override { return "none"; }
};

}  // namespace tf
