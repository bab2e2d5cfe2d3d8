// Broken content: every problem names the file, the object and the field, and a scene with any
// problem builds nothing (the loaded scene stays as it was).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/scene_manager.h"
#include "tests/engine_data/content_fixture.h"

namespace tf::test {
namespace {

// Files given by the case first, then the suite's content folder.
class LayeredContent final : public ContentSource {
 public:
  explicit LayeredContent(const std::map<std::string, std::string>& files) {
    for (const auto& [path, text] : files) _memory.Add(path, text);
  }
  // The case's own files win, so a case can replace a file of the suite such as legend.json, while
  // everything it does not give still comes from disk. When both miss, whyNot has been passed to
  // the disk source last.
  std::optional<std::string> Read(const std::string& path, std::string& whyNot) override {
    if (auto bytes = _memory.Read(path, whyNot)) return bytes;
    return DiskContentSource().Read(path, whyNot);
  }

 private:
  MemoryContent _memory;
};

// The cases fill this by position, so the order of the members matters: name, scene, more files,
// then the four parts of the expected error. A row that stops before the line leaves it at 0,
// which means the line is not compared.
struct ErrorCase {
  const char* name;
  std::string scene;                           // scenes/T.json
  std::map<std::string, std::string> files;    // more files (prefabs, assets)
  // The first three must match exactly, with "-" where an error has no object or field; the
  // message only has to occur somewhere in the reported one.
  std::string file, object, field, message;    // what one of the reported problems must say
  int line = 0;                                // when the parser gives one
};

// Both arguments are pasted in as raw JSON. Components are list entries without the brackets;
// extra goes right after the name, so it must begin with a comma, as in , "tag": "Hero". Object b
// has no components, which makes it the target for references that need a Probe and find none.
std::string Obj(const std::string& components, const std::string& extra = "") {
  return R"({"objects": [{"id": "a", "name": "A")" + extra + R"(, "components": [)" + components +
         R"(]}, {"id": "b", "name": "B"}]})";
}

const std::string kScene = "scenes/T.json";

// The expected file is the one that holds the mistake, while the object is named as it would
// appear in the scene. A bad count inside BadCrate.json, placed as c1, is therefore reported in
// prefabs/BadCrate.json at c1/Body. Faulty overrides and missing or unknown params belong to the
// scene that wrote them, and a bad entry of the shared legend to legend.json, even though a grid
// of the scene used it.
std::vector<ErrorCase> Cases() {
  // Some rows turn on small details. The parse error is the double comma on the third line of its
  // text. 18446744073709551615 is the largest unsigned 64-bit number, so it is a whole number and
  // still refused for a 32-bit field. A legend entry with a fixed id works for one cell only: "PP"
  // uses it twice and ends in a duplicate id. Params of a fitting kind can still fail later: a
  // list is accepted for hits, but the unknown layer in it is reported at Badge's own Probe.hits.
  return {
      {"ParseErrorWithLine", "{\n  \"objects\": [\n    {\"id\": \"a\",, }\n  ]\n}", {}, kScene, "-", "-", "not valid JSON", 3},
      {"NotAnObject", "[1, 2]", {}, kScene, "-", "-", "a scene file is a JSON object"},
      {"UnknownSceneKey", R"({"objects": [], "grid": []})", {}, kScene, "-", "grid", "unknown key"},
      {"DuplicateJsonKey", R"({"objects": [{"id": "a", "id": "b"}]})", {}, kScene, "-", "-", "'id' is written twice"},
      {"UnknownObjectKey", R"({"objects": [{"id": "a", "nmae": "x"}]})", {}, kScene, "a", "nmae", "unknown key"},
      {"UnknownComponentType", Obj(R"({"type": "Nope"})"), {}, kScene, "a", "components[0]", "unknown component type 'Nope'"},
      {"AbstractComponent", Obj(R"({"type": "AbstractThing"})"), {}, kScene, "a", "components[0]", "abstract"},
      {"AssetTypeAsComponent", Obj(R"({"type": "ProbeData"})"), {}, kScene, "a", "components[0]", "is an asset type"},
      {"UnknownField", Obj(R"({"type": "Probe", "cuont": 1})"), {}, kScene, "a", "Probe.cuont", "unknown field of Probe"},
      {"WrongValueType", Obj(R"({"type": "Probe", "count": "three"})"), {}, kScene, "a", "Probe.count", "expected an integer"},
      {"IntegerTooLarge", Obj(R"({"type": "Probe", "count": 18446744073709551615})"), {}, kScene, "a", "Probe.count", "out of 32-bit range"},
      {"FloatTooLarge", Obj(R"({"type": "Probe", "speed": 1e300})"), {}, kScene, "a", "Probe.speed", "does not fit a float"},
      {"VectorNotFinite", Obj(R"({"type": "Probe", "offset": [1, 2, 1e300]})"), {}, kScene, "a", "Probe.offset", "finite"},
      {"EnumUnknownName", Obj(R"({"type": "Probe", "mode": "FAST"})"), {}, kScene, "a", "Probe.mode", "'FAST' is not one of IDLE, RUNNING, DONE"},
      {"EnumNumberOutOfRange", Obj(R"({"type": "Probe", "mode": 7})"), {}, kScene, "a", "Probe.mode", "out of range"},
      {"ListElementWrong", Obj(R"({"type": "Probe", "numbers": [1, "x"]})"), {}, kScene, "a", "Probe.numbers", "expected an integer"},
      {"MapKeyNotANumber", Obj(R"({"type": "Probe", "levels": {"1x": true}})"), {}, kScene, "a", "Probe.levels", "map key '1x'"},
      {"DanglingObjectRef", Obj(R"({"type": "Probe", "target": "#ghost"})"), {}, kScene, "a", "Probe.target", "no object '#ghost'"},
      {"DanglingChildPath", Obj(R"({"type": "Probe", "target": "#b/Nothing"})"), {}, kScene, "a", "Probe.target", "no object '#b/Nothing'"},
      {"ComponentRefWithoutComponent", Obj(R"({"type": "Probe", "other": "#b"})"), {}, kScene, "a", "Probe.other", "has no component of type Probe"},
      {"DuplicateId", R"({"objects": [{"id": "a"}, {"id": "a"}]})", {}, kScene, "a", "id", "duplicate id 'a'"},
      {"BadId", R"({"objects": [{"id": "a/b"}]})", {}, kScene, "a/b", "id", "an id is letters"},
      {"UnknownTag", Obj("", R"(, "tag": "Hero")"), {}, kScene, "a", "tag", "unknown tag 'Hero'"},
      {"UnknownLayer", Obj("", R"(, "layer": "Lava")"), {}, kScene, "a", "layer", "unknown layer"},
      {"LayerNumberOutOfRange", Obj("", R"(, "layer": 32)"), {}, kScene, "a", "layer", "unknown layer"},
      {"MaskUnknownLayer", Obj(R"({"type": "Probe", "hits": ["Rock", "Lava"]})"), {}, kScene, "a", "Probe.hits", "unknown layer 'Lava'"},
      {"PrefabMaskUnknownLayer", R"({"objects": [{"id": "c1", "prefab": "Masked"}]})",
       {{"prefabs/Masked.json", R"({"name": "M", "children": [{"name": "Eye", "components": [{"type": "Probe", "hits": "Lava"}]}]})"}},
       "prefabs/Masked.json", "c1/Eye", "Probe.hits", "unknown layer 'Lava'"},
      {"BadTransform", Obj("", R"(, "transform": {"position": [1, 2]})"), {}, kScene, "a", "transform.position", "expected [x, y, z]"},
      {"ShortcutUnknownModifier", Obj(R"({"type": "Button", "shortcuts": ["Z", "Ctrl+Z"]})"), {}, kScene, "a", "Button.shortcuts", "\"Ctrl+Z\" is no key shortcut"},
      {"ShortcutModifierAlone", Obj(R"({"type": "Button", "shortcuts": "Shift+"})"), {}, kScene, "a", "Button.shortcuts", "\"Shift+\" is no key shortcut"},
      {"ShortcutNotText", Obj(R"({"type": "Button", "shortcuts": [5]})"), {}, kScene, "a", "Button.shortcuts", "5 is no key shortcut"},
      {"ShortcutsNeitherListNorText", Obj(R"({"type": "Button", "shortcuts": {"key": "Z"}})"), {}, kScene, "a", "Button.shortcuts", "expected a key shortcut or a list of them"},
      {"CallUnknownType", Obj(R"({"type": "Probe", "onEvent": [{"target": "#b", "call": "Ghost.Boo"}]})"), {}, kScene, "a", "Probe.onEvent", "unknown type 'Ghost'"},
      {"CallUnknownOperation", Obj(R"({"type": "Probe", "onEvent": [{"target": "#a", "call": "Probe.Explode"}]})"), {}, kScene, "a", "Probe.onEvent", "has no operation 'Explode'"},
      {"CallTargetMissing", Obj(R"({"type": "Probe", "onEvent": [{"target": "#nobody", "call": "Probe.Ping"}]})"), {}, kScene, "a", "Probe.onEvent", "no object '#nobody'"},
      {"CallTargetNull", Obj(R"({"type": "Probe", "onEvent": [{"target": null, "call": "Probe.Ping"}]})"), {}, kScene, "a", "Probe.onEvent", "must be an object reference"},
      {"CallTargetWithoutType", Obj(R"({"type": "Probe", "onEvent": [{"target": "#b", "call": "Probe.Ping"}]})"), {}, kScene, "a", "Probe.onEvent", "has no Probe component"},
      {"CallArgWrongType", Obj(R"({"type": "Probe", "onEvent": [{"target": "#a", "call": "Probe.AddCount", "arg": "two"}]})"), {}, kScene, "a", "Probe.onEvent", "must be an integer"},
      {"CallArgMissing", Obj(R"({"type": "Probe", "onEvent": [{"target": "#a", "call": "Probe.SetFlag"}]})"), {}, kScene, "a", "Probe.onEvent", "needs an argument"},
      {"CallArgNotTaken", Obj(R"({"type": "Probe", "onEvent": [{"target": "#a", "call": "Probe.Ping", "arg": 1}]})"), {}, kScene, "a", "Probe.onEvent", "takes no argument"},
      {"CallArgDanglingRef", Obj(R"({"type": "Probe", "onEvent": [{"target": "#a", "call": "Probe.SetTarget", "arg": "#ghost"}]})"), {}, kScene, "a", "Probe.onEvent", "no object '#ghost'"},
      {"CallOnAssetNeedsAssetKey", Obj(R"({"type": "Probe", "onEvent": [{"target": "#a", "call": "ProbeData.Raise"}]})"), {}, kScene, "a", "Probe.onEvent", "needs \"asset\""},
      {"AssetMissing", Obj(R"({"type": "Probe", "data": "Missing"})"), {}, kScene, "a", "Probe.data", "no asset 'Missing'"},
      {"AssetMissingFile", Obj(R"({"type": "Probe", "data": "Missing"})"), {}, "assets/Missing.json", "Missing", "-", "no such file"},
      {"AssetOfWrongType", Obj(R"({"type": "Probe", "data": "Other"})"), {}, kScene, "a", "Probe.data", "is a OtherData, not a ProbeData"},
      {"AssetBadField", Obj(R"({"type": "Probe", "data": "Bad"})"), {{"assets/Bad.json", R"({"type": "ProbeData", "points": "many"})"}}, "assets/Bad.json", "Bad", "points", "expected an integer"},
      {"AssetUnknownType", Obj(R"({"type": "Probe", "data": "Bad"})"), {{"assets/Bad.json", R"({"type": "Probe"})"}}, "assets/Bad.json", "Bad", "type", "is a component type"},
      {"PrefabMissing", R"({"objects": [{"id": "p", "prefab": "Nowhere"}]})", {}, kScene, "p", "prefab", "cannot load prefab 'Nowhere'"},
      {"PrefabNameEscapes", R"({"objects": [{"id": "p", "prefab": "../build"}]})", {}, kScene, "p", "prefab", "expected a prefab name"},
      {"PrefabContainsItself", R"({"objects": [{"id": "p", "prefab": "Loop"}]})", {{"prefabs/Loop.json", R"({"name": "L", "children": [{"prefab": "Loop"}]})"}}, "prefabs/Loop.json", "L/Loop", "prefab", "contains itself"},
      {"PrefabBadField", R"({"objects": [{"id": "c1", "prefab": "BadCrate"}]})",
       {{"prefabs/BadCrate.json", R"({"name": "Crate", "children": [{"name": "Body", "components": [{"type": "Probe", "count": true}]}]})"}},
       "prefabs/BadCrate.json", "c1/Body", "Probe.count", "expected an integer"},
      {"PrefabDanglingLocalRef", R"({"objects": [{"id": "c1", "prefab": "Lost"}]})",
       {{"prefabs/Lost.json", R"({"name": "Lost", "components": [{"type": "Probe", "target": "#nothing"}]})"}},
       "prefabs/Lost.json", "c1", "Probe.target", "no object '#nothing'"},
      {"ParamMissing", R"({"objects": [{"id": "p", "prefab": "Badge", "params": {"n": 2, "hits": []}}]})", {}, kScene, "p", "params.title", "missing param 'title'"},
      {"ParamUnknown", R"({"objects": [{"id": "p", "prefab": "Badge", "params": {"n": 2, "title": "t", "hits": [], "colour": 1}}]})", {}, kScene, "p", "params.colour", "unknown param 'colour'"},
      {"ParamWrongKind", R"({"objects": [{"id": "p", "prefab": "Badge", "params": {"n": "two", "title": "t", "hits": []}}]})", {}, kScene, "p", "params.n", "expected an integer"},
      {"ParamsOnAPrefabWithout", R"({"objects": [{"id": "p", "prefab": "Crate", "params": {"n": 2}}]})", {}, kScene, "p", "params.n", "unknown param 'n' (the prefab declares none)"},
      {"ParamNotDeclared", R"({"objects": [{"id": "p", "prefab": "Typo", "params": {"n": 2}}]})",
       {{"prefabs/Typo.json", R"({"params": {"n": 1}, "components": [{"type": "Probe", "count": "$m"}]})"}},
       "prefabs/Typo.json", "p", "components[0].count", "no param 'm' (the prefab declares n)"},
      {"ParamListIntoText", R"({"objects": [{"id": "p", "prefab": "Texty", "params": {"at": [1, 2]}}]})",
       {{"prefabs/Texty.json", R"({"params": {"at": [0, 0]}, "name": "At ${at}"})"}},
       "prefabs/Texty.json", "p", "name", "param 'at' is a list and cannot go into text"},
      {"ParamOfTheWrongFieldType", R"({"objects": [{"id": "p", "prefab": "Badge", "params": {"n": 2, "title": "t", "hits": ["Lava"]}}]})", {}, "prefabs/Badge.json", "p", "Probe.hits", "unknown layer 'Lava'"},
      {"OverrideOfMissingChild", R"({"objects": [{"id": "r", "prefab": "Crate", "overrides": {"Lid": {"active": false}}}]})", {}, kScene, "r", "overrides.Lid", "has no child 'Lid'"},
      {"OverrideBadField", R"({"objects": [{"id": "r", "prefab": "Crate", "overrides": {"Body/Mesh": {"components": [{"type": "Probe", "label": 3}]}}}]})", {}, kScene, "r/Body/Mesh", "Probe.label", "expected a string"},
      {"OverrideUnknownKey", R"({"objects": [{"id": "r", "prefab": "Crate", "overrides": {"Body": {"id": "x"}}}]})", {}, kScene, "r/Body", "id", "unknown key of an override"},
      {"GridUnknownCharacter", R"({"grids": [{"rows": ["TT", "TX"], "legend": {"T": "Tile"}}]})", {}, kScene, "grids[0] 'grid'", "rows[1]", "character 'X' at column 1"},
      {"GridParentMissing", R"({"grids": [{"parent": "#nope", "rows": ["T"], "legend": {"T": "Tile"}}]})", {}, kScene, "grids[0] 'grid'", "parent", "expected \"#id\""},
      {"GridLegendIdTwice", R"({"grids": [{"rows": ["PP"], "legend": {"P": {"prefab": "Tile", "id": "p"}}}]})", {}, kScene, "p", "id", "duplicate id 'p'"},
      {"AnchorWithoutObject", R"({"grids": [{"rows": ["A"], "legend": {"A": {"anchor": "#ghost"}}}]})", {}, kScene, "grids[0] 'grid'", "legend.A.anchor", "no object '#ghost'"},
      {"AnchorAtTwoCells", R"({"objects": [{"id": "b"}], "grids": [{"rows": ["AA"], "legend": {"A": {"anchor": "#b"}}}]})", {}, kScene, "grids[0] 'grid'", "legend.A.anchor", "'#b' is put at two cells"},
      {"AnchorUnknownKey", R"({"objects": [{"id": "b"}], "grids": [{"rows": ["A"], "legend": {"A": {"anchor": "#b", "tag": "Player"}}}]})", {}, kScene, "grids[0] 'grid'", "legend.A.tag", "an anchor has only"},
      {"AnchorFromTheSharedLegend", R"({"grids": [{"rows": ["S"]}]})", {}, "legend.json", "grids[0] 'grid'", "legend.S.anchor", "no object '#hero'"},
      {"SharedLegendBadEntry", R"({"grids": [{"rows": ["Z"]}]})",
       {{"legend.json", R"({"legend": {"Z": {"prefab": "Tile", "components": [{"type": "Probe", "count": "x"}]}}})"}},
       "legend.json", "grid_0_0", "Probe.count", "expected an integer"},
      {"SharedLegendNotAMap", R"({"grids": [{"rows": ["T"], "legend": {"T": "Tile"}}]})", {{"legend.json", R"({"legend": ["T"]})"}}, "legend.json", "legend", "-", "the legend file is"},
      {"GridLegendKeyTooLong", R"({"grids": [{"rows": ["T"], "legend": {"T": "Tile", "TT": "Tile"}}]})", {}, kScene, "grids[0] 'grid'", "legend.TT", "single characters"},
  };
}

class SceneErrors : public ContentTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneErrors, NameFileObjectFieldAndBuildNothing) {
  const ErrorCase& c = GetParam();
  World world;
  auto& scenes = world.GetModule<SceneManager>();
  // A good scene is loaded first so that there is something to lose: in an empty world, a load
  // that cleared the old scene before failing would go unnoticed.
  ASSERT_TRUE(scenes.LoadFileNow("scenes/Menu.json"));
  const size_t before = world.Objects().size();
  // Kept as a pointer, because an equal number of objects would also result if the menu had been
  // thrown away and built again.
  Object* menu = world.Objects().front();

  // GetParam returns a const reference, so the map is copied before the scene text is added to it.
  auto files = c.files;
  files[kScene] = c.scene;
  LayeredContent source(files);
  scenes.SetContentSource(&source);
  EXPECT_FALSE(scenes.LoadFileNow(kScene));
  // The source is a local declared after the world and is destroyed before it, so the manager is
  // detached from it here. The errors of the failed load stay readable afterwards.
  scenes.SetContentSource(nullptr);

  const auto& errors = scenes.LastErrors().All();
  // One mistake can lead to several errors, so any match will do. The missing asset shows this:
  // the same scene gives one error at Probe.data in the scene and another for assets/Missing.json,
  // and two cases each look for one of them.
  const bool found = std::any_of(errors.begin(), errors.end(), [&](const ContentError& e) {
    return e.file == c.file && e.object == c.object && e.field == c.field &&
           e.message.find(c.message) != std::string::npos && (c.line == 0 || e.line == c.line);
  });
  EXPECT_TRUE(found) << "expected " << c.file << ": " << c.object << ": " << c.field << ": ..." << c.message
                     << "\ngot:\n" << ::testing::PrintToString(scenes.LastErrors().Lines());
  // Nothing was built; the menu is still the scene.
  EXPECT_EQ(world.Objects().size(), before);
  // The same object at the front, together with the unchanged count and scene name, shows that the
  // failed load neither removed, replaced nor added anything.
  EXPECT_EQ(world.Objects().front(), menu);
  EXPECT_EQ(scenes.ActiveSceneName(), "Menu");
}

// The case name becomes part of the test's name, so it must be unique in the list and made of
// letters and digits; GoogleTest accepts no spaces or punctuation there.
INSTANTIATE_TEST_SUITE_P(Cases, SceneErrors, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Files too large or too deep are refused before parsing, with a message and no crash.
struct LimitCase {
  const char* name;
  std::string text;
  // A part of the first error's message, not the whole of it.
  const char* message;
};

class SceneLimits : public ContentTest, public ::testing::WithParamInterface<LimitCase> {};

// Only the first error is looked at, unlike in SceneErrors: a limit has to be what stops the load,
// not something reported after other problems. The world starts empty here and must stay so.
TEST_P(SceneLimits, AreRefusedWithAMessage) {
  World world;
  auto& scenes = world.GetModule<SceneManager>();
  MemoryContent source;
  source.Add(kScene, GetParam().text);
  scenes.SetContentSource(&source);
  EXPECT_FALSE(scenes.LoadFileNow(kScene));
  // This has to be an ASSERT: the lines below read the first error, which would not exist in an
  // empty list.
  ASSERT_FALSE(scenes.LastErrors().Empty());
  EXPECT_EQ(scenes.LastErrors().All()[0].file, kScene);
  EXPECT_NE(scenes.LastErrors().All()[0].message.find(GetParam().message), std::string::npos)
      << scenes.LastErrors().All()[0].ToString();
  EXPECT_TRUE(world.Objects().empty());
}

// Gives depth opening brackets followed by as many closing ones, so Nested(3) is [[[]]]. This is
// valid JSON at any depth, which leaves the nesting as the only thing to refuse.
std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

// The outer object counts as a level: Nested(64) inside it makes 65, one more than the 64 allowed.
// 17u << 20 is 17825792 characters, above the 16 MiB limit of 16777216. In the last case the 200
// brackets are inside a string; the load gets as far as complaining about the key "bad", which
// proves that they were not counted as nesting.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLimits,
    ::testing::Values(LimitCase{"TooDeep", Nested(100000), "nested deeper than 64"},
                      LimitCase{"JustTooDeep", "{\"objects\": " + Nested(64) + "}", "nested deeper than 64"},
                      LimitCase{"TooLarge", "{\"objects\": [], \"x\": \"" + std::string(17u << 20, 'a') + "\"}", "larger than 16 MiB"},
                      LimitCase{"BracketsInStringsDoNotCount", "{\"objects\": [{\"name\": \"" + std::string(200, '[') + "\", \"bad\": 1}]}",
                                "unknown key"}),
    [](const auto& info) { return std::string(info.param.name); });

// Loading C1 asks for C2, which asks for C1 again while that is still being loaded. The error
// names C2, the file whose reference closes the circle, and not C1, where the loading began.
TEST_F(ContentTest, AssetsThatReferToEachOtherInACycleAreAnError) {
  World world;
  MemoryContent source;
  source.Add("assets/C1.json", R"({"type": "OtherData", "next": "C2"})");
  source.Add("assets/C2.json", R"({"type": "OtherData", "next": "C1"})");
  ContentErrors errors;
  // The library is called directly with its own source and error list, so no scene or scene
  // manager takes part.
  EXPECT_EQ(world.GetModule<AssetLibrary>().Load("C1", source, errors), nullptr);
  const auto lines = errors.Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    // rfind with position 0 can match only at the very start, so this is a test for a prefix;
    // whatever follows the word "cycle" is left open.
    return l.rfind("assets/C2.json: C2: -: assets refer to each other in a cycle", 0) == 0;
  })) << ::testing::PrintToString(lines);
  // Neither half of the circle may remain: an asset left behind by the failed load would be found
  // by a later one.
  EXPECT_EQ(world.GetModule<AssetLibrary>().Find("C1"), nullptr);
  EXPECT_EQ(world.GetModule<AssetLibrary>().Find("C2"), nullptr);
}

// A failed check leaves process-wide values as they were.
TEST_F(ContentTest, AFailedLoadLeavesStaticFieldsAlone) {
  World world;
  auto& scenes = world.GetModule<SceneManager>();
  MemoryContent source;
  // The Settings entry is valid and stands before the broken Probe. A loader that set fields while
  // still checking would have written 99 by the time it met the bad count.
  source.Add(kScene, R"({"objects": [{"id": "s", "components": [{"type": "Settings", "globalValue": 99},
                                                               {"type": "Probe", "count": "x"}]}]})");
  scenes.SetContentSource(&source);
  // The field is static, so it belongs to the process and not to this world; a known value is set
  // first so that the result does not depend on earlier tests.
  Settings::globalValue = 7;
  EXPECT_FALSE(scenes.LoadFileNow(kScene));
  EXPECT_EQ(Settings::globalValue, 7);
  // The same Settings without the broken Probe, under the same path. This second half gives the
  // first its meaning: it shows that a good load does write the field, so the 7 above was kept
  // because of the error.
  source.Add(kScene, R"({"objects": [{"id": "s", "components": [{"type": "Settings", "globalValue": 99}]}]})");
  EXPECT_TRUE(scenes.LoadFileNow(kScene));
  EXPECT_EQ(Settings::globalValue, 99);
  // Put back by hand, since a static value outlives the world and would otherwise be seen by later
  // tests in the same process.
  Settings::globalValue = 7;
}

}  // namespace
}  // namespace tf::test
