#include <map>
#include <memory>
#include <vector>

#include "platform/backends.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/pointer.h"
#include "platform/window_system.h"

namespace {

struct TMessageBoxState {
  int32_t answer = 0;
  TMessageBoxRequest last;
};

TMessageBoxState& MessageBoxState() {
  static TMessageBoxState state;
  return state;
}

// Windows and the pointer kept in memory. Moving the pointer reports what a real window system
// would: a move message to the window under it (or the capture) and the leave of the window it
// left. Nothing else ever arrives by itself, so a wait without a time limit returns at once.
class THeadlessWindowSystem final : public TWindowSystem {
 public:
  bool CreateNativeWindow(TWindowHandle window, const TWindowDesc& desc) override {
    windows_[window] = TRect{desc.X, desc.Y, desc.Width, desc.Height, false};
    order_.push_back(window);
    return true;
  }

  void DestroyNativeWindow(TWindowHandle window) override {
    windows_.erase(window);
    std::erase(order_, window);
  }

  void SetNativeVisible(TWindowHandle window, bool visible) override {
    if (auto* r = Find(window)) r->visible = visible;
  }

  void MinimizeNativeWindow(TWindowHandle) override {}
  void SetNativeTitle(TWindowHandle, const TString&) override {}

  bool NativeClientRect(TWindowHandle window, int32_t& x, int32_t& y, int32_t& width,
                        int32_t& height) override {
    auto* r = Find(window);
    if (!r) return false;
    x = r->x;
    y = r->y;
    width = r->width;
    height = r->height;
    return true;
  }

  void MoveNativeWindow(TWindowHandle window, int32_t x, int32_t y) override {
    auto* r = Find(window);
    if (!r) return;
    r->x = x;
    r->y = y;
    PostWindowMessage(window, WMSG_MOVE, 0, MakePointParam(x, y));
  }

  void ResizeNativeWindow(TWindowHandle window, int32_t width, int32_t height) override {
    auto* r = Find(window);
    if (!r) return;
    r->width = width;
    r->height = height;
    PostWindowMessage(window, WMSG_SIZE, 0, MakePointParam(width, height));
  }

  void RequestNativeFocus(TWindowHandle window) override {
    if (window != 0) {
      ReportFocusChange(window, true);
    } else if (FocusWindow() != 0) {
      ReportFocusChange(FocusWindow(), false);
    }
  }

  void PumpNativeEvents() override {}

  bool WaitNativeEvents(int32_t timeoutMillis) override {
    SleepForMillis(timeoutMillis);
    return false;
  }

  bool NativePointerPosition(int32_t& x, int32_t& y) override {
    x = pointerX_;
    y = pointerY_;
    return true;
  }

  void SetNativePointerPosition(int32_t x, int32_t y) override {
    TWindowHandle before = NativeWindowUnderPointer();
    pointerX_ = x;
    pointerY_ = y;
    TWindowHandle after = NativeWindowUnderPointer();
    if (before != 0 && before != after) ReportPointerLeft(before);
    TWindowHandle target = PointerCapture() != 0 ? PointerCapture() : after;
    if (target == 0) return;
    auto* r = Find(target);
    PostWindowMessage(target, WMSG_MOUSE_MOVE, 0, MakePointParam(x - r->x, y - r->y));
  }

  int32_t ShowNativeMessageBox(TWindowHandle owner, const TString& text, const TString& caption,
                               uint32_t style) override {
    MessageBoxState().last = TMessageBoxRequest{owner, text, caption, style};
    return MessageBoxState().answer;
  }

  void ShowNativePointer(bool) override {}
  void CaptureNativePointer(bool) override {}

  TWindowHandle NativeWindowUnderPointer() override {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
      const TRect& r = windows_[*it];
      if (r.visible && pointerX_ >= r.x && pointerX_ < r.x + r.width && pointerY_ >= r.y &&
          pointerY_ < r.y + r.height) {
        return *it;
      }
    }
    return 0;
  }

 private:
  struct TRect {
    int32_t x, y, width, height;
    bool visible;
  };

  TRect* Find(TWindowHandle window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
  }

  std::map<TWindowHandle, TRect> windows_;
  std::vector<TWindowHandle> order_;  // bottom to top
  int32_t pointerX_ = 0;
  int32_t pointerY_ = 0;
};

}  // namespace

void SetHeadlessMessageBoxAnswer(int32_t answer) {
  MessageBoxState().answer = answer;
}

const TMessageBoxRequest& LastHeadlessMessageBox() {
  return MessageBoxState().last;
}

std::unique_ptr<TWindowSystem> MakeHeadlessWindowSystem() {
  return std::make_unique<THeadlessWindowSystem>();
}
