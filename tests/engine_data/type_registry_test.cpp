// The registry's field kinds, operations and callback lists, read through a tiny scene.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/project.h"
#include "engine/data/type_registry.h"
#include "tests/engine_data/test_types.h"

namespace tf::test {
namespace {

// Resolves "#name" to objects of a small world and records failures.
class FakeContext final : public FieldContext {
 public:
  explicit FakeContext(World& world) : _world(world) {}
  Object* FindObject(std::string_view ref) override {
    // A reference needs the '#' and at least one character after it. Anything shorter or unmarked
    // gives null, the same answer as for an object that does not exist.
    if (ref.size() < 2 || ref[0] != '#') return nullptr;
    ref.remove_prefix(1);
    const size_t slash = ref.find('/');
    // Without a slash, substr runs to the end and the whole rest is the root's name. Only the
    // first slash splits: "#b/Lid" is root "b" and path "Lid", while "#b/Lid/Probe" hands
    // "Lid/Probe" to FindChild.
    Object* root = _world.Find(ref.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->FindChild(ref.substr(slash + 1));
  }
  // The wanted type is ignored, so "Other" comes back even for a ProbeData field. Refusing it is
  // left to the field's reader, which the "is a OtherData, not a ProbeData" case checks.
  std::shared_ptr<Asset> FindAsset(std::string_view name, const TypeInfo*) override {
    if (name == "Shared") return shared;
    if (name == "Other") return other;
    return nullptr;
  }
  std::string ResolvePath(std::string_view) override { return {}; }
  void Fail(std::string_view what) override { failures.emplace_back(what); }

  std::vector<std::string> failures;
  std::shared_ptr<ProbeData> shared = std::make_shared<ProbeData>();
  std::shared_ptr<OtherData> other = std::make_shared<OtherData>();

 private:
  World& _world;
};

// Two objects, a and b, each carry a Probe. Read and Write go through the registered accessors of
// a's probe, so a test exercises the registry and can then compare the member itself.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trace outlives a single test, and the probes were already built as members before this
    // runs, so older notes are dropped first.
    Trace().clear();
    ctx.shared->SetName("Shared");
    ctx.other->SetName("Other");
    // A child named like a registered type, to tell paths from component references.
    world.CreateObject("Probe", &b);
    // Lid carries a Probe component while the child named "Probe" carries none. That difference
    // lets the tests tell a path ending in an object from one ending in a component type.
    world.CreateObject("Lid", &b).AddComponent<Probe>();
  }
  // Reads one field of probe `a` from JSON text; the failure text, or "" when it read.
  std::string Read(const char* field, const char* json) {
    const FieldInfo* f = TypeRegistry::FindField(Probe::StaticType(), field);
    EXPECT_NE(f, nullptr) << field;
    ctx.failures.clear();
    // A void pointer carries no type, so the accessor has to cast back from the very pointer type
    // that went in. Passing the Component base here, and its const form in Write, keeps both sides
    // on the same address.
    f->read(static_cast<void*>(static_cast<Component*>(&probe)), Json::parse(json), ctx);
    // Only the first failure is returned; later ones stay in ctx.failures until the next Read
    // clears them.
    return ctx.failures.empty() ? "" : ctx.failures.front();
  }
  Json Write(const char* field) {
    struct Names final : StateContext {
      // Objects are written by plain name, without '#' or path, so reading "#b/Lid" writes back
      // "Lid".
      std::string IdOf(const Object* o) const override { return o ? o->Name() : ""; }
    } names;
    return TypeRegistry::FindField(Probe::StaticType(), field)->write(static_cast<const void*>(static_cast<const Component*>(&probe)), names);
  }

