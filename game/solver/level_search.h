#pragma once
// A breadth-first search of a level's inputs on the real simulation: every state is reached by
// replaying its moves in a fresh run (worlds cannot be copied), named by its canonical key and
// expanded once. Who expands a batch of states is handed in, so the front end may spread the
// work over processes.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tf {

// What one move did from a state.
struct Expansion {
  std::string move;
  bool played = false;  // false: the move could not be played or the level never settled
  bool finished = false;
  int frames = 0;
  std::string key;
};

using MoveList = std::vector<std::string>;

class LevelRun;
// Plays one move from the state a run has reached and leaves the run as it was: a snapshot of
// the run (the front end forks the process). Without one, every further move replays the state
// in a fresh run.
using BranchMove = std::function<Expansion(LevelRun& here, const std::string& move)>;
// The children of each state of the batch, in the batch's order.
using ExpandBatch = std::function<std::vector<std::vector<Expansion>>(int buildIndex, const std::vector<MoveList>& states)>;

// Replays the moves in a fresh run, then plays each move the player has there.
std::vector<Expansion> ExpandState(int buildIndex, const MoveList& prefix, const BranchMove& branch = {});
// The same from a run that has just loaded the level (it is played on, so pass a copy).
std::vector<Expansion> ExpandFrom(LevelRun& run, const MoveList& prefix, const BranchMove& branch);
std::vector<std::vector<Expansion>> ExpandSerially(int buildIndex, const std::vector<MoveList>& states,
                                                   const BranchMove& branch = {});
// What playing a move did, read from the run after it.
Expansion PlayMove(LevelRun& run, const std::string& move);

struct SearchOptions {
  bool exhaustive = false;  // explore every state (for the dead ends), not just up to the goal
  size_t maxStates = 100000;
};

struct SearchResult {
  bool loaded = false;
  bool solved = false;
  bool complete = true;  // false when maxStates cut the search short
  MoveList moves;        // a shortest solution
  std::vector<int> frames;
  int startFrames = 0;
  size_t explored = 0;     // states expanded
  size_t unsettled = 0;    // moves after which the level never came to rest
  std::vector<std::string> deadEnds;  // hashes of the states from which the goal is out of reach
  size_t winnable = 0;
};

SearchResult SearchLevel(int buildIndex, const SearchOptions& options, const ExpandBatch& expand);

}  // namespace tf
