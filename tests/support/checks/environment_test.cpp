/*
 * Sets, replaces and removes one variable through the support functions and reads it back with
 * getenv after each change, so an overwrite that is silently ignored fails here too.
 */
#include "tests/support/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(Environment, SetAndUnsetAreSeenByGetenv) {
  SetEnvironment("SUPPORT_CHECK_VARIABLE", "first");
  ASSERT_NE(std::getenv("SUPPORT_CHECK_VARIABLE"), nullptr);
  EXPECT_EQ(std::string(std::getenv("SUPPORT_CHECK_VARIABLE")), "first");
  SetEnvironment("SUPPORT_CHECK_VARIABLE", "second");
  EXPECT_EQ(std::string(std::getenv("SUPPORT_CHECK_VARIABLE")), "second");
  UnsetEnvironment("SUPPORT_CHECK_VARIABLE");
  EXPECT_EQ(std::getenv("SUPPORT_CHECK_VARIABLE"), nullptr);
}
