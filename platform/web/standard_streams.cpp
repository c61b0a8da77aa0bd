#include "platform/standard_streams.h"

// Standard output and error go to the browser's console, which is always there; the page also
// shows an uncaught error's text in its status line when the program ends.
void ConnectStandardStreams() {}

bool StandardErrorLeadsSomewhere() {
  return true;
}

void ShowUnseenUncaughtError(const TString&) {}
