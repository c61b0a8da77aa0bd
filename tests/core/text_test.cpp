/*
 * Runs the conversions between text and numbers over tables of inputs with their exact answers.
 * The parsers report a text they cannot read only through the caller's fallback, so the tables use
 * fallbacks that no readable row yields. The table loops put each row in a trace, so a failure
 * names its input while the later rows still run. A round trip then joins the two directions: the
 * default text of a float must parse back to that same float.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct IntCase {
  const char16_t* text;
  int32_t expected;  // kFallback where the text is not a whole number
};
// Must stay a value that no readable row yields. With 0, a refusal of "0" would pass for a correct
// parse.
constexpr int32_t kFallback = -777;

TEST(StringToInt, ReadsWholeNumbersAndAnswersTheFallbackForAnythingElse) {
  // The twenty nines overflow 64 bits as well as 32, so a parser that gathers digits in a wider
  // integer and checks the range only at the end fails that row.
  const IntCase cases[] = {
      {u"0", 0},
      {u"42", 42},
      {u"-42", -42},
      {u"+42", 42},
      {u"007", 7},
      {u"  12", 12},
      {u"12  ", 12},
      {u"\t 12\r\n", 12},  // a saved score with its line end
      {u"2147483647", 2147483647},
      {u"-2147483648", std::numeric_limits<int32_t>::min()},
      {u"", kFallback},
      {u"   ", kFallback},
      {u"-", kFallback},
      {u"+", kFallback},
      {u"abc", kFallback},
      {u"12abc", kFallback},  // trailing junk
      {u"12 3", kFallback},
      {u"1.5", kFallback},
      {u"1e3", kFallback},
      {u"0x10", kFallback},
      {u"--1", kFallback},
      {u"+-1", kFallback},
      {u"- 1", kFallback},
      {u"2147483648", kFallback},   // one past the largest
      {u"-2147483649", kFallback},  // one past the smallest
      {u"99999999999999999999", kFallback},
      {u"\u0661\u0662", kFallback},  // digits of another script
      {u"\u0131", kFallback},        // low 8 bits are '1'
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(StringToBytes(c.text));
    EXPECT_EQ(StringToInt(c.text, kFallback), c.expected);
  }
}

TEST(StringToInt, TheFallbackIsTheCallersOwn) {
  // 0 is a legal fallback, though the caller then cannot tell junk from a real "0".
  EXPECT_EQ(StringToInt(u"junk", 0), 0);
  EXPECT_EQ(StringToInt(u"junk", 123), 123);
  // A readable text must win over the fallback: "5" gives 5, not 123.
  EXPECT_EQ(StringToInt(u"5", 123), 5);
}

struct FloatCase {
  const char16_t* text;
  float expected;  // NaN checked apart; kFloatFallback where the text is not a number
};
// A float holds -99.5 exactly, and no row reads as it.
constexpr float kFloatFallback = -99.5f;

TEST(StringToFloat, ReadsDecimalAndExponentFormsAndAnswersTheFallbackForAnythingElse) {
  const FloatCase cases[] = {
      {u"0", 0.0f},
      {u"2.5", 2.5f},
      {u"-2.5", -2.5f},
      {u"+2.5", 2.5f},
      {u".5", 0.5f},
      {u"5.", 5.0f},
      {u"1e3", 1000.0f},
      {u"-1.5E-2", -0.015f},
      {u"  0.1 \n", 0.1f},
      {u"inf", std::numeric_limits<float>::infinity()},
      {u"-inf", -std::numeric_limits<float>::infinity()},
      {u"3.4028235e38", std::numeric_limits<float>::max()},
      {u"", kFloatFallback},
      {u"  ", kFloatFallback},
      {u".", kFloatFallback},
      {u"abc", kFloatFallback},
      {u"1.5x", kFloatFallback},
      {u"1.5 2", kFloatFallback},
      {u"1e", kFloatFallback},
      {u"+-1", kFloatFallback},
      {u"1e39", kFloatFallback},  // beyond float
      {u"0x1p3", kFloatFallback},
      {u"\u0131.5", kFloatFallback},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(StringToBytes(c.text));
    // Compares floats exactly, with no tolerance, so "0.1" must give the very float that 0.1f is.
    // Infinity equals itself, so those rows need no special case.
    EXPECT_EQ(StringToFloat(c.text, kFloatFallback), c.expected);
  }
  // NaN is unequal even to itself, so a row in the table would fail on the right answer.
  EXPECT_TRUE(std::isnan(StringToFloat(u"nan", kFloatFallback)));
}

struct FromFloatCase {
  float value;
  // -1 asks for the shortest text; 0 or more is the number of decimals.
  int32_t digits;
  const char16_t* expected;
};

// 12.25 is exact in binary and so a true tie: one decimal gives the even 12.2. Likewise 1.5 gives
// 2, and -0.5 gives -0 with its sign kept.
TEST(StringFromFloat, ShortestByDefaultFixedDecimalsWhenAsked) {
  const FromFloatCase cases[] = {
      {0.0f, -1, u"0"},
      {3.0f, -1, u"3"},
      {0.1f, -1, u"0.1"},
      {-2.5f, -1, u"-2.5"},
      {1.0f / 3.0f, -1, u"0.33333334"},
      {1e20f, -1, u"1e+20"},
      {123456.0f, -1, u"123456"},
      {2.456f, 2, u"2.46"},
      {2.0f, 2, u"2.00"},
      {-0.5f, 0, u"-0"},  // round half to even, as printf does
      {1.5f, 0, u"2"},
      {12.25f, 1, u"12.2"},
      {std::numeric_limits<float>::infinity(), -1, u"inf"},
      {-std::numeric_limits<float>::infinity(), 2, u"-inf"},
  };
  for (const FromFloatCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " digits " + std::to_string(c.digits));
    EXPECT_EQ(StringFromFloat(c.value, c.digits), c.expected);
  }
}

TEST(StringFromFloat, DefaultTextReadsBackAsTheSameFloat) {
  // The values include both ends of the float range. 16777217 is 2^24 + 1, which a float cannot
  // hold, so that literal is already 16777216.
  const float values[] = {0.1f,
                          1.0f / 3.0f,
                          -7.25e-3f,
                          16777217.0f,
                          3.14159265f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          -1e-30f};
  for (const float v : values) {
    const TString text = StringFromFloat(v);
    SCOPED_TRACE(StringToBytes(text));
    // 12345 is not among the values, so a text the parser refuses cannot pass.
    EXPECT_EQ(StringToFloat(text, 12345.0f), v);
  }
}

TEST(StringFromFloat, ManyDigitsStayWhole) {
  const TString text = StringFromFloat(std::numeric_limits<float>::max(), 100);
  EXPECT_EQ(text.substr(0, 10), u"3402823466");
  // The largest float has 39 digits before the point; the point and 100 decimals bring the text to
  // 140 characters, so a result cut short fails here.
  EXPECT_EQ(text.size(), 39u + 1u + 100u);
}

}  // namespace
