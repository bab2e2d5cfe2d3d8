// Every level frames its whole map on a phone of the old shape, a tall phone and a landscape
// window: each level is drawn offscreen at the three sizes, as `tilefall shot` draws it, and
// every tile, character and goal it shows must lie inside the camera's viewport.
#ifdef TILEFALL_HAS_PLATFORM
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/content_path.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/data/project.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/memory_store.h"
#include "engine/store/store.h"
#include "game/flow/process_state.h"
#include "platform/gl/render_target.h"
#include "platform/render/offscreen_renderer.h"
#include "tests/support/shipped_project.h"

namespace tf::platform::test {
namespace {

struct Screen {
  int width, height;
};
const Screen kScreens[] = {{540, 960}, {1080, 2340}, {1920, 1080}};

// Half the extent of a primitive at scale 1 along x, y and z (see primitive_meshes.h).
Vec3 HalfExtent(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::Capsule:
    case PrimitiveMesh::Cylinder: return {0.5f, 1.f, 0.5f};
    case PrimitiveMesh::Torus: return {0.5f, 0.15f, 0.5f};
    case PrimitiveMesh::Quad: return {0.5f, 0.5f, 0.f};
    default: return {0.5f, 0.5f, 0.5f};
  }
}

class LevelFraming : public ::testing::Test {
 protected:
  void SetUp() override {
    _previousRoot = ContentRoot();
    SetContentRoot(std::string(TILEFALL_SOURCE_DIR) + "/content");
    ContentErrors errors;
    ASSERT_TRUE(LoadProjectFromContent(errors)) << ::testing::PrintToString(errors.Lines());
    Store::SetCurrent(std::make_unique<MemoryStore>());
  }
  void TearDown() override {
    Store::SetCurrent(nullptr);
    ResetProcessState();
    tf::test::ApplyShippedProject();
    SetContentRoot(_previousRoot);
  }

  // What of the scene lies outside the main camera's viewport, by object name.
  static std::vector<std::string> OutsideTheView(World& world) {
    std::vector<std::string> outside;
    const Camera* camera = Camera::Main(world);
    if (!camera) return {"(no main camera)"};
    const Rect view = camera->PixelRect();
    const float slack = 2.f;  // pixels: a bevel's antialiased edge
    auto inView = [&](Vec3 p) {
      const Vec3 s = camera->WorldToScreenPoint(p);
      return s.x >= view.x - slack && s.x <= view.x + view.width + slack && s.y >= view.y - slack &&
             s.y <= view.y + view.height + slack;
    };
    for (Object* o : world.Objects()) {
      if (!o->ActiveInHierarchy()) continue;
      const Transform& t = o->GetTransform();
      bool in = true;
      if (const Animator* a = o->GetComponent<Animator>(); a && a->Enabled()) {
        // A figure: its feet and the top of its head.
        in = inView(t.Position()) && inView(t.Position() + Vec3{0.f, 1.6f, 0.f});
      } else if (const MeshRenderer* r = o->GetComponent<MeshRenderer>();
                 r && r->Enabled() && r->mesh != PrimitiveMesh::Plane && r->color.a > 0.f) {
        const Vec3 h = HalfExtent(r->mesh);
        for (int corner = 0; corner < 8 && in; ++corner) {
          const Vec3 local{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z};
          in = inView(t.TransformPoint(local));
        }
      }
      if (!in) outside.push_back(o->Name());
    }
    return outside;
  }

 private:
  std::string _previousRoot;
};

TEST_F(LevelFraming, EveryLevelShowsItsWholeMapAtThreeScreenShapes) {
  for (const Screen& screen : kScreens) {
    std::string whyNot;
    auto renderer = OffscreenRenderer::Create(screen.width, screen.height, whyNot);
    if (!renderer) GTEST_SKIP() << "no OpenGL here: " << whyNot;
    const int scenes = int(World().GetModule<SceneManager>().BuildScenes().size());
    for (int index = 1; index < scenes; ++index) {
      ResetProcessState();
      World world;
      renderer->Attach(world, false);  // the screen is the picture's size before the scene starts
      ASSERT_TRUE(world.GetModule<SceneManager>().LoadNow(index));
      for (int frame = 0; frame < 240; ++frame) world.Step(1.f / 60.f);  // the level has settled
      RgbaImage picture;
      renderer->Picture(world, picture);
      EXPECT_EQ(OutsideTheView(world), std::vector<std::string>{})
          << "scene " << index << " at " << screen.width << "x" << screen.height;
      world.GetModule<RenderModule>().SetRenderer(nullptr);
    }
  }
}

}  // namespace
}  // namespace tf::platform::test
#endif
