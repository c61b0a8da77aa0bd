#pragma once

#include <cstddef>

// What the signal handlers of process_signals.h write, formatted without any call that a signal
// handler may not make.

constexpr char kSignalErrorText[] = "Received Signal\n";
constexpr size_t kSignalLineSize = 24;

// "signal!:N\n" into line; returns its length.
size_t FormatSignalLine(int signal, char (&line)[kSignalLineSize]);
