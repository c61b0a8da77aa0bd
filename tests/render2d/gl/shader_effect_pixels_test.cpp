#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "core/exceptions.h"
#include "gl_fixture.h"
#include "graphics/gl_texture.h"
#include "graphics/open_graphics.h"
#include "platform/opengl.h"
#include "render2d/draw_primitives.h"
#include "render2d/draw_state.h"
#include "render2d/draw_state_scope.h"
#include "render2d/image_drawing.h"
#include "render2d/image_functions.h"
#include "render2d/render_image.h"
#include "render2d/shader.h"
#include "tests/support/temp_folder.h"

namespace {

class ShaderEffects : public DrawingOn {
 protected:
  TRef<TVell2DDriver> Driver() const override { return ShaderVell2DDriver(); }
};

// An effect whose body is the one line given.
std::string Effect(const std::string& body, const std::string& declarations = "") {
  return declarations + "vec4 effect(vec4 color, sampler2D image, vec2 uv, vec2 pixel) {\n  " +
         body + "\n}\n";
}

// The shader, which must build without a warning.
TRef<TShader> Built(const std::string& source) {
  testing::internal::CaptureStderr();
  TRef<TShader> shader = CreateShader(Str(source));
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(shader == nullptr) << warnings;
  EXPECT_EQ(warnings, "");
  return shader;
}

// A one-line warning that starts as given and holds every part.
void ExpectOneWarning(const std::string& warnings, const std::string& start,
                      std::initializer_list<std::string> parts) {
  EXPECT_EQ(warnings.rfind("warning: " + start, 0), 0u) << warnings;
  EXPECT_EQ(warnings.find('\n'), warnings.size() - 1) << warnings;
  for (const std::string& part : parts)
    EXPECT_NE(warnings.find(part), std::string::npos) << warnings;
}

// Whether a compiler's message places an error on that line of the source: Mesa writes
// "0:<line>(<column>)", a browser's WebGL "0:<line>:".
bool NamesLine(const std::string& warnings, int line) {
  const std::string mark = "0:" + std::to_string(line);
  return warnings.find(mark + "(") != std::string::npos ||
         warnings.find(mark + ":") != std::string::npos;
}

TEST_F(ShaderEffects, AConstantColourEffectPaintsShapesNotPixelCopiesAndNullEndsIt) {
  // Precision qualifiers are GLSL ES's; desktop OpenGL takes them too.
  TRef<TShader> shader =
      Built(Effect("mediump vec4 c = vec4(1.0, 0.0, 1.0, 1.0);\n  return c * one;",
                   "uniform highp float one;\nlowp float unused;\n"));
  ASSERT_FALSE(shader == nullptr);
  SetShaderFloat(shader, Str("one"), 1.0f);
  EXPECT_TRUE(DrawShader() == nullptr);
  SetDrawShader(shader);
  EXPECT_TRUE(DrawShader() == shader);
  SetDrawColor(0, 255, 0);
  DrawFilledRect(10, 20, 30, 5);
  // A pixel copy is not shaded, and the effect draws again after it.
  PutPixmap(SolidPicture(3, 2, 0x123456), 80, 90);
  DrawPoint(50, 60);
  SetDrawShader(nullptr);
  EXPECT_TRUE(DrawShader() == nullptr);
  DrawFilledRect(60, 20, 4, 4);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 10, 20, 30, 5, 0xFF00FF);
  PaintRect(expected, 50, 60, 1, 1, 0xFF00FF);
  PaintRect(expected, 60, 20, 4, 4, 0x00FF00);
  PaintRect(expected, 80, 90, 3, 2, 0x123456);
  EXPECT_TRUE(SamePicture("effect-constant", Read(), expected));
}

