/*
 * Implements the graphics driver interface on top of the native OpenGL layer, turning its records
 * into TGLGraphics objects and its display table into mode objects. The driver object holds no
 * state of its own: the selected context is tracked in the native layer. OpenGLGraphics installs
 * this driver and then opens the display with OpenGraphics.
 */
#include "graphics/gl_graphics_driver.h"

#include "graphics/current_graphics.h"
#include "graphics/gl_graphics.h"
#include "graphics/gl_native.h"
#include "graphics/open_graphics.h"

namespace {

// Modes beyond this many are left out of the list.
constexpr int32_t kMaxModes = 1024;

}  // namespace

std::vector<TRef<TGraphicsMode>> TGLGraphicsDriver::ListModes() {
  std::vector<TDisplayMode> table(kMaxModes);
  int32_t count = EnumerateDisplayModes(table.data(), kMaxModes);
  std::vector<TRef<TGraphicsMode>> modes;
  for (int32_t i = 0; i < count; ++i) {
    auto mode = MakeRef<TGraphicsMode>();
    mode->Width = table[static_cast<size_t>(i)].Width;
    mode->Height = table[static_cast<size_t>(i)].Height;
    mode->Depth = table[static_cast<size_t>(i)].BitsPerPixel;
    mode->Hertz = table[static_cast<size_t>(i)].Hertz;
    modes.push_back(mode);
  }
  return modes;
}

TRef<TGraphics> TGLGraphicsDriver::AttachToWindow(TWindowHandle window, int32_t flags) {
  GLContextRecord* record = AttachNativeContext(window, flags);
  // A null record becomes a null reference; otherwise the new object takes charge of the record
  // and closes it in its destructor.
  if (record == nullptr) return nullptr;
  return MakeRef<TGLGraphics>(record);
}

TRef<TGraphics> TGLGraphicsDriver::CreateContext(int32_t width, int32_t height, int32_t depth,
                                                 int32_t hertz, int32_t flags) {
  GLContextRecord* record = CreateNativeContext(width, height, depth, hertz, flags);
  if (record == nullptr) return nullptr;
  return MakeRef<TGLGraphics>(record);
}

void TGLGraphicsDriver::MakeCurrent(const TRef<TGraphics>& graphics) {
  // A closed TGLGraphics has a null NativeContext, so selecting it also leaves no context current.
  TRef<TGLGraphics> gl = graphics.As<TGLGraphics>();
  SelectNativeContext(gl != nullptr ? gl->NativeContext : nullptr);
}

void TGLGraphicsDriver::PresentFrame(int32_t sync) {
  SwapNativeBuffers(sync);
}

void TGLGraphicsDriver::FinishFrame() {
  FinishNativeFrame();
}

void TGLGraphicsDriver::ToggleSharedContext() {
  ToggleNativeSharedContext();
}

TRef<TGLGraphicsDriver> GetGLGraphicsDriver() {
  // The data-type registry keeps the singleton alive for the life of the process.
  static TGLGraphicsDriver* driver = new TGLGraphicsDriver;
  return TRef<TGLGraphicsDriver>(driver);
}

TRef<TGraphics> OpenGLGraphics(int32_t width, int32_t height, int32_t depth, int32_t hertz,
                               int32_t flags) {
  // Installed first, so that the driver and its double-buffer default are in place when
  // OpenGraphics runs.
  SetGraphicsDriverDefault(GetGLGraphicsDriver(), GFX_BACKBUFFER);
  return OpenGraphics(width, height, depth, hertz, flags);
}
