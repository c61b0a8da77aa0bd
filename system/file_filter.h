#pragma once

#include <cstdint>
#include <vector>

#include "core/text.h"
#include "platform/file_dialog.h"

// The file type list of the file requester, built from an extension description: groups
// separated by ";", each a name, ":" and comma-separated extensions ("Image Files:png,jpg;Text
// Files:txt"), or, when the description has no ":", one plain list of extensions ("txt,log").

// The list as one text of NUL-separated name and pattern entries, ended by a NUL:
// "Files" NUL "*.txt;*.log" NUL. Empty for an empty description.
TString FileFilterText(const TString& extensions);

// The group the requester starts with for an initial path, counted from 1; 0 for none. The text
// after the path's first "." is looked up as an extension in the lower-cased description; only
// a group followed by another group can be found.
int32_t PreselectedFilter(const TString& extensions, const TString& path);

// The name and patterns pairs of a filter text; a name without patterns after it is left out.
std::vector<TFileFilter> FileFiltersFromText(const TString& filterText);
