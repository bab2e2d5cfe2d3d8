// Loading controller files: bad content is refused with a message naming the file and field;
// no input makes the loader throw or crash.
#include <functional>
#include <random>
#include <string>

#include "tests/engine_animation/animator_fixture.h"

namespace tf::test {
namespace {

// One refused file: name becomes part of the test's name, json is the whole text, and error is the
// complete message, with a newline between problems when there are several.
struct BadCase {
  const char* name;
  const char* json;
  const char* error;
};

class BadController : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadController, IsRefusedNamingFileAndField) {
  const BadCase& c = GetParam();
  // The path is only a label here, as the text comes from memory. Messages show it in full and
  // also derive the controller's name from it: "animators/bad.json" gives "bad".
  const AnimatorControllerResult r = LoadAnimatorController(c.json, "animators/bad.json");
  EXPECT_FALSE(r);
  // The whole text is compared, so an extra problem, a missing one or a wrong line number fails
  // the case as well.
  EXPECT_EQ(r.ErrorText(), c.error);
}

// These two macros are object members without the enclosing braces. The compiler joins
// neighbouring string literals, so a case can splice them between its own raw strings. They hold
// no line break and so do not shift the line numbers expected below.
#define TWO_STATES R"("states": [{"name": "Idle"}, {"name": "Walk"}])"
#define WALKING R"("parameters": [{"name": "Walking", "type": "bool"}, {"name": "Jump", "type": "trigger"}, {"name": "N", "type": "int"}])"

const BadCase kBad[] = {
    {"UnknownParameterInCondition",
     "{" WALKING R"(, "layers": [{)" TWO_STATES R"(, "transitions": [{"from": "Idle", "to": "Walk",
        "conditions": [{"parameter": "Running", "equals": true}]}]}]})",
     "animators/bad.json:2: bad: layers[0].transitions[0].conditions[0].parameter: unknown parameter 'Running'"},
    {"UnknownTargetState",
     R"({"layers": [{)" TWO_STATES R"(, "transitions": [{"from": "Idle", "to": "Jmp", "exitTime": 1}]}]})",
     "animators/bad.json:1: bad: layers[0].transitions[0].to: unknown state 'Jmp'"},
    {"UnknownSourceState",
     R"({"layers": [{)" TWO_STATES R"(, "transitions": [{"from": "Run", "to": "Idle", "exitTime": 1}]}]})",
     "animators/bad.json:1: bad: layers[0].transitions[0].from: unknown state 'Run'"},
    {"TransitionToAnyState",
     R"({"layers": [{)" TWO_STATES R"(, "transitions": [{"from": "Idle", "to": "*", "exitTime": 1}]}]})",
     "animators/bad.json:1: bad: layers[0].transitions[0].to: a transition cannot lead to any state"},
    {"DuplicateState", R"({"layers": [{"states": [{"name": "Idle"}, {"name": "Idle"}]}]})",
     "animators/bad.json:1: bad: layers[0].states[1].name: duplicate state 'Idle'"},
    {"DuplicateParameter",
     R"({"parameters": [{"name": "Walking", "type": "bool"}, {"name": "Walking", "type": "trigger"}],
         "layers": [{"states": [{"name": "Idle"}]}]})",
     "animators/bad.json:1: bad: parameters[1].name: duplicate parameter 'Walking'"},
    {"DuplicateLayer", R"({"layers": [{"name": "L", "states": [{"name": "A"}]}, {"name": "L", "states": [{"name": "A"}]}]})",
     "animators/bad.json:1: bad: layers[1].name: duplicate layer 'L'"},
    {"NotJson", R"({"layers": [)",
     "animators/bad.json:1: -: -: not valid JSON: syntax error while parsing value - unexpected end of input; "
     "expected '[', '{', or a literal"},
    {"KeyWrittenTwice", R"({"layers": [{"states": [{"name": "Idle", "length": 1, "length": 2}]}]})",
     "animators/bad.json:1: -: -: key 'length' is written twice in one object"},
    {"NoLayers", R"({"parameters": []})", "animators/bad.json:1: bad: layers: missing"},
    {"EmptyLayers", R"({"layers": []})", "animators/bad.json:1: bad: layers: expected a list of at least one layer"},
    {"NoStates", R"({"layers": [{"states": []}]})",
     "animators/bad.json:1: bad: layers[0].states: expected a list of at least one state"},
    {"UnknownDefaultState", R"({"layers": [{"defaultState": "Run", )" TWO_STATES "}]}",
     "animators/bad.json:1: bad: layers[0].defaultState: unknown state 'Run'"},
    {"MisspeltField", R"({"layers": [{)" TWO_STATES R"(, "transitions": [{"from": "Idle", "to": "Walk", "exittime": 1}]}]})",
     "animators/bad.json:1: bad: layers[0].transitions[0].exittime: unknown field\n"
     "animators/bad.json:1: bad: layers[0].transitions[0]: needs conditions or an exit time"},
    {"TransitionThatWouldAlwaysFire", R"({"layers": [{)" TWO_STATES R"(, "transitions": [{"from": "Idle", "to": "Walk"}]}]})",
     "animators/bad.json:1: bad: layers[0].transitions[0]: needs conditions or an exit time"},
    {"BoolComparedByGreater",
     "{" WALKING R"(, "layers": [{)" TWO_STATES R"(, "transitions": [{"from": "Idle", "to": "Walk",
        "conditions": [{"parameter": "Walking", "greater": 1}]}]}]})",
     "animators/bad.json:2: bad: layers[0].transitions[0].conditions[0]: 'Walking' is a bool: compare it with \"equals\""},
    {"TriggerCompared",
     "{" WALKING R"(, "layers": [{)" TWO_STATES R"(, "transitions": [{"from": "Idle", "to": "Walk",
        "conditions": [{"parameter": "Jump", "equals": true}]}]}]})",
     "animators/bad.json:2: bad: layers[0].transitions[0].conditions[0]: 'Jump' is a trigger: the condition is only that it is set"},
    {"IntComparedWithFraction",
     "{" WALKING R"(, "layers": [{)" TWO_STATES R"(, "transitions": [{"from": "Idle", "to": "Walk",
        "conditions": [{"parameter": "N", "greater": 1.5}]}]}]})",
     "animators/bad.json:2: bad: layers[0].transitions[0].conditions[0].greater: expected an integer"},
    {"TwoComparisons",
     "{" WALKING R"(, "layers": [{)" TWO_STATES R"(, "transitions": [{"from": "Idle", "to": "Walk",
        "conditions": [{"parameter": "N", "greater": 1, "less": 3}]}]}]})",
     "animators/bad.json:2: bad: layers[0].transitions[0].conditions[0]: use one of \"equals\", \"greater\" or \"less\""},
    {"ZeroLength", R"({"layers": [{"states": [{"name": "Idle", "length": 0}]}]})",
     "animators/bad.json:1: bad: layers[0].states[0].length: must be above 0 seconds"},
    {"HugeLength", R"({"layers": [{"states": [{"name": "Idle", "length": 1e300}]}]})",
     "animators/bad.json:1: bad: layers[0].states[0].length: number out of range"},
    {"EventAfterTheEnd", R"({"layers": [{"states": [{"name": "Idle", "events": [{"time": 1.5, "call": "Step"}]}]}]})",
     "animators/bad.json:1: bad: layers[0].states[0].events[0].time: normalised time must be from 0 to 1"},
    {"EventWithoutCall", R"({"layers": [{"states": [{"name": "Idle", "events": [{"time": 0.5}]}]}]})",
     "animators/bad.json:1: bad: layers[0].states[0].events[0].call: missing"},
    {"UnknownBehaviour", R"({"layers": [{"states": [{"name": "Idle", "behaviours": ["Nope"]}]}]})",
     "animators/bad.json:1: bad: layers[0].states[0].behaviours[0]: unknown behaviour 'Nope'"},
    {"UnknownParameterType", R"({"parameters": [{"name": "X", "type": "double"}], "layers": [{"states": [{"name": "A"}]}]})",
     "animators/bad.json:1: bad: parameters[0].type: expected \"bool\", \"trigger\", \"float\" or \"int\""},
    {"DefaultOfWrongType", R"({"parameters": [{"name": "X", "type": "int", "default": "3"}], "layers": [{"states": [{"name": "A"}]}]})",
     "animators/bad.json:1: bad: parameters[0].default: expected an integer"},
    {"StateNamedAnyState", R"({"layers": [{"states": [{"name": "*"}]}]})",
     "animators/bad.json:1: bad: layers[0].states[0].name: '*' stands for any state and cannot name one"},
    {"ToSelfOnAnOrdinaryTransition",
     R"({"layers": [{)" TWO_STATES R"(, "transitions": [{"from": "Idle", "to": "Walk", "exitTime": 1, "toSelf": true}]}]})",
     "animators/bad.json:1: bad: layers[0].transitions[0].toSelf: applies only to transitions from any state"},
    {"RootNotAnObject", R"([1, 2])", "animators/bad.json:1: bad: -: expected an object"},
    {"UnknownPose", R"({"layers": [{"states": [{"name": "Idle"}, {"name": "Walk", "pose": "Walk"}]}]})",
     "animators/bad.json:1: bad: layers[0].states[1].pose: unknown pose 'Walk' (one of Idle, Walking, Pushing, Kneeling, Sitting, "
     "HoldingDown, Scared, WalkingAway, StandingUp, LookingDown)"},
    {"MirroredNotABool", R"({"layers": [{"states": [{"name": "Idle", "mirrored": "yes"}]}]})",
     "animators/bad.json:1: bad: layers[0].states[0].mirrored: expected true or false"},
};

