/*
 * Checks the exact text of warnings on standard error, the cutting of long names and the switch
 * that silences them. WarningOf captures what a single call writes, so each expectation sees only
 * its own output.
 */
#include "core/warning.h"

#include <gtest/gtest.h>

#include <string>

#include "core/file_system.h"

namespace {

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
std::string WarningOf(void (*write)()) {
  testing::internal::CaptureStderr();
  write();
  return testing::internal::GetCapturedStderr();
}

TEST(Warning, OneLineWithTheFileAndTheReason) {
  const std::string folder = StringToBytes(WorkingDirectory());
  EXPECT_EQ(WarningOf([] { WarnLoadFailed("image", Str("gfx/ship.png"), "no such file"); }),
            "warning: cannot load image \"gfx/ship.png\" (" + folder +
                "/gfx/ship.png, relative to the working folder " + folder + "): no such file\n");
  EXPECT_EQ(WarningOf([] { WarnLoadFailed("image", Str("/games/gfx/ship.png"), "no such file"); }),
            "warning: cannot load image \"/games/gfx/ship.png\": no such file\n");
  EXPECT_EQ(WarningOf([] { WriteWarning(Str("no sound output")); }), "warning: no sound output\n");
}

TEST(Warning, LongNamesAreCut) {
  std::string out =
      WarningOf([] { WarnLoadFailed("sound", TString(100000, u'x'), "not an Ogg file"); });
  // The name alone is 100000 characters, so the limit holds only if it is cut; the dots mark the
  // cut and the reason after it survives whole.
  EXPECT_LT(out.size(), 400u);
  EXPECT_NE(out.find("xxx...\": not an Ogg file\n"), std::string::npos) << out;
}

TEST(Warning, SilencedWhenTurnedOff) {
  SetWarningsEnabled(0);
  EXPECT_EQ(WarningsEnabled(), 0);
  std::string out = WarningOf([] { WarnLoadFailed("font", Str("a.ttf"), "no such file"); });
  // Turned back on at once, since the setting outlasts this test.
  SetWarningsEnabled(1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(WarningsEnabled(), 1);
  EXPECT_NE(WarningOf([] { WriteWarning(std::string_view("back")); }), "");
}

}  // namespace
