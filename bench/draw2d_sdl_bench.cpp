// The 2D drawing scene of draw2d_scene.h drawn with SDL2's own renderer, as the yardstick for
// the engine's 2D drivers. Usage: draw2d_sdl_bench N|sprites [renderer]. With N, draws the scene
// of N rectangles and N frames and prints the renderer's name, the frames per second and the
// drawing thread's processor milliseconds per frame; with "sprites", prints the renderer's name
// and the number of additive 32x32 sprites it keeps at 60 frames per second.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "draw2d_scene.h"

using namespace draw2d_scene;

int main(int argc, char** argv) {
  const bool sprites = argc > 1 && std::strcmp(argv[1], "sprites") == 0;
  const int count = argc > 1 && !sprites ? std::atoi(argv[1]) : 1000;
  if (count <= 0) {
    std::fprintf(stderr, "usage: draw2d_sdl_bench N|sprites [renderer]\n");
    return 2;
  }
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

  auto clear = [&] {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  };
  auto drawFrames = [&](const std::vector<Item>& frames, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      const SDL_Rect rect = {frames[i].x, frames[i].y, kSide, kSide};
      SDL_RenderCopy(renderer, texture, nullptr, &rect);
    }
  };
  auto present = [&] {
    SDL_RenderPresent(renderer);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
  };

  if (sprites) {
    const std::vector<Item> places = SpriteItems(kMostSprites);
    const int kept = SpritesAt60([&](int n) {
      clear();
      drawFrames(places, static_cast<size_t>(n));
      present();
    });
    std::printf("%s %d\n", info.name, kept);
  } else {
    const std::vector<Item> rects = Items(count, 1);
    const std::vector<Item> frames = Items(count, 2);
    const TFrameRate rate = MeasureFrames(
        [&] {
          clear();
          SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
          for (const Item& r : rects) {
            SDL_SetRenderDrawColor(renderer, r.r, r.g, r.b, kRectAlpha);
            const SDL_Rect rect = {r.x, r.y, kSide, kSide};
            SDL_RenderFillRect(renderer, &rect);
          }
          drawFrames(frames, frames.size());
          present();
        },
        kSeconds);
    std::printf("%s %.2f %.4f\n", info.name, rate.Fps, rate.ThreadMsPerFrame);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