#undef TWO_STATES
#undef WALKING

// Test names come from the name field, so each entry needs its own, made of characters GoogleTest
// accepts in a test name, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, BadController, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

// The values differ from what a loader would give by doing nothing: the default state is the
// second one listed, and the bool, float and int defaults are not zero. One transition starts from
// "*", and the one leaving Walk carries two conditions, so both forms can be checked in the loaded
// structure.
const char* kGood = R"({
  "parameters": [{"name": "Walking", "type": "bool", "default": true}, {"name": "Jump", "type": "trigger"},
                 {"name": "Speed", "type": "float", "default": 0.5}, {"name": "Count", "type": "int", "default": -2}],
  "layers": [{"name": "Base", "defaultState": "Walk",
              "states": [{"name": "Idle", "length": 2, "loop": true},
                         {"name": "Walk", "length": 0.5, "loop": true, "pose": "Walking", "mirrored": true,
                          "events": [{"time": 0.5, "call": "Step", "arg": 1}]}],
              "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking", "equals": true}]},
                              {"from": "*", "to": "Idle", "exitTime": 0.9, "conditions": [{"parameter": "Jump"}]},
                              {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Speed", "less": 0.1},
                                                                            {"parameter": "Count", "greater": 1}]}]}]
})";

// One pass reports every problem, each at the line where it is written; a condition on the
// parameter whose type was wrong is not reported again.
TEST(ControllerLoad, EveryProblemIsReportedAtItsLine) {
  const char* json = R"({
  "parameters": [
    {"name": "Walking", "type": "boolean"},
    {"name": "Speed", "type": "float", "default": "fast"}
  ],
  "layers": [{
    "states": [
      {"name": "Idle", "loop": "yes"},
      {"n\u0061me": "Walk",
       "length": -1}
    ],
    "transitions": [
      {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking", "equals": true}]},
      {"from": "Walk", "to": "Run", "exitTime": 1}
    ]
  }]
})";
  const AnimatorControllerResult r = LoadAnimatorController(json, "animators/npc/guard.json");
  EXPECT_FALSE(r);
  // The order is that of the file, parameters first and then layers. Walk is missing from the
  // unknown states: its length is refused, but its name still counts as declared, so
  // transitions[0] may lead to it and transitions[1] may start from it.
  const std::vector<std::string> expected = {
      "animators/npc/guard.json:3: npc/guard: parameters[0].type: expected \"bool\", \"trigger\", \"float\" or \"int\"",
      "animators/npc/guard.json:4: npc/guard: parameters[1].default: expected a number",
      "animators/npc/guard.json:8: npc/guard: layers[0].states[0].loop: expected true or false",
      "animators/npc/guard.json:10: npc/guard: layers[0].states[1].length: must be above 0 seconds",
      "animators/npc/guard.json:14: npc/guard: layers[0].transitions[1].to: unknown state 'Run'",
  };
  EXPECT_EQ(r.errors.Lines(), expected);
}

