#include "platform/url_opener.h"

#include <emscripten.h>

#include <string>

#include "platform/latin1_text.h"

namespace {

// A new tab, which the page keeps no hold on. Browsers refuse it (null) outside a click or key
// press unless the player allowed the page's pop-ups.
EM_JS(int, OpenBrowserTab, (const char* url), {
  if (typeof window == 'undefined' || typeof window.open != 'function') return 0;
  const tab = window.open(UTF8ToString(url), '_blank');
  if (!tab) return 0;
  tab.opener = null;
  return 1;
});

}  // namespace

bool OpenUrlWithDesktop(const TString& url) {
  // The URL reaches the browser as a C string: text after a 0 character is not part of it.
  std::string text = Latin1ToUtf8(url.substr(0, url.find(u'\0')));
  if (text.empty()) return false;
  return OpenBrowserTab(text.c_str()) != 0;
}
