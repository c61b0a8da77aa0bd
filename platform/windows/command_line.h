#pragma once

#include <string>
#include <vector>

// A Windows program receives one command line, which its C runtime (or CommandLineToArgvW)
// splits into arguments again. Joins arguments so that the split gives them back exactly:
// arguments with a space, tab or quote, and empty ones, go in quotes, with each quote and each
// backslash run before a quote escaped by a backslash.
std::wstring JoinCommandLine(const std::vector<std::wstring>& arguments);