TEST(ControllerLoad, GoodFileGivesDefaultsAndStructure) {
  const auto c = MustParse(kGood);
  // Stops the test here if nothing was loaded, because the lines below dereference c.
  ASSERT_TRUE(c);
  ASSERT_EQ(c->layers.size(), 1u);
  const AnimatorLayer& layer = c->layers[0];
  // defaultState is a position in the states list, not a name.
  EXPECT_EQ(layer.states[static_cast<size_t>(layer.defaultState)].name, "Walk");
  // Transitions from "*" are kept in a list of the layer and not under a state. That is why the
  // first transition of states[1], Walk, is the one to Idle with two conditions.
  EXPECT_EQ(layer.anyStateTransitions.size(), 1u);
  EXPECT_EQ(layer.states[1].transitions[0].conditions.size(), 2u);
  EXPECT_EQ(layer.states[0].pose, AnimatorPose::Idle) << "a state without a pose stands idle";
  EXPECT_FALSE(layer.states[0].mirrored);
  EXPECT_EQ(layer.states[1].pose, AnimatorPose::Walking);
  EXPECT_TRUE(layer.states[1].mirrored);

  World world;
  Animator& a = world.CreateObject("a").AddComponent<Animator>();
  a.SetController(c);
  // The defaults are in place as soon as the controller is set; no frame has run. A trigger has no
  // default in this file and starts unset.
  EXPECT_TRUE(a.GetBool("Walking"));
  EXPECT_FALSE(a.GetBool("Jump"));
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.5f);
  EXPECT_EQ(a.GetInteger("Count"), -2);
  EXPECT_EQ(a.GetCurrentStateName(), "Walk");
  EXPECT_EQ(a.GetCurrentStateInfo().Pose(), AnimatorPose::Walking);
  EXPECT_TRUE(a.GetCurrentStateInfo().Mirrored());
}

