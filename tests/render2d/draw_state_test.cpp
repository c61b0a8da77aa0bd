/*
 * Checks the drawing state that each context keeps and what of it reaches the driver, without
 * opening a real window. A recording driver turns drawing calls into lines of text, and the tests
 * compare those lines with the ones expected. Select creates a context, makes it current and
 * empties the log, so a test that uses it sees just the lines its own calls cause. The free
 * functions such as SetDrawColor work on the current context, so one has to be selected before
 * they are called.
 */
#include "render2d/draw_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exceptions.h"
#include "graphics/current_graphics.h"
#include "graphics/modules.h"
#include "platform/window_system.h"
#include "recording_driver.h"
#include "render2d/collision.h"
#include "render2d/draw_primitives.h"
#include "render2d/modules.h"
#include "render2d/vell2d_graphics.h"

namespace {

using Log = std::vector<std::string>;

class DrawState : public ::testing::Test {
 protected:
  // Each test gets a driver of its own, so lines logged in one test cannot turn up in another.
  void SetUp() override {
    UseHeadlessWindowSystem();
    InitGraphicsModule();
    InitDraw2DModule();
    driver = MakeRef<RecordingDriver>();
    SetGraphicsDriverDefault(driver, GFX_BACKBUFFER);
  }

  // A context of the recording driver, selected through the graphics module; the log then
  // starts empty.
  TRef<TVell2DGraphics> Select(int32_t w = 640, int32_t h = 480) {
    TRef<TVell2DGraphics> g = driver->CreateContext(w, h, 0, 0, 0).As<TVell2DGraphics>();
    SelectGraphics(g);
    // Selecting replays the state into the log. Dropping those lines lets a test compare the whole
    // log with its own calls.
    driver->log.clear();
    return g;
  }

