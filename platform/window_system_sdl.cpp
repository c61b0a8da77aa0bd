#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/warning.h"
#include "platform/backends.h"
#include "platform/keyboard.h"
#include "platform/latin1_text.h"
#include "platform/message_box_system.h"
#include "platform/messages.h"
#include "platform/pointer.h"
#include "platform/scaled_window.h"
#include "platform/sdl_access.h"
#include "platform/window_system.h"

namespace {

// Code points of UTF-8 text as UTF-16 code units; malformed bytes are skipped.
std::u16string Utf8ToUtf16(const char* text) {
  std::u16string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    uint32_t c = *p;
    int more = c < 0x80             ? 0
               : (c & 0xE0) == 0xC0 ? 1
               : (c & 0xF0) == 0xE0 ? 2
               : (c & 0xF8) == 0xF0 ? 3
                                    : -1;
    ++p;
    if (more < 0) continue;
    c &= more == 0 ? 0x7F : (0x3F >> more);
    bool ok = true;
    for (int i = 0; i < more; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (*p & 0x3F);
    }
    if (!ok || c > 0x10FFFF) continue;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 | (c >> 10));
      out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

uint32_t HeldButtonFlags(uint32_t sdlButtons) {
  uint32_t flags = 0;
  if (sdlButtons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
  if (sdlButtons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
  if (sdlButtons & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
  if (IsKeyHeld(VKEY_SHIFT)) flags |= MK_SHIFT;
  if (IsKeyHeld(VKEY_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

class TSdlWindowSystem;
TSdlWindowSystem* g_sdl = nullptr;

class TSdlWindowSystem final : public TWindowSystem {
 public:
  TSdlWindowSystem() { g_sdl = this; }
  ~TSdlWindowSystem() override {
    for (auto& [handle, window] : windows_) SDL_DestroyWindow(window);
    if (g_sdl == this) g_sdl = nullptr;
  }

  SDL_Window* Find(TWindowHandle window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second;
  }

  bool HasNativeDisplay() override { return StartSdlVideo(); }

  bool CreateNativeWindow(TWindowHandle window, const TWindowDesc& desc) override {
    if (!StartSdlVideo()) return false;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (desc.Flags & WINDOW_FLAG_OPENGL) flags |= SDL_WINDOW_OPENGL;
    if (desc.Flags & WINDOW_FLAG_BORDERLESS) flags |= SDL_WINDOW_BORDERLESS;
    if (desc.Flags & WINDOW_FLAG_FULLSCREEN) flags |= SDL_WINDOW_FULLSCREEN;
    SDL_Window* w = SDL_CreateWindow(Latin1ToUtf8(desc.Title).c_str(), desc.X, desc.Y, desc.Width,
                                     desc.Height, flags);
    if (!w) return false;
    windows_[window] = w;
    byId_[SDL_GetWindowID(w)] = window;
    return true;
  }

  void DestroyNativeWindow(TWindowHandle window) override {
    SDL_Window* w = Find(window);
    if (!w) return;
    byId_.erase(SDL_GetWindowID(w));
    windows_.erase(window);
    SetScaledPictureSize(window, 0, 0);
    SDL_DestroyWindow(w);
  }

  void SetNativeVisible(TWindowHandle window, bool visible) override {
    if (SDL_Window* w = Find(window)) visible ? SDL_ShowWindow(w) : SDL_HideWindow(w);
  }

  void MinimizeNativeWindow(TWindowHandle window) override {
    if (SDL_Window* w = Find(window)) SDL_MinimizeWindow(w);
  }

  void SetNativeTitle(TWindowHandle window, const TString& title) override {
    if (SDL_Window* w = Find(window)) SDL_SetWindowTitle(w, Latin1ToUtf8(title).c_str());
  }

  bool NativeClientRect(TWindowHandle window, int32_t& x, int32_t& y, int32_t& width,
                        int32_t& height) override {
    SDL_Window* w = Find(window);
    if (!w) return false;
    int left = 0, top = 0, cw = 0, ch = 0;
    SDL_GetWindowPosition(w, &left, &top);
    SDL_GetWindowSize(w, &cw, &ch);
    int32_t pw = 0, ph = 0;
    if (ScaledPictureSize(window, pw, ph)) {
      // The client area is the picture, wherever and however large the window shows it.
      TPictureFit fit = FitPicture(pw, ph, cw, ch);
      left += fit.X;
      top += fit.Y;
      cw = pw;
      ch = ph;
    }
    x = left;
    y = top;
    width = cw;
    height = ch;
    return true;
  }

  bool NativeClientToScreen(TWindowHandle window, int32_t& x, int32_t& y) override {
    SDL_Window* w = Find(window);
    if (!w) return false;
    int left = 0, top = 0;
    SDL_GetWindowPosition(w, &left, &top);
    MapThroughScale(window, w, x, y, false);
    x += left;
    y += top;
    return true;
  }

  bool NativeScreenToClient(TWindowHandle window, int32_t& x, int32_t& y) override {
    SDL_Window* w = Find(window);
    if (!w) return false;
    int left = 0, top = 0;
    SDL_GetWindowPosition(w, &left, &top);
    x -= left;
    y -= top;
    MapThroughScale(window, w, x, y, true);
    return true;
  }

  void MoveNativeWindow(TWindowHandle window, int32_t x, int32_t y) override {
    if (SDL_Window* w = Find(window)) SDL_SetWindowPosition(w, x, y);
  }

  void ResizeNativeWindow(TWindowHandle window, int32_t width, int32_t height) override {
    if (SDL_Window* w = Find(window)) SDL_SetWindowSize(w, width, height);
  }

  void RequestNativeFocus(TWindowHandle window) override {
    SDL_Window* w = Find(window);
    if (!w) return;
    SDL_RaiseWindow(w);
    SDL_SetWindowInputFocus(w);
  }

  void PumpNativeEvents() override {
    if (!videoStarted_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
  }

  bool WaitNativeEvents(int32_t timeoutMillis) override {
    if (!videoStarted_) return false;
    return timeoutMillis < 0 ? SDL_WaitEvent(nullptr) == 1
                             : SDL_WaitEventTimeout(nullptr, timeoutMillis) == 1;
  }

  bool NativePointerPosition(int32_t& x, int32_t& y) override {
    if (!StartSdlVideo()) return false;
    // SDL keeps the global place from the last device input or warp of its own: after another
    // program moves the pointer (xdotool, a remote desktop's warp) it answers the old place. The
    // window system is asked directly while we have a window to ask through.
    if (!windows_.empty() && QuerySystemPointerPosition(windows_.begin()->second, x, y))
      return true;
    int gx = 0, gy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    x = gx;
    y = gy;
    return true;
  }

  void SetNativePointerPosition(int32_t x, int32_t y) override {
    if (StartSdlVideo()) SDL_WarpMouseGlobal(x, y);
  }

  void ShowNativePointer(bool show) override {
    if (StartSdlVideo()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  }

  void CaptureNativePointer(bool capture) override {
    if (videoStarted_) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
  }

  int32_t ShowNativeMessageBox(TWindowHandle owner, const TString& text, const TString& caption,
                               uint32_t style) override {
    if (!StartSdlVideo()) return 0;
    return ShowSystemMessageBox(Find(owner), text, caption, style);
  }

  TWindowHandle NativeWindowUnderPointer() override {
    if (!videoStarted_) return 0;
    return HandleOf(SDL_GetMouseFocus());
  }

  bool videoStarted_ = false;

 private:
  // Between the window's own pixels and its client (picture) coordinates, for a window shown
  // scaled; other windows are left alone.
  void MapThroughScale(TWindowHandle window, SDL_Window* w, int32_t& x, int32_t& y, bool toClient) {
    int32_t pw = 0, ph = 0;
    if (!ScaledPictureSize(window, pw, ph)) return;
    int cw = 0, ch = 0;
    SDL_GetWindowSize(w, &cw, &ch);
    TPictureFit fit = FitPicture(pw, ph, cw, ch);
    toClient ? AreaToPicture(fit, pw, ph, x, y) : PictureToArea(fit, pw, ph, x, y);
  }

  // A pointer position the window system reports in the window's own pixels, in client terms.
  void PointerToClient(TWindowHandle window, int32_t& x, int32_t& y) {
    if (SDL_Window* w = Find(window)) MapThroughScale(window, w, x, y, true);
  }

  TWindowHandle HandleOf(SDL_Window* w) { return w ? HandleOfId(SDL_GetWindowID(w)) : 0; }
  TWindowHandle HandleOfId(Uint32 id) {
    auto it = byId_.find(id);
    return it == byId_.end() ? 0 : it->second;
  }

  void Translate(const SDL_Event& e) {
    switch (e.type) {
      case SDL_WINDOWEVENT:
        TranslateWindowEvent(e.window);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        TranslateKey(e.key);
        break;
      case SDL_TEXTINPUT: {
        TWindowHandle window = HandleOfId(e.text.windowID);
        if (window == 0) window = FocusWindow();
        if (window == 0) break;
        for (char16_t c : Utf8ToUtf16(e.text.text)) PostWindowMessage(window, WMSG_CHAR, c, 1);
        break;
      }
      case SDL_MOUSEMOTION: {
        TWindowHandle window = HandleOfId(e.motion.windowID);
        int32_t x = e.motion.x, y = e.motion.y;
        PointerToClient(window, x, y);
        PostPointerMessage(window, WMSG_MOUSE_MOVE, x, y);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        TranslateButton(e.button);
        break;
      case SDL_MOUSEWHEEL:
        TranslateWheel(e.wheel);
        break;
      case SDL_CONTROLLERAXISMOTION:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
        // The gamepad source reads these; this loop would otherwise drop them.
        ForwardSdlGamepadEvent(e);
        break;
      default:
        break;
    }
  }

  void TranslateWindowEvent(const SDL_WindowEvent& e) {
    TWindowHandle window = HandleOfId(e.windowID);
    if (window == 0) return;
    switch (e.event) {
      case SDL_WINDOWEVENT_CLOSE:
        PostWindowMessage(window, WMSG_CLOSE, 0, 0);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        // A hidden window takes no focus. In a page every window is the one canvas, and each
        // hears the page's focus; the hidden one of the shared OpenGL context would take it
        // from the game's display, which then left full screen.
        if ((SDL_GetWindowFlags(Find(window)) & SDL_WINDOW_HIDDEN) != 0) break;
        ReportFocusChange(window, true);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        ReportFocusChange(window, false);
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        PostWindowMessage(window, WMSG_PAINT, 0, 0);
        break;
      case SDL_WINDOWEVENT_LEAVE:
        ReportPointerLeft(window);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // A window shown scaled keeps its picture's size as its client size.
        int32_t width = e.data1, height = e.data2;
        ScaledPictureSize(window, width, height);
        PostWindowMessage(window, WMSG_SIZE, 0, MakePointParam(width, height));
        break;
      }
      case SDL_WINDOWEVENT_MOVED:
        PostWindowMessage(window, WMSG_MOVE, 0, MakePointParam(e.data1, e.data2));
        break;
      default:
        break;
    }
  }

  void TranslateKey(const SDL_KeyboardEvent& e) {
    TWindowHandle window = HandleOfId(e.windowID);
    if (window == 0) window = FocusWindow();
    if (window == 0) return;
    Uint16 mod = e.keysym.mod;
    TKeyCode code = KeyCodeForUsage(e.keysym.scancode, (mod & KMOD_NUM) != 0);
    // Letters and digits follow the keyboard layout, as their virtual keys do.
    bool keypad =
        e.keysym.scancode >= SDL_SCANCODE_KP_DIVIDE && e.keysym.scancode <= SDL_SCANCODE_KP_PERIOD;
    SDL_Keycode sym = e.keysym.sym;
    if (!keypad && sym >= SDLK_a && sym <= SDLK_z) code.VirtualKey = VKEY_A + (sym - SDLK_a);
    if (!keypad && sym >= SDLK_0 && sym <= SDLK_9) code.VirtualKey = VKEY_0 + (sym - SDLK_0);
    if (code.VirtualKey == 0) return;
    bool down = e.type == SDL_KEYDOWN;
    bool alt = (mod & KMOD_ALT) != 0;
    // Alt combinations (not AltGr, which holds Control too), Alt itself and F10 are system keys.
    bool sys =
        (alt && !(mod & KMOD_CTRL)) || code.VirtualKey == VKEY_MENU || code.VirtualKey == VKEY_F10;
    uint32_t message =
        down ? (sys ? WMSG_SYS_KEY_DOWN : WMSG_KEY_DOWN) : (sys ? WMSG_SYS_KEY_UP : WMSG_KEY_UP);
    bool previous = down ? e.repeat != 0 : true;
    PostWindowMessage(
        window, message, static_cast<uint32_t>(code.VirtualKey),
        MakeKeyParam(static_cast<uint32_t>(code.ScanCode), code.Extended, previous, !down, alt));
  }

  // Pointer messages go to the capturing window, in its client coordinates, while it holds the
  // capture; otherwise to the window the pointer is over.
  void PostPointerMessage(TWindowHandle window, uint32_t message, int32_t x, int32_t y) {
    TWindowHandle target = PointerCapture() != 0 ? PointerCapture() : window;
    if (target == 0) return;
    if (target != window) {
      if (window == 0 || !ClientToScreen(window, x, y)) {
        if (!NativePointerPosition(x, y)) return;
      }
      ScreenToClient(target, x, y);
    }
    PostWindowMessage(target, message, HeldButtonFlags(SDL_GetMouseState(nullptr, nullptr)),
                      MakePointParam(x, y));
  }

  void TranslateButton(const SDL_MouseButtonEvent& e) {
    bool down = e.type == SDL_MOUSEBUTTONDOWN;
    uint32_t message;
    switch (e.button) {
      case SDL_BUTTON_LEFT:
        message = down ? WMSG_LBUTTON_DOWN : WMSG_LBUTTON_UP;
        break;
      case SDL_BUTTON_RIGHT:
        message = down ? WMSG_RBUTTON_DOWN : WMSG_RBUTTON_UP;
        break;
      case SDL_BUTTON_MIDDLE:
        message = down ? WMSG_MBUTTON_DOWN : WMSG_MBUTTON_UP;
        break;
      default:
        return;
    }
    TWindowHandle window = HandleOfId(e.windowID);
    int32_t x = e.x, y = e.y;
    PointerToClient(window, x, y);
    PostPointerMessage(window, message, x, y);
  }

  void TranslateWheel(const SDL_MouseWheelEvent& e) {
    int32_t steps = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
    if (steps == 0) return;
    // The wheel goes to the window with the keyboard focus, with the pointer in screen terms.
    TWindowHandle window = FocusWindow() != 0 ? FocusWindow() : HandleOfId(e.windowID);
    if (window == 0) return;
    int32_t x = 0, y = 0;
    NativePointerPosition(x, y);
    uint32_t units = static_cast<uint16_t>(static_cast<int16_t>(steps * WHEEL_DELTA));
    PostWindowMessage(window, WMSG_MOUSE_WHEEL,
                      (units << 16) | HeldButtonFlags(SDL_GetMouseState(nullptr, nullptr)),
                      MakePointParam(x, y));
  }

  std::map<TWindowHandle, SDL_Window*> windows_;
  std::map<Uint32, TWindowHandle> byId_;
};

}  // namespace

std::unique_ptr<TWindowSystem> MakeSdlWindowSystem() {
  return std::make_unique<TSdlWindowSystem>();
}

void PrepareSdl() {
  // SDL would otherwise turn SIGINT and SIGTERM into quit events that no game reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

bool StartSdlVideo() {
  static int started = -1;
  if (started < 0) {
    PrepareSdl();
    // A click that brings a window forward counts as a click, as on the desktop the engine's
    // conventions come from.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // Only real displays: when none answers, SDL would otherwise fall back to an off-screen
    // driver whose windows nobody sees. The environment may still name another driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, RealDisplayDrivers());
    // A busy X server now and then refuses a connection; a second attempt gets through.
    started = 0;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
      if (attempt > 0) SDL_Delay(50);
      started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? 1 : 0;
    }
    if (started) {
      WatchDisplayConnection();
      SDL_StartTextInput();
    } else {
      WriteWarning("no display: " + NoDisplayReason());
    }
  }
  if (started && g_sdl) g_sdl->videoStarted_ = true;
  return started == 1;
}

SDL_Window* SdlWindowOf(TWindowHandle window) {
  return g_sdl ? g_sdl->Find(window) : nullptr;
}
