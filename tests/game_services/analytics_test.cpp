/*
 * Exercises the path of an analytics event from a game component to the service installed through
 * AnalyticsService::SetCurrent, and the values the collector and the settings parser pick up on
 * the way. Tests install a recording, disabled or file-backed service, dispatch an event, then
 * judge it by the return value, the captured log and the lines in the file. The current service,
 * the log sinks and the environment variables are shared by the whole process, so they have to be
 * set before the step that reads them and put right before the next test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/system_info.h"
#include "engine/core/world.h"
#include "engine/net/service_settings.h"
#include "game/flow/analytics_event_tracker.h"
#include "game/flow/process_state.h"
#include "game/services/analytics_collector.h"
#include "game/services/file_analytics_service.h"
#include "game/services/new_custom_analytics_event.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

class Analytics : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    Log::ClearSinks();
    log = std::make_shared<CaptureSink>();
    Log::AddSink(log);
    // Process id and test name together keep test processes running side by side out of each
    // other's folders.
    dir = fs::temp_directory_path() / ("tf_analytics_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run may have left a folder under the same name, and its old lines would upset the
    // line counts.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The slot outlives the fixture, so a service left here would receive the next test's events.
    AnalyticsService::SetCurrent(nullptr);
    Log::ClearSinks();
    Log::AddSink(std::make_shared<ConsoleSink>());
    fs::remove_all(dir);
  }
  RecordingAnalyticsService& Recording() {
    auto service = std::make_unique<RecordingAnalyticsService>();
    // Moving the unique_ptr hands over ownership but leaves the object where it is, so the
    // reference holds until another service is installed.
    auto& ref = *service;
    AnalyticsService::SetCurrent(std::move(service));
    return ref;
  }
  // A missing file gives an empty list, since the first getline fails. A torn line is a parse
  // error, not a skipped entry.
  static std::vector<Json> Lines(const fs::path& file) {
    std::vector<Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
  }
  std::shared_ptr<CaptureSink> log;
  fs::path dir;
  World world;
};

TEST_F(Analytics, AnEventLeftAsConstructedSendsTheDefaultName) {
  auto& service = Recording();
  auto& event = world.CreateObject("Event").AddComponent<NewCustomAnalyticsEvent>();
  EXPECT_TRUE(event.Dispatch());
  ASSERT_EQ(service.Events().size(), 1u);
  EXPECT_EQ(service.Events()[0].name, "MY_CUSTOM_EVENT");
  EXPECT_TRUE(service.Events()[0].parameters.empty());
  EXPECT_TRUE(log->Contains("sent event"));
}

TEST_F(Analytics, ARefusedOrSwitchedOffEventSaysSoAndIsNotKept) {
  auto& event = world.CreateObject("Event").AddComponent<NewCustomAnalyticsEvent>();
  Recording().SetResult(kAnalyticsTooManyRequests);
  EXPECT_FALSE(event.Dispatch());
  AnalyticsService::SetCurrent(std::make_unique<DisabledAnalyticsService>());
  EXPECT_FALSE(event.Dispatch());
  EXPECT_EQ(log->Count("couldnt send event"), 2u);
  // The failure text reads "send event", not "sent event", so this search cannot match the two
  // refusals by accident.
  EXPECT_FALSE(log->Contains("sent event"));
}

TEST_F(Analytics, TheFileServiceWritesOneLinePerEventAndRotatesAtItsLimit) {
  // The fixture makes dir but not "data" below it, so the service has to create the missing folder
  // itself.
  fs::path file = dir / "data" / "analytics.jsonl";
  AnalyticsService::SetCurrent(std::make_unique<FileAnalyticsService>(file.string(), 300));
  auto& event = world.CreateObject("Event").AddComponent<NewCustomAnalyticsEvent>();
  event.Name = "level_complete";
  event.parameters = {{"level", int64_t{3}}, {"name", std::string("Level 3 \"quoted\"")}, {"fast", true}};
  EXPECT_TRUE(event.Dispatch());
  auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "level_complete");
  // The quotes in the name have to be escaped when written, or the line would not have parsed back
  // to this value.
  EXPECT_EQ(lines[0]["parameters"], (Json{{"level", 3}, {"name", "Level 3 \"quoted\""}, {"fast", true}}));
  EXPECT_TRUE(lines[0]["time"].is_string());
  // Past 300 bytes the file starts over and the old one is kept beside it.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(event.Dispatch());
  // Five events were sent and three lines remain, which fits two lines a file: events 1 and 2 are
  // set aside when 3 arrives, then 3 and 4 replace them when 5 arrives.
  EXPECT_TRUE(fs::exists(file.string() + ".1"));
  EXPECT_LE(fs::file_size(file), 300u);
  EXPECT_EQ(Lines(file).size() + Lines(file.string() + ".1").size(), 3u);  // the oldest went with an earlier rotation
}

TEST_F(Analytics, TheLevelCompletionTrackerGoesThroughTheSameService) {
  fs::path file = dir / "analytics.jsonl";
  AnalyticsService::SetCurrent(std::make_unique<FileAnalyticsService>(file.string()));
  auto& tracker = world.CreateObject("Levels").AddComponent<AnalyticsEventTracker>();
  tracker.eventName = "level_completed";
  EXPECT_TRUE(tracker.TriggerEvent());
  auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "level_completed");
}

TEST_F(Analytics, AFileThatCannotBeWrittenIsRefusedAndNamedOnce) {
  // A directory at the path makes opening it for writing fail, whatever rights the test runs with.
  fs::create_directories(dir / "taken");
  std::string path = (dir / "taken").string();  // a folder where the file should be
  FileAnalyticsService service(path);
  EXPECT_EQ(service.SendCustomEvent("e", {}), kAnalyticsNotInitialized);
  EXPECT_EQ(service.SendCustomEvent("e", {}), kAnalyticsNotInitialized);
  size_t named = 0;
  // The bool adds 0 or 1 a line, so this counts lines that mention the path. Both sends fail, but
  // the log tells it once.
  for (const auto& line : log->Lines()) named += line.text.find(path) != std::string::npos;
  EXPECT_EQ(named, 1u);
  // The file is still unwritable, yet the answer differs: an empty name is judged before the file
  // is.
  EXPECT_EQ(service.SendCustomEvent("", {}), kAnalyticsInvalidData);
}

TEST_F(Analytics, ASecondCollectorStandsDownAndTheFirstKeepsItsValues) {
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  Object& firstObject = world.CreateObject("Collector");
  auto& first = firstObject.AddComponent<AnalyticsCollector>();
  world.Step();
  EXPECT_EQ(first.systemLanguage, "German");
  EXPECT_EQ(first.systemPlatform, SystemInfo::PlatformName());
  // With another locale in place, a first collector that read its values again would no longer say
  // German.
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  // The object is expected to be destroyed, so a handle is kept, which reads null afterwards where
  // a reference would dangle.
  Handle<Object> second(&world.CreateObject("Collector (later scene)"));
  second.Get()->AddComponent<AnalyticsCollector>();
  world.Step();
  world.Step();
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(second.Get(), nullptr);
  EXPECT_EQ(AnalyticsCollector::Instance(), &first);
  EXPECT_EQ(first.systemLanguage, "German");
  EXPECT_TRUE(firstObject.SurvivesSceneLoad());
}

TEST(SystemLanguage, EnglishNamesFromLocaleTexts) {
  EXPECT_EQ(SystemInfo::LanguageName("en_US.UTF-8"), "English");
  EXPECT_EQ(SystemInfo::LanguageName("pt-BR"), "Portuguese");
  EXPECT_EQ(SystemInfo::LanguageName("C.UTF-8"), "English");
  EXPECT_EQ(SystemInfo::LanguageName("xx_YY"), "Unknown");
  EXPECT_EQ(SystemInfo::LanguageName(""), "Unknown");
}

TEST(ServiceSettings, FileValuesThenTheEnvironment) {
  auto log = std::make_shared<CaptureSink>();
  Log::ClearSinks();
  Log::AddSink(log);
  ServiceSettings s = ServiceSettings::Parse(
      R"({"databaseUrl": "https://db.example/", "databaseToken": "secret", "analytics": "no", "analyticsUrl": 5})", "settings.json");
  EXPECT_EQ(s.databaseUrl, "https://db.example/");
  EXPECT_EQ(s.databaseToken, "secret");
  // "no" is a string and not a JSON boolean, so it is dropped and the default of true stays.
  EXPECT_TRUE(s.analytics);
  EXPECT_TRUE(log->Contains("settings.json: \"analytics\" must be true or false; ignored"));
  EXPECT_TRUE(log->Contains("settings.json: \"analyticsUrl\" must be text; ignored"));
  for (const auto& line : log->Lines()) EXPECT_EQ(line.text.find("secret"), std::string::npos);
  ServiceSettings bad = ServiceSettings::Parse("{not json", "broken.json");
  EXPECT_TRUE(log->Contains("broken.json: not a JSON object; the services use their defaults"));
  EXPECT_TRUE(bad.databaseUrl.empty());
  setenv("TILEFALL_ANALYTICS", "off", 1);
  setenv("TILEFALL_DATABASE_URL", "http://127.0.0.1:9/", 1);
  // Applied after parsing, so the environment wins over the file: analytics goes from true to
  // false and the URL is replaced.
  s.ApplyEnvironment();
  unsetenv("TILEFALL_ANALYTICS");
  unsetenv("TILEFALL_DATABASE_URL");
  EXPECT_FALSE(s.analytics);
  EXPECT_EQ(s.databaseUrl, "http://127.0.0.1:9/");
  Log::ClearSinks();
  Log::AddSink(std::make_shared<ConsoleSink>());
}

}  // namespace
}  // namespace tf::test
