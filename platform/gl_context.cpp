#include "platform/gl_context.h"

#include <utility>

#include "platform/sdl_access.h"

namespace {

int32_t& SwapIntervalRequests() {
  static int32_t count = 0;
  return count;
}

}  // namespace

void RequestGLBuffers(const TGLBufferRequest& request) {
  if (!StartSdlVideo()) return;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, request.DoubleBuffer ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 1);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 1);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 1);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, request.Alpha ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.Depth ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.Stencil ? 1 : 0);
  const int accum = request.Accum ? 1 : 0;
  SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, request.Accum && request.Alpha ? 1 : 0);
}

TGLContext::TGLContext(TWindowHandle window, const TGLContext* share) {
  SDL_Window* sdlWindow = SdlWindowOf(window);
  if (sdlWindow == nullptr) return;
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  // SDL shares with whatever context is current when the new one is made.
  bool sharing = share != nullptr && *share && share->MakeCurrent();
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, sharing ? 1 : 0);
  context_ = SDL_GL_CreateContext(sdlWindow);
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  if (context_ != nullptr) window_ = window;
  SDL_GL_MakeCurrent(previousWindow, previous);
}

TGLContext::TGLContext(TGLContext&& o) noexcept
    : window_(std::exchange(o.window_, 0)), context_(std::exchange(o.context_, nullptr)) {}

TGLContext& TGLContext::operator=(TGLContext&& o) noexcept {
  if (this != &o) {
    Reset();
    window_ = std::exchange(o.window_, 0);
    context_ = std::exchange(o.context_, nullptr);
  }
  return *this;
}

TGLContext::~TGLContext() {
  Reset();
}

void TGLContext::Reset() {
  if (context_ == nullptr) return;
  if (IsCurrent()) ClearCurrentGLContext();
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  window_ = 0;
}

bool TGLContext::MakeCurrent() const {
  SDL_Window* sdlWindow = SdlWindowOf(window_);
  if (context_ == nullptr || sdlWindow == nullptr) return false;
  return SDL_GL_MakeCurrent(sdlWindow, context_) == 0;
}

bool TGLContext::IsCurrent() const {
  return context_ != nullptr && SDL_GL_GetCurrentContext() == context_;
}

void ClearCurrentGLContext() {
  if (SDL_GL_GetCurrentContext() != nullptr) SDL_GL_MakeCurrent(nullptr, nullptr);
}

void SwapGLBuffers(TWindowHandle window) {
  SDL_Window* sdlWindow = SdlWindowOf(window);
  if (sdlWindow != nullptr) SDL_GL_SwapWindow(sdlWindow);
}

bool SetGLSwapInterval(int32_t interval) {
  ++SwapIntervalRequests();
  if (SDL_GL_GetCurrentContext() == nullptr) return false;
  return SDL_GL_SetSwapInterval(interval) == 0;
}

int32_t GLSwapIntervalRequests() {
  return SwapIntervalRequests();
}
