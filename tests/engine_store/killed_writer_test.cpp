// A writer killed at any moment (SIGKILL: no destructor, no flush) leaves a store that opens
// whole, and every write it had acknowledged is there.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "store_fixture.h"

namespace tf::testing {
namespace {

constexpr int kKills = 30;

using Rows = std::map<std::string, int64_t>;

// The writes of step i, in order; each is its own transaction.
struct Write {
  std::string key;
  std::optional<int32_t> value;  // none: a delete
};
std::vector<Write> WritesOfStep(int32_t i) {
  std::vector<Write> writes = {{"k" + std::to_string(i % 500), i}, {"counter", i}};
  if (i % 7 == 0) writes.push_back({"k" + std::to_string((i / 7) % 500), std::nullopt});
  return writes;
}

void Apply(Rows& rows, const Write& w) {
  if (w.value) {
    rows[w.key] = *w.value;
  } else {
    rows.erase(w.key);
  }
}

// In the child: writes without end, and after each step whose writes all returned tells the
// parent its number through the pipe. Never returns.
[[noreturn]] void WriteUntilKilled(const std::string& path, int ackFd) {
  Log::ClearSinks();
  std::unique_ptr<KeyValueStore> store = OpenStore(path);
  for (int32_t i = 1;; ++i) {
    for (const Write& w : WritesOfStep(i)) {
      if (w.value) {
        store->SetInt(w.key, *w.value);
      } else {
        store->DeleteKey(w.key);
      }
    }
    if (::write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(3);
  }
}

// What the file holds, read the way the next start would (read-write, so that a journal the
// killed writer left behind is rolled back first: read-only, SQLite cannot do that and answers
// nothing), after checking it is whole.
Rows ReadRows(const std::string& path, std::string& integrity) {
  Rows rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr);
  integrity = sqlite3_step(q) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(q, 0)) : "no answer";
  sqlite3_finalize(q);
  sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &q, nullptr);
  while (sqlite3_step(q) == SQLITE_ROW) {
    rows[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] = sqlite3_column_int64(q, 1);
  }
  sqlite3_finalize(q);
  sqlite3_close(db);
  return rows;
}

using KilledWriterTest = StoreFixture;

TEST_F(KilledWriterTest, EveryAcknowledgedWriteSurvivesAndTheFileStaysWhole) {
  std::mt19937 rng(12345);
  Rows before;  // what the file held when this writer started
  for (int kill = 0; kill < kKills; ++kill) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      WriteUntilKilled(Path(), fds[1]);
    }
    ::close(fds[1]);
    // Let it get a few steps further, then kill it wherever it is.
    const int wanted = 1 + static_cast<int>(rng() % 40);
    int32_t acked = 0;
    for (int got = 0; got < wanted; ++got) {
      ASSERT_EQ(::read(fds[0], &acked, sizeof acked), static_cast<ssize_t>(sizeof acked)) << "the writer stopped";
    }
    ::kill(child, SIGKILL);
    for (int32_t n = 0; ::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) acked = n;  // still in the pipe
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;

    std::string integrity;
    const Rows after = ReadRows(Path(), integrity);
    EXPECT_EQ(integrity, "ok") << "kill " << kill;
    // Every acknowledged step is in; of the next one, any of its writes may be, in order.
    Rows expected = before;
    for (int32_t i = 1; i <= acked; ++i) {
      for (const Write& w : WritesOfStep(i)) Apply(expected, w);
    }
    bool matches = after == expected;
    for (const Write& w : WritesOfStep(acked + 1)) {
      Apply(expected, w);
      matches = matches || after == expected;
    }
    ASSERT_TRUE(matches) << "kill " << kill << " after step " << acked << ": the file holds another state";
    ASSERT_TRUE(OpenFile()->IsPersistent());
    ASSERT_FALSE(fs::exists(Path() + ".corrupt-1")) << "the store was taken for damaged after kill " << kill;
    before = after;
  }
}

}  // namespace
}  // namespace tf::testing
