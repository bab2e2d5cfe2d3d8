/*
 * Runs the shared database contract and two rating scenarios against a firebase-server child
 * process. The contract's factory keeps its process in one static slot, which is refilled for each
 * fresh database and emptied by a global environment at the end, while the OnTheServer tests hold
 * theirs as a local object. Those tests drive the game by stepping the world, then read the server
 * through a separate HTTP client, so a value the game merely believes it saved does not pass.
 * Without the installed script the factory returns null and the fixture skips.
 */
#ifdef TILEFALL_HAS_PLATFORM
// The remote backend against a real server of the protocol (the npm package firebase-server in
// its REST mode), installed by scripts/install-deps into build/firebase-server. Each test starts
// its own server on a free loopback port and stops it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>

#include "tests/net/net_fixture.h"
#include "tests/support/database_contract.h"

namespace tf::test {
namespace {

const std::string kServerDir = TILEFALL_FIREBASE_SERVER_DIR;

std::string ServerScript() { return kServerDir + "/node_modules/firebase-server/bin/firebase-server.js"; }
bool ServerInstalled() { return std::filesystem::exists(ServerScript()); }
std::string NotInstalled() {
  return "firebase-server is not installed in " + kServerDir + " (scripts/install-deps installs it; CI does)";
}

// One firebase-server process.
class NodeServer {
 public:
  // The constructor returns once the port accepts, the child has exited or 15 seconds have passed,
  // and it reports none of these itself, so callers must check Running().
  explicit NodeServer(int port) : port(port) {
    // Everything the child needs is made before the fork: after it only exec may run.
    const std::string portText = std::to_string(port);
    const std::string script = ServerScript();
    pid = ::fork();
    if (pid == 0) {
      // The server's streams go to /dev/null to keep its output out of the test log. If node
      // cannot be executed the child leaves through _exit, which skips the exit handlers and stdio
      // buffers copied from the parent.
      int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execlp("node", "node", script.c_str(), "-e", "-a", "127.0.0.1", "-p", portText.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!PortAccepts(port) && std::chrono::steady_clock::now() < until) {
      int status = 0;
      // With WNOHANG this gives 0 while the child runs and its pid once it has exited. That call
      // also reaps it, so the pid is forgotten and the destructor cannot signal a number the
      // system may have given to another process.
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~NodeServer() {
    // A failed fork leaves -1 here too, and kill(-1) would signal every process this user may
    // signal.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
  bool Running() const { return pid > 0 && PortAccepts(port); }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

  int port;
  pid_t pid = -1;
};

std::unique_ptr<NodeServer>& ContractServer() {
  static std::unique_ptr<NodeServer> server;
  return server;
}

std::unique_ptr<RealtimeDatabase> FreshServerDatabase() {
  if (!ServerInstalled()) {
    std::printf("%s\n", NotInstalled().c_str());
    return nullptr;
  }
  // The old server is stopped first; the assignment alone would build the new one while the old
  // still ran.
  ContractServer().reset();
  ContractServer() = std::make_unique<NodeServer>(FreeLoopbackPort());
  if (!ContractServer()->Running()) {
    ADD_FAILURE() << "firebase-server did not start (is node on PATH?)";
    return nullptr;
  }
  return RemoteAt(ContractServer()->Address(), "any-token");
}

class StopContractServer : public ::testing::Environment {
 public:
  void TearDown() override { ContractServer().reset(); }
};
// GoogleTest owns the environment and runs its TearDown after the last test.
[[maybe_unused]] auto* const kStopServer = ::testing::AddGlobalTestEnvironment(new StopContractServer);

INSTANTIATE_TEST_SUITE_P(FirebaseServer, DatabaseContract,
                         ::testing::Values(DatabaseBackend{"firebase_server", FreshServerDatabase}),
                         [](const auto& info) { return info.param.name; });

class OnTheServer : public RatingsWorld {
 protected:
  void SetUp() override {
    // The skip leaves before the base SetUp, yet GoogleTest still calls TearDown, which therefore
    // has to cope with a null world.
    if (!ServerInstalled()) GTEST_SKIP() << NotInstalled();
    RatingsWorld::SetUp();
  }
  // What the server holds at `path`, read past the game.
  static DbJson ServerValue(const NodeServer& server, const std::string& path) {
    httplib::Client client("127.0.0.1", server.port);
    auto res = client.Get(("/" + path + ".json").c_str());
    return res && res->status == 200 ? DbJson::parse(res->body) : DbJson("no answer");
  }
};

TEST_F(OnTheServer, ARatingGivenInTheGameLandsOnTheServer) {
  NodeServer server(FreeLoopbackPort());
  ASSERT_TRUE(server.Running());
  Database::SetCurrent(RemoteAt(server.Address()));
  FirebaseRatings& ratings = MakeRatings();
  ratings.AddRating(4);
  ratings.SaveRating(4);
  // Both conditions are needed because the checks below read two places on the server, the ratings
  // list and the overall value.
  StepUntil([&] { return log->Contains("Save Successful") && RatingOutbox::Shared().Count() == 0; });
  DbJson stored = ServerValue(server, "ratings");
  ASSERT_TRUE(stored.is_object()) << stored.dump();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.begin().value()["score"], 4);
  EXPECT_EQ(stored.begin().key().size(), 20u);
  EXPECT_EQ(ServerValue(server, "overall_rating_" + SystemInfo::PlatformName()), "AQQAAAA=");
  EXPECT_TRUE(log->Contains("Firebase ok"));

  // And the average label of the next scene reads it back.
  Text& label = MakeAverageLabel();
  StepUntil([&] { return label.text != "Average: "; });
  EXPECT_EQ(label.text, "Average: 4 based on 1 ratings");
}

TEST_F(OnTheServer, ARatingGivenWhileTheServerIsDownArrivesAfterARestart) {
  const int port = FreeLoopbackPort();
  Database::SetCurrent(RemoteAt("http://127.0.0.1:" + std::to_string(port)));
  MakeRatings().AddRating(5);
  StepUntil([&] { return LogHas("A rating could not be sent"); });
  EXPECT_EQ(RatingOutbox::Shared().Count(), 1u);

  // The server comes up; the game starts again with the same store.
  NodeServer server(port);
  ASSERT_TRUE(server.Running());
  // The old world goes before the database is swapped, so none of its components outlives the
  // change. The Store is kept, unlike in SetUp.
  world.reset();
  RatingOutbox::Shared().ResetInFlight();
  Database::SetCurrent(RemoteAt(server.Address()));
  world = std::make_unique<World>();
  // No rating is given in this second world, so the one that arrives can only come from the
  // outbox.
  MakeRatings();
  StepUntil([&] { return RatingOutbox::Shared().Count() == 0; });
  // StepUntil also returns quietly when its time runs out, so the condition is checked again.
  EXPECT_EQ(RatingOutbox::Shared().Count(), 0u);
  DbJson stored = ServerValue(server, "ratings");
  ASSERT_TRUE(stored.is_object()) << stored.dump();
  EXPECT_EQ(stored.size(), 1u);
}

}  // namespace
}  // namespace tf::test
#endif
