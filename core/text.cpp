#include "core/text.h"

TString StringFromBytes(std::string_view bytes) {
  TString out(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<unsigned char>(bytes[i]);
  return out;
}

std::string StringToBytes(std::u16string_view text) {
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(text[i] & 0xff);
  return out;
}

TString StringFromInt(int64_t value) {
  return Str(std::to_string(value));
}

TString LowerAscii(std::u16string_view text) {
  TString out(text);
  for (auto& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return out;
}

TString CutForMessage(std::u16string_view text) {
  if (text.size() <= kMessageQuoteLimit) return TString(text);
  return TString(text.substr(0, kMessageQuoteLimit)) + Str("... (") +
         StringFromInt(static_cast<int64_t>(text.size())) + Str(" characters)");
}
