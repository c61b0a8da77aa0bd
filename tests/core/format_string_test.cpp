/*
 * Checks FormatString from the caller's side: a table of finished calls compared with the text
 * expected of them, then a table of bad patterns whose errors are searched for set pieces of text.
 * The good calls run while their table is being built, so an exception there ends the test before
 * a row is compared. The bad ones run inside the loop, each in its own try block, so a failing row
 * leaves the rest to run. A last test covers formats that the argument, or the lack of one, cannot
 * meet.
 */
#include "core/format_string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/exceptions.h"

namespace {

// Unscoped, so kSeven can be passed by its bare name; it has to print as its number, 7.
enum : int32_t { kSeven = 7 };

TEST(FormatString, FillsFieldsFromEachKindOfArgument) {
  const TString name = u"Zo\u00eb \u4e16";  // kept whole, 16 bits per character
  const std::string bytes = "bytes";
  struct Case {
    TString actual;
    const char16_t* expected;
  };
  // Doubled braces stand for one brace, so "{{{}}}" with 5 is an escaped "{", a field and an
  // escaped "}", giving "{5}". Arguments left over are accepted.
  const Case cases[] = {
      {FormatString("Score {}  Best {}", 120, 4500), u"Score 120  Best 4500"},
      {FormatString("{}", int64_t{-9000000000}), u"-9000000000"},
      {FormatString("{}", std::numeric_limits<uint64_t>::max()), u"18446744073709551615"},
      {FormatString("{}", 0.1f), u"0.1"},  // shortest for float, as StringFromFloat
      {FormatString("{}", 0.1), u"0.1"},
      {FormatString("{:.2f}", 2.456f), u"2.46"},
      {FormatString("{:05}", 42), u"00042"},
      {FormatString("{:>6}|{:<4}|{:^5}", 1, 2, 3), u"     1|2   |  3  "},
      {FormatString("{:x} {:X} {:b}", 255, 255, 5), u"ff FF 101"},
      {FormatString("Hi {}!", name), u"Hi Zo\u00eb \u4e16!"},
      {FormatString(u"\u00bb{}\u00ab", Str("x")), u"\u00bbx\u00ab"},
      {FormatString("{} {}", "c string", bytes), u"c string bytes"},
      {FormatString("{}", std::u16string_view(u"view")), u"view"},
      {FormatString("{}{}", 'a', u'\u00e9'), u"a\u00e9"},
      {FormatString("{}", true), u"1"},
      {FormatString("{}", kSeven), u"7"},
      {FormatString("{1} before {0}", "b", "a"), u"a before b"},
      {FormatString("{0}{0}", 3), u"33"},
      {FormatString("{{}} {{{}}}", 5), u"{} {5}"},
      {FormatString("no fields"), u"no fields"},
      {FormatString("{} unused after", 1, 2, 3), u"1 unused after"},
      {FormatString("{:*>6}", u"Zo\u00eb"), u"***Zo\u00eb"},
      {FormatString(""), u""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].actual, cases[i].expected);
  }
}

TEST(FormatString, BadPatternsThrowTheRuntimeErrorQuotingThePattern) {
  struct Case {
    const char* pattern;
    const char* says;
  };
  // Fields are numbered from 0, so with one argument "{3}" is out of range. "{{}" is an escaped
  // "{" followed by a lone "}", hence the message about the closing brace.
  const Case cases[] = {
      {"Score {", "a '{' without its '}'"},
      {"Score }", "a '}' without its '{'"},
      {"Score {{}", "a '}' without its '{'"},
      {"{} {}", "past the last argument (1 argument given)"},
      {"{3}", "past the last argument (1 argument given)"},
      {"{99999999999999999999999}", "past the last argument"},
      {"{0} {}", "numbered fields mixed"},
      {"{x}", "neither"},
      {"{ }", "neither"},
      {"{:{}}", "a '{' without its '}'"},
      {"{:.2q}", "field 1:"},  // a type the number does not take
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    try {
      FormatString(c.pattern, 1);
      // ADD_FAILURE, unlike FAIL, does not return, so the patterns after this one are still tried.
      ADD_FAILURE() << "no error";
    } catch (const TRuntimeException& e) {
      const std::string text = StringToBytes(e.ToString());
      EXPECT_NE(text.find("FormatString: "), std::string::npos) << text;
      EXPECT_NE(text.find(c.says), std::string::npos) << text;
      EXPECT_NE(text.find(std::string("\"") + c.pattern + "\""), std::string::npos) << text;
    }
  }
}

TEST(FormatString, AFormatTheTextDoesNotTakeIsAnErrorToo) {
  EXPECT_THROW(FormatString("{:d}", "text"), TRuntimeException);
  EXPECT_THROW(FormatString("{:.2f}", 3), TRuntimeException);
  EXPECT_THROW(FormatString("{}"), TRuntimeException);
}

}  // namespace
