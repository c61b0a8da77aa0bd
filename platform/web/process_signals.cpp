#include "platform/process_signals.h"

// A page gets no signals: closing its tab ends it without a word to the program, and a fault
// in the program is the runtime's abort, which the page reports.
void InstallSignalHandlers() {}