TEST_F(ShaderEffects, AnEffectReadsTheImageAtItsTextureCoordinatesAndTheDrawColour) {
  TRef<TPixmap> picture = SolidPicture(4, 2, 0xFF0000);
  PaintRect(picture, 1, 0, 1, 2, 0x00FF00);
  PaintRect(picture, 2, 0, 2, 1, 0x123456);
  TRef<TImage> image = LoadImageFile(picture, 0);
  ASSERT_FALSE(image == nullptr);
  TRef<TShader> swap = Built(Effect("return texture2D(image, uv).bgra * color;"));
  ASSERT_FALSE(swap == nullptr);
  SetDrawShader(swap);
  SetDrawScale(3, 3);
  DrawImageFrame(image, 20, 30, 0);
  SetDrawColor(255, 0, 255);  // the colour reaches the effect: green goes
  DrawImageFrame(image, 50, 30, 0);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  const uint32_t swapped[2][4] = {{0x0000FF, 0x00FF00, 0x563412, 0x563412},
                                  {0x0000FF, 0x00FF00, 0x0000FF, 0x0000FF}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      PaintRect(expected, 20 + 3 * x, 30 + 3 * y, 3, 3, swapped[y][x]);
      PaintRect(expected, 50 + 3 * x, 30 + 3 * y, 3, 3, swapped[y][x] & 0xFF00FF);
    }
  }
  EXPECT_TRUE(SamePicture("effect-swap", Read(), expected));
}

TEST_F(ShaderEffects, PixelCountsFromTheTopLeftOnTheScreenAndInARenderImage) {
  TRef<TShader> shader =
      Built(Effect("return vec4(pixel.y < 8.0 ? 1.0 : 0.0, pixel.x < 4.0 ? 1.0 : 0.0, 1.0, 1.0);"));
  ASSERT_FALSE(shader == nullptr);
  SetDrawShader(shader);
  DrawFilledRect(0, 0, kWidth, kHeight);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0x0000FF);
  PaintRect(expected, 0, 0, kWidth, 8, 0xFF00FF);
  PaintRect(expected, 0, 8, 4, kHeight - 8, 0x00FFFF);
  PaintRect(expected, 0, 0, 4, 8, 0xFFFFFF);
  EXPECT_TRUE(SamePicture("effect-pixel-screen", Read(), expected));

  constexpr int kSide = 16;
  TRef<TImage> target = CreateRenderImage(kSide, kSide, 0);
  ASSERT_FALSE(target == nullptr);
  SetDrawTarget(target);
  DrawFilledRect(0, 0, kSide, kSide);
  SetDrawTarget(nullptr);
  TRef<TPixmap> inImage = SolidPicture(kSide, kSide, 0x0000FF);
  PaintRect(inImage, 0, 0, kSide, 8, 0xFF00FF);
  PaintRect(inImage, 0, 8, 4, kSide - 8, 0x00FFFF);
  PaintRect(inImage, 0, 0, 4, 8, 0xFFFFFF);
  EXPECT_TRUE(SamePicture("effect-pixel-image", LockImagePixels(target, 0, 1, 0), inImage));
}

TEST_F(ShaderEffects, FloatsOfOneToFourComponentsAndAnImageReachTheirUniforms) {
  TRef<TShader> shader = Built(
      Effect("return vec4(a, b.x + b.y, c.x + c.y + c.z, 1.0) * d + texture2D(second, vec2(0.5));",
             "uniform float a;\nuniform vec2 b;\nuniform vec3 c;\nuniform vec4 d;\n"
             "uniform sampler2D second;\n"));
  ASSERT_FALSE(shader == nullptr);
  TRef<TImage> second = LoadImageFile(SolidPicture(1, 1, 0x100020), 0);
  testing::internal::CaptureStderr();
  // Before the shader is current, and while it is.
  SetShaderFloat(shader, Str("a"), 0.2f);
  SetShaderFloat(shader, Str("b"), 0.1f, 0.3f);
  SetShaderFloat(shader, Str("c"), 0.1f, 0.1f, 0.2f);
  SetShaderFloat(shader, Str("unused"), 1.0f);
  SetShaderImage(shader, Str("nothing"), second);
  SetDrawShader(shader);
  SetShaderFloat(shader, Str("d"), 1.0f, 1.0f, 1.0f, 1.0f);
  SetShaderImage(shader, Str("second"), second);
  DrawFilledRect(10, 10, 20, 20);
  // A change while drawing with the shader leaves what was drawn before it as it was.
  SetShaderFloat(shader, Str("a"), 0.0f);
  DrawFilledRect(40, 10, 20, 20);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 10, 10, 20, 20, 0x436686);
  PaintRect(expected, 40, 10, 20, 20, 0x106686);
  EXPECT_TRUE(SamePicture("effect-uniforms", Read(), expected));
}

