#pragma once

#include <chrono>
#include <thread>

// Waiting for something a test cannot see happen directly (another process drawing a frame, a
// window appearing, a file growing) by looking again and again, up to a bound. A fixed pause
// instead guesses how fast the machine is, and guesses wrong while it is busy.

// A bound far beyond what a quiet machine needs, for what a busy one may take.
constexpr int kWaitBoundMillis = 30000;

// Asks condition() until it holds or boundMillis have passed; answers whether it held.
template <typename Condition>
bool WaitUntil(Condition condition, int boundMillis = kWaitBoundMillis, int pollMillis = 50) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMillis);
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMillis));
  }
}

// Takes a value with take() until shows(value) holds or boundMillis have passed, and answers the
// last value taken: the test then checks what it saw when the wait ended, and a wait that ran
// out fails on those checks with what was there.
template <typename Take, typename Shows>
auto TakeUntil(Take take, Shows shows, int boundMillis = kWaitBoundMillis, int pollMillis = 100)
    -> decltype(take()) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMillis);
  auto value = take();
  while (!shows(value) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMillis));
    value = take();
  }
  return value;
}
