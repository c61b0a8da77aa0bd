#include "platform/gl_context.h"

#include <map>
#include <string_view>
#include <utility>

#include "platform/opengl.h"
// After gl.h, which it extends.
#include <GL/glext.h>

#include "platform/scaled_window.h"
#include "platform/sdl_access.h"

namespace {

int32_t& SwapIntervalRequests() {
  static int32_t count = 0;
  return count;
}

// The framebuffer functions, from the driver; all null when it has none.
struct TFramebufferFunctions {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
};

template <class F>
bool Load(F& function, const char* name) {
  function = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  return function != nullptr;
}

// Loaded with a context current, the first time one is needed.
const TFramebufferFunctions* Framebuffers() {
  static TFramebufferFunctions functions;
  static int loaded = -1;
  if (loaded < 0) {
    TFramebufferFunctions& f = functions;
    loaded = Load(f.GenFramebuffers, "glGenFramebuffers") &&
             Load(f.DeleteFramebuffers, "glDeleteFramebuffers") &&
             Load(f.BindFramebuffer, "glBindFramebuffer") &&
             Load(f.FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
             Load(f.CheckFramebufferStatus, "glCheckFramebufferStatus") &&
             Load(f.GenRenderbuffers, "glGenRenderbuffers") &&
             Load(f.DeleteRenderbuffers, "glDeleteRenderbuffers") &&
             Load(f.BindRenderbuffer, "glBindRenderbuffer") &&
             Load(f.RenderbufferStorage, "glRenderbufferStorage") &&
             Load(f.BlitFramebuffer, "glBlitFramebuffer");
  }
  return loaded ? &functions : nullptr;
}

// What a context was made with, and the off-screen picture it draws into while its window is
// shown scaled (framebuffer 0: none).
struct TContextInfo {
  TGLBufferRequest buffers;
  GLuint framebuffer = 0;
  GLuint color = 0;
  GLuint depthStencil = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t shownWidth = 0;  // the window's size at the last swap
  int32_t shownHeight = 0;
  // TGLContexts holding this SDL context: one, except in a page, where SDL answers every
  // context with Emscripten's one EGL context, and deleting it would take it from all of them.
  int32_t holders = 0;
};

std::map<void*, TContextInfo>& Contexts() {
  static std::map<void*, TContextInfo> contexts;
  return contexts;
}

TGLBufferRequest& LastBufferRequest() {
  static TGLBufferRequest request;
  return request;
}

// With the context current: its drawing goes to the window again.
void DropScreenFramebuffer(TContextInfo& info) {
  if (info.framebuffer == 0) return;
  const TFramebufferFunctions* f = Framebuffers();
  f->BindFramebuffer(GL_FRAMEBUFFER, 0);
  f->DeleteFramebuffers(1, &info.framebuffer);
  f->DeleteRenderbuffers(1, &info.color);
  if (info.depthStencil != 0) f->DeleteRenderbuffers(1, &info.depthStencil);
  info = TContextInfo{info.buffers};
}

// With the context current: an off-screen picture of the size given, with the buffers the
// context was asked for, cleared to black as a new window is. Without one (a driver without
// framebuffers, a size it refuses) the drawing stays in the window.
void MakeScreenFramebuffer(TContextInfo& info, int32_t width, int32_t height) {
  const TFramebufferFunctions* f = Framebuffers();
  if (f == nullptr) return;
  f->GenFramebuffers(1, &info.framebuffer);
  f->BindFramebuffer(GL_FRAMEBUFFER, info.framebuffer);
  f->GenRenderbuffers(1, &info.color);
  f->BindRenderbuffer(GL_RENDERBUFFER, info.color);
  // Without an alpha buffer the window reads back opaque pixels; so does the picture.
  f->RenderbufferStorage(GL_RENDERBUFFER, info.buffers.Alpha ? GL_RGBA8 : GL_RGB8, width, height);
  f->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, info.color);
  if (info.buffers.Depth || info.buffers.Stencil) {
    f->GenRenderbuffers(1, &info.depthStencil);
    f->BindRenderbuffer(GL_RENDERBUFFER, info.depthStencil);
    f->RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    f->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               info.depthStencil);
  }
  f->BindRenderbuffer(GL_RENDERBUFFER, 0);
  info.width = width;
  info.height = height;
  if (f->CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    DropScreenFramebuffer(info);
    return;
  }
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glPopAttrib();
}

// With the context current, drawing into window.
void SyncContextScreen(void* context, TWindowHandle window) {
  auto it = Contexts().find(context);
  if (it == Contexts().end()) return;
  TContextInfo& info = it->second;
  int32_t width = 0, height = 0;
  if (!ScaledPictureSize(window, width, height)) {
    DropScreenFramebuffer(info);
    return;
  }
  if (info.framebuffer != 0 && info.width == width && info.height == height) return;
  DropScreenFramebuffer(info);
  MakeScreenFramebuffer(info, width, height);
}

