/*
 * Checks that a scope object saves the 2D draw state when made and puts it back when it ends, both
 * in the state that can be captured and in what the driver is told. A recording driver on a
 * headless window system stands in for a real one, so calls can be read from its log. The fixture
 * selects a context and gives it unusual values, then the tests change state inside a scope and
 * compare text descriptions taken before and after. Further tests cover nesting, fonts, several
 * contexts and having no context.
 */
#include "render2d/draw_state_scope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "core/exceptions.h"
#include "graphics/current_graphics.h"
#include "graphics/modules.h"
#include "platform/window_system.h"
#include "recording_driver.h"
#include "render2d/collision.h"
#include "render2d/draw_state.h"
#include "render2d/draw_text.h"
#include "render2d/image_functions.h"
#include "render2d/modules.h"
#include "render2d/vell2d_graphics.h"

namespace {

// Every field, so that a difference names the piece that was not put back.
std::string Describe(const TDrawState& s) {
  // The font is written as its address, so two fonts compare equal only if they are the same
  // object.
  std::ostringstream out;
  out << "color " << s.ColorRed << ' ' << s.ColorGreen << ' ' << s.ColorBlue << "\nalpha "
      << s.Alpha << "\nblend " << s.Blend << "\nclear " << s.ClearRed << ' ' << s.ClearGreen << ' '
      << s.ClearBlue << "\nline " << s.LineWidth << "\nrotation " << s.Rotation << "\nscale "
      << s.ScaleX << ' ' << s.ScaleY << "\nhandle " << s.HandleX << ' ' << s.HandleY << "\norigin "
      << s.OriginX << ' ' << s.OriginY << "\nviewport " << s.ViewportX << ' ' << s.ViewportY << ' '
      << s.ViewportWidth << ' ' << s.ViewportHeight << "\nfont " << s.Font.Get() << "\nmask "
      << s.MaskRed << ' ' << s.MaskGreen << ' ' << s.MaskBlue;
  return out.str();
}

class DrawStateScope : public ::testing::Test {
 protected:
  // The context must be selected before the setters run, because they act on the current one. The
  // log is emptied last so that the calls made here are not taken for those of a test.
  void SetUp() override {
    UseHeadlessWindowSystem();
    InitGraphicsModule();
    InitDraw2DModule();
    driver = MakeRef<RecordingDriver>();
    SetGraphicsDriverDefault(driver, GFX_BACKBUFFER);
    graphics = driver->CreateContext(640, 480, 0, 0, 0).As<TVell2DGraphics>();
    SelectGraphics(graphics);
    // A state that is not the default one, so that putting back defaults would not pass.
    SetDrawColor(10, 20, 30);
    SetDrawAlpha(0.75f);
    SetDrawBlend(BLEND_TRANSLUCENT);
    SetClearColor(1, 2, 3);
    SetDrawLineWidth(2.0f);
    SetDrawRotationScale(30.0f, 1.5f, 0.5f);
    SetDrawHandle(4.0f, 5.0f);
    SetDrawOrigin(6.0f, 7.0f);
    SetViewportRect(8, 9, 300, 200);
    SetImageMaskColor(40, 50, 60);
    driver->log.clear();
  }
  // Back to black by hand, so that 40, 50, 60 cannot carry over into later tests. This also runs
  // after the test that leaves no context current.
  void TearDown() override { SetImageMaskColor(0, 0, 0); }

