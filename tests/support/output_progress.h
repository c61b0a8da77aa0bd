#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace outtest {

// Bound of the waits for the output to make progress, which a loaded machine slows down: far
// beyond what a quiet machine needs (the output's timer ticks come late under load, and later
// under Wine).
constexpr std::chrono::milliseconds PROGRESS_BOUND{10000};

// Waits up to timeout for done() to hold; answers whether it did.
inline bool wait_for(const std::function<bool()>& done,
                     std::chrono::milliseconds timeout = PROGRESS_BOUND) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace outtest
