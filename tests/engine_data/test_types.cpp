/*
 * Registers the tests' types under the names that scenes, assets and scripts use, so a line such
 * as "Probe.AddCount" reaches a C++ member. It also keeps the one trace that probes and listeners
 * append to and tests compare.
 */
#include "tests/engine_data/test_types.h"

namespace tf::test {

std::vector<std::string>& Trace() {
  // Built on the first call, so it can be used whatever the order of static initialisation; it
  // lasts for the whole process, so tests clear it.
  static std::vector<std::string> trace;
  return trace;
}

int32_t Settings::globalValue = 7;

void ProbeBase::Note(const std::string& what) const {
  const std::string name = GetObject().Name();
  const size_t space = what.find(' ');
  // "AddCount 2" on Game becomes "AddCount Game 2"; "Ping" on Crate has no space and becomes "Ping
  // Crate".
  Trace().push_back(space == std::string::npos ? what + " " + name : what.substr(0, space) + " " + name + what.substr(space));
}

TF_REGISTER_ENUM(Mode, "IDLE", "RUNNING", "DONE");

TF_REGISTER_COMPONENT(ProbeData) {
  type.Field("points", &ProbeData::points)
      .Field("title", &ProbeData::title)
      .Op("Raise", &ProbeData::Raise)
      .Op("AddPoints", &ProbeData::AddPoints);
}

TF_REGISTER_COMPONENT(OtherData) { type.Field("inner", &OtherData::inner).Field("next", &OtherData::next); }

TF_REGISTER_COMPONENT(ProbeBase) { type.Field("baseLabel", &ProbeBase::baseLabel).Op("Ping", &ProbeBase::Ping); }

TF_REGISTER_COMPONENT(Probe) {
  // Brings in the base's fields and operations, so baseLabel and Ping also work on a Probe.
  type.Base<ProbeBase>()
      .Field("flag", &Probe::flag)
      .Field("count", &Probe::count)
      .Field("speed", &Probe::speed)
      .Field("label", &Probe::label)
      .Field("mode", &Probe::mode)
      .Field("offset", &Probe::offset)
      .Field("hits", &Probe::hits)
      .Field("tint", &Probe::tint)
      .Field("numbers", &Probe::numbers)
      .Field("weights", &Probe::weights)
      .Field("levels", &Probe::levels)
      .Field("perMode", &Probe::perMode)
      .Field("target", &Probe::target)
      .Field("other", &Probe::other)
      .Field("data", &Probe::data)
      .Field("onEvent", &Probe::onEvent)
      .Field("traceUpdates", &Probe::traceUpdates)
      .Op("AddCount", &Probe::AddCount)
      .Op("SetFlag", &Probe::SetFlag)
      .Op("SetSpeed", &Probe::SetSpeed)
      .Op("SetLabel", &Probe::SetLabel)
      .Op("SetTarget", &Probe::SetTarget)
      .Op("Count", &Probe::Count)
      .Op("Fire", &Probe::Fire)
      .Op("PingFromBase", &ProbeBase::Ping);
}

// One value for the whole process, not one per component.
TF_REGISTER_COMPONENT(Settings) { type.StaticField("globalValue", &Settings::globalValue); }

TF_REGISTER_COMPONENT(AbstractThing) {}

}  // namespace tf::test