TEST_F(ShaderEffects, UniformCallsOnNoShaderOrTooManyImagesRaise) {
  TRef<TShader> shader = Built(Effect("return color;"));
  ASSERT_FALSE(shader == nullptr);
  EXPECT_THROW(SetShaderFloat(nullptr, Str("a"), 1.0f), TRuntimeException);
  TRef<TImage> image = LoadImageFile(SolidPicture(1, 1, 0xFFFFFF), 0);
  EXPECT_THROW(SetShaderImage(nullptr, Str("a"), image), TRuntimeException);
  for (int32_t i = 0; i < kMaxShaderImages; ++i) {
    SetShaderImage(shader, Str("image") + StringFromInt(i), image);
  }
  SetShaderImage(shader, Str("image0"), nullptr);  // a name it has already
  EXPECT_THROW(SetShaderImage(shader, Str("one too many"), image), TRuntimeException);
}

TEST_F(ShaderEffects, ASourceThatDoesNotBuildAnswersNullWithOneWarningAtItsOwnLine) {
  struct Case {
    std::string Source;
    int Line;            // of the source, named in the compiler's message; 0 for none
    const char* Quoted;  // in the compiler's or linker's message
  };
  const Case cases[] = {
      {Effect("return color * undeclared;"), 2, "undeclared"},
      {"// a comment\n\n" + Effect("vec3 c = color;\n  return vec4(c, 1.0);"), 4, ""},
      {Effect("return color", "uniform float a;\n"), 4, ""},
      {"#version 120\n" + Effect("return color;"), 0, "#version"},
      {"vec4 other() { return vec4(1.0); }\n", 0, "effect"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    TRef<TShader> shader = CreateShader(Str(c.Source));
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(shader == nullptr) << c.Source;
    ExpectOneWarning(warnings, "CreateShader: ", {c.Quoted});
    EXPECT_TRUE(c.Line == 0 || NamesLine(warnings, c.Line)) << warnings;
  }
}

TEST_F(ShaderEffects, LoadShaderReadsAFileAndNamesItWhenItFails) {
  TTempFolder folder("shaders");
  const std::string good = folder.File("tint.glsl");
  const std::string bad = folder.File("broken.glsl");
  std::ofstream(folder.Path() / "tint.glsl") << Effect("return vec4(0.0, 1.0, 1.0, 1.0);");
  std::ofstream(folder.Path() / "broken.glsl") << "\n\n" + Effect("return 1.0;");

  testing::internal::CaptureStderr();
  TRef<TShader> shader = LoadShader(Str(good));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_FALSE(shader == nullptr);
  SetDrawShader(shader);
  DrawFilledRect(5, 5, 10, 10);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 5, 5, 10, 10, 0x00FFFF);
  EXPECT_TRUE(SamePicture("effect-loaded", Read(), expected));

  testing::internal::CaptureStderr();
  EXPECT_TRUE(LoadShader(Str(bad)) == nullptr);
  const std::string broken = testing::internal::GetCapturedStderr();
  ExpectOneWarning(broken, "cannot load shader", {"broken.glsl"});
  EXPECT_TRUE(NamesLine(broken, 4)) << broken;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(LoadShader(Str(folder.File("missing.glsl"))) == nullptr);
  ExpectOneWarning(testing::internal::GetCapturedStderr(), "cannot load shader",
                   {"missing.glsl", "no such file"});
}

