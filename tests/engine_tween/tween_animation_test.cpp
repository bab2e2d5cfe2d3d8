// Tween animations and paths as content configures them, played by id or by object.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/type_registry.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_path.h"
#include "engine/tween/tweens.h"
#include "fakes.h"

namespace tf {
namespace {

using test::kStep;
using test::Advance;

// Sets up tween components through their public fields, as loaded content would, and checks what
// they do to objects when started by themselves, by id, by object or by operation name. The two
// helpers build a bound call and a configured animation. The usual path is to add a component,
// fill its fields before the first step, step the World and then read the object or the listeners'
// marks. The last tests cover reading fields from JSON and the path component.
BoundCall CallOn(Object& target, const TypeInfo* type, const char* op) {
  BoundCall call;
  call.target.Reset(&target);
  call.type = type;
  // The type is used without a check, so it must not be null. The operation is found by its
  // registered name.
  call.operation = type->FindOperation(op);
  call.text = std::string(type->name) + "." + op;
  return call;
}

TweenAnimation& AddAnimation(Object& o, TweenAnimationType type, float duration, const char* id, bool autoPlay) {
  auto& a = o.AddComponent<TweenAnimation>();
  a.animationType = type;
  a.duration = duration;
  // Linear, so that values sampled part of the way through can be worked out by hand.
  a.ease = Ease::Linear;
  a.id = id;
  a.autoPlay = autoPlay;
  return a;
}

// A tile that waits for "UpTile (7)"; when it has risen, its completion list plays the gate.
TEST(TweenAnimation, PlayedByIdRunsItsCompletionList) {
  World world;
  Object& tile = world.CreateObject("tile");
  Object& gate = world.CreateObject("gate");
  tile.GetTransform().SetPosition({0.f, 1.f, 0.f});
  TweenAnimation& up = AddAnimation(tile, TweenAnimationType::LocalMoveY, 0.5f, "UpTile (7)", false);
  up.endFloat = 1.f;
  // Makes the end an offset: the tile rises from 1 to 2, not to the endFloat of 1, where it
  // already stands.
  up.isRelative = true;
  TweenAnimation& lower = AddAnimation(gate, TweenAnimationType::MoveY, 0.5f, "gate", false);
  lower.endFloat = -2.f;
  std::vector<std::string> order;
  // Binds the gate by operation name, the way content links one animation's completion to
  // another's play.
  up.onComplete.Bind(CallOn(gate, TweenAnimation::StaticType(), "DOPlay"));
  up.onComplete.AddListener([&] { order.push_back("listener"); });
  lower.onStart.AddListener([&] { order.push_back("gate starts"); });

  Advance(world, 1.f);
  EXPECT_FLOAT_EQ(tile.GetTransform().Position().y, 1.f) << "waits until played";
  // The result is the number of animations the id reached.
  EXPECT_EQ(TweenAnimation::PlayById(world, "UpTile (7)"), 1);
  Advance(world, 0.25f);
  EXPECT_FLOAT_EQ(tile.GetTransform().Position().y, 1.5f);
  Advance(world, 0.25f);
  EXPECT_FLOAT_EQ(tile.GetTransform().Position().y, 2.f);
  // Checks the first entry alone, because the gate's start may come in a later frame. After
  // another quarter second the full order is compared.
  EXPECT_EQ(order.front(), "listener") << "bound calls and listeners run when it completes";
  Advance(world, 0.25f);
  EXPECT_EQ(order, (std::vector<std::string>{"listener", "gate starts"}));
  Advance(world, 0.5f);
  EXPECT_FLOAT_EQ(gate.GetTransform().Position().y, -2.f);

  // Played again once finished: nothing changes (a restart makes it anew).
  EXPECT_EQ(TweenAnimation::PlayById(world, "UpTile (7)"), 1);
  Advance(world, 1.f);
  EXPECT_FLOAT_EQ(tile.GetTransform().Position().y, 2.f);
  // The relative rise is taken anew from where the tile now stands, so it goes from 2 to 3.
  EXPECT_EQ(TweenAnimation::RestartById(world, "UpTile (7)"), 1);
  Advance(world, 0.5f);
  EXPECT_FLOAT_EQ(tile.GetTransform().Position().y, 3.f);
  // The third entry is the listener again. The gate is asked to play again too, but it has
  // finished and so does not report a second start.
  EXPECT_EQ(order.size(), 3u) << "the completion list ran again";
}

// A platform's start-up may play an id before the animation's own first frame has come.
TEST(TweenAnimation, PlayedByIdBeforeItsFirstFrame) {
  World world;
  Object& platform = world.CreateObject("platform");
  TweenAnimation& up = AddAnimation(platform, TweenAnimationType::MoveY, 0.5f, "Up2", false);
  up.endFloat = 3.f;
  // Called with no step taken, so the animation must be found by its id and set going before its
  // own first frame. It then ends on time after 0.5 s.
  EXPECT_EQ(TweenAnimation::PlayById(world, "Up2"), 1);
  Advance(world, 0.5f);
  EXPECT_FLOAT_EQ(platform.GetTransform().Position().y, 3.f);
}

TEST(TweenAnimation, AutoPlayStartsAfterItsDelay) {
  World world;
  Object& o = world.CreateObject("o");
  TweenAnimation& a = AddAnimation(o, TweenAnimationType::Move, 0.5f, "", true);
  a.endValue = {2.f, 0.f, 0.f};
  a.delay = 0.5f;
  // Stays -1 if the start is not reported, which no frame number can match.
  int startFrame = -1;
  a.onStart.AddListener([&] { startFrame = static_cast<int>(world.GetTime().frameCount); });
  Advance(world, 1.f);
  // With frames of 0.25 s the 0.5 s delay runs out in frame 2. The move then takes until 1 s,
  // exactly the time advanced.
  EXPECT_EQ(startFrame, 2);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 2.f);
}

// ---- every kind, configured by fields ----

struct KindCase {
  const char* name;
  // Sets the fields that make the kind; the duration is set by the test beforehand.
  std::function<void(TweenAnimation&)> configure;
  std::function<float(Object&)> read;
  float end;
};

class AnimationKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(AnimationKinds, ReachTheirEndValue) {
  const KindCase& c = GetParam();
  World world;
  Object& parent = world.CreateObject("parent");
  Object& o = world.CreateObject("o", &parent);
  // Lifts the parent by 10, so that world and local moves to the same end value finish at
  // different heights.
  parent.GetTransform().SetPosition({0.f, 10.f, 0.f});
  // One component for each kind that does not drive the transform, so that every case can run on
  // the same object.
  o.AddComponent<test::FakeImage>();
  o.AddComponent<test::FakeSource>();
  o.AddComponent<test::FakeCamera>();
  o.AddComponent<test::FakeRenderer>();
  auto& a = o.AddComponent<TweenAnimation>();
  a.duration = 0.5f;
  c.configure(a);
  bool completed = false;
  a.onComplete.AddListener([&] { completed = true; });
  // Nothing calls play, so the case relies on autoPlay being on by default. One second leaves room
  // for the 0.5 s duration.
  Advance(world, 1.f);
  EXPECT_TRUE(completed);
  EXPECT_NEAR(c.read(o), c.end, 1e-4f);
}

// Takes both end fields, because a kind uses either the vector or the single number. The cases
// pass zero for the one that does not apply.
KindCase Kind(const char* name, TweenAnimationType type, Vec3 endValue, float endFloat, std::function<float(Object&)> read,
              float end) {
  // The lambda copies its captures, since the arguments are gone by the time the test runs it.
  return {name,
          [=](TweenAnimation& a) {
            a.animationType = type;
            a.endValue = endValue;
            a.endFloat = endFloat;
          },
          std::move(read), end};
}

// Gives the value a component kind drives: 0 for the image, 1 for the source, 2 for the camera,
// and any other number for the renderer. The component is used without a null check, so the object
// must have it.
float ComponentValue(Object& o, int which) {
  switch (which) {
    case 0: return o.GetComponent<test::FakeImage>()->alpha;
    case 1: return o.GetComponent<test::FakeSource>()->volume;
    case 2: return o.GetComponent<test::FakeCamera>()->size;
    default: return o.GetComponent<test::FakeRenderer>()->tiling.y;
  }
}

// Heights are read in world space: LocalMove to 3 under a parent at 10 gives 13, while Move gives
// 3. Rotations are read from the forward vector, which a turn of 90 degrees about y points along
// +x and one of -90 along -x. The shake's result is its distance from the resting place at (0, 10,
// 0), so it must end at 0.
INSTANTIATE_TEST_SUITE_P(
    Fields, AnimationKinds,
    ::testing::Values(
        Kind("Move", TweenAnimationType::Move, {0, 3, 0}, 0, [](Object& o) { return o.GetTransform().Position().y; }, 3),
        Kind("LocalMove", TweenAnimationType::LocalMove, {0, 3, 0}, 0,
             [](Object& o) { return o.GetTransform().Position().y; }, 13),
        Kind("MoveY", TweenAnimationType::MoveY, {}, 4, [](Object& o) { return o.GetTransform().Position().y; }, 4),
        Kind("LocalMoveY", TweenAnimationType::LocalMoveY, {}, 4,
             [](Object& o) { return o.GetTransform().Position().y; }, 14),
        Kind("Rotate", TweenAnimationType::Rotate, {0, 90, 0}, 0,
             [](Object& o) { return o.GetTransform().Forward().x; }, 1),
        Kind("LocalRotate", TweenAnimationType::LocalRotate, {0, -90, 0}, 0,
             [](Object& o) { return o.GetTransform().Forward().x; }, -1),
        Kind("Scale", TweenAnimationType::Scale, {1, 0.5f, 1}, 0,
             [](Object& o) { return o.GetTransform().LocalScale().y; }, 0.5f),
        Kind("Fade", TweenAnimationType::Fade, {}, 0.25f, [](Object& o) { return ComponentValue(o, 0); }, 0.25f),
        Kind("Volume", TweenAnimationType::Volume, {}, 0.45f, [](Object& o) { return ComponentValue(o, 1); }, 0.45f),
        Kind("OrthoSize", TweenAnimationType::OrthoSize, {}, 6, [](Object& o) { return ComponentValue(o, 2); }, 6),
        Kind("Tiling", TweenAnimationType::Tiling, {1, 64, 0}, 0, [](Object& o) { return ComponentValue(o, 3); }, 64),
        Kind("Shake", TweenAnimationType::Shake, {1, 1, 1}, 0,
             [](Object& o) { return glm::length(o.GetTransform().Position() - Vec3(0, 10, 0)); }, 0)),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(TweenAnimation, AFadeWithoutAnAlphaSaysWhereAndDoesNothing) {
  ScopedLogCapture log;
  World world;
  Object& o = world.CreateObject("TapIcon");
  auto& a = AddAnimation(o, TweenAnimationType::Fade, 0.5f, "fade", true);
  Advance(world, 0.5f);
  // Playing and restarting by hand must not make a tween either, as there is still nothing to
  // fade.
  a.DOPlay();
  a.DORestart();
  EXPECT_FALSE(a.GetTween().IsActive());
  ASSERT_FALSE(log->Lines().empty());
  // The message has to carry the object's name in quotes, so that the faulty content can be found.
  EXPECT_NE(log->Lines()[0].text.find("'TapIcon'"), std::string::npos);
}

// ---- by object ----

TEST(TweenAnimation, PlayAllOnReachesItsComponentsTheirTargetsAndItsTweens) {
  World world;
  Object& bridge = world.CreateObject("bridge");
  Object& lever = world.CreateObject("lever");
  Object& other = world.CreateObject("other");
  AddAnimation(bridge, TweenAnimationType::Move, 0.5f, "", false).endValue = {1.f, 0.f, 0.f};
  AddAnimation(bridge, TweenAnimationType::Scale, 0.5f, "", false).endValue = {2.f, 2.f, 2.f};
  TweenAnimation& remote = AddAnimation(lever, TweenAnimationType::LocalRotate, 0.5f, "", false);
  // The component sits on the lever but moves the bridge, so it has to be found through its target
  // and not through its owner.
  remote.targetObject.Reset(&bridge);
  remote.endValue = {0.f, 90.f, 0.f};
  AddAnimation(other, TweenAnimationType::Move, 0.5f, "", false).endValue = {5.f, 0.f, 0.f};
  float plain = 0.f;
  // Not made by a component; SetTarget is what ties this tween to the bridge.
  Tween paused = Tweens::Float(world, [&] { return plain; }, [&](float v) { plain = v; }, 1.f, 0.5f).SetTarget(bridge);
  paused.Pause();
  // Lets the components have their first frame before they are played. Nothing moves yet, since
  // autoPlay is off and the plain tween is paused.
  world.Step(kStep);

  // Two components on the bridge, one on the lever that targets it, and the paused plain tween
  // make four. The animation on the other object is not counted and must not move.
  EXPECT_EQ(TweenAnimation::PlayAllOn(bridge), 4);
  Advance(world, 0.5f);
  EXPECT_FLOAT_EQ(bridge.GetTransform().Position().x, 1.f);
  EXPECT_FLOAT_EQ(bridge.GetTransform().LocalScale().x, 2.f);
  EXPECT_NEAR(bridge.GetTransform().Forward().x, 1.f, 1e-4f);
  EXPECT_FLOAT_EQ(plain, 1.f);
  EXPECT_FLOAT_EQ(other.GetTransform().Position().x, 0.f);
}

TEST(TweenAnimation, EndsWithItsComponentEvenWhenAnimatingAnotherObject) {
  World world;
  Object& driver = world.CreateObject("driver");
  Object& platform = world.CreateObject("platform");
  TweenAnimation& a = AddAnimation(driver, TweenAnimationType::MoveY, 1.f, "bob", true);
  a.targetObject.Reset(&platform);
  a.endFloat = 4.f;
  Advance(world, 0.5f);
  // Copied before the component is destroyed, because the component must not be asked for its
  // tween afterwards.
  const Tween t = a.GetTween();
  // The destruction lets the current frame finish. At 0.5 s the platform is at 2, the next frame
  // of 0.25 s takes it to 3, and there it stays.
  world.Destroy(a);
  Advance(world, 1.f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FLOAT_EQ(platform.GetTransform().Position().y, 3.f);  // the frame it went, then no more
  // The id no longer reaches anything once its component is gone.
  EXPECT_EQ(TweenAnimation::PlayById(world, "bob"), 0);
}

// ---- operations content binds to ----

struct OperationCase {
  const char* operation;
  Arg arg;
  // The move runs at four units a second, so x is 2 at the moment of the call.
  float xAfter;  // of a 1 s linear move to x = 4, called at 0.5 s, read 0.25 s later
  // Whether the tween still exists afterwards; a paused one does, a completed or killed one does
  // not.
  bool active;
};

class AnimationOperations : public ::testing::TestWithParam<OperationCase> {};

TEST_P(AnimationOperations, CalledByName) {
  const OperationCase& c = GetParam();
  World world;
  Object& o = world.CreateObject("o");
  TweenAnimation& a = AddAnimation(o, TweenAnimationType::Move, 1.f, "door", true);
  a.endValue = {4.f, 0.f, 0.f};
  Advance(world, 0.5f);
  // Sends the operation by its name, with an argument where it takes one, and expects exactly one
  // receiver.
  EXPECT_EQ(o.SendMessage(c.operation, c.arg), 1);
  Advance(world, 0.25f);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, c.xAfter);
  EXPECT_EQ(a.GetTween().IsActive(), c.active);
}

// From x = 2, a quarter second forward gives 3, backward 1, and standing still 2. A restart in the
// middle goes back to x = 0 and plays on to 1. Killing by an id that does not match leaves the
// tween running, so it reaches 3.
INSTANTIATE_TEST_SUITE_P(Registered, AnimationOperations,
                         ::testing::Values(OperationCase{"DOPlay", {}, 3.f, true},
                                           OperationCase{"DOPause", {}, 2.f, true},
                                           OperationCase{"DOTogglePause", {}, 2.f, true},
                                           OperationCase{"DOPlayBackwards", {}, 1.f, true},
                                           OperationCase{"DORestart", {}, 1.f, true},
                                           OperationCase{"DOComplete", {}, 4.f, false},
                                           OperationCase{"DOKill", {}, 2.f, false},
                                           OperationCase{"DOKillById", Arg{std::string("door")}, 2.f, false},
                                           OperationCase{"DOKillById", Arg{std::string("other")}, 3.f, true},
                                           OperationCase{"DOPlayBackwardsById", Arg{std::string("door")}, 1.f, true},
                                           OperationCase{"DORestartById", Arg{std::string("door")}, 1.f, true}),
                         [](const ::testing::TestParamInfo<OperationCase>& info) {
                           // The index is added because operations such as DOKillById occur more
                           // than once, and test names within a suite must be unique.
                           return std::string(info.param.operation) + std::to_string(info.index);
                         });

// ---- fields as content writes them ----

class NoScene : public FieldContext {
 public:
  // Finds no objects, assets or paths. The fields read in the test are plain values and enum
  // names, so they need no lookups.
  Object* FindObject(std::string_view) override { return nullptr; }
  std::shared_ptr<Asset> FindAsset(std::string_view, const TypeInfo*) override { return nullptr; }
  std::string ResolvePath(std::string_view) override { return {}; }
  // Collects failures rather than stopping, so the test can check at the end that there were none.
  void Fail(std::string_view what) override { failures.emplace_back(what); }
  std::vector<std::string> failures;
};

TEST(TweenAnimation, FieldsReadFromContent) {
  World world;
  auto& a = world.CreateObject("o").AddComponent<TweenAnimation>();
  const Json content = Json::parse(R"({
    "animationType": "Fade", "endFloat": 0.25, "endValue": [1, 2, 3], "ease": "InOutCubic",
    "loops": -1, "loopType": "Yoyo", "id": "Up2", "autoPlay": false, "autoKill": false,
    "isRelative": true, "duration": 2.5, "delay": 0.5, "rotateMode": "Euler", "snapping": true,
    "unscaledTime": true, "shakeVibrato": 12, "shakeRandomness": 45, "shakeFadeOut": false })");
  NoScene ctx;
  for (auto it = content.begin(); it != content.end(); ++it) {
    // Looks up each JSON key among the registered fields, so a field that is renamed or not
    // registered fails here under its own name.
    const FieldInfo* f = TypeRegistry::FindField(TweenAnimation::StaticType(), it.key());
    // Must be an assertion that ends the test, because the field is dereferenced next.
    ASSERT_NE(f, nullptr) << it.key();
    f->read(static_cast<Component*>(&a), it.value(), ctx);
  }
  EXPECT_TRUE(ctx.failures.empty());
  EXPECT_EQ(a.animationType, TweenAnimationType::Fade);
  EXPECT_FLOAT_EQ(a.endFloat, 0.25f);
  EXPECT_EQ(a.endValue, Vec3(1.f, 2.f, 3.f));
  EXPECT_EQ(a.ease, Ease::InOutCubic);
  EXPECT_EQ(a.loops, -1);
  EXPECT_EQ(a.loopType, LoopType::Yoyo);
  EXPECT_EQ(a.id, "Up2");
  EXPECT_FALSE(a.autoPlay);
  EXPECT_FALSE(a.autoKill);
  EXPECT_TRUE(a.isRelative);
  EXPECT_FLOAT_EQ(a.duration, 2.5f);
  EXPECT_FLOAT_EQ(a.delay, 0.5f);
  EXPECT_EQ(a.rotateMode, RotateMode::Euler);
  EXPECT_TRUE(a.snapping);
  EXPECT_TRUE(a.unscaledTime);
  EXPECT_FLOAT_EQ(a.shakeVibrato, 12.f);
  EXPECT_FLOAT_EQ(a.shakeRandomness, 45.f);
  EXPECT_FALSE(a.shakeFadeOut);
  // For the path component it is enough here that the fields are registered; their values are not
  // read.
  EXPECT_NE(TypeRegistry::FindField(TweenPath::StaticType(), "waypoints"), nullptr);
  EXPECT_NE(TypeRegistry::FindField(TweenPath::StaticType(), "onComplete"), nullptr);
  // The registry must hand out the very same TypeInfo as the class, since the pointers are
  // compared.
  EXPECT_EQ(TypeRegistry::Instance().Find("TweenAnimation"), TweenAnimation::StaticType());
  EXPECT_EQ(TypeRegistry::Instance().Find("TweenPath"), TweenPath::StaticType());
}

// ---- paths ----

// An elevator: its condition names the path tween before the first frame and plays it later.
TEST(TweenPath, RenamedBeforeStartThenPlayedById) {
  World world;
  Object& lift = world.CreateObject("lift");
  auto& path = lift.AddComponent<TweenPath>();
  // Two units along z and then three up, five in all over one second. Halfway is 2.5 units, which
  // is half a unit into the climb: (0, 0.5, 2).
  path.waypoints = {{0.f, 0.f, 2.f}, {0.f, 3.f, 2.f}};
  path.duration = 1.f;
  path.ease = Ease::Linear;
  path.autoPlay = false;
  bool arrived = false;
  path.onComplete.AddListener([&] { arrived = true; });
  // Set before the first step, so the tween has to carry this id when it is made.
  path.SetId("lift-path");
  Advance(world, 0.5f);
  EXPECT_EQ(lift.GetTransform().Position(), Vec3(0.f));
  // Goes through the tween system's own lookup and not the component, so the id must have reached
  // the tween itself. Until then the lift has stood still, since autoPlay is off.
  EXPECT_EQ(Tweens::Play(world, "lift-path"), 1);
  Advance(world, 0.5f);
  EXPECT_NEAR(glm::length(lift.GetTransform().Position() - Vec3(0.f, 0.5f, 2.f)), 0.f, 1e-5f);
  Advance(world, 0.5f);
  EXPECT_TRUE(arrived);
  EXPECT_NEAR(glm::length(lift.GetTransform().Position() - Vec3(0.f, 3.f, 2.f)), 0.f, 1e-5f);
}

}  // namespace
}  // namespace tf