// Every cut of a good file, and many damaged copies, load or fail cleanly.
TEST(ControllerLoad, DamagedBytesNeverThrowOrCrash) {
  const std::string good = kGood;
  // The loop stops one short of the full text, so each cut lacks at least the closing brace and
  // has to fail. The first cut, n = 0, is empty input.
  for (size_t n = 0; n < good.size(); ++n) {
    const AnimatorControllerResult r = LoadAnimatorController(std::string_view(good).substr(0, n), "cut.json");
    EXPECT_FALSE(r) << n;
    EXPECT_FALSE(r.errors.Empty()) << n;
    for (const ContentError& e : r.errors.All()) EXPECT_EQ(e.file, "cut.json") << e.ToString();
  }
  // The fixed seed gives the same damaged copies on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  // Mostly characters that JSON itself uses, so that the damage can also reach the checks behind
  // the parser. Below, sizeof - 1 leaves out the terminating zero.
  const char alphabet[] = "{}[]\":,0123456789.-eE truefalsnl*\\";
  for (int i = 0; i < 3000; ++i) {
    std::string damaged = good;
    // The three writes may hit the same place or put back the character that was there, so a copy
    // can still be valid.
    for (int k = 0; k < 3; ++k) {
      damaged[rng() % damaged.size()] = alphabet[rng() % (sizeof(alphabet) - 1)];
    }
    const AnimatorControllerResult r = LoadAnimatorController(damaged, "fuzz.json");
    // Whether a given copy loads is not known beforehand. What must hold is that a result without
    // errors is a success and one with errors is a failure.
    EXPECT_EQ(r.errors.Empty(), bool(r));
    for (const ContentError& e : r.errors.All()) EXPECT_EQ(e.file, "fuzz.json") << e.ToString();
  }
}