TEST_F(ShaderEffects, TheDrawStateScopeAndARestoredStateGiveTheShaderBack) {
  TRef<TShader> red = Built(Effect("return vec4(1.0, 0.0, 0.0, 1.0);"));
  TRef<TShader> blue = Built(Effect("return vec4(0.0, 0.0, 1.0, 1.0);"));
  ASSERT_FALSE(red == nullptr || blue == nullptr);
  SetDrawShader(red);
  {
    TDrawStateScope keep;
    SetDrawShader(blue);
    DrawFilledRect(0, 0, 10, 10);
    {
      TDrawStateScope inner;
      SetDrawShader(nullptr);
      DrawFilledRect(10, 0, 10, 10);
    }
    EXPECT_TRUE(DrawShader() == blue);
  }
  EXPECT_TRUE(DrawShader() == red);
  DrawFilledRect(20, 0, 10, 10);
  const TDrawState state = CaptureDrawState();
  SetDrawShader(blue);
  RestoreDrawState(state);
  EXPECT_TRUE(DrawShader() == red);
  DrawFilledRect(30, 0, 10, 10);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 0, 0, 10, 10, 0x0000FF);
  PaintRect(expected, 10, 0, 10, 10, 0xFFFFFF);
  PaintRect(expected, 20, 0, 20, 10, 0xFF0000);
  EXPECT_TRUE(SamePicture("effect-scope", Read(), expected));
}

TEST_F(ShaderEffects, AfterTheDisplayClosesTheShaderBuildsAgainWithTheValuesItKept) {
  TRef<TShader> shader = Built(Effect("return tint;", "uniform vec4 tint;\n"));
  ASSERT_FALSE(shader == nullptr);
  SetShaderFloat(shader, Str("tint"), 1.0f, 1.0f, 0.0f, 1.0f);
  SetDrawShader(shader);
  DrawFilledRect(0, 0, 4, 4);
  CloseGraphics();
  EXPECT_THROW(CreateShader(Str(Effect("return color;"))), TRuntimeException);
  SetShaderFloat(shader, Str("tint"), 0.0f, 1.0f, 1.0f, 1.0f);  // kept without a display
  graphics = OpenGraphics(kWidth, kHeight, 0, 0, 0);
  ASSERT_FALSE(graphics == nullptr);
  EXPECT_TRUE(DrawShader() == nullptr);
  EXPECT_NE(shader->ProgramSeq, ContextGeneration()) << "built only when it draws";
  testing::internal::CaptureStderr();
  SetDrawShader(shader);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(shader->ProgramSeq, ContextGeneration());
  DrawFilledRect(10, 10, 20, 20);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 10, 10, 20, 20, 0x00FFFF);
  EXPECT_TRUE(SamePicture("effect-reopened", Read(), expected));
}

// A scene in a render image goes to the screen through an effect that multiplies it by a mask,
// another render image.
TEST_F(ShaderEffects, ARenderImageDrawnThroughAnEffectReadsASecondRenderImage) {
  constexpr int kSide = 16;
  TRef<TImage> scene = CreateRenderImage(kSide, kSide, 0);
  TRef<TImage> mask = CreateRenderImage(kSide, kSide, 0);
  ASSERT_FALSE(scene == nullptr || mask == nullptr);
  SetDrawTarget(scene);
  SetDrawColor(255, 255, 255);
  DrawFilledRect(0, 0, 8, kSide);
  SetDrawColor(255, 255, 0);
  DrawFilledRect(8, 0, 8, kSide);
  SetDrawTarget(mask);
  SetDrawColor(255, 255, 255);
  DrawFilledRect(0, 0, kSide, 8);
  SetDrawColor(0, 255, 255);
  DrawFilledRect(0, 8, kSide, 8);
  SetDrawTarget(nullptr);

  TRef<TShader> post = Built(
      Effect("return texture2D(image, uv) * texture2D(mask, uv);", "uniform sampler2D mask;\n"));
  ASSERT_FALSE(post == nullptr);
  SetShaderImage(post, Str("mask"), mask);
  SetDrawShader(post);
  SetDrawColor(255, 255, 255);
  SetDrawScale(2, 2);
  DrawImageFrame(scene, 40, 30, 0);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 40, 30, 16, 16, 0xFFFFFF);
  PaintRect(expected, 56, 30, 16, 16, 0xFFFF00);
  PaintRect(expected, 40, 46, 16, 16, 0x00FFFF);
  PaintRect(expected, 56, 46, 16, 16, 0x00FF00);
  EXPECT_TRUE(SamePicture("effect-post", Read(), expected));
}

