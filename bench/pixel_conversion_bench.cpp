// Converts a 1920x1080 pixmap between the common format pairs and prints, for the same pairs in
// the same run, the time of SDL2's SDL_ConvertPixels and of a plain memcpy of the source bytes.
// Output is a Markdown table (median of many repetitions, milliseconds per picture).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "pixmap/pixmap.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRepeats = 60;

struct Pair {
  const char* name;
  int from, to;           // our formats
  Uint32 sdlFrom, sdlTo;  // the SDL formats of the same layout
  const char* sdlNote;    // how the SDL side differs, if it does
};

double MedianMillis(const std::function<void()>& work) {
  for (int i = 0; i < 3; ++i) work();
  std::vector<double> times;
  for (int i = 0; i < kRepeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::nth_element(times.begin(), times.begin() + kRepeats / 2, times.end());
  return times[kRepeats / 2];
}

TRef<TPixmap> RandomPixmap(int format) {
  auto pixmap = AllocPixmap(kWidth, kHeight, format, 4);
  std::mt19937 rng(42);
  for (int i = 0; i < pixmap->capacity; ++i) pixmap->pixels[i] = static_cast<uint8_t>(rng());
  return pixmap;
}

}  // namespace

int main() {
  // SDL2 has no 8-bit grey format; its one 8-bit direct-colour format stands in for I8.
  const Pair pairs[] = {
      {"RGBA8888 -> BGRA8888", PIXFMT_RGBA8888, PIXFMT_BGRA8888, SDL_PIXELFORMAT_RGBA32,
       SDL_PIXELFORMAT_BGRA32, ""},
      {"BGRA8888 -> RGBA8888", PIXFMT_BGRA8888, PIXFMT_RGBA8888, SDL_PIXELFORMAT_BGRA32,
       SDL_PIXELFORMAT_RGBA32, ""},
      {"RGBA8888 -> RGB888", PIXFMT_RGBA8888, PIXFMT_RGB888, SDL_PIXELFORMAT_RGBA32,
       SDL_PIXELFORMAT_RGB24, ""},
      {"RGB888 -> RGBA8888", PIXFMT_RGB888, PIXFMT_RGBA8888, SDL_PIXELFORMAT_RGB24,
       SDL_PIXELFORMAT_RGBA32, ""},
      {"RGBA8888 -> I8", PIXFMT_RGBA8888, PIXFMT_I8, SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB332,
       "SDL: RGB332"},
      {"I8 -> RGBA8888", PIXFMT_I8, PIXFMT_RGBA8888, SDL_PIXELFORMAT_RGB332, SDL_PIXELFORMAT_RGBA32,
       "SDL: RGB332"},
  };

  SDL_version version;
  SDL_GetVersion(&version);
  std::printf("%dx%d, median of %d runs, milliseconds per picture (SDL %d.%d.%d)\n\n", kWidth,
              kHeight, kRepeats, version.major, version.minor, version.patch);
  std::printf("| conversion | engine | SDL_ConvertPixels | memcpy of source | engine / SDL |\n");
  std::printf("|---|---:|---:|---:|---:|\n");
  for (const Pair& pair : pairs) {
    const auto source = RandomPixmap(pair.from);
    const auto target = AllocPixmap(kWidth, kHeight, pair.to, 4);
    const auto sdlTarget = AllocPixmap(kWidth, kHeight, pair.to, 4);
    std::vector<uint8_t> copy(source->capacity);

    const double engine = MedianMillis([&] { target->PasteFrom(source, 0, 0); });
    int sdlResult = 0;
    const double sdl = MedianMillis([&] {
      sdlResult = SDL_ConvertPixels(kWidth, kHeight, pair.sdlFrom, source->pixels, source->pitch,
                                    pair.sdlTo, sdlTarget->pixels, sdlTarget->pitch);
    });
    const double copyTime =
        MedianMillis([&] { std::memcpy(copy.data(), source->pixels, copy.size()); });
    if (sdlResult != 0) {
      std::fprintf(stderr, "SDL_ConvertPixels failed for %s: %s\n", pair.name, SDL_GetError());
      return 1;
    }
    // Where the layouts are the same, both sides must produce the same bytes.
    if (!*pair.sdlNote && std::memcmp(target->pixels, sdlTarget->pixels, target->capacity) != 0) {
      std::fprintf(stderr, "%s: engine and SDL results differ\n", pair.name);
      return 1;
    }
    std::printf("| %s%s%s%s | %.2f | %.2f | %.2f | %.2f |\n", pair.name, *pair.sdlNote ? " (" : "",
                pair.sdlNote, *pair.sdlNote ? ")" : "", engine, sdl, copyTime, engine / sdl);
  }
  return 0;
}
