// Control of tweens by id and by target, their end with their target, and safe handles.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "fakes.h"

namespace tf {
namespace {

using test::kStep;
using test::Advance;

// Three float tweens from 0 to 4 over 1 s: a (id "x", on first), b (id "x", on second),
// c (id "y", on first). Halfway through each stands at 2.
struct Trio {
  // The tweens made here read and write va, vb and vc through references into this object, so a
  // Trio must stay in place and alive while its world is stepped.
  explicit Trio(World& w) : world(w), first(w.CreateObject("first")), second(w.CreateObject("second")) {
    a = Make("x", first, va, doneA);
    b = Make("x", second, vb, doneB);
    c = Make("y", first, vc, doneC);
  }
  Tween Make(const char* id, Object& target, float& v, bool& done) {
    return Tweens::Float(world, [&v] { return v; }, [&v](float x) { v = x; }, 4.f, 1.f)
        .SetEase(Ease::Linear)
        .SetId(id)
        .SetTarget(target)
        .OnComplete([&done] { done = true; });
  }
  World& world;
  Object& first;
  Object& second;
  float va = 0.f, vb = 0.f, vc = 0.f;
  bool doneA = false, doneB = false, doneC = false;
  Tween a, b, c;
};

// One control operation in its two forms, by id and by target, with the state expected of the
// tweens it reaches. Both forms return how many tweens they reached.
struct ControlCase {
  const char* name;
  std::function<int(World&, std::string_view)> byId;
  std::function<int(Object&)> byTarget;
  float valueAfterQuarter;  // of a tween reached by the control, 0.25 s after it (unreached: 3)
  bool activeAfter;
  bool completed;
};

enum class Selector { ById, ByTarget };

class Control : public ::testing::TestWithParam<std::tuple<ControlCase, Selector>> {};

// Runs each control halfway through the tweens and looks again a quarter second later. The values
// move 4 units per second, so they stand at 2 when the control is applied, and a tween it does not
// reach goes on to 3, stays active and has not completed.
TEST_P(Control, ReachesExactlyTheMatchingTweens) {
  const auto& [c, selector] = GetParam();
  World world;
  Trio trio(world);
  Advance(world, 0.5f);
  // By id "x": a and b. By target `first`: a and c.
  const int reached = selector == Selector::ById ? c.byId(world, "x") : c.byTarget(trio.first);
  EXPECT_EQ(reached, 2);
  Advance(world, 0.25f);

  const bool byId = selector == Selector::ById;
  struct Seen {
    float value;
    bool done;
    Tween tween;
    bool reached;
  };
  // Tween a matches both selectors, b only the id and c only the target. Each run therefore has
  // one tween that must be left alone, which shows a control that reaches too much.
  const Seen seen[] = {{trio.va, trio.doneA, trio.a, true},
                       {trio.vb, trio.doneB, trio.b, byId},
                       {trio.vc, trio.doneC, trio.c, !byId}};
  for (size_t i = 0; i < 3; ++i) {
    const Seen& s = seen[i];
    SCOPED_TRACE("tween " + std::to_string(i));
    EXPECT_FLOAT_EQ(s.value, s.reached ? c.valueAfterQuarter : 3.f);
    EXPECT_EQ(s.tween.IsActive(), s.reached ? c.activeAfter : true);
    EXPECT_EQ(s.done, s.reached && c.completed);
  }
}

// The expected values start from 2 at the moment of control. Pausing or killing leaves 2, playing
// backwards for 0.25 s gives 2 - 1 = 1, restarting gives 0 + 1 = 1, and completing jumps to the
// end value 4.
const ControlCase kControls[] = {
    {"Pause", [](World& w, std::string_view id) { return Tweens::Pause(w, id); },
     [](Object& o) { return Tweens::Pause(o); }, 2.f, true, false},
    {"TogglePause", [](World& w, std::string_view id) { return Tweens::TogglePause(w, id); },
     [](Object& o) { return Tweens::TogglePause(o); }, 2.f, true, false},
    {"TogglePauseTwiceResumes",
     [](World& w, std::string_view id) {
       // The count comes from the first toggle; the second undoes it, so the tween moves on to 3
       // as if never paused.
       const int reached = Tweens::TogglePause(w, id);
       Tweens::TogglePause(w, id);
       return reached;
     },
     [](Object& o) {
       const int reached = Tweens::TogglePause(o);
       Tweens::TogglePause(o);
       return reached;
     },
     3.f, true, false},
    {"PlayBackwards", [](World& w, std::string_view id) { return Tweens::PlayBackwards(w, id); },
     [](Object& o) { return Tweens::PlayBackwards(o); }, 1.f, true, false},
    {"Restart", [](World& w, std::string_view id) { return Tweens::Restart(w, id); },
     [](Object& o) { return Tweens::Restart(o); }, 1.f, true, false},
    {"Complete", [](World& w, std::string_view id) { return Tweens::Complete(w, id); },
     [](Object& o) { return Tweens::Complete(o); }, 4.f, false, true},
    {"Kill", [](World& w, std::string_view id) { return Tweens::Kill(w, id); }, [](Object& o) { return Tweens::Kill(o); },
     2.f, false, false},
    {"KillAndComplete", [](World& w, std::string_view id) { return Tweens::Kill(w, id, true); },
     [](Object& o) { return Tweens::Kill(o, true); }, 4.f, false, true},
};

// Combine pairs each of the eight controls with both selectors, giving sixteen tests with names
// such as PauseById and PauseByTarget.
INSTANTIATE_TEST_SUITE_P(
    Operations, Control, ::testing::Combine(::testing::ValuesIn(kControls), ::testing::Values(Selector::ById, Selector::ByTarget)),
    [](const ::testing::TestParamInfo<std::tuple<ControlCase, Selector>>& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == Selector::ById ? "ById" : "ByTarget");
    });

// The value is 2 after the first half second, stays there through a paused half second, and
// reaches 3 after 0.25 s of play. Had the paused time counted, the tween would already have ended
// at 4.
TEST(Control, PausedThenPlayedByIdResumesWhereItStood) {
  World world;
  Trio trio(world);
  Advance(world, 0.5f);
  Tweens::Pause(world, "y");
  Advance(world, 0.5f);
  EXPECT_FLOAT_EQ(trio.vc, 2.f);
  Tweens::Play(world, "y");
  Advance(world, 0.25f);
  EXPECT_FLOAT_EQ(trio.vc, 3.f);
}

// The tween is given no id, so this guards against an empty id being taken as "all tweens without
// one".
TEST(Control, AnEmptyIdMatchesNothing) {
  World world;
  Object& o = world.CreateObject("o");
  Tween t = Tweens::Move(world, o, {1.f, 0.f, 0.f}, 1.f);
  EXPECT_EQ(Tweens::Kill(world, ""), 0);
  EXPECT_TRUE(t.IsActive());
}

// ---- a destroyed target ends its tween silently ----

struct DestroyCase {
  const char* name;
  // Makes the tween in the scene; returns what to destroy.
  std::function<Tween(World&, Object& parent, Object& child, std::function<void()>& destroy)> make;
};

class DestroyedTarget : public ::testing::TestWithParam<DestroyCase> {};

// Lets a 1 s tween run to its middle, destroys what it depends on and then waits well past its
// normal end. A tween that survived would show up as active, as later updates or as a completion.
TEST_P(DestroyedTarget, EndsTheTweenWithoutCallbacks) {
  ScopedLogCapture log;
  World world;
  Object& parent = world.CreateObject("parent");
  Object& child = world.CreateObject("child", &parent);
  std::function<void()> destroy;
  int updatesAfter = 0;
  bool completed = false;
  bool destroyed = false;
  Tween t = GetParam().make(world, parent, child, destroy);
  t.OnUpdate([&] { updatesAfter += destroyed ? 1 : 0; }).OnComplete([&] { completed = true; });
  Advance(world, 0.5f);
  destroy();
  world.Step(kStep);  // destruction happens at the end of this frame
  // Set only after the step, because the object still exists during the frame in which it is
  // destroyed and an update in that frame is allowed.
  destroyed = true;
  Advance(world, 2.f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(updatesAfter, 0);
  EXPECT_FALSE(completed);
  // The handle reporting inactive is not enough; the manager must have let go of the tween too.
  EXPECT_EQ(world.GetModule<TweenManager>().ActiveCount(), 0u);
  EXPECT_TRUE(log->Lines().empty()) << "dies silently";
  t.Kill(true);  // a call on the ended tween does nothing
  EXPECT_FALSE(completed);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, DestroyedTarget,
    ::testing::Values(
        DestroyCase{"Object",
                    [](World& w, Object&, Object& child, std::function<void()>& destroy) {
                      destroy = [&w, &child] { w.Destroy(child); };
                      return Tweens::Move(w, child, {5.f, 0.f, 0.f}, 1.f);
                    }},
        DestroyCase{"ParentOfTheObject",
                    [](World& w, Object& parent, Object& child, std::function<void()>& destroy) {
                      // Only the parent is destroyed; the tweened child goes with it, and that
                      // must end the tween as well.
                      destroy = [&w, &parent] { w.Destroy(parent); };
                      return Tweens::Scale(w, child, 0.f, 1.f);
                    }},
        DestroyCase{"ValueComponent",
                    [](World& w, Object&, Object& child, std::function<void()>& destroy) {
                      auto& image = child.AddComponent<test::FakeImage>();
                      // Destroys the component alone. The child object stays alive, so the tween
                      // has to follow the component it fades and not just the object.
                      destroy = [&w, &image] { w.Destroy(image); };
                      return Tweens::Fade(w, image, 0.f, 1.f);
                    }},
        DestroyCase{"LinkedOwner",
                    [](World& w, Object&, Object& child, std::function<void()>& destroy) {
                      auto& owner = child.AddComponent<test::FakeSource>();
                      destroy = [&w, &owner] { w.Destroy(owner); };
                      // The getter and setter touch no object, so SetLink is the only thing that
                      // ties this tween to the component.
                      return Tweens::Float(w, [] { return 0.f; }, [](float) {}, 1.f, 1.f).SetLink(owner);
                    }},
        DestroyCase{"FloatTarget",
                    [](World& w, Object&, Object& child, std::function<void()>& destroy) {
                      destroy = [&w, &child] { w.Destroy(child); };
                      return Tweens::Float(w, [] { return 0.f; }, [](float) {}, 1.f, 1.f).SetTarget(child);
                    }}),
    [](const ::testing::TestParamInfo<DestroyCase>& info) { return std::string(info.param.name); });

// ---- handles ----

TEST(TweenHandle, AnEndedTweenCannotReachTheTweenThatReusesItsPlace) {
  World world;
  Object& o = world.CreateObject("o");
  Tween old = Tweens::Move(world, o, {1.f, 0.f, 0.f}, 0.25f);
  Advance(world, 0.5f);
  ASSERT_FALSE(old.IsActive());
  Tween fresh = Tweens::Move(world, o, {2.f, 0.f, 0.f}, 1.f).SetId("fresh");
  old.Kill();
  old.Pause();
  old.SetId("stolen");
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_EQ(fresh.Id(), "fresh");
  EXPECT_EQ(old.Id(), "");
}

// The handle must not reach into the destroyed world: it reports inactive and Kill(true) does
// nothing. A default-made handle, which never had a tween, reports inactive too.
TEST(TweenHandle, OutlivesItsWorldSafely) {
  Tween kept;
  {
    World world;
    Object& o = world.CreateObject("o");
    kept = Tweens::Move(world, o, {1.f, 0.f, 0.f}, 1.f);
    EXPECT_TRUE(kept.IsActive());
  }
  EXPECT_FALSE(kept.IsActive());
  kept.Kill(true);
  EXPECT_FALSE(Tween{}.IsActive());
}

// ---- callbacks that change tweens while tweens run ----

TEST(TweenCallbacks, ATweenMadeByACallbackStartsInTheNextUpdate) {
  World world;
  Object& o = world.CreateObject("o");
  Tween second;
  int secondStartFrame = -1;
  Tweens::Move(world, o, {1.f, 0.f, 0.f}, 0.25f).OnComplete([&] {
    second = Tweens::Move(world, o, {2.f, 0.f, 0.f}, 0.5f).OnStart([&] {
      secondStartFrame = static_cast<int>(world.GetTime().frameCount);
    });
  });
  world.Step(kStep);
  EXPECT_TRUE(second.IsActive());
  EXPECT_EQ(secondStartFrame, -1);
  world.Step(kStep);
  EXPECT_EQ(secondStartFrame, 2);
  Advance(world, 0.25f);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 2.f);
}

TEST(TweenCallbacks, ATweenKilledByItsOwnUpdateNeverCompletes) {
  World world;
  Object& o = world.CreateObject("o");
  bool completed = false;
  Tween t;
  // The callback captures t by reference and runs only when the world steps, by which time the
  // finished chain has been assigned to it. The first frame is half the duration, so x is 0.5, the
  // tween kills itself, and the remaining three frames must not move it.
  t = Tweens::Move(world, o, {1.f, 0.f, 0.f}, 0.5f)
          .SetEase(Ease::Linear)
          .OnUpdate([&] {
            if (o.GetTransform().Position().x >= 0.5f) t.Kill();
          })
          .OnComplete([&] { completed = true; });
  Advance(world, 1.f);
  EXPECT_FALSE(completed);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 0.5f);
}

