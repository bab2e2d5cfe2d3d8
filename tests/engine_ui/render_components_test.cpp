/*
 * Covers two sides of the render and interface components without drawing anything. The particle
 * tests advance a world in fixed steps and check when systems emit, play and die out, together
 * with their children. The registration tests look up types and fields by name in TypeRegistry,
 * read JSON into a fresh component and write it back, and finally call component operations by
 * name through SendMessage.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/data/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace tf {
namespace {

// ---- particle systems ----

// An effect with one child system, built inactive so that its settings hold before it wakes.
class ParticleTest : public ::testing::Test {
 protected:
  ParticleTest() {
    // A system added to an active object starts at once, as PlayOnAwakeStartsAtCreation shows.
    // Keeping the root inactive holds back the child too, until playOnAwake is cleared on both.
    rootObject.SetActive(false);
    root = &rootObject.AddComponent<ParticleSystem>();
    child = &world.CreateObject("Sparks", &rootObject).AddComponent<ParticleSystem>();
    root->startLifetime = 1.f;
    child->startLifetime = 2.f;
    root->playOnAwake = child->playOnAwake = false;
    rootObject.SetActive(true);
  }
  // Turns seconds into steps, counting 60 to the second. Adding 0.5 rounds to the nearest step, so
  // a product such as 35.9999 gives 36 and does not lose a step to truncation.
  void Run(float seconds) {
    for (int i = 0; i < int(seconds * 60.f + 0.5f); ++i) world.Step();
  }
  World world;
  // Initialised before the constructor body, which switches it off straight away; it needs world
  // to be declared above it.
  Object& rootObject = world.CreateObject("Effect");
  ParticleSystem* root;
  ParticleSystem* child;
};

TEST_F(ParticleTest, PlayOnAwakeStartsAtCreation) {
  ParticleSystem& p = world.CreateObject("Auto").AddComponent<ParticleSystem>();
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_FALSE(root->IsPlaying());
}

TEST_F(ParticleTest, StopEndsEmissionAndParticlesLiveOut) {
  root->Play();
  EXPECT_TRUE(child->IsPlaying()) << "children play along";
  // Half a second of emission leaves particles of different ages, the youngest born just before
  // Stop, and these decide how long IsPlaying stays true.
  Run(0.5f);
  root->Stop();
  EXPECT_FALSE(root->IsEmitting());
  EXPECT_FALSE(child->IsEmitting());
  struct Check {
    float afterStop;
    bool rootPlaying, childPlaying;
  };
  // Lifetimes: the root's particles live 1 s, the child's 2 s.
  const Check checks[] = {{0.5f, true, true}, {1.1f, false, true}, {2.1f, false, false}};
  float elapsed = 0.f;
  for (const Check& c : checks) {
    // The times in checks count from Stop, so just the difference is run: 0.5, then 0.6, then 1.0
    // seconds. The entries must stay in rising order.
    Run(c.afterStop - elapsed);
    elapsed = c.afterStop;
    EXPECT_EQ(root->IsPlaying(), c.rootPlaying) << c.afterStop;
    EXPECT_EQ(child->IsPlaying(), c.childPlaying) << c.afterStop;
  }
}

TEST_F(ParticleTest, SimulationSpeedAndNonLoopingDuration) {
  // At double speed each run of 0.55 seconds is 1.1 simulated ones. Emission ends at 1, so the
  // first check at 1.1 still finds particles; the last of them are gone by 2, before the second
  // check at 2.2.
  root->looping = false;
  root->duration = 1.f;
  root->simulationSpeed = 2.f;
  // Passing false leaves the children out, unlike the plain Play() that takes them along.
  root->Play(false);
  EXPECT_FALSE(child->IsPlaying());
  Run(0.55f);  // 1.1 simulated seconds: emission over
  EXPECT_FALSE(root->IsEmitting());
  EXPECT_TRUE(root->IsPlaying());
  Run(0.55f);  // particles (1 s) gone at twice the speed
  EXPECT_FALSE(root->IsPlaying());
}

TEST_F(ParticleTest, ChildSystemsAreTheActiveOnesBelow) {
  Object& hidden = world.CreateObject("Hidden", &rootObject);
  hidden.AddComponent<ParticleSystem>();
  // The hidden system is a direct child and differs from the found ones in being inactive. The
  // expected list also fixes that the search goes deeper than one level, leaves out the root
  // itself and puts a parent before its child.
  hidden.SetActive(false);
  Object& deeper = world.CreateObject("Deeper", &child->GetObject());
  ParticleSystem& grandchild = deeper.AddComponent<ParticleSystem>();
  std::vector<ParticleSystem*> found;
  root->GetChildSystems(found);
  EXPECT_EQ(found, (std::vector<ParticleSystem*>{child, &grandchild}));
}

// ---- content registration ----

class StubContext final : public FieldContext {
 public:
  // Lookups find nothing, so the table can hold just fields whose values stand by themselves, such
  // as numbers, enum names and plain strings.
  Object* FindObject(std::string_view) override { return nullptr; }
  std::shared_ptr<Asset> FindAsset(std::string_view, const TypeInfo*) override { return nullptr; }
  std::string ResolvePath(std::string_view) override { return {}; }
  // Collects the message and returns, so a reader carries on after a failure and a second message
  // would show up in the comparison.
  void Fail(std::string_view what) override { failures.emplace_back(what); }
  std::vector<std::string> failures;
};

class StubState final : public StateContext {
 public:
  // The counterpart for writing: no object has an id here, which is enough for fields that refer
  // to none.
  std::string IdOf(const Object*) const override { return {}; }
};

// A row expects either a value or a failure. Rows with a failure leave holds empty, and it must
// not be called then, since an empty std::function throws.
struct FieldCase {
  const char* type;
  const char* field;
  const char* json;
  std::function<bool(Component&)> holds;  // checks the value read
  const char* failure;                    // expected message, or null
};

TEST(ContentRegistration, FieldsReadFromContent) {
  // The lambdas cast without a check, so the class in each cast must match the type name in its
  // row. Numbers that are read successfully are ones a float holds exactly, such as 12.5 and
  // 0.125, because they are compared with == and again after writing.
  const FieldCase cases[] = {
      {"Camera", "orthographicSize", "12.5", [](Component& c) { return static_cast<Camera&>(c).orthographicSize == 12.5f; }, nullptr},
      {"Camera", "rect", "[0, 0.125, 1, 0.75]", [](Component& c) { return static_cast<Camera&>(c).rect == Rect{0, 0.125f, 1, 0.75f}; }, nullptr},
      {"Camera", "rect", "[0, 1]", nullptr, "expected [x, y, width, height]"},
      {"Camera", "depthTextureMode", "\"Depth\"", [](Component& c) { return static_cast<Camera&>(c).depthTextureMode == DepthTextureMode::Depth; }, nullptr},
      {"MeshRenderer", "mesh", "\"Torus\"", [](Component& c) { return static_cast<MeshRenderer&>(c).mesh == PrimitiveMesh::Torus; }, nullptr},
      {"MeshRenderer", "textureTiling", "[2, 3]", [](Component& c) { return static_cast<MeshRenderer&>(c).textureTiling == Vec2{2, 3}; }, nullptr},
      {"RectTransform", "anchorMin", "[0.25, 1]", [](Component& c) { return static_cast<RectTransform&>(c).anchorMin == Vec2{0.25f, 1}; }, nullptr},
      {"RectTransform", "sizeDelta", "[1]", nullptr, "expected [x, y]"},
      {"RectTransform", "pivot", "[0, \"a\"]", nullptr, "expected [x, y] of finite numbers in float range"},
      {"RectTransform", "pivot", "[0, 1e300]", nullptr, "expected [x, y] of finite numbers in float range"},
      {"CanvasScaler", "referenceResolution", "[720, 1280]", [](Component& c) { return static_cast<CanvasScaler&>(c).referenceResolution == Vec2{720, 1280}; }, nullptr},
      {"Canvas", "raycasterEnabled", "false", [](Component& c) { return !static_cast<Canvas&>(c).raycasterEnabled; }, nullptr},
      {"Text", "alignment", "\"MiddleCenter\"", [](Component& c) { return static_cast<Text&>(c).alignment == TextAnchor::MiddleCenter; }, nullptr},
      {"Image", "sprite", "\"tap_icon\"", [](Component& c) { return static_cast<Image&>(c).sprite == "tap_icon"; }, nullptr},
      {"PostProcessLayer", "antialiasingMode", "\"FastApproximateAntialiasing\"", [](Component& c) { return static_cast<PostProcessLayer&>(c).antialiasingMode == AntialiasingMode::FastApproximateAntialiasing; }, nullptr},
      {"ParticleSystemRenderer", "lengthScale", "-3", [](Component& c) { return static_cast<ParticleSystemRenderer&>(c).lengthScale == -3.f; }, nullptr},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "." << c.field << " = " << c.json);
    World world;
    const TypeInfo* type = TypeRegistry::Instance().Find(c.type);
    // A failed ASSERT leaves the whole test, so the rows after it are not run; without it the next
    // line would call through a null pointer.
    ASSERT_TRUE(type && type->create);
    Component* comp = type->create(world.CreateObject("o"));
    const FieldInfo* field = TypeRegistry::FindField(type, c.field);
    ASSERT_TRUE(field);
    StubContext ctx;
    field->read(comp, Json::parse(c.json), ctx);
    if (c.failure) {
      EXPECT_EQ(ctx.failures, (std::vector<std::string>{c.failure}));
    } else {
      // Checked along with the value, because a reader could report a problem and still leave the
      // expected value in place.
      EXPECT_TRUE(ctx.failures.empty());
      EXPECT_TRUE(c.holds(*comp));
      EXPECT_EQ(field->write(comp, StubState{}), Json::parse(c.json)) << "written back as read";
    }
  }
}

TEST(ContentRegistration, BindableOperations) {
  World world;
  Object& o = world.CreateObject("o");
  Button& button = o.AddComponent<Button>();
  Canvas& canvas = o.AddComponent<Canvas>();
  Camera& camera = o.AddComponent<Camera>();
  // Three components share the object, and the result 1 says that one of them took the message.
  // The line after shows it was the button.
  EXPECT_EQ(o.SendMessage("SetInteractable", Arg{false}), 1);
  EXPECT_FALSE(button.interactable);
  o.SendMessage("SetRaycasterEnabled", Arg{false});
  EXPECT_FALSE(canvas.raycasterEnabled);
  o.SendMessage("SetOrthographicSize", Arg{13.f});
  EXPECT_FLOAT_EQ(camera.orthographicSize, 13.f);
}

}  // namespace
}  // namespace tf
