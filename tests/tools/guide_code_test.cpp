#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

ChildResult Check(const fs::path& root) {
  return RunChild("/usr/bin/env", {"python3", GUIDE_CODE_CHECK, root.string()});
}

const char kGame[] =
    "void Game() {\n"
    "  SetDrawColor(1, 2, 3);\n"
    "  DrawFilledRect(0, 0, 8, 8);\n"
    "}\n";
const char kExample[] =
    "void Scene() {\n"
    "  SetDrawTarget(target);\n"
    "  ClearGraphics();\n"
    "}\n";
const char kShader[] =
    "vec4 effect(vec4 color, sampler2D image, vec2 uv, vec2 pixel) {\n"
    "  return vec4(1.0);\n"
    "}\n";

// A guide of the game's block, then the given blocks, over a source tree with one game, one
// example and one shader.
ChildResult CheckGuide(const TTempFolder& folder, const std::string& later) {
  Write(folder.Path() / "tests/package/catch.cpp", kGame);
  Write(folder.Path() / "examples/scene.cpp", kExample);
  Write(folder.Path() / "examples/assets/wave.glsl", kShader);
  Write(folder.Path() / "docs/getting-started.md",
        std::string("# Guide\n\n```cpp\n") + kGame + "```\n\nText.\n\n" + later);
  return Check(folder.Path());
}

TEST(GuideCode, LaterBlocksMustBeWholeLinesOfTheGameOrOfAnExample) {
  struct Case {
    const char* later;
    int exitCode;
    const char* says;
  };
  const Case cases[] = {
      {"", 0, ""},
      // Lines of the game and of an example, at another indentation, and of a shader.
      {"```cpp\nSetDrawColor(1, 2, 3);\n  DrawFilledRect(0, 0, 8, 8);\n```\n", 0, ""},
      {"```cpp\n    SetDrawTarget(target);\n    ClearGraphics();\n```\n", 0, ""},
      {"```glsl\n  return vec4(1.0);\n}\n```\n", 0, ""},
      // Other languages' blocks are not code the build compiles.
      {"```sh\nmake all\n```\n", 0, ""},
      // A line changed, lines from two files, lines out of order, half a line.
      {"```cpp\n  SetDrawColor(1, 2, 4);\n```\n", 1, "SetDrawColor(1, 2, 4);"},
      {"```cpp\n  DrawFilledRect(0, 0, 8, 8);\n  ClearGraphics();\n```\n", 1,
       "in none of the built sources"},
      {"```cpp\n  DrawFilledRect(0, 0, 8, 8);\n  SetDrawColor(1, 2, 3);\n```\n", 1,
       "in none of the built sources"},
      {"```cpp\n  SetDrawColor(1, 2,\n```\n", 1, "in none of the built sources"},
      {"```glsl\n  return vec4(0.5);\n```\n", 1, "```glsl block"},
  };
  for (const Case& c : cases) {
    TTempFolder folder("guide");
    const ChildResult r = CheckGuide(folder, c.later);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.later << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.later << r.err;
  }
}

TEST(GuideCode, TheFirstBlockMustBeTheGameWordForWord) {
  TTempFolder folder("guide");
  Write(folder.Path() / "tests/package/catch.cpp", kGame);
  Write(folder.Path() / "docs/getting-started.md",
        std::string("```cpp\n") + kGame + "// one line more\n```\n");
  ChildResult r = Check(folder.Path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("shows a different game than tests/package/catch.cpp"), std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("+// one line more"), std::string::npos) << r.out;

  Write(folder.Path() / "docs/getting-started.md", "No code at all.\n");
  r = Check(folder.Path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("shows no game"), std::string::npos) << r.err;
}

// The engine's own guide holds only code that is built.
TEST(GuideCode, TheEnginesGuidePasses) {
  const ChildResult r = Check(ENGINE_SOURCE_DIR);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}

}  // namespace