// The completion ends fifty tweens and adds fifty more while the manager is still updating, so the
// set of tweens changes a lot in the middle of a pass. The new ones last 5 s and are all still
// there to be paused at the end.
TEST(TweenCallbacks, KillingOthersByIdFromACompletionIsSafe) {
  World world;
  Object& o = world.CreateObject("o");
  std::vector<Tween> others;
  for (int i = 0; i < 50; ++i) others.push_back(Tweens::Scale(world, o, 2.f, 5.f).SetId("others"));
  Tweens::Move(world, o, {1.f, 0.f, 0.f}, 0.25f).OnComplete([&] {
    Tweens::Kill(world, "others");
    for (int i = 0; i < 50; ++i) Tweens::Scale(world, o, 3.f, 5.f).SetId("later");
  });
  Advance(world, 0.5f);
  for (const Tween& t : others) EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tweens::Pause(world, "later"), 50);
}

// Both tweens last exactly one frame. An exception that escaped the first one's update could cut
// the frame short, so b arriving at 1 shows that the others still ran. The log line must carry the
// tween's id and the exception's text, so that the faulty callback can be found.
TEST(TweenCallbacks, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  ScopedLogCapture log;
  World world;
  Object& a = world.CreateObject("a");
  Object& b = world.CreateObject("b");
  Tweens::Move(world, a, {1.f, 0.f, 0.f}, 0.25f).SetId("bad").OnUpdate([] { throw std::runtime_error("boom"); });
  Tweens::Move(world, b, {1.f, 0.f, 0.f}, 0.25f);
  world.Step(kStep);
  EXPECT_FLOAT_EQ(b.GetTransform().Position().x, 1.f);
  ASSERT_FALSE(log->Lines().empty());
  EXPECT_EQ(log->Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log->Lines()[0].text.find("bad"), std::string::npos);
  EXPECT_NE(log->Lines()[0].text.find("boom"), std::string::npos);
}

// ---- what cannot be tweened ----

TEST(TweenTargets, MissingValueComponentMakesNoTweenAndNamesTheObject) {
  ScopedLogCapture log;
  World world;
  Object& o = world.CreateObject("Lamp");
  const Tween t = Tweens::Fade(world, o, 0.f, 1.f);
  EXPECT_FALSE(t.IsActive());
  ASSERT_EQ(log->Lines().size(), 1u);
  EXPECT_NE(log->Lines()[0].text.find("'Lamp'"), std::string::npos);
}

// NaN compares false with everything, so a plain "elapsed >= duration" check would never end such
// a tween. Counted as zero, both let it finish in the first frame, with x exactly 1.
TEST(TweenTargets, NotANumberDurationAndDelayCountAsZero) {
  World world;
  Object& o = world.CreateObject("o");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Tween t = Tweens::Move(world, o, {1.f, 0.f, 0.f}, nan).SetDelay(nan);
  world.Step(kStep);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(o.GetTransform().Position().x, 1.f);
}

}  // namespace
}  // namespace tf