  TRef<RecordingDriver> driver;
  TRef<TVell2DGraphics> graphics;
};

struct Change {
  const char* name;
  std::function<void()> apply;
};

// Each entry must set values that differ from those of SetUp, or the check that the change took
// will fail. A new piece of draw state needs an entry here and a line in Describe.
std::vector<Change> EveryChange() {
  // Static, so the lambda can use the font without capturing it and the font outlives the returned
  // list.
  static TRef<TImageFont> other = MakeRef<TImageFont>();
  return {
      {"colour", [] { SetDrawColor(200, 100, 50); }},
      {"alpha", [] { SetDrawAlpha(0.25f); }},
      {"blend", [] { SetDrawBlend(BLEND_ADDITIVE); }},
      {"clear colour", [] { SetClearColor(90, 80, 70); }},
      {"line width", [] { SetDrawLineWidth(9.0f); }},
      {"rotation", [] { SetDrawRotation(-45.0f); }},
      {"scale", [] { SetDrawScale(3.0f, 4.0f); }},
      {"rotation and scale", [] { SetDrawRotationScale(90.0f, 2.0f, 2.0f); }},
      {"handle", [] { SetDrawHandle(-1.0f, 11.0f); }},
      {"origin", [] { SetDrawOrigin(100.0f, -50.0f); }},
      {"viewport", [] { SetViewportRect(0, 0, 10, 10); }},
      {"font", [] { SetDrawFont(other); }},
      {"mask colour", [] { SetImageMaskColor(255, 0, 255); }},
  };
}

// The same description serves for the whole loop, since each scope must return to it. A piece that
// leaks would also upset the comparisons after it, so the first trace name reported is the one to
// look at.
TEST_F(DrawStateScope, EachPieceChangedInsideIsPutBackAfter) {
  const std::string before = Describe(CaptureDrawState());
  for (const Change& change : EveryChange()) {
    SCOPED_TRACE(change.name);
    {
      TDrawStateScope scope;
      change.apply();
      // The change took, or the test would show nothing.
      EXPECT_NE(Describe(CaptureDrawState()), before);
    }
    EXPECT_EQ(Describe(CaptureDrawState()), before);
  }
}

TEST_F(DrawStateScope, EverythingChangedAtOnceIsPutBackAndTheDriverToldAgain) {
  const TDrawState before = CaptureDrawState();
  {
    TDrawStateScope scope;
    EXPECT_EQ(Describe(scope.Saved), Describe(before));
    for (const Change& change : EveryChange()) change.apply();
    // Cleared as the last step inside the scope, so what the log holds afterwards comes from the
    // scope's end and not from the changes.
    driver->log.clear();
  }
  EXPECT_EQ(Describe(CaptureDrawState()), Describe(before));
  // The driver's copy follows too: what the next drawing call uses.
  const std::vector<std::string> told = {"color 10 20 30",   "alpha 0.75",  "blend 3",
                                         "clearcolor 1 2 3", "linewidth 2", "viewport 8 9 300 200"};
  // Each line is looked for anywhere in the log; the order of the calls and additional calls do
  // not matter.
  for (const std::string& line : told) {
    EXPECT_NE(std::find(driver->log.begin(), driver->log.end(), line), driver->log.end()) << line;
  }
  // Rotation and scale reach the matrix that drawing and collision use.
  EXPECT_FLOAT_EQ(graphics->MatrixXX, 1.5f * 0.8660254f);
  // The diagonal terms are scale times the cosine of 30 degrees: 1.5 * 0.866 = 1.299 for x and 0.5
  // * 0.866 = 0.433 for y.
  EXPECT_FLOAT_EQ(graphics->MatrixYY, 0.5f * 0.8660254f);
  float xx = 0, xy = 0, yx = 0, yy = 0;
  GetCollisionMatrix(xx, xy, yx, yy);
  EXPECT_FLOAT_EQ(xx, graphics->MatrixXX);
  EXPECT_FLOAT_EQ(yx, graphics->MatrixYX);
}

TEST_F(DrawStateScope, NestedScopesEachPutBackWhatTheyFound) {
  const std::string outer = Describe(CaptureDrawState());
  {
    TDrawStateScope first;
    SetDrawColor(1, 1, 1);
    SetDrawScale(2.0f, 2.0f);
    const std::string middle = Describe(CaptureDrawState());
    {
      TDrawStateScope second;
      SetDrawColor(2, 2, 2);
      SetDrawRotation(180.0f);
      SetViewportRect(1, 1, 1, 1);
    }
    // The inner scope returns to the state at its own start, colour 1 1 1 and scale 2, not to the
    // one the outer scope saved.
    EXPECT_EQ(Describe(CaptureDrawState()), middle);
    int32_t r = 0, g = 0, b = 0;
    GetDrawColor(r, g, b);
    EXPECT_EQ(r, 1);
  }
  EXPECT_EQ(Describe(CaptureDrawState()), outer);
}

// SetUp chooses no font, yet GetDrawFont gives one. The same object must come back after the
// scope, not merely an equal font.
TEST_F(DrawStateScope, ANullFontIsPutBackAsTheDefaultFont) {
  const TRef<TImageFont> font = GetDrawFont();
  ASSERT_FALSE(font == nullptr);
  {
    TDrawStateScope scope;
    SetDrawFont(MakeRef<TImageFont>());
  }
  EXPECT_TRUE(GetDrawFont() == font);
}

TEST_F(DrawStateScope, EachContextGetsBackItsOwnState) {
  const std::string first = Describe(CaptureDrawState());
  TRef<TVell2DGraphics> other = driver->CreateContext(320, 240, 0, 0, 0).As<TVell2DGraphics>();
  {
    TDrawStateScope scope;
    SetDrawColor(99, 99, 99);
    SelectGraphics(other);
    SetDrawColor(77, 77, 77);
    // The first context is selected again before the scope ends, so its saved state goes back
    // where it came from. The 77 set in the other context must survive.
    SelectGraphics(graphics);
  }
  EXPECT_EQ(Describe(CaptureDrawState()), first);
  EXPECT_EQ(other->ColorRed, 77);
}

TEST_F(DrawStateScope, WithoutAContextItRaisesWhenMadeAndDoesNothingWhenEnding) {
  {
    TDrawStateScope scope;
    SetDrawColor(5, 5, 5);
    TVell2DGraphics::ForgetCurrent();
  }  // nothing current: no error, nothing to put back into
  EXPECT_THROW(TDrawStateScope(), TRuntimeException);
  // The colour set inside stays because the scope had no current context to restore. The fixture's
  // own reference keeps the context readable after it was forgotten.
  EXPECT_EQ(graphics->ColorRed, 5);
}

// A copied or moved scope would put the same saved state back twice, the second time over any
// changes made in between, so this is ruled out at compile time.
static_assert(!std::is_copy_constructible_v<TDrawStateScope>);
static_assert(!std::is_copy_assignable_v<TDrawStateScope>);
static_assert(!std::is_move_constructible_v<TDrawStateScope>);

}  // namespace
