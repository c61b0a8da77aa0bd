/*
 * Translates an extension description into NUL-separated filter text and that text into name and
 * pattern pairs. A separate lookup finds the group that matches a path's extension.
 */
#include "system/file_filter.h"

#include <algorithm>

namespace {

TString ReplaceAll(const TString& text, char16_t from, const TString& to) {
  TString out;
  for (char16_t c : text) {
    if (c == from) {
      out += to;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<TString> Split(const TString& text, char16_t separator) {
  std::vector<TString> parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != TString::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

TString FileFilterText(const TString& extensions) {
  if (extensions.empty()) return TString();
  // Built from a count and a character, because a literal read as a C string would end at the NUL
  // and be empty.
  const TString nul(1, u'\0');
  TString text;
  if (extensions.find(u':') == TString::npos) {
    text = Str("Files") + nul + Str("*.") + extensions;
  } else {
    text = ReplaceAll(extensions, u':', nul + Str("*."));
  }
  // Group semicolons must become NULs before commas turn into ";*.", or the new pattern semicolons
  // would be split as well. "Images:png,jpg;Text:txt" ends as "Images" NUL "*.png;*.jpg" NUL
  // "Text" NUL "*.txt" NUL.
  text = ReplaceAll(text, u';', nul);
  text = ReplaceAll(text, u',', Str(";*."));
  return text + nul;
}

int32_t PreselectedFilter(const TString& extensions, const TString& path) {
  size_t dot = path.find(u'.');
  if (dot == TString::npos) return 0;
  TString wanted = Str(",") + LowerAscii(path.substr(dot + 1)) + Str(",");
  // Commas around each extension make only whole ones match. "Images:png,jpg;Text:txt" becomes
  // "images:,png,jpg,;text:,txt"; ",jpg," is found with no ";" before it, so the result is 1.
  TString groups = ReplaceAll(LowerAscii(extensions), u':', Str(":,"));
  groups = ReplaceAll(groups, u';', Str(",;"));
  size_t at = groups.find(wanted);
  if (at == TString::npos) return 0;
  if (groups.find(u';', at) == TString::npos) return 0;
  return 1 + static_cast<int32_t>(std::count(groups.begin(), groups.begin() + at, u';'));
}

std::vector<TFileFilter> FileFiltersFromText(const TString& filterText) {
  std::vector<TFileFilter> filters;
  if (filterText.empty()) return filters;
  std::vector<TString> entries = Split(filterText, u'\0');
  // The text ends with a NUL, which leaves an empty entry behind the last one.
  if (filterText.back() == u'\0') entries.pop_back();
  for (size_t i = 0; i + 1 < entries.size(); i += 2) {
    filters.push_back(TFileFilter{entries[i], Split(entries[i + 1], u';')});
  }
  return filters;
}
