/*
 * Checks the 2D driver by the OpenGL traffic and state it produces. The tests call driver methods,
 * or the drawing-state functions, in the fixture's window and compare the outcome with exact
 * expectations. The evidence comes either from the recorder, which logs intercepted calls and
 * vertices, or from glGet queries on the context. A recorder check calls GLRecorder().Start()
 * first, so that calls from set-up or an earlier step stay out of the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gl_recorder.h"
#include "platform/opengl.h"
#include "render2d/draw_state.h"

namespace {

using Calls = std::vector<std::string>;
using DriverCalls = GLDrawing;

TEST_F(DriverCalls, BlendModesMakeTheirCallsOnlyWhenTheModeChanges) {
  struct Case {
    int32_t mode;
    Calls calls;
  };
  // The order matters: a mode equal to the one before it would send nothing and fail the first
  // check. The bare 9 expects the same calls as BLEND_OPAQUE and follows it directly, so the
  // driver has to compare mode numbers, not their effects.
  const Case cases[] = {
      {BLEND_TRANSLUCENT,
       {"enable BLEND", "blendfunc SRC_ALPHA ONE_MINUS_SRC_ALPHA", "disable ALPHA_TEST"}},
      {BLEND_ADDITIVE, {"enable BLEND", "blendfunc SRC_ALPHA ONE", "disable ALPHA_TEST"}},
      {BLEND_MULTIPLY, {"enable BLEND", "blendfunc DST_COLOR ZERO", "disable ALPHA_TEST"}},
      {BLEND_OPAQUE, {"disable BLEND", "disable ALPHA_TEST"}},
      {9, {"disable BLEND", "disable ALPHA_TEST"}},
      {BLEND_CUTOUT, {"disable BLEND", "enable ALPHA_TEST", "alphafunc GEQUAL 0.5"}},
  };
  TRef<TGLVell2DDriver> driver = GLVell2DDriver();
  for (const Case& c : cases) {
    GLRecorder().Start();
    driver->ApplyBlend(c.mode);
    EXPECT_EQ(GLRecorder().calls, c.calls) << c.mode;
    GLRecorder().Start();
    driver->ApplyBlend(c.mode);
    EXPECT_TRUE(GLRecorder().calls.empty()) << c.mode;
  }

  // Resetting the context state forgets the cached mode.
  driver->ResetContextState(TVell2DGraphics::CurrentDrawGraphics());
  GLRecorder().Start();
  // The loop ended on BLEND_CUTOUT, so without the reset this call would be a repeat and send
  // nothing.
  driver->ApplyBlend(BLEND_CUTOUT);
  EXPECT_EQ(GLRecorder().calls.size(), 3u);
}

TEST_F(DriverCalls, OvalVertexCounts) {
  struct Case {
    float w, h;
    int vertices;
  };
  // The counts fit the mean of the absolute sides, rounded down to a multiple of four and at least
  // 12: 600 by 400 gives 500, while 45 by 1 gives 23 and so 20.
  const Case cases[] = {{20, 20, 20},   {6, 6, 12},   {600, 400, 500}, {0, 0, 12},
                        {-20, -20, 20}, {30, 10, 20}, {45, 1, 20}};
  for (const Case& c : cases) {
    GLRecorder().Start();
    GLVell2DDriver()->RenderOval(0, 0, c.w, c.h, 100, 100);
    EXPECT_EQ(GLRecorder().primitiveVertices, std::vector<int>({c.vertices})) << c.w << "x" << c.h;
  }
  // A zero-sized oval sends the same vertex every time.
  GLRecorder().Start();
  GLVell2DDriver()->RenderOval(5, 5, 5, 5, 0, 0);
  for (const auto& v : GLRecorder().lastVertices) EXPECT_EQ(v, std::make_pair(5.0f, 5.0f));
  // Counter-clockwise on screen from the right-most point: the second vertex is above it.
  GLRecorder().Start();
  // The box from 0 to 20, moved by 100, has its centre at (110, 110) and a radius of 10. Twenty
  // vertices lie 18 degrees apart, so vertex 5 has turned 90 degrees and is the top point, (110,
  // 100), within rounding.
  GLVell2DDriver()->RenderOval(0, 0, 20, 20, 100, 100);
  ASSERT_EQ(GLRecorder().lastVertices.size(), 20u);
  EXPECT_EQ(GLRecorder().lastVertices[0], std::make_pair(120.0f, 110.0f));
  EXPECT_LT(GLRecorder().lastVertices[1].second, 110.0f);
  EXPECT_GT(GLRecorder().lastVertices[5].first, 109.99f);
  EXPECT_LT(GLRecorder().lastVertices[5].first, 110.01f);
  EXPECT_NEAR(GLRecorder().lastVertices[5].second, 100.0f, 1e-4);
}

TEST_F(DriverCalls, VertexRuleAndHalfPixelOffsets) {
  TRef<TGLVell2DDriver> driver = GLVell2DDriver();
  using V = std::vector<std::pair<float, float>>;
  GLRecorder().Start();
  driver->ApplyTransform(1, 0, 0, 1);
  driver->RenderRect(3, 4, 5, 6, 10, 20);
  EXPECT_EQ(GLRecorder().lastVertices, V({{13, 24}, {15, 24}, {15, 26}, {13, 26}}));
  GLRecorder().Start();
  // A quarter turn: x becomes 10 - 4 = 6 and y becomes 20 + 3 = 23. This matrix stays in force for
  // the line and the polygon below.
  driver->ApplyTransform(0, -1, 1, 0);
  driver->RenderRect(3, 4, 3, 4, 10, 20);
  EXPECT_EQ(GLRecorder().lastVertices[0], std::make_pair(6.0f, 23.0f));
  // Lines sit on pixel centres; points too, and ignore the matrix.
  GLRecorder().Start();
  // The half pixel is added after the matrix: (6, 23) becomes (6.5, 23.5). Added before it, the
  // turn would give x = 10 - 4.5 = 5.5.
  driver->RenderLine(3, 4, 3, 4, 10, 20);
  EXPECT_EQ(GLRecorder().lastVertices, V({{6.5f, 23.5f}, {6.5f, 23.5f}}));
  GLRecorder().Start();
  driver->RenderPoint(3, 4);
  EXPECT_EQ(GLRecorder().lastVertices, V({{3.5f, 4.5f}}));
  GLRecorder().Start();
  const float xy[] = {0, 0, 1, 0, 1, 1};
  // The 2 and 3 are added to each point before the matrix: (1, 1) becomes (3, 4), which turns into
  // x = 10 - 4 = 6 and y = 20 + 3 = 23.
  driver->RenderPolygon(xy, 2, 3, 10, 20);
  EXPECT_EQ(GLRecorder().lastVertices, V({{7, 22}, {7, 23}, {6, 23}}));
}

TEST_F(DriverCalls, AlphaAndColourBytes) {
  struct Case {
    float alpha;
    GLfloat expected;  // the alpha byte, as OpenGL reports it back
  };
  // Alpha is clamped to 0 to 1 and its byte is cut off, not rounded: 0.75 * 255 = 191.25 gives 191
  // and 0.5 * 255 = 127.5 gives 127. NaN counts as 0.
  const Case cases[] = {{1.5f, 255}, {-0.2f, 0}, {0.75f, 191}, {0.5f, 127}, {NAN, 0}, {1.0f, 255}};
  TRef<TGLVell2DDriver> driver = GLVell2DDriver();
  // Out-of-range channels clamp to 255 and 0. The colour is set once, before the loop, so the
  // checks inside also show that ApplyAlpha leaves it alone.
  driver->ApplyColor(300, -5, 128);
  for (const Case& c : cases) {
    driver->ApplyAlpha(c.alpha);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[3] * 255.0f, c.expected) << c.alpha;
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[1], 0.0f);
    EXPECT_FLOAT_EQ(colour[2] * 255.0f, 128.0f);
  }
  // A colour change keeps the alpha byte.
  driver->ApplyAlpha(0.75f);
  driver->ApplyColor(1, 2, 3);
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_FLOAT_EQ(colour[3] * 255.0f, 191.0f);

  // The clear colour clamps in the same way, 51 / 255 is 0.2, and its alpha is 1.
  driver->ApplyClearColor(-1, 256, 51);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
  EXPECT_EQ(std::vector<float>(colour, colour + 4), std::vector<float>({0, 1, 0.2f, 1}));
}

TEST_F(DriverCalls, ViewportScissorRectangleIsMeasuredFromTheBottom) {
  SetViewportRect(10, 20, 30, 40);
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  // OpenGL counts y from the bottom edge, so the box starts at the height minus the rectangle's
  // lower edge: 150 - (20 + 40) = 90.
  EXPECT_EQ(std::vector<GLint>(box, box + 4), std::vector<GLint>({10, kHeight - 60, 30, 40}));
  // One column short of the full window is enough to need the scissor test; only the exact window
  // size turns it off.
  SetViewportRect(0, 0, kWidth - 1, kHeight);
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  SetViewportRect(0, 0, kWidth, kHeight);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(DriverCalls, ResetContextStateSetsAPixelProjection) {
  GLVell2DDriver()->ResetContextState(TVell2DGraphics::CurrentDrawGraphics());
  GLdouble projection[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  // OpenGL keeps its matrices in single precision.
  EXPECT_FLOAT_EQ(static_cast<float>(projection[0]), 2.0f / kWidth);
  // The matrix is stored by columns: elements 0 and 5 scale, 12 and 13 shift. The negative y scale
  // puts row 0 at +1, the top, and row 150 at -1.
  EXPECT_FLOAT_EQ(static_cast<float>(projection[5]), -2.0f / kHeight);
  EXPECT_FLOAT_EQ(static_cast<float>(projection[12]), -1.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(projection[13]), 1.0f);
  GLint viewport[4], matrixMode = 0;
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4),
            std::vector<GLint>({0, 0, kWidth, kHeight}));
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  // Later matrix calls act on the current mode, so leaving it on the projection would let them
  // spoil the pixel mapping.
  EXPECT_EQ(matrixMode, GL_MODELVIEW);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

}  // namespace