  TRef<RecordingDriver> driver;
};

TEST_F(DrawState, WrapGivesTheDefaultStateWithoutMakingItCurrent) {
  auto backend = MakeRef<FakeBackend>(320, 200);
  TRef<TVell2DGraphics> g = TVell2DGraphics::Wrap(backend, driver);
  EXPECT_TRUE(TVell2DGraphics::CurrentDrawGraphics() == nullptr);
  EXPECT_TRUE(driver->log.empty());
  EXPECT_EQ(g->ColorRed, 255);
  EXPECT_EQ(g->ColorGreen, 255);
  EXPECT_EQ(g->ColorBlue, 255);
  EXPECT_EQ(g->Alpha, 1.0f);
  EXPECT_EQ(g->ClearRed + g->ClearGreen + g->ClearBlue, 0);
  EXPECT_EQ(g->LineWidth, 1.0f);
  EXPECT_EQ(g->Rotation, 0.0f);
  EXPECT_EQ(g->ScaleX, 1.0f);
  EXPECT_EQ(g->ScaleY, 1.0f);
  EXPECT_EQ(g->ViewportX, 0);
  EXPECT_EQ(g->ViewportY, 0);
  EXPECT_EQ(g->ViewportWidth, 320);
  EXPECT_EQ(g->ViewportHeight, 200);
  EXPECT_EQ(g->OriginX + g->OriginY + g->HandleOffsetX + g->HandleOffsetY, 0.0f);
  EXPECT_EQ(g->BlendMode, BLEND_CUTOUT);
  EXPECT_TRUE(g->Backend == backend);
  EXPECT_TRUE(g->Driver == driver);
  EXPECT_TRUE(g->OwnerDriver() == driver);
  EXPECT_TRUE(g->GetDataType() == driver);
  // Primed stays 0 until the first selection, which clears and presents both buffers and sets it
  // to 1.
  EXPECT_EQ(g->Primed, 0);
  int32_t w, h, d, hz, f;
  // The first two values are the size given to the backend. Once the context is closed, the same
  // call gives zeros.
  g->QuerySettings(w, h, d, hz, f);
  EXPECT_EQ(std::vector<int32_t>({w, h, d, hz, f}), std::vector<int32_t>({320, 200, 0, 60, 2}));
}

TEST_F(DrawState, FirstSelectionPushesTheStateThenClearsAndPresentsTwice) {
  TRef<TVell2DGraphics> g = driver->CreateContext(640, 480, 0, 0, 0).As<TVell2DGraphics>();
  SelectGraphics(g);
  // The replay comes before the first clear, so the clear already runs with this context's clear
  // colour and viewport. The replay is eight lines, with the matrix sent twice, and the two rounds
  // of clear and present add four more.
  EXPECT_EQ(driver->log, Log({"blend 1", "color 255 255 255", "alpha 1", "clearcolor 0 0 0",
                              "linewidth 1", "transform 1 0 0 1", "transform 1 0 0 1",
                              "viewport 0 0 640 480", "clear", "present 0", "clear", "present 0"}));
  EXPECT_EQ(g->Primed, 1);
  EXPECT_TRUE(TVell2DGraphics::CurrentDrawGraphics() == g);
  EXPECT_TRUE(CurrentDrawDriver() == driver);

  // Selected again, the state is replayed but nothing is cleared.
  SelectGraphics(nullptr);
  EXPECT_TRUE(TVell2DGraphics::CurrentDrawGraphics() == nullptr);
  EXPECT_TRUE(CurrentDrawDriver() == nullptr);
  driver->log.clear();
  SelectGraphics(g);
  // Eight lines are the replay alone, the twelve of the first selection less the four for clearing
  // and presenting.
  EXPECT_EQ(driver->log.size(), 8u);
  EXPECT_EQ(driver->log.back(), "viewport 0 0 640 480");
}

TEST_F(DrawState, SettersStoreUnclampedValuesAndPassThemOn) {
  Select();
  SetDrawColor(300, -5, 128);
  SetDrawAlpha(2.0f);
  SetDrawBlend(7);
  SetClearColor(1, 2, 3);
  SetDrawLineWidth(-3.0f);
  SetViewportRect(10, 20, -30, 40);
  EXPECT_EQ(driver->log, Log({"color 300 -5 128", "alpha 2", "blend 7", "clearcolor 1 2 3",
                              "linewidth -3", "viewport 10 20 -30 40"}));
  int32_t r, g, b, x, y, w, h;
  GetDrawColor(r, g, b);
  EXPECT_EQ(std::vector<int32_t>({r, g, b}), std::vector<int32_t>({300, -5, 128}));
  EXPECT_EQ(GetDrawAlpha(), 2.0f);
  EXPECT_EQ(GetDrawBlend(), 7);
  GetClearColor(r, g, b);
  EXPECT_EQ(std::vector<int32_t>({r, g, b}), std::vector<int32_t>({1, 2, 3}));
  EXPECT_EQ(GetDrawLineWidth(), -3.0f);
  GetViewportRect(x, y, w, h);
  EXPECT_EQ(std::vector<int32_t>({x, y, w, h}), std::vector<int32_t>({10, 20, -30, 40}));
}

TEST_F(DrawState, OriginAndHandleStayInTheContext) {
  Select();
  SetDrawHandle(10, 5);
  SetDrawOrigin(100, 50);
  EXPECT_TRUE(driver->log.empty());
  float x, y;
  GetDrawHandle(x, y);
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(y, 5.0f);
  // The handle is stored negated and GetDrawHandle turns the sign back. The stored value can then
  // serve directly as the local left or top edge of a shape.
  EXPECT_EQ(TVell2DGraphics::CurrentDrawGraphics()->HandleOffsetX, -10.0f);
  GetDrawOrigin(x, y);
  EXPECT_EQ(x, 100.0f);
  EXPECT_EQ(y, 50.0f);
}

TEST_F(DrawState, MatrixFoldsRotationAndScale) {
  struct Case {
    float degrees, sx, sy;
    std::string transform;
  };
  // The four numbers are cos * sx, -sin * sy, sin * sx and cos * sy. For 90 degrees with scale 2,
  // 3 that gives 0, -3, 2, 0.
  const Case cases[] = {
      {0, 2, 3, "transform 2 0 0 3"},    {90, 1, 1, "transform 0 -1 1 0"},
      {90, 2, 3, "transform 0 -3 2 0"},  {180, 1, 2, "transform -1 0 0 -2"},
      {-90, 1, 1, "transform 0 1 -1 0"},
  };
  Select();
  for (const Case& c : cases) {
    driver->log.clear();
    SetDrawRotationScale(c.degrees, c.sx, c.sy);
    EXPECT_EQ(driver->log, Log({c.transform})) << c.degrees;
    float xx, xy, yx, yy;
    GetCollisionMatrix(xx, xy, yx, yy);
    const TVell2DGraphics& g = *TVell2DGraphics::CurrentDrawGraphics();
    EXPECT_EQ(std::vector<float>({xx, xy, yx, yy}),
              std::vector<float>({g.MatrixXX, g.MatrixXY, g.MatrixYX, g.MatrixYY}));
  }
  driver->log.clear();
  // The separate setters send one matrix each, where SetDrawRotationScale sends one for both. The
  // last case left the scale at 1, 1, so the first line is a plain quarter turn, and the second
  // keeps that turn and adds the scale.
  SetDrawRotation(90);
  SetDrawScale(2, 3);
  EXPECT_EQ(driver->log, Log({"transform 0 -1 1 0", "transform 0 -3 2 0"}));
  EXPECT_EQ(GetDrawRotation(), 90.0f);
  float sx, sy;
  GetDrawScale(sx, sy);
  EXPECT_EQ(sx, 2.0f);
  EXPECT_EQ(sy, 3.0f);
}

TEST_F(DrawState, PrimitivesGetTheHandleAsLocalOffsetAndTheOriginInTheTranslation) {
  Select();
  SetDrawHandle(10, 5);
  SetDrawOrigin(100, 50);
  driver->log.clear();
  // With handle 10, 5 the local box runs from -10, -5 to -10 + 20, -5 + 30, which is 10, 25. The
  // translation is position plus origin, 1 + 100 and 2 + 50. A point ignores the handle, and a
  // polygon passes its coordinates on unchanged with handle and origin behind them.
  DrawFilledRect(1, 2, 20, 30);
  DrawFilledOval(1, 2, 20, 30);
  DrawPoint(1, 2);
  const float xy[] = {0, 0, 4, 0, 4, 4};
  DrawPolygon(xy);
  ClearGraphics();
  EXPECT_EQ(driver->log, Log({"rect -10 -5 10 25 101 52", "oval -10 -5 10 25 101 52",
                              "point 101 52", "polygon 0 0 4 0 4 4 | -10 -5 100 50", "clear"}));
}

TEST_F(DrawState, SegmentEndPixelFollowsTheMatrix) {
  Select();
  SetDrawRotation(90);
  SetDrawOrigin(5, 0);
  driver->log.clear();
  DrawSegment(10, 10, 20, 10, 1);
  // The segment starts at 10 + 5, 10 + 0 and its local end is 10, 0. A quarter turn takes that end
  // to 0, 10, so the closing point lands at 15, 20 and not at 25, 10.
  EXPECT_EQ(driver->log, Log({"line 0 0 10 0 15 10", "point 15 20"}));
}

TEST_F(DrawState, FirstSegmentsWithAndWithoutLastPixel) {
  Select();
  DrawSegment(10, 10, 20, 10, 1);
  DrawSegment(10, 10, 20, 10, 0);
  EXPECT_EQ(driver->log, Log({"line 0 0 10 0 10 10", "point 20 10", "line 0 0 10 0 10 10"}));
}

TEST_F(DrawState, EachContextKeepsItsOwnState) {
  TRef<TVell2DGraphics> a = Select(100, 100);
  SetDrawColor(1, 2, 3);
  SetDrawBlend(BLEND_ADDITIVE);
  SetDrawRotation(90);
  SetViewportRect(1, 2, 3, 4);
  SetDrawOrigin(7, 8);
  SetDrawHandle(9, 10);
  TRef<TVell2DGraphics> b = Select(200, 100);
  SetDrawColor(4, 5, 6);
  // Changing the colour while b is current must leave the fields of a alone.
  EXPECT_EQ(a->ColorBlue, 3);

  driver->log.clear();
  SelectGraphics(a);
  // Origin and handle are missing from the replay because the driver is not told of them on
  // selection, so they are read back through the getters below.
  EXPECT_EQ(driver->log,
            Log({"blend 4", "color 1 2 3", "alpha 1", "clearcolor 0 0 0", "linewidth 1",
                 "transform 0 -1 1 0", "transform 0 -1 1 0", "viewport 1 2 3 4"}));
  float x, y;
  GetDrawOrigin(x, y);
  EXPECT_EQ(x, 7.0f);
  GetDrawHandle(x, y);
  EXPECT_EQ(y, 10.0f);

  driver->log.clear();
  SelectGraphics(b);
  // Positions 1 and 7 are the colour and the viewport in the fixed order of the replay.
  EXPECT_EQ(driver->log[1], "color 4 5 6");
  EXPECT_EQ(driver->log[7], "viewport 0 0 200 100");
  GetDrawOrigin(x, y);
  EXPECT_EQ(x, 0.0f);
}

// No context is selected here, so the test depends on SetUp leaving none current.
TEST_F(DrawState, NothingCurrentRaisesARuntimeError) {
  EXPECT_THROW(SetDrawColor(1, 2, 3), TRuntimeException);
  EXPECT_THROW(GetDrawBlend(), TRuntimeException);
  EXPECT_THROW(DrawFilledRect(0, 0, 1, 1), TRuntimeException);
  EXPECT_THROW(ClearGraphics(), TRuntimeException);
}

TEST_F(DrawState, CloseContextClosesTheBackendOnce) {
  auto backend = MakeRef<FakeBackend>(320, 200);
  TRef<TVell2DGraphics> g = TVell2DGraphics::Wrap(backend, driver);
  g->CloseContext();
  // The first call drops the backend and the driver, so the second finds nothing left to close and
  // the count stays at 1.
  g->CloseContext();
  EXPECT_EQ(backend->closeCount, 1);
  EXPECT_TRUE(g->Backend == nullptr);
  EXPECT_TRUE(g->Driver == nullptr);
  // The values start at 1 so that the zero sum shows that the query of a closed context writes its
  // results.
  int32_t w = 1, h = 1, d = 1, hz = 1, f = 1;
  g->QuerySettings(w, h, d, hz, f);
  EXPECT_EQ(w + h + d + hz + f, 0);
}

}  // namespace
