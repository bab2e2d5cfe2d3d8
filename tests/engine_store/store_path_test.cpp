// Where the store lives: the command line beats TILEFALL_STORE beats XDG_DATA_HOME beats HOME.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/memory_store.h"
#include "engine/store/store.h"
#include "store_fixture.h"

namespace tf::testing {
namespace {

// The guard saves and restores by position in this array, so a variable that a case sets must be
// listed here or its value would leak into later tests.
constexpr const char* kVars[] = {"TILEFALL_STORE", "XDG_DATA_HOME", "HOME"};

// Sets the three variables for one case and puts the old values back afterwards.
class EnvironmentGuard {
 public:
  EnvironmentGuard() {
    for (const char* name : kVars) {
      const char* value = std::getenv(name);
      // The text is copied because a later setenv may overwrite what getenv points to. An empty
      // optional keeps "was not set" apart from "was set to an empty string".
      _saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~EnvironmentGuard() {
    for (size_t i = 0; i < _saved.size(); ++i) Apply(kVars[i], _saved[i] ? _saved[i]->c_str() : nullptr);
  }
  // Null removes the variable while "" sets it to an empty value, so XdgBeatsHome and
  // EmptyEnvIsUnset really do exercise two different states.
  static void Apply(const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  std::vector<std::optional<std::string>> _saved;
};

struct PathCase {
  const char* name;
  const char* cli;
  const char* store;  // TILEFALL_STORE; null: unset
  const char* xdg;
  const char* home;
  std::string expected;
};

class StorePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(StorePathTest, ResolvesInOrder) {
  const PathCase& c = GetParam();
  // Must be built before the first Apply, since its constructor records the values to put back.
  // Its destructor also runs when the expectation fails.
  EnvironmentGuard guard;
  EnvironmentGuard::Apply("TILEFALL_STORE", c.store);
  EnvironmentGuard::Apply("XDG_DATA_HOME", c.xdg);
  EnvironmentGuard::Apply("HOME", c.home);
  EXPECT_EQ(DefaultStorePath(c.cli), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StorePathTest,
    ::testing::Values(
        PathCase{"CliBeatsAll", "/cli/x.db", "/env/y.db", "/xdg", "/home/p", "/cli/x.db"},
        PathCase{"RelativeCliIsKept", "saves/x.db", "/env/y.db", "/xdg", "/home/p", "saves/x.db"},
        PathCase{"EnvBeatsXdg", nullptr, "/env/y.db", "/xdg", "/home/p", "/env/y.db"},
        PathCase{"EmptyCliIsUnset", "", "/env/y.db", "/xdg", "/home/p", "/env/y.db"},
        PathCase{"XdgBeatsHome", nullptr, nullptr, "/xdg", "/home/p", "/xdg/tilefall/tilefall.db"},
        PathCase{"EmptyEnvIsUnset", nullptr, "", "/xdg", "/home/p", "/xdg/tilefall/tilefall.db"},
        PathCase{"XdgTrailingSlash", nullptr, nullptr, "/xdg/", "/home/p", "/xdg/tilefall/tilefall.db"},
        PathCase{"RelativeXdgIsIgnored", nullptr, nullptr, "rel/data", "/home/p",
                 "/home/p/.local/share/tilefall/tilefall.db"},
        PathCase{"EmptyXdgIsUnset", nullptr, nullptr, "", "/home/p", "/home/p/.local/share/tilefall/tilefall.db"},
        PathCase{"HomeLast", nullptr, nullptr, nullptr, "/home/p", "/home/p/.local/share/tilefall/tilefall.db"},
        PathCase{"HomeTrailingSlash", nullptr, nullptr, nullptr, "/home/p/",
                 "/home/p/.local/share/tilefall/tilefall.db"},
        PathCase{"NothingSet", nullptr, nullptr, nullptr, nullptr, ""}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

using CurrentStoreTest = StoreFixture;

TEST_F(CurrentStoreTest, GameCodeWritesThroughToTheStoreThatWasSet) {
  // SetCurrent hands back the store it replaces. It is held here so the test can put it back.
  std::unique_ptr<KeyValueStore> previous = Store::SetCurrent(OpenStore(Path()));
  Store::Current().SetInt("levelRestartCounter", 4);
  std::unique_ptr<KeyValueStore> file = Store::SetCurrent(std::move(previous));
  // Closes the file store before the file is opened again, so the 4 read below comes from disk and
  // not from the live object.
  file.reset();
  EXPECT_EQ(OpenFile()->GetInt("levelRestartCounter"), 4);
}

TEST_F(CurrentStoreTest, SettingNothingGivesAFreshMemoryStore) {
  Store::Current().SetBool("ratedUs", true);
  // Null does not leave the game without a store: Current() can still be called afterwards. The
  // replaced store is returned with its value intact, and the new one starts without the key.
  std::unique_ptr<KeyValueStore> previous = Store::SetCurrent(nullptr);
  ASSERT_NE(previous, nullptr);
  EXPECT_TRUE(previous->GetBool("ratedUs"));
  EXPECT_FALSE(Store::Current().IsPersistent());
  EXPECT_FALSE(Store::Current().HasKey("ratedUs"));
}

}  // namespace
}  // namespace tf::testing
