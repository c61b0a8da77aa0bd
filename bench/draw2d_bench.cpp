// Draws the scene of draw2d_scene.h through the engine's OpenGL 2D driver and, in the same run,
// through SDL2's renderer (the draw2d_sdl_bench program), for N = 1000 and 10000, and prints a
// Markdown table of frames per second with the ratio. Needs a display (Xvfb will do).
// Run: LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24" build/bin/draw2d_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "draw2d_scene.h"
#include "graphics/open_graphics.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/gl_vell2d_driver.h"
#include "render2d/modules.h"

using namespace draw2d_scene;

namespace {

constexpr int kRounds = 2;

double EngineFps(int count, const TRef<TImageFrame>& frame) {
  const std::vector<Item> rects = Items(count, 1);
  const std::vector<Item> frames = Items(count, 2);
  const float side = static_cast<float>(kSide);
  auto drawFrame = [&] {
    ClearGraphics();
    SetDrawBlend(BLEND_TRANSLUCENT);
    SetDrawAlpha(kRectAlpha / 255.0f);
    for (const Item& r : rects) {
      SetDrawColor(r.r, r.g, r.b);
      DrawFilledRect(static_cast<float>(r.x), static_cast<float>(r.y), side, side);
    }
    // Frames drawn as an image would be: white and opaque tint, handle 0, no origin.
    SetDrawBlend(BLEND_ADDITIVE);
    SetDrawAlpha(1.0f);
    SetDrawColor(255, 255, 255);
    for (const Item& f : frames) {
      frame->RenderFrame(0, 0, side, side, static_cast<float>(f.x), static_cast<float>(f.y));
    }
    FlipGraphics(0);
  };
  for (int i = 0; i < kWarmUpFrames; ++i) drawFrame();
  int drawn = 0;
  const auto start = std::chrono::steady_clock::now();
  double elapsed = 0;
  while (elapsed < kSeconds) {
    drawFrame();
    ++drawn;
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return drawn / elapsed;
}

// Runs the SDL program; false when it does not report.
bool SdlFps(int count, std::string& renderer, double& fps) {
  const std::string command = std::string(SDL_BENCH) + " " + std::to_string(count);
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char name[64] = {0};
  const bool read = std::fscanf(pipe, "%63s %lf", name, &fps) == 2;
  const bool ok = pclose(pipe) == 0 && read;
  renderer = name;
  return ok;
}

}  // namespace

int main() {
  InitGLVell2DModule();
  if (OpenGraphics(kWidth, kHeight, 0, 0, 0) == nullptr) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  std::vector<uint8_t> sprite = Sprite();
  TRef<TPixmap> pixmap =
      TPixmap::WrapMemory(sprite.data(), kSide, kSide, kSide * 4, PIXFMT_RGBA8888);
  TRef<TImageFrame> frame = GLVell2DDriver()->MakeImageFrame(pixmap, 0);

  std::printf("| N | engine (frames/s) | SDL2 renderer (frames/s) | engine / SDL2 |\n");
  std::printf("|---:|---:|---:|---:|\n");
  for (int count : {1000, 10000}) {
    // Alternating rounds, best of each, so that load from elsewhere on the machine weighs on
    // both sides alike.
    double engine = 0, sdl = 0;
    std::string renderer;
    bool sdlRan = true;
    for (int round = 0; round < kRounds && sdlRan; ++round) {
      engine = std::max(engine, EngineFps(count, frame));
      double fps = 0;
      sdlRan = SdlFps(count, renderer, fps);
      sdl = std::max(sdl, fps);
    }
    if (!sdlRan) {
      std::printf("| %d | %.1f | (SDL program failed) | |\n", count, engine);
      continue;
    }
    std::printf("| %d | %.1f | %.1f (%s) | %.2f |\n", count, engine, sdl, renderer.c_str(),
                engine / sdl);
    std::fflush(stdout);
  }
  frame = nullptr;
  CloseGraphics();
  return 0;
}
