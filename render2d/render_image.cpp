#include "render2d/render_image.h"

#include <string>

#include "core/exceptions.h"
#include "core/warning.h"
#include "graphics/current_graphics.h"
#include "graphics/open_graphics.h"
#include "render2d/image_functions.h"
#include "render2d/vell2d_graphics.h"

namespace {

bool IsDrawTarget(const TImage* image) {
  TRef<TVell2DGraphics> g = TVell2DGraphics::CurrentDrawGraphics();
  return g != nullptr && g->Target.Get() == image;
}

void WarnBadSize(int32_t width, int32_t height, const std::string& why) {
  WriteWarning("CreateRenderImage: no render image of " + std::to_string(width) + " by " +
               std::to_string(height) + " (" + why + ")");
}

}  // namespace

void TRenderImage::DropStalePixels() {
  if (FrameSeqs[0] != 0 && FrameSeqs[0] != ContextGeneration()) {
    Pixmaps[0] = nullptr;
    Frames[0] = nullptr;
    FrameSeqs[0] = 0;
    Drawn = 0;
  }
}

TRef<TImageFrame> TRenderImage::ResolveFrame(int32_t index) {
  TImage::LockPixmap(index, 0, 0);  // raises for an index outside the one frame
  DropStalePixels();
  const int32_t generation = ContextGeneration();
  if (FrameSeqs[0] == generation) return Frames[0];
  Frames[0] = CurrentDrawDriver()->MakeTargetFrame(TImage::LockPixmap(0, 1, 0), Flags);
  FrameSeqs[0] = Frames[0] == nullptr ? 0 : generation;
  return Frames[0];
}

TRef<TPixmap> TRenderImage::LockPixmap(int32_t index, int32_t read, int32_t write) {
  TImage::LockPixmap(index, 0, 0);
  DropStalePixels();
  const bool target = IsDrawTarget(this);
  if (write != 0 && target) {
    throw TRuntimeException(
        Str("LockImagePixels: a render image cannot be written while it is the draw target"));
  }
  if (Drawn != 0 && FrameSeqs[0] != 0 && CurrentDrawDriver() != nullptr) {
    if (TRef<TPixmap> pixels = CurrentDrawDriver()->ReadTargetFrame(Frames[0], Width, Height)) {
      Pixmaps[0] = pixels;
      if (!target) Drawn = 0;
    }
  }
  if (write != 0) Drawn = 0;
  return TImage::LockPixmap(index, read, write);
}

TRef<TImage> CreateRenderImage(int32_t width, int32_t height, int32_t flags) {
  if (width <= 0 || height <= 0) {
    WarnBadSize(width, height, "each side must be at least 1");
    return nullptr;
  }
  TVell2DDriver& driver = DrawDriverFor("CreateRenderImage");
  const int32_t largest = driver.MaxTargetSize();
  if (largest <= 0) {
    static bool warned = false;
    if (!warned) {
      warned = true;
      WriteWarning(
          "CreateRenderImage: this OpenGL has no framebuffer objects; images cannot be drawn "
          "into");
    }
    return nullptr;
  }
  if (width > largest || height > largest) {
    WarnBadSize(width, height, "the largest texture is " + std::to_string(largest) + " wide");
    return nullptr;
  }
  // Flags, mask colour and handle as NewImage gives them.
  TRef<TImage> like = NewImage(width, height, 1, flags);
  auto image = MakeRef<TRenderImage>();
  image->Width = width;
  image->Height = height;
  image->Flags = like->Flags & ~(IMAGE_BLANK | IMAGE_MIPCHAIN);
  image->MaskRed = like->MaskRed;
  image->MaskGreen = like->MaskGreen;
  image->MaskBlue = like->MaskBlue;
  image->HandleX = like->HandleX;
  image->HandleY = like->HandleY;
  image->Pixmaps.resize(1);
  image->Frames.resize(1);
  image->FrameSeqs.assign(1, 0);
  if (image->ResolveFrame(0) == nullptr) return nullptr;
  return image;
}

void SetDrawTarget(const TRef<TImage>& image) {
  TVell2DGraphics& g = DrawGraphicsFor("SetDrawTarget");
  TRef<TRenderImage> render = image.As<TRenderImage>();
  if (image != nullptr && render == nullptr) {
    throw TRuntimeException(Str("SetDrawTarget: the image was not made by CreateRenderImage"));
  }
  if (g.Target == render) return;
  if (g.Target == nullptr) {
    g.ScreenViewportX = g.ViewportX;
    g.ScreenViewportY = g.ViewportY;
    g.ScreenViewportWidth = g.ViewportWidth;
    g.ScreenViewportHeight = g.ViewportHeight;
  }
  g.Target = render;
  const bool applied = ApplyDrawTarget(g);
  if (g.Target == nullptr) {
    SetViewportRect(g.ScreenViewportX, g.ScreenViewportY, g.ScreenViewportWidth,
                    g.ScreenViewportHeight);
  } else {
    SetViewportRect(0, 0, render->Width, render->Height);
  }
  if (!applied) throw TRuntimeException(Str("SetDrawTarget: OpenGL cannot draw into the image"));
}

bool ApplyDrawTarget(TVell2DGraphics& g) {
  TRef<TImageFrame> frame;
  if (g.Target != nullptr) {
    frame = g.Target->ResolveFrame(0);
    g.Target->Drawn = 1;
  }
  const int32_t width = g.Target == nullptr ? 0 : g.Target->Width;
  const int32_t height = g.Target == nullptr ? 0 : g.Target->Height;
  if (g.Target != nullptr && frame != nullptr && g.Driver->ApplyTarget(frame, width, height)) {
    return true;
  }
  g.Target = nullptr;
  g.Driver->ApplyTarget(nullptr, 0, 0);
  return frame == nullptr && width == 0;
}

TRef<TImage> DrawTarget() {
  return DrawGraphicsFor("DrawTarget").Target;
}