  // Declaration order matters: the references below are initialised from the world, and the
  // context keeps a reference to it. Members are destroyed in reverse, so the world goes last.
  World world;
  Object& a = world.CreateObject("a");
  Object& b = world.CreateObject("b");
  Probe& probe = a.AddComponent<Probe>();
  Probe& probeB = b.AddComponent<Probe>();
  FakeContext ctx{world};
};

struct FieldCase {
  const char* field;
  // JSON text as content would hold it, so a string brings its own quotes: "\"DONE\"" is a string
  // and "1" is a number.
  const char* json;
  const char* failure;  // "" when the value is good
  const char* writes;   // what the state dump then shows ("" = same as json)
};

// Runs each FieldCase in the fixture above, with a project that names two more layers.
class FieldKinds : public Registry, public ::testing::WithParamInterface<FieldCase> {
 protected:
  // Layer masks read names: a project with two layers of its own besides the engine's.
  void SetUp() override {
    // This override replaces the base one, so the base has to be called by hand or the assets and
    // children would be missing.
    Registry::SetUp();
    ProjectSettings project = ProjectSettings::Defaults();
    // The index is the layer's bit in a mask: Rock is 1 << 8 = 256 and Tile is 1 << 10 = 1024,
    // which is why the number 1280 in the cases writes back as both names.
    project.layerNames[8] = "Rock";
    project.layerNames[10] = "Tile";
    ApplyProject(project);
  }
  // Puts the default layers back, so that the names set here do not carry over into later tests.
  void TearDown() override { ApplyProject(ProjectSettings::Defaults()); }
};

// A case with a failure text passes when the message contains that text, and nothing is written
// back. Otherwise the value must read without complaint and come out of Write in its normal form.
TEST_P(FieldKinds, ReadAndWriteBack) {
  const FieldCase& c = GetParam();
  const std::string failure = Read(c.field, c.json);
  if (*c.failure) {
    EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
    return;
  }
  EXPECT_EQ(failure, "");
  // Both sides are compared as parsed values, so spacing in the table's text does not count.
  EXPECT_EQ(Write(c.field), Json::parse(*c.writes ? c.writes : c.json));
}

// Numbers sit on the edges of their types: 2147483648 is one past the largest int32, 1e39 is
// beyond a float, 4294967296 is one past 32 bits. For masks, 1048576 is 1 << 20, a layer without a
// name, so it stays a number, and 4294967295 sets all 32 bits and writes as -1. Fields repeat, so
// the test name starts with the index, as in "Case0_flag".
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldKinds,
    ::testing::Values(
        FieldCase{"flag", "true", "", ""}, FieldCase{"flag", "1", "expected true or false", ""},
        FieldCase{"count", "-2147483648", "", ""}, FieldCase{"count", "2147483648", "out of 32-bit range", ""},
        FieldCase{"count", "18446744073709551615", "out of 32-bit range", ""},
        FieldCase{"count", "2.5", "expected an integer", ""}, FieldCase{"speed", "3", "", "3.0"},
        FieldCase{"speed", "0.5", "", ""}, FieldCase{"speed", "1e39", "does not fit a float", ""},
        FieldCase{"label", "\"x y\"", "", ""}, FieldCase{"label", "null", "expected a string", ""},
        FieldCase{"mode", "\"DONE\"", "", ""}, FieldCase{"mode", "1", "", "\"RUNNING\""},
        FieldCase{"mode", "3", "out of range", ""}, FieldCase{"mode", "-1", "out of range", ""},
        FieldCase{"mode", "\"done\"", "is not one of", ""}, FieldCase{"offset", "[1, 2.5, -3]", "", "[1.0, 2.5, -3.0]"},
        FieldCase{"offset", "[1, 2]", "expected [x, y, z]", ""}, FieldCase{"offset", "[1, 2, 1e39]", "finite", ""},
        FieldCase{"tint", "[0.5, 0.25, 1]", "", "[0.5, 0.25, 1.0, 1.0]"},
        FieldCase{"tint", "[0, 0, 0, 0.5]", "", "[0.0, 0.0, 0.0, 0.5]"}, FieldCase{"tint", "[1, 1]", "expected [r, g, b]", ""},
        FieldCase{"numbers", "[3, 1, 2]", "", ""}, FieldCase{"numbers", "{}", "expected a list", ""},
        FieldCase{"weights", "{\"b\": 0.5, \"a\": 2}", "", "{\"a\": 2.0, \"b\": 0.5}"},
        FieldCase{"levels", "{\"-3\": true, \"12\": false}", "", ""},
        FieldCase{"levels", "{\"12abc\": true}", "map key '12abc'", ""},
        FieldCase{"levels", "{\"99999999999\": true}", "map key '99999999999'", ""},
        FieldCase{"levels", "{\"\": true}", "map key ''", ""},
        FieldCase{"perMode", "{\"DONE\": 2, \"0\": 1}", "", "{\"IDLE\": 1, \"DONE\": 2}"},
        FieldCase{"perMode", "{\"FAST\": 2}", "map key 'FAST' is no member", ""},
        FieldCase{"perMode", "{\"3\": 2}", "map key '3' is no member", ""},
        FieldCase{"target", "\"#b\"", "", "\"b\""}, FieldCase{"target", "\"#b/Lid\"", "", "\"Lid\""},
        FieldCase{"target", "null", "", ""}, FieldCase{"target", "\"#nobody\"", "no object '#nobody'", ""},
        FieldCase{"target", "3", "expected an object reference", ""},
        FieldCase{"other", "\"#b\"", "", "\"b\""}, FieldCase{"other", "\"#b/Probe\"", "", "\"b\""},
        FieldCase{"other", "\"#b/Lid\"", "", "\"Lid\""},
        FieldCase{"other", "\"#b/Lid/Probe\"", "", "\"Lid\""},
        FieldCase{"other", "\"#b/Probe/Probe\"", "object '#b/Probe' has no Probe component", ""},
        FieldCase{"other", "\"#a/ProbeData\"", "object '#a' has no ProbeData component", ""},
        FieldCase{"data", "\"Shared\"", "", ""}, FieldCase{"data", "\"Other\"", "is a OtherData, not a ProbeData", ""},
        FieldCase{"data", "\"Nope\"", "no asset 'Nope'", ""}, FieldCase{"data", "7", "expected an asset name", ""},
        FieldCase{"baseLabel", "\"inherited\"", "", ""},
        // Default layers: 8 "Rock", 10 "Tile", 14 "Player"; layer 20 has no name.
        FieldCase{"hits", "\"Rock\"", "", "[\"Rock\"]"}, FieldCase{"hits", "[\"Tile\", \"Rock\"]", "", "[\"Rock\", \"Tile\"]"},
        FieldCase{"hits", "1280", "", "[\"Rock\", \"Tile\"]"}, FieldCase{"hits", "[]", "", ""},
        FieldCase{"hits", "1048576", "", ""}, FieldCase{"hits", "4294967295", "", "-1"},
        FieldCase{"hits", "[\"Rock\", \"Lava\"]", "unknown layer 'Lava'", ""},
        FieldCase{"hits", "[8]", "expected a layer name", ""}, FieldCase{"hits", "2.5", "no fraction", ""},
        FieldCase{"hits", "4294967296", "out of 32-bit range", ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index) + "_" + info.param.field; });

