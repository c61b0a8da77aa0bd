#include "graphics/gl_texture.h"

#include <string_view>

#include "core/exceptions.h"
#include "pixmap/pixmap_scale.h"
#include "platform/opengl.h"

int32_t NextPowerOfTwo(int32_t n) {
  // For n = 100 the power doubles from 1 to 128; the cap at 2^30 keeps the shift within int32_t.
  int32_t power = 1;
  while (power < n && power < (1 << 30)) power <<= 1;
  return power;
}

bool CurrentContextIsGLES() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version != nullptr && std::string_view(version).starts_with("OpenGL ES");
}

void FitTextureSize(int32_t& width, int32_t& height) {
  width = NextPowerOfTwo(width);
  height = NextPowerOfTwo(height);
  if (CurrentContextIsGLES()) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (largest < 1) throw TRuntimeException(Str("Unable to calculate tex size"));
    while (width > largest) width /= 2;
    while (height > largest) height /= 2;
    return;
  }
  for (;;) {
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint acceptedWidth = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &acceptedWidth);
    if (acceptedWidth != 0) return;
    if (width == 1 && height == 1) throw TRuntimeException(Str("Unable to calculate tex size"));
    if (width > 1) width /= 2;
    if (height > 1) height /= 2;
  }
}

uint32_t MakeGLTexture(TRef<TPixmap> pixmap, int32_t mipLevels) {
  if (pixmap->format != PIXFMT_RGBA8888) pixmap = pixmap->ToFormat(PIXFMT_RGBA8888);
  int32_t width = pixmap->width;
  int32_t height = pixmap->height;
  FitTextureSize(width, height);
  if (width != pixmap->width || height != pixmap->height) {
    pixmap = ScalePixmap(pixmap, width, height);
  }

  GLint boundTexture = 0;
  GLint rowLength = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  for (GLint level = 0;; ++level) {
    // OpenGL counts the row length in pixels, so the pitch in bytes is divided by the pixel size.
    // It is set for each level because each is a different pixmap.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pixmap->pitch / PIXFMT_BYTES[pixmap->format]);
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixmap->pixels);
    if (mipLevels == 0 || (width == 1 && height == 1)) break;
    if (width > 1) width /= 2;
    if (height > 1) height /= 2;
    // Each level is scaled from the one before, not from the full-size picture.
    pixmap = ScalePixmap(pixmap, width, height);
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  return name;
}
