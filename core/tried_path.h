#pragma once

#include <string>

#include "core/text.h"

// Where a file name led, for a message about a file that did not load. The engine works in the
// program's folder, which is often not the folder the player's shell was in, so a relative name
// is spelled out: "<absolute path>, relative to the working folder <folder>". Empty for names that
// say where they are themselves: absolute paths, "protocol::path" URLs and the empty name.
std::string DescribeTriedPath(const TString& name);
