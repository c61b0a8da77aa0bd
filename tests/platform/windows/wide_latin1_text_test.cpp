/*
 * Checks the conversion between Latin-1 text and Windows wide strings, in which each character
 * keeps its code.
 */
#include "platform/windows/wide_latin1_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WideCase {
  TString latin1;
  std::wstring wide;
};

TEST(WideLatin1Text, EachCharacterIsTheUnitOfItsCode) {
  const WideCase cases[] = {
      {TString(), std::wstring()},
      {Str("Save game?"), L"Save game?"},
      // Latin-1 above 127: the same codes, not the bytes of a code page or of UTF-8.
      {TString(u"Caf\u00e9 \u00a3\u00ff\u0080"), std::wstring(L"Caf\u00e9 \u00a3\u00ff\u0080")},
  };
  for (const WideCase& c : cases) {
    EXPECT_EQ(Latin1ToWide(c.latin1), c.wide);
    EXPECT_EQ(WideToLatin1(c.wide.c_str()), c.latin1);
  }
}

TEST(WideLatin1Text, ResultsEndAtTheFirstZeroAndMarkWhatLatin1CannotHold) {
  // The 0 in the middle ends the result, so the c after it is left out.
  const wchar_t withZero[] = {L'a', L'b', 0, L'c', 0};
  EXPECT_EQ(WideToLatin1(withZero), Str("ab"));
  // 0100 is the first code past Latin-1 and becomes a question mark; 00FF is the last that fits.
  EXPECT_EQ(WideToLatin1(L"x\u0100y\u20acz\u00ff"), TString(u"x?y?z\u00ff"));
}

}  // namespace
