/*
 * Lowers the calling thread's timer slack to 1 nanosecond and later restores it; both calls belong
 * on the same thread.
 */
#include <sys/prctl.h>

#include "platform/clock.h"

namespace {

int& SavedSlack() {
  static int slack = -1;
  return slack;
}

}  // namespace

void RequestFinestTimerSlack() {
  int current = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
  if (current < 0) return;
  // A repeated request keeps the first value instead of the 1 set since.
  if (SavedSlack() < 0) SavedSlack() = current;
  prctl(PR_SET_TIMERSLACK, 1, 0, 0, 0);
}

void ReleaseFinestTimerSlack() {
  if (SavedSlack() < 0) return;
  prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(SavedSlack()), 0, 0, 0);
  SavedSlack() = -1;
}
