/*
 * Runs the font generator as a child process on designs built here, then checks its exit code, its
 * error text and the source it writes. The helpers build a complete valid design, and each
 * malformed case damages it in one place, so the expected message can be tied to that damage. The
 * design and the output keep the same names within a test's temporary folder, so a second run
 * replaces the first one's design. The generated source is not compiled: its values are parsed
 * back from the text and compared with the rule that placed the ink.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A well-formed design: every glyph from 33 to 127 has one ink cell, in column (code % 8) of
// row (code % 16).
std::string GlyphText(int code) {
  std::string text = "char " + std::to_string(code) + "\n";
  for (int row = 0; row < 16; ++row) {
    std::string cells(8, '.');
    // Code 65 gets its ink in row 1, column 1. Consecutive codes use different cells, so a glyph
    // stored one place off is noticed.
    if (row == code % 16) cells[code % 8] = '#';
    text += cells + "\n";
  }
  return text;
}

// Leaves out the glyph whose code is skip. The default 0 lies outside 33 to 127, so nothing is
// left out.
std::string Design(int skip = 0) {
  std::string text = "// test design\n";
  for (int code = 33; code <= 127; ++code) {
    if (code != skip) text += "\n" + GlyphText(code);
  }
  return text;
}

std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// Changes the first match only. A pattern that is not found is a test failure, because the design
// would stay valid and the case would check nothing.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class FontGenerator : public ::testing::Test {
 protected:
  ChildResult Run(const std::string& design) {
    // Binary mode keeps the line ends as given, which the carriage return test depends on. The
    // stream is a temporary, so the file is closed before the child opens it.
    std::ofstream(dir_ / "design.txt", std::ios::binary) << design;
    return RunChild(FONT_GENERATOR, {(dir_ / "design.txt").string(), Output()});
  }
  std::string Output() const { return (dir_ / "font.cpp").string(); }

  // Must be declared before dir_, which is initialised from it.
  TTempFolder temp_{"font_generator_test"};
  fs::path dir_ = temp_.Path();
};

TEST_F(FontGenerator, WritesEveryGlyphRowWithBitZeroLeftmost) {
  ChildResult r = Run(Design());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::ifstream in(Output());
  std::stringstream source;
  source << in.rdbuf();
  const std::string text = source.str();
  EXPECT_NE(text.find("kBuiltinFontBytes[kBuiltinFontSize]"), std::string::npos);

  std::string values = text.substr(text.find('{') + 1);
  values = values.substr(0, values.find('}'));
  std::istringstream bytes(values);
  int count = 0;
  std::string token;
  while (bytes >> token) {
    // Base 16 accepts a 0x prefix, and parsing stops at the first character that is not a digit,
    // so a trailing comma does no harm.
    const int value = std::stoi(token, nullptr, 16);
    // Bytes are stored row by row, with 96 characters from 32 on in each row. Index 97 is row 1 of
    // character 33, whose ink is in column 1, so its byte is 2. The space, 32, is not in the
    // design and must come out blank. Sixteen rows of 96 make the 1536 below.
    const int row = count / 96;
    const int code = 32 + count % 96;
    const int expected = code > 32 && row == code % 16 ? 1 << (code % 8) : 0;
    ASSERT_EQ(value, expected) << "row " << row << " character " << code;
    ++count;
  }
  EXPECT_EQ(count, 1536);
}

TEST_F(FontGenerator, RejectsMalformedDesignsWithTheLine) {
  const std::string good = Design();
  struct Case {
    std::string design;
    std::string message;
  };
  // Cutting the last nine characters removes one row and its newline. A comment is not skipped
  // between the rows of a glyph, so character 68 ends with none, and a code too large for 32 bits
  // must still be quoted as typed.
  const Case cases[] = {
      {Replace(good, "char 65\n........", "char 65\n.......#."),
       "character 65: a row must be exactly 8 cells"},
      {Replace(good, "char 66\n........", "char 66\n...x...."),
       "character 66: a row must be exactly 8 cells"},
      {Replace(good, "char 67\n........\n", "char 67\n"), "character 67 has only 15"},
      {good + "\n" + GlyphText(40), "character 40 is defined twice (first at line"},
      {Replace(good, "char 41", "char 32"), "character code 32 is outside 33 to 127"},
      {Replace(good, "char 41", "char 128"), "character code 128 is outside 33 to 127"},
      {Replace(good, "char 41", "char 99999999999"), "character code 99999999999 is outside"},
      {Replace(good, "char 41", "char x"), "expected a decimal character code"},
      {Replace(good, "char 41", "char 41 x"), "may only be followed by a space and that"},
      {Replace(good, "// test design", "# test design"), "design.txt:1: expected \"char CODE\""},
      {Design(90), "character 90 is missing"},
      {good.substr(0, good.size() - 9), "character 127 has only 15 of its 16 rows"},
      {Replace(good, GlyphText(50), "char 50\n" + Repeat("........\n", 16)),
       "character 50 has no ink"},
      {Replace(good, "char 68\n........\n", "char 68\n// note\n"), "character 68 has only 0 of"},
  };
  for (const Case& c : cases) {
    // Clears any earlier output, so the last check shows that this run wrote nothing.
    fs::remove(Output());
    ChildResult r = Run(c.design);
    EXPECT_EQ(r.exitCode, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos)
        << "wanted: " << c.message << "\ngot: " << r.err;
    EXPECT_NE(r.err.find("design.txt:"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Output())) << c.message;
  }
}

TEST_F(FontGenerator, AcceptsTheCharacterAfterTheCodeAndWindowsLineEnds) {
  std::string design = Replace(Design(), "char 65\n", "char 65 A\n");
  std::string crlf;
  // A row ending in a carriage return must still count as 8 cells, not 9.
  for (char ch : design) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  ChildResult r = Run(crlf);
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(FontGenerator, ReportsAMissingDesignFile) {
  ChildResult r = RunChild(FONT_GENERATOR, {(dir_ / "absent.txt").string(), Output()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("absent.txt: cannot open"), std::string::npos) << r.err;
}

}  // namespace