TEST_F(Registry, AChildNamedLikeATypeIsStillReachedByPath) {
  // "#b/Probe" is b's Probe (b has one); the child named Probe has none, so the path would fail.
  EXPECT_EQ(Read("other", "\"#b/Probe\""), "");
  EXPECT_EQ(probe.other.Get(), &probeB);
  EXPECT_EQ(Read("target", "\"#b/Probe\""), "");
  // The same text that gave b's component above gives the child object here, because an Object
  // handle takes the last part as a name and not as a type.
  EXPECT_EQ(probe.target.Get(), b.FindChild("Probe"));
}

// Looks up one operation per argument kind, checks the declared kind, then invokes it and reads
// its effect from the trace.
TEST_F(Registry, OperationsOfEveryShapeAreBindable) {
  const TypeInfo* t = Probe::StaticType();
  struct OpCase {
    const char* name;
    ArgKind kind;
    Arg arg;
    const char* trace;
  };
  // "PingFromBase" is a second name that leads to the same "Ping" note. The float shows as
  // 0.250000 because std::to_string prints six decimals.
  const OpCase cases[] = {{"Ping", ArgKind::None, {}, "Ping a"},
                          {"PingFromBase", ArgKind::None, {}, "Ping a"},
                          {"AddCount", ArgKind::Int, int32_t{4}, "AddCount a 4"},
                          {"SetFlag", ArgKind::Bool, true, "SetFlag a true"},
                          {"SetSpeed", ArgKind::Float, 0.25f, "SetSpeed a 0.250000"},
                          {"SetLabel", ArgKind::String, std::string("hi"), "SetLabel a hi"},
                          {"SetTarget", ArgKind::ObjectRef, Handle<Object>(&b), "SetTarget a b"}};
  for (const auto& c : cases) {
    const OperationInfo* op = t->FindOperation(c.name);
    ASSERT_NE(op, nullptr) << c.name;
    EXPECT_EQ(op->argKind, c.kind) << c.name;
    // Cleared for each case, so the comparison below also proves that the operation ran exactly
    // once.
    Trace().clear();
    op->invoke(probe, c.arg);
    EXPECT_EQ(Trace(), std::vector<std::string>{c.trace});
  }
  ASSERT_NE(t->FindOperation("Count"), nullptr);  // a const operation
  const OperationInfo* inherited = t->FindOperation("Ping");
  // Comparing addresses shows that Probe's lookup returns ProbeBase's own entry and not a second
  // one.
  EXPECT_EQ(inherited, ProbeBase::StaticType()->FindOperation("Ping"));
}

