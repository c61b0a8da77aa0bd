#pragma once

#include <string>

#include "core/text.h"

// The normalised path as the operating system's bytes; false when a 0 character would cut the
// name short and so name some other file.
bool SystemPath(const TString& path, std::string& out);
