#include <gtest/gtest.h>

#include <cstdlib>

// The main of a GoogleTest program built as a page, for headless Chromium
// (tools/web/page_tests.py). The OpenGL 1.1 driver's cases skip there, saying why
// (tests/render2d/gl/gl_fixture.h). The page ends with exit(), whose code the page reports as
// window.quorvexExitCode: main's own return would reach nobody once it has slept
// (platform/return_from_main.h).
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::exit(RUN_ALL_TESTS());
}
