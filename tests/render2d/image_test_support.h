#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "graphics/current_graphics.h"
#include "graphics/modules.h"
#include "platform/window_system.h"
#include "recording_driver.h"
#include "render2d/modules.h"

// A recording driver whose frames log their RenderFrame calls as
// "frame <n> x0 y0 x1 y1 tx ty", n counting the frames made from 1. With makeNull set it makes
// no frames.
class FrameDriver : public RecordingDriver {
 public:
  class Frame : public TImageFrame {
   public:
    Frame(FrameDriver& owner, int n) : owner_(owner), n_(n) {}
    void RenderFrame(float x0, float y0, float x1, float y1, float tx, float ty) override {
      std::ostringstream out;
      out << "frame " << n_;
      for (float v : {x0, y0, x1, y1, tx, ty}) out << ' ' << (std::abs(v) < 1e-4f ? 0.0f : v);
      owner_.log.push_back(out.str());
    }

   private:
    FrameDriver& owner_;
    int n_;
  };

  TRef<TImageFrame> MakeImageFrame(const TRef<TPixmap>& pixmap, int32_t flags) override {
    lastPixmap = pixmap;
    lastFlags = flags;
    if (makeNull) return nullptr;
    return MakeRef<Frame>(*this, ++framesMade);
  }

  int framesMade = 0;
  bool makeNull = false;
  TRef<TPixmap> lastPixmap;
  int32_t lastFlags = -1;
};

// The 2D modules started over a headless window system, with a 640 by 480 context of a
// FrameDriver selected and its log emptied.
class FrameDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessWindowSystem();
    InitDraw2DModule();
    driver = MakeRef<FrameDriver>();
    SetGraphicsDriverDefault(driver, GFX_BACKBUFFER);
    graphics = Select();
  }

  TRef<TVell2DGraphics> Select() {
    TRef<TVell2DGraphics> g = driver->CreateContext(640, 480, 0, 0, 0).As<TVell2DGraphics>();
    SelectGraphics(g);
    driver->log.clear();
    return g;
  }

  TRef<FrameDriver> driver;
  TRef<TVell2DGraphics> graphics;
};

// An RGBA8888 pixmap, every pixel opaque white where solid(x, y) holds and transparent black
// elsewhere.
template <class F>
TRef<TPixmap> MaskPicture(int w, int h, F solid) {
  TRef<TPixmap> p = TPixmap::Allocate(w, h, PIXFMT_RGBA8888, 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) p->SetPixel(x, y, solid(x, y) ? 0xFFFFFFFFu : 0u);
  }
  return p;
}
