// Every level frames its whole map on a phone of the old shape, a tall phone and a landscape
// window: each level is drawn offscreen at the three sizes, as `tilefall shot` draws it, and
// every tile, character and goal it shows must lie inside the camera's viewport.
#ifdef TILEFALL_HAS_PLATFORM
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/content_path.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/data/project.h"
#include "engine/data/scene_manager.h"
#include "engine/data/script.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/memory_store.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/actors/player.h"
#include "game/dialog/dialog_bubble_anchor.h"
#include "game/flow/game_manager.h"
#include "game/flow/process_state.h"
#include "game/presentation/goal_light.h"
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

  struct Shown {
    std::string name;
    Rect pixels;
    const Canvas* canvas = nullptr;
    bool control = false;  // a button or part of one
    bool endsTheLevel = false;  // part of the player or of the goal
  };

  // What the scene shows (tiles, characters, rocks, the goal) and where on the screen.
  static std::vector<Shown> SceneOnScreen(World& world) {
    std::vector<Shown> shown;
    const Camera* camera = Camera::Main(world);
    if (!camera) return shown;
    for (Object* o : world.Objects()) {
      if (!o->ActiveInHierarchy()) continue;
      const Transform& t = o->GetTransform();
      std::vector<Vec3> points;
      if (const Animator* a = o->GetComponent<Animator>(); a && a->Enabled()) {
        // A figure: its feet and the top of its head.
        points = {t.Position(), t.Position() + Vec3{0.f, 1.6f, 0.f}};
      } else if (const MeshRenderer* r = o->GetComponent<MeshRenderer>();
                 r && r->Enabled() && r->mesh != PrimitiveMesh::Plane && r->color.a > 0.f) {
        const Vec3 h = HalfExtent(r->mesh);
        for (int corner = 0; corner < 8; ++corner) {
          points.push_back(t.TransformPoint({corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z}));
        }
      } else {
        continue;
      }
      Vec2 lo{1e9f}, hi{-1e9f};
      for (const Vec3& p : points) {
        const Vec3 s = camera->WorldToScreenPoint(p);
        lo = glm::min(lo, Vec2{s.x, s.y});
        hi = glm::max(hi, Vec2{s.x, s.y});
      }
      const bool ends = o->GetComponentInParent<Player>() || o->GetComponentInParent<GoalLight>();
      shown.push_back({o->Name(), {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, nullptr, false, ends});
    }
    return shown;
  }

  // What of the scene lies outside the main camera's viewport, by object name.
  static std::vector<std::string> OutsideTheView(World& world) {
    const Camera* camera = Camera::Main(world);
    if (!camera) return {"(no main camera)"};
    const Rect view = camera->PixelRect();
    const float slack = 2.f;  // pixels: a bevel's antialiased edge
    std::vector<std::string> outside;
    for (const Shown& s : SceneOnScreen(world)) {
      if (s.pixels.x < view.x - slack || s.pixels.y < view.y - slack ||
          s.pixels.x + s.pixels.width > view.x + view.width + slack ||
          s.pixels.y + s.pixels.height > view.y + view.height + slack) {
        outside.push_back(s.name);
      }
    }
    return outside;
  }

  // The controls and texts the canvases show now. A canvas that shows a shade over its whole
  // area (the level's end, the pause question) makes everything below it background: then only
  // the buttons of the shaded canvas count.
  static std::vector<Shown> InterfaceOnScreen(World& world) {
    std::vector<Shown> shown;
    const Canvas* modal = nullptr;
    const Vec2 screen = world.GetModule<Input>().ScreenSize();
    for (Object* o : world.Objects()) {
      if (!o->ActiveInHierarchy() || o->GetComponent<Canvas>()) continue;
      const Canvas* canvas = o->GetComponentInParent<Canvas>();
      if (!canvas || !canvas->IsActiveAndEnabled()) continue;
      if (o->GetComponentInParent<DialogBubbleAnchor>()) continue;  // a speech bubble sits by its speaker
      const Image* image = o->GetComponent<Image>();
      const Text* text = o->GetComponent<Text>();
      const bool imageShows = image && image->Enabled() && image->color.a > 0.05f;
      const bool textShows = text && text->Enabled() && !text->text.empty() && text->color.a > 0.05f;
      if ((!imageShows && !textShows) || CanvasGroup::EffectiveAlpha(*o) < 0.05f) continue;
      const Rect r = ui::ScreenRectOf(*o, screen);
      const Rect area = canvas->AreaFor(screen);
      if (r.width * r.height >= 0.9f * area.width * area.height) {
        if (!modal || canvas->sortingOrder > modal->sortingOrder) modal = canvas;
        continue;
      }
      shown.push_back({o->Name(), r, canvas, o->GetComponentInParent<Button>() != nullptr});
    }
    if (modal) {
      shown.erase(std::remove_if(shown.begin(), shown.end(),
                                 [&](const Shown& s) { return s.canvas != modal || !s.control; }),
                  shown.end());
    }
    return shown;
  }

  // Pairs of a control and a part of the scene that overlap by more than a sliver. Once the
  // level is finished the camera has closed in on the player and the lit goal, and only they
  // must stay clear of the panel that sums the level up; the rest of the map is background.
  static std::vector<std::string> Overlaps(World& world) {
    std::vector<std::string> found;
    const std::vector<Shown> scene = SceneOnScreen(world);
    const GameManager* manager = GameManager::Instance();
    const bool finished = manager && manager->levelFinished;
    for (const Shown& ui : InterfaceOnScreen(world)) {
      for (const Shown& s : scene) {
        if (finished && !s.endsTheLevel) continue;
        const float w = std::min(ui.pixels.Max().x, s.pixels.Max().x) - std::max(ui.pixels.x, s.pixels.x);
        const float h = std::min(ui.pixels.Max().y, s.pixels.Max().y) - std::max(ui.pixels.y, s.pixels.y);
        if (w > 4.f && h > 4.f) found.push_back(ui.name + " over " + s.name);
      }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
  }

  // The solution of the build scene at that index, found by its file's stem: a level's build
  // index is its place in the build, which its name need not tell.
  static std::string SolutionOf(World& world, int index) {
    const std::string& scene = world.GetModule<SceneManager>().BuildScenes().at(size_t(index));
    const size_t slash = scene.find_last_of('/');
    const std::string stem = scene.substr(slash + 1, scene.rfind('.') - slash - 1);
    std::ifstream in(std::string(TILEFALL_SOURCE_DIR) + "/content/solutions/" + stem + ".txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string _previousRoot;
};

// Played through its solution a line at a time, no control, caption or hint of a level is drawn
// over a tile, a character or the goal at any moment (the title card at the start, a hint
// bubble, the win button at the end).
TEST_F(LevelFraming, NoControlOrCaptionCoversTheMapWhileALevelIsPlayed) {
  for (const Screen& screen : kScreens) {
    const int scenes = int(World().GetModule<SceneManager>().BuildScenes().size());
    for (int index = 1; index < scenes; ++index) {
      ResetProcessState();
      World world;
      world.GetModule<Input>().SetScreen(screen.width, screen.height, 400.f);
      ASSERT_TRUE(world.GetModule<SceneManager>().LoadNow(index));
      std::vector<std::string> seen;
      std::istringstream lines(SolutionOf(world, index));
      std::string line, error;
      while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        ASSERT_TRUE(ScriptRunner(world).Run(line, "solution", error)) << error;
        for (const std::string& o : Overlaps(world)) {
          if (std::find(seen.begin(), seen.end(), o) == seen.end()) seen.push_back(o);
        }
      }
      EXPECT_EQ(seen, std::vector<std::string>{}) << "scene " << index << " at " << screen.width << "x" << screen.height;
    }
  }
}

// The pause question's shade reaches into the corners of the view: none of the scene shows
// through there (a shade drawn with a button's rounded corners let it).
TEST_F(LevelFraming, ThePauseShadeCoversTheViewToItsCorners) {
  std::string whyNot;
  auto renderer = OffscreenRenderer::Create(540, 960, whyNot);
  if (!renderer) GTEST_SKIP() << "no OpenGL here: " << whyNot;
  ResetProcessState();
  World world;
  renderer->Attach(world, false);
  ASSERT_TRUE(world.GetModule<SceneManager>().LoadNow(1));
  std::string error;
  ASSERT_TRUE(ScriptRunner(world).Run("wait 1\ncall #kit GameManager.ShowQuitCanvas\nframes 2", "pause", error)) << error;
  RgbaImage picture;
  renderer->Picture(world, picture);
  world.GetModule<RenderModule>().SetRenderer(nullptr);
  for (int x : {1, 538}) {
    for (int y : {1, 958}) {
      const uint8_t* p = picture.At(x, y);
      EXPECT_LT(int(p[2]), 128) << "the sky shows at (" << x << ", " << y << "): blue " << int(p[2]);
    }
  }
}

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
