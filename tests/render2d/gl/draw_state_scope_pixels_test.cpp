#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/draw_state_scope.h"

namespace {

using DrawStateScopePixels = EachDriverDrawing;

// What the screen shows after a scope ends: drawing as though the scope had never been.
TEST_P(DrawStateScopePixels, DrawingAfterAScopeLooksAsWithTheStateBeforeIt) {
  SetDrawColor(0, 200, 0);
  {
    TDrawStateScope scope;
    SetDrawColor(255, 0, 0);
    SetClearColor(0, 0, 255);
    SetDrawBlend(BLEND_ADDITIVE);
    SetDrawAlpha(0.5f);
    SetDrawRotationScale(45, 3, 2);
    SetDrawHandle(5, 5);
    SetDrawOrigin(30, 40);
    SetViewportRect(10, 10, 50, 50);
    DrawFilledRect(0, 0, 20, 20);
  }
  ClearGraphics();  // the whole window, in black: viewport and clear colour are back
  DrawFilledRect(20, 30, 40, 25);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 20, 30, 40, 25, 0x00C800);
  EXPECT_TRUE(SamePicture("scope-after", Read(), expected));
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, DrawStateScopePixels, ::testing::ValuesIn(kEachDrawDriver),
                         DrawDriverCaseName);

}  // namespace
