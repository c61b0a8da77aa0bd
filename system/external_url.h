#pragma once

#include "core/text.h"

// What OpenUrlExternally hands to the desktop. A text that begins with "http:" or "file:"
// (letter case aside) is taken as it is. Any other text, less an anchor from its first "#",
// names a path: when a file or folder exists there the result is "file:" and its absolute path,
// else "http:" and the text; the anchor is put back at the end.
TString ExternalUrlFor(const TString& url);
