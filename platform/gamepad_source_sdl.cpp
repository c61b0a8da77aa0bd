#include <algorithm>
#include <map>
#include <memory>

#include "platform/backends.h"
#include "platform/sdl_access.h"

namespace {

constexpr int kButtons = 15;
constexpr int kAxes = 6;

// SDL's game controllers. SDL's controller subsystem starts on first use, so programs that never
// ask about pads never scan for them.
class TSdlGamepadSource : public TGamepadSource {
 public:
  ~TSdlGamepadSource() override {
    for (auto& [id, controller] : pads_) SDL_GameControllerClose(controller);
  }

  bool Start() {
    if (started_ < 0) {
      SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0 ? 1 : 0;
    }
    return started_ == 1;
  }

  void TakeReports(std::vector<TGamepadReport>& out) override {
    if (!Start()) return;
    SDL_PumpEvents();
    // Joystick events are taken too: nobody else reads them, and left alone they would fill
    // SDL's queue in a program without a window.
    SDL_Event events[64];
    int n;
    while ((n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_JOYAXISMOTION,
                               SDL_CONTROLLERSENSORUPDATE)) > 0) {
      forwarded_.insert(forwarded_.end(), events, events + n);
    }
    for (const SDL_Event& e : forwarded_) Translate(e, out);
    forwarded_.clear();
  }

  TString PadName(int32_t pad) override {
    auto it = pads_.find(pad);
    if (it == pads_.end()) return TString();
    const char* name = SDL_GameControllerName(it->second);
    return name ? StringFromBytes(name) : TString();
  }

  void Forward(const SDL_Event& e) { forwarded_.push_back(e); }

 private:
  void Translate(const SDL_Event& e, std::vector<TGamepadReport>& out) {
    switch (e.type) {
      case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
        if (!controller) break;
        const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (pads_.count(id)) {
          SDL_GameControllerClose(controller);  // already open: only the count goes back
          break;
        }
        pads_[id] = controller;
        out.push_back({TGamepadReport::kConnected, id, 0, 0});
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(e.cdevice.which);
        if (it == pads_.end()) break;
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        out.push_back({TGamepadReport::kDisconnected, e.cdevice.which, 0, 0});
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (!pads_.count(e.cbutton.which) || e.cbutton.button >= kButtons) break;
        out.push_back({e.type == SDL_CONTROLLERBUTTONDOWN ? TGamepadReport::kButtonDown
                                                          : TGamepadReport::kButtonUp,
                       e.cbutton.which, e.cbutton.button, 0});
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (!pads_.count(e.caxis.which) || e.caxis.axis >= kAxes) break;
        out.push_back({TGamepadReport::kAxis, e.caxis.which, e.caxis.axis, e.caxis.value});
        break;
      default:
        break;
    }
  }

  int started_ = -1;
  std::map<int32_t, SDL_GameController*> pads_;
  std::vector<SDL_Event> forwarded_;
};

TSdlGamepadSource& Sdl() {
  // Never destroyed: SDL may already be shut down when static destructors run.
  static auto* source = new TSdlGamepadSource;
  return *source;
}

std::map<int32_t, SDL_Joystick*>& Virtuals() {
  static auto* virtuals = new std::map<int32_t, SDL_Joystick*>;
  return *virtuals;
}

SDL_Joystick* VirtualPad(int32_t id) {
  auto it = Virtuals().find(id);
  return it == Virtuals().end() ? nullptr : it->second;
}

}  // namespace

TGamepadSource& SdlGamepadSource() {
  return Sdl();
}

void ForwardSdlGamepadEvent(const SDL_Event& event) {
  Sdl().Forward(event);
}

int32_t AttachVirtualGamepad() {
  if (!Sdl().Start()) return -1;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = kAxes;
  desc.nbuttons = kButtons;
  desc.button_mask = (1u << kButtons) - 1;
  desc.axis_mask = (1u << kAxes) - 1;
  desc.name = "Virtual gamepad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return -1;
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (!joystick) {
    SDL_JoystickDetachVirtual(index);
    return -1;
  }
  const int32_t id = SDL_JoystickInstanceID(joystick);
  Virtuals()[id] = joystick;
  return id;
}

void DetachVirtualGamepad(int32_t id) {
  SDL_Joystick* joystick = VirtualPad(id);
  if (!joystick) return;
  SDL_JoystickClose(joystick);
  Virtuals().erase(id);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
}

void SetVirtualGamepadButton(int32_t id, int32_t button, bool down) {
  if (SDL_Joystick* joystick = VirtualPad(id)) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
  }
}

void SetVirtualGamepadAxis(int32_t id, int32_t axis, int32_t value) {
  if (SDL_Joystick* joystick = VirtualPad(id)) {
    SDL_JoystickSetVirtualAxis(joystick, axis,
                               static_cast<Sint16>(std::clamp(value, -32768, 32767)));
  }
}
