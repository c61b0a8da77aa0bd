#include <gtest/gtest.h>

#include <cstdlib>

// The main of a GoogleTest program built as a page, for headless Chromium
// (tools/web/page_tests.py). Only the shader 2D driver's cases run unless a filter is given: the
// OpenGL 1.1 driver cannot draw in a browser. The page ends with exit(), whose code the page
// reports as window.quorvexExitCode: main's own return would reach nobody once it has slept
// (platform/return_from_main.h).
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(filter) == "*") testing::GTEST_FLAG(filter) = "*/Shader";
  std::exit(RUN_ALL_TESTS());
}
