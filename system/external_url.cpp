/*
 * Picks the URL form for a text from its first five characters, then from what exists on disk.
 */
#include "system/external_url.h"

#include "core/file_system.h"

TString ExternalUrlFor(const TString& url) {
  TString scheme = LowerAscii(url.substr(0, 5));
  if (scheme == u"http:" || scheme == u"file:") return url;
  size_t hash = url.find(u'#');
  TString anchor = hash == TString::npos ? TString() : url.substr(hash);
  // Without a "#", hash is npos and the whole text is taken.
  TString rest = url.substr(0, hash);
  TString absolute = AbsolutePath(rest);
  if (PathKind(absolute) != PATH_NONE) return Str("file:") + absolute + anchor;
  return Str("http:") + rest + anchor;
}
