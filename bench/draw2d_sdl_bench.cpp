// The 2D drawing scene of draw2d_scene.h drawn with SDL2's own renderer, as the yardstick for
// the engine's 2D driver. Usage: draw2d_sdl_bench N [renderer]. Prints the renderer's name and
// the frames per second.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "draw2d_scene.h"

using namespace draw2d_scene;

// Sets up one window, renderer and texture, then draws the scene over and over and divides the
// frames drawn by the time they took. Places, colours and picture come from the shared scene
// header. The single line of output is what draw2d_bench reads back through a pipe, and an exit
// status other than 0 makes it count the run as failed.
int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  // The hint has to be set before SDL_CreateRenderer, which reads it when choosing a driver.
  if (argc > 2) SDL_SetHint(SDL_HINT_RENDER_DRIVER, argv[2]);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("draw2d", 32, 32, kWidth, kHeight, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "no renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);

  const std::vector<uint8_t> sprite = Sprite();
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
  SDL_UpdateTexture(texture, nullptr, sprite.data(), kSide * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  // Seeds 1 and 2 are the ones draw2d_bench uses, so both programs draw the same items.
  const std::vector<Item> rects = Items(count, 1);
  const std::vector<Item> frames = Items(count, 2);

  auto drawFrame = [&] {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const Item& r : rects) {
      SDL_SetRenderDrawColor(renderer, r.r, r.g, r.b, kRectAlpha);
      const SDL_Rect rect = {r.x, r.y, kSide, kSide};
      SDL_RenderFillRect(renderer, &rect);
    }
    for (const Item& f : frames) {
      const SDL_Rect rect = {f.x, f.y, kSide, kSide};
      SDL_RenderCopy(renderer, texture, nullptr, &rect);
    }
    SDL_RenderPresent(renderer);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
  };

  for (int i = 0; i < kWarmUpFrames; ++i) drawFrame();
  int drawn = 0;
  const auto start = std::chrono::steady_clock::now();
  double elapsed = 0;
  // The clock is read after each whole frame, so the loop runs slightly past kSeconds; dividing by
  // the real elapsed time allows for it: 301 frames in 3.01 s give 100.
  while (elapsed < kSeconds) {
    drawFrame();
    ++drawn;
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  std::printf("%s %.2f\n", info.name, drawn / elapsed);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
