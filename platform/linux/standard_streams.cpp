#include "platform/standard_streams.h"

void ConnectStandardStreams() {}

bool StandardErrorLeadsSomewhere() {
  return true;
}

void ShowUnseenUncaughtError(const TString&) {}