// A 20 by 12 picture, a texture of 32 by 16, whose every pixel says where it is: red and green
// by column, blue by row.
constexpr int kPatternWidth = 20;
constexpr int kPatternHeight = 12;
uint32_t PatternColour(int x, int y) {
  return static_cast<uint32_t>((10 + 10 * x) << 16 | (15 + 10 * x) << 8 | (20 + 20 * y));
}

// Red from the pixel to the left, green from the one to the right and blue from the one above,
// each clamped into the frame. Every kind of image lies top row first, so one effect serves all.
TEST_F(ShaderEffects, AnEffectSamplesNeighbouringPixelsOfAPaddedFrameClampedToItsUvRange) {
  TRef<TPixmap> pattern = SolidPicture(kPatternWidth, kPatternHeight, 0);
  for (int y = 0; y < kPatternHeight; ++y) {
    for (int x = 0; x < kPatternWidth; ++x) PaintRect(pattern, x, y, 1, 1, PatternColour(x, y));
  }
  TRef<TImage> rendered = CreateRenderImage(kPatternWidth, kPatternHeight, 0);
  ASSERT_FALSE(rendered == nullptr);
  SetDrawTarget(rendered);
  PutPixmap(pattern, 0, 0);
  SetDrawTarget(nullptr);
  TRef<TImage> loaded = LoadImageFile(pattern, 0);
  TRef<TImage> smooth = LoadImageFile(pattern, IMAGE_SMOOTH);
  ASSERT_FALSE(loaded == nullptr || smooth == nullptr);
  TRef<TShader> neighbours = Built(
      Effect("vec2 t = imageTexelSize;\n"
             "  vec2 last = imageUvMax - t * 0.5;\n"
             "  return vec4(texture2D(image, uv - vec2(t.x, 0.0)).r,\n"
             "              texture2D(image, clamp(uv + vec2(t.x, 0.0), t * 0.5, last)).g,\n"
             "              texture2D(image, clamp(uv - vec2(0.0, t.y), t * 0.5, last)).b, 1.0);"));
  ASSERT_FALSE(neighbours == nullptr);
  SetDrawShader(neighbours);
  struct Case {
    const char* Name;
    TRef<TImage> Image;
  };
  // Samples at texel centres read one texel, filtered or not.
  const Case cases[] = {
      {"render image", rendered}, {"loaded image", loaded}, {"filtered image", smooth}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ClearGraphics();
    DrawImageFrame(c.Image, 30, 40, 0);
    TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
    for (int y = 0; y < kPatternHeight; ++y) {
      for (int x = 0; x < kPatternWidth; ++x) {
        const uint32_t left = PatternColour(std::max(x - 1, 0), y) & 0xFF0000;
        const uint32_t right = PatternColour(std::min(x + 1, kPatternWidth - 1), y) & 0x00FF00;
        const uint32_t above = PatternColour(x, std::max(y - 1, 0)) & 0x0000FF;
        PaintRect(expected, 30 + x, 40 + y, 1, 1, left | right | above);
      }
    }
    EXPECT_TRUE(SamePicture("effect-neighbours", Read(), expected));
  }
}

