/*
 * Checks what the player sees, what is logged and what is kept when the database fails, and what
 * is sent when it works. ServerFaults plays one scenario per fault: a local server misbehaves on
 * its own thread while the world steps frames, and the test waits for the label, the save and the
 * outbox to have all reported failure. The remaining tests cover which addresses are accepted and
 * how a token and a child path travel in a request.
 */
#ifdef TILEFALL_HAS_PLATFORM
#include "tests/net/net_fixture.h"

namespace tf::test {
namespace {

enum class Fault { Refused, NeverAnswers, ServerError, Unauthorized, NotJson, HugeBody, SlowBody };

struct FaultCase {
  const char* name;
  Fault fault;
  const char* logged;  // after "Realtime database at <address>: "
};

class ServerFaults : public RatingsWorld, public ::testing::WithParamInterface<FaultCase> {
 protected:
  // Serves every path the way the case's fault says.
  void Serve(Fault fault) {
    // The handler runs on the server's threads after Serve has returned, so it copies the fault
    // instead of referring to the parameter.
    auto handler = [this, fault](const httplib::Request&, httplib::Response& res) {
      switch (fault) {
        case Fault::NeverAnswers:
          // 300 naps of 10 ms make 3 seconds, well past the 1000 ms total limit in TestLimits.
          // Watching stopping lets the server's destructor join its thread without sitting out the
          // rest.
          for (int i = 0; i < 300 && !server.stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
          res.status = 200;
          break;
        case Fault::ServerError: res.status = 500; res.set_content("{\"error\":\"boom\"}", "application/json"); break;
        case Fault::Unauthorized: res.status = 401; res.set_content("{\"error\":\"Permission denied\"}", "application/json"); break;
        case Fault::NotJson: res.set_content("<html>maintenance</html>", "text/html"); break;
        // 2 MiB is twice the 1048576 bytes allowed. The digits form a valid JSON number, so size
        // is the only thing wrong with the answer.
        case Fault::HugeBody: res.set_content(std::string(2 * 1024 * 1024, '7'), "application/json"); break;
        case Fault::SlowBody:
          // A byte comes every 150 ms, so the connection is never silent for long and only the
          // limit on the whole request can end it: about 6 of the 20 bytes arrive within 1000 ms.
          // A failed write means the client has gone, and returning false ends the answer.
          res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
            for (int i = 0; i < 20 && !server.stopping; ++i) {
              std::this_thread::sleep_for(std::chrono::milliseconds(150));
              if (!sink.write("1", 1)) return false;
            }
            sink.done();
            return true;
          });
          break;
        // No server is started for this fault; the test uses a port without a listener instead.
        case Fault::Refused: break;
      }
    };
    server.server.Get(".*", handler);
    server.server.Put(".*", handler);
    server.server.Patch(".*", handler);
    server.Start();
  }
  // As a fixture member it outlives TearDown, so the world and the database are dropped before the
  // server stops.
  LocalServer server;
};

TEST_P(ServerFaults, TheFrameKeepsGoingAndEveryFailureIsToldOnce) {
  std::string address;
  if (GetParam().fault == Fault::Refused) {
    address = "http://127.0.0.1:" + std::to_string(FreeLoopbackPort());
  } else {
    Serve(GetParam().fault);
    address = server.Address();
  }
  Database::SetCurrent(RemoteAt(address, "s3cret-token"));
  Text& label = MakeAverageLabel();
  FirebaseRatings& ratings = MakeRatings();
  ratings.AddRating(5);
  ratings.SaveRating(5);
  // All three failures are awaited because they arrive independently; stopping at the first would
  // make the error count below depend on timing.
  int frames = StepUntil([&] { return label.text != "Average: " && log->Contains("Save Failed") && LogHas("A rating could not be sent"); });

  EXPECT_EQ(label.text, "Can't load ratings");
  EXPECT_TRUE(log->Contains("Saving..."));
  EXPECT_TRUE(log->Contains("Save Failed"));
  EXPECT_FALSE(log->Contains("Save Successful"));
  const std::string line = "Realtime database at " + address + ": " + GetParam().logged;
  size_t errors = 0;
  for (const auto& l : log->Lines()) {
    if (l.text == line) {
      EXPECT_EQ(l.level, LogLevel::Error);
      ++errors;
    }
    // The token must not leak into any log line, whatever its level.
    EXPECT_EQ(l.text.find("s3cret"), std::string::npos) << l.text;
  }
  EXPECT_EQ(errors, 3u) << "one for the read, the set and the update";
  // The failed save still marks the player as having rated, and the rating itself stays in the
  // outbox.
  EXPECT_TRUE(Store::Current().GetBool("ratedUs"));
  EXPECT_EQ(RatingOutbox::Shared().Count(), 1u);
  // The main thread never waited on the network: no frame was long, and while a server kept the
  // answers back for seconds the frames went on.
  EXPECT_LT(longestFrame, 0.1);
  // These faults last until the 1000 ms limit. With a 2 ms sleep per frame that allows up to about
  // 500 frames, so 100 leaves room for a slow machine while a blocked main thread would fall far
  // short.
  if (GetParam().fault == Fault::NeverAnswers || GetParam().fault == Fault::SlowBody) {
    EXPECT_GT(frames, 100);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ServerFaults,
    ::testing::Values(FaultCase{"Refused", Fault::Refused, "Couldn't connect to server (curl error 7)"},
                      FaultCase{"NeverAnswers", Fault::NeverAnswers, "Timeout was reached (curl error 28)"},
                      FaultCase{"ServerError", Fault::ServerError, "HTTP 500"},
                      FaultCase{"Unauthorized", Fault::Unauthorized, "HTTP 401"},
                      FaultCase{"NotJson", Fault::NotJson, "HTTP 200 with an answer that is not JSON"},
                      FaultCase{"HugeBody", Fault::HugeBody, "the answer is larger than 1048576 bytes"},
                      FaultCase{"SlowBody", Fault::SlowBody, "Timeout was reached (curl error 28)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RestAddress, OnlyHttpsLeavesThisMachine) {
  struct Case {
    const char* address;
    bool usable;
  };
  // Plain http is accepted for loopback hosts alone. 127.0.0.1.example merely begins like one, so
  // a prefix comparison would wrongly let it through. Credentials or a query in the address are
  // refused even with https.
  for (const Case& c : {Case{"https://ratings.example/", true}, Case{"http://127.0.0.1:9000", true},
                        Case{"http://localhost:9000/", true}, Case{"http://[::1]:9000", true},
                        Case{"http://ratings.example/", false}, Case{"http://127.0.0.1.example/", false},
                        Case{"ftp://127.0.0.1/", false}, Case{"https://user:pw@ratings.example/", false},
                        Case{"https://ratings.example/?auth=x", false}, Case{"ratings.example", false}}) {
    std::string reason;
    auto db = RestDatabase::Create(c.address, "t", std::make_unique<CurlTransport>(), reason);
    EXPECT_EQ(db != nullptr, c.usable) << c.address << ": " << reason;
    if (!c.usable) {
      EXPECT_FALSE(reason.empty());
    }
  }
}

TEST_F(RatingsWorld, TheTokenGoesAsAuthAndPathsAreEscaped) {
  LocalServer server;
  std::string seenAuth, seenPath, seenBody, seenMethod;
  server.server.Patch(".*", [&](const httplib::Request& req, httplib::Response& res) {
    seenAuth = req.get_param_value("auth");
    seenPath = req.path;
    seenBody = req.body;
    seenMethod = req.method;
    res.set_content("{}", "application/json");
  });
  server.Start();
  // The extra slash must not double up in the path, which is expected to be /.json. The space and
  // the ampersand test the escaping: sent raw, the ampersand would end the auth parameter after
  // "to ken".
  Database::SetCurrent(RemoteAt(server.Address() + "/", "to ken&x"));
  // The update is sent to the root, so the child path travels as a key in the body and not in the
  // URL.
  auto task = DatabaseReference::Root(Database::Current()).UpdateChildrenAsync({{"ratings/k é", DbJson{{"score", 5}}}});
  StepUntil([&] { return task->IsCompleted(); });
  ASSERT_FALSE(task->IsFaulted()) << task->Error();
  EXPECT_EQ(seenMethod, "PATCH");
  EXPECT_EQ(seenPath, "/.json");
  EXPECT_EQ(seenAuth, "to ken&x");
  EXPECT_EQ(DbJson::parse(seenBody), (DbJson{{"ratings/k é", {{"score", 5}}}}));
}

}  // namespace
}  // namespace tf::test
#endif
