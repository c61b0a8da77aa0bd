#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/environment.h"

namespace disktest {

// While it lives, SDL's disk audio driver is this process's sound output, slowed down, writing
// into the folder given, which is the current folder meanwhile. Made before the audio modules
// start, which probe the output.
//
// The driver writes a block of 512 frames and then sleeps; by default 11 ms, which is real time,
// and then the wave-output device's timer must come back within four blocks (46 ms) or the
// device takes it for an underrun and stays silent for 1.25 s, and the DirectSound device plays
// stale fragments again, as with a sound card. A loaded machine can keep that thread off the
// processor for so long. Sleeping 93 ms per block plays at an eighth of real time, and the
// devices then keep up unless their thread waits more than a third of a second.
//
// SDL on Windows reads its variables into one shared buffer, so that a delay read after the
// file name would become the file name: the file is SDL's default, sdlaudio.raw in the current
// folder, on both systems.
class TSlowDiskOutput {
 public:
  explicit TSlowDiskOutput(const std::filesystem::path& folder)
      : capture_((folder / "sdlaudio.raw").string()), home_(std::filesystem::current_path()) {
    for (auto& [name, value] : saved_) {
      if (const char* was = std::getenv(name.c_str())) value = was;
    }
    SetEnvironment("SDL_AUDIODRIVER", "disk");
    UnsetEnvironment("SDL_DISKAUDIOFILE");
    SetEnvironment("SDL_DISKAUDIODELAY", "93");
    std::filesystem::current_path(folder);
  }
  // Puts the current folder and the variables back, so that later tests in the process meet
  // them as they were.
  ~TSlowDiskOutput() {
    std::filesystem::current_path(home_);
    for (const auto& [name, value] : saved_) {
      if (value)
        SetEnvironment(name, *value);
      else
        UnsetEnvironment(name);
    }
  }
  TSlowDiskOutput(const TSlowDiskOutput&) = delete;
  TSlowDiskOutput& operator=(const TSlowDiskOutput&) = delete;

  // The file the driver writes.
  const std::string& Capture() const { return capture_; }

 private:
  std::string capture_;
  std::filesystem::path home_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_{
      {"SDL_AUDIODRIVER", {}}, {"SDL_DISKAUDIOFILE", {}}, {"SDL_DISKAUDIODELAY", {}}};
};

}  // namespace disktest
