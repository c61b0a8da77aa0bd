#include "tests/examples/example_run.h"

// A pad cannot be attached to another process, so this checks the program without one: every
// slot empty, and the keyboard standing in for the first pad.
TEST(GamepadExample, WithoutAPadDrawsEmptySlotsAndTheKeyboardMovesTheControls) {
  ExampleRun run("gamepad");
  ASSERT_TRUE(run.Ready());
  const Rgb dot{255, 220, 0}, idle{70, 70, 70}, lit{0, 220, 0}, trigger{255, 140, 0};
  // Button boxes 30 pixels wide from x = 40, every 38 pixels: A is the first, Start the seventh.
  const int buttonA = 55, buttonStart = 40 + 6 * 38 + 15, buttons = 335;

  TRef<TPixmap> still = run.Screenshot();
  ASSERT_TRUE(still != nullptr);
  EXPECT_PIXEL(still, 160, 200, dot.r, dot.g, dot.b);
  EXPECT_PIXEL(still, 360, 200, dot.r, dot.g, dot.b);
  EXPECT_PIXEL(still, 505, 150, idle.r, idle.g, idle.b);
  EXPECT_PIXEL(still, 555, 150, idle.r, idle.g, idle.b);
  EXPECT_EQ(CountNear(still, 40, 320, 610, 350, lit, 10), 0);
  EXPECT_EQ(CountNear(still, 80, 410, 272, 428, idle, 10), 8 * 18 * 18);

  // The arrows push the left stick to the bottom right, as far as a stick goes, Space holds A, Z
  // pulls the left trigger.
  ASSERT_TRUE(run.Do({"keydown", "Right", "keydown", "Down", "keydown", "space", "keydown", "z"}));
  TRef<TPixmap> held = run.ScreenshotWhen([&](const TRef<TPixmap>& shot) {
    return ShowsPixels(shot, {{195, 235, dot}, {buttonA, buttons, lit}, {505, 145, trigger}});
  });
  ASSERT_TRUE(run.Do({"keyup", "Right", "keyup", "Down", "keyup", "space", "keyup", "z"}));
  ASSERT_TRUE(held != nullptr);
  EXPECT_PIXEL(held, 195, 235, dot.r, dot.g, dot.b);
  EXPECT_PIXEL(held, 160, 200, idle.r, idle.g, idle.b);
  EXPECT_PIXEL(held, 360, 200, dot.r, dot.g, dot.b);
  EXPECT_PIXEL(held, buttonA, buttons, lit.r, lit.g, lit.b);
  EXPECT_PIXEL(held, buttonStart, buttons, idle.r, idle.g, idle.b);
  EXPECT_EQ(CountNear(held, 40, 320, 610, 350, lit, 10), 30 * 30);
  EXPECT_PIXEL(held, 505, 145, trigger.r, trigger.g, trigger.b);
  EXPECT_PIXEL(held, 555, 150, idle.r, idle.g, idle.b);

  // Let go, everything returns.
  TRef<TPixmap> released = run.ScreenshotWhen([&](const TRef<TPixmap>& shot) {
    return ShowsPixels(shot, {{160, 200, dot}, {buttonA, buttons, idle}, {505, 150, idle}});
  });
  ASSERT_TRUE(released != nullptr);
  EXPECT_PIXEL(released, 160, 200, dot.r, dot.g, dot.b);
  EXPECT_PIXEL(released, buttonA, buttons, idle.r, idle.g, idle.b);
  EXPECT_PIXEL(released, 505, 150, idle.r, idle.g, idle.b);

  ChildResult result = run.PressEscape();
  EXPECT_EQ(result.exitCode, 0) << result.err;
}
