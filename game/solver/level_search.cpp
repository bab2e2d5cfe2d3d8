/*
 * Searches a level breadth first and reports a shortest solution and, when asked, its dead ends.
 * SearchLevel keeps the states as nodes found by key and hands each layer's move lists to expand,
 * which returns what the moves from each state did; new unfinished keys form the next layer.
 * ExpandState and ExpandFrom do that work for one state by replaying its moves in a LevelRun.
 * After the search, PathTo rebuilds the solution from parent links and Winnable follows child
 * links backwards from finished states.
 */
#include "game/solver/level_search.h"

#include <algorithm>
#include <unordered_map>

#include "game/solver/level_run.h"
#include "game/solver/level_state.h"

namespace tf {

Expansion PlayMove(LevelRun& run, const std::string& move) {
  Expansion e;
  e.move = move;
  e.played = run.Play(move);
  // After a failed move, finished, frames and key keep their defaults, so callers must test played
  // first.
  if (e.played) {
    e.finished = run.Finished();
    e.frames = run.LastFrames();
    e.key = run.Key();
  }
  return e;
}

std::vector<Expansion> ExpandState(int buildIndex, const MoveList& prefix, const BranchMove& branch) {
  auto reach = [&]() -> std::unique_ptr<LevelRun> {
    auto run = std::make_unique<LevelRun>(buildIndex);
    if (!run->Loaded()) return nullptr;
    for (const auto& move : prefix) {
      if (!run->Play(move)) return nullptr;
    }
    return run;
  };
  std::vector<Expansion> out;
  std::unique_ptr<LevelRun> run = reach();
  if (!run) return out;
  const MoveList moves = run->Moves();
  for (size_t i = 0; i < moves.size(); ++i) {
    // With a branch, one run serves all the moves; without one, each move after the first needs a
    // replay, so seven moves take seven runs.
    if (branch && i + 1 < moves.size()) {
      out.push_back(branch(*run, moves[i]));
      continue;
    }
    // The last move may use up the run itself.
    if (i > 0 && !branch) run = reach();
    if (!run) break;
    out.push_back(PlayMove(*run, moves[i]));
  }
  return out;
}

std::vector<Expansion> ExpandFrom(LevelRun& run, const MoveList& prefix, const BranchMove& branch) {
  std::vector<Expansion> out;
  for (const auto& move : prefix) {
    if (!run.Play(move)) return out;
  }
  const MoveList moves = run.Moves();
  for (size_t i = 0; i < moves.size(); ++i) {
    // branch must hold a function here, unlike in ExpandState, which falls back to replays.
    out.push_back(i + 1 < moves.size() ? branch(run, moves[i]) : PlayMove(run, moves[i]));
  }
  return out;
}

std::vector<std::vector<Expansion>> ExpandSerially(int buildIndex, const std::vector<MoveList>& states,
                                                   const BranchMove& branch) {
  std::vector<std::vector<Expansion>> out;
  out.reserve(states.size());
  for (const auto& prefix : states) out.push_back(ExpandState(buildIndex, prefix, branch));
  return out;
}

namespace {

struct Node {
  std::string key;
  size_t parent = 0;
  std::string move;
  int frames = 0;
  bool finished = false;
  std::vector<size_t> children;
};

MoveList PathTo(const std::vector<Node>& nodes, size_t id, std::vector<int>* frames = nullptr) {
  MoveList moves;
  std::vector<int> f;
  // The root at index 0 has no move, so the walk stops there and gives an empty list for it.
  for (; id != 0; id = nodes[id].parent) {
    moves.push_back(nodes[id].move);
    f.push_back(nodes[id].frames);
  }
  std::reverse(moves.begin(), moves.end());
  std::reverse(f.begin(), f.end());
  if (frames) *frames = std::move(f);
  return moves;
}

// The states from which some sequence of moves reaches a finished one.
std::vector<bool> Winnable(const std::vector<Node>& nodes) {
  // Links are reversed so that winning spreads from goal to start. With links 0 to 1, 1 to 2 and 0
  // to 3, and 2 finished, nodes 2, 1 and 0 are marked and 3 stays a dead end.
  std::vector<std::vector<size_t>> parents(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    for (size_t c : nodes[i].children) parents[c].push_back(i);
  }
  std::vector<bool> win(nodes.size(), false);
  std::vector<size_t> todo;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].finished) {
      win[i] = true;
      todo.push_back(i);
    }
  }
  while (!todo.empty()) {
    const size_t n = todo.back();
    todo.pop_back();
    for (size_t p : parents[n]) {
      if (!win[p]) {
        win[p] = true;
        todo.push_back(p);
      }
    }
  }
  return win;
}

}  // namespace

SearchResult SearchLevel(int buildIndex, const SearchOptions& options, const ExpandBatch& expand) {
  SearchResult result;
  std::vector<Node> nodes;
  std::unordered_map<std::string, size_t> byKey;
  {
    LevelRun start(buildIndex);
    if (!start.Loaded()) return result;
    result.loaded = true;
    result.startFrames = start.LastFrames();
    Node root;
    root.key = start.Key();
    nodes.push_back(std::move(root));
    byKey.emplace(nodes[0].key, 0);
  }
  std::vector<size_t> frontier{0};
  size_t found = 0;
  while (!frontier.empty()) {
    std::vector<MoveList> batch;
    batch.reserve(frontier.size());
    for (size_t id : frontier) batch.push_back(PathTo(nodes, id));
    const auto children = expand(buildIndex, batch);
    result.explored += frontier.size();
    std::vector<size_t> next;
    for (size_t i = 0; i < frontier.size() && i < children.size(); ++i) {
      const size_t parent = frontier[i];
      for (const Expansion& e : children[i]) {
        if (!e.played) {
          ++result.unsettled;
          continue;
        }
        // nodes.size() is the index the new node will get, so the emplace must come before the
        // push_back below.
        auto [it, fresh] = byKey.emplace(e.key, nodes.size());
        if (fresh) {
          nodes.push_back(Node{e.key, parent, e.move, e.frames, e.finished, {}});
          if (e.finished && !found) found = it->second;
          if (!e.finished) next.push_back(it->second);
        }
        // A link to a known state matters too: it may be the only way from here to the goal. Only
        // links from a state to itself are left out.
        if (it->second != parent) nodes[parent].children.push_back(it->second);
      }
    }
    if (found && !options.exhaustive) break;
    // Checked between layers, so the count may go well past maxStates before the search stops.
    if (nodes.size() > options.maxStates) {
      result.complete = false;
      break;
    }
    frontier = std::move(next);
  }
  // The shortest path to the first finished state discovered (breadth first: the shallowest).
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].finished) {
      result.solved = true;
      result.moves = PathTo(nodes, i, &result.frames);
      break;
    }
  }
  // A search cut short would list states as dead ends merely because their moves had not been
  // played yet.
  if (options.exhaustive && result.complete) {
    const std::vector<bool> win = Winnable(nodes);
    for (size_t i = 0; i < nodes.size(); ++i) {
      if (win[i]) {
        ++result.winnable;
      } else {
        result.deadEnds.push_back(LevelStateHash(nodes[i].key));
      }
    }
    std::sort(result.deadEnds.begin(), result.deadEnds.end());
  }
  return result;
}

}  // namespace tf
