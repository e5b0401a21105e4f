#pragma once
// Reports how far a long bank operation has come.
#include <functional>

namespace quorlin::bank {

using Progress = std::function<void(long long done, long long total)>;

inline void report(const Progress& progress, long long done, long long total) {
  if (progress) progress(done, total);
}

}  // namespace quorlin::bank
