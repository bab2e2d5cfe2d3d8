// State behaviours: registered by name, one instance per state of each animator, with enter,
// update and exit hooks in that order.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "tests/engine_animation/animator_fixture.h"

namespace tf::test {
namespace {

std::vector<std::string> gHooks;
int gNextProbeId = 0;

class HookProbe : public AnimationStateBehaviour {
 public:
  void OnStateEnter(Animator& a, const AnimatorStateInfo& s, int layer) override { Note(a, "enter", s, layer); }
  void OnStateUpdate(Animator& a, const AnimatorStateInfo& s, int layer) override { Note(a, "update", s, layer); }
  void OnStateExit(Animator& a, const AnimatorStateInfo& s, int layer) override { Note(a, "exit", s, layer); }

 private:
  void Note(Animator& a, const char* hook, const AnimatorStateInfo& s, int layer) {
    gHooks.push_back(fmt::format("{}#{} {} {}/{}", a.GetObject().Name(), _id, hook, layer, s.Name()));
  }
  int _id = gNextProbeId++;
};

// Sets a bool on the controller that enters its state, the way a behaviour picks a variant.
class MarkOnEnter : public AnimationStateBehaviour {
 public:
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.SetBool("Marked", true); }
};

// Replaces the controller from inside its own hook; the old behaviours must outlive the call.
class SwapController : public AnimationStateBehaviour {
 public:
  static std::shared_ptr<const AnimatorController> next;
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override {
    a.SetController(next);
    entered = true;  // touches this object after the swap
  }
  bool entered = false;
};
std::shared_ptr<const AnimatorController> SwapController::next;

TF_REGISTER_STATE_BEHAVIOUR(HookProbe);
TF_REGISTER_STATE_BEHAVIOUR(MarkOnEnter);
TF_REGISTER_STATE_BEHAVIOUR(SwapController);

const char* kTwoStates = R"({"parameters": [{"name": "Next", "type": "trigger"}, {"name": "Marked", "type": "bool"}],
  "layers": [{"states": [{"name": "A", "behaviours": ["HookProbe"]},
                         {"name": "B", "behaviours": ["HookProbe", "MarkOnEnter"]}],
              "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Next"}]},
                              {"from": "B", "to": "A", "conditions": [{"parameter": "Next"}]}]}]})";

class Behaviours : public AnimatorScene {
 protected:
  void SetUp() override {
    gHooks.clear();
    gNextProbeId = 0;
  }
};

TEST_F(Behaviours, HooksRunEnterUpdateExitInOrder) {
  Use(kTwoStates);  // probes #0 (state A) and #1 (state B)
  EXPECT_TRUE(gHooks.empty());  // nothing runs before the first frame
  Frame(0.125f);
  animator.SetTrigger("Next");
  Frame(0.125f);
  Frame(0.125f);
  animator.SetTrigger("Next");
  Frame(0.125f);
  EXPECT_EQ(gHooks, (std::vector<std::string>{
                        "hero#0 enter 0/A", "hero#0 update 0/A",                      // frame 1
                        "hero#0 update 0/A", "hero#0 exit 0/A", "hero#1 enter 0/B",   // frame 2
                        "hero#1 update 0/B",                                          // frame 3
                        "hero#1 update 0/B", "hero#1 exit 0/B", "hero#0 enter 0/A"}));  // frame 4
  EXPECT_TRUE(animator.GetBool("Marked"));
}

TEST_F(Behaviours, EachAnimatorHasItsOwnInstances) {
  Object& other = world.CreateObject("twin");
  Animator& twin = other.AddComponent<Animator>();
  const auto controller = MustParse(kTwoStates);
  animator.SetController(controller);
  twin.SetController(controller);
  Frame(0.125f);
  EXPECT_EQ(gHooks, (std::vector<std::string>{"hero#0 enter 0/A", "hero#0 update 0/A", "twin#2 enter 0/A",
                                              "twin#2 update 0/A"}));
  EXPECT_FALSE(twin.GetBool("Marked"));
}

TEST_F(Behaviours, PlayLeavesAndEntersAtOnce) {
  Use(kTwoStates);
  Frame(0.125f);
  gHooks.clear();
  animator.Play("B");
  EXPECT_EQ(gHooks, (std::vector<std::string>{"hero#0 exit 0/A", "hero#1 enter 0/B"}));
  EXPECT_EQ(State(), "B");
}

TEST_F(Behaviours, AHookMayReplaceTheController) {
  SwapController::next = MustParse(R"({"layers": [{"states": [{"name": "Other", "behaviours": ["HookProbe"]}]}]})");
  Use(R"({"layers": [{"states": [{"name": "Start", "behaviours": ["SwapController", "HookProbe"]}]}]})");
  Frame(0.125f);  // Start's enter swaps; the rest of Start's hooks do not run
  EXPECT_EQ(State(), "Other");
  EXPECT_TRUE(gHooks.empty());
  Frame(0.125f);
  EXPECT_EQ(gHooks, (std::vector<std::string>{"hero#1 enter 0/Other", "hero#1 update 0/Other"}));
  SwapController::next.reset();
}

}  // namespace
}  // namespace tf::test
