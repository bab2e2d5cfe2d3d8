#pragma once
// What the remote-database tests share: a free loopback port, a small HTTP server of our own
// (cpp-httplib) to play a failing server, and a world with the rating components to watch.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/system_info.h"
#include "engine/core/world.h"
#include "engine/store/memory_store.h"
#include "engine/store/rest_database.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/flow/process_state.h"
#include "game/ratings/avg_rating.h"
#include "game/ratings/firebase_ratings.h"
#include "game/ratings/rating_outbox.h"
#include "platform/net/curl_transport.h"

namespace tf::test {

// A port nothing listens on right now (the kernel's pick, released at once).
inline int FreeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t size = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
  ::close(fd);
  return ntohs(addr.sin_port);
}

inline bool PortAccepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

// An httplib server on a loopback port, on its own thread, stopped with the object.
class LocalServer {
 public:
  httplib::Server server;
  int port = 0;
  std::atomic<bool> stopping{false};

  void Start() {
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalServer() {
    stopping = true;
    if (thread.joinable()) {
      server.stop();
      thread.join();
    }
  }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

 private:
  std::thread thread;
};

// Short limits, so that a server that never answers is given up on within a second.
inline HttpLimits TestLimits() {
  HttpLimits limits;
  limits.connectTimeoutMs = 500;
  limits.totalTimeoutMs = 1000;
  limits.maxBodyBytes = 1024 * 1024;
  return limits;
}

inline std::unique_ptr<RealtimeDatabase> RemoteAt(const std::string& address, std::string token = {}) {
  std::string reason;
  auto db = RestDatabase::Create(address, std::move(token), std::make_unique<CurlTransport>(TestLimits()), reason);
  EXPECT_TRUE(db) << reason;
  return db;
}

// A world with the store in memory, a captured log and a given database.
class RatingsWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LC_ALL", "C", 1);
    ResetProcessState();
    Store::SetCurrent(std::make_unique<MemoryStore>());
    RatingOutbox::Shared().ResetInFlight();
    Log::ClearSinks();
    log = std::make_shared<CaptureSink>();
    Log::AddSink(log);
    world = std::make_unique<World>();
  }
  void TearDown() override {
    world.reset();
    Database::SetCurrent(nullptr);
    Store::SetCurrent(nullptr);
    Log::ClearSinks();
    Log::AddSink(std::make_shared<ConsoleSink>());
  }
  // Steps frames until `done` or `seconds` pass; records the longest frame.
  template <class F>
  int StepUntil(F done, double seconds = 8.0) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int frames = 0;
    while (!done() && std::chrono::steady_clock::now() < until) {
      auto start = std::chrono::steady_clock::now();
      world->Step();
      longestFrame = std::max(longestFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return frames;
  }
  bool LogHas(std::string_view part) const {
    for (const auto& line : log->Lines()) {
      if (line.text.find(part) != std::string::npos) return true;
    }
    return false;
  }
  Text& MakeAverageLabel() {
    Object& o = world->CreateObject("AverageLabel");
    Text& label = o.AddComponent<Text>();
    label.text = "Average: ";
    o.AddComponent<AvgRating>();
    return label;
  }
  FirebaseRatings& MakeRatings() {
    auto& ratings = world->CreateObject("RatingButtons").AddComponent<FirebaseRatings>();
    world->Step();
    return ratings;
  }

  std::shared_ptr<CaptureSink> log;
  std::unique_ptr<World> world;
  double longestFrame = 0.0;
};

}  // namespace tf::test