TEST_F(Registry, AssetsHaveOperationsAndAFactory) {
  auto& registry = TypeRegistry::Instance();
  EXPECT_TRUE(registry.IsAsset(ProbeData::StaticType()));
  EXPECT_FALSE(registry.IsAsset(Probe::StaticType()));
  auto made = std::dynamic_pointer_cast<ProbeData>(registry.CreateAsset(ProbeData::StaticType()));
  ASSERT_NE(made, nullptr);
  // Asset operations are looked up through the registry with the type, unlike component
  // operations, which are found on the TypeInfo. Points go from 0 to 5.
  registry.FindAssetOperation(ProbeData::StaticType(), "AddPoints")->invoke(*made, int32_t{5});
  registry.FindAssetOperation(ProbeData::StaticType(), "Raise")->invoke(*made, {});
  EXPECT_EQ(made->points, 5);
  EXPECT_EQ(made->raised, 1);
  // The lookup respects the type: Raise belongs to ProbeData, so OtherData has none. In the same
  // way the factory returns null for a component type.
  EXPECT_EQ(registry.FindAssetOperation(OtherData::StaticType(), "Raise"), nullptr);
  EXPECT_EQ(registry.CreateAsset(Probe::StaticType()), nullptr);
}

TEST_F(Registry, ASecondTypeWithATakenNameIsRefused) {
  ScopedLogCapture log;
  // Static, because Add gets only an address and the registry outlives this test.
  static TypeInfo impostor{"Probe", nullptr, {}, {}, {}};
  TypeRegistry::Instance().Add(&impostor, false);
  EXPECT_EQ(TypeRegistry::Instance().Find("Probe"), Probe::StaticType());
  EXPECT_TRUE(log->Contains("type registry: a second type named 'Probe' is ignored; content keeps the first"));
}

TEST_F(Registry, AllIsSortedByName) {
  const auto all = TypeRegistry::Instance().All();
  // An empty list would count as sorted, so the test stops here rather than pass for nothing.
  ASSERT_FALSE(all.empty());
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const TypeInfo* x, const TypeInfo* y) { return x->name < y->name; }));
}

TEST_F(Registry, MessagesByNameReachEveryComponentWithTheOperation) {
  a.AddComponent<Probe>();
  Trace().clear();
  // The result counts the components reached: a now has two Probes, so 2, and each leaves its own
  // note. An unknown name reaches nobody and gives 0.
  EXPECT_EQ(a.SendMessage("AddCount", int32_t{2}), 2);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"AddCount a 2", "AddCount a 2"}));
  EXPECT_EQ(a.SendMessage("NoSuchOperation"), 0);
}

// ---- callback lists ----

TEST_F(Registry, BoundCallsRunFirstThenAppendedOnesInOrder) {
  // The second entry names the base type, "ProbeBase.Ping", and still reaches the Probe on a. The
  // third aims at an asset, which writes no trace, so its effect is checked through points.
  ASSERT_EQ(Read("onEvent", R"([{"target": "#b", "call": "Probe.AddCount", "arg": 3},
                                {"target": "#a", "call": "ProbeBase.Ping"},
                                {"asset": "Shared", "call": "ProbeData.AddPoints", "arg": 2}])"),
            "");
  probe.onEvent.AddListener([] { Trace().push_back("first appended"); });
  probe.onEvent.AddListener([] { Trace().push_back("second appended"); });
  Trace().clear();
  probe.Fire();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"AddCount b 3", "Ping a", "first appended", "second appended"}));
  EXPECT_EQ(ctx.shared->points, 2);
}