// With the context current: shows its off-screen picture in the window, scaled to fit with the
// aspect ratio kept, on black. The state the blit needs is put back as it was.
void ShowScaledPicture(SDL_Window* sdlWindow, TContextInfo& info) {
  const TFramebufferFunctions* f = Framebuffers();
  int areaWidth = 0, areaHeight = 0;
  SDL_GL_GetDrawableSize(sdlWindow, &areaWidth, &areaHeight);
  TPictureFit fit = FitPicture(info.width, info.height, areaWidth, areaHeight);
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_VIEWPORT_BIT);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  f->BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, areaWidth, areaHeight);
  glClear(GL_COLOR_BUFFER_BIT);
  if (areaWidth != info.shownWidth || areaHeight != info.shownHeight) {
    // Some drivers take the window's new size only at a buffer swap: one black frame, and the
    // next buffer has the size.
    SDL_GL_SwapWindow(sdlWindow);
    glClear(GL_COLOR_BUFFER_BIT);
    info.shownWidth = areaWidth;
    info.shownHeight = areaHeight;
  }
  const bool sameSize = fit.Width == info.width && fit.Height == info.height;
  // The window's rows count from the bottom.
  const GLint bottom = areaHeight - fit.Y - fit.Height;
  f->BlitFramebuffer(0, 0, info.width, info.height, fit.X, bottom, fit.X + fit.Width,
                     bottom + fit.Height, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
  f->BindFramebuffer(GL_FRAMEBUFFER, info.framebuffer);
  glPopAttrib();
}

TContextInfo* CurrentContextInfo() {
  void* context = SDL_GL_GetCurrentContext();
  if (context == nullptr) return nullptr;
  auto it = Contexts().find(context);
  return it == Contexts().end() ? nullptr : &it->second;
}

}  // namespace

void RequestGLBuffers(const TGLBufferRequest& request) {
  LastBufferRequest() = request;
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
  // QUORVEX_GL_ES=1 asks for OpenGL ES 2.0, what a browser's WebGL 1 offers, so that the shader
  // 2D driver's OpenGL ES path runs on the desktop too.
  const char* es = SDL_getenv("QUORVEX_GL_ES");
  if (es != nullptr && std::string_view(es) == "1") {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  }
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
  if (context_ != nullptr) {
    window_ = window;
    TContextInfo& info = Contexts()[context_];
    info.buffers = LastBufferRequest();
    ++info.holders;
  }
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
  auto info = Contexts().find(context_);
  if (info != Contexts().end() && --info->second.holders > 0) {
    context_ = nullptr;
    window_ = 0;
    return;
  }
  if (info != Contexts().end() && info->second.framebuffer != 0) {
    // The picture's buffers belong to every context sharing with this one: freed here.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    if (MakeCurrent()) DropScreenFramebuffer(info->second);
    if (previous != context_) SDL_GL_MakeCurrent(previousWindow, previous);
  }
  if (info != Contexts().end()) Contexts().erase(info);
  if (IsCurrent()) ClearCurrentGLContext();
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  window_ = 0;
}

bool TGLContext::MakeCurrent() const {
  SDL_Window* sdlWindow = SdlWindowOf(window_);
  if (context_ == nullptr || sdlWindow == nullptr) return false;
  if (SDL_GL_MakeCurrent(sdlWindow, context_) != 0) return false;
  SyncContextScreen(context_, window_);
  return true;
}

bool TGLContext::IsCurrent() const {
  return context_ != nullptr && SDL_GL_GetCurrentContext() == context_;
}

void ClearCurrentGLContext() {
  if (SDL_GL_GetCurrentContext() != nullptr) SDL_GL_MakeCurrent(nullptr, nullptr);
}

void SwapGLBuffers(TWindowHandle window) {
  SDL_Window* sdlWindow = SdlWindowOf(window);
  if (sdlWindow == nullptr) return;
  TContextInfo* info = CurrentContextInfo();
  if (info != nullptr && info->framebuffer != 0 && SDL_GL_GetCurrentWindow() == sdlWindow) {
    ShowScaledPicture(sdlWindow, *info);
  }
  SDL_GL_SwapWindow(sdlWindow);
}

void* LookUpGLFunction(const char* name) {
  return SDL_GL_GetProcAddress(name);
}

uint32_t ScreenFramebuffer() {
  const TContextInfo* info = CurrentContextInfo();
  return info != nullptr ? info->framebuffer : 0;
}

uint32_t ScreenDrawnColorBuffer() {
  if (ScreenFramebuffer() != 0) return GL_COLOR_ATTACHMENT0;
  GLboolean doubleBuffered = GL_FALSE;
  glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
  return doubleBuffered ? GL_BACK : GL_FRONT;
}

void SyncScreenFramebuffer(TWindowHandle window) {
  SDL_Window* sdlWindow = SdlWindowOf(window);
  void* context = SDL_GL_GetCurrentContext();
  if (sdlWindow == nullptr || context == nullptr || SDL_GL_GetCurrentWindow() != sdlWindow) return;
  SyncContextScreen(context, window);
}

bool SetGLSwapInterval(int32_t interval) {
  ++SwapIntervalRequests();
  if (SDL_GL_GetCurrentContext() == nullptr) return false;
  return SDL_GL_SetSwapInterval(interval) == 0;
}

int32_t GLSwapIntervalRequests() {
  return SwapIntervalRequests();
}
