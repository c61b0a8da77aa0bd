/*
 * Formats a moment as local date or time text through one strftime helper; the Current functions
 * pass it the present time.
 */
#include "system/date_text.h"

#include <ctime>

#include "system/local_time.h"

namespace {

TString LocalTimeText(int64_t seconds, const char* format) {
  std::time_t moment = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!LocalTime(moment, local)) return TString();
  char buffer[256];
  size_t length = std::strftime(buffer, sizeof buffer, format, &local);
  // The length is 0 when the result does not fit the buffer, which gives an empty text.
  return StringFromBytes(std::string_view(buffer, length));
}

}  // namespace

TString CurrentDateText() {
  return DateTextAt(std::time(nullptr));
}

TString CurrentTimeText() {
  return TimeTextAt(std::time(nullptr));
}

TString DateTextAt(int64_t seconds) {
  return LocalTimeText(seconds, "%d %b %Y");
}

TString TimeTextAt(int64_t seconds) {
  return LocalTimeText(seconds, "%H:%M:%S");
}