TEST_F(Registry, ABoundCallWhoseTargetIsGoneIsSkipped) {
  ASSERT_EQ(Read("onEvent", R"([{"target": "#b", "call": "Probe.Ping"}, {"target": "#a", "call": "Probe.Ping"}])"), "");
  world.Destroy(b);
  // The world takes a step after Destroy before the list fires, and the trace is cleared after
  // that, so notes left by b on its way out are not counted.
  world.Step();
  Trace().clear();
  probe.Fire();
  EXPECT_EQ(Trace(), std::vector<std::string>{"Ping a"});
}

TEST_F(Registry, ReadingAListAgainKeepsWhatCodeAppended) {
  probe.onEvent.AddListener([] { Trace().push_back("appended"); });
  ASSERT_EQ(Read("onEvent", R"([{"target": "#a", "call": "Probe.Ping"}])"), "");
  // The second read replaces the bound call on a with one on b, which is why "Ping a" is absent
  // below. The listener added from code stays and still runs last.
  ASSERT_EQ(Read("onEvent", R"([{"target": "#b", "call": "Probe.Ping"}])"), "");
  Trace().clear();
  probe.Fire();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Ping b", "appended"}));
}

TEST_F(Registry, CallbackListsWriteTheirBoundCalls) {
  ASSERT_EQ(Read("onEvent", R"([{"target": "#b", "call": "Probe.SetSpeed", "arg": 0.5},
                                {"asset": "Shared", "call": "ProbeData.Raise"}])"),
            "");
  // The object comes back as "b" through IdOf, and a call bound without an argument writes no
  // "arg" key.
  EXPECT_EQ(Write("onEvent"), Json::parse(R"([{"target": "b", "call": "Probe.SetSpeed", "arg": 0.5},
                                              {"asset": "Shared", "call": "ProbeData.Raise"}])"));
}

// Listeners that change the list while it runs: nothing moves under the running call.
TEST(CallbackList, ChangesWhileRunningWaitForTheRunToEnd) {
  CallbackList list;
  std::vector<std::string> heard;
  list.AddListener([&] {
    heard.push_back("a");
    // The 64 additions count at once but are not called in this run: "late" is never heard, and
    // the list ends at 2 + 64 = 66.
    for (int i = 0; i < 64; ++i) list.AddListener([&] { heard.push_back("late"); });  // would reallocate
  });
  list.AddListener([&] { heard.push_back("b"); });
  list.Invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(list.ListenerCount(), 66u);
}

TEST(CallbackList, ClearingWhileRunningStopsTheRest) {
  CallbackList list;
  std::vector<std::string> heard;
  // At 100 characters the string is too long for the usual in-place buffer. If clearing destroyed
  // the running listener, the substr after RemoveAllListeners would read freed memory.
  std::string captured(100, 'x');  // a capture that lives on the heap
  list.AddListener([&, captured] {
    heard.push_back("a" + captured.substr(0, 1));
    list.RemoveAllListeners();
    heard.push_back("still here" + captured.substr(0, 1));
  });
  list.AddListener([&] { heard.push_back("b"); });
  list.Invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"ax", "still herex"}));
  EXPECT_EQ(list.ListenerCount(), 0u);
  EXPECT_TRUE(list.Empty());
  // A second run proves that the list is really empty: heard stays at two entries.
  list.Invoke();
  EXPECT_EQ(heard.size(), 2u);
}

TEST(CallbackList, ARunInsideARunIsSafe) {
  CallbackList list;
  int depth = 0, calls = 0;
  list.AddListener([&] {
    ++calls;
    // Depth is not lowered again, so the calls at depth 1 and 2 start a nested run and the third
    // does not. Each of the three calls then adds one empty listener, giving 1 + 3 = 4.
    if (++depth < 3) list.Invoke();
    list.AddListener([] {});
  });
  list.Invoke();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(list.ListenerCount(), 4u);
}

}  // namespace
}  // namespace tf::test
