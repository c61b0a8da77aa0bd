#include <atomic>
#include <mutex>
#include <vector>

#include "platform/backends.h"

namespace {

std::atomic<bool> available{true};

// The open headless outputs, newest last. The lock keeps a pull from running into a close.
std::mutex open_lock;
std::vector<TAudioSource*> open_sources;

class THeadlessAudioPlayback final : public TAudioPlayback {
 public:
  explicit THeadlessAudioPlayback(TAudioSource& source) : source_(source) {
    std::lock_guard<std::mutex> hold(open_lock);
    open_sources.push_back(&source_);
  }
  ~THeadlessAudioPlayback() override {
    std::lock_guard<std::mutex> hold(open_lock);
    std::erase(open_sources, &source_);
  }

 private:
  TAudioSource& source_;
};

}  // namespace

std::unique_ptr<TAudioPlayback> OpenHeadlessAudioPlayback(TAudioSource& source) {
  if (!available.load()) return nullptr;
  return std::make_unique<THeadlessAudioPlayback>(source);
}

void SetHeadlessAudioAvailable(bool isAvailable) {
  available.store(isAvailable);
}

bool PullHeadlessAudio(uint8_t* dst, int bytes) {
  std::lock_guard<std::mutex> hold(open_lock);
  if (open_sources.empty() || bytes <= 0) return false;
  open_sources.back()->FillAudio(dst, bytes);
  RunAudioTap(dst, bytes);
  return true;
}
