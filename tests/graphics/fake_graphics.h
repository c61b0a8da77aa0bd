/*
 * Replaces the display driver, its contexts and the clock with versions held in memory, so that
 * graphics tests need no display and spend no real time waiting. The driver creates contexts that
 * refer back to it, and records presents, finishes and context changes for the test to inspect. A
 * driver given a clock moves that clock forward when it presents with sync, so code that times its
 * flips sees the retrace intervals the test has set.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "graphics/graphics.h"
#include "graphics/graphics_driver.h"
#include "platform/clock.h"

// A clock the test drives: sleeping moves it to the deadline and is recorded.
class FakeClock : public TClock {
 public:
  explicit FakeClock(uint64_t startMillis = 1000) : now_(startMillis * 1000000u) {}
  uint64_t NowNanos() override { return now_; }
  void SleepUntilNanos(uint64_t deadline) override {
    // A deadline already reached is not recorded, so an empty sleeps list proves that nothing
    // waited.
    if (deadline <= now_) return;
    // Rounded down to whole milliseconds: sleeping from 1000.7 ms to 1020 ms is recorded as 19.
    // The deadlines list keeps the exact nanoseconds.
    sleeps.push_back(static_cast<int32_t>((deadline - now_) / 1000000u));
    deadlines.push_back(deadline);
    now_ = deadline;
  }
  void Advance(int32_t millis) { now_ += static_cast<uint64_t>(millis) * 1000000u; }
  void AdvanceNanos(uint64_t nanos) { now_ += nanos; }
  int32_t TotalSleep() const {
    int32_t total = 0;
    for (int32_t s : sleeps) total += s;
    return total;
  }

  std::vector<int32_t> sleeps;
  std::vector<uint64_t> deadlines;

 private:
  uint64_t now_;
};

// The two classes need each other: a context holds a reference to its driver, and the driver
// creates contexts.
class FakeDriver;

class FakeGraphics : public TGraphics {
 public:
  FakeGraphics(TRef<FakeDriver> driver, int32_t w, int32_t h, int32_t d, int32_t hz, int32_t f)
      : driver_(std::move(driver)), width(w), height(h), depth(d), hertz(hz), flags(f) {}
  TRef<TGraphicsDriver> OwnerDriver() const override;
  void QuerySettings(int32_t& w, int32_t& h, int32_t& d, int32_t& hz, int32_t& f) override {
    w = width;
    h = height;
    d = depth;
    hz = hertz;
    f = flags;
  }
  void CloseContext() override { ++closeCount; }

  TRef<FakeDriver> driver_;
  int32_t width, height, depth, hertz, flags;
  int closeCount = 0;
};

// Records what the graphics module asks of it. Presenting with sync 1 takes retraceMillis on
// the fake clock (one entry per flip, the last one repeating), as a display's retrace would.
class FakeDriver : public TGraphicsDriver {
 public:
  // The clock may be null. Presenting then takes no time, and FinishFrame records 0.
  explicit FakeDriver(FakeClock* clock = nullptr) : clock_(clock) {}

  std::vector<TRef<TGraphicsMode>> ListModes() override {
    ++listCount;
    return modes;
  }
  TRef<TGraphics> AttachToWindow(TWindowHandle, int32_t flags) override {
    return MakeRef<FakeGraphics>(TRef<FakeDriver>(this), 0, 0, 0, 0, flags);
  }
  TRef<TGraphics> CreateContext(int32_t w, int32_t h, int32_t d, int32_t hz,
                                int32_t flags) override {
    // Logged before the possible throw, so a failed attempt shows up in the log too.
    log += "create;";
    if (failCreate) throw TRuntimeException(Str("no display"));
    return MakeRef<FakeGraphics>(TRef<FakeDriver>(this), w, h, d, hz, flags);
  }
  void MakeCurrent(const TRef<TGraphics>& g) override {
    log += g == nullptr ? "current(null);" : "current;";
    currentContext = g;
  }
  void PresentFrame(int32_t sync) override {
    presents.push_back(sync);
    if (sync != 0 && clock_ != nullptr && !retraceMillis.empty()) {
      // With {16, 17, 30} the first three synced presents take 16, 17 and 30 ms and later ones 30
      // again. A present with sync 0 skips this block, so it takes no time and uses up no entry.
      size_t i = std::min(retraceUsed++, retraceMillis.size() - 1);
      clock_->Advance(retraceMillis[i]);
    }
  }

  void FinishFrame() override { finishes.push_back(clock_ != nullptr ? clock_->NowNanos() : 0); }

  std::vector<TRef<TGraphicsMode>> modes;
  std::vector<uint64_t> finishes;  // the clock's reading at each FinishFrame
  std::vector<int32_t> retraceMillis;
  size_t retraceUsed = 0;
  std::vector<int32_t> presents;
  std::string log;
  TRef<TGraphics> currentContext;
  int listCount = 0;
  bool failCreate = false;

 private:
  // Not owned: the clock has to outlive the driver's use of it.
  FakeClock* clock_;
};

// Defined down here because converting the reference to the base class needs the complete
// FakeDriver.
inline TRef<TGraphicsDriver> FakeGraphics::OwnerDriver() const {
  return driver_;
}

inline TRef<TGraphicsMode> Mode(int32_t w, int32_t h, int32_t d, int32_t hz) {
  auto m = MakeRef<TGraphicsMode>();
  m->Width = w;
  m->Height = h;
  m->Depth = d;
  m->Hertz = hz;
  return m;
}
