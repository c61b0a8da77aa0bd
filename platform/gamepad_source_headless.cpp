#include <map>

#include "platform/backends.h"

namespace {

// Reports only what tests post to it.
class THeadlessGamepadSource : public TGamepadSource {
 public:
  void TakeReports(std::vector<TGamepadReport>& out) override {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
  }
  TString PadName(int32_t pad) override {
    auto it = names_.find(pad);
    return it == names_.end() ? TString() : it->second;
  }
  void Post(const TGamepadReport& report, const TString& name) {
    if (report.kind == TGamepadReport::kConnected) names_[report.pad] = name;
    if (report.kind == TGamepadReport::kDisconnected) names_.erase(report.pad);
    pending_.push_back(report);
  }

 private:
  std::vector<TGamepadReport> pending_;
  std::map<int32_t, TString> names_;
};

THeadlessGamepadSource& Headless() {
  static auto* source = new THeadlessGamepadSource;
  return *source;
}

}  // namespace

TGamepadSource& HeadlessGamepadSource() {
  return Headless();
}

void PostHeadlessGamepadReport(const TGamepadReport& report, const TString& name) {
  Headless().Post(report, name);
}
