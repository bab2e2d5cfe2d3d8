#pragma once
// What the file store and the browser's store say and do alike when their data is damaged.

namespace tf {

inline constexpr const char* kInMemoryOnly = "progress is kept in memory for this run only";
// Damaged copies kept beside the store (.corrupt-1 ...); past this many, none is made.
inline constexpr int kMaxCorruptCopies = 10000;

}  // namespace tf