// Any stable hash will do; it must not change between runs, and both routes must agree.
TEST(ControllerLoad, HashIsStableAndServesNamesAndHashesAlike) {
  // Fixed values catch a change of the hash between builds, which a comparison of two calls in one
  // run would miss. The hash is signed, and this literal is above the largest int32_t, hence the
  // cast.
  EXPECT_EQ(Animator::StringToHash(""), static_cast<int32_t>(0x811C9DC5u));
  EXPECT_EQ(Animator::StringToHash("Mirror"), static_cast<int32_t>(0x1D247EE2u));
  EXPECT_NE(Animator::StringToHash("Walking"), Animator::StringToHash("WalkingMirror"));

  World world;
  Animator& a = world.CreateObject("a").AddComponent<Animator>();
  a.SetController(MustParse(kGood));
  // Each pair writes by one route and reads by the other: Walking, Count and Jump are set by hash
  // and read by name, Speed the other way round. No frame runs, so the trigger waits for
  // ResetTrigger.
  a.SetBool(Animator::StringToHash("Walking"), false);
  EXPECT_FALSE(a.GetBool("Walking"));
  a.SetFloat("Speed", 2.f);
  EXPECT_FLOAT_EQ(a.GetFloat(Animator::StringToHash("Speed")), 2.f);
  a.SetInteger(Animator::StringToHash("Count"), 7);
  EXPECT_EQ(a.GetInteger("Count"), 7);
  a.SetTrigger(Animator::StringToHash("Jump"));
  EXPECT_TRUE(a.GetBool("Jump"));
  a.ResetTrigger(Animator::StringToHash("Jump"));
  EXPECT_FALSE(a.GetBool("Jump"));
}

// Calls that do not fit the controller are logged and change nothing.
TEST(ControllerLoad, MismatchedParameterCallsAreLoggedAndIgnored) {
  World world;
  Animator& a = world.CreateObject("npc").AddComponent<Animator>();
  // The second argument is the file name that the messages below quote.
  a.SetController(MustParse(kGood, "animators/npc.json"));
  ScopedLogCapture log;
  // The calls differ in method and argument types, so each is wrapped in a function without
  // parameters. The lambdas hold a by reference and run while it is still alive.
  struct Case {
    std::function<void()> call;
    const char* line;
  };
  // A wrong name and a wrong type get different messages. SetBool on the trigger Jump is refused
  // although GetBool can read one. SetFloat on the int Count is refused too, not converted. An
  // unknown hash has no name to show, so the number itself is printed.
  const Case cases[] = {
      {[&] { a.SetBool("Runing", true); }, "npc: Animator: no parameter 'Runing' in animators/npc.json"},
      {[&] { a.SetTrigger("Walking"); }, "npc: Animator: parameter 'Walking' in animators/npc.json is of another type"},
      {[&] { a.SetBool("Jump", true); }, "npc: Animator: parameter 'Jump' in animators/npc.json is of another type"},
      {[&] { a.SetFloat("Count", 1.f); }, "npc: Animator: parameter 'Count' in animators/npc.json is of another type"},
      {[&] { a.SetInteger(12345, 1); }, "npc: Animator: no parameter with hash 12345 in animators/npc.json"},
      {[&] { a.Play("Fly"); }, "npc: Animator: no state 'Fly' in layer 'Base' of animators/npc.json"},
  };
  for (const Case& c : cases) {
    // Cleared before each call, so the comparison sees the line of that call alone.
    log->Clear();
    c.call();
    EXPECT_EQ(log->Texts(), std::vector<std::string>{c.line});
  }
  // After all the calls the values are still the defaults of kGood: Jump unset, Count at -2 and
  // Walk as the current state.
  EXPECT_FALSE(a.GetBool("Jump"));
  EXPECT_EQ(a.GetInteger("Count"), -2);
  EXPECT_EQ(a.GetCurrentStateName(), "Walk");
}

}  // namespace
}  // namespace tf::test
