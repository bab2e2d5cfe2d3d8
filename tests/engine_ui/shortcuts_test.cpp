// Key shortcuts of buttons: read from content as one text or a list, written back as text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/keys.h"
#include "engine/core/world.h"
#include "engine/data/content_source.h"
#include "engine/data/scene_ids.h"
#include "engine/data/scene_loader.h"
#include "engine/data/state_dump.h"
#include "engine/ui/button.h"

namespace tf {
namespace {

// The table fixes the accepted form: an optional single "Shift+" in front of exactly one key name.
// Letter case is ignored in the inputs tried, so "shift+1" gives Num1 with shift. Other forms give
// nullopt, including a second Shift or one placed after the key.
TEST(KeyShortcuts, TextNamesAKeyAndWhetherShiftIsHeld) {
  struct Case {
    const char* text;
    std::optional<KeyShortcut> expected;
  } cases[] = {
      {"Z", KeyShortcut{Key::Z, false}},
      {"backspace", KeyShortcut{Key::Backspace, false}},
      {"Shift+U", KeyShortcut{Key::U, true}},
      {"shift+1", KeyShortcut{Key::Num1, true}},
      {"Shift+Shift+U", std::nullopt},
      {"Ctrl+U", std::nullopt},
      {"Shift+", std::nullopt},
      {"LeftShift", std::nullopt},  // a modifier alone presses nothing
      {"", std::nullopt},
      {"U+Shift", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyShortcutFromText(c.text), c.expected) << c.text;
    // Parsed values are compared, not texts, because writing need not restore the input's
    // spelling: "backspace" may come back capitalised.
    if (c.expected) {
      EXPECT_EQ(KeyShortcutFromText(KeyShortcutText(*c.expected)), c.expected) << c.text;
    }
  }
  // Shift counts in one direction only. A shortcut that asks for it fails without it, but one that
  // doesn't still matches while shift is held, so Z also answers to Shift+Z.
  const KeyShortcut shiftU{Key::U, true}, z{Key::Z, false};
  EXPECT_TRUE(shiftU.Matches(Key::U, true));
  EXPECT_FALSE(shiftU.Matches(Key::U, false));
  EXPECT_TRUE(z.Matches(Key::Z, true));
  EXPECT_TRUE(z.Matches(Key::Z, false));
  EXPECT_FALSE(z.Matches(Key::U, false));
}

TEST(KeyShortcuts, ButtonsReadThemAsOneOrAListAndWriteTheirText) {
  World world;
  MemoryContent source;
  ContentErrors errors;
  // Must be an assertion that stops the test, since the lookups below dereference what they find
  // without a check.
  ASSERT_TRUE(LoadSceneAdditive(world, R"({"objects": [
      {"id": "undo", "components": [{"type": "Button", "shortcuts": ["Backspace", "z"]}]},
      {"id": "unlock", "components": [{"type": "Button", "shortcuts": "Shift+U"}]},
      {"id": "plain", "components": [{"type": "Button"}]}]})", "scenes/Keys.json", source, errors))
      << ::testing::PrintToString(errors.Lines());
  auto shortcutsOf = [&](const char* ref) { return world.GetModule<SceneIds>().Find(ref)->GetComponent<Button>()->shortcuts; };
  EXPECT_EQ(shortcutsOf("#undo"), (std::vector<KeyShortcut>{{Key::Backspace, false}, {Key::Z, false}}));
  EXPECT_EQ(shortcutsOf("#unlock"), (std::vector<KeyShortcut>{{Key::U, true}}));
  EXPECT_TRUE(shortcutsOf("#plain").empty());
  // The dump writes the normal spelling, so the "z" read above appears as "Z", and a lone text
  // becomes a list of one. The searched strings have no spaces, so they rely on compact output.
  const std::string state = WorldState(world).dump();
  EXPECT_NE(state.find(R"("shortcuts":["Backspace","Z"])"), std::string::npos) << state;
  EXPECT_NE(state.find(R"("shortcuts":["Shift+U"])"), std::string::npos) << state;
}

}  // namespace
}  // namespace tf
