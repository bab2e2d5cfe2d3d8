// An animator in a steady loop (states changing, events firing, behaviours running) must not
// touch the heap. This program replaces the global allocator to count.
#include <new>

#include "tests/engine_animation/animator_fixture.h"
#include "tests/support/counting_allocator.h"

namespace tf::test {
namespace {

// Receives the "Step" events. It keeps a plain count, so handling an event allocates nothing
// itself and adds nothing to the measured total.
class StepCounter : public Component {
  TF_COMPONENT(StepCounter)
 public:
  void Step() { ++steps; }
  int steps = 0;
};

class Flip : public AnimationStateBehaviour {
 public:
  void OnStateUpdate(Animator& a, const AnimatorStateInfo& s, int) override {
    // Both looping states run this. Once the playing state has completed its first loop, at 0.25
    // s, Walking flips and the transition to the other state becomes due, which keeps Idle and
    // Walk alternating without input from the test.
    if (s.normalizedTime >= 1.f) a.SetBool("Walking", !a.GetBool("Walking"));
  }
};
TF_REGISTER_STATE_BEHAVIOUR(Flip);

}  // namespace

TF_REGISTER_COMPONENT(StepCounter) { type.Op("Step", &StepCounter::Step); }

namespace {

TEST_F(AnimatorScene, SteadyPlayAllocatesNothing) {
  StepCounter& counter = object.AddComponent<StepCounter>();
  Use(R"({"parameters": [{"name": "Walking", "type": "bool"}, {"name": "Pushing", "type": "trigger"}],
    "layers": [{"states": [
        {"name": "Idle", "length": 0.25, "loop": true, "behaviours": ["Flip"], "events": [{"time": 0.5, "call": "Step"}]},
        {"name": "Walk", "length": 0.25, "loop": true, "behaviours": ["Flip"], "events": [{"time": 0, "call": "Step"}]},
        {"name": "Push", "length": 0.125}],
      "transitions": [
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking", "equals": true}]},
        {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walking", "equals": false}]},
        {"from": "*", "to": "Push", "conditions": [{"parameter": "Pushing"}]},
        {"from": "Push", "to": "Idle", "exitTime": 1}]}]})");
  // Warm-up, so that what is allocated on first use falls before the count is read. Pushing is not
  // set here, so the first entry into Push belongs to the measured stretch.
  for (int i = 0; i < 60; ++i) world.Step();
  const long before = CountedAllocations();
  for (int i = 0; i < 600; ++i) {
    // Twelve times in the run, at i = 0, 50 and so on up to 550.
    if (i % 50 == 0) animator.SetTrigger("Pushing");
    world.Step();
  }
  EXPECT_EQ(CountedAllocations() - before, 0);
  EXPECT_GT(counter.steps, 20);  // the loop really went round its states
}

}  // namespace
}  // namespace tf::test
