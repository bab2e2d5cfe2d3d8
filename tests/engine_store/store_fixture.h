#pragma once
// A scratch folder per test, file helpers and the stores under test.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/store/open_store.h"
#include "engine/store/sqlite_store.h"

namespace tf::testing {

namespace fs = std::filesystem;

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a file directly, the way another tool (or an older build) would have written it.
inline void ExecSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tilefall-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _dir = pattern;
    _path = _dir + "/tilefall.db";
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(_dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(_dir, ec);
  }

  const std::string& Dir() const { return _dir; }
  const std::string& Path() const { return _path; }

  // Opens the file the way the game does; the test fails if that did not give a file store.
  std::unique_ptr<KeyValueStore> OpenFile() {
    std::unique_ptr<KeyValueStore> store = OpenStore(_path);
    EXPECT_TRUE(store->IsPersistent()) << "fell back to memory for " << _path;
    return store;
  }

  ScopedLogCapture _log;

 private:
  std::string _dir;
  std::string _path;
};

// True when some captured error line contains every one of `parts`.
template <class... P>
bool LoggedError(const CaptureSink& sink, const P&... parts) {
  for (const auto& line : sink.Lines()) {
    if (line.level == LogLevel::Error && ((line.text.find(parts) != std::string::npos) && ...)) return true;
  }
  return false;
}

}  // namespace tf::testing
