/*
 * Stands in for a real 2D driver so that tests can compare drawing calls as text. CreateContext
 * wraps a FakeBackend in a TVell2DGraphics tied to the driver, MakeCurrent makes such a context
 * current, and the drawing and state calls then append one line each to the log. Nothing is drawn,
 * and calls that would return frames or pixels give null. Tests read and clear the log directly.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "render2d/vell2d_driver.h"
#include "render2d/vell2d_graphics.h"

// A backend context of a fixed size that counts how often it is closed.
class FakeBackend : public TGraphics {
 public:
  FakeBackend(int32_t w, int32_t h) : width(w), height(h) {}
  TRef<TGraphicsDriver> OwnerDriver() const override { return nullptr; }
  // The size is the one given at creation; depth, rate and flags are fixed values that ignore what
  // was asked for.
  void QuerySettings(int32_t& w, int32_t& h, int32_t& d, int32_t& hz, int32_t& f) override {
    w = width;
    h = height;
    d = 0;
    hz = 60;
    f = 2;
  }
  void CloseContext() override { ++closeCount; }

  int32_t width, height;
  int closeCount = 0;
};

// A 2D driver that writes every call it receives into a log, one entry per call.
class RecordingDriver : public TVell2DDriver {
 public:
  std::vector<TRef<TGraphicsMode>> ListModes() override { return {}; }
  TRef<TGraphics> AttachToWindow(TWindowHandle, int32_t) override { return nullptr; }
  TRef<TGraphics> CreateContext(int32_t w, int32_t h, int32_t, int32_t, int32_t) override {
    // Takes a counted reference to this driver, so the driver must itself be held by a TRef, as
    // MakeRef gives, and not live on the stack.
    return TVell2DGraphics::Wrap(MakeRef<FakeBackend>(w, h), TRef<TVell2DDriver>(this));
  }
  // Null means that no context is current any more. Otherwise the context has to be a
  // TVell2DGraphics, such as CreateContext returns.
  void MakeCurrent(const TRef<TGraphics>& g) override {
    if (g == nullptr) {
      TVell2DGraphics::ForgetCurrent();
      return;
    }
    g.As<TVell2DGraphics>()->BecomeCurrent();
  }
  void PresentFrame(int32_t sync) override { Log("present", sync); }

  // With no frame there is nothing to draw for an image; a derived driver overrides this to return
  // frames.
  TRef<TImageFrame> MakeImageFrame(const TRef<TPixmap>&, int32_t) override { return nullptr; }
  void ApplyBlend(int32_t mode) override { Log("blend", mode); }
  void ApplyAlpha(float alpha) override { Log("alpha", alpha); }
  void ApplyColor(int32_t r, int32_t g, int32_t b) override { Log("color", r, g, b); }
  void ApplyClearColor(int32_t r, int32_t g, int32_t b) override { Log("clearcolor", r, g, b); }
  void ApplyViewport(int32_t x, int32_t y, int32_t w, int32_t h) override {
    Log("viewport", x, y, w, h);
  }
  void ApplyTransform(float xx, float xy, float yx, float yy) override {
    Log("transform", xx, xy, yx, yy);
  }
  void ApplyLineWidth(float width) override { Log("linewidth", width); }
  void ClearViewport() override { Log("clear"); }
  void RenderPoint(float x, float y) override { Log("point", x, y); }
  void RenderLine(float x0, float y0, float x1, float y1, float tx, float ty) override {
    Log("line", x0, y0, x1, y1, tx, ty);
  }
  void RenderRect(float x0, float y0, float x1, float y1, float tx, float ty) override {
    Log("rect", x0, y0, x1, y1, tx, ty);
  }
  void RenderOval(float x0, float y0, float x1, float y1, float tx, float ty) override {
    Log("oval", x0, y0, x1, y1, tx, ty);
  }
  void RenderPolygon(std::span<const float> xy, float hx, float hy, float tx, float ty) override {
    std::ostringstream out;
    out << "polygon";
    for (float v : xy) out << ' ' << v;
    // The bar separates the points, whose number varies, from the four values after them: a
    // triangle may read "polygon 0 0 4 0 4 4 | 1 2 10 20" with handle (1, 2) and position (10,
    // 20).
    out << " |";
    Append(out, hx, hy, tx, ty);
    log.push_back(out.str());
  }
  void RenderPixmap(const TRef<TPixmap>&, int32_t x, int32_t y) override { Log("pixmap", x, y); }
  TRef<TPixmap> ReadPixmap(int32_t, int32_t, int32_t, int32_t) override { return nullptr; }

  std::vector<std::string> log;

 private:
  template <class... A>
  void Log(const char* name, A... args) {
    std::ostringstream out;
    out << name;
    Append(out, args...);
    log.push_back(out.str());
  }
  // The 0.0 in the choice turns integers into doubles as well. They print with the stream's six
  // significant digits, so 640 stays "640" and 2 * cos 45 reads 1.41421, but 1000000 would read
  // 1e+06.
  template <class... A>
  static void Append(std::ostringstream& out, A... args) {
    // Values near zero from sin and cos print as 0, so that the logs read exactly.
    ((out << ' ' << (std::abs(static_cast<double>(args)) < 1e-6 ? 0.0 : args)), ...);
  }
};
