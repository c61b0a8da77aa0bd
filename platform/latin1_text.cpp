/*
 * Writes characters below 0x80 as one byte and the rest as two: 0xE9 becomes 0xC3 0xA9.
 */
#include "platform/latin1_text.h"

std::string Latin1ToUtf8(const TString& text) {
  std::string out;
  for (char16_t c : text) {
    unsigned byte = c & 0xFF;
    if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}
