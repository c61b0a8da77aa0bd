#include "platform/url_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window_system.h"
#include "tests/support/stand_in_program.h"

namespace {

TEST(UrlOpener, HandsTheUrlOverAsItsOnlyArgument) {
  TStandInProgram opener("", 0);
  UseUrlOpenerProgram(opener.Path());
  EXPECT_TRUE(OpenUrlWithDesktop(Str("http:some where/page?a=1&b=2#top")));
  // The opener may still be starting when the call returns, so its arguments are read only after
  // its run is seen.
  ASSERT_TRUE(opener.WaitForRun(5000));
  EXPECT_EQ(opener.Arguments(), std::vector<std::string>{"http:some where/page?a=1&b=2#top"});
}

TEST(UrlOpener, TextThatWouldBeAnOptionNeverReachesTheOpener) {
  TStandInProgram opener("", 0);
  UseUrlOpenerProgram(opener.Path());
  EXPECT_FALSE(OpenUrlWithDesktop(Str("--help")));
  EXPECT_FALSE(OpenUrlWithDesktop(Str("")));
  // Text after a 0 character is not part of the URL the opener sees.
  EXPECT_FALSE(OpenUrlWithDesktop(TString(1, u'\0') + Str("http:x")));
  // Leaves a wrongly started opener time to show itself.
  EXPECT_FALSE(opener.WaitForRun(300));
}

TEST(UrlOpener, HeadlessWindowSystemHasNoOpenerUnlessOneIsSet) {
  UseHeadlessWindowSystem();
  ForgetUrlOpenerProgram();
  EXPECT_EQ(CurrentUrlOpenerProgram(), "");
  EXPECT_FALSE(OpenUrlWithDesktop(Str("http://example.invalid/")));
  UseUrlOpenerProgram("/usr/bin/true");
  EXPECT_EQ(CurrentUrlOpenerProgram(), "/usr/bin/true");
  // An empty path means no opener.
  UseUrlOpenerProgram("");
  EXPECT_FALSE(OpenUrlWithDesktop(Str("http://example.invalid/")));
}

}  // namespace
