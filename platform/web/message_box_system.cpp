#include "platform/message_box_system.h"

#include <emscripten.h>

#include <string>

#include "platform/latin1_text.h"
#include "platform/message_box.h"

namespace {

// The browser's own boxes: alert has one button and confirm two, OK and Cancel. Both stop the
// page until the player answers. -1 where the page has neither (a worker, node).
EM_JS(int, ShowBrowserBox, (const char* text, int withCancel), {
  if (typeof window == 'undefined' || typeof window.alert != 'function') return -1;
  const message = UTF8ToString(text);
  if (!withCancel) {
    window.alert(message);
    return 1;
  }
  return window.confirm(message) ? 1 : 0;
});

}  // namespace

// Yes, No and Cancel fit neither box, so such a question answers Cancel without being shown, as
// a player who closed it would.
int32_t ShowSystemMessageBox(SDL_Window*, const TString& text, const TString& caption,
                             uint32_t style) {
  const uint32_t buttons = style & 0xF;
  if (buttons == MSGBOX_YES_NO_CANCEL) return MSGBOX_ANSWER_CANCEL;
  const bool withCancel = buttons == MSGBOX_OK_CANCEL;
  std::string message = Latin1ToUtf8(caption);
  if (!message.empty()) message += "\n\n";
  message += Latin1ToUtf8(text);
  const int answer = ShowBrowserBox(message.c_str(), withCancel ? 1 : 0);
  if (answer < 0) return 0;
  return answer == 1 ? MSGBOX_ANSWER_OK : MSGBOX_ANSWER_CANCEL;
}
