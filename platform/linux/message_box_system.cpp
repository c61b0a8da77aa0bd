#include "platform/message_box_system.h"

#include <string>
#include <vector>

#include "platform/latin1_text.h"
#include "platform/message_box.h"

int32_t ShowSystemMessageBox(SDL_Window* owner, const TString& text, const TString& caption,
                             uint32_t style) {
  struct TButton {
    int32_t answer;
    const char* label;
  };
  std::vector<TButton> buttons;
  switch (style & 0xF) {
    case MSGBOX_OK_CANCEL:
      buttons = {{MSGBOX_ANSWER_OK, "OK"}, {MSGBOX_ANSWER_CANCEL, "Cancel"}};
      break;
    case MSGBOX_YES_NO_CANCEL:
      buttons = {
          {MSGBOX_ANSWER_YES, "Yes"}, {MSGBOX_ANSWER_NO, "No"}, {MSGBOX_ANSWER_CANCEL, "Cancel"}};
      break;
    default:
      buttons = {{MSGBOX_ANSWER_OK, "OK"}};
      break;
  }
  int32_t closed = buttons.size() > 1 ? MSGBOX_ANSWER_CANCEL : MSGBOX_ANSWER_OK;
  std::vector<SDL_MessageBoxButtonData> data;
  for (const TButton& b : buttons) {
    Uint32 flags = 0;
    if (&b == &buttons.front()) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (b.answer == closed) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data.push_back(SDL_MessageBoxButtonData{flags, b.answer, b.label});
  }
  std::string title = Latin1ToUtf8(caption);
  std::string message = Latin1ToUtf8(text);
  SDL_MessageBoxData box{};
  uint32_t icon = style & 0xF0;
  box.flags = icon == MSGBOX_ICON_WARNING       ? SDL_MESSAGEBOX_WARNING
              : icon == MSGBOX_ICON_INFORMATION ? SDL_MESSAGEBOX_INFORMATION
                                                : 0;
  box.window = owner;
  box.title = title.c_str();
  box.message = message.c_str();
  box.numbuttons = static_cast<int>(data.size());
  box.buttons = data.data();
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return 0;
  return pressed < 0 ? closed : pressed;
}
