/*
 * Checks the date and time texts for fixed moments in a chosen time zone, and the current ones
 * against the clock. The zone is process-wide state, so each fixed case holds a ScopedTimeZone for
 * its duration.
 */
#include "system/date_text.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <regex>
#include <string>

#include "tests/core/system_calls.h"

namespace {

// Sets the time zone for one test, and puts the one before back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // Copied before Set, which may invalidate getenv's pointer; an empty optional means TZ was not
    // set at all.
    if (const char* old = getenv("TZ")) old_ = old;
    Set(zone);
  }
  ~ScopedTimeZone() {
    if (old_)
      Set(old_->c_str());
    else
      UnsetEnv("TZ");
    tzset();
  }
  void Set(const char* zone) {
    SetEnv("TZ", zone);
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(DateText, DayMonthYearAndHoursMinutesSeconds) {
  ScopedTimeZone zone("UTC");
  EXPECT_EQ(DateTextAt(1797149109), Str("13 Dec 2026"));
  EXPECT_EQ(TimeTextAt(1797149109), Str("08:05:09"));
  EXPECT_EQ(DateTextAt(0), Str("01 Jan 1970"));
  EXPECT_EQ(TimeTextAt(0), Str("00:00:00"));
  zone.Set("UTC-2");  // two hours east of Greenwich
  // 08:05:09 plus 16 hours is 00:05:09 UTC on the 14th, and the zone adds two more.
  EXPECT_EQ(DateTextAt(1797149109 + 16 * 3600), Str("14 Dec 2026"));
  EXPECT_EQ(TimeTextAt(1797149109 + 16 * 3600), Str("02:05:09"));
}

TEST(DateText, CurrentTextsAreNow) {
  // The second may turn between the calls, so a text may match either reading.
  std::time_t before = std::time(nullptr);
  TString date = CurrentDateText();
  TString time = CurrentTimeText();
  std::time_t after = std::time(nullptr);
  EXPECT_TRUE(date == DateTextAt(before) || date == DateTextAt(after)) << StringToBytes(date);
  EXPECT_TRUE(time == TimeTextAt(before) || time == TimeTextAt(after)) << StringToBytes(time);
  EXPECT_TRUE(
      std::regex_match(StringToBytes(date), std::regex("[0-3][0-9] [A-Z][a-z]{2} [0-9]{4}")));
  EXPECT_TRUE(
      std::regex_match(StringToBytes(time), std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]")));
}

}  // namespace