// Each draw gets the values of its own texture: the frame's size in pixels, imageUvMax over
// imageTexelSize, and the texture's, one over imageTexelSize, as colours of that many 255ths.
TEST_F(ShaderEffects, ImageTexelSizeAndImageUvMaxFollowTheTextureOfEachDraw) {
  TRef<TShader> sizes =
      Built(Effect("vec2 n = whole > 0.5 ? 1.0 / imageTexelSize : imageUvMax / imageTexelSize;\n"
                   "  return vec4(n / 255.0, 0.0, 1.0);",
                   "uniform float whole;\n"));
  ASSERT_FALSE(sizes == nullptr);
  TRef<TImage> rendered = CreateRenderImage(20, 12, 0);
  TRef<TImage> small = LoadImageFile(SolidPicture(3, 5, 0xFFFFFF), 0);
  TRef<TImage> square = LoadImageFile(SolidPicture(16, 16, 0xFFFFFF), 0);
  ASSERT_FALSE(rendered == nullptr || small == nullptr || square == nullptr);
  struct Case {
    int X, Y;
    TRef<TImage> Image;  // null: a 4 by 4 rectangle, over the white texture
    uint32_t Frame, Texture;
  };
  const Case cases[] = {
      {10, 10, rendered, 0x140C00, 0x201000}, {40, 10, small, 0x030500, 0x040800},
      {50, 10, square, 0x101000, 0x101000},   {70, 10, nullptr, 0x010100, 0x010100},
      {80, 10, small, 0x030500, 0x040800},
  };
  SetDrawShader(sizes);
  for (float whole : {0.0f, 1.0f}) {
    SCOPED_TRACE(whole);
    SetShaderFloat(sizes, Str("whole"), whole);
    ClearGraphics();
    TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
    for (const Case& c : cases) {
      if (c.Image == nullptr) {
        DrawFilledRect(c.X, c.Y, 4, 4);
      } else {
        DrawImageFrame(c.Image, c.X, c.Y, 0);
      }
      const int w = c.Image == nullptr ? 4 : GetImageWidth(c.Image);
      const int h = c.Image == nullptr ? 4 : GetImageHeight(c.Image);
      PaintRect(expected, c.X, c.Y, w, h, whole > 0.5f ? c.Texture : c.Frame);
    }
    EXPECT_TRUE(SamePicture("effect-image-sizes", Read(), expected));
  }
}

// CTest runs the shader driver's pixel tests once more with QUORVEX_GL_ES=1 and Mesa held to
// OpenGL ES 2.0, and a page's WebGL 1 is OpenGL ES 2.0: they must really have run there.
TEST_F(ShaderEffects, WithQuorvexGLESTheDisplayIsOpenGLES2) {
  if (std::getenv("QUORVEX_GL_ES") == nullptr && kDisplayLacks.OpenGL11 == nullptr)
    GTEST_SKIP() << "needs QUORVEX_GL_ES=1 or a page";
  EXPECT_TRUE(CurrentContextIsGLES());
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(std::strncmp(version, "OpenGL ES 2.0", 13), 0) << version;
}

TEST_F(GLDrawing, TheOpenGL11DriverHasNoShadersAndSaysSoOnce) {
  testing::internal::CaptureStderr();
  EXPECT_TRUE(CreateShader(Str(Effect("return color;"))) == nullptr);
  EXPECT_TRUE(LoadShader(Str("effect.glsl")) == nullptr);
  ExpectOneWarning(testing::internal::GetCapturedStderr(), "CreateShader: ", {"no shaders"});
  SetDrawShader(nullptr);
  EXPECT_TRUE(DrawShader() == nullptr);
  DrawFilledRect(2, 2, 3, 3);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 2, 2, 3, 3, 0xFFFFFF);
  EXPECT_TRUE(SamePicture("gl-no-shader", Read(), expected));
}

}  // namespace
