#pragma once
// A tiny level for the dialog tests: a player with its PlayerData, a game manager, a fireplace
// and a speaking character whose dialog canvas holds the table, the sequence, the label and the
// tap-to-talk icon (a button bound to TapToTalk). The files live in a content folder of the
// test's own; the frames and the taps go through the scene driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/content_source.h"
#include "engine/data/scene_loader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/actors/base_npc.h"
#include "game/actors/player.h"
#include "game/dialog/dialog_sequence.h"
#include "game/dialog/dialog_table.h"
#include "game/flow/game_manager.h"
#include "tests/support/scene_driver.h"
#include "tests/support/temp_content.h"

namespace tf::dialogtest {

inline const char* const kHeader = "id,entity_id,entity_name,title_dialog,content_dialog_male,content_dialog_female\n";

struct DialogSceneOptions {
  const char* gender = "MALE";
  float minDisplayTime = 2.0f;
  // Further objects (JSON, each followed by nothing), e.g. a condition matcher.
  std::string extraObjects;
  // The character's start: by default the fireplace, once the level is finished.
  bool matchFireplace = true;
};

class DialogScene : public testsupport::SceneDriver {
 public:
  test::TempContent content{"dialog-scene"};
  ScopedLogCapture log;
  ContentErrors errors;

  explicit DialogScene(const std::string& csv, const DialogSceneOptions& o = DialogSceneOptions()) {
    world.GetModule<UiSystem>();
    content.Write("dialog/Npc.csv", csv);
    content.Write("assets/PlayerData.json", std::string(R"({"type": "PlayerData", "PlayerGender": ")") + o.gender + "\"}");
    content.Write("assets/DialogDefaultData.json", R"({"type": "DialogDefaultData", "TapToTalkDefaultText": "Tap"})");
    std::string objects = R"(
      {"id": "gm", "components": [{"type": "GameManager"}]},
      {"id": "player", "components": [{"type": "Player", "PlayerData": "PlayerData"}]},
      {"id": "fireplace", "components": [{"type": "Fireplace"}]},
      {"id": "npc", "components": [{"type": "BaseNpc", "dialogCanvas": "#dialog"}]},
      {"id": "dialog", "name": "ElderDialog",
       "components": [{"type": "Canvas"}, {"type": "DialogTable", "file": "dialog/Npc.csv"},
                      {"type": "DialogSequence", "minDisplayTime": )" +
                          std::to_string(o.minDisplayTime) + R"(, "tapToTalkIcon": "#icon",
                       "dialogDefaultData": "DialogDefaultData", "dialogTweenAnimations": ["#bubble"]}],
       "children": [
         {"id": "bubble", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]},
            {"type": "Image", "color": [1, 1, 1, 0]},
            {"type": "TweenAnimation", "animationType": "Fade", "endFloat": 1, "duration": 0.25, "autoPlay": false}]},
         {"id": "label", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Text", "color": [0, 0, 0, 0]}]},
         {"id": "icon", "components": [{"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [120, 120]},
            {"type": "Image", "color": [1, 1, 1, 0]},
            {"type": "Button", "onClick": [{"target": "#dialog", "call": "DialogSequence.TapToTalk"}]}]}
       ]})";
    if (o.matchFireplace) {
      objects += R"(, {"id": "matcher", "components": [{"type": "DialogNpcConditionMatcher",
                     "npcIDialogConditionsDict": [{"npc": "#npc", "condition": "#fireplace"}]}]})";
    }
    if (!o.extraObjects.empty()) objects += ", " + o.extraObjects;
    EXPECT_TRUE(LoadSceneAdditive(world, "{\"objects\": [" + objects + "]}", "scenes/Dialog.json", DiskContentSource(), errors))
        << ::testing::PrintToString(errors.Lines());
  }

  template <class T>
  T& Get(const char* id) {
    Object* o = world.Find(id);
    EXPECT_NE(o, nullptr) << id;
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << id;
    return *c;
  }
  DialogSequence& Sequence() { return Get<DialogSequence>("ElderDialog"); }
  Text& Label() { return Get<Text>("label"); }
  Image& Icon() { return Get<Image>("icon"); }
  void FinishLevel() { Get<GameManager>("gm").levelFinished = true; }
  void TapIcon() {
    const Rect r = Get<RectTransform>("icon").ScreenRect();
    TapScreen(r.Center());
  }
  size_t Exceptions() {
    size_t n = 0;
    for (const auto& line : log->Texts()) n += line.rfind("Exception at ", 0) == 0 ? 1 : 0;
    return n;
  }

  // What the label showed, one entry per change of its text, with the frame it changed on.
  struct Shown {
    std::string text;
    int frame;
  };
  std::vector<Shown> Watch(int frames) {
    std::vector<Shown> seen;
    for (int i = 0; i < frames; ++i) {
      world.Step();
      const std::string& now = Label().text;
      if (now != _last) seen.push_back({now, static_cast<int>(world.GetTime().frameCount)});
      _last = now;
    }
    return seen;
  }
  // The same, up to the frame on which the sequence stops after its last line.
  std::vector<Shown> WatchUntilStopped(int maxFrames) {
    std::vector<Shown> seen;
    for (int i = 0; i < maxFrames && !Sequence()._stoppedSequence; ++i) {
      for (Shown& s : Watch(1)) seen.push_back(std::move(s));
    }
    return seen;
  }
  static std::vector<std::string> Texts(const std::vector<Shown>& seen) {
    std::vector<std::string> out;
    for (const auto& s : seen) out.push_back(s.text);
    return out;
  }

 private:
  std::string _last;
};

}  // namespace tf::dialogtest
