/*
 * Expands a batch of solver states in child processes, with fork serving as the copy of a loaded
 * level. The callable from ForkedExpansion keeps the last level loaded and hands it to
 * ExpandForked, which runs one worker per state, at most `jobs` at a time. A worker replays its
 * state's moves and forks again through ForkBranch for the moves it tries. Results return through
 * pipes as text, from Encode to Decode, and a state whose worker failed is expanded in the calling
 * process.
 */
#include "app/forked_expansion.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "game/solver/level_run.h"

namespace tf::app {

namespace {

// One expansion per line, fields split by tabs; a key's own line breaks travel as 0x1f.
std::string Encode(const std::vector<std::vector<Expansion>>& part) {
  // A played, unfinished move "L" of 42 frames in slot 0 becomes "0", "1", "0", "42", "L" and the
  // key, with tabs between.
  std::string out;
  for (size_t i = 0; i < part.size(); ++i) {
    for (const Expansion& e : part[i]) {
      std::string key = e.key;
      std::replace(key.begin(), key.end(), '\n', '\x1f');
      out += std::to_string(i) + '\t' + (e.played ? '1' : '0') + '\t' + (e.finished ? '1' : '0') + '\t' +
             std::to_string(e.frames) + '\t' + e.move + '\t' + key + '\n';
    }
  }
  return out;
}

void Decode(const std::string& text, std::vector<std::vector<Expansion>>& part) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string index, played, finished, frames, move, key;
    if (!std::getline(fields, index, '\t') || !std::getline(fields, played, '\t') ||
        !std::getline(fields, finished, '\t') || !std::getline(fields, frames, '\t') ||
        !std::getline(fields, move, '\t')) {
      continue;
    }
    // The key is the rest of the line, so tabs in it survive; an empty key is accepted.
    std::getline(fields, key);
    std::replace(key.begin(), key.end(), '\x1f', '\n');
    const size_t i = std::stoul(index);
    if (i >= part.size()) continue;
    part[i].push_back(Expansion{move, played == "1", finished == "1", std::stoi(frames), key});
  }
}

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // A write may take only part of the text, so the loop resumes at `done`.
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

std::string ReadAll(int fd) {
  std::string text;
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  return text;
}

// The process is the snapshot: a child plays the move and reports, the parent's run is untouched.
Expansion ForkBranch(LevelRun& here, const std::string& move) {
  int fds[2];
  // Output still buffered here would be copied into the child and could appear twice.
  std::fflush(nullptr);
  pid_t pid = -1;
  if (pipe(fds) == 0) {
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      WriteAll(fds[1], Encode({{PlayMove(here, move)}}));
      close(fds[1]);
      // _exit skips the exit handlers and static destructors the child inherited from its parent.
      _exit(0);
    }
    // ReadAll sees the end of the pipe only once every copy of the write end is closed, this one
    // included.
    close(fds[1]);
  }
  if (pid < 0) {
    Expansion failed;
    failed.move = move;
    return failed;
  }
  // Read before waiting: a child with more output than the pipe holds cannot exit until someone
  // drains it.
  const std::string text = ReadAll(fds[0]);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::vector<std::vector<Expansion>> one(1);
  Decode(text, one);
  if (one[0].empty()) {
    Expansion failed;
    failed.move = move;
    return failed;
  }
  return one[0].front();
}

// `state` is the index in the batch. `received` gathers raw text until the pipe closes, because
// one read may stop in the middle of a line.
struct Worker {
  pid_t pid = -1;
  int fd = -1;
  size_t state = 0;
  std::string received;
};

// A child process from the loaded level: it replays the state's moves and tries every move.
Worker StartWorker(LevelRun& root, const MoveList& prefix, size_t state) {
  Worker w;
  w.state = state;
  int fds[2];
  std::fflush(nullptr);
  // The returned worker still has fd -1, which tells ExpandForked to finish the state at once.
  if (pipe(fds) != 0) return w;
  w.pid = fork();
  if (w.pid == 0) {
    close(fds[0]);
    std::vector<std::vector<Expansion>> result(1);
    result[0] = ExpandFrom(root, prefix, ForkBranch);
    WriteAll(fds[1], Encode(result));
    close(fds[1]);
    _exit(0);
  }
  // Closed before the next fork, or later workers would inherit it and hold this pipe open after
  // its own worker ended.
  close(fds[1]);
  if (w.pid < 0) {
    close(fds[0]);
    return w;
  }
  w.fd = fds[0];
  return w;
}

// Finishes a worker whose pipe closed: its expansions, or the state redone here if it failed.
void FinishWorker(Worker& w, int buildIndex, const MoveList& prefix, std::vector<std::vector<Expansion>>& out) {
  int status = 0;
  // The pid test comes first because waitpid(-1) would reap whichever child ended, perhaps another
  // worker.
  const bool ok = w.pid > 0 && waitpid(w.pid, &status, 0) == w.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::vector<std::vector<Expansion>> one(1);
  if (ok) Decode(w.received, one);
  // Storing by state index keeps the results in the batch's order, whichever worker ends first.
  out[w.state] = ok ? std::move(one[0]) : ExpandState(buildIndex, prefix);
}

std::vector<std::vector<Expansion>> ExpandForked(LevelRun& root, int jobs, int buildIndex,
                                                 const std::vector<MoveList>& states) {
  std::vector<std::vector<Expansion>> out(states.size());
  std::vector<Worker> active;
  size_t next = 0;
  char buf[65536];
  while (next < states.size() || !active.empty()) {
    // With 4 jobs and 10 states, four workers start and the fifth waits until one has finished.
    while (next < states.size() && active.size() < static_cast<size_t>(jobs)) {
      Worker w = StartWorker(root, states[next], next);
      ++next;
      if (w.fd < 0) {
        FinishWorker(w, buildIndex, states[w.state], out);
      } else {
        active.push_back(std::move(w));
      }
    }
    // No worker could be started in this round, and those states are already done.
    if (active.empty()) continue;
    // Read every pipe as it fills, so that no worker waits on a full one.
    std::vector<pollfd> polls;
    for (const Worker& w : active) polls.push_back(pollfd{w.fd, POLLIN, 0});
    if (poll(polls.data(), polls.size(), -1) < 0) continue;
    // Going backwards keeps polls[i] and active[i] paired, since an erase shifts only entries
    // already visited.
    for (size_t i = polls.size(); i-- > 0;) {
      // A closed pipe may report POLLHUP without POLLIN; it still has to be read to reach its end.
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(polls[i].fd, buf, sizeof buf);
      if (n > 0) {
        active[i].received.append(buf, static_cast<size_t>(n));
        continue;
      }
      close(active[i].fd);
      FinishWorker(active[i], buildIndex, states[active[i].state], out);
      active.erase(active.begin() + static_cast<long>(i));
    }
  }
  return out;
}

}  // namespace

ExpandBatch ForkedExpansion(int jobs) {
  // The level is loaded once; every state starts from a copy of this process.
  auto root = std::make_shared<std::unique_ptr<LevelRun>>();
  // Held by shared pointer, so copies of the returned callable use the same loaded level.
  auto rootIndex = std::make_shared<int>(-1);
  return [jobs, root, rootIndex](int buildIndex, const std::vector<MoveList>& states) {
    if (!*root || *rootIndex != buildIndex) {
      *root = std::make_unique<LevelRun>(buildIndex);
      *rootIndex = buildIndex;
    }
    if (!(*root)->Loaded()) return ExpandSerially(buildIndex, states);
    return ExpandForked(**root, jobs, buildIndex, states);
  };
}

}  // namespace tf::app
